// The event script of an event row as the player reads it. The tables come with
// downloaded packs: a value of the wrong type reads as absent, so a step or change
// that is not an object is dropped like one that lacks its required keys.
#include "home/EventPlayer.h"

#include <cmath>
#include <limits>

namespace {

const picojson::value* member(const picojson::object& object, const char* key)
{
    auto found = object.find(key);
    return found != object.end() ? &found->second : nullptr;
}

// The type is tested before get, which must not be asked for a type the value does not hold. The
// pointer leads into the object itself and is good only as long as that object is unchanged.
template <class T>
const T* typed(const picojson::object& object, const char* key)
{
    const picojson::value* value = member(object, key);
    return value != nullptr && value->is<T>() ? &value->get<T>() : nullptr;
}

// Milliseconds truncated to a whole number, kept inside int.
bool readMilliseconds(const picojson::object& object, const char* key, int* out)
{
    // Without a number under the key, the target keeps its value, which is 0 for a freshly made
    // step or change.
    const double* value = typed<double>(object, key);
    if (value == nullptr) {
        return false;
    }
    // Converting a double beyond the range of int is undefined, hence the clamp before the cast:
    // 1500.9 gives 1500 and 3e9 gives 2147483647.
    const double limit = static_cast<double>(std::numeric_limits<int>::max());
    *out = static_cast<int>(std::trunc(std::fmax(-limit, std::fmin(*value, limit))));
    return true;
}

} // namespace

bool EventPlayer::Detail::set(const picojson::object& object)
{
    const auto* poseValue = typed<std::string>(object, "pose");
    const auto* faceValue = typed<std::string>(object, "face");
    if (poseValue != nullptr) {
        pose = *poseValue;
    }
    if (faceValue != nullptr) {
        face = *faceValue;
    }
    readMilliseconds(object, "time", &timeMs);
    // The keys count, not their contents: an empty pose string is accepted, and startDetail then
    // keeps the current pose.
    return poseValue != nullptr || faceValue != nullptr;
}

const EventPlayer::Detail* EventPlayer::Event::getDetail() const
{
    // A cursor past the end is a normal state that means the changes are used up, so it yields
    // null instead of wrapping round.
    return cursor >= 0 && cursor < static_cast<int>(details.size()) ? &details[static_cast<std::size_t>(cursor)]
                                                                    : nullptr;
}

const EventPlayer::Detail* EventPlayer::Event::nextCursor()
{
    // With two changes the calls give the second one, then null. startDetail answers null with -1
    // and sets no timer, which ends the series while the voice may go on.
    ++cursor;
    return getDetail();
}

void EventPlayer::Event::reset()
{
    sound.clear();
    cursor = 0;
    details.clear();
    voiceText.clear();
    waitMs = 0;
}

// Changes are appended to details, so this expects a fresh or reset step. An empty sound name is
// valid and makes a silent step; a missing one rejects the step.
bool EventPlayer::Event::set(const picojson::object& object)
{
    const auto* soundValue = typed<std::string>(object, "sound");
    if (soundValue == nullptr) {
        return false;
    }
    sound = *soundValue;
    readMilliseconds(object, "wait", &waitMs);
    const auto* detailValues = typed<picojson::array>(object, "details");
    if (detailValues == nullptr) {
        return false;
    }
    for (const picojson::value& value : *detailValues) {
        Detail detail;
        if (value.is<picojson::object>() && detail.set(value.get<picojson::object>())) {
            details.push_back(std::move(detail));
        }
    }
    if (const auto* text = typed<std::string>(object, "voice_text")) {
        voiceText = *text;
    }
    return !details.empty();
}

const EventPlayer::Event* EventPlayer::Player::getEvent() const
{
    return cursor >= 0 && cursor < static_cast<int>(events.size()) ? &events[static_cast<std::size_t>(cursor)]
                                                                  : nullptr;
}

EventPlayer::Event* EventPlayer::Player::getEvent()
{
    // The cast is sound because this overload runs only on a non-const player, whose steps are not
    // const either.
    return const_cast<Event*>(static_cast<const Player*>(this)->getEvent());
}

EventPlayer::Event* EventPlayer::Player::nextCursor()
{
    ++cursor;
    return getEvent();
}

void EventPlayer::Player::reset()
{
    events.clear();
    cursor = 0;
}

bool EventPlayer::Player::set(const picojson::object& row)
{
    const auto* steps = typed<picojson::array>(row, "events");
    if (steps == nullptr) {
        return false;
    }
    // Clearing waits until the row is known to have a script. From here on, pointers got from
    // getEvent or getDetail are dangling.
    reset();
    for (const picojson::value& value : *steps) {
        Event step;
        if (value.is<picojson::object>() && step.set(value.get<picojson::object>())) {
            events.push_back(std::move(step));
        }
    }
    return !events.empty();
}
