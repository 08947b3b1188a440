#pragma once

#include <string>
#include <vector>

namespace engine {

// What the HTTP client hands a request's callback.
class HttpResponse {
public:
    // True when a reply arrived with a 2xx status; false for a transfer that
    // failed (refused, timed out, bad certificate) and for any other status.
    [[nodiscard]] bool isSucceed() const { return succeeded_; }
    // The final status code (after redirects), 0 when no reply arrived.
    [[nodiscard]] long getResponseCode() const { return code_; }
    // The header bytes as received: status line and header lines with their
    // line ends, of every reply in a redirect chain.
    [[nodiscard]] const std::vector<char>& getResponseHeader() const { return header_; }
    [[nodiscard]] const std::vector<char>& getResponseData() const { return body_; }
    // Why the transfer failed; "" when it did not.
    [[nodiscard]] const std::string& getErrorBuffer() const { return error_; }
    [[nodiscard]] const std::string& getUrl() const { return url_; }
    [[nodiscard]] const std::string& getTag() const { return tag_; }

    void setSucceed(bool succeeded) { succeeded_ = succeeded; }
    void setResponseCode(long code) { code_ = code; }
    std::vector<char>& responseHeader() { return header_; }
    std::vector<char>& responseData() { return body_; }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }
    void setUrl(std::string url) { url_ = std::move(url); }
    void setTag(std::string tag) { tag_ = std::move(tag); }

private:
    bool succeeded_ = false;
    long code_ = 0;
    std::vector<char> header_;
    std::vector<char> body_;
    std::string error_;
    std::string url_;
    std::string tag_;
};

} // namespace engine
