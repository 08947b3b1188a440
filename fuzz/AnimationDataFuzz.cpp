// Arbitrary bytes as an animation data file: parsed data holds only clips of
// positive size, frames and rate.
#include "engine/animation/AnimationData.h"
#include "fuzz/common/FuzzQuiet.h"

#include <picojson.h>

#include <cstddef>
#include <cstdint>
#include <string>

// Parses the input twice, once with the parser under test and once with picojson, whose tree
// supplies the clip names to look up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto parsed = engine::AnimationData::parse(text, &error);
    if (!parsed) {
        return 0;
    }
    picojson::value root;
    // picojson returns an empty string on success, so accepted text that is not a JSON object
    // traps here.
    if (!picojson::parse(root, text).empty() || !root.is<picojson::object>()) {
        __builtin_trap();
    }
    const picojson::object& top = root.get<picojson::object>();
    auto animations = top.find("animations");
    if (animations == top.end() || !animations->second.is<picojson::object>()) {
        return 0;
    }
    for (const auto& [name, value] : animations->second.get<picojson::object>()) {
        const engine::AnimationClip* clip = parsed->find(name);
        // A null clip is allowed, as the parser may leave an entry out; only clips it kept must
        // have positive values.
        if (clip != nullptr && (clip->canvasWidth <= 0 || clip->canvasHeight <= 0 || clip->frameCount <= 0 || clip->fps <= 0)) {
            __builtin_trap();
        }
    }
    return 0;
}
