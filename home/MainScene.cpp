// The home screen: the home character with the clock, gauge, sub-menu and tab bar;
// here it is built and its touches, tabs and callbacks are handed to its control.
#include "home/MainScene.h"

#include "core/AppNativePlatform.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "data/DataManager.h"
#include "data/JsonDataConversion.h"
#include "data/JsonTableManager.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/events/Touch.h"
#include "home/CharacterLayer.h"
#include "home/MainDateLayer.h"
#include "save/SVOption.h"
#include "touchgame/SkinshipManager.h"
#include "ui/DialogLayer.h"
#include "ui/InformationLayer.h"
#include "ui/SubWindowLayer.h"

#include <cstdio>

namespace {

constexpr float kFavoriteTopGap = 50.0f;
constexpr float kSubMenuRaise = 10.0f;
constexpr float kAlarmStep = 0.01f;

} // namespace

MainScene* MainScene::create(bool withDoors, const _tagReturnInfo* info)
{
    return engine::createRef<MainScene>(withDoors, info);
}

BaseScene* MainScene::createScene(bool withDoors)
{
    return create(withDoors, nullptr);
}

MainScene* MainScene::createSceneWithReturnInfo(bool withDoors, const _tagReturnInfo& info)
{
    return create(withDoors, &info);
}

// The music the scene starts with; a control with a bgmName of its own replaces it at the end of
// init.
const char* MainScene::getTopBGMName()
{
    switch (Util::getTimeZone()) {
    case 1:
        return "bgm_home_noon";
    case 2:
        return "bgm_home_night";
    default:
        return "bgm_home";
    }
}

MainScene::~MainScene()
{
    // The control may still reach the player and the screen while it goes.
    eventControl.reset();
    alertQueue.clear();
    // The player is also a child of this scene and can outlive the reference dropped here, so it
    // must first lose its way back to the scene.
    if (eventPlayer) {
        eventPlayer->callback = nullptr;
    }
    eventPlayer.reset();
    touchEffects.releaseEffects();
}

// Children added without a z order go to kZChild, which keeps them in a fixed relation to the
// character, tab bar and other layers that name their own.
void MainScene::addChild(engine::Node* child)
{
    addChild(child, kZChild);
}

void MainScene::addChild(engine::Node* child, int z)
{
    PurchaseScene::addChild(child, z);
}

bool MainScene::init(bool withDoors, const _tagReturnInfo* info)
{
    if (!PurchaseScene::init(getTopBGMName(), withDoors)) {
        return false;
    }
    setTouchCallback(this);
    setAutoSetSkip(true);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float top = AppNativePlatform::getMargin().top;
    DataManager* data = DataManager::getInstance();
    const int chara = data->nowCharaID;
    const int costume = data->nowCostumeID;
    (void)checkSituation();

    dateLayer = MainDateLayer::create();
    // A widget that cannot be built is left out and the screen still opens; later users of these
    // members therefore check for null.
    if (dateLayer != nullptr) {
        addChild(dateLayer, kZDate);
    }
    favoriteLayer = MainFavoriteLayer::create(this);
    if (favoriteLayer != nullptr) {
        const engine::Size size = favoriteLayer->getContentSize();
        // The position is the gauge's centre, flush with the right edge. On 640 by 1136 with an
        // inset of 44, a gauge of 100 by 240 stands at x 590 and y 922.
        favoriteLayer->setPosition(visible.width - size.width / 2.0f,
                                   visible.height - top - kFavoriteTopGap - size.height / 2.0f);
        addChild(favoriteLayer);
    }
    // The tab bar comes before the sub-menu, whose height on the screen is measured from the bar's
    // top.
    tabbar_ = MenuTabbarManager::getInstance()->arrangementTabbar(MenuTabbarLayer::Menu{1}, this, this, true, false,
                                                                   kZTabbar, kTagTabbar);
    (void)touchEffects.init(this, TouchEffectManager::Type{0});

    // The upper edge of the sub-menu, handed to the character layer below. A bar top at 100 puts
    // the sub-menu at 110, and with a height of 80 this becomes 190. It stays 0 without a
    // sub-menu.
    float bottom = 0.0f;
    subMenuLayer = MainSubMenuLayer::create("main", this);
    if (subMenuLayer != nullptr) {
        subMenuLayer->setPositionY((tabbar_ != nullptr ? tabbar_->getTabPositionTop() : 0.0f) + kSubMenuRaise);
        addChild(subMenuLayer);
        bottom = subMenuLayer->getPositionY() + subMenuLayer->getContentSize().height;
    }

    // Coming back from the touch game selects a different text window for the character.
    const char* windowKey = info != nullptr && info->event == RETURN_SKINSHIP_GAME ? "skinship_text_win" : "main_text_win";
    JsonTableManager* tables = JsonTableManager::getInstance();
    picojson::object* row = JsonDataConversion::getCharaIDToJson(chara);
    picojson::object* window = tables->getJsonObject(JsonTableManager::LAYOUT_MAIN, windowKey);
    if (row != nullptr && window != nullptr) {
        characterLayer_ = CharacterLayer::create(*row, *window, bottom, costume);
        if (characterLayer_ != nullptr) {
            addChild(characterLayer_, kZCharacter);
        }
    }
    // The player is made even when there is no character layer; its startEvent then returns false.
    // It has to exist before the control is chosen below, since the control may reach it.
    eventPlayer.reset(EventPlayer::create(this, this, characterLayer_));

    (void)updateEventControl(false, false, info);
    if (eventControl) {
        // An empty name keeps the music chosen by the time of day.
        if (!eventControl->bgmName.empty()) {
            setBGMName(eventControl->bgmName.c_str());
        }
        (void)updateBG(eventControl->getBGNum());
    }
    setFirstManual(tables->getJsonObject(JsonTableManager::MANUAL_TABLE, "main_top"), "home_tutorial");
    return true;
}

// --- touches, tabs and the sub-menu ---------------------------------------------------

bool MainScene::onTouchBeganOrigin(engine::Touch* touch, engine::Event* event)
{
    // Stored before the control sees the touch, because onTouchEndedOrigin measures the finger's
    // travel from here whoever handled the start.
    touchBeganPoint = touch->getLocation();
    // A touch the control takes for itself gets no touch effect.
    if (eventControl && eventControl->onTouchBeganOrigin(touch, event)) {
        return true;
    }
    (void)occTouchEffect(touchBeganPoint);
    return true;
}

void MainScene::onTouchEndedOrigin(engine::Touch* touch, engine::Event* event)
{
    const engine::Vec2 location = touch->getLocation();
    // Only a tap goes further: a finger lifted kTapSlop or more away from its start counts as a
    // drag.
    if (location.distance(touchBeganPoint) >= kTapSlop || !eventControl) {
        return;
    }
    if (eventPlayer && eventPlayer->possibleTouchEvent(location)) {
        eventControl->onTouchedCharacter(touch, event);
    }
    // The character's event may have replaced the control meanwhile.
    if (eventControl) {
        eventControl->onTouchEndedOrigin(touch, event);
    }
}

void MainScene::onSelectedMenuTabbar(MenuTabbarLayer::Menu /*menu*/)
{
    // Passing false ends the running event without telling the control, which would otherwise
    // react to an end that the player's own choice brought about. The sub-menu and the gauge do
    // the same.
    if (eventPlayer) {
        (void)eventPlayer->endEvent(false);
    }
}

void MainScene::onSelectedMenuTabbarBack()
{
    if (tabbar_ != nullptr) {
        (void)tabbar_->cancelTapped();
    }
}

void MainScene::onSelectedSubMenu(MainSubMenuLayer* /*layer*/, MainCommon::SubMenu menu)
{
    // Ending the event also stops its voice, so this comes before the window opens and the button
    // sound plays.
    if (eventPlayer) {
        (void)eventPlayer->endEvent(false);
    }
    SoundManager* sound = SoundManager::getInstance();
    // The enumeration has no named values, so the cases use the button's place in the row.
    switch (static_cast<int>(menu)) {
    case 0:
        (void)openSubWindow(PresentSelectLayer::create(this, DataManager::getInstance()->nowCharaID, this));
        (void)sound->playSE(SoundManager::SE_TAB);
        break;
    case 2:
        (void)openSubWindow(ConverseSelectLayer::create(this, DataManager::getInstance()->nowCharaID, this));
        (void)sound->playSE(SoundManager::SE_TAB);
        break;
    case 1:
        (void)checkSkinship();
        (void)sound->playSE(SoundManager::SE_DECIDE);
        break;
    default:
        break;
    }
}

bool MainScene::onPresentItemSelect(PresentSelectLayer* window)
{
    // The inherited handler does the actual work; its result tells whether the sub-menu's mark has
    // to be refreshed.
    const bool cleared = PresentSelectLayer::Callback::onPresentItemSelect(window);
    if (cleared && subMenuLayer != nullptr) {
        subMenuLayer->updateNewIcon();
    }
    return cleared;
}

void MainScene::onPresentItemSelected(PresentSelectLayer* window)
{
    // A negative item id means there is no present to hand over, and the scene stays as it is.
    if (window == nullptr || window->resultItemId < 0) {
        return;
    }
    // Four ints of up to 11 characters, three slashes and the terminator need 48 bytes at most.
    char option[64];
    std::snprintf(option, sizeof option, "%d/%d/%d/%d", window->resultItemId, window->resultLevel,
                  window->resultCount, JsonDataConversion::getPresentItemLvToUpPts(window->resultLevel));
    // The present travels as the last argument, in the order item, level, count, points. Whoever
    // reads the arguments after the jump depends on that order.
    std::vector<std::string> args = getOptionReturnEvent(RETURN_PRESENT);
    args.emplace_back(option);
    (void)jumpScene(JUMP_MAIN, args, true);
}

void MainScene::onClickFavoriteLayer(MainFavoriteLayer* /*layer*/)
{
    if (eventPlayer) {
        (void)eventPlayer->endEvent(false);
    }
    (void)checkSkinship();
    (void)SoundManager::getInstance()->playSE(SoundManager::SE_DECIDE);
}

// True only when the jump to the touch game's preparation is accepted. Answer 2 explains in a
// dialog that points are lacking; other answers are refused without a word.
bool MainScene::checkSkinship()
{
    switch (SkinshipManager::getInstance()->possible(DataManager::getInstance()->nowCharaID)) {
    case 0:
        return jumpScene(JUMP_MAIN, getOptionReturnEvent(RETURN_SKINSHIP_READY), true);
    case 2:
        if (DialogLayer* dialog = DialogLayer::createOK(
                "「触れ合う」ポイントが足りません。「触れ合う」をプレイする為には贈り物を贈って「触れ合う」ポイントを溜めて満タンにしてください。",
                this, DIALOG_FEW_POINTS)) {
            (void)dialog->show();
        }
        return false;
    default:
        return false;
    }
}

// --- the UI and the windows --------------------------------------------------------

void MainScene::setVisibleUI(bool visible)
{
    // The casts give the list one element type, which the loop needs. The tab bar is asked from
    // its manager rather than taken from tabbar_, and missing widgets are skipped.
    for (engine::Node* node : {static_cast<engine::Node*>(dateLayer), static_cast<engine::Node*>(favoriteLayer),
                               static_cast<engine::Node*>(subMenuLayer),
                               static_cast<engine::Node*>(MenuTabbarManager::getInstance()->getTabbar(this))}) {
        if (node != nullptr) {
            node->setVisible(visible);
        }
    }
}

bool MainScene::openSubWindow(PurchaseScene::SubWindowLayer* window)
{
    // One window at a time: while subWindow is set, a further one is turned down.
    if (window == nullptr || subWindow != nullptr) {
        return false;
    }
    // Set before show, so that code running during show already finds the window registered.
    subWindow = window;
    (void)window->show(this);
    setSubWindowCallback(&subWindow);
    return true;
}

void MainScene::allCloseWindow()
{
    if (subWindow != nullptr) {
        subWindow->close();
    }
    (void)InformationLayer::closeWindow();
}

bool MainScene::occTouchEffect(const engine::Vec2& point)
{
    // The player can switch touch effects off in the options; false then reports that none was
    // started.
    if (!SVOption::getInstance()->getTouchEffectEnable()) {
        return false;
    }
    (void)touchEffects.start(point, kZTouchEffect);
    return true;
}

// --- callbacks handed to the control -----------------------------------------------

void MainScene::onEventFinished(EventPlayer* player, int tag)
{
    // Script ends, skips and finished zooms all arrive here, told apart by the tag.
    if (eventControl) {
        (void)eventControl->onEventFinished(player, tag);
    }
}

void MainScene::onConverseSelected(ConverseSelectLayer* layer)
{
    execConverseSelected(layer, false);
}

void MainScene::onAlarmSelectedPositive()
{
    if (eventControl) {
        eventControl->onAlarmSelectedPositive();
    }
}

void MainScene::onChangedScene()
{
    // A control that returns true has taken over the entry, and the alert checks are left out so
    // that they do not cut into it.
    if (eventControl && eventControl->onChangedScene()) {
        return;
    }
    checkAlert();
    (void)checkShowAlert();
}

void MainScene::onAlarm(int kind, std::string voice, bool /*flag*/)
{
    // The work is put off to a later action step instead of running inside the notification. The
    // voice name is captured by value because the parameter is gone by then. The order matters:
    // the control is updated first, open windows are closed next, and only then does the control
    // in charge receive the alarm.
    runAction(engine::Sequence::create(engine::DelayTime::create(kAlarmStep),
                                       engine::CallFunc::create([this, kind, voice] {
                                           (void)updateEventControl(true, false, nullptr);
                                           allCloseWindow();
                                           if (eventControl) {
                                               eventControl->onAlarm(kind, voice);
                                           }
                                       })));
}

void MainScene::onReceiveResumeAlarm() {}

void MainScene::sceneResume(engine::EventCustom* event)
{
    // The control is brought up to date on every resume, but it is told of the resume only when no
    // sub-window, information window or login bonus dialog is open, so that it starts nothing
    // beneath them.
    PurchaseScene::sceneResume(event);
    (void)updateEventControl(false, true, nullptr);
    if (subWindow == nullptr && InformationLayer::_pInformation == nullptr && !isLoginBonusDialogOpen() &&
        eventControl) {
        eventControl->sceneResume(event);
    }
}

void MainScene::onEventFinished(EventControl* /*control*/)
{
    (void)updateEventControl(false, false, nullptr);
    // The finished event may have hidden the widgets, so they are shown again before the next
    // control gets its turn.
    setVisibleUI(true);
    // The update above may have replaced the control, so the member is read afresh and the
    // parameter is not used.
    if (eventControl) {
        eventControl->onPrevEventFinished();
    }
}
