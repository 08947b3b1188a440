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
    _titleFrame = SpriteEx::createFromSettingJsonKeyScale((*header)["head_title_frame"].get<picojson::object>());
    if (_titleFrame == nullptr) {
        return false;
    }
    const engine::Size frame = _titleFrame->layoutRect.size;
    (void)_titleFrame->updateRect(engine::Rect(0.0f, topInset, frame.width, frame.height));
    _titleFrame->setVisible(!hideFrame);
    addChild(_titleFrame);
    const float left = _titleFrame->getPositionX() - frame.width / 2.0f;
    const float cy = _titleFrame->getPositionY();
    addTitle(key, left, cy);
    addClock(digitImage, colonImage, left + frame.width - 10.0f, cy);
    (void)updateLayout();
    schedule([this](float dt) { updateTimer(dt); }, 0.1f, kTimerKey);
    return true;
}

void SceneHeaderLayer::addTitle(TitleKey key, float left, float cy)
{
    picojson::object& header = *JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "header");
    picojson::array& list = header["titles"].get<picojson::array>();
    // Only the keys the list holds: a key past its end would read outside it.
    if (key < 0 || key > 6 || static_cast<size_t>(key) >= list.size()) {
        return;
    }
    picojson::object& entry = list[static_cast<size_t>(key)].get<picojson::object>();
    SpriteEx* main = SpriteEx::createFromSettingJsonKeyScale(entry["main"].get<picojson::object>());
    SpriteEx* sub = SpriteEx::createFromSettingJsonKeyScale(entry["sub"].get<picojson::object>());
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
        number->setPosition(x, cy);
        (void)number->updateNumber(88);
        addChild(number);
        return number;
    };
    _minutes = twoDigits(right);
    const float minutesWidth = _minutes != nullptr ? _minutes->getContentSize().width : 0.0f;
    _colon = NumberLayer::create(1, engine::Size(4.0f, 1.0f), watch["time_colon"].get<picojson::object>(),
                                 NumberLayer::ALIGN_CENTER, false);
    float colonX = right - minutesWidth + 5.0f;
    if (_colon != nullptr) {
        if (colonImage != nullptr) {
            (void)_colon->changeTextureFromFile(colonImage);
        }
        const float colonWidth = _colon->getContentSize().width;
        colonX = right - minutesWidth - colonWidth / 2.0f + 5.0f;
        _colon->setPosition(colonX, cy);
        (void)_colon->updateNumber(kColonCell);
        addChild(_colon);
        colonX -= colonWidth / 2.0f;
    }
    _hours = twoDigits(colonX + 5.0f);
}

float SceneHeaderLayer::getHeaderPositionBottom() const
{
    if (_titleFrame == nullptr) {
        return 0.0f;
    }
    return _titleFrame->getPositionY() - _titleFrame->layoutRect.size.height / 2.0f;
}

float SceneHeaderLayer::getHeader2DPositionBottom() const
{
    return engine::Director::getInstance()->getVisibleSize().height - getHeaderPositionBottom();
}

bool SceneHeaderLayer::updateLayout()
{
    const Util::Date now(true);
    if (now.hour == _shownHour && now.minute == _shownMinute) {
        return false;
    }
    if (_hours != nullptr) {
        (void)_hours->updateNumber(now.hour);
    }
    if (_minutes != nullptr) {
        (void)_minutes->updateNumber(now.minute);
    }
    _shownHour = now.hour;
    _shownMinute = now.minute;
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
