#pragma once

#include "scenes/BaseScene.h"
#include "tests/ui/UiTestWorld.h"

#include <functional>
#include <string>

namespace ui_test {

// A screen that records its hooks and touches as "<name> <what>" in a recorder.
class RecordingScreen : public BaseScene, public BaseScene::TouchCallback {
public:
    static RecordingScreen* create(const std::string& name, test_support::CallRecorder* calls, bool withDoors,
                                   const char* bgm = nullptr, bool wantsTouches = true);
    bool init(const std::string& name, test_support::CallRecorder* calls, bool withDoors, const char* bgm,
              bool wantsTouches);

    void onChangedScene() override;
    void onChangeSceneStart() override;
    bool onTouchBeganOrigin(engine::Touch* touch, engine::Event* event) override;
    void onTouchEndedOrigin(engine::Touch* touch, engine::Event* event) override;

    const std::string& name() const { return name_; }

private:
    using BaseScene::init;
    void record(const std::string& what);

    std::string name_;
    test_support::CallRecorder* calls_ = nullptr;
};

// A UiWorld whose resources hold the layout elements and pictures the base screen,
// the windows and the dialog read: the doors with their patterns (left door pictures
// brown, the handle black), a clear full-screen touch block, and the dialog's frame
// (white back, grey front, green corner patterns) and buttons (blue).
class ScreenWorld : public UiWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new screen run as the first scene, stepped until it has entered.
    RecordingScreen* runScreen(const std::string& name, bool withDoors = false, const char* bgm = nullptr);
    RecordingScreen* makeScreen(const std::string& name, bool withDoors, const char* bgm = nullptr);
    // The screen factory a scene change calls, recording "build <name> <doors>".
    std::function<BaseScene*(bool)> factory(const std::string& name, const char* bgm = nullptr);

    // The centre, in world coordinates, of the label showing `text`; fails the test
    // when there is none.
    engine::Vec2 labelCentre(const std::string& text);
    void tapLabel(const std::string& text);
    std::string log() { return calls().joined(", "); }
};

} // namespace ui_test
