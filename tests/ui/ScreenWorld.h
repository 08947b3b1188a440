#pragma once

#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "scenes/BaseScene.h"
#include "tests/ui/UiTestWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace ui_test {

// A screen that records its hooks and touches as "<name> <what>" in a recorder:
// "enter", "entered" (transition finished), "changed", "leaving", "suspend",
// "resume", "key", "touch began", "touch ended".
class RecordingScreen : public BaseScene, public BaseScene::TouchCallback {
public:
    static RecordingScreen* create(const std::string& name, test_support::CallRecorder* calls, bool withDoors,
                                   const char* bgm = nullptr, bool wantsTouches = true);
    bool initRecording(const std::string& name, test_support::CallRecorder* calls, bool withDoors, const char* bgm,
              bool wantsTouches);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onChangedScene() override;
    void sceneSuspend(engine::EventCustom* event) override;
    void sceneResume(engine::EventCustom* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;
    void onChangeSceneStart() override;
    bool onTouchBeganOrigin(engine::Touch* touch, engine::Event* event) override;
    void onTouchEndedOrigin(engine::Touch* touch, engine::Event* event) override;

    const std::string& name() const { return name_; }

private:
    void record(const std::string& what);

    std::string name_;
    test_support::CallRecorder* calls_ = nullptr;
};

// A UiWorld on the sample set: the layouts, pictures and sounds the base screen, the
// windows and the dialog read (the test's own pictures are found first).
class ScreenWorld : public UiWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new screen run (replacing the running one), stepped until it has entered,
    // its music playing when it has one; the recorder is cleared.
    RecordingScreen* runScreen(const std::string& name, bool withDoors = false, const char* bgm = nullptr);
    RecordingScreen* makeScreen(const std::string& name, bool withDoors, const char* bgm = nullptr);
    // The screen factory a scene change calls, recording "build <name> <doors>".
    std::function<BaseScene*(bool)> factory(const std::string& name, const char* bgm = nullptr);

    // The centre, in world coordinates, of the label showing `text`; fails the test
    // when there is none.
    engine::Vec2 labelCentre(const std::string& text);
    void tapLabel(const std::string& text);
    std::string log() { return calls().joined(", "); }
    // The running scene as kept in <build>/snapshots/<name>.png.
    engine::Image shoot(const std::string& name);
    // Whether each channel but alpha lies within the tolerance.
    static bool nearColour(const engine::Color4B& a, const engine::Color4B& b, int tolerance = 3);
    // Whether dark ink lies inside the label's box (the label's parent at the origin).
    static bool hasInk(const engine::Image& image, const engine::Node* label);
    // The effects the sound player started, as "<file stem>@<volume 0-100>".
    static std::vector<std::string> effectsPlayed();
};

} // namespace ui_test
