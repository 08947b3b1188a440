// Feeds arbitrary bytes to the server-time parsers as a block of reply headers and
// as a Date value. Whatever they accept must be stored as a date the save data can
// read back; whatever they refuse must leave the stored dates untouched.
#include "core/NTPManager.h"
#include "engine/base/DeviceClock.h"
#include "engine/base/Log.h"
#include "save/SaveManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const char* const kNever = "0/0/0/0/0/0";

engine::ValueMap& ntpInfo()
{
    engine::ValueMap& tree = SaveManager::getInstance()->getSaveData();
    tree["ntp_info"] = engine::Value(engine::ValueMap{{"ntp_date", engine::Value(kNever)},
                                                      {"local_date", engine::Value(kNever)}});
    return *SaveManager::getInstance()->getSaveMapDic("ntp_info");
}

void check(bool stored, engine::ValueMap& info)
{
    const bool untouched = info.at("ntp_date").asString() == kNever && info.at("local_date").asString() == kNever;
    if (!stored) {
        if (!untouched) {
            __builtin_trap();
        }
        return;
    }
    Util::Date date;
    if (info.at("local_date").asString() == kNever ||
        !SaveManager::getInstance()->getSaveDateFormat(&date, &info, "ntp_date")) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::DeviceClock::setFixedMillis(1709590089LL * 1000);
        return true;
    }();
    (void)quiet;

    const std::string text(reinterpret_cast<const char*>(data), size);
    NTPManager* ntp = NTPManager::getInstance();
    engine::ValueMap& headers = ntpInfo();
    check(ntp->setNTPDateFromHeader(text), headers);
    engine::ValueMap& value = ntpInfo();
    check(ntp->setNTPDateFromDateFormat(text), value);
    return 0;
}
