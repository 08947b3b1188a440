#include "tests/ui/ScreenWorld.h"

#include "android/AndroidDesktop.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/base/Director.h"
#include "engine/platform/PlatformCall.h"
#include "engine/render/Image.h"
#include "engine/render/Snapshot.h"
#include "save/SaveManager.h"
#include "engine/files/FileUtils.h"
#include "engine/text/Label.h"
#include "scenes/BaseScene.h"
#include "tests/support/SystemSingletons.h"

#include <filesystem>
#include <fstream>

namespace ui_test {

namespace {

// A square frame picture: a border of the colour around a clear middle.
std::vector<unsigned char> borderPng(int width, int height, int border, const engine::Color4B& colour)
{
    std::vector<unsigned char> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool edge = x < border || y < border || x >= width - border || y >= height - border;
            rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, static_cast<unsigned char>(edge ? colour.a : 0)});
        }
    }
    return engine::Image::encodePNG(rgba.data(), width, height);
}

const char* const kLayoutCommon = R"({
  "touch_block": {"button": {"image": "touch_block.png"}},
  "dialog": {
    "frame_back": {"image": "dialog_back.png", "disp_w": 560, "disp_h": 300},
    "frame_front": {"image": "dialog_front.png", "disp_w": 560, "disp_h": 300,
                    "inside_x": 2, "inside_y": 2, "inside_w": 12, "inside_h": 12},
    "pattern_00": {"image": "dialog_pattern.png", "disp_w": 100, "disp_h": 100},
    "pattern_01": {"image": "dialog_pattern.png", "disp_w": 100, "disp_h": 100},
    "button_type1": {"button": {"image": "dialog_button.png"}, "disp_w": 200, "disp_h": 70},
    "button_type2": {"button": {"image": "dialog_button.png"}, "disp_w": 400, "disp_h": 70}
  }
})";

const char* const kLayoutLoading = R"({
  "door": {"image": "door.png"},
  "pattern_gl": {"image": "door_gl.png"},
  "pattern_wave_l": {"image": "door_wave.png", "disp_w": 200, "disp_h": 100},
  "pattern_wave_r": {"image": "door_wave.png", "disp_w": 200, "disp_h": 100},
  "pattern_sakura_tl": {"image": "door_sakura.png", "disp_w": 120, "disp_h": 80},
  "pattern_sakura_tr": {"image": "door_sakura.png", "disp_w": 120, "disp_h": 80},
  "pattern_sakura_bl": {"image": "door_sakura.png", "disp_w": 120, "disp_h": 80},
  "pattern_sakura_br": {"image": "door_sakura.png", "disp_w": 120, "disp_h": 80},
  "handle": {"image": "door_handle.png", "disp_w": 20, "disp_h": 120}
})";

} // namespace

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
    record("entered");
    BaseScene::onEnterTransitionDidFinish();
}

void RecordingScreen::sceneSuspend(engine::EventCustom* /*event*/)
{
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
    return true;
}

void RecordingScreen::onTouchEndedOrigin(engine::Touch* /*touch*/, engine::Event* /*event*/)
{
    record("touch ended");
}

void ScreenWorld::SetUp()
{
    UiWorld::SetUp();
    BaseScene::_changingScene = false;
    std::filesystem::create_directories(root + "json");
    std::filesystem::create_directories(root + "sample");
    for (const char* name : {"se_01.ogg", "se_03.ogg", "bgm_home.ogg", "bgm_title.ogg"}) {
        std::filesystem::copy_file(test_support::resourceDir() + "sample/" + name, root + "sample/" + name);
    }
    engine::FileUtils::getInstance()->setSearchPaths({"image/", "json/", "sample/"});
    const std::string temp = dir.str() + "tmp/";
    std::filesystem::create_directories(temp);
    ASSERT_TRUE(android_desktop::registerAll());
    ASSERT_TRUE(engine::PlatformCall::registerStaticMethod(
        "jp/characlock/app/AppNativePlatformAndroid", "getTempDirectoryPath", "()Ljava/lang/String;",
        [temp](const std::vector<engine::PlatformValue>&) { return engine::PlatformValue(temp); }));
    SaveManager::getInstance()->getSaveData() = engine::ValueMap{
        {"option", engine::Value(engine::ValueMap{
                       {"volumes", engine::Value(engine::ValueMap{{"bgm", engine::Value(80)},
                                                                  {"se", engine::Value(30)}})}})},
    };
    std::ofstream(root + "json/layout_common.json") << kLayoutCommon;
    std::ofstream(root + "json/layout_loading.json") << kLayoutLoading;
    putPicture("touch_block.png", 4, 4, engine::Color4B(255, 255, 255, 0));
    putPicture("door.png", 32, 32, engine::Color4B(140, 90, 40, 255));
    putPicture("door_gl.png", 8, 8, engine::Color4B(140, 90, 40, 255));
    putPicture("door_wave.png", 8, 8, engine::Color4B(150, 100, 50, 255));
    putPicture("door_sakura.png", 8, 8, engine::Color4B(160, 110, 60, 255));
    putPicture("door_handle.png", 4, 8, engine::Color4B(0, 0, 0, 255));
    putPicture("dialog_back.png", 16, 16, engine::Color4B(255, 255, 255, 255));
    putFile("image/dialog_front.png", borderPng(16, 16, 2, engine::Color4B(128, 128, 128, 255)));
    putPicture("dialog_pattern.png", 8, 8, engine::Color4B(0, 160, 0, 255));
    putPicture("dialog_button.png", 16, 16, engine::Color4B(0, 0, 255, 255));
}

void ScreenWorld::TearDown()
{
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
    calls().clear();
    return screen;
}

std::function<BaseScene*(bool)> ScreenWorld::factory(const std::string& name, const char* bgm)
{
    return [this, name, bgm](bool doors) -> BaseScene* {
        calls().record("build " + name + (doors ? " doors" : " plain"));
        return makeScreen(name, doors, bgm);
    };
}

engine::Vec2 ScreenWorld::labelCentre(const std::string& text)
{
    for (engine::Label* label : harness().findAll<engine::Label>()) {
        if (label->getString() == text) {
            const engine::Size size = label->getContentSize();
            return label->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
        }
    }
    ADD_FAILURE() << "no label \"" << text << "\"";
    return engine::Vec2(-1.0f, -1.0f);
}

void ScreenWorld::tapLabel(const std::string& text)
{
    harness().tap(labelCentre(text));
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
        float volume = events[i].volume;
        for (std::size_t j = i + 1; j < events.size(); ++j) {
            if (events[j].kind == engine::AudioEvent::Kind::Volume && events[j].id == events[i].id) {
                volume = events[j].volume;
                break;
            }
        }
        names.push_back(std::filesystem::path(events[i].path).stem().string() + "@" +
                        std::to_string(static_cast<int>(volume * 100.0f + 0.5f)));
    }
    return names;
}

engine::Image ScreenWorld::shoot(const std::string& name)
{
    const std::string folder = CHARACLOCK_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(engine::snapshot(harness().scene(), folder + "/" + name + ".png"));
    return engine::renderToImage(harness().scene());
}

engine::Color4B ScreenWorld::pixel(const engine::Image& image, int x, int row)
{
    const size_t i = (static_cast<size_t>(row) * static_cast<size_t>(image.getWidth()) + static_cast<size_t>(x)) * 4;
    const auto& p = image.getData();
    return engine::Color4B(p[i], p[i + 1], p[i + 2], p[i + 3]);
}

bool ScreenWorld::hasInk(const engine::Image& image, const engine::Node* label)
{
    const engine::Rect box = label->getBoundingBox();
    const auto height = static_cast<float>(image.getHeight());
    for (int row = static_cast<int>(height - box.getMaxY()); row < static_cast<int>(height - box.getMinY()); ++row) {
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
            const engine::Color4B c = pixel(image, x, row);
            if (c.r < 60 && c.g < 60 && c.b < 60) {
                return true;
            }
        }
    }
    return false;
}

} // namespace ui_test
