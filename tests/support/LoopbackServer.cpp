/*
 * Runs a cpp-httplib server on a background thread so that tests can make real requests to
 * 127.0.0.1. The constructor picks a plain or a TLS server and installs two hooks, one counting
 * requests per path and one adding the Date header. Routes are registered next, then start() binds
 * a port and launches the loop, and stop() or the destructor ends and joins it. The hit counts are
 * shared between server threads and the test under a mutex; the fixed date has no lock, which is
 * why it is set before start().
 */
#include "tests/support/LoopbackServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace test_support {
namespace {

std::string httpDateNow()
{
    std::time_t now = std::time(nullptr);
    std::tm gmt{};
    // gmtime_r() fills a local struct, so replies made on several server threads at once do not
    // share the static buffer of gmtime().
    gmtime_r(&now, &gmt);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &gmt);
    return text;
}

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
    void operator()(X509* cert) const { X509_free(cert); }
};

bool writePem(const std::string& path, const std::function<int(FILE*)>& write)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    bool ok = write(file) == 1;
    // Buffered data may reach the disk only at fclose(), so its result counts too. It stands first
    // in the condition so that the file is closed even when the write failed.
    return std::fclose(file) == 0 && ok;
}

// A key and a certificate for 127.0.0.1 signed by itself, valid for a day.
std::unique_ptr<httplib::Server> makeTlsServer(const std::filesystem::path& workDir, std::string& certPath)
{
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_RSA_gen(2048));
    std::unique_ptr<X509, CertDeleter> cert(X509_new());
    if (!key || !cert) {
        throw std::runtime_error("cannot make a key");
    }
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting 60 seconds in the past keeps the certificate from being "not yet valid" at the
    // moment it is made.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    // The issuer is the subject itself, matching the signature made below with the certificate's
    // own key.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // A client that connects by address checks the IP alternative name. CA:TRUE marks the
    // certificate as an authority, so it can be the root of its own chain.
    const std::pair<int, const char*> extensions[] = {
        {NID_subject_alt_name, "IP:127.0.0.1"},
        {NID_basic_constraints, "critical,CA:TRUE"},
    };
    for (const auto& [nid, value] : extensions) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (ext == nullptr) {
            throw std::runtime_error("cannot make a certificate extension");
        }
        // X509_add_ext() stores a copy, so the extension made here still has to be freed on each
        // round.
        X509_add_ext(cert.get(), ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers every field and extension set above.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
        throw std::runtime_error("cannot sign the certificate");
    }
    certPath = (workDir / "loopback-cert.pem").string();
    if (!writePem(certPath, [&](FILE* f) { return PEM_write_X509(f, cert.get()); })) {
        throw std::runtime_error("cannot write the certificate");
    }
    // The server takes its own references.
    return std::make_unique<httplib::SSLServer>(cert.get(), key.get());
}

} // namespace

LoopbackServer::LoopbackServer(Scheme scheme, const std::filesystem::path& workDir) : scheme_(scheme)
{
    if (scheme == Scheme::Https) {
        if (workDir.empty()) {
            throw std::invalid_argument("an HTTPS loopback server needs a work directory");
        }
        server_ = makeTlsServer(workDir, certificatePath_);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    // Both hooks capture this. The pointer stays good because the object cannot be copied and its
    // destructor joins the loop thread before the members go.
    server_->set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
        const std::string date = fixedDate_.value_or(httpDateNow());
        if (!date.empty()) {
            res.set_header("Date", date);
        }
    });
    // Counted before the handler runs: the logger runs after the reply is sent, so a
    // client could see the reply before the count moved.
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++hits_[req.path];
        // Unhandled passes the request on to its route. Requests for paths without a route have
        // been counted by then as well.
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LoopbackServer::~LoopbackServer()
{
    stop();
}

void LoopbackServer::get(const std::string& path, int status, const std::string& body, const std::string& contentType)
{
    handleGet(path, [status, body, contentType](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, contentType.c_str());
    });
}

void LoopbackServer::setDateHeader(const std::string& value)
{
    fixedDate_ = value;
}

void LoopbackServer::handleGet(const std::string& path, Handler handler)
{
    server_->Get(path, std::move(handler));
}

void LoopbackServer::handlePost(const std::string& path, Handler handler)
{
    server_->Post(path, std::move(handler));
}

bool LoopbackServer::serveFiles(const std::string& prefix, const std::filesystem::path& directory)
{
    return server_->set_mount_point(prefix, directory.string());
}

bool LoopbackServer::start()
{
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        return false;
    }
    // The socket already listens; connections wait in its backlog until the loop runs.
    loopEnded_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        loopEnded_ = true;
    });
    // Waits up to about two seconds (2000 rounds of at least 1 ms) for the loop to run. If that is
    // not enough, start() returns false with the thread still there, and stop() remains able to
    // end and join it.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return server_->is_running();
}

void LoopbackServer::stop()
{
    // There is nothing to join when start() was not called, when binding failed or when stop() has
    // already run, so the destructor may follow an explicit stop().
    if (!thread_.joinable()) {
        return;
    }
    // A stop before the loop has started would be lost: send it once the loop runs.
    bool stopSent = false;
    // Waits for the thread's own flag rather than for is_running(), because the loop can also end
    // by itself without ever being seen running; no stop is sent then, and the wait still
    // finishes.
    while (!loopEnded_) {
        if (!stopSent && server_->is_running()) {
            server_->stop();
            stopSent = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread_.join();
}

std::string LoopbackServer::url(const std::string& path) const
{
    return std::string(scheme_ == Scheme::Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::hits(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = hits_.find(path);
    // Looking up with find() gives 0 for a path never requested, without adding an entry to the
    // map.
    return it != hits_.end() ? it->second : 0;
}

int LoopbackServer::refusedPort()
{
    // A port bound but never listened on refuses every connection, and stays ours
    // while the socket is held: a port merely found free could be taken by a
    // server of another test running beside this one. Held for the process.
    static const int port = [] {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) {
            throw std::runtime_error("cannot open a socket");
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname() then tells which one it was.
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ::close(fd);
            throw std::runtime_error("cannot bind a socket");
        }
        return static_cast<int>(ntohs(address.sin_port));
    }();
    return port;
}

} // namespace test_support
