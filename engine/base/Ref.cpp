#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

#include <cassert>

namespace engine {
namespace {
// A plain count: objects are made and dropped on the main thread only, and a
// locked add would be a fence in every construction and destruction, which
// keeps a scene's teardown from overlapping its cache misses.
int64_t g_live = 0;
}

Ref::Ref()
{
    ++g_live;
}

Ref::~Ref()
{
    --g_live;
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
    return g_live;
}

} // namespace engine
