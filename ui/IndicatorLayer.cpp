/*
 * Shows a modal busy overlay and drives its animations. The static calls work on one held layer;
 * init builds its nodes transparent, and open and close run the same fade in opposite directions.
 * Each node's fade ends in checkAnimated, which counts the ends down and acts on the last one:
 * after opening it starts the dots timer and the petal loop, after closing it stops both and calls
 * hidden(). The held pointer is dropped as soon as a close is asked for, so a fading layer no
 * longer receives progress.
 */
#include "ui/IndicatorLayer.h"

#include "data/JsonTableManager.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Director.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Label.h"
#include "ui/Scale9SpriteEx.h"
#include "ui/SpriteEx.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr uint8_t kDimOpacity = 128;
constexpr float kAnimeSeconds = 0.1f;
constexpr const char* kFont = "TT_Greco-DB.ttf";
constexpr const char* kDotsTimer = "indicator_dots";
constexpr float kDotSeconds = 0.5f;
constexpr int kPetalCount = 5;
// Petal centres lie between 40 and 80 below the frame's top (60 less or plus 20), and the text or
// bar starts at 105.
constexpr float kRingRadius = 20.0f;
constexpr float kRingDepth = 60.0f;
constexpr float kRingBottom = 105.0f;
constexpr float kPetalStep = 0.25f;
constexpr float kPetalFade = 0.5f;

// An element of the indicator's layout entry; a missing one is a defect of the
// layout file.
picojson::object& part(picojson::object& layout, const char* key)
{
    return layout[key].get<picojson::object>();
}

engine::Label* makeLabel(const std::string& text, float size, float width)
{
    engine::Label* label = engine::Label::createWithTTF(text, kFont, size, engine::Size(width, 0.0f),
                                                        engine::TextHAlignment::Center);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    // Starts transparent because startAnime fades it in.
    label->setOpacity(0);
    return label;
}

} // namespace

IndicatorLayer* IndicatorLayer::_pIndicator = nullptr;

bool IndicatorLayer::show(const char* message, bool withBar)
{
    // The old layer is closed before the new one is made, so when creation fails nothing is held
    // and the old one still fades out.
    if (_pIndicator != nullptr) {
        _pIndicator->close();
        _pIndicator = nullptr;
    }
    IndicatorLayer* indicator = create(message, withBar);
    if (indicator == nullptr || !indicator->ModalLayer::show()) {
        return false;
    }
    indicator->open();
    _pIndicator = indicator;
    return true;
}

bool IndicatorLayer::barShow(const char* message)
{
    return show(message, true);
}

bool IndicatorLayer::hide()
{
    if (_pIndicator == nullptr) {
        return false;
    }
    // The pointer is cleared before closing, so a second hide or a setProgress during the fade-out
    // returns false.
    IndicatorLayer* indicator = _pIndicator;
    _pIndicator = nullptr;
    indicator->close();
    return true;
}

bool IndicatorLayer::setProgress(float progress)
{
    return _pIndicator != nullptr && _pIndicator->updateProgress(progress);
}

IndicatorLayer* IndicatorLayer::create(const char* message, bool withBar)
{
    return engine::createRef<IndicatorLayer>(message, withBar);
}

IndicatorLayer::~IndicatorLayer()
{
    // A replaced layer can die after its successor is held; the test keeps it from clearing the
    // successor's pointer.
    if (_pIndicator == this) {
        _pIndicator = nullptr;
    }
}

// Works in two passes. The frame's height depends on the wrapped message and the bar, so the
// contents are first placed relative to the frame's top left corner while depth adds up; once the
// frame exists they are moved to layer coordinates.
bool IndicatorLayer::init(const char* text, bool withProgressBar)
{
    if (!ModalLayer::init()) {
        return false;
    }
    picojson::object* layout = JsonTableManager::getInstance()->getJsonObject(JsonTableManager::LAYOUT_COMMON, "indicator");
    if (layout == nullptr) {
        return false;
    }
    withBar = withProgressBar;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity), visible.width, visible.height);
    dimLayer->setOpacity(0);
    addChild(dimLayer);
    // Kept as the target for startAnime, since the layer's own opacity starts at 0.
    dimOpacity = kDimOpacity;

    picojson::object& frameElement = part(*layout, "frame");
    const float frameWidth = static_cast<float>(frameElement["disp_w"].get<double>());
    const float textWidth = frameWidth - 20.0f;
    const float cx = frameWidth / 2.0f;

    // Frame-local places: x from the frame's left, y = -depth from its top.
    for (int i = 0; i < kPetalCount; ++i) {
        SpriteEx* petal = SpriteEx::createFromSettingJsonKeyScale(part(*layout, "indicator_sakura"));
        petal->setOpacity(0);
        // Petal 0 is at 450 degrees, which is straight up, and each next one is 72 degrees further
        // clockwise: petal 1 is at 378, or 18. Petal 0 therefore lands at (cx, -40).
        const double angle = (360.0 - 72.0 * i + 90.0) * std::numbers::pi / 180.0;
        petal->setPosition(engine::Vec2(cx + kRingRadius * static_cast<float>(std::cos(angle)),
                                        -kRingDepth + kRingRadius * static_cast<float>(std::sin(angle))));
        petal->setRotation(72.0f * static_cast<float>(i) - 90.0f);
        petals.push_back(petal);
    }
    // Running distance from the frame's top to the next free place. A message 30 high is centred
    // at -(105 + 15) = -120 and moves depth to 105 + 30 + 25 = 160; without a bar the frame is
    // then 175 high.
    float depth = kRingBottom;
    if (text != nullptr) {
        message = text;
        messageLabel = makeLabel(message, 24.0f, textWidth);
        const float height = messageLabel->getContentSize().height;
        messageLabel->setPosition(engine::Vec2(cx, -(kRingBottom + height / 2.0f)));
        depth = kRingBottom + height + 25.0f;
    }
    if (withBar) {
        // Reads depth by reference when called. It advances only after the third image, so back,
        // bar and front share one top edge.
        const auto barPart = [&](const char* key) {
            SpriteEx* node = SpriteEx::createFromSettingJsonKeyScale(part(*layout, key));
            node->setOpacity(0);
            node->setPosition(engine::Vec2(cx, -(depth + node->layoutRect.size.height / 2.0f)));
            return node;
        };
        barBack = barPart("pb_back");
        bar = barPart("pb_bar");
        // Both full widths are taken before updateProgress crops the bar: one in texture units for
        // the crop, the other as laid out for the position.
        barTexWidth = bar->getTextureRect().size.width;
        barWidth = bar->layoutRect.size.width;
        barFront = barPart("pb_front");
        depth += barFront->layoutRect.size.height + 15.0f;
        percentLabel = makeLabel("", 22.0f, textWidth);
        const float height = percentLabel->getContentSize().height;
        percentLabel->setPosition(engine::Vec2(cx, -(depth + height / 2.0f)));
        depth += height + 25.0f;
    }
    const float frameHeight = depth + 15.0f;

    frame = Scale9SpriteEx::createFromSettingJsonKey(frameElement, true, engine::Size(0.0f, frameHeight));
    frame->setPosition(engine::Vec2(visible.width / 2.0f, visible.height / 2.0f));
    frame->setOpacity(0);
    addChild(frame);
    const engine::Size content = frame->getContentSize();
    // The edges come from the frame's actual content size, not from the size asked for.
    const float left = visible.width / 2.0f - content.width / 2.0f;
    const float top = visible.height / 2.0f + content.height / 2.0f;

    const engine::Size corner(0.75f * frameHeight, 0.75f * frameHeight);
    patternTop = SpriteEx::createFromSettingJsonKeyScale(part(*layout, "pattern_00"), corner);
    patternTop->setPosition(engine::Vec2(left + patternTop->layoutRect.size.width / 2.0f,
                                         top - patternTop->layoutRect.size.height / 2.0f));
    patternBottom = SpriteEx::createFromSettingJsonKeyScale(part(*layout, "pattern_01"), corner);
    patternBottom->setPosition(engine::Vec2(left + content.width - patternBottom->layoutRect.size.width / 2.0f,
                                            top - content.height + patternBottom->layoutRect.size.height / 2.0f));
    for (SpriteEx* pattern : {patternTop, patternBottom}) {
        pattern->setOpacity(0);
        addChild(pattern);
    }

    std::vector<engine::Node*> inFrame(petals.begin(), petals.end());
    for (engine::Node* node : textAndBar()) {
        inFrame.push_back(node);
    }
    // Local y values are negative depths, so adding top moves down from the frame's upper edge:
    // with top at 500, petal 0 goes from -40 to 460.
    for (engine::Node* node : inFrame) {
        node->setPosition(engine::Vec2(left + node->getPosition().x, top + node->getPosition().y));
        addChild(node);
    }
    // Must follow the shift above, because updateProgress sets the bar's x in layer coordinates.
    if (bar != nullptr) {
        barLeft = bar->getPosition().x - barWidth / 2.0f;
    }
    updateProgress(0.0f);
    return true;
}

void IndicatorLayer::open()
{
    startAnime(true, kAnimeSeconds);
}

void IndicatorLayer::close()
{
    startAnime(false, kAnimeSeconds);
}

// The message label is null when init got no text, and the bar's four nodes are null without a
// bar, so callers may use the result unchecked.
std::vector<engine::Node*> IndicatorLayer::textAndBar() const
{
    std::vector<engine::Node*> nodes;
    for (engine::Node* node : {static_cast<engine::Node*>(messageLabel), static_cast<engine::Node*>(barBack),
                               static_cast<engine::Node*>(bar), static_cast<engine::Node*>(barFront),
                               static_cast<engine::Node*>(percentLabel)}) {
        if (node != nullptr) {
            nodes.push_back(node);
        }
    }
    return nodes;
}

// The petals are left out here: a running petal loop goes on through the fade-out until
// checkAnimated stops it.
void IndicatorLayer::startAnime(bool opening, float duration)
{
    // A close that comes while the opening still runs replaces it: otherwise the
    // opening's ends would be counted against the closing and the layer removed
    // more than once.
    for (engine::Node* node : textAndBar()) {
        node->stopAllActions();
    }
    for (engine::Node* node : {static_cast<engine::Node*>(dimLayer), static_cast<engine::Node*>(frame),
                               static_cast<engine::Node*>(patternTop), static_cast<engine::Node*>(patternBottom)}) {
        if (node != nullptr) {
            node->stopAllActions();
        }
    }
    // Stopped actions never reach their final callback, so the count can restart from zero.
    animeCount = 0;
    // Every action that ends in done() needs its own ++animeCount, or checkAnimated would act too
    // early or not at all. There are 4 with neither message nor bar, and 9 with both.
    const auto done = [this, opening] { return engine::CallFunc::create([this, opening] { checkAnimated(opening); }); };
    dimLayer->runAction(engine::Sequence::create(engine::FadeTo::create(duration, opening ? dimOpacity : 0), done()));
    ++animeCount;

    // These factors multiply the layout's own scale: a pattern laid out at 0.5 grows from 0.45 to
    // 0.5 on opening and shrinks back on closing.
    const float from = opening ? 0.9f : 1.0f;
    const float to = opening ? 1.0f : 0.9f;
    // Each part is listed twice, as the node to animate and as the BaseExtend that holds its
    // layoutScale.
    const struct {
        engine::Node* node;
        BaseExtend* layout;
        uint8_t opacity;
    } frameParts[] = {{frame, frame, 255}, {patternTop, patternTop, 128}, {patternBottom, patternBottom, 128}};
    for (const auto& p : frameParts) {
        if (p.node == nullptr) {
            continue;
        }
        const engine::Vec2 scale = p.layout->layoutScale;
        p.node->setScaleX(from * scale.x);
        p.node->setScaleY(from * scale.y);
        p.node->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeTo::create(duration, opening ? p.opacity : 0),
                                  engine::ScaleTo::create(duration, to * scale.x, to * scale.y)),
            done()));
        ++animeCount;
    }
    for (engine::Node* node : textAndBar()) {
        node->runAction(engine::Sequence::create(engine::FadeTo::create(duration, opening ? 255 : 0), done()));
        ++animeCount;
    }
}

void IndicatorLayer::checkAnimated(bool opening)
{
    if (--animeCount > 0) {
        return;
    }
    if (opening) {
        // Tests the text, not the label: an empty message still has a label but gets no dots.
        if (!message.empty()) {
            dotCount = 0;
            schedule([this](float dt) { updateAnimeTimer(dt); }, kDotSeconds, kDotsTimer);
        }
        startAnimeSakura();
        return;
    }
    if (!message.empty()) {
        unschedule(kDotsTimer);
    }
    stopAnimeSakura();
    // Comes last, once the timer and the petal loop can no longer call into the layer.
    hidden();
}

// Runs one round and restarts itself. Petal i waits i * 0.25 s, fades in for 0.5, stays lit for
// 1.0 and fades out for 0.5. Petal 0 begins to fade at 1.5 s, just as petal 4 is fully lit, and
// petal 4 ends the round at 3.0 s.
void IndicatorLayer::startAnimeSakura()
{
    stopAnimeSakura();
    const int count = static_cast<int>(petals.size());
    for (int i = 0; i < count; ++i) {
        SpriteEx* petal = petals[static_cast<size_t>(i)];
        petal->setOpacity(0);
        petal->runAction(engine::Sequence::create(
            engine::DelayTime::create(static_cast<float>(i) * kPetalStep), engine::FadeTo::create(kPetalFade, 255),
            engine::DelayTime::create(static_cast<float>(count - 1) * kPetalStep),
            engine::FadeTo::create(kPetalFade, 0), engine::CallFunc::create([this, count] {
                // Only the last petal to finish starts the next round. The restart resets
                // petalsDone through stopAnimeSakura; otherwise the count would stay at the limit
                // and every later end would restart the ring.
                if (++petalsDone >= count) {
                    startAnimeSakura();
                }
            })));
    }
}

void IndicatorLayer::stopAnimeSakura()
{
    for (SpriteEx* petal : petals) {
        petal->stopAllActions();
    }
    petalsDone = 0;
}

void IndicatorLayer::updateAnimeTimer(float /*dt*/)
{
    // The count runs 1, 2, 3, 0: three ticks add a dot each and the fourth restores the bare
    // message, a cycle of two seconds. It has to start at 0 while the label shows the bare
    // message.
    dotCount = (dotCount + 1) % 4;
    messageLabel->setString(dotCount == 0 ? message : messageLabel->getString() + ".");
}

bool IndicatorLayer::updateProgress(float progress)
{
    if (!withBar) {
        return false;
    }
    // A download that reports no finite progress shows none.
    if (!std::isfinite(progress)) {
        // NaN would fail both comparisons below and reach the integer cast, which is undefined for
        // it. Positive infinity also becomes 0 here, not 1.
        progress = 0.0f;
    }
    int percent = 0;
    if (progress < 0.0f) {
        progress = 0.0f;
    } else if (progress > 1.0f) {
        progress = 1.0f;
        percent = 100;
    } else {
        // Truncates, so 0.456 shows 45% and 100% appears only at 1.
        percent = static_cast<int>(progress * 100.0f);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", percent);
    percentLabel->setString(text);
    const float textureHeight = bar->getTexture() != nullptr ? bar->getTexture()->getContentSize().height : 0.0f;
    // Cropping the texture narrows the bar around its centre, so the centre moves along to keep
    // the left edge fixed. With barLeft 100, barWidth 200 and progress 0.25 the bar is 50 wide,
    // centred at 125, and spans 100 to 150.
    bar->setTextureRect(engine::Rect(0.0f, 0.0f, progress * barTexWidth, textureHeight));
    bar->setPosition(engine::Vec2(barLeft + progress * barWidth / 2.0f, bar->getPosition().y));
    return true;
}
