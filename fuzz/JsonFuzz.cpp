// Arbitrary bytes as JSON through the guarded reader, which must never throw, and
// what it accepts as a character's event table. The tables are shipped data and
// may raise the JSON library's error on a row of the wrong shape; nothing else
// may go wrong.
#include "core/Util.h"
#include "data/EventManager.h"
#include "fuzz/common/FuzzQuiet.h"

#include <picojson.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    picojson::object parsed;
    std::string error;
    if (!Util::parsePicojson(text, &parsed, &error)) {
        return 0;
    }
    std::map<std::string, std::string> names;
    (void)Util::existPicojsonKey(parsed, "イベントアクション", &names);

    std::map<int, picojson::object> files{{0, parsed}};
    EventManager events;
    try {
        if (!events.setEventJsons(files)) {
            return 0;
        }
        for (picojson::value& row : *events.getEventList(0)) {
            (void)EventManager::getActionNumber(row.get<picojson::object>());
        }
        (void)events.getEventFromAction(0, "event_1");
    } catch (const std::runtime_error&) {
        // The shipped-data contract: a wrong shape raises.
    }
    return 0;
}
