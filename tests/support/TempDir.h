#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// A fresh directory under the system's temporary folder, removed with its
// contents when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path with a trailing "/", the form the engine uses for directories.
    std::string str() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

// The bundled sample resources ("resources/" of the source tree), with a trailing "/".
std::string resourceDir();

} // namespace test_support
