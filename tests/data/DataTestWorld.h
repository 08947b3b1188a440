#pragma once

#include "core/Util.h"
#include "engine/Value.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace data_test {

// 2024-03-05 07:08:09 in Asia/Tokyo.
constexpr int64_t kNowMillis = 1709590089LL * 1000;

Util::Date makeDate(int year, int month, int day, int hour, int minute, int second);

// Master data of four characters, their event tables, a resource table, the
// download folder and a save tree with one record per character:
//   0 "akari"   costumes 0, 1      default preinstalled, event table
//   1 "tsubame" costumes 0, 2      event table
//   2 "shion"   no costume list    event table
//   3 "nokoe"   costume 0          no event table
class DataTestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the tables and the event tables (DataManager::init).
    void initData();
    engine::ValueMap& tree();
    // The character record of the save tree.
    engine::ValueMap& record(int chara);
    // The tree stored in the save file, empty when there is none.
    engine::ValueMap storedTree() const;

    static void put(const std::string& path, const std::string& bytes);

    test_support::TempDir dir;
    std::string root;
    std::string writable;
    std::string download;
};

} // namespace data_test
