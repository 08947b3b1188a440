/*
 * Checks the types inside parsed layout and face JSON and turns character, pose, face and part
 * names into image file names. The layout and face checks run once on a whole file, so that later
 * code can read the values with plain lookups. The number helpers bring a frame count and a face
 * identifier into the int range, and the name builders refuse a name with path characters before
 * joining anything. No state is kept between calls.
 */
#include "home/CharacterFiles.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// A missing key is fine here, while isObjectAt and isStringAt below demand that the key exists.
bool isNumberIfPresent(const picojson::object& object, const char* key)
{
    auto found = object.find(key);
    return found == object.end() || found->second.is<double>();
}

bool isObjectAt(const picojson::object& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->second.is<picojson::object>();
}

bool isStringAt(const picojson::object& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() && found->second.is<std::string>();
}

// A screen-variant key such as "640x1136": digits, "x", digits.
bool isVariantKey(const std::string& key)
{
    // For "640x1136" the first "x" is at 3, so the ranges 0 to 3 and 4 to 8 must be digits.
    // "x1136" fails on its empty left side, and "640x11x" on the second "x".
    const std::size_t x = key.find('x');
    auto digits = [&key](std::size_t from, std::size_t to) {
        if (from >= to) {
            return false;
        }
        for (std::size_t i = from; i < to; ++i) {
            // The cast matters for bytes above 127: isdigit is undefined for a negative char.
            if (std::isdigit(static_cast<unsigned char>(key[i])) == 0) {
                return false;
            }
        }
        return true;
    };
    return x != std::string::npos && digits(0, x) && digits(x + 1, key.size());
}

// At least two digits, as the names carry them.
std::string twoDigits(int value)
{
    // 7 gives "07" and 123 stays "123", since the width is only a minimum. Sixteen bytes hold any
    // 32-bit int with its sign.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", value);
    return digits;
}

// Costume 0 has no suffix; costume 3 gives "_c03".
std::string charaPrefix(const std::string& chara, int costume)
{
    return costume == 0 ? chara : chara + "_c" + twoDigits(costume);
}

} // namespace

bool CharacterFiles::isImageElement(const picojson::value& element)
{
    if (!element.is<picojson::object>()) {
        return false;
    }
    const picojson::object& object = element.get<picojson::object>();
    auto image = object.find("image");
    if (image != object.end() && !image->second.is<std::string>()) {
        return false;
    }
    for (const char* key : {"disp_x", "disp_y", "disp_w", "disp_h"}) {
        if (!isNumberIfPresent(object, key)) {
            return false;
        }
    }
    // A variant key must lead to an object, and other plain values are passed over. Any nested
    // object has its corrections checked, whatever its key.
    for (const auto& [key, value] : object) {
        if (!value.is<picojson::object>()) {
            if (isVariantKey(key)) {
                return false;
            }
            continue;
        }
        for (const char* fix : {"rev_x", "rev_y", "rev_w", "rev_h"}) {
            if (!isNumberIfPresent(value.get<picojson::object>(), fix)) {
                return false;
            }
        }
    }
    return true;
}

bool CharacterFiles::isLayoutFile(const picojson::object& layout)
{
    // These checks come first because the at and get calls below raise an error on a missing key
    // or a wrong type.
    if (!isObjectAt(layout, "default") || !isObjectAt(layout, "base")) {
        return false;
    }
    const picojson::object& defaults = layout.at("default").get<picojson::object>();
    if (!isStringAt(defaults, "pose") || !isStringAt(defaults, "face")) {
        return false;
    }
    const picojson::object& base = layout.at("base").get<picojson::object>();
    auto pose = base.find("pose");
    if (pose == base.end() || !isImageElement(pose->second) || !isNumberIfPresent(base, "offset_y")) {
        return false;
    }
    for (const char* part : {"eye", "mouth"}) {
        if (!isObjectAt(layout, part)) {
            return false;
        }
        const picojson::object& entry = layout.at(part).get<picojson::object>();
        auto found = entry.find("template");
        if (found != entry.end() && !isImageElement(found->second)) {
            return false;
        }
    }
    return true;
}

// An empty file passes, and so does a face without "eye" or "mouth"; but a part that is present
// must have its "pattern".
bool CharacterFiles::isFaceFile(const picojson::object& face)
{
    for (const auto& [poseName, pose] : face) {
        if (!pose.is<picojson::object>()) {
            return false;
        }
        for (const auto& [faceName, entry] : pose.get<picojson::object>()) {
            if (!entry.is<picojson::object>()) {
                return false;
            }
            const picojson::object& parts = entry.get<picojson::object>();
            for (const char* part : {"eye", "mouth"}) {
                auto found = parts.find(part);
                if (found == parts.end()) {
                    continue;
                }
                if (!found->second.is<picojson::object>()) {
                    return false;
                }
                const picojson::object& frames = found->second.get<picojson::object>();
                auto pattern = frames.find("pattern");
                if (pattern == frames.end() || !pattern->second.is<double>()) {
                    return false;
                }
            }
        }
    }
    return true;
}

int CharacterFiles::patternCount(const picojson::object& partEntry)
{
    auto found = partEntry.find("pattern");
    if (found == partEntry.end() || !found->second.is<double>()) {
        return 0;
    }
    // 3.7 gives 3, while 0.9 and -2 give 0. The test is written as a negation so that NaN also
    // ends up at 0.
    const double pattern = std::trunc(found->second.get<double>());
    if (!(pattern > 0.0)) {
        return 0;
    }
    // The limit is compared as a double, because converting a double beyond the int range to int
    // is undefined.
    return pattern >= kMaxPattern ? kMaxPattern : static_cast<int>(pattern);
}

// " -12a" gives -12 and "03_smile" gives 3; reading stops at the first character that is not a
// digit.
int CharacterFiles::faceNumber(const std::string& face)
{
    std::size_t at = 0;
    while (at < face.size() && std::isspace(static_cast<unsigned char>(face[at])) != 0) {
        ++at;
    }
    bool negative = false;
    if (at < face.size() && (face[at] == '+' || face[at] == '-')) {
        negative = face[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < face.size() && std::isdigit(static_cast<unsigned char>(face[at])) != 0; ++at) {
        value = value * 10 + (face[at] - '0');
        // Holding the value at each digit keeps a long run of digits from overflowing. The limit
        // is one above INT_MAX so that INT_MIN can still be reached with a minus sign; a positive
        // value is cut to INT_MAX at the end.
        if (value > static_cast<long long>(INT_MAX) + 1) {
            value = static_cast<long long>(INT_MAX) + 1;
        }
    }
    value = negative ? -value : value;
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

bool CharacterFiles::isSafeName(const std::string& name)
{
    // The explicit length of 3 keeps the NUL in the set; built from the bare literal, the string
    // would end before it. ".." is refused anywhere, so "a..b" fails as well.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && name.find("..") == std::string::npos;
}

// "hero", costume 2 and "stand" give "hero_c02_stand_base.png".
std::string CharacterFiles::bodyImageName(const std::string& chara, int costume, const std::string& pose)
{
    if (!isSafeName(chara) || !isSafeName(pose)) {
        return {};
    }
    return charaPrefix(chara, costume) + "_" + pose + "_base.png";
}

// "hero", costume 0, "stand", face 3, "eye" and frame 1 give "hero_stand_03_eye_01.png". Callers
// must test for the empty result.
std::string CharacterFiles::partImageName(const std::string& chara, int costume, const std::string& pose,
                                          int faceNo, const std::string& part, int frame)
{
    if (!isSafeName(chara) || !isSafeName(pose) || !isSafeName(part)) {
        return {};
    }
    return charaPrefix(chara, costume) + "_" + pose + "_" + twoDigits(faceNo) + "_" + part + "_"
        + twoDigits(frame) + ".png";
}
