/*
 * Loads a character's layout and face files, builds its player and shows its spoken lines in a
 * window with a label and a skip button. startEvent moves the mouth and fades a line in; endEvent
 * stops the mouth and either holds the line for a while before fading it out or hides it at once.
 * The window and the label fade together, and serifAnimCount tells when both are done. The
 * callback hears of a finished fade-out through endSerif and of a skip through clickVoiceSkip.
 * init must succeed first, because the event methods use the window and label without checking
 * them.
 */
#include "home/CharacterLayer.h"

#include "core/AppNativePlatform.h"
#include "core/Util.h"
#include "data/JsonTableManager.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/text/Label.h"
#include "home/CharacterFiles.h"
#include "home/CharacterPlayer.h"
#include "save/SVOption.h"
#include "ui/MenuEx.h"
#include "ui/SpriteEx.h"

#include <new>

namespace {

constexpr int kFrontZ = 1;
constexpr float kSerifFadeSeconds = 0.25f;
constexpr float kSerifHoldSeconds = 1.5f;
// One key for the hold timer, so that endEvent and stopSerifAnim can cancel a hold that is still
// waiting.
constexpr const char* kWaitSerifKey = "character.wait_serif";
constexpr const char* kFont = "TT_Greco-DB.ttf";

} // namespace

CharacterLayer::CharacterLayer() = default;

CharacterLayer::~CharacterLayer() = default;

CharacterLayer* CharacterLayer::create(picojson::object& charaJson, picojson::object& textWindowJson, float bottom,
                                       int costume)
{
    return engine::createRefWith<CharacterLayer>(
        [&](CharacterLayer& layer) { return layer.init(charaJson, textWindowJson, bottom, costume); });
}

// Fills out from the file that the character row names under key. The key also picks the check:
// "layout_file" goes to isLayoutFile, any other key to isFaceFile. A file of the wrong shape
// leaves out empty.
bool CharacterLayer::readCharaFile(const picojson::object& charaJson, const char* key, picojson::object* out)
{
    auto name = charaJson.find(key);
    if (name == charaJson.end() || !name->second.is<std::string>()) {
        engine::Log::warning("CharacterLayer", std::string("the character row has no ") + key);
        return false;
    }
    const std::string& file = name->second.get<std::string>();
    std::string error;
    if (!Util::parsePicojson(file, out, &error, Util::SEARCH_ALL)) {
        engine::Log::warning("CharacterLayer", file + " cannot be read: " + error);
        return false;
    }
    const bool layout = std::string(key) == "layout_file";
    if (layout ? !CharacterFiles::isLayoutFile(*out) : !CharacterFiles::isFaceFile(*out)) {
        engine::Log::warning("CharacterLayer", file + " holds a value of the wrong type");
        out->clear();
        return false;
    }
    return true;
}

bool CharacterLayer::init(picojson::object& charaJson, picojson::object& textWindowJson, float bottom,
                          int costumeNumber)
{
    if (!Layer::init()) {
        return false;
    }
    costume = costumeNumber;
    const float margin = AppNativePlatform::getMargin().bottom;
    // Both files are read before the player is created, as the player is built from layoutJson.
    if (!readCharaFile(charaJson, "layout_file", &layoutJson) || !readCharaFile(charaJson, "face_file", &faceJson)) {
        return false;
    }
    player.reset(Player::create(this, layoutJson));
    if (!player) {
        return false;
    }
    // The plain at and get calls rely on isLayoutFile, which has already required "default" with a
    // string "pose" and "face".
    const picojson::object& defaults = layoutJson.at("default").get<picojson::object>();
    nowPose = defaults.at("pose").get<std::string>();
    nowFace = defaults.at("face").get<std::string>();
    startWaitEye();
    return initSerif(textWindowJson, bottom, margin);
}

// Builds three places for the window: 0 is the normal one, 1 the alternate one above the skip
// button's y, and 2 is 50 less in y than 1. startSerif chooses among them by index, so their order
// matters.
bool CharacterLayer::initSerif(picojson::object& textWindowJson, float bottom, float margin)
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    serifWindow = SpriteEx::createFromSettingJsonKeyScale(textWindowJson);
    if (serifWindow == nullptr) {
        return false;
    }
    const float w = serifWindow->layoutRect.size.width;
    const float h = serifWindow->layoutRect.size.height;
    const float x = (visible.width - w) / 2.0f;
    // With a visible height of 1136, a window 120 high and bottom 100, y is 1136 - 245 = 891.
    serifRects.emplace_back(x, visible.height - (h + bottom + 25.0f), w, h);
    serifWindow->updateRect(serifRects[0]);
    serifWindow->setOpacity(0);
    addChild(serifWindow, kFrontZ);

    // The text box is 100 narrower than the window and shares its position.
    serifLabel = engine::Label::createWithTTF("", kFont, 24.0f, engine::Size(w - 100.0f, h),
                                              engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    if (serifLabel == nullptr) {
        return false;
    }
    serifLabel->setLineHeight(30.0f);
    serifLabel->setTextColor(engine::Color4B::BLACK);
    serifLabel->setPosition(serifWindow->getPosition());
    serifLabel->setOpacity(0);
    addChild(serifLabel, kFrontZ);

    // The button's layout comes from the main layout table; without that entry init fails as a
    // whole.
    picojson::object* skip = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_MAIN,
                                                                           "eventskip_button");
    eventSkipButton = skip != nullptr ? MenuEx::createFromSettingJsonKeyScale(
                                            *skip, engine::Color3B::GRAY,
                                            [this](engine::Ref* sender) { clickVoiceSkip(sender); })
                                      : nullptr;
    if (eventSkipButton == nullptr) {
        return false;
    }
    const float bw = eventSkipButton->layoutRect.size.width;
    const float bh = eventSkipButton->layoutRect.size.height;
    const float buttonY = visible.height - bh - margin - 4.0f;
    eventSkipButton->updateRect(engine::Rect((visible.width - bw) / 2.0f, buttonY, bw, bh));
    eventSkipButton->setVisible(false);
    addChild(eventSkipButton, kFrontZ);

    // A button at y 1072 and a window 120 high give y 932, which leaves 20 between them; the third
    // place is then at 882. The label is not moved here, since startSerif places window and label
    // again before showing them.
    serifRects.emplace_back(x, buttonY - h - 20.0f, w, h);
    serifWindow->updateRect(serifRects[1]);
    serifRects.emplace_back(x, serifRects[1].origin.y - 50.0f, w, h);
    return true;
}

// The mouth moves even when the text is empty; isSerif then becomes false, so endEvent has no line
// to hold.
bool CharacterLayer::startEvent(const std::string& text, bool alternate)
{
    startAnimeMouth();
    isSerif = startSerif(text, alternate);
    return true;
}

bool CharacterLayer::endEvent(bool keepSerif, bool hideNow)
{
    // A hold left from an earlier event is dropped first, so that it cannot fade out the current
    // line.
    unschedule(kWaitSerifKey);
    if (fadePlayer) {
        discardFadePlayer();
        isFading = false;
    }
    // A line on show stays for kSerifHoldSeconds and then fades, even if hideNow is set. hideNow
    // counts only when there is no line or keepSerif is set, and then window and label vanish
    // without a fade and without endSerif.
    if (isSerif && !keepSerif) {
        scheduleOnce([this](float dt) { timerWaitSerif(dt); }, kSerifHoldSeconds, kWaitSerifKey);
    } else if (hideNow) {
        stopSerifAnim();
    }
    stopAnimeMouth();
    return true;
}

// Empty text also removes a line that is still showing.
bool CharacterLayer::startSerif(const std::string& text, bool alternate)
{
    if (text.empty()) {
        stopSerifAnim();
        return false;
    }
    // An index the touch game set beyond the three rectangles counts as none.
    int index = alternate ? 1 : 0;
    // A valid serifRectIndex, 0 to 2, wins over alternate.
    if (serifRectIndex >= 0 && serifRectIndex < static_cast<int>(serifRects.size())) {
        index = serifRectIndex;
    }
    serifWindow->updateRect(serifRects[static_cast<std::size_t>(index)]);
    serifLabel->setPosition(serifWindow->getPosition());
    serifLabel->setString(text);
    startSerifAnim(true);
    return true;
}

// Fades window and label in or out together. The stop at the start clears the counter and removes
// old actions, so an interrupted fade cannot add to the new count.
void CharacterLayer::startSerifAnim(bool show)
{
    stopSerifAnim();
    for (engine::Node* node : {static_cast<engine::Node*>(serifWindow), static_cast<engine::Node*>(serifLabel)}) {
        // stopSerifAnim has just set the opacity to 0, so a fade-out must put it back to 255
        // before it runs.
        node->setOpacity(show ? 0 : 255);
        node->runAction(engine::Sequence::create(engine::FadeTo::create(kSerifFadeSeconds, show ? 255 : 0),
                                                 engine::CallFunc::create([this, show]() {
                                                     // Each of the two nodes adds one when its fade ends.
                                                     // Only the second one of a fade-out calls endSerif,
                                                     // so the callback is told once and not while the
                                                     // other node is still fading.
                                                     ++serifAnimCount;
                                                     if (serifAnimCount == 2 && !show) {
                                                         endSerif();
                                                     }
                                                 })));
    }
}

// Cuts any fade or hold short and leaves both nodes transparent. isSerif is not touched and no
// callback is made; that is left to endSerif, after a complete fade-out.
void CharacterLayer::stopSerifAnim()
{
    unschedule(kWaitSerifKey);
    serifAnimCount = 0;
    for (engine::Node* node : {static_cast<engine::Node*>(serifWindow), static_cast<engine::Node*>(serifLabel)}) {
        node->stopAllActions();
        node->setOpacity(0);
    }
}

void CharacterLayer::endSerif()
{
    // The flag is cleared before the callback, so a new line started from inside it keeps its own
    // isSerif.
    isSerif = false;
    if (callback != nullptr) {
        callback->onCharacterHiddenSerif(this);
    }
}

void CharacterLayer::timerWaitSerif(float /*dt*/)
{
    startSerifAnim(false);
}

void CharacterLayer::setVisibleEventUI(bool visible)
{
    // With the skip option off, the button keeps the visibility it has, which is hidden after
    // initSerif.
    if (SVOption::getInstance()->getEventSkipEnable()) {
        eventSkipButton->setVisible(visible);
    }
}

// The line disappears at once, and the callback gets the skip instead of the hidden notice that a
// full fade-out brings.
void CharacterLayer::clickVoiceSkip(engine::Ref* /*sender*/)
{
    stopSerifAnim();
    if (callback != nullptr) {
        callback->onClickCharacterEventSkip(this);
    }
}

// Only the body sprite is tested, not the eye and mouth frames; without a player or a body the
// answer is false.
bool CharacterLayer::collisionCharacter(const engine::Vec2& point) const
{
    return player && player->baseSprite && player->baseSprite->containsPoint(point);
}

// The result points into faceJson and is valid only while that entry stays. Null stands for an
// unknown pose, which getPartsFileNames turns into false.
picojson::object* CharacterLayer::getPoseJson(const std::string& pose)
{
    auto found = faceJson.find(pose);
    return found != faceJson.end() && found->second.is<picojson::object>() ? &found->second.get<picojson::object>()
                                                                          : nullptr;
}

// Expects the pose object that getPoseJson returned; the pointer leads into that same object.
picojson::object* CharacterLayer::getPoseToFace(picojson::object& poseJson, const std::string& face)
{
    auto found = poseJson.find(face);
    return found != poseJson.end() && found->second.is<picojson::object>() ? &found->second.get<picojson::object>()
                                                                          : nullptr;
}
