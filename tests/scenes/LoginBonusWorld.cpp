/*
 * Puts the login-bonus screen into a repeatable state and moves it along the virtual clock.
 * SetUp() fixes the time, the home screen and the draws; a test may replace these before open(),
 * which builds the screen for a card day and notes the start time that stepTo() counts from.
 * TearDown() takes the factory entries and the random source back, since both outlive a test.
 */
#include "tests/scenes/LoginBonusWorld.h"
#include "scenes/SceneFactory.h"

#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "data/LoginBonusManager.h"
#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "ui/SpriteEx.h"

#include <picojson.h>

#include <ctime>
#include <filesystem>
#include <memory>

namespace scenes_test {

void LoginBonusWorld::SetUp()
{
    ScreenWorld::SetUp();
    setLocalTime(2026, 4, 1, 9);
    SceneFactory::_mainScene.create = factory("home");
    drawRandom({0, 1});
}

void LoginBonusWorld::TearDown()
{
    SceneFactory::reset();
    (void)Util::setRandomSource(nullptr);
    ScreenWorld::TearDown();
}

void LoginBonusWorld::setLocalTime(int year, int month, int day, int hour)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    // A negative value lets mktime() work out whether summer time applies on that date.
    local.tm_isdst = -1;
    engine::DeviceClock::setFixedMillis(static_cast<int64_t>(std::mktime(&local)) * 1000);
}

LoginBonusScene* LoginBonusWorld::open(int day)
{
    LoginBonusManager::getInstance()->grantedDay = day;
    screen = static_cast<LoginBonusScene*>(LoginBonusScene::createScene(false));
    (void)screen->playBGM(screen->getBGMName());
    openedAt = harness().elapsedSeconds();
    harness().runScene(screen);
    calls().clear();
    return screen;
}

void LoginBonusWorld::stepTo(double seconds)
{
    const double left = openedAt + seconds - harness().elapsedSeconds();
    if (left > 0.0) {
        harness().stepSeconds(left);
    }
}

void LoginBonusWorld::drawRandom(const std::vector<uint32_t>& raws)
{
    // Copies of the function share this counter, so the draws go on in order. With {4, 1, 2} the
    // fourth draw is 4 again; an empty list would divide by zero.
    auto next = std::make_shared<std::size_t>(0);
    (void)Util::setRandomSource([raws, next] { return raws[(*next)++ % raws.size()]; });
}

void LoginBonusWorld::keepCharacters(std::size_t count)
{
    picojson::value master;
    const std::string text =
        test_support::readWholeFile(std::filesystem::path(test_support::resourceDir()) / "json/relative_table.json");
    ASSERT_TRUE(picojson::parse(master, text).empty());
    picojson::array& cast = master.get<picojson::object>()["base_characters"].get<picojson::array>();
    cast.resize(std::min(count, cast.size()));
    const std::string out = master.serialize();
    std::filesystem::create_directories(root + "json");
    putFile("json/relative_table.json", std::vector<unsigned char>(out.begin(), out.end()));
    std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    // The shortened table is found ahead of the sample one only because its folder comes first.
    // Releasing the manager below drops tables already loaded, so call this before open().
    paths.insert(paths.begin(), "json/");
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    JsonTableManager::releaseInstance();
}

bool LoginBonusWorld::shows(const SpriteEx* sprite, const std::string& picture)
{
    return sprite != nullptr && sprite->getTexture() != nullptr &&
           sprite->getTexture() == SpriteEx::loadTextureFromPlatformFile(picture);
}

} // namespace scenes_test
