/*
 * Runs an httplib server on its own thread so that the content under root_ can be fetched over
 * loopback. start() checks the directory, mounts it, binds the port and only then launches the
 * listening thread; stop() ends the loop and joins. The port bound in start() is what baseURL()
 * builds its address from.
 */
#include "android/ContentServer.h"

#include "engine/base/Log.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <filesystem>

namespace android_desktop {
namespace {

std::string httpDateNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm gmt{};
    gmtime_r(&now, &gmt);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &gmt);
    return text;
}

} // namespace

ContentServer::ContentServer(std::string root) : root_(std::move(root)), server_(std::make_unique<httplib::Server>())
{
    server_->set_post_routing_handler(
        [](const httplib::Request&, httplib::Response& res) { res.set_header("Date", httpDateNow()); });
}

ContentServer::~ContentServer()
{
    // A std::thread destroyed while joinable ends the process, so the thread is joined here first.
    stop();
}

bool ContentServer::start(int port)
{
    std::error_code ec;
    // A joinable thread means the server was started and not stopped; assigning a new thread over
    // it would terminate the process.
    if (thread_.joinable() || !std::filesystem::is_directory(root_, ec) || !server_->set_mount_point(kFolder, root_)) {
        engine::Log::error("ContentServer", "cannot serve " + root_);
        return false;
    }
    if (port == 0) {
        port_ = server_->bind_to_any_port("127.0.0.1");
    } else {
        port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
    }
    if (port_ <= 0) {
        engine::Log::error("ContentServer", "cannot bind 127.0.0.1:" + std::to_string(port));
        port_ = -1;
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the loop runs would be missed and the join would hang.
    for (int waited = 0; waited < 5000 && !server_->is_running(); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ContentServer::stop()
{
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

std::string ContentServer::baseURL() const
{
    return port_ > 0 ? "http://127.0.0.1:" + std::to_string(port_) : "";
}

} // namespace android_desktop
