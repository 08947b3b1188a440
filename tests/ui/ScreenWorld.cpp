/*
 * Runs real screens in a headless world and turns what happens to them into text and pictures that
 * a test can compare. A RecordingScreen writes its hooks into the recorder it was given, and
 * ScreenWorld hands its own recorder to the screens it makes, so several screens and the factories
 * share one ordered log. Other helpers find and tap labels, list the sounds started and look for
 * colours in a snapshot. Static and singleton state is reset around each test.
 */
#include "tests/ui/ScreenWorld.h"

#include "android/AndroidDesktop.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/base/Director.h"
#include "engine/platform/PlatformCall.h"
#include "engine/render/Image.h"
#include "save/SaveManager.h"
#include "engine/files/FileUtils.h"
#include "engine/text/Label.h"
#include "scenes/BaseScene.h"
#include "tests/support/SnapshotFile.h"
#include "tests/support/SystemSingletons.h"

#include <cstdlib>
#include <filesystem>

namespace ui_test {

namespace {

} // namespace

// The caller gets an autoreleased screen and has to run or retain it to keep it; when
// initialisation fails the object is deleted and null is returned.
RecordingScreen* RecordingScreen::create(const std::string& name, test_support::CallRecorder* calls, bool withDoors,
                                         const char* bgm, bool wantsTouches)
{
    auto* screen = new RecordingScreen();
    if (screen->initRecording(name, calls, withDoors, bgm, wantsTouches)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool RecordingScreen::initRecording(const std::string& name, test_support::CallRecorder* calls, bool withDoors,
                           const char* bgm, bool wantsTouches)
{
    // The name and recorder are stored before the base is initialised, because record() uses
    // calls_ without a null check and a hook may fire from then on.
    name_ = name;
    calls_ = calls;
    if (!BaseScene::init(bgm, withDoors)) {
        return false;
    }
    if (wantsTouches) {
        setTouchCallback(this);
    }
    return true;
}

void RecordingScreen::record(const std::string& what)
{
    calls_->record(name_ + " " + what);
}

void RecordingScreen::onEnter()
{
    BaseScene::onEnter();
    record("enter");
}

void RecordingScreen::onEnterTransitionDidFinish()
{
    // Recorded before the base runs, unlike "enter", so whatever the base sets off from here
    // appears after "entered" in the log.
    record("entered");
    BaseScene::onEnterTransitionDidFinish();
}

void RecordingScreen::sceneSuspend(engine::EventCustom* /*event*/)
{
    // The base version is not called, so here a suspend leaves only this entry; resume and key
    // releases are handled the same way.
    record("suspend");
}

void RecordingScreen::sceneResume(engine::EventCustom* /*event*/)
{
    record("resume");
}

void RecordingScreen::onKeyReleased(engine::EventKeyboard::KeyCode /*key*/, engine::Event* /*event*/)
{
    record("key");
}

void RecordingScreen::onChangedScene()
{
    record("changed");
}

void RecordingScreen::onChangeSceneStart()
{
    record("leaving");
}

bool RecordingScreen::onTouchBeganOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    record("touch began");
    // Returning true claims the touch, so that its end is delivered too.
    return true;
}

void RecordingScreen::onTouchEndedOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    record("touch ended");
}

void ScreenWorld::SetUp()
{
    UiWorld::SetUp();
    // This flag is static and outlives a test, so it is cleared here and again in tear-down; a
    // change cut short would otherwise carry over.
    BaseScene::_changingScene = false;
    // The test's own pictures first, then the sample set's layouts, pictures and sounds.
    const std::string samples = test_support::resourceDir();
    engine::FileUtils::getInstance()->setSearchPaths(
        {"image/", samples + "image/", samples + "json/", samples + "json/scene/", samples + "sample/"});
    const std::string temp = dir.str() + "tmp/";
    std::filesystem::create_directories(temp);
    ASSERT_TRUE(android_desktop::registerAll());
    // The path is captured by value because the call comes after SetUp has returned and its local
    // string is gone.
    ASSERT_TRUE(engine::PlatformCall::registerStaticMethod(
        "jp/characlock/app/AppNativePlatformAndroid", "getTempDirectoryPath", "()Ljava/lang/String;",
        [temp](const std::vector<engine::PlatformValue>&) { return engine::PlatformValue(temp); }));
    SaveManager::getInstance()->getSaveData() = engine::ValueMap{
        {"option", engine::Value(engine::ValueMap{
                       {"volumes", engine::Value(engine::ValueMap{{"bgm", engine::Value(80)},
                                                                  {"se", engine::Value(30)}})}})},
    };
}

void ScreenWorld::TearDown()
{
    // The world goes down before the singletons, which its screens may still use while they are
    // destroyed.
    UiWorld::TearDown();
    test_support::releaseSystemSingletons();
    BaseScene::_changingScene = false;
}

RecordingScreen* ScreenWorld::makeScreen(const std::string& name, bool withDoors, const char* bgm)
{
    return RecordingScreen::create(name, &calls(), withDoors, bgm);
}

RecordingScreen* ScreenWorld::runScreen(const std::string& name, bool withDoors, const char* bgm)
{
    RecordingScreen* screen = makeScreen(name, withDoors, bgm);
    if (bgm != nullptr) {
        (void)screen->playBGM(bgm);
    }
    harness().runScene(screen);
    // Drops what starting up recorded, such as "enter" and "entered", so a test's log begins with
    // its own actions.
    calls().clear();
    return screen;
}

std::function<BaseScene*(bool)> ScreenWorld::factory(const std::string& name, const char* bgm)
{
    // The function holds the fixture and the bgm pointer, not a copy of its text, so both must
    // still be alive when the scene change calls it. The build entry is recorded before the screen
    // exists and so precedes its hooks.
    return [this, name, bgm](bool doors) -> BaseScene* {
        calls().record("build " + name + (doors ? " doors" : " plain"));
        return makeScreen(name, doors, bgm);
    };
}

engine::Vec2 ScreenWorld::labelCentre(const std::string& text)
{
    engine::Label* label = harness().findLabel(text);
    if (label == nullptr) {
        ADD_FAILURE() << "no label \"" << text << "\"";
        // The failure is non-fatal, so the caller goes on with a point just outside the screen.
        return engine::Vec2(-1.0f, -1.0f);
    }
    const engine::Size size = label->getContentSize();
    return label->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}

void ScreenWorld::tapLabel(const std::string& text)
{
    EXPECT_TRUE(harness().tapLabel(text)) << "no label \"" << text << "\"";
}

std::vector<std::string> ScreenWorld::effectsPlayed()
{
    // The manager sets an effect's volume right after starting it.
    std::vector<std::string> names;
    const auto& events = engine::SoundPlayer::getInstance()->events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].kind != engine::AudioEvent::Kind::Play) {
            continue;
        }
        // The volume of the start event stands unless a later volume event has the same id; the
        // first such event wins, so later changes to that sound do not count.
        float volume = events[i].volume;
        for (std::size_t j = i + 1; j < events.size(); ++j) {
            if (events[j].kind == engine::AudioEvent::Kind::Volume && events[j].id == events[i].id) {
                volume = events[j].volume;
                break;
            }
        }
        // Adding 0.5 before the cut rounds to the nearest whole: "se/ok.ogg" at 0.3 becomes
        // "ok@30".
        names.push_back(std::filesystem::path(events[i].path).stem().string() + "@" +
                        std::to_string(static_cast<int>(volume * 100.0f + 0.5f)));
    }
    return names;
}

engine::Image ScreenWorld::shoot(const std::string& name)
{
    return test_support::keepSnapshot(harness().scene(), name);
}

bool ScreenWorld::nearColour(const engine::Color4B& a, const engine::Color4B& b, int tolerance)
{
    // The limit is inclusive: with a tolerance of 3, channels of 100 and 103 match and 104 does
    // not.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

bool ScreenWorld::hasInk(const engine::Image& image, const engine::Node* label)
{
    const engine::Rect box = label->getBoundingBox();
    const auto height = static_cast<float>(image.getHeight());
    // Box coordinates count upwards and picture rows downwards, so the edges swap: in a picture
    // 960 high, a box from y 100 to 140 covers rows 820 to 859. Nothing is clamped, so the label
    // should lie wholly inside the picture.
    for (int row = static_cast<int>(height - box.getMaxY()); row < static_cast<int>(height - box.getMinY()); ++row) {
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
            const engine::Color4B c = test_support::pixelAt(image, x, row);
            // Alpha is not looked at, so a clear black pixel counts as ink too; the label needs a
            // light background behind it.
            if (c.r < 60 && c.g < 60 && c.b < 60) {
                return true;
            }
        }
    }
    return false;
}

} // namespace ui_test
