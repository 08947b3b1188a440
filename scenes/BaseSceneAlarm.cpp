// The alarm notice any screen shows: the noted alarm, its voice, the notice and
// snooze dialogs, the return to the foreground and the registrations kept current.
#include "scenes/BaseScene.h"

#include "alarm/AlarmCommon.h"
#include "core/FirebaseManager.h"
#include "core/SoundManager.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "save/SVOption.h"
#include "scenes/SceneFactory.h"
#include "ui/DialogLayer.h"

#include <charconv>
#include <cstdio>
#include <vector>

// Turns a fired alarm into a voice and a dialog on a screen and carries the user's answer on.
// updateAlarm notes the kind, checkAlarm schedules execAlarm as an action, and clickAlarmNotice
// either registers a snooze and shows a waiting dialog or hands over to answerAlarmPositive. These
// steps share the four statics here, which belong to no single screen. Separately,
// checkAlarmAutoSet and updateAlarmSet walk the alarms in priority order and register or cancel
// them with the Android part.
int BaseScene::_noticedFireType = -1;
bool BaseScene::_noticedAlarm = false;
bool BaseScene::_waitingSnoozeNotice = false;
bool BaseScene::_resumeSnoozeNoticed = false;

namespace {

constexpr int kAlarmKinds = 3;

struct NoticeTexts {
    const char* title;
    const char* snoozeTitle;
    const char* positive;
    const char* snooze;
};

// Indexed by the alarm kind, so the rows must stay in kind order. Raising kAlarmKinds without
// adding a row would compile and leave null texts for the new kind.
const NoticeTexts kNoticeTexts[kAlarmKinds] = {
    {"起床時間になりました", "起床時間になりました", "起きる", "もう少し…"},
    {"外出時間になりました", "支度はできましたか？", "準備万端！", "まだ"},
    {"就寝時間になりました", "就寝時間になりました", "おやすみ", "まだ寝ない"},
};

// The download flow's dialog ids.
constexpr int kFlowDialogFirst = 1000;
constexpr int kFlowDialogLast = 1024;

// Guards every index into kNoticeTexts: 0, 1 and 2 pass, -1 (none noted) and 3 do not.
bool validKind(int kind)
{
    return kind >= 0 && kind < kAlarmKinds;
}

// Splits the priority string at the slashes, so "2/0/1" gives 2, 0, 1. An alarm the string leaves
// out is passed over by both functions that walk this list.
std::vector<int> alarmOrder()
{
    std::vector<int> order;
    (void)Util::splitVector(&order, AppNativeAlarm::getAlarmOrderPriority(), "/");
    return order;
}

// The leading integer of an option string, -1 without one.
int leadingInt(const std::string& text)
{
    int value = -1;
    // Parsing stops at the first character that is no digit, so the notice's option "2/" gives 2.
    // Text without a leading number, or a number too large for an int, gives -1, which validKind
    // then rejects.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end != text.data() ? value : -1;
}

// Registers the alarm with the voice and group of the notice event of its next ring
// date; without such an event, with no voice and group -1.
bool registerWithNoticeEvent(int alarm)
{
    const int hour = AppNativeAlarm::getAlarmHour(alarm);
    const int minute = AppNativeAlarm::getAlarmMinute(alarm);
    const int snooze = AppNativeAlarm::getAlarmSnooze(alarm);
    // The time and snooze come from the Android part, but the weekdays come from the save data;
    // both are needed to work out the next ring date.
    AlarmCommon::_tagEditCommonInfo common;
    AlarmCommon::copyEditCommonInfoFromSaveData(&common);
    Util::Date date;
    // A date the Android part cannot give would choose the event of no day at all.
    if (!date.setFormat(AppNativeAlarm::getAlarmHowManyDate(hour, minute, common.weekMask), "/")) {
        date = Util::Date(true);
    }
    DataManager* data = DataManager::getInstance();
    EventManager::_tagResult result;
    picojson::object* event = data->getAlarmNoticeEvent(alarm, &result, &date);
    const std::string voice = event != nullptr ? DataManager::getAlarmVoiceNoticeEvent(*event) : std::string();
    const int group = event != nullptr ? result.group : -1;
    // An empty voice is passed as null. The volume is that of the character current at this
    // moment, so a change of character reaches an alarm only when it is registered again.
    return AppNativeAlarm::setAlarm(alarm, hour, minute, snooze, voice.empty() ? nullptr : voice.c_str(),
                                    common.weekMask, group, SVOption::getInstance()->getCharaVol(data->nowCharaID));
}

} // namespace

// --- callbacks of the Android part ------------------------------------------------------

void BaseScene::onAlarm(int /*kind*/, std::string /*voice*/, bool /*flag*/)
{
    // The arguments are ignored: the kind is read again through updateAlarm. The check is forced,
    // so an alarm whose notice was already scheduled, such as a returning snooze, is shown again.
    runAction(engine::Sequence::create(engine::DelayTime::create(kDoorPause),
                                       engine::CallFunc::create([this] { checkAlarm(true, false); })));
}

void BaseScene::onReceiveResumeAlarm() {}

void BaseScene::sceneResume(engine::EventCustom* /*event*/)
{
    FirebaseManager::sendAppliResume();
    AppNativeAlarm::updateNotificationPermission();
    DataManager* data = DataManager::getInstance();
    (void)data->updateDiffBoot();
    (void)data->saveCharaBootDate();
    updateAlarm();
    checkSituation();
    // With nothing noted, an unforced check is enough. A noted alarm that has not been reset goes
    // on to onAlarm below, so its notice comes back on a return to the foreground unless a snooze
    // is being awaited.
    if (_noticedFireType < 0) {
        checkAlarm(false, false);
        return;
    }
    const int kind = _noticedFireType;
    if (_waitingSnoozeNotice && AppNativeAlarm::isSetSnoozeAlarm(kind)) {
        // The awaited snooze is announced once its time has come, and once per wait.
        if (AppNativeAlarm::checkPastDateSnooze(kind) < 1 || _resumeSnoozeNoticed) {
            // Unforced, so it stays quiet as long as _noticedAlarm is set, and the waiting dialog
            // is left alone.
            checkAlarm(false, false);
            return;
        }
        _resumeSnoozeNoticed = true;
    }
    onAlarm(kind, "", false);
}

// --- the noted alarm ----------------------------------------------------------------------

int BaseScene::updateAlarm()
{
    AppNativeAlarm::updateAlarm();
    // The first alarm wins: while a kind is noted, a later fire type is not taken over. With 0
    // noted, a fired 2 is not read until resetNoticedAlarm has put the kind back to -1.
    if (_noticedFireType < 0) {
        const int fired = AppNativeAlarm::getAlarmFireType();
        _noticedFireType = validKind(fired) ? fired : -1;
    }
    return _noticedFireType;
}

void BaseScene::checkAlarm(bool force, bool noVoice)
{
    updateAlarm();
    // Leaves before _noticedAlarm is set, so an alarm that arrives during a door change or a hold
    // is not used up and a later check can still show it.
    if (_changingScene || alarmHold) {
        return;
    }
    if (_noticedFireType >= 0 && (force || !_noticedAlarm)) {
        const int kind = _noticedFireType;
        runAction(engine::Sequence::create(
            engine::DelayTime::create(kDoorPause),
            engine::CallFunc::create([this, kind, noVoice] { execAlarm(kind, noVoice); })));
        // Set when the notice is scheduled, not when it appears, so a second unforced check within
        // the pause does not queue another one.
        _noticedAlarm = true;
    }
}

void BaseScene::resetNoticedAlarm()
{
    _noticedAlarm = false;
    _resumeSnoozeNoticed = false;
    _noticedFireType = -1;
    _waitingSnoozeNotice = false;
    // The Android part's fire type must be cleared along with the static; otherwise the next
    // updateAlarm could note the same alarm again.
    AppNativeAlarm::resetAlarmFireType();
    cancelSnoozeAlarms();
}

void BaseScene::cancelSnoozeAlarms()
{
    for (int alarm = 0; alarm < kAlarmKinds; ++alarm) {
        if (AppNativeAlarm::checkPastDateSnooze(alarm) != 0 && AppNativeAlarm::checkPastDate(alarm) > 0) {
            AppNativeAlarm::cancelSnoozeAlarm(alarm);
        }
    }
}

// --- voice and dialogs ----------------------------------------------------------------------

void BaseScene::execAlarm(int kind, bool noVoice)
{
    if (!validKind(kind)) {
        engine::Log::error("BaseScene", "no alarm notice for kind " + std::to_string(kind));
        return;
    }
    // Comes before the test for an open notice: a repeated alarm speaks again once the last voice
    // has ended, but does not stack a second dialog.
    if (!noVoice && !alarmVoicePlaying_) {
        playAlarmVoice(kind);
    }
    // Looks only for the notice's tag. The snooze waiting dialog has its own, so a returning
    // snooze passes here and the waiting dialog is closed with the other modals.
    if (DialogLayer::isShowDialog(kTagAlarmNotice)) {
        return;
    }
    closeModalsForNotice();
    _waitingSnoozeNotice = false;

    const NoticeTexts& texts = kNoticeTexts[kind];
    const int snooze = AppNativeAlarm::getAlarmSnooze(kind);
    std::string message;
    // Without a snooze the notice has one button and no message. With kind 1 and a snooze of 5 it
    // takes the snooze title, adds the "まだ" button and says the alarm comes in 5 minutes.
    if (snooze >= 1) {
        char text[256];
        std::snprintf(text, sizeof(text), "※「%s」を選択すると、\n%d分後にアラームが届きます", texts.snooze, snooze);
        message = text;
    }
    DialogLayer* notice = DialogLayer::create(snooze >= 1 ? texts.snoozeTitle : texts.title, message.c_str(),
                                              texts.positive, snooze >= 1 ? texts.snooze : nullptr, nullptr, nullptr,
                                              0, false, false, engine::Size::ZERO);
    if (notice == nullptr) {
        engine::Log::error("BaseScene", "the alarm notice could not be built");
        return;
    }
    // The kind travels with the dialog as "0/", "1/" or "2/"; clickAlarmNotice reads it back from
    // there when the user asks for a snooze.
    notice->setOption(std::vector<std::string>{std::to_string(kind) + "/", texts.positive});
    showAlarmDialog(notice, kTagAlarmNotice);
    (void)SoundManager::getInstance()->pauseBGM();
}

void BaseScene::playAlarmVoice(int kind)
{
    SoundManager* sound = SoundManager::getInstance();
    (void)sound->stopVoice();
    // Set after the old voice is stopped and before the new one starts, so that an end reported
    // during either call cannot leave the flag wrong.
    alarmVoicePlaying_ = true;
    std::weak_ptr<const bool> alive = liveness_;
    const bool started = sound->playVoice(DataManager::getInstance()->nowCharaID, AppNativeAlarm::getAlarmVoice(kind),
                                          [this, alive](int, const std::string&) {
                                              if (!alive.expired()) {
                                                  alarmVoicePlaying_ = false;
                                              }
                                          });
    // Nothing plays, so nothing will end it: a later alarm must speak.
    if (!started) {
        alarmVoicePlaying_ = false;
    }
}

void BaseScene::closeModalsForNotice()
{
    // A download-flow dialog (its ids, reported to a screen) closes as by a tap
    // outside its frame, which the flow takes as declining or giving up; closed
    // silently, the flow would wait for it for ever.
    std::vector<BaseScene*> hosts{this};
    // The screen that received the alarm need not be the one on top, so the dialogs of both are
    // searched.
    if (BaseScene* active = getActiveScene(); active != nullptr && active != this) {
        hosts.push_back(active);
    }
    for (BaseScene* host : hosts) {
        for (engine::Node* child : host->getChildren()) {
            auto* dialog = dynamic_cast<DialogLayer*>(child);
            if (dialog != nullptr && dialog->isShown() && dialog->closeOnTouchOutside
                && dialog->getDialogId() >= kFlowDialogFirst && dialog->getDialogId() <= kFlowDialogLast
                && dynamic_cast<BaseScene*>(dialog->getCallback()) != nullptr) {
                dialog->close(false);
            }
        }
    }
    // The bonus dialog closes without its report; nothing else would clear this.
    loginBonusDialogOpen_ = false;
    ModalLayer::allClose();
}

void BaseScene::clickAlarmNotice(DialogLayer* dialog, int dialogId, int result)
{
    if (dialogId != 0) {
        return;
    }
    (void)SoundManager::getInstance()->stopVoice();
    alarmVoicePlaying_ = false;
    // Result 0 is the positive answer and goes straight to the end. Any other result asks for a
    // snooze and needs the kind from the dialog's options; without a valid one nothing happens.
    if (result != 0) {
        std::vector<std::string> options;
        if (dialog == nullptr || !dialog->getOptionStrings(&options) || options.empty()) {
            return;
        }
        const int kind = leadingInt(options.front());
        if (!validKind(kind)) {
            return;
        }
        const int minutes = AppNativeAlarm::getAlarmSnooze(kind);
        if (minutes >= 1 && AppNativeAlarm::setSnoozeAlarm(kind, minutes)) {
            showSnoozeWaiting(minutes, kNoticeTexts[kind].positive);
            _resumeSnoozeNoticed = false;
            // The alarm stays noted during the wait. sceneResume reads this flag to tell a pending
            // snooze from an unanswered notice, and execAlarm clears it when the next notice is
            // built.
            _waitingSnoozeNotice = true;
            return;
        }
        // No snooze will come: waiting for one would leave the user stuck.
        engine::Log::warning("BaseScene", "no snooze of " + std::to_string(minutes) + " min for alarm "
                                              + std::to_string(kind) + "; answered as woken");
    }
    answerAlarmPositive();
}

void BaseScene::showSnoozeWaiting(int minutes, const std::string& positive)
{
    char message[128];
    std::snprintf(message, sizeof(message), "%d分後にアラームが届きます", minutes);
    DialogLayer* waiting = DialogLayer::create("待機中です…", message, positive.c_str(), nullptr, nullptr, nullptr, 0,
                                               false, false, engine::Size::ZERO);
    if (waiting == nullptr) {
        engine::Log::error("BaseScene", "the snooze waiting dialog could not be built");
        return;
    }
    showAlarmDialog(waiting, kTagSnoozeWaiting);
}

void BaseScene::showAlarmDialog(DialogLayer* dialog, int tag)
{
    dialog->setTag(tag);
    std::weak_ptr<const bool> alive = liveness_;
    // The dialog's answer may come after this screen is gone, so the liveness token is tested
    // before any member is touched.
    dialog->setSelector([this, alive](DialogLayer* closed, int dialogId, int result) {
        if (!alive.expired()) {
            clickAlarmNotice(closed, dialogId, result);
        }
    });
    dialog->closeOnTouchOutside = false;
    (void)dialog->show(kZAlarmNotice);
}

void BaseScene::answerAlarmPositive()
{
    // On the home screen the music paused by execAlarm is resumed and the hook runs at once. From
    // elsewhere the doors lead home, with the alarm still noted.
    if (SceneFactory::_mainScene.is(getActiveScene())) {
        (void)SoundManager::getInstance()->resumeBGM(true);
        onAlarmSelectedPositive();
        return;
    }
    // The home screen finds the noted alarm and plays the after-alarm event.
    (void)changeScene(SceneFactory::_mainScene.create, true, false);
}

// --- registrations with the Android part --------------------------------------------------

bool BaseScene::checkAlarmAutoSet()
{
    for (int alarm : alarmOrder()) {
        (void)checkAlarmAutoSet(alarm, false);
    }
    return true;
}

// A repeating alarm is registered again for its next ring date. A one-shot alarm is cancelled once
// its time has passed; one still ahead is left as it is and gives false.
bool BaseScene::checkAlarmAutoSet(int alarm, bool force)
{
    if (!force && !AppNativeAlarm::isSetAlarm(alarm)) {
        return false;
    }
    if (!AppNativeAlarm::isAlarmNotRepeat()) {
        return registerWithNoticeEvent(alarm);
    }
    if (AppNativeAlarm::checkPastDate(alarm) > 0) {
        AppNativeAlarm::cancelAlarm(alarm, false);
        return true;
    }
    return false;
}

bool BaseScene::updateAlarmSet()
{
    for (int alarm : alarmOrder()) {
        if (!AppNativeAlarm::isSetAlarm(alarm)) {
            continue;
        }
        // A one-shot alarm still ahead is registered again too; cancelled alone it
        // would never ring.
        const bool oneShotAhead = AppNativeAlarm::isAlarmNotRepeat() && AppNativeAlarm::checkPastDate(alarm) <= 0;
        AppNativeAlarm::cancelAlarm(alarm, false);
        if (oneShotAhead) {
            (void)registerWithNoticeEvent(alarm);
        } else {
            (void)checkAlarmAutoSet(alarm, true);
        }
    }
    return true;
}
