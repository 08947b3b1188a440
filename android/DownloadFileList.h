#pragma once

#include <map>
#include <string>

namespace android_desktop {

// The content server's "download_file_list.json" as the desktop downloader holds
// it: for each archive its version and its size in bytes.
//
//   {"files": {"common_res.zip": {"version": 2, "size": 1234}, ...}}
//
// The list is downloaded text: an entry whose name is not a plain file name, or
// whose version or size is not a whole number from 0 to 2^31 - 1 (the bridge
// answers ints), is left out; the rest of the list stays usable.
class DownloadFileList {
public:
    struct Entry {
        int version = 0;
        int size = 0;
    };

    // False, list untouched, unless the text is an object with a "files" object.
    bool parse(const std::string& text);

    // Null when the list does not hold the name.
    [[nodiscard]] const Entry* find(const std::string& name) const;
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    // Entries left out by the last parse.
    [[nodiscard]] int refused() const { return refused_; }

private:
    std::map<std::string, Entry> entries_;
    int refused_ = 0;
};

} // namespace android_desktop
