// The home screen's background by time of day with its cross-fade, the alarm banner
// that slides in over modes that must not be interrupted, and the notices shown
// once after entry.
#include "home/MainScene.h"

#include "core/AppNativeAlarm.h"
#include "core/AppNativePlatform.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Director.h"
#include "engine/text/Label.h"
#include "save/SVCostume.h"
#include "save/SVFirstFlag.h"
#include "ui/DialogLayer.h"
#include "ui/SpriteEx.h"

#include <cstdio>

namespace {

// The old picture takes this long to fade out in updateBG; the new one is already in place beneath
// it from the start.
constexpr float kFadeSeconds = 1.0f;
// The slide runs twice and the stay once, so a banner is up for 0.5 + 3 + 0.5 = 4 seconds, and
// during that time startInterruptBanner refuses a second one.
constexpr float kBannerSlide = 0.5f;
constexpr float kBannerStay = 3.0f;
constexpr float kBannerFontSize = 32.0f;

// Every kind other than 0 and 1 gets the last word, negative ones too, so a caller has to rule out
// "no alarm" first, as startInterruptBanner does.
const char* alarmWord(int kind)
{
    switch (kind) {
    case 0:
        return "起床";
    case 1:
        return "外出";
    default:
        return "就寝";
    }
}

} // namespace

int MainScene::getBGNum(const picojson::object& timeOfDay)
{
    static const char* const keys[] = {"day", "noon", "night"};
    const int zone = Util::getTimeZone();
    // A zone outside 0 to 2 is read as "day", so the index never leaves the array. The object must
    // hold the key as a number: a missing key makes at() throw.
    return static_cast<int>(timeOfDay.at(keys[zone >= 0 && zone <= 2 ? zone : 0]).get<double>());
}

std::string MainScene::bgFileName(int number)
{
    picojson::object& bg = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_MAIN)->at("bg").get<picojson::object>();
    char digits[16];
    // The number is padded to three digits, so 7 puts "007" in place of "<R>" in the name
    // template, while a number above 999 keeps all its digits.
    std::snprintf(digits, sizeof digits, "%03d", number);
    return Util::stringReplace(bg.at("name_temp").get<std::string>(), "<R>", digits);
}

bool MainScene::updateBG(int number)
{
    // Asking for the background already shown changes nothing, so the method can be called
    // repeatedly without restarting a fade. A negative number is refused because -1 in bgNumber
    // means that no background exists yet.
    if (number < 0 || number == bgNumber) {
        return false;
    }
    picojson::object& bg =
        JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_MAIN)->at("bg").get<picojson::object>();
    picojson::object& element = bg.at("template").get<picojson::object>();
    // The first background appears at once, as there is nothing to fade from. If it cannot be
    // built, bgNumber stays negative and the next call tries again from here.
    if (bgNumber < 0) {
        bgSprite = BaseScene::createBG(element, bgFileName(number).c_str());
        if (bgSprite == nullptr) {
            return false;
        }
        addChild(bgSprite, kZBackground);
    } else {
        // The cross-fade uses two sprites: the overlay repeats the old picture and fades out,
        // while bgSprite switches to the new file straight away. Going from 1 to 2, the overlay
        // shows 001 and fades from 255 to 0 over bgSprite with 002. Without an overlay the picture
        // changes with no fade.
        SpriteEx* overlay = BaseScene::createBG(element, bgFileName(bgNumber).c_str());
        if (overlay != nullptr) {
            // A fade still running gives way to the new one.
            if (bgFadeSprite != nullptr) {
                bgFadeSprite->removeFromParent();
            }
            addChild(overlay, kZBackground);
            bgFadeSprite = overlay;
            bgFadeNumber = bgNumber;
            overlay->setOpacity(255);
            overlay->runAction(engine::Sequence::create(engine::FadeTo::create(kFadeSeconds, 0),
                                                        engine::CallFunc::create([this, overlay] {
                                                            // The fields are cleared only while they still refer
                                                            // to this overlay, so the end of an older fade
                                                            // cannot wipe the record of a newer one.
                                                            if (bgFadeSprite == overlay) {
                                                                bgFadeSprite = nullptr;
                                                                bgFadeNumber = -1;
                                                            }
                                                            overlay->removeFromParent();
                                                        })));
        }
        (void)bgSprite->changeTextureFromFile(bgFileName(number));
    }
    bgNumber = number;
    return true;
}

// Returns true when a banner was started and also when there is no alarm to announce; false means
// that one is already up or that the banner could not be built.
bool MainScene::startInterruptBanner()
{
    if (bannerShowing) {
        return false;
    }
    (void)updateAlarm();
    // The kind is read only after updateAlarm() has run, and a value below zero means that no
    // alarm has been noticed.
    const int kind = BaseScene::_noticedFireType;
    if (kind < 0) {
        return true;
    }
    picojson::object* element = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_MAIN, "main_alarm_banner");
    SpriteEx* banner = element == nullptr ? nullptr : SpriteEx::createFromSettingJsonKeyScale(*element, engine::Size::ZERO);
    if (banner == nullptr) {
        return false;
    }
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float h = banner->layoutRect.size.height;
    const float top = AppNativePlatform::getMargin().top;
    // The banner starts just above the visible area and comes to rest below the top margin. With a
    // visible height of 1000, a banner 100 high and a margin of 40, its centre goes from 1050 down
    // to 910 and back to 1050.
    banner->setPosition(visible.width / 2.0f, visible.height + h / 2.0f);
    addChild(banner, kZBanner);

    const int hour = AppNativeAlarm::getAlarmHour(kind);
    const int minute = AppNativeAlarm::getAlarmMinute(kind);
    char text[128];
    // The minute is padded and the hour is not, so 7 and 5 read "7:05". Both must be known for the
    // time to be shown.
    if (hour >= 0 && minute >= 0) {
        std::snprintf(text, sizeof text, "%d:%02d %s時間になりました", hour, minute, alarmWord(kind));
    } else {
        // A time the alarm store does not know is left out rather than shown as -1.
        std::snprintf(text, sizeof text, "%s時間になりました", alarmWord(kind));
    }
    engine::Label* label = engine::Label::createWithTTF(text, "TT_Greco-DB.ttf", kBannerFontSize);
    label->setColor(engine::Color3B(255, 255, 255));
    // The label is a sibling of the banner, not its child, so it needs the same starting point and
    // a movement of its own. Both use the banner's height h below, which keeps them together.
    label->setPosition(banner->getPosition());
    addChild(label, kZBanner);

    // Counts the nodes still moving. It reaches 2 here, and each node takes one off when it
    // leaves, so bannerShowing falls only after the second has gone.
    bannerNodeCount = 0;
    for (engine::Node* node : {static_cast<engine::Node*>(banner), static_cast<engine::Node*>(label)}) {
        ++bannerNodeCount;
        const float x = node->getPositionX();
        node->runAction(engine::Sequence::create(
            engine::MoveTo::create(kBannerSlide, engine::Vec2(x, visible.height - top - h / 2.0f)),
            engine::DelayTime::create(kBannerStay), engine::MoveTo::create(kBannerSlide, engine::Vec2(x, visible.height + h / 2.0f)),
            engine::CallFunc::create([this, node] {
                node->removeFromParent();
                if (--bannerNodeCount <= 0) {
                    bannerShowing = false;
                }
            })));
    }
    bannerShowing = true;
    (void)SoundManager::getInstance()->playSE(SoundManager::SE_DECIDE);
    return true;
}

// --- start-up notices ----------------------------------------------------------------

void MainScene::checkAlert()
{
    // The queue is rebuilt from the saved state, with the alarm notice ahead of the costume
    // notice. Nothing is shown until checkShowAlert is called.
    alertQueue.clear();
    if (!SVFirstFlag::getInstance()->get("android_set_alarm")) {
        alertQueue.push_back(DIALOG_ALARM_RESET);
    }
    std::vector<int> ids;
    if (SVCostume::getInstance()->getNoticeCostume(&ids) && !ids.empty()) {
        alertQueue.push_back(DIALOG_UNLOCK_COSTUME);
    }
}

// Shows the notice at the front but leaves it in the queue; it is taken off by nextShowAlert,
// which onDialogClosed calls once the player has answered. The result tells whether a dialog came
// up.
bool MainScene::checkShowAlert()
{
    if (alertQueue.empty()) {
        return false;
    }
    DialogLayer* dialog = nullptr;
    const Dialog kind = alertQueue.front();
    if (kind == DIALOG_ALARM_RESET) {
        const std::string message = std::string("この度アプリバージョン 1.2.6の更新内容の影響により、アラームの再設定をお願いいたします。\n") +
                                    "尚、以下手順はいずれかのアラームを「入」にされているお客様が対象です。\n\n" +
                                    "１.　「時刻」タブを開く\n" + "２.　各項目の「入」となっている箇所を「切」にする\n" +
                                    "３.　再度「入」にする\n\n" + "お手数ですが、よろしくお願い申し上げます。";
        dialog = DialogLayer::createOK("アプリバージョン 1.2.5以前から\nアップデートされたお客様へ", message.c_str(), this,
                                       DIALOG_ALARM_RESET);
    } else if (kind == DIALOG_UNLOCK_COSTUME) {
        // The ids are fetched again because the queue holds only the kind of notice, and the
        // costumes may have changed since checkAlert ran.
        std::vector<int> ids;
        (void)SVCostume::getInstance()->getNoticeCostume(&ids);
        dialog = BaseScene::createUnlockCostumeDialog(ids, DIALOG_UNLOCK_COSTUME);
        if (dialog == nullptr) {
            // The costumes went meanwhile; the next notice takes its turn.
            return nextShowAlert();
        }
        // The dialog carries the ids with it, so openUnlockedCostumes later works on exactly the
        // costumes that this notice named.
        dialog->setOption(ids);
        (void)SoundManager::getInstance()->playSE(SoundManager::SE_POINT);
    } else {
        return false;
    }
    if (dialog == nullptr) {
        return false;
    }
    dialog->setTag(kind);
    dialog->setCallback(this);
    dialog->closeOnTouchOutside = false;
    (void)dialog->show();
    return true;
}

// Drops the front notice and shows the one behind it. With alarm and costume queued, closing the
// alarm notice leaves the costume notice in front. This method and checkShowAlert can call each
// other, but each round shortens the queue, so they come to an end.
bool MainScene::nextShowAlert()
{
    if (alertQueue.empty()) {
        return false;
    }
    alertQueue.erase(alertQueue.begin());
    return checkShowAlert();
}

// Shows the costume notice directly, without going through alertQueue. It shares the queued
// notice's dialog id, so closing it runs the same branch of onDialogClosed.
void MainScene::checkUnlockCostume()
{
    std::vector<int> ids;
    (void)SVCostume::getInstance()->getNoticeCostume(&ids);
    DialogLayer* dialog = BaseScene::createUnlockCostumeDialog(ids, DIALOG_UNLOCK_COSTUME);
    if (dialog == nullptr) {
        return;
    }
    dialog->closeOnTouchOutside = false;
    dialog->setCallback(this);
    dialog->setOption(ids);
    (void)dialog->show();
    (void)SoundManager::getInstance()->playSE(SoundManager::SE_POINT);
}
