#include "engine/files/SearchDirectoryCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

bool isRegularFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Changes of a directory's entries, and of the directory itself.
constexpr uint32_t kEntryEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_MASK_ADD | IN_ONLYDIR;
// A parent on the way: only its own move or removal changes what the path names.
constexpr uint32_t kPathEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_MASK_ADD | IN_ONLYDIR;

} // namespace

SearchDirectoryCache::SearchDirectoryCache() : notifyFd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

SearchDirectoryCache::~SearchDirectoryCache()
{
    if (notifyFd_ >= 0) {
        ::close(notifyFd_);
    }
}

void SearchDirectoryCache::clear()
{
    listings_.clear();
    if (notifyFd_ >= 0) {
        // Dropping the watches with the descriptor: a fresh one starts empty.
        ::close(notifyFd_);
        notifyFd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
}

bool SearchDirectoryCache::stillValid()
{
    if (listings_.empty()) {
        return true;
    }
    alignas(inotify_event) char events[4096];
    const ssize_t n = ::read(notifyFd_, events, sizeof events);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return true;
    }
    // Something changed (or the queue overflowed, or the read failed): drain and forget.
    while (::read(notifyFd_, events, sizeof events) > 0) {
    }
    clear();
    return false;
}

bool SearchDirectoryCache::watch(const std::string& directory, bool exists)
{
    std::filesystem::path path(directory);
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    // The directory itself for its entries, then every parent for moves; a missing
    // directory is watched through its nearest parent, whose entries tell when it appears.
    bool entriesWatched = false;
    for (;;) {
        const uint32_t mask = entriesWatched ? kPathEvents : kEntryEvents;
        const bool added = ::inotify_add_watch(notifyFd_, path.c_str(), mask) >= 0;
        if (!entriesWatched && !added && exists) {
            return false;
        }
        entriesWatched = entriesWatched || added;
        if (!path.has_relative_path()) {
            break;
        }
        path = path.parent_path();
    }
    return entriesWatched;
}

const SearchDirectoryCache::Listing* SearchDirectoryCache::listingOf(const std::string& directory)
{
    auto found = listings_.find(directory);
    if (found != listings_.end()) {
        return &found->second;
    }
    Listing listing;
    // Watch before reading, so that a change during the read is seen next time.
    struct stat st;
    listing.exists = ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (!watch(directory, listing.exists)) {
        return nullptr;
    }
    if (listing.exists) {
        DIR* dir = ::opendir(directory.c_str());
        if (dir == nullptr) {
            return nullptr;
        }
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_type == DT_REG) {
                listing.files.insert(entry->d_name);
            } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                // A link's target may change where no watch sees it.
                listing.asked.insert(entry->d_name);
            }
        }
        ::closedir(dir);
    }
    return &listings_.emplace(directory, std::move(listing)).first->second;
}

std::string SearchDirectoryCache::find(const std::vector<std::string>& directories, const std::string& name)
{
    // Names with folders in them, or "." and "..", are not in any one listing.
    const bool plain = !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
    if (notifyFd_ >= 0 && plain) {
        (void)stillValid();
        std::string found;
        bool answered = true;
        for (const std::string& directory : directories) {
            const Listing* listing = listingOf(directory);
            if (listing == nullptr) {
                answered = false;
                break;
            }
            if (listing->files.count(name) != 0
                || (listing->asked.count(name) != 0 && isRegularFile(directory + name))) {
                found = directory + name;
                break;
            }
        }
        if (answered) {
            return found;
        }
        // No watch could be set: keep nothing from now on.
        listings_.clear();
        ::close(notifyFd_);
        notifyFd_ = -1;
    }
    for (const std::string& directory : directories) {
        std::string candidate = directory + name;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return std::string();
}

} // namespace engine
