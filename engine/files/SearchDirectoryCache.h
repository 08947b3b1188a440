#pragma once

#include "engine/files/DirectoryWatch.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

// Which plain names are regular files in each search directory, read once and
// kept while the file system says nothing changed: a watch on the directories
// (and on the parents of those that are missing) drops every listing at the next
// question after any entry changed. Without a watch (the system refuses one)
// nothing is kept and every question asks the file system.
// Not thread-safe: the owner locks.
class SearchDirectoryCache {
public:
    SearchDirectoryCache();
    ~SearchDirectoryCache();
    SearchDirectoryCache(const SearchDirectoryCache&) = delete;
    SearchDirectoryCache& operator=(const SearchDirectoryCache&) = delete;

    // The first directory (each ending in "/") holding `name` as a regular file,
    // name appended; "" when none does. `name` is relative.
    std::string find(const std::vector<std::string>& directories, const std::string& name);
    // Forgets every listing (the search directories changed).
    void clear();

private:
    struct Listing {
        bool exists = false;
        std::unordered_set<std::string> files; // regular files
        std::unordered_set<std::string> asked; // links and the like, checked at each question
    };

    // Null when the directory could not be watched or read.
    const Listing* listingOf(const std::string& directory);

    DirectoryWatch watch_;
    std::unordered_map<std::string, Listing> listings_;
};

} // namespace engine
