#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "home/ConverseSelectLayer.h"
#include "home/EventControl.h"
#include "home/EventPlayer.h"
#include "home/MainCommon.h"
#include "home/MainFavoriteLayer.h"
#include "home/MainSubMenuLayer.h"
#include "home/PresentSelectLayer.h"
#include "scenes/MenuTabbarLayer.h"
#include "scenes/PurchaseScene.h"
#include "scenes/TouchEffectManager.h"

#include <picojson.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

class CharacterLayer;
class MainDateLayer;
class SpriteEx;

// The home screen: the home character on a background that follows the time of
// day, the clock, the favourite gauge, the sub-menu and the tab bar; what the
// character does is decided by the screen's one event control.
class MainScene : public PurchaseScene,
                  public BaseScene::TouchCallback,
                  public MainCommon,
                  public MainFavoriteLayer::Callback,
                  public MenuTabbarLayer::Callback,
                  public MainSubMenuLayer::Callback,
                  public EventPlayer::Callback,
                  public ConverseSelectLayer::Callback,
                  public PresentSelectLayer::Callback {
public:
    // The screen's dialog ids, also the kinds of the queued start-up notices.
    enum Dialog : int {
        DIALOG_FEW_POINTS = 1,
        DIALOG_UNLOCK_COSTUME = 2,
        DIALOG_ALARM_RESET = 3,
    };
    // The mode a new home screen starts in.
    enum ReturnEvent : int {
        RETURN_NONE = -1,
        RETURN_CHANGE_CHARA = 0,
        RETURN_CONVERSE = 1,
        RETURN_GALLERY = 2,
        RETURN_PRESENT = 3,
        RETURN_SKINSHIP_READY = 4,
        RETURN_SKINSHIP_GAME = 5,
    };
    // Where jumpScene leads.
    enum JumpSc : int {
        JUMP_MAIN = 0,
        JUMP_GALLERY = 1,
    };
    struct _tagReturnInfo {
        int event = -1;
        std::string option;
    };
    // How a mode's control is made and started; the kinds without an entry use the
    // ordinary control.
    struct _tagControl {
        std::type_index type = typeid(void);
        std::function<std::unique_ptr<EventControl>()> create;
        std::function<bool(EventControl&, MainScene*, const std::vector<std::string>&)> init;

        template <class T>
        static _tagControl of()
        {
            return _tagControl{typeid(T), [] { return std::unique_ptr<EventControl>(new T()); },
                               [](EventControl& control, MainScene* scene, const std::vector<std::string>& args) {
                                   return static_cast<T&>(control).init(scene, args);
                               }};
        }
    };
    // The controls of the modes by return kind; tests swap entries and put the
    // built-in table back afterwards.
    static std::map<int, _tagControl> _controls;
    static std::map<int, _tagControl> builtInControls();

    static constexpr int kZBackground = 0;
    static constexpr int kZCharacter = 1;
    static constexpr int kZChild = 2;
    static constexpr int kZDate = 3;
    static constexpr int kZBanner = 4;
    static constexpr int kZTabbar = 10;
    static constexpr int kTagTabbar = 11000;
    static constexpr int kZTouchEffect = 9995;
    // A tap that moved this far is no tap.
    static constexpr float kTapSlop = 30.0f;

    static MainScene* create(bool withDoors, const _tagReturnInfo* info);
    static BaseScene* createScene(bool withDoors);
    static MainScene* createSceneWithReturnInfo(bool withDoors, const _tagReturnInfo& info);
    // The home music of the time of day.
    static const char* getTopBGMName();
    static const char* getBGM() { return getTopBGMName(); }

    ~MainScene() override;

    using BaseScene::addChild;
    void addChild(engine::Node* child) override;
    void addChild(engine::Node* child, int z) override;

    virtual bool init(bool withDoors, const _tagReturnInfo* info);
    void onSelectedMenuTabbarBack() override;
    void onSelectedMenuTabbar(MenuTabbarLayer::Menu menu) override;
    bool onTouchBeganOrigin(engine::Touch* touch, engine::Event* event) override;
    void onTouchEndedOrigin(engine::Touch* touch, engine::Event* event) override;
    void onSelectedSubMenu(MainSubMenuLayer* layer, MainCommon::SubMenu menu) override;
    void onClickFavoriteLayer(MainFavoriteLayer* layer) override;
    void onEventFinished(EventPlayer* player, int tag) override;
    void onConverseSelected(ConverseSelectLayer* layer) override;
    bool onPresentItemSelect(PresentSelectLayer* window) override;
    void onPresentItemSelected(PresentSelectLayer* window) override;

    void onAlarm(int kind, std::string voice, bool flag) override;
    void onReceiveResumeAlarm() override;
    void onChangedScene() override;
    void onAlarmSelectedPositive() override;
    void sceneResume(engine::EventCustom* event) override;
    void onDialogClosed(DialogLayer* dialog, int dialogId, int button) override;

    void setVisibleUI(bool visible);
    bool openSubWindow(PurchaseScene::SubWindowLayer* window);
    void allCloseWindow();
    bool occTouchEffect(const engine::Vec2& point);
    bool checkSkinship();

    // --- controls and return requests ---------------------------------------------
    bool updateEventControl(bool alarm, bool resume, const _tagReturnInfo* info);
    void releaseEventControl();
    // The control that ended hands over 0.01 s after its end().
    void onEventFinished(EventControl* control);
    static std::vector<std::string> getOptionReturnEvent(ReturnEvent event);
    static std::vector<std::string> getOptionGallery(int situation);
    bool jumpScene(JumpSc target, const std::vector<std::string>& args, bool keepBGM);
    // A confirmed topic leads to a new home screen in its conversation mode.
    void execConverseSelected(ConverseSelectLayer* layer, bool keepBGM);
    // The next screen of a jump; null for a target or request that makes none.
    static BaseScene* createJumpScene(JumpSc target, const std::vector<std::string>& args);

    // --- background, banner and start-up notices ----------------------------------
    bool updateBG(int number);
    // The number of the time of day in a "day"/"noon"/"night" object.
    static int getBGNum(const picojson::object& timeOfDay);
    bool startInterruptBanner();
    void checkAlert();
    bool checkShowAlert();
    bool nextShowAlert();
    // The costume notice's first button: the settings of the characters it named.
    void openUnlockedCostumes(const DialogLayer* dialog);
    void checkUnlockCostume();

    [[nodiscard]] EventControl* getEventControl() const { return eventControl.get(); }
    [[nodiscard]] CharacterLayer* getCharacterLayer() const { return characterLayer_; }
    [[nodiscard]] MenuTabbarLayer* getTabbar() const { return tabbar_; }

    SpriteEx* bgSprite = nullptr; // a child
    int bgNumber = -1;
    SpriteEx* bgFadeSprite = nullptr; // a child while it fades
    int bgFadeNumber = -1;
    MainDateLayer* dateLayer = nullptr;        // a child
    MainFavoriteLayer* favoriteLayer = nullptr; // a child
    MainSubMenuLayer* subMenuLayer = nullptr;   // a child
    TouchEffectManager touchEffects;
    engine::RefPtr<EventPlayer> eventPlayer;
    engine::Vec2 touchBeganPoint;
    // -1 none, 0 the alarm notice runs, 1 the after-alarm event runs.
    int alarmEventState = -1;
    std::unique_ptr<EventControl> eventControl;
    PurchaseScene::SubWindowLayer* subWindow = nullptr; // cleared by the window on close
    bool bannerShowing = false;
    int bannerNodeCount = 0;
    std::vector<Dialog> alertQueue;

protected:
    friend struct engine::RefAccess;
    MainScene() = default;
    using PurchaseScene::init;

private:
    // The background file for a number; empty without the layout entry.
    static std::string bgFileName(int number);
    // The entry of a return kind; the ordinary control for a kind without one.
    static const _tagControl& controlFor(int kind);

    CharacterLayer* characterLayer_ = nullptr; // a child
    MenuTabbarLayer* tabbar_ = nullptr;         // a child
};
