#pragma once

#include "core/Util.h"
#include "engine/base/Log.h"
#include "engine/files/Value.h"

#include "tests/support/DateFields.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
// Readable values in assertion messages.
void PrintTo(const Value& value, std::ostream* out);
} // namespace engine

namespace save_test {

// 2024-03-05 07:08:09 in Asia/Tokyo, the "now" of every save test.
constexpr int64_t kNowMillis = 1709590089LL * 1000;

using test_support::makeDate;

// The tree as start-up leaves it for a master list of the given size.
engine::ValueMap defaultTree(int characters);

// A fresh writable directory, a frozen clock, the save manager holding the default
// tree of three characters, and every save singleton released afterwards.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The save manager's root.
    engine::ValueMap& tree();

    std::string path(const std::string& name) const { return dir.str() + name; }
    bool exists(const std::string& name) const;
    std::string readFile(const std::string& name) const;
    void writeFile(const std::string& name, const std::string& bytes) const;
    // File names in the directory, sorted.
    std::vector<std::string> listFiles() const;

    bool loggedError() const { return log.count(engine::LogLevel::Error) > 0; }

    test_support::TempDir dir;
    test_support::LogCapture log;
};

} // namespace save_test
