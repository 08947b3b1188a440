#pragma once

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

// Reads entries of zip archives in place with minizip. Entry names are compared
// whole and byte for byte (case and folders count), whatever their length.
//
// Each archive's directory is kept after the first walk, keyed by the archive's
// path, size, modification time and inode, so a pack that is downloaded again or
// replaced is walked afresh at the next call and answers never go stale.
class ZipReader {
public:
    // Whether the archive at the path holds an entry of exactly that name; false when
    // the archive is missing or does not open.
    static bool contains(const std::string& zipPath, const std::string& entryName);

    // For each name in turn, the archives in turn: the first archive holding the
    // name. True with the name's and the archive's index; false when none does.
    // Each archive is checked for changes once per call.
    static bool findFirst(const std::vector<std::string>& zipPaths, const std::vector<std::string>& names,
                          size_t* nameIndex, size_t* pathIndex);

    // The entry's bytes in a buffer from malloc (the caller frees it) and their count
    // through `size` when not null; null, size untouched, when the archive or entry
    // cannot be read (also on a bad checksum or a short read). An empty entry gives
    // a valid buffer and size 0.
    static unsigned char* read(const std::string& zipPath, const std::string& entryName, int64_t* size);
    // The same for an entry a lookup has just found (findFirst, or an answer kept on
    // a watch of the archive's folder taken out before findFirst ran): a watched
    // kept directory is used without asking again whether its folder changed.
    static unsigned char* readFound(const std::string& zipPath, const std::string& entryName, int64_t* size);

    // An entry that declares more bytes than this, or more than its compressed
    // bytes can inflate to, is refused (logged) and counts as absent everywhere:
    // the sizes come from the archive, which may be a download. Changing the
    // limit drops every kept directory.
    static constexpr uint64_t kDefaultMaxEntrySize = uint64_t(256) << 20;
    static void setMaxEntrySize(uint64_t bytes);
    static uint64_t getMaxEntrySize();

    // The directory cache is on by default; benchmarks switch it off to measure the
    // plain walk. Switching it or clearing drops every kept directory.
    static void setCacheEnabled(bool enabled);
    // Counts the times every kept directory was dropped (a setting changed, a
    // clear, a change in a watched folder); answers kept on top of the cache
    // are void once it moved.
    static uint64_t cacheGeneration();
    static bool isCacheEnabled();
    static void clearCache();
};
