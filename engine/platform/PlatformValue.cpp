/*
 * Holds one platform argument or result in a variant whose active alternative decides its type.
 * Reads do not convert: asking for another type yields false, zero, null or an empty value instead
 * of throwing.
 */
#include "engine/platform/PlatformValue.h"

namespace engine {

const char* platformTypeName(PlatformType type)
{
    switch (type) {
    case PlatformType::Void: return "void";
    case PlatformType::Boolean: return "boolean";
    case PlatformType::Int: return "int";
    case PlatformType::Float: return "float";
    case PlatformType::String: return "String";
    case PlatformType::ByteArray: return "byte[]";
    }
    return "?";
}

PlatformValue::PlatformValue(const char* value)
{
    // A std::string must not be built from a null pointer, so null gets its own alternative,
    // distinct from "".
    if (value == nullptr) {
        value_ = NullString{};
    } else {
        value_ = std::string(value);
    }
}

PlatformValue::PlatformValue(std::optional<std::string> value)
{
    if (value) {
        value_ = std::move(*value);
    } else {
        value_ = NullString{};
    }
}

PlatformType PlatformValue::type() const
{
    // The cases are positions in the declaration of value_, so reordering its alternatives means
    // changing these numbers too. Both 4, a string, and 5, a null string, report String.
    switch (value_.index()) {
    case 1: return PlatformType::Boolean;
    case 2: return PlatformType::Int;
    case 3: return PlatformType::Float;
    case 4:
    case 5: return PlatformType::String;
    case 6: return PlatformType::ByteArray;
    default: return PlatformType::Void;
    }
}

bool PlatformValue::asBool() const
{
    const bool* v = std::get_if<bool>(&value_);
    return v != nullptr && *v;
}

int PlatformValue::asInt() const
{
    const int* v = std::get_if<int>(&value_);
    return v != nullptr ? *v : 0;
}

float PlatformValue::asFloat() const
{
    const float* v = std::get_if<float>(&value_);
    return v != nullptr ? *v : 0.0f;
}

const std::string* PlatformValue::asString() const
{
    return std::get_if<std::string>(&value_);
}

std::string PlatformValue::asStringOrEmpty() const
{
    const std::string* v = asString();
    return v != nullptr ? *v : std::string();
}

const std::vector<uint8_t>& PlatformValue::asBytes() const
{
    // The result is a reference, so the fallback has to outlive the call.
    static const std::vector<uint8_t> empty;
    const std::vector<uint8_t>* v = std::get_if<std::vector<uint8_t>>(&value_);
    return v != nullptr ? *v : empty;
}

} // namespace engine
