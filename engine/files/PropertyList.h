#pragma once

#include "engine/files/Value.h"

#include <cstddef>
#include <string>

namespace engine {

// XML property lists (plist 1.0): dict, key, array, string, integer, real, true, false.
// Maps are written with their keys sorted, so the same tree gives the same bytes.
class PropertyList {
public:
    // Deeper nesting is refused by the reader and the writer.
    static constexpr int kMaxDepth = 256;

    // Reads a property list whose root is a dict. Malformed XML, another root,
    // or nesting deeper than kMaxDepth give false with out cleared and the reason in
    // error. A key without a value after it is skipped; elements of other kinds
    // (date, data) are skipped with their key. Integers are clamped to 32 bits.
    [[nodiscard]] static bool parseMap(const void* data, size_t size, ValueMap& out, std::string* error = nullptr);

    // Writes the map as a property list document. Null entries are left out. Text
    // is escaped; characters that XML 1.0 cannot carry (control characters other
    // than tab, line feed and carriage return, U+FFFE, U+FFFF, invalid UTF-8) are
    // written as U+FFFD and logged. False only for nesting deeper than kMaxDepth.
    [[nodiscard]] static bool serializeMap(const ValueMap& map, std::string& out, std::string* error = nullptr);
};

} // namespace engine
