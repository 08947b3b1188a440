/*
 * Turns signature text into a list of argument types and a result type in one pass from left to
 * right. A single position is shared between parse and the type reader, which moves it past each
 * type it accepts; any type it refuses makes the whole parse fail.
 */
#include "engine/platform/PlatformSignature.h"

#include <string_view>

namespace engine {
namespace {

constexpr std::string_view kStringType = "Ljava/lang/String;";

// Reads one type at `pos`, advancing it; void only where `allowVoid`.
std::optional<PlatformType> readType(std::string_view text, size_t& pos, bool allowVoid)
{
    if (pos >= text.size()) {
        return std::nullopt;
    }
    switch (text[pos]) {
    case 'V':
        if (!allowVoid) {
            return std::nullopt;
        }
        ++pos;
        return PlatformType::Void;
    case 'Z': ++pos; return PlatformType::Boolean;
    case 'I': ++pos; return PlatformType::Int;
    case 'F': ++pos; return PlatformType::Float;
    case 'L':
        // Near the end of the text substr returns a shorter piece, which cannot equal the full
        // name, so a cut-off class name is refused.
        if (text.substr(pos, kStringType.size()) != kStringType) {
            return std::nullopt;
        }
        pos += kStringType.size();
        return PlatformType::String;
    case '[':
        if (pos + 1 < text.size() && text[pos + 1] == 'B') {
            pos += 2;
            return PlatformType::ByteArray;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<PlatformSignature> PlatformSignature::parse(const std::string& text)
{
    std::string_view view(text);
    if (view.empty() || view[0] != '(') {
        return std::nullopt;
    }
    PlatformSignature signature;
    size_t pos = 1;
    while (pos < view.size() && view[pos] != ')') {
        std::optional<PlatformType> type = readType(view, pos, false);
        if (!type) {
            return std::nullopt;
        }
        signature.arguments.push_back(*type);
    }
    if (pos >= view.size()) {
        return std::nullopt; // no ")"
    }
    ++pos;
    // With "()" nothing is left to read and the result is empty; with "()VI" the position stops at
    // 3 of 4, and the leftover text is refused.
    std::optional<PlatformType> result = readType(view, pos, true);
    // A byte array result is not a call the system makes.
    if (!result || *result == PlatformType::ByteArray || pos != view.size()) {
        return std::nullopt;
    }
    signature.result = *result;
    return signature;
}

} // namespace engine
