// The conversation screen's motion: the questions sliding in, a tapped question
// moving to the middle before the answer, and the read marks.
#include "home/EventControlConverse.h"

#include "core/AppNativePlatform.h"
#include "core/SoundManager.h"
#include "data/DataManager.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "home/MainScene.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

namespace {

constexpr float kEntrySeconds = 0.5f;
constexpr float kEntryShift = 10.0f;
constexpr float kFadeOutSeconds = 0.1f;
constexpr float kToMiddleSeconds = 0.3f;
// Longer than kToMiddleSeconds, so the tapped question has reached the middle before the answer
// hides it.
constexpr float kAnswerDelay = 1.0f;
// About 95 percent of 255, so a resting button lets a little of the background through.
constexpr uint8_t kButtonOpacity = 242;

engine::FiniteTimeAction* slideIn(const engine::Vec2& place, uint8_t opacity)
{
    return engine::Spawn::create(engine::MoveTo::create(kEntrySeconds, place),
                                 engine::FadeTo::create(kEntrySeconds, opacity));
}

// Puts the node beside its place, transparent, and lets it slide back and appear.
void enterFrom(engine::Node* node, const engine::Vec2& place, float shift, uint8_t opacity)
{
    // A fade or move left over from a tap would otherwise go on working against the new slide.
    node->stopAllActions();
    node->setPosition(place.x + shift, place.y);
    node->setOpacity(0);
    node->runAction(slideIn(place, opacity));
}

} // namespace

void EventControlConverse::Choice::setBtn(MenuEx* node)
{
    button = node;
    buttonPos = node->getPosition();
}

void EventControlConverse::Choice::setIcon(SpriteEx* node)
{
    icon = node;
    iconPos = node->getPosition();
}

void EventControlConverse::Choice::setRead(SpriteEx* node)
{
    readMark = node;
    readMarkPos = node->getPosition();
}

// The read mark is left out because a tap hides it but does not move it.
void EventControlConverse::Choice::setDefaultPosition()
{
    button->setPosition(buttonPos);
    icon->setPosition(iconPos);
}

void EventControlConverse::Choice::setMaxOpacity(bool full)
{
    buttonOpacity = full ? 255 : kButtonOpacity;
    iconOpacity = 255;
}

bool EventControlConverse::onChangedScene()
{
    animStartPerform();
    return true;
}

bool EventControlConverse::onEventFinished(EventPlayer* /*player*/, int /*tag*/)
{
    animStartPerform();
    return true;
}

void EventControlConverse::onAlarm(int /*fireType*/, std::string /*voice*/)
{
    (void)scene->startInterruptBanner();
}

// Tells whether the question exists, not whether it had been read before. Both tests are needed,
// as an entry of infos whose row could not be built has no Choice.
bool EventControlConverse::checkAlreadyRead(int index, bool read)
{
    if (index < 0 || index >= static_cast<int>(infos.size()) || choices.count(index) == 0) {
        return false;
    }
    infos[static_cast<std::size_t>(index)].isRead = read;
    return true;
}

// The exception is recognised by address, so except must point into choices and not at a copy.
// Read marks are left alone because their visibility depends on isRead.
void EventControlConverse::setVisibleChoice(bool visible, Choice* except)
{
    for (auto& [index, choice] : choices) {
        if (&choice != except) {
            choice.button->setVisible(visible);
            choice.icon->setVisible(visible);
        }
    }
}

void EventControlConverse::setVisibleUI(bool visible)
{
    setVisibleChoice(visible, nullptr);
    for (engine::Node* node : std::initializer_list<engine::Node*>{speechTitle, closeButton, changeButton}) {
        node->setVisible(visible);
    }
}

void EventControlConverse::animStartPerform()
{
    // The block set here is lifted by the callback at the end of the title's sequence, so stopping
    // that action early would leave touches blocked. The callback holds the scene rather than this
    // object.
    scene->addTouchBlock();
    for (auto& [index, choice] : choices) {
        choice.readMark->setVisible(infos[static_cast<std::size_t>(index)].isRead);
    }
    MainScene* owner = scene;
    speechTitle->stopAllActions();
    speechTitle->setPosition(titlePos_.x + kEntryShift, titlePos_.y);
    speechTitle->setOpacity(0);
    // The title arrives last among equals: its end lets touches through again.
    speechTitle->runAction(engine::Sequence::create(slideIn(titlePos_, 255),
                                                    engine::CallFunc::create([owner] { owner->removeTouchBlock(); })));
    for (auto& [index, choice] : choices) {
        choice.setDefaultPosition();
        enterFrom(choice.button, choice.buttonPos, -kEntryShift, choice.buttonOpacity);
        enterFrom(choice.icon, choice.iconPos, -kEntryShift, choice.iconOpacity);
        enterFrom(choice.readMark, choice.readMarkPos, -kEntryShift, choice.buttonOpacity);
    }
    // Undoes the hiding done by startAnswer when an answer began.
    setVisibleUI(true);
}

float EventControlConverse::speechTitleBottom() const
{
    return titlePos_.y - speechTitle->layoutRect.size.height / 2.0f;
}

void EventControlConverse::clickPlayCallback(engine::Ref* sender)
{
    auto* button = dynamic_cast<MenuEx*>(sender);
    int index = -1;
    // This call both checks the index and marks the question as read, already at the tap. Past it
    // the index is known to be in choices, so the lookup below cannot insert an empty entry.
    if (button == nullptr || !button->getOptionValue(&index) || !checkAlreadyRead(index, true)) {
        return;
    }
    Choice& asked = choices[index];
    for (auto& [other, choice] : choices) {
        choice.readMark->setVisible(false);
        if (&choice != &asked) {
            choice.button->runAction(engine::FadeTo::create(kFadeOutSeconds, 0));
            choice.icon->runAction(engine::FadeTo::create(kFadeOutSeconds, 0));
        }
    }
    speechTitle->runAction(engine::FadeTo::create(kFadeOutSeconds, 0));
    (void)SoundManager::getInstance()->playSE(SoundManager::SE_DECIDE);
    // Stays in force through the movement and the wait, until startAnswer removes it; a second tap
    // cannot start another answer meanwhile.
    scene->addTouchBlock();

    const float bottom = AppNativePlatform::getMargin().bottom;
    // Halfway between the bottom margin and the title's lower edge: with 20 and 420 the middle is
    // 220. A button at 300 then gets a rise of -80, and the icon moves by the same distance, which
    // keeps the two level.
    const float middle = bottom + (speechTitleBottom() - bottom) / 2.0f;
    const float rise = middle - asked.button->getPositionY();
    asked.button->runAction(engine::MoveTo::create(kToMiddleSeconds, engine::Vec2(asked.button->getPositionX(), middle)));
    asked.icon->runAction(engine::MoveBy::create(kToMiddleSeconds, engine::Vec2(0.0f, rise)));
    later(kAnswerDelay, [this, index] { startAnswer(index); });
}

void EventControlConverse::startAnswer(int index)
{
    picojson::object* row =
        DataManager::getInstance()->eventManager.getEventFromAction(infos[static_cast<std::size_t>(index)].actionName);
    // Once the answer runs, the questions are hidden; onEventFinished brings them back through
    // animStartPerform.
    if (row != nullptr && scene->eventPlayer && scene->eventPlayer->startEvent(row, TAG_ANSWER, true)) {
        setVisibleUI(false);
    }
    // Reached whether or not the event started, to match the block from clickPlayCallback.
    scene->removeTouchBlock();
}
