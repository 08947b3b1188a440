/*
 * Reads the JSON description of an animation file into clips and texture names, and looks clips up
 * by name. parse fills a local object and returns it only after every check has passed, so one bad
 * entry refuses the whole document and a caller never gets half of it.
 */
#include "engine/animation/AnimationData.h"

#include <picojson.h>

#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

// A whole number in [low, high], else nothing.
std::optional<int> readInt(const picojson::value& value, int low, int high)
{
    if (!value.is<double>()) {
        return std::nullopt;
    }
    double number = value.get<double>();
    // Checked before the cast, since converting a double that does not fit an int is undefined.
    // NaN would pass both comparisons, hence the isfinite test.
    if (!std::isfinite(number) || number < low || number > high) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

} // namespace

std::optional<AnimationData> AnimationData::parse(const std::string& text, std::string* error)
{
    // Every refusal goes through here, so the reason is written when the caller asked for it. On
    // success `error` is left untouched.
    auto fail = [error](const std::string& why) -> std::optional<AnimationData> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    picojson::value root;
    std::string parseError;
    try {
        parseError = picojson::parse(root, text);
    } catch (const std::overflow_error&) {
        // The JSON library throws for a number beyond the double range.
        parseError = "number out of range";
    }
    // The parser returns an empty string on success.
    if (!parseError.empty()) {
        return fail("not JSON: " + parseError);
    }
    if (!root.is<picojson::object>()) {
        return fail("not an object");
    }
    const picojson::object& top = root.get<picojson::object>();
    auto format = top.find("format");
    // The type test has to come before get, which must not be called for a type the value does not
    // hold.
    if (format == top.end() || !format->second.is<std::string>() || format->second.get<std::string>() != kFormat) {
        return fail("unknown format");
    }
    AnimationData data;
    // The list may be absent, which leaves no texture names; if present, each entry must be a
    // string.
    if (auto textures = top.find("textures"); textures != top.end()) {
        if (!textures->second.is<picojson::array>()) {
            return fail("\"textures\" is not a list");
        }
        for (const picojson::value& name : textures->second.get<picojson::array>()) {
            if (!name.is<std::string>()) {
                return fail("a texture name is not a string");
            }
            data.textureNames_.push_back(name.get<std::string>());
        }
    }
    auto animations = top.find("animations");
    if (animations == top.end() || !animations->second.is<picojson::object>()) {
        return fail("no \"animations\"");
    }
    // The object is a sorted map, so with several bad entries the error names the first in name
    // order. An empty object is accepted and gives data without clips.
    for (const auto& [name, entry] : animations->second.get<picojson::object>()) {
        if (!entry.is<picojson::object>()) {
            return fail(name + " is not an object");
        }
        const picojson::object& fields = entry.get<picojson::object>();
        AnimationClip clip;
        auto canvas = fields.find("canvas");
        // The size is tested here because the two elements are indexed below.
        if (canvas == fields.end() || !canvas->second.is<picojson::array>()
            || canvas->second.get<picojson::array>().size() != 2) {
            return fail(name + ": \"canvas\" is not [width, height]");
        }
        auto width = readInt(canvas->second.get<picojson::array>()[0], 1, 16384);
        auto height = readInt(canvas->second.get<picojson::array>()[1], 1, 16384);
        // A missing field takes its default, 1 frame or a rate of 30. A field that is present but
        // unusable gives nothing and is refused below, not replaced by the default.
        auto frames = fields.count("frames") ? readInt(fields.at("frames"), 1, 100000) : std::optional<int>(1);
        auto fps = fields.count("fps") ? readInt(fields.at("fps"), 1, 240) : std::optional<int>(30);
        // Because of this check a parsed clip has at least one frame, which AnimationPlayer::play
        // needs to clamp its start frame between 0 and frameCount - 1.
        if (!width || !height || !frames || !fps) {
            return fail(name + ": a size, frame count or rate is out of range");
        }
        clip.canvasWidth = *width;
        clip.canvasHeight = *height;
        clip.frameCount = *frames;
        clip.fps = *fps;
        data.clips_[name] = clip;
    }
    return data;
}

// The pointer leads into this object's map, so it is valid only while this AnimationData lives;
// the player keeps a shared pointer to the data for that reason.
const AnimationClip* AnimationData::find(const std::string& animationName) const
{
    auto it = clips_.find(animationName);
    return it != clips_.end() ? &it->second : nullptr;
}

} // namespace engine
