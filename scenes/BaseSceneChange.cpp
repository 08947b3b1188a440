// The door scene change of the base screen: doors, touch block and music fade.
#include "scenes/BaseScene.h"

#include "core/AppNativePlatform.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "ui/MenuEx.h"
#include "ui/Scale9SpriteEx.h"
#include "ui/SpriteEx.h"
#include "ui/TouchBlock.h"

#include <algorithm>

namespace {

// Moves from one screen to the next behind two doors, or directly. startChange stores the builder
// function and closes the doors; each finished slide reports to onDoorArrived, and when all have
// arrived afterDoorsClosed builds the next screen and swaps it in. Opening runs the same slide
// backwards and ends in afterDoorsOpened, which starts the entry sequence. The static
// _changingScene refuses a second change and holds touches back meanwhile, and doorGeneration_
// makes callbacks of a replaced slide harmless. The music fade runs beside the doors on its own
// timer.
const char* const kFadeTimerKey = "BaseScene.bgmFade";

// A door decoration sized by its own element, or null (logged) without one.
SpriteEx* doorPart(const std::string& name, const engine::Size& size = engine::Size::ZERO)
{
    picojson::object* element = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_LOADING, name);
    SpriteEx* part = element != nullptr ? SpriteEx::createFromSettingJsonKeyScale(*element, size) : nullptr;
    if (part == nullptr) {
        engine::Log::error("BaseScene", "layout_loading has no usable \"" + name + "\"");
    }
    return part;
}

} // namespace

// --- scene change -------------------------------------------------------------------

bool BaseScene::changeScene(const std::function<BaseScene*(bool)>& create, bool withDoors, bool keepBGM)
{
    return startChange(create, {}, withDoors, keepBGM);
}

bool BaseScene::customChangeScene(const std::function<BaseScene*()>& create, bool withDoors, bool keepBGM)
{
    return startChange({}, create, withDoors, keepBGM);
}

bool BaseScene::startChange(const std::function<BaseScene*(bool)>& create,
                            const std::function<BaseScene*()>& createPlain, bool withDoors, bool keepBGM)
{
    // Refused before onChangeSceneStart, so a second request during a door change has no side
    // effects on the screen.
    if ((!create && !createPlain) || _changingScene) {
        return false;
    }
    onChangeSceneStart();
    nextSceneFunc_ = create;
    nextScenePlainFunc_ = createPlain;
    if (withDoors) {
        // Set before the doors move, so touches and further changes are held back from the first
        // frame. The change without doors finishes within this call and never sets it.
        _changingScene = true;
        startLoadingAnimClose();
        if (!keepBGM) {
            startBGMFade();
        }
        return true;
    }
    // Without doors there is no fade and keepBGM plays no part; the next screen's own music
    // settings decide in enterNextScene.
    BaseScene* next = buildNextScene(false);
    if (next == nullptr) {
        engine::Log::error("BaseScene", "the next screen could not be built; staying on this one");
        return false;
    }
    enterNextScene(next);
    return true;
}

BaseScene* BaseScene::buildNextScene(bool behindDoors)
{
    // The functions may hold the last references to what they capture: take them.
    auto create = std::move(nextSceneFunc_);
    auto createPlain = std::move(nextScenePlainFunc_);
    nextSceneFunc_ = nullptr;
    nextScenePlainFunc_ = nullptr;
    // Needs one of the two functions, which startChange has checked. Both members are empty
    // afterwards, so a second call for the same change would invoke an empty function and throw.
    return create ? create(behindDoors) : createPlain();
}

void BaseScene::enterNextScene(BaseScene* next)
{
    // The music is dealt with before the swap. A screen without a music name makes both calls
    // return at once, and the current music is left as it is.
    if (next->isChangedStartBGM()) {
        next->playBGM(next->getBGMName());
    } else {
        next->readyBGM(next->getBGMName());
    }
    replaceScene(next, 0.0f);
}

// --- doors ----------------------------------------------------------------------------

bool BaseScene::addFusuma(std::vector<_tagDoor>* doors, const std::vector<std::string>& patterns, bool right)
{
    if (doors == nullptr) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    picojson::object* element = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_LOADING, "door");
    Scale9SpriteEx* door = element != nullptr
        ? Scale9SpriteEx::createFromSettingJsonKey(*element, true, engine::Size(visible.width * 0.5f, visible.height))
        : nullptr;
    if (door == nullptr) {
        engine::Log::error("BaseScene", "layout_loading has no usable \"door\"");
        return true;
    }
    const engine::Size size = door->getContentSize();
    const engine::Vec2 home(right ? visible.width - size.width / 2.0f : size.width / 2.0f, visible.height / 2.0f);
    door->setPosition(home);
    door->setVisible(false);
    door->setFlippedX(right);
    addChild(door, kZDoors);

    const float centreX = size.width / 2.0f;
    if (SpriteEx* gloss = doorPart("pattern_gl", size)) {
        gloss->setFlippedX(right);
        gloss->setPosition(centreX, size.height / 2.0f);
        door->addChild(gloss);
    }
    // The patterns go by position: the first to the centre, the second to the top, the third to
    // the bottom. A shorter list leaves the rest out.
    if (!patterns.empty()) {
        if (SpriteEx* wave = doorPart(patterns[0])) {
            wave->setPosition(centreX, size.height / 2.0f);
            door->addChild(wave);
        }
    }
    if (patterns.size() > 1) {
        if (SpriteEx* top = doorPart(patterns[1])) {
            top->setPosition(centreX, size.height - 2.0f - top->layoutRect.size.height / 2.0f);
            door->addChild(top);
        }
    }
    if (patterns.size() > 2) {
        if (SpriteEx* bottom = doorPart(patterns[2])) {
            bottom->setPosition(centreX, bottom->layoutRect.size.height / 2.0f);
            door->addChild(bottom);
        }
    }
    if (SpriteEx* handle = doorPart("handle")) {
        // 20 pixels from the edge where the doors meet.
        const float inset = handle->layoutRect.size.width / 2.0f + 20.0f;
        // The doors meet at the right edge of the left door and at the left edge of the right one.
        // With a handle 40 wide the inset is 40, so on a door 320 wide it sits at 280 on the left
        // door and at 40 on the right.
        handle->setPosition(right ? inset : size.width - inset, size.height / 2.0f);
        door->addChild(handle);
    }
    // The resting place is kept separately because the slides move the node itself. The list does
    // not own the door; the scene does, as its parent.
    doors->push_back(_tagDoor{door, home});
    return true;
}

void BaseScene::startLoadingAnim(int direction)
{
    doorsArrived_ = 0;
    // Each slide gets a new number. Callbacks carry the number they started with and do nothing
    // once another slide has begun, so arrivals of an interrupted closing are not counted for an
    // opening. The end is counted from arrivals, so doors_ must hold at least one door.
    const int generation = ++doorGeneration_;
    for (const _tagDoor& entry : doors_) {
        entry.door->stopAllActions();
        entry.door->setVisible(true);
    }
    stopActionByTag(kDoorStartTag);
    auto slide = [this, direction, generation] {
        if (generation != doorGeneration_) {
            return;
        }
        for (std::size_t i = 0; i < doors_.size(); ++i) {
            // The first door moves with the direction and the other against it: closing, the left
            // door travels right and the right door left; opening, the reverse.
            const int sign = i == 0 ? direction : -direction;
            startLoadingAnim(direction, sign, doors_[i].door, doors_[i].home.x, doors_[i].door->getContentSize().width);
        }
    };
    auto* start = engine::Sequence::create(engine::DelayTime::create(direction < 0 ? kDoorPause : 0.0f),
                                           engine::CallFunc::create(slide));
    start->setTag(kDoorStartTag);
    runAction(start);
    addTouchBlock();
}

void BaseScene::startLoadingAnim(int direction, int sign, engine::Node* door, float homeX, float width)
{
    // MoveBy is relative, so the start has to be set first. Closing with home 160 and width 320
    // starts the left door at -160 and the right one, with home 480, at 800; both then arrive at
    // home. Opening starts from home and leaves by one width.
    door->setPositionX(direction > 0 ? homeX - static_cast<float>(sign) * width : homeX);
    const int generation = doorGeneration_;
    door->runAction(engine::Sequence::create(
        engine::MoveBy::create(kDoorSeconds, engine::Vec2(static_cast<float>(sign) * width, 0.0f)),
        engine::CallFunc::create([this, direction, generation] {
            if (generation == doorGeneration_) {
                onDoorArrived(direction);
            }
        })));
}

void BaseScene::onDoorArrived(int direction)
{
    // With two doors the first arrival makes the count 1 and returns; only the second goes on.
    if (++doorsArrived_ != static_cast<int>(doors_.size())) {
        return;
    }
    if (direction > 0) {
        showLoadingLabel();
    }
    const int generation = doorGeneration_;
    // The next step runs from a separate action of the scene, not from inside the door's own
    // action, which a new slide would stop.
    runAction(engine::Sequence::create(engine::DelayTime::create(kDoorPause),
                                       engine::CallFunc::create([this, direction, generation] {
                                           if (generation != doorGeneration_) {
                                               return;
                                           }
                                           if (direction > 0) {
                                               afterDoorsClosed();
                                           } else {
                                               afterDoorsOpened();
                                           }
                                       })));
}

void BaseScene::afterDoorsClosed()
{
    removeTouchBlock();
    BaseScene* next = buildNextScene(true);
    if (next == nullptr) {
        // Give the change up: open the doors again on this screen and bring the music back.
        engine::Log::error("BaseScene", "the next screen could not be built behind the doors; reopening");
        removeLoadingLabel();
        // The fade has to end before the volume is put back, or its next tick would lower it
        // again. With the music kept no fade has set the restore value, so it is still -1 and the
        // volume is not touched.
        stopBGMFade();
        if (fadeRestoreVolume_ >= 0) {
            (void)SoundManager::getInstance()->setSoundBGMVolume(fadeRestoreVolume_);
            fadeRestoreVolume_ = -1;
        }
        reopening_ = true;
        // _changingScene stays set while the doors reopen; afterDoorsOpened clears it and, because
        // of reopening_, skips the entry sequence.
        startLoadingAnimOpen();
        return;
    }
    enterNextScene(next);
}

void BaseScene::afterDoorsOpened()
{
    removeTouchBlock();
    // Cleared before changedScene, because checkAlarm shows nothing while a change is marked as
    // running.
    _changingScene = false;
    if (reopening_) {
        // This screen never left: its entry has already run.
        reopening_ = false;
        return;
    }
    changedScene();
}

void BaseScene::showLoadingLabel()
{
    removeLoadingLabel();
    if (doors_.empty()) {
        return;
    }
    loadingLabel_ = engine::Label::createWithTTF("読み込み中", "TT_Greco-DB.ttf", 36.0f);
    if (loadingLabel_ == nullptr) {
        return;
    }
    loadingLabel_->setColor(engine::Color3B::BLACK);
    const engine::Rect door = doors_.front().door->getBoundingBox();
    const engine::Size label = loadingLabel_->getContentSize();
    // Bottom left corner of the first door, above the platform's bottom margin. With the door's
    // corner at 0, 0, a margin of 34 and a label of 180 by 40, the centre lands at 96, 66.
    loadingLabel_->setPosition(door.getMinX() + label.width / 2.0f + 6.0f,
                               door.getMinY() + AppNativePlatform::getMargin().bottom + label.height / 2.0f + 12.0f);
    addChild(loadingLabel_, kZDoors);
}

void BaseScene::removeLoadingLabel()
{
    if (loadingLabel_ != nullptr) {
        loadingLabel_->removeFromParent();
        loadingLabel_ = nullptr;
    }
}

// --- touch block ----------------------------------------------------------------------

void BaseScene::addTouchBlock()
{
    // At most one block exists at a time: starting a slide while another runs replaces the old
    // block, so a single removal is enough.
    removeTouchBlock();
    MenuEx* block = createTouchBlock();
    if (block != nullptr) {
        addChild(block, kZTouchBlock);
        touchBlock_.reset(block);
    }
}

void BaseScene::removeTouchBlock()
{
    if (touchBlock_) {
        touchBlock_->removeFromParent();
        touchBlock_.reset();
    }
}

// --- music ------------------------------------------------------------------------------

bool BaseScene::playBGM(const std::string& name)
{
    if (name.empty()) {
        return false;
    }
    // A fade still running on this screen would go on lowering the volume under the new track.
    // With an empty name the function has already returned, and such a fade continues.
    stopBGMFade();
    return SoundManager::getInstance()->playBGM(name, true, false);
}

bool BaseScene::readyBGM(const std::string& name)
{
    if (name.empty()) {
        return false;
    }
    stopBGMFade();
    return SoundManager::getInstance()->readyBGM(name);
}

void BaseScene::startBGMFade()
{
    fadeStartTime_ = static_cast<int64_t>(Util::currentTimeMillis());
    // Takes the volume of this moment as both the start and the value to restore. Called in the
    // middle of a fade, it would take the lowered volume for the original.
    fadeStartVolume_ = SoundManager::getInstance()->getSoundBGMVolume();
    fadeRestoreVolume_ = fadeStartVolume_;
    // At volume 0 there is nothing to fade and no timer starts.
    if (fadeStartVolume_ > 0) {
        schedule([this](float dt) { timerBGMFade(dt); }, 0.01f, kFadeTimerKey);
    }
}

void BaseScene::stopBGMFade()
{
    // Leaves the volume wherever the fade had brought it, and keeps fadeRestoreVolume_ for
    // afterDoorsClosed.
    unschedule(kFadeTimerKey);
    fadeStartTime_ = 0;
    fadeStartVolume_ = 0;
}

void BaseScene::timerBGMFade(float /*dt*/)
{
    const int64_t elapsed = static_cast<int64_t>(Util::currentTimeMillis()) - fadeStartTime_;
    // Progress follows the clock and not the number of ticks, so late ticks do not lengthen the
    // fade. From volume 80, 100 ms give 0.25 and volume 60, and 400 ms give 0. A clock set back
    // counts as no progress.
    const double progress = std::clamp(static_cast<double>(elapsed) / static_cast<double>(kFadeMillis), 0.0, 1.0);
    const int volume = fadeStartVolume_ - static_cast<int>(progress * static_cast<double>(fadeStartVolume_));
    (void)SoundManager::getInstance()->setSoundBGMVolume(std::max(volume, 0));
    if (elapsed >= kFadeMillis) {
        stopBGMFade();
    }
}

// --- other shared operations --------------------------------------------------------------

void BaseScene::stopAllNodeActions()
{
    // Scheduled alarm notices and the steps of a door slide are actions too, so they are dropped
    // with the rest and a slide stopped here never reports its end.
    stopAllActions();
    stopAllNodeActions(getChildren());
}

void BaseScene::stopAllNodeActions(const engine::Vector<engine::Node*>& nodes)
{
    for (engine::Node* node : nodes) {
        node->stopAllActions();
        stopAllNodeActions(node->getChildren());
    }
}

SpriteEx* BaseScene::createBG(picojson::object& element, const char* picture)
{
    SpriteEx* image = SpriteEx::createFromSettingJsonKeyScale(element, engine::Size::ZERO);
    if (image == nullptr) {
        return nullptr;
    }
    if (picture != nullptr) {
        (void)image->changeTextureFromFile(picture);
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float width = image->layoutRect.size.width;
    const float height = image->layoutRect.size.height;
    // Only the height decides the scale, so the sides may be cut off or left open. With 600 by
    // 1200 visible, a picture of 750 by 1000 is scaled by 1.2 to 900 wide and placed at x -150;
    // one 400 wide becomes 480 and starts at 60. A height of zero keeps the width unscaled.
    const float scale = height > 0.0f ? visible.height / height : 1.0f;
    image->updateRect(engine::Rect((visible.width - width * scale) / 2.0f, 0.0f, width * scale, visible.height));
    return image;
}

// --- touches --------------------------------------------------------------------------------

bool BaseScene::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    // Answers true without asking the receiver when none is set or a door change is running.
    if (touchCallback_ == nullptr || _changingScene) {
        return true;
    }
    return touchCallback_->onTouchBeganOrigin(touch, event);
}

void BaseScene::onTouchMoved(engine::Touch* touch, engine::Event* event)
{
    if (touchCallback_ != nullptr && !_changingScene) {
        touchCallback_->onTouchMovedOrigin(touch, event);
    }
}

void BaseScene::onTouchEnded(engine::Touch* touch, engine::Event* event)
{
    // Each event is tested on its own, so a receiver cannot count on pairs: a touch that began
    // before a door change and ends during it is never reported as ended, nor as cancelled.
    if (touchCallback_ != nullptr && !_changingScene) {
        touchCallback_->onTouchEndedOrigin(touch, event);
    }
}

void BaseScene::onTouchCancelled(engine::Touch* touch, engine::Event* event)
{
    if (touchCallback_ != nullptr && !_changingScene) {
        touchCallback_->onTouchCancelledOrigin(touch, event);
    }
}
