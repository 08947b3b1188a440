/*
 * Maps the download bridge's static methods onto one ContentDownloader, made when a handler first
 * needs it. Calls that start, steer or ask about a download go through downloader() and share its
 * file list and session. Calls about the download folder use static methods of ContentDownloader
 * and work without an instance.
 */
#include "android/AppNativeDownloadAndroid.h"

#include "android/AndroidClass.h"
#include "android/ContentDownloader.h"

#include <memory>
#include <vector>

namespace android_desktop {
namespace {

using Args = std::vector<engine::PlatformValue>;
using engine::PlatformValue;

// Null until downloader() first runs and after shutdown(). The file list lives in this object, so
// a new one starts without a list.
std::unique_ptr<ContentDownloader> g_downloader;

// The handlers of void methods.
template <typename F>
engine::PlatformCall::Handler action(F f)
{
    // Drops whatever f returns and answers with an empty PlatformValue, which lets a lambda such
    // as the one for Init simply call downloader().
    return [f](const Args& a) {
        f(a);
        return PlatformValue();
    };
}

} // namespace

ContentDownloader& AppNativeDownloadAndroid::downloader()
{
    if (!g_downloader) {
        g_downloader = std::make_unique<ContentDownloader>();
    }
    return *g_downloader;
}

void AppNativeDownloadAndroid::shutdown()
{
    // Destroying the object also expires the token its pending HTTP callbacks hold, so a reply
    // that arrives later is ignored.
    g_downloader.reset();
}

bool AppNativeDownloadAndroid::registerClass()
{
    AndroidClass c(kClassName);
    // Init only makes sure the object exists. End aborts the running download but keeps the
    // object, so the file list is still there for the next start.
    c.method("AndroidNativeDownloadInit", "()V", action([](const Args&) { downloader(); }))
        .method("AndroidNativeDownloadEnd", "()V", action([](const Args&) { downloader().abort(); }))
        .method("AndroidNativeConnectGetFileList", "(Ljava/lang/String;)V",
                action([](const Args& a) { downloader().connectGetFileList(a[0].asStringOrEmpty()); }))
        .method("AndroidNativeStartDownload", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                action([](const Args& a) {
                    // The arguments are the list address, the base address and the archive names
                    // separated by commas, in this order.
                    downloader().startDownload(a[0].asStringOrEmpty(), a[1].asStringOrEmpty(),
                                               a[2].asStringOrEmpty());
                }))
        .method("AndroidNativeRetryDownload", "()V", action([](const Args&) { downloader().retryDownload(); }))
        .method("AndroidNativeCancelDownload", "()V", action([](const Args&) { downloader().cancelDownload(); }))
        .method("AndroidNativeGetResourceStatusVersion", "(Ljava/lang/String;)I",
                [](const Args& a) { return PlatformValue(downloader().version(a[0].asStringOrEmpty())); })
        .method("AndroidNativeGetResourceStatusFileSize", "(Ljava/lang/String;)I",
                [](const Args& a) { return PlatformValue(downloader().size(a[0].asStringOrEmpty())); })
        .method("AndroidNativeGetResourceDownloadPath", "()Ljava/lang/String;",
                [](const Args&) { return PlatformValue(ContentDownloader::folder()); })
        .method("AndroidNativeFileExistsAtResourceDownloadPath", "(Ljava/lang/String;)Z",
                [](const Args& a) { return PlatformValue(ContentDownloader::exists(a[0].asStringOrEmpty())); })
        .method("AndroidNativeRemoveFileAtResourceDownloadPath", "(Ljava/lang/String;)Z",
                [](const Args& a) { return PlatformValue(ContentDownloader::remove(a[0].asStringOrEmpty())); })
        .method("AndroidNativeGetDownloadFileNamesAtResourceDownloadPath", "()Ljava/lang/String;",
                [](const Args&) { return PlatformValue(ContentDownloader::fileNames()); });
    return c.ok();
}

} // namespace android_desktop
