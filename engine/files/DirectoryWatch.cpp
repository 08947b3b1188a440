/*
 * Answers whether watched directories changed, using one inotify descriptor for all of them. add
 * places watches on a directory and its parents, the kernel queues their events, and changed
 * empties that queue and reports only whether it held anything. Without a descriptor add returns
 * false and changed returns true, so a dead watch does not look like a quiet one.
 */
#include "engine/files/DirectoryWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Whatever may change what a name in the directory stands for, or its bytes.
constexpr uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB
    | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_MASK_ADD | IN_ONLYDIR;
// A parent on the way: only its own move or removal changes what the path names.
constexpr uint32_t kPathEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_MASK_ADD | IN_ONLYDIR;

// Non-blocking, because changed reads until the queue is empty and would otherwise hang there.
int newDescriptor()
{
    return ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

} // namespace

DirectoryWatch::DirectoryWatch() : fd_(newDescriptor()) {}

DirectoryWatch::~DirectoryWatch()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool DirectoryWatch::add(const std::string& directory)
{
    if (fd_ < 0) {
        return false;
    }
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(directory, ec);
    if (ec) {
        return false;
    }
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    const bool exists = std::filesystem::is_directory(path, ec);
    bool entriesWatched = false;
    // Climbs to the root. The first directory that accepts a watch gets the entry events, those
    // above it only the path events. With /a/b/c asked for and /a/b missing, /a gets the entry
    // events and so reports when b appears, and / gets the path events.
    for (;;) {
        const bool added = ::inotify_add_watch(fd_, path.c_str(), entriesWatched ? kPathEvents : kEntryEvents) >= 0;
        if (!entriesWatched && !added && exists) {
            return false;
        }
        entriesWatched = entriesWatched || added;
        // The parent of "/" is "/" itself, so the climb has to stop here.
        if (!path.has_relative_path()) {
            break;
        }
        path = path.parent_path();
    }
    return entriesWatched;
}

bool DirectoryWatch::changed()
{
    if (fd_ < 0) {
        return true;
    }
    alignas(inotify_event) char events[4096];
    ssize_t n = ::read(fd_, events, sizeof events);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        return false;
    }
    // The rest of the queue is drained too, or one burst of events would be reported again by the
    // next call.
    while (n > 0) {
        n = ::read(fd_, events, sizeof events);
    }
    return true;
}

void DirectoryWatch::reset()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    // Closing the old descriptor dropped its watches and its unread events together. If no new one
    // can be had, available turns false.
    fd_ = newDescriptor();
}

} // namespace engine
