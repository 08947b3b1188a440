#pragma once

#include "engine/base/Singleton.h"

#include <string>

class DownloadCallback;

// Native side of the Android part's downloader (class AppNativeDownloadAndroid):
// asks it to fetch the content server's file list, to download archives into the
// download folder, to retry or cancel, and about single files. Its notices reach
// the one registered DownloadCallback; with none registered they are dropped.
class AppNativeDownload : public engine::Singleton<AppNativeDownload> {
public:
    // Why a download stopped, as the Android part reports it.
    enum State : int {
        STATE_NETWORK = 0,     // the network was unreachable
        STATE_STORAGE = 1,     // not enough free storage
        STATE_BROKEN_FILE = 2, // a downloaded file is broken
        STATE_OTHER = 3,       // 3, 4 and 5: another failure
        STATE_OTHER_4 = 4,
        STATE_OTHER_5 = 5,
    };

    // getInstance / releaseInstance / peekInstance come from engine::Singleton.
    // Creating the bridge tells the Android part ("AndroidNativeDownloadInit");
    // releasing it tells it "AndroidNativeDownloadEnd" and forgets the listener.
    virtual ~AppNativeDownload();
    AppNativeDownload(const AppNativeDownload&) = delete;
    AppNativeDownload& operator=(const AppNativeDownload&) = delete;

    // Null clears the registration; creates the bridge when needed.
    static void setDownloadCallBack(DownloadCallback* callback);
    // Clears the registration only when it is `callback`.
    static void clearDownloadCallBack(DownloadCallback* callback);
    static DownloadCallback* getDownloadCallBack();

    // Requests; the answers come as notices. Each creates the bridge first.
    static void connectGetFileList(const std::string& listUrl);
    static void startDownload(const std::string& listUrl, const std::string& baseUrl, const std::string& names);
    static void retryDownload();
    static void cancelDownload();

    // The server's version and size of a file in the fetched list; -1 when the list
    // does not hold it or the Android part does not answer.
    static int getResourceStatusVersion(const std::string& name);
    static int getResourceStatusFileSize(const std::string& name);
    // Absolute path of the download folder, without a trailing "/"; "" when the
    // Android part does not answer.
    static std::string getResourceDownloadPath();
    // Whether the file is in the download folder; false when the Android part does
    // not answer. A name that is not a plain file name is never asked for.
    static bool fileExistsAtResourceDownloadPath(const std::string& name);
    // The Android part's answer: true when the file was removed. Plain names only.
    static bool removeFileAtResourceDownloadPath(const std::string& name);
    // The names of the files in the download folder as one string ("" without an answer).
    static std::string getDownloadFileNamesAtResourceDownloadPath();

    // The notices, passed to the listener when the bridge exists and one is registered.
    static void callOnGetFileListEnd(int result, const std::string& date);
    static void callOnDownloadSuccess();
    static void callOnDownloadCancel();
    static void callOnDownloadState(int state);
    static void callOnDownloadProgress(float progress);

private:
    friend class engine::Singleton<AppNativeDownload>;
    AppNativeDownload();

    DownloadCallback* _callback = nullptr; // not owned
};

// Told of the download conversation. The downloading screen implements it.
class DownloadCallback {
public:
    // The file-list request ended: -1 failed, anything else means the Android part
    // now holds the list; `date` is the reply's Date header value ("" when none).
    virtual void onGetFileListEnd(int result, std::string date) = 0;
    virtual void onDownloadSuccess() = 0;
    // Never called by the bridge: failures arrive as states.
    virtual void onDownloadFailed() = 0;
    virtual void onDownloadCancel() = 0;
    virtual void onDownloadStateCallback(AppNativeDownload::State state) { (void)state; }
    // 0.0 to 1.0.
    virtual void onDownloadProgress(float progress) { (void)progress; }
    // Clears the registration if it still points here.
    virtual ~DownloadCallback();
};

// Native methods of AppNativeDownloadAndroid. Strings may be null (read as "");
// the Android part calls them on the engine's main thread.
extern "C" void Java_jp_characlock_app_AppNativeDownloadAndroid_onGetFileListEndCallback(int result,
                                                                                         const char* date);
extern "C" void Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadSuccessCallback();
extern "C" void Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadCancelCallback();
extern "C" void Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadStateCallback(int state);
extern "C" void Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadProgressCallback(float progress);
// Stores the version in the save data and writes the save file either way; true
// (a Java boolean 1) when it was stored: an empty name or a negative version is not.
extern "C" unsigned char Java_jp_characlock_app_AppNativeDownloadAndroid_setDownloadDataVersion(const char* name,
                                                                                                int version);
// The stored version, -1 when none.
extern "C" int Java_jp_characlock_app_AppNativeDownloadAndroid_getDownloadDataVersion(const char* name);
