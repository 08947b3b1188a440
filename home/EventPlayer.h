#pragma once

#include "engine/base/Node.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "home/CharacterLayer.h"

#include <picojson.h>

#include <memory>
#include <string>
#include <vector>

class BaseScene;

// Plays one event script on the home character: step by step a voice with its
// balloon and lips, and a timed series of pose and face changes; the owner hears
// the event's tag when the script has ended, was skipped or a zoom is done.
class EventPlayer : public engine::Node, public CharacterLayer::Callback {
public:
    // One pose and face change of a step.
    class Detail {
    public:
        // False, nothing kept, when the object names neither a pose nor a face.
        bool set(const picojson::object& object);

        std::string pose;
        std::string face;
        // How long this change holds before the next one; 0: the next never comes.
        int timeMs = 0;
    };

    // One step: a voice with its line and its changes.
    class Event {
    public:
        [[nodiscard]] const Detail* getDetail() const;
        const Detail* nextCursor();
        void reset();
        // False when the step has no voice name or keeps no change.
        bool set(const picojson::object& object);

        std::string sound;
        int cursor = 0;
        std::vector<Detail> details;
        std::string voiceText;
        int waitMs = 0;
    };

    // The parsed script of an event row.
    class Player {
    public:
        [[nodiscard]] const Event* getEvent() const;
        Event* getEvent();
        Event* nextCursor();
        void reset();
        // False, the script kept as it was, for a row without a script; false too
        // when no step of the script is kept.
        bool set(const picojson::object& row);

        std::vector<Event> events;
        int cursor = 0;
    };

    class Callback {
    public:
        virtual ~Callback() = default;
        virtual void onEventFinished(EventPlayer* player, int tag) = 0;
    };

    static EventPlayer* create(BaseScene* scene, Callback* owner, CharacterLayer* layer);
    ~EventPlayer() override;

    using engine::Node::init;
    // Adds the player to the scene at z order 2 and makes it the display's driver.
    bool init(BaseScene* scene, Callback* owner, CharacterLayer* layer);

    // False when nothing was started: no display, no row, no script or no step kept.
    bool startEvent(picojson::object* row, int tag, bool showUi);
    bool endEvent(bool notify);
    void stopEvent();
    [[nodiscard]] bool possibleTouchEvent(const engine::Vec2& point) const;
    void startZoom(float scale, int tag);

    void onCharacterFadeChanged(CharacterLayer* layer) override;
    void onCharacterHiddenSerif(CharacterLayer* layer) override;
    void onClickCharacterEventSkip(CharacterLayer* layer) override;
    void onCharacterZoomed(CharacterLayer* layer) override;

    // The owner; it outlives the player.
    Callback* callback = nullptr;
    int tag = -1;
    bool showUi = false;
    // Retained: the display and the player go with the same scene in either order.
    engine::RefPtr<CharacterLayer> characterLayer;
    Player player;
    bool playing = false;
    bool stepStarted = false;
    // Set by the touch game while its music must stay as it is.
    bool keepBGMVolume = false;

protected:
    EventPlayer();
    friend struct engine::RefAccess;

private:
    bool startSubEvent(Event* step);
    // -1 without a detail, 1 while a pose cross-fade runs, else 0.
    int startDetail(const Detail* detail);
    void endDetail();
    void timerChangeTime(float dt);
    void playVoice(const std::string& sound);
    void setBGMVolume(int volume);
    void voiceFinishCallBack();
    void timerWaitEvent(float dt);
    void endSubEvent();
    void timerWaitEventEnd(float dt);
    void endAfterEvent(bool notify);

    // Cleared when the player goes, so that a voice ending later finds nobody.
    std::shared_ptr<EventPlayer*> self_;
    bool musicLowered_ = false;
};
