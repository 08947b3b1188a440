/*
 * Downloads a list of archives one after another in byte ranges. startDownload() gets a file list
 * if none is held, plan() checks names and space, and then requestChunk(), onChunk() and
 * storeChunk() take turns until finishArchive() moves the part file to its final name and starts
 * the next archive. Errors end in fail(), which keeps the session so that retryDownload() can go
 * on. request_ is raised whenever older replies must no longer count, and callbacks compare it
 * before they touch the session.
 */
#include "android/ContentDownloader.h"

#include "android/AppNativePlatformAndroid.h"
#include "android/DeviceTrace.h"
#include "android/HttpHeaders.h"
#include "core/AppNativeDownload.h"
#include "core/Util.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/network/HttpClient.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace android_desktop {
namespace {

namespace fs = std::filesystem;
using State = AppNativeDownload::State;

constexpr const char* kTag = "ContentDownloader";

// Notices reach the system at the next frame, never inside the call or reply that
// caused them; without a director (some tests) at once.
void post(std::function<void()> notice)
{
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getScheduler()->runOnMainThread(std::move(notice));
    } else {
        notice();
    }
}

// Encodes everything but letters, digits and four marks, so the name stays a single path segment:
// "a b" becomes "a%20b".
std::string percentEncoded(const std::string& name)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would be out of range for isalnum and would give
    // a negative index into kHex.
    for (unsigned char c : name) {
        if (std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool syncPath(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // The descriptor is closed whether or not the sync worked, and both must succeed.
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// Writes bytes to the file, replacing it or appending to it; false on any failure.
bool writeFile(const std::string& path, const std::vector<char>& bytes, bool append)
{
    std::FILE* file = std::fopen(path.c_str(), append ? "ab" : "wb");
    if (file == nullptr) {
        return false;
    }
    // Nothing is written for an empty body, but opening the file has already created or emptied
    // it.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The call stands before "&& ok" so that it runs even after a failed write. The same holds for
    // fclose, which would otherwise be skipped and leak the file.
    ok = std::fflush(file) == 0 && ok;
    return std::fclose(file) == 0 && ok;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ",") + name;
    }
    return text;
}

uint64_t fileSize(const std::string& path)
{
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    // A file that is missing or cannot be read counts as 0 bytes, which makes a retry start at the
    // first byte.
    return ec ? 0 : static_cast<uint64_t>(size);
}

} // namespace

ContentDownloader::ContentDownloader() = default;
// Destruction releases alive_, and callbacks still waiting for a reply see this through their weak
// pointers.
ContentDownloader::~ContentDownloader() = default;

std::string ContentDownloader::folder()
{
    std::string path = engine::FileUtils::getInstance()->getWritablePath();
    // An empty result means there is no place for downloads. exists() and plan() test for it
    // before they build a path.
    if (path.empty()) {
        return "";
    }
    if (path.back() != '/') {
        path += '/';
    }
    return path + "download";
}

std::string ContentDownloader::partPath(const std::string& name) const
{
    // The part file lies in the same folder as the archive, so the final rename stays within one
    // file system.
    return folder() + "/" + name + kPartSuffix;
}

std::function<bool()> ContentDownloader::stillCurrent() const
{
    // Captures the request number of this moment, so it has to be called after request_ was
    // raised. The order of the tests matters: alive comes first, because request_ may not be read
    // once the object is gone.
    return [alive = std::weak_ptr<const bool>(alive_), request = request_, this] {
        return !alive.expired() && request_ == request;
    };
}

// ---- File list -----------------------------------------------------------------

void ContentDownloader::connectGetFileList(const std::string& listUrl)
{
    DeviceTrace::record("file list requested", listUrl);
    // Only the list is fetched; phase_ and session_ stay untouched, so this can run next to a
    // download.
    fetchList(listUrl, [](bool ok, const std::string& date) {
        post([ok, date] {
            Java_jp_characlock_app_AppNativeDownloadAndroid_onGetFileListEndCallback(ok ? 0 : -1, date.c_str());
        });
    });
}

void ContentDownloader::fetchList(const std::string& url, ListDone done)
{
    if (!AppNativePlatformAndroid::isNetworkConnected()) {
        engine::Log::warning(kTag, "no network for the file list " + url);
        // Here done runs before fetchList() returns, so callers must have set their own state
        // beforehand.
        done(false, "");
        return;
    }
    engine::HttpRequest request;
    request.setUrl(url);
    request.setResponseCallback([alive = std::weak_ptr<const bool>(alive_), this,
                                 done = std::move(done)](const engine::HttpResponse& response) {
        // Tests only that the object exists, not the request number. A list that arrives after a
        // cancel is still kept, and done decides for itself whether it matters.
        if (alive.expired()) {
            return;
        }
        // A reply without a Date header gives an empty string.
        const std::string date = HttpHeaders::value(response.getResponseHeader(), "Date").value_or("");
        const std::string body(response.getResponseData().begin(), response.getResponseData().end());
        // A failed fetch keeps the list held before, if any.
        const bool ok = response.isSucceed() && list_.parse(body);
        if (!ok) {
            engine::Log::warning(kTag, "file list not fetched from " + response.getUrl() + " (HTTP "
                                           + std::to_string(response.getResponseCode()) + ")");
        }
        // Once a list is held it stays so, since a later failure leaves the old one in place.
        listHeld_ = listHeld_ || ok;
        done(ok, date);
    });
    engine::HttpClient::getInstance()->send(std::move(request));
}

int ContentDownloader::version(const std::string& name) const
{
    const DownloadFileList::Entry* entry = list_.find(name);
    // -1 stands for a name that is not in the list, or for no list at all.
    return entry != nullptr ? entry->version : -1;
}

int ContentDownloader::size(const std::string& name) const
{
    const DownloadFileList::Entry* entry = list_.find(name);
    return entry != nullptr ? entry->size : -1;
}

// ---- Download folder ---------------------------------------------------------------

bool ContentDownloader::exists(const std::string& name)
{
    // Names that are not plain file names count as missing, so the folder part of the path comes
    // from folder() alone.
    if (!Util::isPlainFileName(name) || folder().empty()) {
        return false;
    }
    std::error_code ec;
    return fs::is_regular_file(folder() + "/" + name, ec);
}

bool ContentDownloader::remove(const std::string& name)
{
    // Also turns away directories, as exists() accepts regular files only.
    if (!exists(name)) {
        return false;
    }
    std::error_code ec;
    const bool removed = fs::remove(folder() + "/" + name, ec);
    if (removed) {
        DeviceTrace::record("download removed", name);
    }
    return removed;
}

std::string ContentDownloader::fileNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    // If the folder is missing, the error code makes the range empty and the result is an empty
    // string.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder(), ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        // Part files of unfinished downloads are left out.
        if (entry.is_regular_file(typeError) && !name.ends_with(kPartSuffix)) {
            names.push_back(name);
        }
    }
    // The directory is read in no fixed order; sorting gives the same text for the same files.
    std::sort(names.begin(), names.end());
    return joined(names);
}

// ---- Downloads ----------------------------------------------------------------------

void ContentDownloader::startDownload(const std::string& listUrl, const std::string& baseUrl,
                                      const std::string& names)
{
    if (isDownloading()) {
        engine::Log::warning(kTag, "a download runs already; not started: " + names);
        return;
    }
    // Makes callbacks of an earlier download outdated before the new session replaces the old one.
    ++request_;
    session_ = Session{};
    session_.listUrl = listUrl;
    // "data" becomes "data/", while an empty base stays empty and the names are then used alone.
    session_.baseUrl = baseUrl.empty() || baseUrl.back() == '/' ? baseUrl : baseUrl + "/";
    for (const std::string& name : Util::stringSplit(names, ",")) {
        // "a,b,,a" gives a and b. A duplicate would be downloaded twice and counted twice in the
        // total.
        if (!name.empty() && std::find(session_.names.begin(), session_.names.end(), name) == session_.names.end()) {
            session_.names.push_back(name);
        }
    }
    DeviceTrace::record("download started", names);
    // All names are checked before the network or the disk is touched, so one bad name stops the
    // whole download.
    for (const std::string& name : session_.names) {
        if (!Util::isPlainFileName(name)) {
            fail(State::STATE_OTHER, "refused the archive name \"" + name + "\"");
            return;
        }
    }
    // A list from an earlier fetch is used again without asking the server.
    if (listHeld_) {
        plan();
        return;
    }
    // Set before the call, because fetchList() may fail at once and fail() then has to have the
    // last word on the phase.
    phase_ = Phase::FetchingList;
    fetchList(listUrl, [check = stillCurrent(), this](bool ok, const std::string&) {
        if (!check()) {
            return;
        }
        if (ok) {
            plan();
        } else {
            fail(State::STATE_NETWORK, "no file list");
        }
    });
}

// Turns the names into list entries and checks everything that can be known beforehand. planned is
// set only after all checks pass, so a retry after a failure here begins again with
// startDownload().
void ContentDownloader::plan()
{
    uint64_t total = 0;
    session_.entries.clear();
    for (const std::string& name : session_.names) {
        const DownloadFileList::Entry* entry = list_.find(name);
        if (entry == nullptr) {
            fail(State::STATE_OTHER, "\"" + name + "\" is not in the file list");
            return;
        }
        session_.entries.push_back(*entry);
        total += static_cast<uint64_t>(entry->size);
    }
    std::error_code ec;
    const std::string dir = folder();
    // create_directories also returns false when the folder already exists, so is_directory
    // decides whether that is a failure.
    if (dir.empty() || (!fs::create_directories(dir, ec) && !fs::is_directory(dir, ec))) {
        fail(State::STATE_STORAGE, "cannot make the download folder " + dir);
        return;
    }
    struct statvfs fsInfo {};
    // f_bavail counts blocks of f_frsize bytes: 1000 blocks of 4096 make 4096000 bytes. When
    // statvfs itself fails, the test is skipped and the download goes on.
    if (::statvfs(dir.c_str(), &fsInfo) == 0
        && static_cast<uint64_t>(fsInfo.f_bavail) * static_cast<uint64_t>(fsInfo.f_frsize) < total) {
        fail(State::STATE_STORAGE, std::to_string(total) + " bytes do not fit in " + dir);
        return;
    }
    // A fresh download starts every archive from its first byte.
    for (const std::string& name : session_.names) {
        // Errors are ignored here, since a write at offset 0 replaces the file anyway.
        fs::remove(partPath(name), ec);
    }
    session_.totalBytes = total;
    session_.planned = true;
    phase_ = Phase::Downloading;
    // With no names there is nothing to request: progress() reports 1.0 and the success notice
    // follows it.
    if (session_.names.empty()) {
        progress();
        phase_ = Phase::Idle;
        post([] { Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadSuccessCallback(); });
        return;
    }
    requestChunk();
}

void ContentDownloader::requestChunk()
{
    if (!AppNativePlatformAndroid::isNetworkConnected()) {
        fail(State::STATE_NETWORK, "no network");
        return;
    }
    const std::string& name = currentName();
    const uint64_t size = currentSize();
    // A retry can find a part file that is already complete. An archive listed with 0 bytes does
    // not stop here; it is still requested, without a range.
    if (size > 0 && session_.offset >= size) {
        finishArchive();
        return;
    }
    // Each request gets its own number, so only the reply to the latest one is accepted.
    ++request_;
    engine::HttpRequest request;
    request.setUrl(session_.baseUrl + percentEncoded(name));
    // A server that ignores the range sends the whole archive, which storeChunk accepts.
    request.setMaxResponseSize(size + kResponseMargin);
    if (size > 0) {
        // The last byte of a range is inclusive. With chunks of 1000 and a size of 2500, offset
        // 2000 asks for bytes 2000 to 2499. A size of 0 must not get here, as the subtraction
        // would wrap around.
        const uint64_t last = std::min<uint64_t>(session_.offset + chunkSize_, size) - 1;
        request.setHeaders({"Range: bytes=" + std::to_string(session_.offset) + "-" + std::to_string(last)});
    }
    request.setResponseCallback([check = stillCurrent(), this](const engine::HttpResponse& response) {
        if (check()) {
            onChunk(response);
        }
    });
    engine::HttpClient::getInstance()->send(std::move(request));
}

void ContentDownloader::onChunk(const engine::HttpResponse& response)
{
    const std::string& name = currentName();
    if (!response.isSucceed()) {
        const long code = response.getResponseCode();
        // A transfer that broke off (refused, timed out, cut mid-reply) is the network's
        // fault, even when the status line had arrived.
        if (code == 0 || !response.getErrorBuffer().empty()) {
            fail(State::STATE_NETWORK, name + ": " + response.getErrorBuffer());
        } else if (code == 416) {
            std::error_code ec;
            // With the part file gone, a retry begins at the first byte and does not ask for the
            // same impossible range.
            fs::remove(partPath(name), ec);
            fail(State::STATE_BROKEN_FILE, name + " is shorter than the file list says");
        } else {
            fail(State::STATE_OTHER, name + ": HTTP " + std::to_string(code));
        }
        return;
    }
    // storeChunk() has already called fail(), so no second notice is sent.
    if (!storeChunk(response)) {
        return;
    }
    // offset now includes the new bytes. At the listed size the archive is complete; below it the
    // next range follows.
    if (session_.offset >= currentSize()) {
        finishArchive();
    } else {
        progress();
        requestChunk();
    }
}

bool ContentDownloader::storeChunk(const engine::HttpResponse& response)
{
    const std::string& name = currentName();
    const std::string part = partPath(name);
    const uint64_t size = currentSize();
    const std::vector<char>& body = response.getResponseData();
    // Ends the download over unusable data. The part file is removed so that a retry does not
    // build on it, and the false result lets callers return the call directly.
    auto broken = [&](const std::string& why) {
        std::error_code ec;
        fs::remove(part, ec);
        fail(State::STATE_BROKEN_FILE, name + ": " + why);
        return false;
    };
    const bool partial = response.getResponseCode() == 206;
    if (partial) {
        const std::optional<HttpHeaders::ContentRange> range = HttpHeaders::contentRange(response.getResponseHeader());
        // A reply without a readable range is let through and judged by its size below. A negative
        // total is not compared.
        if (range && (range->first != session_.offset || (range->total >= 0 && static_cast<uint64_t>(range->total) != size))) {
            return broken("the server's range does not match the file list");
        }
        // An empty range would leave offset where it is, and the same request would repeat without
        // end.
        if (body.empty()) {
            return broken("an empty range");
        }
    } else {
        // The server sent the whole archive (it ignores ranges).
        session_.offset = 0;
    }
    // Appends only to continue an archive. At offset 0, or for a whole-archive reply, the file is
    // replaced. After a failed write it stays, and a retry measures what is on disk.
    if (!writeFile(part, body, partial && session_.offset > 0)) {
        fail(State::STATE_STORAGE, "cannot write " + part);
        return false;
    }
    session_.offset += body.size();
    // A whole-file reply must be the whole archive; ranges may not run past it.
    if (session_.offset > size || (!partial && session_.offset != size)) {
        return broken("the size does not match the file list");
    }
    return true;
}

// Checks the part file, renames it over the archive and then either goes on to the next name or
// ends the download.
void ContentDownloader::finishArchive()
{
    const std::string name = currentName();
    const DownloadFileList::Entry entry = session_.entries[session_.index];
    const std::string part = partPath(name);
    const std::string target = folder() + "/" + name;
    // Measures the file itself and not the counter, so a part file that changed on disk is
    // noticed.
    if (fileSize(part) != static_cast<uint64_t>(entry.size)) {
        std::error_code ec;
        fs::remove(part, ec);
        fail(State::STATE_BROKEN_FILE, name + ": the size does not match the file list");
        return;
    }
    // Durable before it takes the archive's name; the old archive stays until then.
    if (!syncPath(part, O_RDONLY) || std::rename(part.c_str(), target.c_str()) != 0) {
        fail(State::STATE_STORAGE, "cannot store " + target);
        return;
    }
    (void)syncPath(folder(), O_RDONLY | O_DIRECTORY);
    DeviceTrace::record("download stored", name + " version " + std::to_string(entry.version));
    // Called directly and not through post(), so the version is handed over before the next
    // archive is requested and ahead of the success notice.
    Java_jp_characlock_app_AppNativeDownloadAndroid_setDownloadDataVersion(name.c_str(), entry.version);

    // The size moves from offset to doneBytes before progress() runs; otherwise the archive would
    // be counted twice.
    session_.doneBytes += static_cast<uint64_t>(entry.size);
    session_.offset = 0;
    ++session_.index;
    progress();
    if (session_.index < session_.names.size()) {
        requestChunk();
        return;
    }
    phase_ = Phase::Idle;
    DeviceTrace::record("download finished");
    post([] { Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadSuccessCallback(); });
}

// With 4000 bytes in total, 1000 done and 1000 of the current archive, the result is 0.5. If all
// sizes are 0, finished archives count instead, so 1 of 4 gives 0.25. With no names it is 1.0.
void ContentDownloader::progress()
{
    const Session& s = session_;
    float fraction = 1.0f;
    if (s.totalBytes > 0) {
        fraction = static_cast<float>(static_cast<double>(s.doneBytes + s.offset) / static_cast<double>(s.totalBytes));
    } else if (!s.names.empty()) {
        fraction = static_cast<float>(s.index) / static_cast<float>(s.names.size());
    }
    post([fraction] { Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadProgressCallback(fraction); });
}

void ContentDownloader::fail(int state, const std::string& why)
{
    engine::Log::warning(kTag, "download stopped (state " + std::to_string(state) + "): " + why);
    DeviceTrace::record("download failed", "state " + std::to_string(state));
    // The pending reply becomes outdated, but session_ is kept for retryDownload(). The part file
    // also stays, unless the caller removed it.
    ++request_;
    phase_ = Phase::Failed;
    post([state] { Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadStateCallback(state); });
}

// Works only after a failure. A planned session continues at the size of its part file: 700 of
// 1000 bytes on disk mean the next request starts at byte 700. The listed size is the upper limit.
void ContentDownloader::retryDownload()
{
    if (phase_ != Phase::Failed) {
        engine::Log::warning(kTag, "nothing to retry");
        return;
    }
    DeviceTrace::record("download retried");
    if (!session_.planned) {
        // A copy is needed, because startDownload() resets session_ while it still reads the
        // strings passed by reference.
        const Session again = session_;
        startDownload(again.listUrl, again.baseUrl, joined(again.names));
        return;
    }
    // Goes on from the bytes already received.
    session_.offset = std::min(fileSize(partPath(currentName())), currentSize());
    // The index still points at an archive here, as a planned session can fail only before its
    // current archive is finished.
    phase_ = Phase::Downloading;
    requestChunk();
}

void ContentDownloader::cancelDownload()
{
    // A failed download can be cancelled too, which gives up the chance to retry it.
    if (phase_ == Phase::Idle) {
        engine::Log::warning(kTag, "no download to cancel");
        return;
    }
    // Does not stop the transfer itself; its reply is ignored when it comes.
    ++request_;
    // The index has no archive to point at when the list of names is empty. Archives already
    // stored are kept.
    if (session_.index < session_.names.size()) {
        std::error_code ec;
        fs::remove(partPath(currentName()), ec);
    }
    phase_ = Phase::Idle;
    DeviceTrace::record("download cancelled");
    post([] { Java_jp_characlock_app_AppNativeDownloadAndroid_onDownloadCancelCallback(); });
}

void ContentDownloader::abort()
{
    // Ends the download without a notice. The part file stays until a later plan() for the same
    // name removes it, and the file list stays held.
    ++request_;
    phase_ = Phase::Idle;
}

} // namespace android_desktop
