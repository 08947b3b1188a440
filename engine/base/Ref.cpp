#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

#include <atomic>
#include <cassert>

namespace engine {
namespace {
std::atomic<int64_t> g_live{0};
}

Ref::Ref()
{
    g_live.fetch_add(1, std::memory_order_relaxed);
}

Ref::~Ref()
{
    g_live.fetch_sub(1, std::memory_order_relaxed);
}

void Ref::retain()
{
    assert(referenceCount_ > 0 && "retain of a released object");
    ++referenceCount_;
}

void Ref::release()
{
    assert(referenceCount_ > 0 && "release of a released object");
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease()
{
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

int64_t Ref::liveCount()
{
    return g_live.load(std::memory_order_relaxed);
}

} // namespace engine
