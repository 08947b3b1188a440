/*
 * Keeps per-frame callbacks on the current director's scheduler, which is looked up on each call,
 * so after a director is replaced the next ensure schedules the tick again.
 */
#include "engine/base/FrameDriver.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"

namespace engine {

double FrameDriver::now()
{
    return Director::getInstance()->getScheduler()->getTotalTime();
}

void FrameDriver::ensure(void* target, const std::string& key, std::function<void(float)> tick)
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler->isScheduled(key, target)) {
        scheduler->schedule(std::move(tick), target, 0.0f, false, key);
    }
}

void FrameDriver::remove(void* target, const std::string& key)
{
    // Peeking keeps a late removal from creating a new director.
    if (Director* director = Director::peekInstance()) {
        director->getScheduler()->unschedule(key, target);
    }
}

} // namespace engine
