/*
 * Builds a modal dialog with an optional title, a message and one to three buttons, animates it in
 * and out and reports the choice. init lays the content out first, because its height sets the
 * frame height, then moves it from frame-local to layer coordinates. show leads through open to
 * startAnime; a tap or an outside touch stores result and closes through the same function.
 * runCounted and checkAnimated share animeCount, so the step after an animation waits for its last
 * action, and animeGeneration makes callbacks of a superseded animation count for nothing.
 */
#include "ui/DialogLayer.h"

#include "core/AppTrace.h"
#include "core/SoundManager.h"
#include "data/JsonTableManager.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/render/LayerColor.h"
#include "engine/text/Label.h"
#include "save/SVOption.h"
#include "ui/Menu9SpriteEx.h"
#include "ui/Scale9SpriteEx.h"
#include "ui/SpriteEx.h"

// Shared by all dialogs: each successful show raises it, and the destructor lowers it for a dialog
// whose shown flag is set.
int DialogLayer::_showDialogCount = 0;

namespace {

const char* const kTitleFont = "TT_Greco-B.ttf";
const char* const kMessageFont = "TT_Greco-DB.ttf";
constexpr float kFontSize = 24.0f;
constexpr uint8_t kDim = 216;
constexpr float kAnimeSeconds = 0.1f;
// The pressed image of a dialog button stays centred.
constexpr int kAlignCentre = 48;
const engine::Color3B kButtonTint(166, 166, 166);

// Returns a pointer into the given element, not a copy. An absent key and a value of another type
// both give null instead of the JSON library's type error.
picojson::object* subElement(picojson::object& element, const char* key)
{
    auto found = element.find(key);
    return found != element.end() && found->second.is<picojson::object>() ? &found->second.get<picojson::object>()
                                                                          : nullptr;
}

// Unlike BaseExtend::number, a value of another type is read as 0, like an absent key, and raises
// nothing.
float number(const picojson::object& element, const char* key)
{
    auto found = element.find(key);
    return found != element.end() && found->second.is<double>() ? static_cast<float>(found->second.get<double>())
                                                                : 0.0f;
}

// Starts invisible, since startAnime fades the labels in.
engine::Label* blackLabel(const std::string& text, const char* font, float width,
                          engine::TextHAlignment align = engine::TextHAlignment::Left)
{
    engine::Label* label = engine::Label::createWithTTF(text, font, kFontSize, engine::Size(width, 0.0f), align);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setOpacity(0);
    return label;
}

} // namespace

DialogLayer::Callback::~Callback() = default;

// --- creation ---------------------------------------------------------------------------

DialogLayer* DialogLayer::create(const char* title, const char* message, const char* button1, const char* button2,
                                 const char* button3, Callback* callback, int dialogId, bool centerMessage,
                                 bool verticalButtons, const engine::Size& buttonSize)
{
    return engine::createRef<DialogLayer>(title, message, button1, button2, button3, callback, dialogId,
                                          centerMessage, verticalButtons, buttonSize);
}

DialogLayer* DialogLayer::create(const char* message, const char* button1, const char* button2, const char* button3,
                                 Callback* callback, int dialogId)
{
    return create(nullptr, message, button1, button2, button3, callback, dialogId, false, false, engine::Size::ZERO);
}

DialogLayer* DialogLayer::createOK(const char* title, const char* message, Callback* callback, int dialogId)
{
    return create(title, message, "了解", nullptr, nullptr, callback, dialogId, false, false, engine::Size::ZERO);
}

DialogLayer* DialogLayer::createOK(const char* message, Callback* callback, int dialogId)
{
    return createOK(nullptr, message, callback, dialogId);
}

DialogLayer* DialogLayer::createYN(const char* title, const char* message, Callback* callback, int dialogId)
{
    // The second caption is the last, so index 1 is the cancel button unless setCancelIndex
    // changes it.
    return create(title, message, "はい", "いいえ", nullptr, callback, dialogId, false, false, engine::Size::ZERO);
}

DialogLayer* DialogLayer::createYN(const char* message, Callback* callback, int dialogId)
{
    return createYN(nullptr, message, callback, dialogId);
}

DialogLayer::~DialogLayer()
{
    if (shown) {
        --_showDialogCount;
    }
}

bool DialogLayer::init(const char* title, const char* message, const char* button1, const char* button2,
                       const char* button3, Callback* owner, int id, bool centerMessage, bool verticalButtons,
                       const engine::Size& buttonSize)
{
    if (!ModalLayer::init() || button1 == nullptr) {
        return false;
    }
    picojson::object* layout = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON,
                                                                               "dialog");
    const char* const required[] = {"frame_back", "frame_front", "pattern_00", "pattern_01", "button_type1",
                                    "button_type2"};
    // The later code dereferences subElement for these keys without a test, so an incomplete
    // layout has to fail here. A null layout is reported against the first key.
    for (const char* key : required) {
        if (layout == nullptr || subElement(*layout, key) == nullptr) {
            engine::Log::error("DialogLayer", std::string("layout_common \"dialog\" lacks \"") + key + "\"");
            return false;
        }
    }
    callback = owner;
    dialogId = id;
    // Title "A" with message "B" is traced as "A / B"; an empty or null title leaves just "B".
    traceText_ = std::string(title != nullptr && *title != '\0' ? std::string(title) + " / " : "")
        + (message != nullptr ? message : "");
    (void)setSEVolume(SVOption::getInstance()->getSEVol());
    // The position in this list becomes the button's tag and then the result. Button and label
    // stay null until addButton fills them in.
    buttons.push_back(_tagButtonInfo{button1, nullptr, nullptr});
    // A third caption is taken only when there is a second, so the indexes have no holes.
    if (button2 != nullptr) {
        buttons.push_back(_tagButtonInfo{button2, nullptr, nullptr});
        if (button3 != nullptr) {
            buttons.push_back(_tagButtonInfo{button3, nullptr, nullptr});
        }
    }

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDim), visible.width, visible.height);
    dimLayer->setOpacity(0);
    addChild(dimLayer);
    dimOpacity = kDim;

    std::vector<engine::Node*> local;
    // Runs before the frame is made, as the frame's height is the depth this returns; the nodes
    // wait in local until the frame's corner is known.
    const float frameHeight = layOutContent(*layout, title, message != nullptr ? message : "", centerMessage,
                                            verticalButtons, buttonSize, &local);
    if (frameHeight < 0.0f) {
        return false;
    }
    const float frameWidth = number(*subElement(*layout, "frame_back"), "disp_w");

    frameBack = SpriteEx::createFromSettingJsonKeyScale(*subElement(*layout, "frame_back"),
                                                        engine::Size(0.0f, frameHeight));
    // Asks for a square of three quarters of the frame height: a 400 high frame gives 300 by 300.
    patternTop = SpriteEx::createFromSettingJsonKeyScale(*subElement(*layout, "pattern_00"),
                                                         engine::Size(0.75f * frameHeight, 0.75f * frameHeight));
    patternBottom = SpriteEx::createFromSettingJsonKeyScale(*subElement(*layout, "pattern_01"),
                                                            engine::Size(0.75f * frameHeight, 0.75f * frameHeight));
    if (frameBack == nullptr || patternTop == nullptr || patternBottom == nullptr) {
        engine::Log::error("DialogLayer", "a dialog frame element has no \"image\"");
        return false;
    }
    frameBack->setPosition(visible.width / 2.0f, visible.height / 2.0f);
    frameBack->setOpacity(0);
    addChild(frameBack);
    const float backWidth = frameBack->layoutRect.size.width;
    const float backHeight = frameBack->layoutRect.size.height;
    // Top-left corner of the centred frame in engine coordinates: in a 1136 by 640 area, a 600 by
    // 300 frame gives left 268 and top 470.
    const float left = visible.width / 2.0f - backWidth / 2.0f;
    const float top = visible.height / 2.0f + backHeight / 2.0f;

    // Positions are centres, so half of each pattern's size is added or taken to fit one into the
    // upper left corner and the other into the lower right.
    patternTop->setPosition(left + patternTop->layoutRect.size.width / 2.0f,
                            top - patternTop->layoutRect.size.height / 2.0f);
    patternBottom->setPosition(left + backWidth - patternBottom->layoutRect.size.width / 2.0f,
                               top - backHeight + patternBottom->layoutRect.size.height / 2.0f);
    for (SpriteEx* pattern : {patternTop, patternBottom}) {
        pattern->setOpacity(0);
        addChild(pattern);
    }

    frameFront = Scale9SpriteEx::createFromSettingJsonKey(*subElement(*layout, "frame_front"), true,
                                                          engine::Size(frameWidth, frameHeight));
    // The one frame part that may be null; startAnime skips it then.
    if (frameFront != nullptr) {
        frameFront->setPosition(frameBack->getPosition());
        frameFront->setOpacity(0);
        addChild(frameFront);
    }

    for (engine::Node* node : local) {
        // With left 268 and top 470, a node at (300, -75) moves to (568, 395).
        node->setPosition(left + node->getPositionX(), top + node->getPositionY());
        addChild(node);
        fadeNodes.push_back(node);
    }
    // The last button is the cancel one by default; in a one-button dialog that is the only
    // button.
    cancelIndex = static_cast<int>(buttons.size()) - 1;
    return true;
}

float DialogLayer::layOutContent(picojson::object& layout, const char* title, const char* message,
                                 bool centerMessage, bool verticalButtons, const engine::Size& buttonSize,
                                 std::vector<engine::Node*>* local)
{
    // Frame-local: x from the frame's left edge, y = -depth below its top edge.
    const float frameWidth = number(*subElement(layout, "frame_back"), "disp_w");
    // Leaves 50 on each side, as the labels are centred in the frame.
    const float textWidth = frameWidth - 100.0f;
    float depth = 60.0f;
    // Only null means no title: an empty string still takes a label and its gap. A title 30 high
    // is centred at -75 and moves the message down to 120.
    if (title != nullptr) {
        engine::Label* label = blackLabel(title, kTitleFont, textWidth, engine::TextHAlignment::Center);
        const float height = label->getContentSize().height;
        label->setPosition(frameWidth / 2.0f, -(60.0f + height / 2.0f));
        local->push_back(label);
        depth = 60.0f + height + 30.0f;
    }

    engine::Label* text = blackLabel(message, kMessageFont, textWidth);
    bool centred = centerMessage;
    if (!centred) {
        // Only a message that fits on one line is centred.
        engine::Label* oneLine = engine::Label::createWithTTF(message, kMessageFont, kFontSize);
        engine::Label* oneGlyph = engine::Label::createWithTTF("あ", kMessageFont, kFontSize);
        // Width alone would also pass several short lines separated by breaks, so the wrapped text
        // must also be exactly as tall as a single glyph.
        centred = oneLine->getContentSize().width < textWidth &&
                  text->getContentSize().height == oneGlyph->getContentSize().height;
    }
    text->setHorizontalAlignment(centred ? engine::TextHAlignment::Center : engine::TextHAlignment::Left);
    const float textHeight = text->getContentSize().height;
    text->setPosition(frameWidth / 2.0f, -(depth + textHeight / 2.0f));
    local->push_back(text);
    depth += textHeight + 30.0f;

    // Negative sizes count as 0, and a width of 0 takes the slot width from the layout element.
    const engine::Size size(std::max(buttonSize.width, 0.0f), std::max(buttonSize.height, 0.0f));
    const std::size_t count = buttons.size();
    // Three buttons are stacked even when verticalButtons is false.
    if (count <= 2 && !verticalButtons) {
        picojson::object& element = *subElement(layout, "button_type1");
        const float slot = size.width > 0.0f ? size.width : number(element, "disp_w");
        // Equal gaps around the slots: a 600 wide frame with two 150 wide slots leaves 300 for
        // three gaps of 100, so the slots start at 100 and 350.
        const float gap = (frameWidth - slot * static_cast<float>(count)) / static_cast<float>(count + 1);
        float x = gap;
        // The first button ends up rightmost.
        for (std::size_t i = count; i-- > 0;) {
            if (!addButton(element, i, size)) {
                return -1.0f;
            }
            Menu9SpriteEx* button = buttons[i].button;
            const engine::Size own = button->layoutRect.size;
            button->setPosition(x + own.width / 2.0f, -(depth + own.height / 2.0f));
            x += slot + gap;
        }
        // One height serves for the whole row, since its buttons come from the same element and
        // size. The 60 is the bottom margin.
        depth += buttons[0].button->layoutRect.size.height + 60.0f;
    } else {
        picojson::object& element = *subElement(layout, "button_type2");
        for (std::size_t i = 0; i < count; ++i) {
            if (!addButton(element, i, size)) {
                return -1.0f;
            }
            Menu9SpriteEx* button = buttons[i].button;
            const float height = button->layoutRect.size.height;
            button->setPosition(frameWidth / 2.0f, -(depth + height / 2.0f));
            depth += height + 30.0f;
        }
        // Together with the 30 after the last button, this makes the same bottom margin of 60 as
        // under a row.
        depth += 30.0f;
    }
    for (_tagButtonInfo& info : buttons) {
        info.label->setPosition(info.button->getPosition());
        // Button and label are queued as siblings, so the label does not follow its button and
        // needs its own position and fade.
        local->push_back(info.button);
        local->push_back(info.label);
    }
    // Becomes the frame height in init. The depth starts at 60 and grows, which leaves -1 free as
    // the failure value.
    return depth;
}

bool DialogLayer::addButton(picojson::object& element, std::size_t index, const engine::Size& size)
{
    Menu9SpriteEx* button = Menu9SpriteEx::createFromSettingJsonKey(
        element, true, kButtonTint, kAlignCentre, [this](engine::Ref* sender) { clickButtonCallback(sender); },
        nullptr, nullptr, size);
    if (button == nullptr) {
        engine::Log::error("DialogLayer", "a dialog button element has no usable \"button\"");
        return false;
    }
    // clickButtonCallback reads the tag back as the result.
    button->setTag(static_cast<int>(index));
    button->setOpacity(0);
    buttons[index].button = button;
    buttons[index].label = blackLabel(buttons[index].text, kTitleFont, 0.0f);
    return true;
}

// --- showing and closing ------------------------------------------------------------------

bool DialogLayer::show()
{
    if (!ModalLayer::show()) {
        return false;
    }
    // Counted only after the base class has accepted the dialog, so a refused show neither counts
    // nor animates.
    ++_showDialogCount;
    open();
    return true;
}

bool DialogLayer::show(int zOrder)
{
    if (!ModalLayer::show(zOrder)) {
        return false;
    }
    ++_showDialogCount;
    open();
    return true;
}

void DialogLayer::open()
{
    std::vector<std::string> captions;
    for (const _tagButtonInfo& info : buttons) {
        captions.push_back(info.text);
    }
    AppTrace::dialog(traceText_, captions);
    startAnime(true, kAnimeSeconds, false);
}

void DialogLayer::close()
{
    // Closing without an argument is silent; taps and outside touches use close(false) to have the
    // result reported.
    close(true);
}

void DialogLayer::close(bool noCallback)
{
    startAnime(false, kAnimeSeconds, noCallback);
}

void DialogLayer::startAnime(bool open, float duration, bool noCallback)
{
    if (!open) {
        // A second close would report twice.
        if (closeStarted) {
            return;
        }
        closeStarted = true;
    }
    // Makes callbacks still pending from an earlier animation stale, so that they cannot lower the
    // new count.
    ++animeGeneration;
    // Also clears buttonEnabled, which blocks outside touches. checkAnimated turns it back on
    // after an opening, but not after a close.
    setBtnEnable(false);
    animeCount = 0;

    dimLayer->stopAllActions();
    runCounted(dimLayer, engine::FadeTo::create(duration, open ? dimOpacity : 0), open, noCallback);

    // The factors multiply each part's rest scale, which fits its texture to its size: at a rest
    // scale of 0.5, opening runs from 0.45 to 0.5.
    const float from = open ? 0.9f : 1.0f;
    const float to = open ? 1.0f : 0.9f;
    struct FramePart {
        engine::Node* node;
        BaseExtend* layout;
        uint8_t full;
    };
    // The patterns fade in only to 128 of 255, about half opaque.
    const FramePart parts[] = {{frameBack, frameBack, 255}, {patternTop, patternTop, 128},
                               {patternBottom, patternBottom, 128}, {frameFront, frameFront, 255}};
    for (const FramePart& part : parts) {
        if (part.node == nullptr) {
            continue;
        }
        const engine::Vec2 rest = part.layout->layoutScale;
        part.node->stopAllActions();
        part.node->setScale(from * rest.x, from * rest.y);
        runCounted(part.node,
                   engine::Spawn::create(engine::FadeTo::create(duration, open ? part.full : 0),
                                         engine::ScaleTo::create(duration, to * rest.x, to * rest.y)),
                   open, noCallback);
    }
    // Stopped in a pass of its own because fadeNodes also holds the buttons. Stopping inside the
    // last loop would end the button fades just started; their callbacks would not run and
    // animeCount would not reach 0.
    for (engine::Node* node : fadeNodes) {
        node->stopAllActions();
    }
    const uint8_t target = open ? 255 : 0;
    for (_tagButtonInfo& info : buttons) {
        runCounted(info.button, engine::FadeTo::create(duration, target), open, noCallback);
    }
    // A dialog with a title, a message, two buttons and all four frame parts counts 1 + 4 + 2 + 6
    // = 13 actions.
    for (engine::Node* node : fadeNodes) {
        runCounted(node, engine::FadeTo::create(duration, target), open, noCallback);
    }
}

void DialogLayer::runCounted(engine::Node* node, engine::FiniteTimeAction* action, bool open, bool noCallback)
{
    // Captured by value, so the callback compares the number it was started with against the
    // current one.
    const int generation = animeGeneration;
    node->runAction(engine::Sequence::create(action, engine::CallFunc::create([this, generation, open, noCallback] {
        if (generation == animeGeneration) {
            checkAnimated(open, noCallback);
        }
    })));
    ++animeCount;
}

void DialogLayer::checkAnimated(bool open, bool noCallback)
{
    // Each finished action takes one off; only the last one goes on to enable the buttons or
    // finish the close.
    if (--animeCount > 0) {
        return;
    }
    if (open) {
        setBtnEnable(true);
        return;
    }
    // hidden() runs before the report, so the owner hears of the close only afterwards; a silent
    // close ends with hidden().
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f), engine::CallFunc::create([this, noCallback] {
        hidden();
        if (!noCallback) {
            report();
        }
    })));
}

void DialogLayer::report()
{
    // The owner may remove the dialog from inside its report.
    engine::RefPtr<DialogLayer> keep(this);
    // The callback object wins and the selector is used only without one, so at most one of them
    // is told.
    if (callback != nullptr) {
        callback->onDialogClosed(this, dialogId, result);
    } else if (selector) {
        selector(this, dialogId, result);
    }
}

// --- settings -------------------------------------------------------------------------------

DialogLayer* DialogLayer::setSelector(Selector fn)
{
    selector = std::move(fn);
    return this;
}

void DialogLayer::detachCallback(Callback* owner)
{
    // Clears only a matching owner, so one object cannot detach another's callback. An owner that
    // dies before the dialog must call this, since the dialog holds a plain pointer.
    if (callback == owner) {
        callback = nullptr;
    }
}

bool DialogLayer::setCancelIndex(int index)
{
    // A rejected index leaves the earlier choice. The index decides which sound a tap plays, not
    // what is reported.
    if (index < 0 || index >= static_cast<int>(buttons.size())) {
        return false;
    }
    cancelIndex = index;
    return true;
}

bool DialogLayer::setSEVolume(int volume)
{
    // Out of range keeps the previous volume instead of clamping the new one.
    if (volume < 0 || volume > 100) {
        return false;
    }
    seVolume = volume;
    return true;
}

void DialogLayer::setBtnEnable(bool enabled)
{
    buttonEnabled = enabled;
    for (_tagButtonInfo& info : buttons) {
        if (info.button != nullptr) {
            info.button->setEnabled(enabled);
        }
    }
}

bool DialogLayer::isShowDialog()
{
    return _showDialogCount > 0;
}

bool DialogLayer::isShowDialog(int tag)
{
    return ModalLayer::isShow(tag);
}

// --- taps -------------------------------------------------------------------------------------

void DialogLayer::clickButtonCallback(engine::Ref* sender)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr) {
        return;
    }
    // Stored before close, because report reads it once the animation has ended.
    result = node->getTag();
    (void)SoundManager::getInstance()->playSE(
        result == cancelIndex ? SoundManager::SE_CANCEL : SoundManager::SE_DECIDE, seVolume);
    close(false);
}

void DialogLayer::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/)
{
    // buttonEnabled is false during an animation, so a touch then cannot overwrite the result of a
    // tap.
    if (!buttonEnabled || !closeOnTouchOutside || frameBack == nullptr) {
        return;
    }
    // The frame is a child of this layer, so its box and the converted touch are in the same
    // space.
    if (frameBack->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) {
        return;
    }
    // No button has index -1, so the owner can tell an outside touch from a tap.
    result = -1;
    (void)SoundManager::getInstance()->playSE(SoundManager::SE_CANCEL, seVolume);
    close(false);
}
