// Feeds arbitrary bytes to the event player's reader as an event row or as a whole
// event table from a pack: every row's script is read, and what is kept must be
// playable as the player plays it. A read of the wrong type throws, which fails
// the run.
#include "core/Util.h"
#include "home/EventPlayer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

void readRow(const picojson::object& row)
{
    EventPlayer::Player script;
    const bool kept = script.set(row);
    check(kept == !script.events.empty());
    check(script.cursor == 0);
    for (EventPlayer::Event& step : script.events) {
        check(!step.details.empty());
        check(step.getDetail() == &step.details.front());
        while (step.nextCursor() != nullptr) {
        }
    }
    while (script.nextCursor() != nullptr) {
    }
    check(script.getEvent() == nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    picojson::object object;
    std::string error;
    // The tables are read as the app reads them.
    if (!Util::parsePicojson(text, &object, &error)) {
        return 0;
    }
    readRow(object);
    for (const auto& [key, rows] : object) {
        if (!rows.is<picojson::array>()) {
            continue;
        }
        for (const picojson::value& row : rows.get<picojson::array>()) {
            if (row.is<picojson::object>()) {
                readRow(row.get<picojson::object>());
            }
        }
    }
    return 0;
}
