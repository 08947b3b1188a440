#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpResponse;

// One request for the HTTP client, sent by value.
class HttpRequest {
public:
    enum class Type { Get, Post };
    // Runs on the engine's main thread when the request has ended, however it ended.
    using Callback = std::function<void(const HttpResponse& response)>;

    void setRequestType(Type type) { type_ = type; }
    [[nodiscard]] Type getRequestType() const { return type_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    [[nodiscard]] const std::string& getUrl() const { return url_; }
    // Header lines as sent, for example "Content-Type: application/json".
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    [[nodiscard]] const std::vector<std::string>& getHeaders() const { return headers_; }
    // The POST body; a GET sends none.
    void setRequestData(const char* data, size_t size) { body_.assign(data, data + size); }
    void setRequestData(const std::string& data) { body_.assign(data.begin(), data.end()); }
    [[nodiscard]] const std::vector<char>& getRequestData() const { return body_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] const std::string& getTag() const { return tag_; }
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    [[nodiscard]] const Callback& getResponseCallback() const { return callback_; }
    // The most body bytes taken before the request fails; 0 for the client's setting.
    void setMaxResponseSize(uint64_t bytes) { maxResponseSize_ = bytes; }
    [[nodiscard]] uint64_t getMaxResponseSize() const { return maxResponseSize_; }

private:
    Type type_ = Type::Get;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<char> body_;
    std::string tag_;
    Callback callback_;
    uint64_t maxResponseSize_ = 0;
};

} // namespace engine
