#pragma once

#include "android/DownloadFileList.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class HttpResponse;
} // namespace engine

namespace android_desktop {

// The desktop Android part's downloader behind AppNativeDownloadAndroid. It fetches
// the content server's file list and downloads archives into the download folder
// with the engine's HTTP client, one after another, in ranges of chunkSize bytes.
// Each archive is written under "<name>.part" and renamed to its name only when
// all of it arrived and its size matches the list, so a broken or interrupted
// download never replaces the archive already there. Notices go to the system's
// native entry points on the main thread, after the call that caused them.
//
// Used on the main thread only (bridge calls and HTTP replies both arrive there).
class ContentDownloader {
public:
    static constexpr std::size_t kDefaultChunkSize = 512 * 1024;
    static constexpr const char* kPartSuffix = ".part";
    // Beyond an archive's size in the file list, what a reply may carry before the
    // request fails: the list decides how much memory a download takes, not the server.
    static constexpr uint64_t kResponseMargin = 64 * 1024;

    ContentDownloader();
    ~ContentDownloader();
    ContentDownloader(const ContentDownloader&) = delete;
    ContentDownloader& operator=(const ContentDownloader&) = delete;

    // "download" under the writable directory, without a trailing "/"; "" when
    // there is no writable directory.
    static std::string folder();

    void connectGetFileList(const std::string& listUrl);
    // `names` joined with ","; archives are fetched from baseUrl + name. Without a
    // held list the list is fetched from listUrl first.
    void startDownload(const std::string& listUrl, const std::string& baseUrl, const std::string& names);
    // Goes on with a download that stopped with a failure state, from the bytes
    // already received.
    void retryDownload();
    void cancelDownload();
    // Stops whatever runs without a notice.
    void abort();

    // -1 when the held list does not have the name.
    [[nodiscard]] int version(const std::string& name) const;
    [[nodiscard]] int size(const std::string& name) const;
    // Plain names only; only complete archives count (not "<name>.part").
    [[nodiscard]] static bool exists(const std::string& name);
    static bool remove(const std::string& name);
    // The complete archives in the folder, sorted, joined with ",".
    [[nodiscard]] static std::string fileNames();

    void setChunkSize(std::size_t bytes) { chunkSize_ = bytes > 0 ? bytes : kDefaultChunkSize; }
    [[nodiscard]] bool isDownloading() const { return phase_ == Phase::Downloading || phase_ == Phase::FetchingList; }

private:
    enum class Phase { Idle, FetchingList, Downloading, Failed };

    struct Session {
        std::string listUrl;
        std::string baseUrl;
        std::vector<std::string> names;
        // Versions and sizes taken from the list when planned; a list fetched later
        // does not change a running download.
        std::vector<DownloadFileList::Entry> entries;
        bool planned = false;  // names checked against the list, folder ready
        std::size_t index = 0; // the archive being downloaded
        uint64_t offset = 0;   // its bytes in the temporary file
        uint64_t doneBytes = 0; // bytes of the archives before it
        uint64_t totalBytes = 0;
    };

    using ListDone = std::function<void(bool ok, const std::string& date)>;
    void fetchList(const std::string& url, ListDone done);
    void plan();
    void requestChunk();
    void onChunk(const engine::HttpResponse& response);
    bool storeChunk(const engine::HttpResponse& response);
    void finishArchive();
    void fail(int state, const std::string& why);
    void progress();

    [[nodiscard]] const std::string& currentName() const { return session_.names[session_.index]; }
    [[nodiscard]] uint64_t currentSize() const { return static_cast<uint64_t>(session_.entries[session_.index].size); }
    [[nodiscard]] std::string partPath(const std::string& name) const;
    // A reply still belongs to the current request.
    [[nodiscard]] std::function<bool()> stillCurrent() const;

    DownloadFileList list_;
    bool listHeld_ = false;
    Phase phase_ = Phase::Idle;
    Session session_;
    uint64_t request_ = 0; // the number of the current download request
    std::size_t chunkSize_ = kDefaultChunkSize;
    // Replies and retries that arrive after the downloader is gone do nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace android_desktop
