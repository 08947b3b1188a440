#pragma once

#include "core/AppNativeAlarm.h"
#include "core/AppNativePlatform.h"
#include "core/Util.h"
#include "engine/base/Ref.h"
#include "engine/base/Scene.h"
#include "engine/base/Types.h"
#include "engine/events/Event.h"

#include <picojson.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class Label;
class Node;
class Touch;
} // namespace engine

class DialogLayer;
class MenuEx;
class PageManualLayer;
class SpriteEx;

// The base of every screen: scene changes behind two sliding doors with the music
// fading out, one place where touches arrive, the app's background and foreground
// events, the back key, and the screen as the receiver of alarm and permission
// callbacks. The alarm notice any screen shows is in BaseSceneAlarm.cpp, the entry
// sequence after a screen has become current in BaseSceneEntry.cpp.
class BaseScene : public engine::Scene, public AlarmCallback, public PermissionCallback {
public:
    // Where a screen's touches go; a screen that wants them sets itself in its init.
    class TouchCallback {
    public:
        virtual bool onTouchBeganOrigin(engine::Touch* touch, engine::Event* event);
        virtual void onTouchEndedOrigin(engine::Touch* touch, engine::Event* event);
        virtual void onTouchCancelledOrigin(engine::Touch* touch, engine::Event* event);
        virtual void onTouchMovedOrigin(engine::Touch* touch, engine::Event* event);
        virtual ~TouchCallback();
    };

    // One sliding door and where it rests when closed.
    struct _tagDoor {
        engine::Node* door = nullptr; // a child of the scene
        engine::Vec2 home;
    };

    // Z orders on a screen.
    static constexpr int kZDoors = 9998;
    static constexpr int kZTouchBlock = 9999;
    // Length of one door slide and the music fade, and the pause around them.
    static constexpr float kDoorSeconds = 0.5f;
    static constexpr float kDoorPause = 0.01f;
    static constexpr int64_t kFadeMillis = 400;

    // A door scene change runs: set when the doors start closing on the old screen,
    // cleared when the doors of the new one have opened.
    static bool _changingScene;

    ~BaseScene() override;

    // 1. Music name (null: none), and whether the screen opens behind the doors.
    virtual bool init(const char* bgmName, bool withDoors);
    // 2-5. The alarm and permission receivers and the manual's end.
    void onAlarm(int kind, std::string voice, bool flag) override;
    void onReceiveResumeAlarm() override;
    virtual void onClosedPageManual(PageManualLayer* manual);
    void onPermission() override;
    // 6. The screen is ready for the user.
    virtual void onChangedScene();
    // 7. The screen is about to be left.
    virtual void onChangeSceneStart();
    // 8. The user answered an alarm notice positively.
    virtual void onAlarmSelectedPositive();
    // 9. Whether the music starts as soon as the screen is built.
    virtual bool isChangedStartBGM();
    // 10-11. The app went to the background / came back.
    virtual void sceneSuspend(engine::EventCustom* event);
    virtual void sceneResume(engine::EventCustom* event);
    // 12. Key releases; the back key does nothing here.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

    void onEnterTransitionDidFinish() override;
    // The entry sequence once the screen has become current; ends in onChangedScene.
    virtual void changedScene();

    // --- alarm notice on any screen -------------------------------------------------
    static constexpr int kZAlarmNotice = 9997;
    static constexpr int kTagAlarmNotice = 19998;
    static constexpr int kTagSnoozeWaiting = 19999;
    // The kind (0-2) of the alarm that fired or started the app, -1 none; it stays
    // noted across screens until resetNoticedAlarm.
    static int _noticedFireType;
    // The notice of the noted alarm has been scheduled or shown.
    static bool _noticedAlarm;
    // The user chose the snooze answer; the snooze alarm is awaited.
    static bool _waitingSnoozeNotice;
    // On a return to the foreground the awaited snooze has been announced once.
    static bool _resumeSnoozeNoticed;

    // Refreshes the Android part's alarms and notes the fire type; the noted kind.
    int updateAlarm();
    // Schedules the notice of a noted alarm (again when forced).
    void checkAlarm(bool force, bool noVoice);
    // The alarm voice and the notice dialog.
    void execAlarm(int kind, bool noVoice);
    // The answer of the notice or of the snooze waiting dialog.
    void clickAlarmNotice(DialogLayer* dialog, int dialogId, int result);
    // The noted alarm has been handled.
    void resetNoticedAlarm();
    void cancelSnoozeAlarms();
    // Registers every alarm again with the Android part, in its priority order.
    bool checkAlarmAutoSet();
    static bool checkAlarmAutoSet(int alarm, bool force);
    // Registers every set alarm afresh, so that its voice follows the character.
    bool updateAlarmSet();

    // --- entry sequence and the operations around it ----------------------------------
    // 0 dialog shown, 1 server date being fetched, -1 no bonus dialog due.
    int checkLBDialog(bool noTutorialAfterFetch);
    int checkLBDialog() { return checkLBDialog(true); }
    void connectNTP(bool noTutorialAfterFetch);
    // The first-time manual once, then onChangedScene.
    void checkFirstTutorial();
    // Not shown; null for no ids.
    static DialogLayer* createUnlockCostumeDialog(const std::vector<int>& charaIds, int dialogId);
    bool changeChara(int charaId);
    // Rotates the situation for a new day; whether it changed.
    bool checkSituation();

    // While set this screen shows no alarm notice.
    bool alarmHold = false;

    // Null keeps the current name.
    void setBGMName(const char* name);
    const std::string& getBGMName() const { return bgmName_; }

    // --- screens and the director -------------------------------------------------
    // The top of the scene stack when it is a BaseScene, else null.
    static BaseScene* getActiveScene();
    // The scene waiting to be swapped in when it is a BaseScene, else null.
    static BaseScene* getNextScene();
    // Through a fade through black of that length (0: at once).
    static void pushScene(BaseScene* scene, float seconds);
    static void replaceScene(BaseScene* scene, float seconds);
    static void popScene(float seconds);

    // --- scene change ---------------------------------------------------------------
    // False when refused: no function, or a door change already under way. The
    // function gets true when it is called behind closed doors.
    bool changeScene(const std::function<BaseScene*(bool)>& create, bool withDoors, bool keepBGM);
    bool customChangeScene(const std::function<BaseScene*()>& create, bool withDoors, bool keepBGM);

    // --- doors, touch block and music -----------------------------------------------
    bool addFusuma(std::vector<_tagDoor>* doors, const std::vector<std::string>& patterns, bool right);
    // 1 closes the doors, -1 opens them.
    void startLoadingAnim(int direction);
    void startLoadingAnimOpen() { startLoadingAnim(-1); }
    void startLoadingAnimClose() { startLoadingAnim(1); }
    void startLoadingAnim(int direction, int sign, engine::Node* door, float homeX, float width);
    void addTouchBlock();
    void removeTouchBlock();
    bool playBGM(const std::string& name);
    bool readyBGM(const std::string& name);
    void startBGMFade();
    void stopBGMFade();
    void timerBGMFade(float dt);
    // Stops the actions of the scene and of every node below it.
    void stopAllNodeActions();
    void stopAllNodeActions(const engine::Vector<engine::Node*>& nodes);

    // The element's picture (or `picture` when given) fitted to the visible height,
    // centred horizontally. The caller adds it.
    static SpriteEx* createBG(picojson::object& element, const char* picture);

    // --- touches ------------------------------------------------------------------
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    const std::vector<_tagDoor>& getDoors() const { return doors_; }
    MenuEx* getTouchBlock() const { return touchBlock_.get(); }
    TouchCallback* getTouchCallback() const { return touchCallback_; }
    bool isAutoSetSkip() const { return autoSetSkip_; }
    bool isLoginBonusDialogOpen() const { return loginBonusDialogOpen_; }
    void setLoginBonusDialogOpen(bool open) { loginBonusDialogOpen_ = open; }
    bool isAlarmVoicePlaying() const { return alarmVoicePlaying_; }

protected:
    BaseScene();
    using engine::Scene::init;

    // Not owned; the screen that sets it outlives nothing it passes on.
    void setTouchCallback(TouchCallback* callback) { touchCallback_ = callback; }
    void setAutoSetSkip(bool skip) { autoSetSkip_ = skip; }
    // A manual shown once on entry, its first-time flag key.
    void setFirstManual(picojson::object* manual, const std::string& flagKey);
    picojson::object* getFirstManual() const { return firstManual_; }
    const std::string& getFirstFlagKey() const { return firstFlagKey_; }

private:
    bool startChange(const std::function<BaseScene*(bool)>& create, const std::function<BaseScene*()>& createPlain,
                     bool withDoors, bool keepBGM);
    // Builds the next screen by whichever function is set.
    BaseScene* buildNextScene(bool behindDoors);
    // Starts its music and swaps it in.
    static void enterNextScene(BaseScene* next);
    void onDoorArrived(int direction);
    void afterDoorsClosed();
    void afterDoorsOpened();
    void showLoadingLabel();
    void removeLoadingLabel();
    // Closes every modal layer for the notice; a download-flow dialog and the
    // login-bonus dialog end their flow instead of leaving it waiting.
    void closeModalsForNotice();
    void playAlarmVoice(int kind);
    void showSnoozeWaiting(int minutes, const std::string& positive);
    // Tagged, answered by clickAlarmNotice, no outside tap, above windows and dialogs.
    void showAlarmDialog(DialogLayer* dialog, int tag);
    void answerAlarmPositive();
    // The bonus dialog for a trusted date when one is due: 0 shown, -1 not.
    int offerLoginBonus(const Util::Date& date);

    // Tag of the action that starts a door slide.
    static constexpr int kDoorStartTag = 7001;

    std::function<BaseScene*(bool)> nextSceneFunc_;
    std::function<BaseScene*()> nextScenePlainFunc_;
    TouchCallback* touchCallback_ = nullptr;
    std::string bgmName_;
    int64_t fadeStartTime_ = 0;
    int fadeStartVolume_ = 0;
    // The music volume before a fade, put back when a change is given up; -1 none.
    int fadeRestoreVolume_ = -1;
    bool autoSetSkip_ = false;
    bool loginBonusDialogOpen_ = false;
    std::vector<_tagDoor> doors_;
    int doorsArrived_ = 0;
    // Counts door slides, so that a superseded slide's arrivals are ignored.
    int doorGeneration_ = 0;
    // The doors open again on this screen because the next one could not be built.
    bool reopening_ = false;
    engine::RefPtr<MenuEx> touchBlock_;
    engine::Label* loadingLabel_ = nullptr; // a child while the doors are closed
    picojson::object* firstManual_ = nullptr; // in the manual table, not owned
    std::string firstFlagKey_;
    bool alarmVoicePlaying_ = false;
    // Callbacks that may outlive the screen (voice end, server date) run only while
    // this lives.
    std::shared_ptr<const bool> liveness_ = std::make_shared<const bool>(true);
};
