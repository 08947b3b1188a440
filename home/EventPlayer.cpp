/*
 * Runs an event script as a chain of callbacks and one-shot timers rather than a loop. startEvent
 * parses the row and starts the first step; the end of its voice, or a short timer in its place,
 * leads through voiceFinishCallBack and an optional wait to endSubEvent, which starts the next
 * step. Alongside, startDetail applies the pose and face changes, and a pose cross-fade postpones
 * what follows until the display reports back. stepStarted tells whether that report must start
 * the step or only carry on with its change. When the steps run out, a timer or the hidden balloon
 * leads to endAfterEvent, which tells the owner.
 */
#include "home/EventPlayer.h"

#include "core/SoundManager.h"
#include "data/DataManager.h"
#include "save/SVOption.h"
#include "scenes/BaseScene.h"

namespace {

constexpr int kPlayerZ = 2;
constexpr float kEndWithoutSerifSeconds = 0.5f;
// A voice that cannot play ends this soon, as if it had been silent.
constexpr float kVoiceMissingSeconds = 0.01f;
constexpr const char* kWaitEventKey = "event.wait_event";
constexpr const char* kChangeTimeKey = "event.change_time";
constexpr const char* kWaitEventEndKey = "event.wait_event_end";
constexpr const char* kVoiceMissingKey = "event.voice_missing";

} // namespace

// The shared cell holds the player's address. Voice callbacks keep only a weak reference to it, so
// a sound that outlasts the player does not keep the cell alive.
EventPlayer::EventPlayer() : self_(std::make_shared<EventPlayer*>(this)) {}

EventPlayer::~EventPlayer()
{
    *self_ = nullptr;
    // Another player may have taken over the display since then, and its registration must
    // survive.
    if (characterLayer && characterLayer->callback == this) {
        characterLayer->callback = nullptr;
    }
}

EventPlayer* EventPlayer::create(BaseScene* scene, Callback* owner, CharacterLayer* layer)
{
    return engine::createRef<EventPlayer>(scene, owner, layer);
}

bool EventPlayer::init(BaseScene* scene, Callback* owner, CharacterLayer* layer)
{
    if (!Node::init()) {
        return false;
    }
    callback = owner;
    if (layer != nullptr) {
        layer->callback = this;
    }
    characterLayer.reset(layer);
    if (scene != nullptr) {
        scene->addChild(this, kPlayerZ);
    }
    return true;
}

bool EventPlayer::startEvent(picojson::object* row, int eventTag, bool withUi)
{
    if (!characterLayer) {
        return false;
    }
    tag = eventTag;
    showUi = withUi;
    // The running event is stopped even if the new row then proves unusable. Its timers must go
    // before the script is replaced, or they would act on the new steps.
    stopEvent();
    if (row == nullptr || !player.set(*row)) {
        return false;
    }
    if (!startSubEvent(player.getEvent())) {
        return false;
    }
    if (showUi && characterLayer->serifRectIndex < 0) {
        characterLayer->setVisibleEventUI(true);
    }
    playing = true;
    return true;
}

bool EventPlayer::startSubEvent(Event* step)
{
    stepStarted = false;
    if (step == nullptr) {
        return false;
    }
    // A result of 1 leaves stepStarted false, so onCharacterFadeChanged calls this method again
    // for the same step and the voice starts only after the fade.
    if (startDetail(step->getDetail()) != 0) {
        return true;
    }
    stepStarted = true;
    playVoice(step->sound);
    characterLayer->startEvent(step->voiceText, showUi);
    return true;
}

int EventPlayer::startDetail(const Detail* detail)
{
    if (detail == nullptr) {
        return -1;
    }
    // A change that names only one of the two keeps the other as it is.
    const std::string pose = detail->pose.empty() ? characterLayer->nowPose : detail->pose;
    const std::string face = detail->face.empty() ? characterLayer->nowFace : detail->face;
    if (characterLayer->change(pose, face)) {
        return 1;
    }
    // 1500 ms becomes 1.5 s. During a fade the return above skips this, and onCharacterFadeChanged
    // comes back here afterwards, so the fade does not eat into the holding time.
    if (detail->timeMs > 0) {
        scheduleOnce([this](float dt) { timerChangeTime(dt); }, static_cast<float>(detail->timeMs) / 1000.0f,
                     kChangeTimeKey);
    }
    return 0;
}

void EventPlayer::onCharacterFadeChanged(CharacterLayer* /*layer*/)
{
    Event* step = player.getEvent();
    if (step == nullptr) {
        return;
    }
    // In mid-step only the change is resumed; going through startSubEvent would play the voice
    // again.
    if (stepStarted) {
        startDetail(step->getDetail());
    } else {
        startSubEvent(step);
    }
}

void EventPlayer::timerChangeTime(float /*dt*/)
{
    endDetail();
}

void EventPlayer::endDetail()
{
    if (Event* step = player.getEvent()) {
        startDetail(step->nextCursor());
    }
}

void EventPlayer::playVoice(const std::string& sound)
{
    SoundManager* sounds = SoundManager::getInstance();
    std::weak_ptr<EventPlayer*> weak = self_;
    auto finished = [weak](int /*soundId*/, const std::string& /*path*/) {
        if (auto self = weak.lock(); self && *self != nullptr) {
            (*self)->voiceFinishCallBack();
        }
    };
    bool started = false;
    if (!sound.empty()) {
        sounds->stopVoice();
        started = sounds->playVoice(DataManager::getInstance()->nowCharaID, sound, finished);
    }
    if (!started) {
        // No finish report would ever come: the step goes on as after a silent voice.
        scheduleOnce([this](float) { voiceFinishCallBack(); }, kVoiceMissingSeconds, kVoiceMissingKey);
        return;
    }
    // Music drops to three quarters of the player's setting, truncated: 50 becomes 37.
    // musicLowered_ lets stopEvent restore it when the voice is cut off.
    setBGMVolume(static_cast<int>(static_cast<float>(SVOption::getInstance()->getBGMVol()) * 0.75f));
    musicLowered_ = true;
}

void EventPlayer::setBGMVolume(int volume)
{
    if (!keepBGMVolume) {
        SoundManager::getInstance()->setSoundBGMVolume(volume);
    }
}

void EventPlayer::voiceFinishCallBack()
{
    // A report that arrives after endAfterEvent must not move an ended script on.
    if (!playing) {
        return;
    }
    musicLowered_ = false;
    setBGMVolume(SVOption::getInstance()->getBGMVol());
    characterLayer->endEvent(true, false);
    const Event* step = player.getEvent();
    const int wait = step != nullptr ? step->waitMs : 0;
    if (wait < 1) {
        endSubEvent();
    } else {
        scheduleOnce([this](float dt) { timerWaitEvent(dt); }, static_cast<float>(wait) / 1000.0f, kWaitEventKey);
    }
}

void EventPlayer::timerWaitEvent(float /*dt*/)
{
    endSubEvent();
}

void EventPlayer::endSubEvent()
{
    // With two steps the cursor goes 0, 1, 2. At 2 there is no step, so startSubEvent clears
    // stepStarted and returns false, and the closing part follows.
    if (startSubEvent(player.nextCursor())) {
        return;
    }
    SoundManager::getInstance()->stopVoice();
    characterLayer->endEvent(false, false);
    // While isSerif is set, the end comes through onCharacterHiddenSerif instead of this timer.
    if (!characterLayer->isSerif) {
        scheduleOnce([this](float dt) { timerWaitEventEnd(dt); }, kEndWithoutSerifSeconds, kWaitEventEndKey);
    }
}

void EventPlayer::onCharacterHiddenSerif(CharacterLayer* /*layer*/)
{
    if (!stepStarted) {
        endAfterEvent(true);
    }
}

void EventPlayer::timerWaitEventEnd(float /*dt*/)
{
    endAfterEvent(true);
}

void EventPlayer::endAfterEvent(bool notify)
{
    if (characterLayer) {
        characterLayer->setVisibleEventUI(false);
    }
    // The state is cleared before the owner is told, so an event started from inside the callback
    // keeps its own playing and showUi.
    playing = false;
    showUi = false;
    if (notify && callback != nullptr) {
        callback->onEventFinished(this, tag);
    }
}

void EventPlayer::stopEvent()
{
    unschedule(kWaitEventKey);
    unschedule(kChangeTimeKey);
    unschedule(kWaitEventEndKey);
    unschedule(kVoiceMissingKey);
    SoundManager::getInstance()->stopVoice();
    if (musicLowered_) {
        musicLowered_ = false;
        setBGMVolume(SVOption::getInstance()->getBGMVol());
    }
    if (characterLayer) {
        characterLayer->endEvent(true, true);
    }
}

bool EventPlayer::endEvent(bool notify)
{
    stopEvent();
    endAfterEvent(notify);
    return true;
}

bool EventPlayer::possibleTouchEvent(const engine::Vec2& point) const
{
    return characterLayer && !characterLayer->isFading && characterLayer->collisionCharacter(point) && !showUi;
}

void EventPlayer::startZoom(float scale, int zoomTag)
{
    // Zooms and scripts share this field; onCharacterZoomed reports it through the same
    // onEventFinished, so the owner tells them apart by tag alone.
    tag = zoomTag;
    if (characterLayer) {
        characterLayer->startZoom(scale);
    }
}

void EventPlayer::onClickCharacterEventSkip(CharacterLayer* /*layer*/)
{
    endEvent(true);
    SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL);
}

void EventPlayer::onCharacterZoomed(CharacterLayer* /*layer*/)
{
    if (callback != nullptr) {
        callback->onEventFinished(this, tag);
    }
}
