/*
 * Turns a layout element into a sized and optionally placed animation player, and tracks cues
 * against its running frame. The factory checks the three names, registers the data, sets the
 * animation name and only then measures the canvas, from which size and scale follow. Playback
 * goes through play and stop under that stored name. Cues live beside it: setSEInfo fills the list
 * and starts a named timer, updateTimer marks the cues passed, and stop or playEndCallback ends
 * the timer.
 */
#include "ui/SSPlayerControlEx.h"

#include "data/DataManager.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/base/Log.h"

#include <optional>

namespace {

constexpr const char* kTag = "SSPlayerControlEx";
constexpr const char* kCueTimer = "SSPlayerControlEx.cues";
constexpr float kCueInterval = 0.01f;

// The string under `key`, or null when it is absent or not a string.
const std::string* stringAt(const picojson::object& element, const char* key)
{
    auto found = element.find(key);
    if (found == element.end() || !found->second.is<std::string>()) {
        return nullptr;
    }
    return &found->second.get<std::string>();
}

// A cue of the list, or nothing when it is not {"name": string, "frame": number}.
std::optional<SSPlayerControlEx::_tagSEInfo> readCue(const picojson::value& cue)
{
    if (!cue.is<picojson::object>()) {
        return std::nullopt;
    }
    const picojson::object& fields = cue.get<picojson::object>();
    const std::string* name = stringAt(fields, "name");
    auto frame = fields.find("frame");
    if (name == nullptr || frame == fields.end() || !frame->second.is<double>()) {
        return std::nullopt;
    }
    return SSPlayerControlEx::_tagSEInfo{*name, BaseExtend::truncate(frame->second.get<double>()), false};
}

} // namespace

SSPlayerControlEx::~SSPlayerControlEx() = default;

SSPlayerControlEx* SSPlayerControlEx::create(engine::AnimationResourceManager* manager)
{
    return engine::createRef<SSPlayerControlEx>(manager);
}

SSPlayerControlEx* SSPlayerControlEx::createFromSettingJsonKey(picojson::object& element, bool scaleOnly,
                                                               const engine::Size& size)
{
    // Checked before anything is registered: a wrong type would otherwise end the app.
    const std::string* data = stringAt(element, "ssdata");
    const std::string* file = stringAt(element, "ssae");
    const std::string* motion = stringAt(element, "ssmotion");
    if (data == nullptr || file == nullptr || motion == nullptr) {
        // An element without "ssdata" gives null silently, as one that simply has no animation;
        // the warning is kept for elements that name data but lack a usable string among the
        // three.
        if (element.count("ssdata") != 0) {
            engine::Log::warning(kTag, "\"ssdata\", \"ssae\" and \"ssmotion\" must be strings");
        }
        return nullptr;
    }
    DataManager* manager = DataManager::getInstance();
    manager->addSSData(*data);
    SSPlayerControlEx* widget = create(nullptr);
    if (widget == nullptr) {
        return nullptr;
    }
    widget->getPlayer()->setData(*data);
    // Must be set before the canvas is measured, since both canvas getters look the size up under
    // this name. "button" and "loop" give "button/loop".
    widget->animationName_ = *file + "/" + *motion;
    const int canvasWidth = widget->getCanvasWidth();
    const int canvasHeight = widget->getCanvasHeight();

    const engine::Rect fix = displayFix(element);
    const engine::Rect charaFix = manager->getCharaDisplayFixParam(element);
    const int width = baseLength(size.width, element, "disp_w", static_cast<float>(canvasWidth));
    const int height = baseLength(size.height, element, "disp_h", static_cast<float>(canvasHeight));
    // Both corrections are added before the single truncation, so their fractions can add up: 100
    // + 1.5 + 1.5 gives 103, where cutting after each step would give 102.
    const int laidWidth = truncate(static_cast<float>(width) + fix.size.width + charaFix.size.width);
    const int laidHeight = truncate(static_cast<float>(height) + fix.size.height + charaFix.size.height);
    widget->layoutRect.size = engine::Size(static_cast<float>(laidWidth), static_cast<float>(laidHeight));
    widget->layoutScale = engine::Vec2(scaleFor(laidWidth, static_cast<float>(canvasWidth)),
                                       scaleFor(laidHeight, static_cast<float>(canvasHeight)));
    widget->setScale(widget->layoutScale.x, widget->layoutScale.y);
    widget->scaleOnly = scaleOnly;
    if (scaleOnly) {
        return widget;
    }
    // Each axis is placed on its own; when layoutEdge yields no value, that axis keeps the
    // position it has.
    if (auto x = layoutEdge(element, "disp_x", fix.origin.x + charaFix.origin.x)) {
        widget->placeX(widget, *x);
    }
    if (auto y = layoutEdge(element, "disp_y", fix.origin.y + charaFix.origin.y)) {
        widget->placeY(widget, *y);
    }
    return widget;
}

SSPlayerControlEx* SSPlayerControlEx::createFromSettingJsonKey(picojson::object& element, const engine::Size& size)
{
    return createFromSettingJsonKey(element, false, size);
}

SSPlayerControlEx* SSPlayerControlEx::createFromSettingJsonKeyScale(picojson::object& element,
                                                                    const engine::Size& size)
{
    return createFromSettingJsonKey(element, true, size);
}

void SSPlayerControlEx::play(int playCount, int startFrame)
{
    getPlayer()->play(animationName_, playCount, startFrame);
}

void SSPlayerControlEx::stop()
{
    // play() does not start this timer again, so cues are followed after a stop only once
    // setSEInfo has been called anew.
    unschedule(kCueTimer);
    getPlayer()->stop();
}

void SSPlayerControlEx::setPlayEndCallback(const PlayEndCallback& callback)
{
    // The player's end is wired to playEndCallback here and not in create, so the play end stops
    // the cue timer only after this has been called. An empty function is enough for that.
    playEnd_ = callback;
    // The player is a member, so it never calls a widget that has gone.
    getPlayer()->setPlayEndCallback([this](engine::AnimationPlayer* player) { playEndCallback(player); });
}

void SSPlayerControlEx::playEndCallback(engine::AnimationPlayer* /*player*/)
{
    // The timer ends before the owner's function runs, so a setSEInfo call made inside that
    // function keeps the timer it starts.
    unschedule(kCueTimer);
    if (playEnd_) {
        PlayEndCallback callback = playEnd_; // it may replace itself
        callback(this);
    }
}

void SSPlayerControlEx::setSEInfo(std::vector<picojson::value>& cues)
{
    // The old list goes even when no new entry is valid, and the new cues all start as not
    // reached.
    cues_.clear();
    for (const picojson::value& cue : cues) {
        std::optional<_tagSEInfo> entry = readCue(cue);
        if (!entry) {
            engine::Log::warning(kTag, "cue skipped, not {\"name\": string, \"frame\": number}: " + cue.serialize());
            continue;
        }
        cues_.push_back(*entry);
    }
    schedule([this](float dt) { updateTimer(dt); }, kCueInterval, kCueTimer);
}

void SSPlayerControlEx::updateTimer(float /*dt*/)
{
    const int frame = getPlayer()->getFrameNo();
    for (auto cue = cues_.rbegin(); cue != cues_.rend(); ++cue) {
        // The test is "at or past", because a tick can miss the exact frame: with ticks at frames
        // 11 and 14, a cue at 12 is marked at 14. The mark stays when the animation loops back to
        // an earlier frame; only a new list from setSEInfo clears it.
        if (!cue->reached && cue->frame <= frame) {
            cue->reached = true;
        }
    }
}

int SSPlayerControlEx::getCanvasWidth() const
{
    return getPlayer()->getAnimationCanvasWidth(animationName_);
}

int SSPlayerControlEx::getCanvasHeight() const
{
    return getPlayer()->getAnimationCanvasHeight(animationName_);
}
