/*
 * Checks when PurchaseManager considers the file list due for another fetch.
 * saveSuccessTimeConnectFileList() stores the device time of a success, and
 * isNeedConnectFileList() is then asked at chosen later or earlier times on a fixed clock.
 */
#include "core/PurchaseManager.h"

#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "save/SaveFileUtil.h"
#include "save/SaveManager.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int64_t kNow = 1709590089LL * 1000; // 2024-03-05 07:08:09 in Tokyo
constexpr int64_t kDay = 86'400'000;

class PurchaseManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::FileUtils::getInstance()->setWritablePath(dir.str());
        SaveManager::getInstance()->getSaveData() =
            engine::ValueMap{{"purchase_info", engine::Value(engine::ValueMap{})}};
        engine::DeviceClock::setFixedMillis(kNow);
    }
    void TearDown() override
    {
        PurchaseManager::releaseInstance();
        SaveManager::releaseInstance();
        engine::FileUtils::destroyInstance();
        // The clock is set through static calls, so a fixed time would carry over into later
        // tests.
        engine::DeviceClock::useSystemClock();
    }

    test_support::TempDir dir;
};

// A success stored only a minute ago doesn't count until this run has had its own. Asking twice
// shows that the question itself doesn't use up the answer.
TEST_F(PurchaseManagerTest, TheFirstFlowOfARunAlwaysFetches)
{
    SaveManager::getInstance()->setConnSuccFileListTime(static_cast<uint64_t>(kNow - 60'000));
    EXPECT_TRUE(PurchaseManager::isNeedConnectFileList());
    EXPECT_TRUE(PurchaseManager::isNeedConnectFileList());
}

// The limit is exclusive: after exactly 86,400,000 ms the list isn't due yet, one millisecond
// later it is.
TEST_F(PurchaseManagerTest, AfterASuccessTheListIsDueAgainOnlyAfterADay)
{
    PurchaseManager::saveSuccessTimeConnectFileList();
    EXPECT_EQ(SaveManager::getInstance()->getConnSuccFileListTime(), static_cast<uint64_t>(kNow));
    EXPECT_TRUE(std::filesystem::exists(dir.str() + SaveFileUtil::kScrambledFileName));

    const std::pair<int64_t, bool> cases[] = {
        {0, false}, {1, false}, {kDay - 1, false}, {kDay, false}, {kDay + 1, true}, {3 * kDay, true},
    };
    for (const auto& [elapsed, due] : cases) {
        engine::DeviceClock::setFixedMillis(kNow + elapsed);
        EXPECT_EQ(PurchaseManager::isNeedConnectFileList(), due) << elapsed << " ms after";
    }
}

// One millisecond before the stored time is enough, so a clock set back can't hold off the fetch.
TEST_F(PurchaseManagerTest, AStoredTimeInTheFutureMakesTheListDue)
{
    PurchaseManager::saveSuccessTimeConnectFileList();
    engine::DeviceClock::setFixedMillis(kNow - 1);
    EXPECT_TRUE(PurchaseManager::isNeedConnectFileList());
}

} // namespace
