#include "core/NTPManager.h"

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/network/HttpClient.h"
#include "save/SaveManager.h"
#include "ui/IndicatorLayer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace {

constexpr const char* kDatePath = "/data/get_date.json";
// The server's GMT fields are read as local time; nine hours make them the time of
// a device at GMT+9.
constexpr double kZoneShiftSeconds = 32400.0;
constexpr double kToleranceSeconds = 7200.0;

constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// 1-12, or 0 for a name outside the table.
int monthNumber(const std::string& name)
{
    const auto found = std::find_if(kMonthNames.begin(), kMonthNames.end(),
                                    [&](const char* month) { return name == month; });
    return found == kMonthNames.end() ? 0 : static_cast<int>(found - kMonthNames.begin()) + 1;
}

// Leading digits as atoi reads them, saturated instead of overflowing.
int decimal(const std::string& word)
{
    std::vector<int> values;
    Util::splitVector(&values, word, " ");
    return values.empty() ? 0 : values.front();
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A token that never expires, for callers that outlive every reply.
std::weak_ptr<const bool> foreverOwner()
{
    static const auto token = std::make_shared<const bool>(true);
    return token;
}

} // namespace

NTPManager* NTPManager::getInstance()
{
    return engine::Singleton<NTPManager>::getInstance();
}

void NTPManager::releaseInstance()
{
    engine::Singleton<NTPManager>::releaseInstance();
}

bool NTPManager::connectNTP(Callback callback)
{
    return connectNTP(std::move(callback), foreverOwner());
}

bool NTPManager::connectNTP(Callback callback, std::weak_ptr<const bool> owner)
{
    IndicatorLayer::show(nullptr, false);
    engine::HttpRequest request;
    request.setRequestType(engine::HttpRequest::Type::Get);
    request.setUrl(Util::concatServerURL(kDatePath));
    // The manager is looked up when the reply arrives: a pointer held here would
    // dangle once the manager is released.
    request.setResponseCallback([callback = std::move(callback), owner = std::move(owner)](
                                    const engine::HttpResponse& response) {
        Connect result = CONNECT_FAILED;
        if (response.isSucceed()) {
            const std::vector<char>& header = response.getResponseHeader();
            if (getInstance()->setNTPDateFromHeader(std::string(header.begin(), header.end())) &&
                !SaveManager::getInstance()->writeSaveData()) {
                engine::Log::error("NTPManager", "server date stored but the save file was not written");
            }
            result = CONNECT_SUCCESS;
        }
        IndicatorLayer::hide();
        // A screen that has gone in the meantime is not called.
        if (callback && !owner.expired()) {
            callback(result);
        }
    });
    engine::HttpClient* client = engine::HttpClient::getInstance();
    client->enableCookies(nullptr);
    client->send(std::move(request));
    return true;
}

int NTPManager::getNowDate(Util::Date* out)
{
    if (out == nullptr) {
        return 5;
    }
    SaveManager* save = SaveManager::getInstance();
    Util::Date server;
    save->getNTPDate(&server);
    if (server.year <= 0) {
        return 1;
    }
    Util::Date local;
    save->getLocalDate(&local);
    if (local.year <= 0) {
        return 2;
    }
    const double elapsed = Util::Date(true).toTime() - local.toTime();
    if (std::fabs(elapsed) >= kToleranceSeconds) {
        return 3;
    }
    const double serverTime = server.toTime();
    const double now = serverTime + elapsed;
    if (serverTime > now) {
        return 4;
    }
    out->setDate(now);
    return 0;
}

bool NTPManager::setNTPDateFromHeader(const std::string& headers)
{
    for (const std::string& line : Util::stringSplit(headers, "\n")) {
        std::vector<std::string> words = Util::stringSplit(line, " ");
        size_t first = 2;
        // Six words: the value is glued to the name ("Date:Tue,").
        if (words.size() == 6) {
            if (lowered(words[0]).find("date:") != std::string::npos) {
                words[0] = "Date:";
            }
            first = 1;
        }
        // A line too short for the four words, or whose words give no date, is skipped.
        if (words.empty() || lowered(words[0]) != "date:" || words.size() < first + 4) {
            continue;
        }
        if (setNTPDate(std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(first),
                                                words.begin() + static_cast<std::ptrdiff_t>(first + 4)))) {
            return true;
        }
    }
    return false;
}

bool NTPManager::setNTPDateFromDateFormat(const std::string& text)
{
    const std::vector<std::string> words = Util::stringSplit(text, " ");
    if (words.size() != 6) {
        return false;
    }
    return setNTPDate(std::vector<std::string>(words.begin() + 1, words.begin() + 5));
}

bool NTPManager::setNTPDate(const std::vector<std::string>& words)
{
    if (words.size() < 4) {
        return false;
    }
    const int month = monthNumber(words[1]);
    std::vector<int> time;
    Util::splitVector(&time, words[3], ":");
    if (month == 0 || time.size() != 3) {
        return false;
    }
    const double local = Util::convDateToTime(decimal(words[2]), month, decimal(words[0]), time[0], time[1], time[2]);
    Util::Date date;
    date.setDate(local + kZoneShiftSeconds);
    SaveManager::getInstance()->setNTPDate(date);
    return true;
}
