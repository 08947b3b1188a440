#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fuzz_support {

// A directory of this process for targets that need real files, emptied before
// each input and removed at exit.
class FuzzScratchDir {
public:
    FuzzScratchDir()
    {
        path_ = std::filesystem::temp_directory_path() / ("characlock_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~FuzzScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzScratchDir(const FuzzScratchDir&) = delete;
    FuzzScratchDir& operator=(const FuzzScratchDir&) = delete;

    // Empties the directory and gives the path of a file in it.
    std::string fresh(const std::string& name) const
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
            std::filesystem::remove_all(entry.path(), ec);
        }
        return (path_ / name).string();
    }

private:
    std::filesystem::path path_;
};

} // namespace fuzz_support
