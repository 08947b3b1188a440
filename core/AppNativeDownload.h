#pragma once

#include <string>

// Native side of the Android part's downloader. So far it answers the two questions
// the resource lookup asks about the download folder; the download conversation
// (file list, downloads, listener) completes the class.
class AppNativeDownload {
public:
    AppNativeDownload() = delete;

    // Absolute path of the download folder, without a trailing "/"; "" when unknown.
    static std::string getResourceDownloadPath();
    // Whether a file of that plain name is in the download folder. A name with a
    // folder part or ".." is never looked for.
    static bool fileExistsAtResourceDownloadPath(const std::string& name);
};
