/*
 * Finds the first search directory holding a plain name as a regular file, answering from listings
 * kept in memory. find() drops every listing once the watch reports a change, then has listingOf()
 * fill in directories as the search reaches them, so those after a match are not read. When a
 * listing cannot be had, or the name is not plain, the directories are asked one by one on disk.
 */
#include "engine/files/SearchDirectoryCache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

bool isRegularFile(const std::string& path)
{
    // The error_code form turns a failed lookup into false instead of an exception.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

} // namespace

SearchDirectoryCache::SearchDirectoryCache() = default;
SearchDirectoryCache::~SearchDirectoryCache() = default;

void SearchDirectoryCache::clear()
{
    listings_.clear();
    watch_.reset();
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
    if (!watch_.add(directory)) {
        return nullptr;
    }
    // A missing directory skips the read and is kept as an empty listing, so asking again needs no
    // new lookup until something changes.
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
    // Elements of an unordered_map stay in place when it grows, so this pointer holds until
    // clear().
    return &listings_.emplace(directory, std::move(listing)).first->second;
}

std::string SearchDirectoryCache::find(const std::vector<std::string>& directories, const std::string& name)
{
    // Names with folders in them, or "." and "..", are not in any one listing.
    const bool plain = !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
    if (watch_.available() && plain) {
        if (!listings_.empty() && watch_.changed()) {
            clear();
        }
        std::string found;
        bool answered = true;
        for (const std::string& directory : directories) {
            const Listing* listing = listingOf(directory);
            // Stop here, since a match in a later directory must not win over one that could not
            // be examined.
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
        // No watch could be set: keep nothing this time.
        clear();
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
