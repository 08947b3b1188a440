#include "tests/ui/ScreenWorld.h"

#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/text/Label.h"
#include "scenes/BaseScene.h"
#include "tests/support/SystemSingletons.h"

#include <filesystem>
#include <fstream>

namespace ui_test {

namespace {

const char* const kLayoutCommon = R"({
  "touch_block": {"button": {"image": "touch_block.png"}},
  "dialog": {
    "frame_back": {"image": "dialog_back.png", "disp_w": 560, "disp_h": 300},
    "frame_front": {"image": "dialog_front.png", "disp_w": 560, "disp_h": 300},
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
    if (screen->init(name, calls, withDoors, bgm, wantsTouches)) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool RecordingScreen::init(const std::string& name, test_support::CallRecorder* calls, bool withDoors,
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
    engine::FileUtils::getInstance()->setSearchPaths({"image/", "json/"});
    std::ofstream(root + "json/layout_common.json") << kLayoutCommon;
    std::ofstream(root + "json/layout_loading.json") << kLayoutLoading;
    putPicture("touch_block.png", 4, 4, engine::Color4B(255, 255, 255, 0));
    putPicture("door.png", 32, 32, engine::Color4B(140, 90, 40, 255));
    putPicture("door_gl.png", 8, 8, engine::Color4B(140, 90, 40, 255));
    putPicture("door_wave.png", 8, 8, engine::Color4B(150, 100, 50, 255));
    putPicture("door_sakura.png", 8, 8, engine::Color4B(160, 110, 60, 255));
    putPicture("door_handle.png", 4, 8, engine::Color4B(0, 0, 0, 255));
    putPicture("dialog_back.png", 16, 16, engine::Color4B(255, 255, 255, 255));
    putPicture("dialog_front.png", 16, 16, engine::Color4B(128, 128, 128, 255));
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

} // namespace ui_test
