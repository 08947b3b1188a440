#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace test_support {

// An HTTP or HTTPS server on 127.0.0.1 and a free port, started by a test and
// serving fixed routes and files. Every reply carries a Date header (unless a test
// fixes or drops it), as the content server's do. The HTTPS form uses a self-signed
// certificate made for 127.0.0.1 when the server is created; clients trust it only
// when told to.
class LoopbackServer {
public:
    enum class Scheme { Http, Https };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // `workDir` receives the certificate and key of an HTTPS server.
    explicit LoopbackServer(Scheme scheme = Scheme::Http, const std::filesystem::path& workDir = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Routes, set before start().
    void get(const std::string& path, int status, const std::string& body,
             const std::string& contentType = "text/html; charset=utf-8");
    void handleGet(const std::string& path, Handler handler);
    void handlePost(const std::string& path, Handler handler);
    // Every reply's Date header from now on: this fixed value, or none for "".
    // Set before start().
    void setDateHeader(const std::string& value);
    // Serves the files of a directory under a URL prefix such as "/files".
    bool serveFiles(const std::string& prefix, const std::filesystem::path& directory);

    // Binds and starts the accept loop on a thread; false when binding failed.
    bool start();
    void stop();

    [[nodiscard]] int port() const { return port_; }
    // "http://127.0.0.1:<port>" (or https) followed by the path.
    [[nodiscard]] std::string url(const std::string& path) const;
    // How many requests reached the path.
    [[nodiscard]] int hits(const std::string& path) const;
    // The HTTPS server's certificate in PEM form, to trust it; "" for HTTP.
    [[nodiscard]] const std::string& certificatePath() const { return certificatePath_; }

    // A port on 127.0.0.1 that refuses connections for the life of the process.
    [[nodiscard]] static int refusedPort();

private:
    Scheme scheme_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> loopEnded_{false};
    std::string certificatePath_;
    std::optional<std::string> fixedDate_; // none: the time of each reply
    int port_ = -1;
    mutable std::mutex mutex_;
    std::map<std::string, int> hits_;
};

} // namespace test_support
