#pragma once

#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
} // namespace httplib

namespace android_desktop {

// The content server of the desktop run: an HTTP server on 127.0.0.1 serving the
// files of a directory (the built content, see resources/server/) under
// "/production", the server's fixed folder that Util::concatServerURL puts after
// the base address. Every reply carries a Date header. Its baseURL() becomes the
// base address setting (Util::setServerBaseURL); on a phone that setting is the
// real server's https address.
class ContentServer {
public:
    static constexpr const char* kFolder = "/production";

    explicit ContentServer(std::string root);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds to the port (0: any free one) and serves on a thread; false when the
    // root is not a directory or binding failed.
    bool start(int port = 0);
    void stop();

    [[nodiscard]] int port() const { return port_; }
    // "http://127.0.0.1:<port>", "" before start.
    [[nodiscard]] std::string baseURL() const;

private:
    std::string root_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
};

} // namespace android_desktop
