#pragma once

#include <cstddef>
#include <string>

namespace bench {

// Writes a table set of realistic size under root (laid out like resources/:
// "json/", "json/scene/", "json/download/"): 20 characters with their costumes,
// packs, presents and download tables, and layouts filled up to about
// targetBytes in total. Returns the bytes written.
std::size_t writeScaledTableSet(const std::string& root, std::size_t targetBytes = 1u << 20);

} // namespace bench
