// Arbitrary bytes to the property-list reader: whatever parses must write, and
// from the first write on, parse and write are a fixed point (the first write may
// still replace text that XML cannot carry).
#include "engine/files/PropertyList.h"
#include "fuzz/common/FuzzQuiet.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool writeAndParse(const engine::ValueMap& tree, std::string& text, engine::ValueMap& parsed)
{
    return engine::PropertyList::serializeMap(tree, text)
        && engine::PropertyList::parseMap(text.data(), text.size(), parsed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::quietLog();
    engine::ValueMap tree;
    if (!engine::PropertyList::parseMap(data, size, tree)) {
        return 0;
    }
    std::string first;
    std::string second;
    std::string third;
    engine::ValueMap again;
    engine::ValueMap last;
    if (!writeAndParse(tree, first, again) || !writeAndParse(again, second, last)
        || !engine::PropertyList::serializeMap(last, third) || second != third) {
        __builtin_trap();
    }
    return 0;
}
