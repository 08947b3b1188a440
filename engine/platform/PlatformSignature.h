#pragma once

#include "engine/platform/PlatformValue.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

// A method's type signature in the phone's notation, for example
// "(IIIILjava/lang/String;IIZZZI)Z". Only the types platform calls carry are
// accepted; anything else (long, double, other classes) makes parsing fail.
struct PlatformSignature {
    std::vector<PlatformType> arguments;
    PlatformType result = PlatformType::Void;

    [[nodiscard]] static std::optional<PlatformSignature> parse(const std::string& text);
};

} // namespace engine
