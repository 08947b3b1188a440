#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The types a platform call can carry, in the phone's signature notation:
// V void, Z boolean, I int, F float, Ljava/lang/String; string, [B byte array.
enum class PlatformType { Void, Boolean, Int, Float, String, ByteArray };

const char* platformTypeName(PlatformType type);

// One argument or result of a platform call. Construction is exact: a double, a
// long or an unsigned value does not compile, so a caller cannot pass a type the
// signature does not name by accident.
class PlatformValue {
public:
    PlatformValue() = default; // void
    PlatformValue(bool value) : value_(value) {}
    PlatformValue(int value) : value_(value) {}
    PlatformValue(float value) : value_(value) {}
    PlatformValue(const char* value); // null is a null string
    PlatformValue(std::nullptr_t) : value_(NullString{}) {}
    PlatformValue(std::string value) : value_(std::move(value)) {}
    PlatformValue(std::optional<std::string> value);
    PlatformValue(std::vector<uint8_t> bytes) : value_(std::move(bytes)) {}
    template <typename T>
    PlatformValue(T) = delete;

    [[nodiscard]] PlatformType type() const;

    // Typed reads; the registry checks every argument against the signature
    // before a handler sees it, so a handler reads the types its signature names.
    [[nodiscard]] bool asBool() const;
    [[nodiscard]] int asInt() const;
    [[nodiscard]] float asFloat() const;
    // The string, or null for a null string (and for a value of another type).
    [[nodiscard]] const std::string* asString() const;
    // The string, "" for null.
    [[nodiscard]] std::string asStringOrEmpty() const;
    [[nodiscard]] const std::vector<uint8_t>& asBytes() const;
    [[nodiscard]] bool isNullString() const { return std::holds_alternative<NullString>(value_); }

private:
    struct NullString {};
    std::variant<std::monostate, bool, int, float, std::string, NullString, std::vector<uint8_t>> value_;
};

} // namespace engine
