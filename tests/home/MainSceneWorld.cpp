#include "tests/home/MainSceneWorld.h"

#include "core/ResourceSearchPaths.h"
#include "core/Util.h"
#include "engine/base/DeviceClock.h"
#include "engine/files/FileUtils.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"
#include "scenes/SceneFactory.h"
#include "tests/support/LocalTime.h"
#include "tests/support/TempDir.h"

#include <random>

namespace home_test {

test_support::CallRecorder* RecordingControl::calls = nullptr;
bool RecordingControl::failInit = false;

bool RecordingControl::init(MainScene* owner, const std::vector<std::string>& args)
{
    std::string joined;
    for (const std::string& arg : args) {
        joined += (joined.empty() ? "" : "|") + arg;
    }
    calls->record(name + " init " + joined);
    return !failInit && EventControl::init(owner, nullptr);
}

bool RecordingControl::onChangedScene()
{
    calls->record(name + " changed");
    return false;
}

void RecordingControl::onAlarm(int kind, std::string /*voice*/)
{
    calls->record(name + " alarm " + std::to_string(kind));
}

bool RecordingControl::onEventFinished(EventPlayer* /*player*/, int tag)
{
    calls->record(name + " finished " + std::to_string(tag));
    return true;
}

void RecordingControl::onTouchEndedOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    calls->record(name + " touch ended");
}

void RecordingControl::onTouchedCharacter(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    calls->record(name + " character");
}

void MainSceneWorld::SetUp()
{
    AlarmSceneWorld::SetUp();
    // The whole sample set as the app sees it: backgrounds and the character too.
    std::vector<std::string> paths;
    for (const std::string& path : resourceSearchPaths()) {
        paths.push_back(test_support::resourceDir() + path);
    }
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    RecordingControl::calls = &calls();
    SceneFactory::_mainScene = SceneFactory::of<MainScene>();
    RecordingControl::failInit = false;
    // The same draws on every run, so that the same events and pictures come up.
    (void)Util::setRandomSource([generator = std::mt19937(20240603)]() mutable {
        return static_cast<uint32_t>(generator());
    });
    // The old-version notice is not due for a fresh install in these tests.
    (void)SVFirstFlag::getInstance()->set("android_set_alarm", true);
    (void)SVFirstFlag::getInstance()->set("home_tutorial", true);
    // No costume notice unless a test queues one.
    (void)SVCostume::getInstance()->resetNoticeCostume();
}

void MainSceneWorld::TearDown()
{
    harness().stepSeconds(0.1);
    home = nullptr;
    MainScene::_controls = MainScene::builtInControls();
    (void)Util::setRandomSource({});
    EventControl::_fromTitle = false;
    RecordingControl::calls = nullptr;
    AlarmSceneWorld::TearDown();
}

MainScene* MainSceneWorld::open(const MainScene::_tagReturnInfo* info)
{
    // The server date stays trusted wherever a test has moved the clock.
    trustClock();
    home = MainScene::create(false, info);
    EXPECT_NE(home, nullptr);
    if (home != nullptr) {
        harness().runScene(home);
        harness().stepSeconds(0.1);
    }
    return home;
}

void MainSceneWorld::useRecordingControl()
{
    auto control = std::make_unique<RecordingControl>();
    ASSERT_TRUE(control->init(home, {}));
    home->eventControl = std::move(control);
}

void MainSceneWorld::setClock(int hour, int minute)
{
    engine::DeviceClock::setFixedMillis(test_support::localMillis(2024, 6, 3, hour, minute));
}

template <int N>
static void installMode()
{
    MainScene::_controls[N] = MainScene::_tagControl::of<ModeControl<N>>();
}

void MainSceneWorld::installModes()
{
    installMode<1>();
    installMode<2>();
    installMode<3>();
    installMode<4>();
    installMode<5>();
}

} // namespace home_test
