#pragma once

#include "engine/base/Log.h"

#include <string>

namespace fuzz_support {

// Drops the log: the inputs are broken on purpose, and libFuzzer's own output is
// what tells.
inline void quietLog()
{
    static const bool quiet = [] {
        engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
}

} // namespace fuzz_support
