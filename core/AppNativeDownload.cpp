/*
 * Carries requests to the Android downloader and brings its notices back to one listener, which is
 * held by the singleton. A request first makes sure the instance exists, since its constructor
 * sends the Init call, and returns without a result; the outcome comes in through an extern "C"
 * function, a callOn method and then the listener. Questions about files and the download folder
 * are answered at once and do not create the instance. The last two functions let the Android part
 * store and read version numbers in SaveManager.
 */
#include "core/AppNativeDownload.h"

#include "core/AppNativePlatform.h"
#include "core/Util.h"
#include "save/SaveManager.h"

namespace {

const std::string& downloadClass()
{
    static const std::string path = AppNativePlatform::androidClassPath("AppNativeDownloadAndroid");
    return path;
}

template <typename R, typename... Args>
R call(R failure, const char* method, const char* signature, Args&&... args)
{
    return AppNativePlatform::callStatic(failure, downloadClass(), method, signature, std::forward<Args>(args)...);
}

template <typename... Args>
void callVoid(const char* method, const char* signature, Args&&... args)
{
    AppNativePlatform::callStaticVoid(downloadClass(), method, signature, std::forward<Args>(args)...);
}

// A null pointer must not reach the std::string constructor, so strings coming in from Java pass
// through here and null turns into "".
std::string text(const char* chars)
{
    return chars != nullptr ? std::string(chars) : std::string();
}

} // namespace

DownloadCallback::~DownloadCallback()
{
    AppNativeDownload::clearDownloadCallBack(this);
}

AppNativeDownload::AppNativeDownload()
{
    callVoid("AndroidNativeDownloadInit", "()V");
}

AppNativeDownload::~AppNativeDownload()
{
    // Forgotten before the End call, so a notice raised while that call runs finds no listener.
    _callback = nullptr;
    callVoid("AndroidNativeDownloadEnd", "()V");
}

void AppNativeDownload::setDownloadCallBack(DownloadCallback* callback)
{
    getInstance()->_callback = callback;
}

void AppNativeDownload::clearDownloadCallBack(DownloadCallback* callback)
{
    // peekInstance does not create the bridge, as getInstance would. A listener destroyed after
    // releaseInstance therefore cannot bring the bridge back and send a new Init call.
    if (peekInstance() != nullptr && peekInstance()->_callback == callback) {
        peekInstance()->_callback = nullptr;
    }
}

DownloadCallback* AppNativeDownload::getDownloadCallBack()
{
    return peekInstance() != nullptr ? peekInstance()->_callback : nullptr;
}

void AppNativeDownload::connectGetFileList(const std::string& listUrl)
{
    getInstance();
    callVoid("AndroidNativeConnectGetFileList", "(Ljava/lang/String;)V", listUrl);
}

void AppNativeDownload::startDownload(const std::string& listUrl, const std::string& baseUrl,
                                      const std::string& names)
{
    getInstance();
    // All three arguments are Java strings, so the signature cannot catch a swap; keep list URL,
    // base URL, names.
    callVoid("AndroidNativeStartDownload", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", listUrl,
             baseUrl, names);
}

void AppNativeDownload::retryDownload()
{
    getInstance();
    // Sends no arguments, so what to fetch again has to be known on the Android side.
    callVoid("AndroidNativeRetryDownload", "()V");
}

void AppNativeDownload::cancelDownload()
{
    getInstance();
    callVoid("AndroidNativeCancelDownload", "()V");
}

int AppNativeDownload::getResourceStatusVersion(const std::string& name)
{
    return call(-1, "AndroidNativeGetResourceStatusVersion", "(Ljava/lang/String;)I", name);
}

int AppNativeDownload::getResourceStatusFileSize(const std::string& name)
{
    return call(-1, "AndroidNativeGetResourceStatusFileSize", "(Ljava/lang/String;)I", name);
}

std::string AppNativeDownload::getResourceDownloadPath()
{
    return call(std::string(), "AndroidNativeGetResourceDownloadPath", "()Ljava/lang/String;");
}

bool AppNativeDownload::fileExistsAtResourceDownloadPath(const std::string& name)
{
    // Archive names come from tables and downloads: only plain names are asked for.
    if (!Util::isPlainFileName(name)) {
        return false;
    }
    return call(false, "AndroidNativeFileExistsAtResourceDownloadPath", "(Ljava/lang/String;)Z", name);
}

bool AppNativeDownload::removeFileAtResourceDownloadPath(const std::string& name)
{
    // A refused name does not reach the Android part, so false can mean refused, failed or not
    // removed.
    if (!Util::isPlainFileName(name)) {
        return false;
    }
    return call(false, "AndroidNativeRemoveFileAtResourceDownloadPath", "(Ljava/lang/String;)Z", name);
}

std::string AppNativeDownload::getDownloadFileNamesAtResourceDownloadPath()
{
    return call(std::string(), "AndroidNativeGetDownloadFileNamesAtResourceDownloadPath", "()Ljava/lang/String;");
}

void AppNativeDownload::callOnGetFileListEnd(int result, const std::string& date)
{
    // One test covers both a missing bridge and a missing listener, since getDownloadCallBack
    // gives null for either.
    if (DownloadCallback* callback = getDownloadCallBack()) {
        callback->onGetFileListEnd(result, date);
    }
}

void AppNativeDownload::callOnDownloadSuccess()
{
    if (DownloadCallback* callback = getDownloadCallBack()) {
        callback->onDownloadSuccess();
    }
}

void AppNativeDownload::callOnDownloadCancel()
{
    if (DownloadCallback* callback = getDownloadCallBack()) {
        callback->onDownloadCancel();
    }
}

void AppNativeDownload::callOnDownloadState(int state)
{
    if (DownloadCallback* callback = getDownloadCallBack()) {
        // State has int as its fixed underlying type, so any int converts. A code such as 9
        // reaches the listener as a State without a named constant, and a switch there has to
        // allow for it.
        callback->onDownloadStateCallback(static_cast<State>(state));
    }
}

void AppNativeDownload::callOnDownloadProgress(float progress)
{
    if (DownloadCallback* callback = getDownloadCallBack()) {
        callback->onDownloadProgress(progress);
    }
}

// The symbol spells the Java package, class and method in JNI's pattern, and extern "C" keeps it
// unmangled, so a rename has to happen on both sides.
extern "C" void Java_jp_characlock_app_AppNativeDownloadAndroid_onGetFileListEndCallback(int result,
                                                                                         const char* date)
{
    AppNativeDownload::callOnGetFileListEnd(result, text(date));
}

extern "C" void Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadSuccessCallback()
{
    AppNativeDownload::callOnDownloadSuccess();
}

extern "C" void Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadCancelCallback()
{
    AppNativeDownload::callOnDownloadCancel();
}

extern "C" void Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadStateCallback(int state)
{
    AppNativeDownload::callOnDownloadState(state);
}

extern "C" void Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadProgressCallback(float progress)
{
    AppNativeDownload::callOnDownloadProgress(progress);
}

extern "C" unsigned char Java_jp_characlock_app_AppNativeDownloadAndroid_setDownloadDataVersion(const char* name,
                                                                                                int version)
{
    SaveManager* save = SaveManager::getInstance();
    // The result is taken before the save file is written and the write's own result is discarded,
    // so 1 says that the version was accepted, not that it is on disk.
    const bool stored = save->setDownloadDataVersion(text(name), version);
    (void)save->writeSaveData();
    return stored ? 1 : 0;
}

extern "C" int Java_jp_characlock_app_AppNativeDownloadAndroid_getDownloadDataVersion(const char* name)
{
    return SaveManager::getInstance()->getDownloadDataVersion(text(name));
}
