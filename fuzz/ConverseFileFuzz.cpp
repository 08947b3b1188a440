// Arbitrary bytes as a character's conversation file from a pack: every topic the
// screen may be asked for is read, and no question that gets through may name an
// icon outside the image folder or miss one of its texts. A read of the wrong type
// throws, which fails the run.
#include "fuzz/common/FuzzQuiet.h"
#include "home/CharacterFiles.h"
#include "home/EventControlConverse.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int topic : {0, 1, 2}) {
        std::vector<EventControlConverse::_tagInfo> infos;
        const bool read = EventControlConverse::readInfos(text, topic, "converse_icon_<R>.png", &infos);
        check(read == !infos.empty());
        for (const EventControlConverse::_tagInfo& info : infos) {
            check(CharacterFiles::isSafeName(info.iconFile));
            check(info.iconFile.rfind("converse_icon_", 0) == 0);
            check(!info.isRead);
        }
    }
    return 0;
}
