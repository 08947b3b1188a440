#pragma once

#include "engine/base/Layer.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <picojson.h>

#include <string>
#include <vector>

namespace engine {
class Label;
} // namespace engine

class MenuEx;
class SpriteEx;

// The layer of the home screen on which the home character stands: the body of the
// current pose and costume with its blinking eyes and moving lips, the speech balloon
// with its line, and the event-skip button. Pose changes cross-fade, face changes are
// at once, a zoom hides the body behind a fading snapshot; each finished step is
// reported to the driver through Callback.
class CharacterLayer : public engine::Layer {
public:
    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void onCharacterFadeChanged(CharacterLayer* layer) = 0;
        virtual void onCharacterHiddenSerif(CharacterLayer* layer) = 0;
        virtual void onClickCharacterEventSkip(CharacterLayer* layer) = 0;
        virtual void onCharacterZoomed(CharacterLayer* layer) = 0;
    };

    class AnimeParts;
    class EyeParts;
    class MouthParts;
    class Player;

    // A timer operation of the display that drives one part.
    using Selector = void (CharacterLayer::*)(float);

    // The balloon's rectangles: above the sub-menu, above the event-skip button, and
    // 50 higher for the touch game.
    static constexpr int kSerifRectCount = 3;

    // charaJson: the character's master-data row; textWindowJson: the balloon's layout
    // element; bottom: the height above the screen's bottom that rectangle 0 stands
    // on. Null when a character file cannot be read or checked, or the body cannot be
    // built.
    static CharacterLayer* create(picojson::object& charaJson, picojson::object& textWindowJson, float bottom,
                                  int costume);
    ~CharacterLayer() override;

    // True only when a cross-fade started; the driver then waits for
    // onCharacterFadeChanged. A face change of the current pose is at once (false).
    bool change(const std::string& pose, const std::string& face);
    // At once; false, nothing changed, when the face file lacks the pose or the face.
    bool changePose(const std::string& pose, const std::string& face);

    bool startEvent(const std::string& text, bool alternate);
    bool endEvent(bool keepSerif, bool hideNow);

    bool startSerif(const std::string& text, bool alternate);
    void startSerifAnim(bool show);
    void stopSerifAnim();
    void endSerif();
    void timerWaitSerif(float dt);

    void setVisibleEventUI(bool visible);
    void clickVoiceSkip(engine::Ref* sender);
    // Whether the point (engine coordinates) lies on the body's layout rectangle.
    bool collisionCharacter(const engine::Vec2& point) const;
    // False, doing nothing, while a zoom runs.
    bool startZoom(float zoom);

    // The blink cycle, for the display's whole life.
    void startWaitEye();
    void timerWaitEye(float dt);
    bool startAnimeEye();
    void timerAnimeEye(float dt);
    // The lip cycle of a spoken line.
    bool startAnimeMouth();
    void timerAnimeMouth(float dt);
    bool stopAnimeMouth();

    // Inside faceJson; null when absent.
    picojson::object* getPoseJson(const std::string& pose);
    picojson::object* getPoseToFace(picojson::object& poseJson, const std::string& face);

    void fadeFinishCallBack(Player* fadedPlayer);

    int getCostume() const { return costume; }
    Player* getFadePlayer() const { return fadePlayer.get(); }
    SpriteEx* getSerifWindow() const { return serifWindow; }
    engine::Label* getSerifLabel() const { return serifLabel; }
    const std::vector<engine::Rect>& getSerifRects() const { return serifRects; }
    MenuEx* getEventSkipButton() const { return eventSkipButton; }
    bool getZooming() const { return isZooming; }

    // Set by the driver; not owned.
    Callback* callback = nullptr;
    std::string nowPose;
    std::string nowFace;
    bool isSerif = false;
    bool isFading = false;
    // The pose on display.
    engine::RefPtr<Player> player;
    // The balloon rectangle the touch game forces; -1 none.
    int serifRectIndex = -1;

protected:
    friend struct engine::RefAccess;
    CharacterLayer();
    using engine::Layer::init;
    bool init(picojson::object& charaJson, picojson::object& textWindowJson, float bottom, int costumeNumber);

private:
    // Reads and checks one of the character's files named by the master-data row.
    static bool readCharaFile(const picojson::object& charaJson, const char* key, picojson::object* out);
    bool initSerif(picojson::object& textWindowJson, float bottom, float margin);
    // The outgoing Player of a cross-fade: its fades stopped, its images gone.
    void discardFadePlayer();

    int costume = 0;
    picojson::object layoutJson;
    picojson::object faceJson;
    // Children of this layer, not retained here.
    SpriteEx* serifWindow = nullptr;
    engine::Label* serifLabel = nullptr;
    int serifAnimCount = 0;
    std::vector<engine::Rect> serifRects;
    MenuEx* eventSkipButton = nullptr;
    engine::RefPtr<Player> fadePlayer;
    int fadeCount = 0;
    bool isZooming = false;
};
