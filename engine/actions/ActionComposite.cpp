/*
 * Builds compound actions: a delay, parts in a row, parts side by side, and one part repeated a
 * number of times or without end. A composite drives its parts itself: it starts them on its own
 * target, turns its own time into theirs, and stops each when it ends. A part may stop the whole
 * composite from inside its update, which clears target_, so the loops test target_ before they go
 * on.
 */
#include "engine/actions/ActionComposite.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

// Slack for rounding in the float progress, so that a boundary is not missed by a hair and put off
// to the next frame.
constexpr double kEpsilon = 1e-6;

// The list forms of create may be given nulls, which are left out here. The Vector forms pass
// their contents on unfiltered, and init reads every entry's duration, so those must hold no null.
std::vector<FiniteTimeAction*> withoutNulls(std::initializer_list<FiniteTimeAction*> actions)
{
    std::vector<FiniteTimeAction*> result;
    for (FiniteTimeAction* a : actions) {
        if (a != nullptr) {
            result.push_back(a);
        }
    }
    return result;
}

std::vector<FiniteTimeAction*> clones(const CompositeParts& parts)
{
    std::vector<FiniteTimeAction*> result;
    for (const CompositePart& part : parts) {
        // Parts are cloned rather than shared, because each keeps its own target and progress and
        // could not serve two composites at once.
        result.push_back(part.action->clone());
    }
    return result;
}

// The parts' reverses in the order given; empty when one has none.
template <class It>
std::vector<FiniteTimeAction*> reverses(It begin, It end)
{
    std::vector<FiniteTimeAction*> result;
    for (It it = begin; it != end; ++it) {
        FiniteTimeAction* r = it->action->reverse();
        if (r == nullptr) {
            return {};
        }
        result.push_back(r);
    }
    return result;
}

} // namespace

// --- DelayTime ------------------------------------------------------------------

DelayTime* DelayTime::create(float duration)
{
    return createRef<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const
{
    return DelayTime::create(duration_);
}

DelayTime* DelayTime::reverse() const
{
    return DelayTime::create(duration_);
}

void DelayTime::update(float /*t*/)
{
}

// --- Sequence -------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createRef<Sequence>(withoutNulls(actions));
}

Sequence* Sequence::create(const Vector<FiniteTimeAction*>& actions)
{
    return createRef<Sequence>(actions.data());
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create({first, second});
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    // Each part starts at the sum of the durations before it: parts of 1, 0 and 2 seconds start at
    // 0, 1 and 1, and the total is 3. The starts are fixed here while update reads the lengths
    // afresh, so a part's duration must not change afterwards.
    double total = 0.0;
    parts_ = CompositeParts(actions.size());
    CompositePart* part = parts_.begin();
    for (FiniteTimeAction* a : actions) {
        part->action.reset(a);
        part->start = total;
        total += a->getDuration();
        ++part;
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::prefetchParts(unsigned depth) const
{
    for (const CompositePart& part : parts_) {
        prefetchAction(part.action.get(), depth);
    }
}

Sequence* Sequence::clone() const
{
    return createRef<Sequence>(clones(parts_));
}

Sequence* Sequence::reverse() const
{
    // Walking from last to first undoes the latest part first: A, B, C becomes the reverses of C,
    // B, A.
    const std::vector<FiniteTimeAction*> reversed =
        reverses(std::reverse_iterator(parts_.end()), std::reverse_iterator(parts_.begin()));
    // An empty list from a composite that has parts means one of them has no reverse, so the
    // answer is null. A composite without parts reverses to another empty one.
    return reversed.empty() && !parts_.empty() ? nullptr : createRef<Sequence>(reversed);
}

// Only clears the marks. update starts each part when its time comes, so that the part reads the
// node as the earlier parts left it.
void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (CompositePart& part : parts_) {
        part.started = false;
        part.finished = false;
    }
}

void Sequence::stop()
{
    for (CompositePart& part : parts_) {
        // Only a part that has started and not ended is owed a stop. The mark is set before the
        // call, so a nested stop cannot stop the part twice.
        if (part.started && !part.finished) {
            part.finished = true;
            part.action->stop();
        }
    }
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    const bool end = t >= 1.0f;
    const double time = static_cast<double>(t) * duration_;
    for (CompositePart& part : parts_) {
        if (target_ == nullptr) {
            return; // stopped from inside a child
        }
        if (part.finished) {
            continue;
        }
        // Starts never decrease, so the first part not yet due ends the walk. At t = 1 the test is
        // skipped, and each remaining part runs to its end whatever the rounding of time.
        if (!end && time + kEpsilon < part.start) {
            return;
        }
        FiniteTimeAction* action = part.action.get();
        if (!part.started) {
            part.started = true;
            action->startWithTarget(target_);
        }
        const double length = action->getDuration();
        // A part of zero length is already at its end once it is due, so the division below never
        // sees a length of 0.
        const bool childEnd = end || time + kEpsilon >= part.start + length;
        const float local = childEnd ? 1.0f : static_cast<float>((time - part.start) / length);
        action->update(local);
        if (target_ == nullptr) {
            return;
        }
        if (!childEnd) {
            return;
        }
        part.finished = true;
        action->stop();
    }
}

// --- Spawn ----------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createRef<Spawn>(withoutNulls(actions));
}

Spawn* Spawn::create(const Vector<FiniteTimeAction*>& actions)
{
    return createRef<Spawn>(actions.data());
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second)
{
    return create({first, second});
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    float longest = 0.0f;
    parts_ = CompositeParts(actions.size());
    CompositePart* part = parts_.begin();
    for (FiniteTimeAction* a : actions) {
        (part++)->action.reset(a);
        longest = std::max(longest, a->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::prefetchParts(unsigned depth) const
{
    for (const CompositePart& part : parts_) {
        prefetchAction(part.action.get(), depth);
    }
}

Spawn* Spawn::clone() const
{
    return createRef<Spawn>(clones(parts_));
}

Spawn* Spawn::reverse() const
{
    const std::vector<FiniteTimeAction*> reversed = reverses(parts_.begin(), parts_.end());
    return reversed.empty() && !parts_.empty() ? nullptr : createRef<Spawn>(reversed);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (CompositePart& part : parts_) {
        part.finished = false;
        // All parts start together and read the node at this moment, so unlike Sequence there is
        // no started mark to keep.
        part.action->startWithTarget(target);
    }
}

void Spawn::stop()
{
    for (CompositePart& part : parts_) {
        if (!part.finished) {
            part.finished = true;
            part.action->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    const double time = static_cast<double>(t) * duration_;
    for (CompositePart& part : parts_) {
        if (target_ == nullptr) {
            return;
        }
        if (part.finished) {
            continue;
        }
        FiniteTimeAction* action = part.action.get();
        const double length = action->getDuration();
        // Shorter parts end early: in a 4-second spawn, a 1-second part reaches 1 at t = 0.25 and
        // is stopped while the others go on. Zero length also counts as ended, which keeps it out
        // of the division.
        const bool childEnd = t >= 1.0f || time + kEpsilon >= length;
        action->update(childEnd ? 1.0f : static_cast<float>(time / length));
        // If the update stopped the whole spawn, Spawn::stop has already stopped this part.
        if (target_ != nullptr && childEnd) {
            part.finished = true;
            action->stop();
        }
    }
}

// --- Repeat ---------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    return createRef<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times)
{
    if (action == nullptr) {
        return false;
    }
    // This reference belongs to the repeat and is given back in its destructor.
    action->retain();
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat()
{
    if (inner_ != nullptr) {
        inner_->release();
    }
}

Repeat* Repeat::clone() const
{
    return Repeat::create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* r = inner_->reverse();
    return r == nullptr ? nullptr : Repeat::create(r, times_);
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    count_ = 0;
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop()
{
    // A count below times_ means a round is still open. Raising it first makes a second stop pass
    // over the inner action.
    if (count_ < times_) {
        count_ = times_;
        inner_->stop();
    }
    ActionInterval::stop();
}

// Measures progress in rounds: 3 times at t = 0.5 is 1.5, so the first round is finished, the
// second is started, and it gets 0.5. When the inner action has zero length, the first step passes
// 1 and all rounds run in that one update.
void Repeat::update(float t)
{
    if (times_ == 0) {
        return;
    }
    const double total = t >= 1.0f ? static_cast<double>(times_) : static_cast<double>(t) * times_;
    while (count_ < times_ && total + kEpsilon >= static_cast<double>(count_) + 1.0) {
        inner_->update(1.0f);
        // Stopped from inside the round: stop has already ended the inner action and closed the
        // count.
        if (target_ == nullptr) {
            return;
        }
        inner_->stop();
        ++count_;
        if (count_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
    if (count_ < times_ && target_ != nullptr) {
        inner_->update(static_cast<float>(total - count_));
    }
}

// --- RepeatForever --------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    return createRef<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action)
{
    if (action == nullptr) {
        return false;
    }
    action->retain();
    inner_ = action;
    // It has no length of its own; step hands the frame time straight to the inner action.
    return initWithDuration(0.0f);
}

RepeatForever::~RepeatForever()
{
    if (inner_ != nullptr) {
        inner_->release();
    }
}

RepeatForever* RepeatForever::clone() const
{
    return RepeatForever::create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* r = inner_->reverse();
    return r == nullptr ? nullptr : RepeatForever::create(r);
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop()
{
    // A target is set only while running, so a second stop leaves the inner action alone.
    if (target_ != nullptr) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void RepeatForever::step(float dt)
{
    if (target_ == nullptr) {
        return;
    }
    inner_->step(dt);
    // A long frame may finish several rounds; an empty inner action runs once per frame.
    for (int rounds = 0; target_ != nullptr && inner_->isDone() && rounds < 1000; ++rounds) {
        // Time past the end goes into the next round, so the cycle does not drift: a 1-second
        // action that has reached 1.25 restarts and is stepped by 0.25.
        const double over = static_cast<double>(inner_->getElapsed()) - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // The restarted action waits for the next frame when nothing is left over, or when its
        // zero length would otherwise keep the loop turning.
        if (inner_->getDuration() <= 0.0f || over <= 0.0) {
            break;
        }
        inner_->step(static_cast<float>(over));
    }
}

} // namespace engine
