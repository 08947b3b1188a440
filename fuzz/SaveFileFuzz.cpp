// Feeds arbitrary bytes to the path a stored save file takes at start-up: trailer
// check, descrambling, property-list parsing, then typed reads. Whatever loads must
// also write and load again; from the first write on, write and load are a fixed
// point (the first write may still replace text that XML cannot carry).
#include "engine/base/Log.h"
#include "engine/files/PropertyList.h"
#include "save/SaveFileUtil.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void readEverything(SaveFileUtil& util, engine::ValueMap& dic, int depth)
{
    if (depth > 8) {
        return;
    }
    for (auto& [key, value] : dic) {
        (void)util.getIntValue(dic, key);
        (void)util.getBoolValue(dic, key);
        (void)util.getLongValue(dic, key);
        (void)util.getULongLongValue(dic, key);
        (void)util.getStrValue(dic, key);
        (void)util.getArrayValue(dic, key);
        if (engine::ValueMap* child = value.asValueMapPtr()) {
            readEverything(util, *child, depth + 1);
        }
    }
}

bool writeAndLoad(const engine::ValueMap& tree, std::string& text, engine::ValueMap& loaded)
{
    return engine::PropertyList::serializeMap(tree, text) &&
           SaveFileUtil::decodeSaveData(reinterpret_cast<const unsigned char*>(text.data()), text.size(), false,
                                        &loaded);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;

    for (bool scrambled : {true, false}) {
        engine::ValueMap tree;
        if (!SaveFileUtil::decodeSaveData(data, size, scrambled, &tree)) {
            continue;
        }
        std::string first;
        engine::ValueMap again;
        std::string second;
        engine::ValueMap third;
        std::string last;
        if (!writeAndLoad(tree, first, again) || !writeAndLoad(again, second, third) || !writeAndLoad(third, last, again) ||
            last != second) {
            __builtin_trap();
        }
        SaveFileUtil util;
        readEverything(util, tree, 0);
    }
    return 0;
}
