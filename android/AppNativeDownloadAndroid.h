#pragma once

#include <cstddef>

namespace android_desktop {

class ContentDownloader;

// Desktop stand-in of the Android class AppNativeDownloadAndroid: the static
// methods of the download bridge over one ContentDownloader, whose download
// folder is "download" under the writable directory.
class AppNativeDownloadAndroid {
public:
    static constexpr const char* kClassName = "AppNativeDownloadAndroid";

    // Registers the static methods in the platform-call registry.
    static bool registerClass();

    // The downloader, made when first asked for.
    static ContentDownloader& downloader();
    // Drops the downloader with its file list and any download, without a notice
    // (tests release it between cases).
    static void shutdown();
};

} // namespace android_desktop
