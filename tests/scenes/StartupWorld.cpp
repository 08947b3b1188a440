/*
 * Prepares the app's start on top of the purchase world: a fixed clock, repeatable random numbers,
 * a new user's options, a server address that refuses connections and the fixture's own screen
 * factories. SetUp runs the base's setup first and then replaces global state; TearDown puts that
 * state back before the base cleans up. Tests start from there and add what they need, such as
 * downloaded archives or a trusted date. A pixel search for dark text serves the snapshot tests.
 */
#include "tests/scenes/StartupWorld.h"

#include "core/AppTrace.h"
#include "core/NTPManager.h"
#include "core/Util.h"
#include "engine/base/DeviceClock.h"
#include "home/EventControl.h"
#include "save/SaveManager.h"
#include "scenes/SceneFactory.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/SnapshotFile.h"

#include <algorithm>

#include <ctime>
#include <random>

namespace scenes_test {

bool inkIn(const engine::Image& shot, const engine::Rect& box, int darkest)
{
    const int height = shot.getHeight();
    // The box's y grows upwards while image rows count from the top, so the rows are flipped: in
    // an image 100 high, a box from y 20 to 30 covers rows 70 to 79.
    for (int row = std::max(0, height - static_cast<int>(box.getMaxY())); row < height - static_cast<int>(box.getMinY()); ++row) {
        for (int x = std::max(0, static_cast<int>(box.getMinX())); x < static_cast<int>(box.getMaxX()); ++x) {
            const engine::Color4B c = test_support::pixelAt(shot, x, row);
            // All three channels have to be dark, so a strong colour such as pure red does not
            // count as ink.
            if (c.r < darkest && c.g < darkest && c.b < darkest) {
                return true;
            }
        }
    }
    return false;
}

void StartupWorld::SetUp()
{
    PurchaseWorld::SetUp();
    std::tm local{};
    // Years count from 1900 and months from 0, so this is 1 April 2026, 09:00 local time. The -1
    // below leaves daylight saving to mktime.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 3;
    local.tm_mday = 1;
    local.tm_hour = 9;
    local.tm_isdst = -1;
    engine::DeviceClock::setFixedMillis(static_cast<int64_t>(std::mktime(&local)) * 1000);
    SaveManager* save = SaveManager::getInstance();
    // A new user's options (birthday unset, every voice at full), the world's volumes.
    save->getSaveData().erase("option");
    save->initSaveData(save->getSaveData());
    // Reached through pointers into the save data, so the option entry must have been rebuilt by
    // now.
    engine::ValueMap& volumes = *(*save->getSaveData()["option"].asValueMapPtr())["volumes"].asValueMapPtr();
    volumes["bgm"] = engine::Value(80);
    volumes["se"] = engine::Value(30);
    volumes["charas"] = engine::Value(engine::ValueVector(3, engine::Value(100)));
    unreachable();
    // The same draws on every run (the title's character among them).
    (void)Util::setRandomSource([generator = std::mt19937(20260401)]() mutable {
        // The generator lives in the mutable lambda: each draw moves it on, and each SetUp starts
        // it again from the same seed.
        return static_cast<uint32_t>(generator());
    });
    EventControl::_fromTitle = false;
    BaseScene::_noticedFireType = -1;
    SceneFactory::_mainScene.create = factory("home");
    SceneFactory::_loginBonusScene.create = factory("bonus");
    SceneFactory::_mainSceneWithReturnInfo = [this](bool doors, int event, const std::string& option) -> BaseScene* {
        // With doors, event 3 and option "x" this records "build home doors 3 x".
        calls().record("build home" + std::string(doors ? " doors " : " plain ") + std::to_string(event) + " " + option);
        return makeScreen("home", doors);
    };
    AppTrace::setSink([this](const std::string& topic, const std::string& text) {
        if (topic == "voice" || topic == "music") {
            calls().record(topic + " " + text);
        }
    });
}

void StartupWorld::TearDown()
{
    // The sink and the home factory capture this fixture, so both are removed before it goes.
    AppTrace::setSink(nullptr);
    (void)Util::setRandomSource({});
    SceneFactory::reset();
    EventControl::_fromTitle = false;
    BaseScene::_noticedFireType = -1;
    PurchaseWorld::TearDown();
}

void StartupWorld::haveRequiredData()
{
    putDownloaded("common_res.zip", 1);
    putDownloaded("akari_base.zip", 1);
    (void)SaveManager::getInstance()->setConnSuccFileListTime(static_cast<uint64_t>(engine::DeviceClock::nowMillis()));
}

void StartupWorld::trustDate()
{
    char text[64];
    // Whole seconds, written as an HTTP date in GMT: at UTC+9 the fixed clock gives "Wed, 01 Apr
    // 2026 00:00:00 GMT".
    const std::time_t now = static_cast<std::time_t>(engine::DeviceClock::nowMillis() / 1000);
    std::tm utc{};
    (void)gmtime_r(&now, &utc);
    (void)std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    ASSERT_TRUE(NTPManager::getInstance()->setNTPDateFromDateFormat(text));
    Util::Date date;
    // Zero means success, which confirms that the manager now has a date to give.
    ASSERT_EQ(NTPManager::getInstance()->getNowDate(&date), 0);
}

void StartupWorld::unreachable()
{
    Util::setServerBaseURL("http://127.0.0.1:" + std::to_string(test_support::LoopbackServer::refusedPort()));
}

} // namespace scenes_test
