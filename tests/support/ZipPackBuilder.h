#pragma once

#include <string>
#include <utility>
#include <vector>

namespace test_support {

// Builds a real zip archive (minizip's writer) from entries given in memory, so
// that tests read packs exactly as the app reads downloaded ones.
class ZipPackBuilder {
public:
    // Adds an entry; the name is stored as given (folders included), in call order.
    ZipPackBuilder& add(const std::string& entryName, const std::string& bytes);
    // Adds an entry holding the scrambled form of the bytes (".bin" resources).
    ZipPackBuilder& addScrambled(const std::string& entryName, const std::string& plain,
                                 unsigned char key = 0x5a);

    // Writes the archive to the path, replacing any file there; false on a failure.
    [[nodiscard]] bool write(const std::string& path) const;

    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// The scrambled form of plain bytes: every byte XOR key, then nine key bytes.
std::string scramble(const std::string& plain, unsigned char key = 0x5a);

} // namespace test_support
