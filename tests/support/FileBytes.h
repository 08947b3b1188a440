#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// The whole file's bytes; "" when it cannot be opened. The one whole-file reader
// of the tests.
std::string readWholeFile(const std::filesystem::path& path);

} // namespace test_support
