/*
 * Installs a capturing log sink, logs through it, then puts the previous sink back and checks that
 * later messages no longer arrive.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LogTest, SinkCapturesEveryLevelAndCanBeRemoved)
{
    std::vector<std::string> seen;
    auto previous = engine::Log::setSink([&](engine::LogLevel level, const std::string& tag, const std::string& message) {
        seen.push_back(std::to_string(static_cast<int>(level)) + tag + ":" + message);
    });
    engine::Log::debug("T", "a");
    engine::Log::error("U", "b");
    // The sink refers to the local vector, so it must be gone before the test returns.
    engine::Log::setSink(previous);
    engine::Log::info("T", "not captured");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "0T:a");
    EXPECT_EQ(seen[1], "3U:b");
}

} // namespace
