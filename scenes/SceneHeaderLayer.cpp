/*
 * Builds the header strip of a screen from the "header" entry of the common layout and keeps its
 * clock current. arrangementHeader is the way in: it creates the layer, adds it to the scene and
 * registers it. init places the title frame first, because the title and the clock take their
 * positions from its left edge and centre line. A timer then compares the time with the one last
 * shown and redraws only on a change.
 */
#include "scenes/SceneHeaderLayer.h"

#include "core/AppNativePlatform.h"
#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "scenes/BaseScene.h"
#include "ui/NumberLayer.h"
#include "ui/SpriteEx.h"

namespace {

const char* const kTimerKey = "SceneHeaderLayer.clock";
// The colon sheet's cell that the clock shows.
constexpr int kColonCell = 3;

} // namespace

SceneHeaderLayer* SceneHeaderLayer::create(TitleKey key, bool hideFrame, const char* digitImage,
                                           const char* colonImage)
{
    return engine::createRef<SceneHeaderLayer>(key, hideFrame, digitImage, colonImage);
}

bool SceneHeaderLayer::init(TitleKey key, bool hideFrame, const char* digitImage, const char* colonImage)
{
    if (!Layer::init()) {
        return false;
    }
    picojson::object* header = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "header");
    if (header == nullptr) {
        engine::Log::error("SceneHeaderLayer", "layout_common has no \"header\"");
        return false;
    }
    const float topInset = AppNativePlatform::getMargin().top;
    titleFrame_ = SpriteEx::createFromSettingJsonKeyScale((*header)["head_title_frame"].get<picojson::object>());
    if (titleFrame_ == nullptr) {
        return false;
    }
    const engine::Size frame = titleFrame_->layoutRect.size;
    (void)titleFrame_->updateRect(engine::Rect(0.0f, topInset, frame.width, frame.height));
    // A hidden frame still gives the positions below. The title and the clock are children of this
    // layer, not of the frame, so they stay visible.
    titleFrame_->setVisible(!hideFrame);
    addChild(titleFrame_);
    // The position is the frame's centre: at x 320 with a width of 640, the left edge is 0 and the
    // clock ends at 630.
    const float left = titleFrame_->getPositionX() - frame.width / 2.0f;
    const float cy = titleFrame_->getPositionY();
    addTitle(key, left, cy);
    addClock(digitImage, colonImage, left + frame.width - 10.0f, cy);
    (void)updateLayout();
    // With a tick every 0.1 s a new minute shows almost at once, and the other ticks return early.
    schedule([this](float dt) { updateTimer(dt); }, 0.1f, kTimerKey);
    return true;
}

void SceneHeaderLayer::addTitle(TitleKey key, float left, float cy)
{
    // Dereferenced without a test because init has already found the entry; call this only from
    // there.
    picojson::object& header = *JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "header");
    picojson::array& list = header["titles"].get<picojson::array>();
    // Only the keys the list holds: a key past its end would read outside it.
    if (key < 0 || key > 6 || static_cast<size_t>(key) >= list.size()) {
        return;
    }
    picojson::object& entry = list[static_cast<size_t>(key)].get<picojson::object>();
    SpriteEx* main = SpriteEx::createFromSettingJsonKeyScale(entry["main"].get<picojson::object>());
    SpriteEx* sub = SpriteEx::createFromSettingJsonKeyScale(entry["sub"].get<picojson::object>());
    // Without a main picture the sub picture starts at the left edge. With left 0, a main width of
    // 200 and a sub width of 100, the centres are at 100 and 250.
    float right = left;
    if (main != nullptr) {
        main->setPosition(left + main->layoutRect.size.width / 2.0f, cy);
        addChild(main);
        right = left + main->layoutRect.size.width;
    }
    if (sub != nullptr) {
        sub->setPosition(right + sub->layoutRect.size.width / 2.0f, cy);
        addChild(sub);
    }
}

void SceneHeaderLayer::addClock(const char* digitImage, const char* colonImage, float right, float cy)
{
    picojson::object& header = *JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "header");
    picojson::object& watch = header["watch"].get<picojson::object>();
    // x is the right end of the pair. A null result is passed on, and the later steps allow for
    // it.
    auto twoDigits = [&](float x) {
        NumberLayer* number = NumberLayer::create(2, engine::Size(5.0f, 2.0f),
                                                  watch["time_numbers"].get<picojson::object>(),
                                                  NumberLayer::ALIGN_RIGHT, true);
        if (number == nullptr) {
            return number;
        }
        if (digitImage != nullptr) {
            (void)number->changeTextureFromFile(digitImage);
        }
        // 88 fills both digits until init's first updateLayout puts in the time; the minutes'
        // width is read while it is showing.
        number->setPosition(x, cy);
        (void)number->updateNumber(88);
        addChild(number);
        return number;
    };
    minutes_ = twoDigits(right);
    const float minutesWidth = minutes_ != nullptr ? minutes_->getContentSize().width : 0.0f;
    colon_ = NumberLayer::create(1, engine::Size(4.0f, 1.0f), watch["time_colon"].get<picojson::object>(),
                                 NumberLayer::ALIGN_CENTER, false);
    // Used when there is no colon, so the hours still find a place. With right 600 and minutes 50
    // wide this is 555, and the hours end at 560.
    float colonX = right - minutesWidth + 5.0f;
    if (colon_ != nullptr) {
        if (colonImage != nullptr) {
            (void)colon_->changeTextureFromFile(colonImage);
        }
        const float colonWidth = colon_->getContentSize().width;
        // With a colon 10 wide the centre is 550. Taking off the other half below gives 545, so
        // the hours end at 550.
        colonX = right - minutesWidth - colonWidth / 2.0f + 5.0f;
        colon_->setPosition(colonX, cy);
        (void)colon_->updateNumber(kColonCell);
        addChild(colon_);
        colonX -= colonWidth / 2.0f;
    }
    hours_ = twoDigits(colonX + 5.0f);
}

float SceneHeaderLayer::getHeaderPositionBottom() const
{
    if (titleFrame_ == nullptr) {
        return 0.0f;
    }
    // The y axis points up, so the bottom is the centre less half the height: 900 with a height of
    // 80 gives 860.
    return titleFrame_->getPositionY() - titleFrame_->layoutRect.size.height / 2.0f;
}

float SceneHeaderLayer::getHeader2DPositionBottom() const
{
    // Without a frame this is the full visible height, since the bottom-up edge is then 0.
    return engine::Director::getInstance()->getVisibleSize().height - getHeaderPositionBottom();
}

bool SceneHeaderLayer::updateLayout()
{
    // The clock is read once, so the hour and the minute belong to the same moment.
    const Util::Date now(true);
    if (now.hour == shownHour_ && now.minute == shownMinute_) {
        return false;
    }
    if (hours_ != nullptr) {
        (void)hours_->updateNumber(now.hour);
    }
    if (minutes_ != nullptr) {
        (void)minutes_->updateNumber(now.minute);
    }
    // Remembered even when a number layer is missing, so the next tick does not count as a change
    // again.
    shownHour_ = now.hour;
    shownMinute_ = now.minute;
    return true;
}

void SceneHeaderLayer::updateTimer(float /*dt*/)
{
    (void)updateLayout();
}

SceneHeaderLayer* SceneHeaderManager::arrangementHeader(SceneHeaderLayer::TitleKey key, BaseScene* scene,
                                                        bool hideFrame, const char* digitImage,
                                                        const char* colonImage)
{
    // A null scene or a failed create returns before anything is added or registered.
    if (scene == nullptr) {
        return nullptr;
    }
    SceneHeaderLayer* header = SceneHeaderLayer::create(key, hideFrame, digitImage, colonImage);
    if (header == nullptr) {
        return nullptr;
    }
    scene->addChild(header);
    (void)addHeader(scene, header);
    return header;
}
