#pragma once

namespace android_desktop {

// The desktop downloader's class. So far it answers where the download folder is
// ("download" under the writable directory) and whether a file is in it.
bool registerAppNativeDownloadAndroid();

} // namespace android_desktop
