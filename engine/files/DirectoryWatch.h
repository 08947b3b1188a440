#pragma once

#include <string>

namespace engine {

// Tells whether anything happened to the entries of some directories since it
// was last asked: files created, removed, moved, written or touched there, or the
// directories (or their parents) moved or removed. Caches ask it instead of the
// file system for each answer they kept. Not thread-safe: the owner locks.
class DirectoryWatch {
public:
    DirectoryWatch();
    ~DirectoryWatch();
    DirectoryWatch(const DirectoryWatch&) = delete;
    DirectoryWatch& operator=(const DirectoryWatch&) = delete;

    // Watches the directory (ending in "/" or not); a missing one through its
    // nearest parent, which tells when it appears. False when the system refuses
    // the watch: nothing kept may then be trusted.
    [[nodiscard]] bool add(const std::string& directory);
    // True when something happened since the last call (or since reset), or when
    // there is no watch at all. Every watch stays.
    [[nodiscard]] bool changed();
    // Drops every watch.
    void reset();
    [[nodiscard]] bool available() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace engine
