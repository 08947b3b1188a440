#pragma once

#include <string>

// Native side of the Android part's downloader (class AppNativeDownloadAndroid).
// So far it asks the two questions the resource lookup needs about the download
// folder; the download conversation (file list, downloads, listener) completes it.
class AppNativeDownload {
public:
    AppNativeDownload() = delete;

    // Absolute path of the download folder, without a trailing "/"; "" when the
    // Android part does not answer.
    static std::string getResourceDownloadPath();
    // Whether the file is in the download folder; false when the Android part does
    // not answer. A name with a folder part or ".." is never asked for.
    static bool fileExistsAtResourceDownloadPath(const std::string& name);
};
