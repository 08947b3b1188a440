#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventCustom;
class Touch;
} // namespace engine

class DialogLayer;
class EventPlayer;
class MainScene;

// What the home character does in one mode of the home screen: the screen hands
// its scene, touch, alarm, dialog and player callbacks to its one control. A hook
// that returns true has taken the matter over.
class EventControl {
public:
    // Set by the start-up screens just before they change to the home screen.
    static bool _fromTitle;

    // Lifts the alarm-notice block this control set.
    virtual ~EventControl();

    // False without a scene; a null name keeps the home screen's music.
    virtual bool init(MainScene* owner, const char* bgm);
    // The first background's number.
    virtual int getBGNum() = 0;
    // True: the control started something and the start-up notices wait.
    virtual bool onChangedScene();
    virtual void sceneResume(engine::EventCustom* event);
    virtual void onAlarm(int kind, std::string voice);
    virtual void onAlarmSelectedPositive();
    virtual bool onEventFinished(EventPlayer* player, int tag);
    virtual void onPrevEventFinished();
    // True claims the touch (no touch effect).
    virtual bool onTouchBeganOrigin(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEndedOrigin(engine::Touch* touch, engine::Event* event);
    virtual void onTouchedCharacter(engine::Touch* touch, engine::Event* event);
    // True: the screen leaves the dialog alone.
    virtual bool onDialogClosed(DialogLayer* dialog, int dialogId, int button);

    // The home screen takes over 0.01 s later; the last thing a control does.
    void end();

    // The background number under `key` of the current character's situation group
    // in main_bg_table at this time of day; a group the table does not know shows
    // the group "0", else the character's first; -1 without an entry.
    static int getSituationBGNum(const std::string& key);
    // The background number under `key` of exactly that situation group of the
    // current character; -1 without an entry.
    static int getGroupBGNum(int group, const std::string& key);
    // The whole text as a decimal integer; false, *value unchanged, for anything else.
    static bool parseNumber(const std::string& text, int* value);

    // The home screen; it owns the control.
    MainScene* scene = nullptr;
    std::string bgmName;
    int returnKind = -1;
    std::string returnParam;

protected:
    EventControl() = default;

    // Runs the step on the home screen after `seconds`, unless this control has been
    // replaced meanwhile.
    void later(float seconds, std::function<void()> step);
    // No alarm notice on the screen while this control is there; an alarm then
    // reaches only its onAlarm.
    void holdAlarmNotice();
    // The pieces of the first argument between "/"; none without arguments.
    static std::vector<std::string> optionParts(const std::vector<std::string>& args);

private:
    bool holdsAlarmNotice_ = false;
    std::shared_ptr<const bool> liveness_ = std::make_shared<const bool>(true);
};
