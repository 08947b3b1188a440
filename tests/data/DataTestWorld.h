#pragma once

#include "core/Util.h"
#include "engine/files/Value.h"
#include "tests/save/SaveTestFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace data_test {

// 2024-03-05 07:08:09 in Asia/Tokyo.
using save_test::kNowMillis;
using save_test::makeDate;

// Master data of four characters, their event tables, a resource table, the
// download folder and the start-up save tree for four characters:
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
