/*
 * Reads in binary mode, so line endings and embedded zero bytes reach the string unchanged.
 */
#include "tests/support/FileBytes.h"

#include <fstream>
#include <iterator>

namespace test_support {

std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace test_support
