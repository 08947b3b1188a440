#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {
namespace {
AutoreleasePool* g_pool = nullptr;
}

AutoreleasePool* AutoreleasePool::getInstance()
{
    if (g_pool == nullptr) {
        g_pool = new AutoreleasePool();
    }
    return g_pool;
}

void AutoreleasePool::destroyInstance()
{
    if (g_pool == nullptr) {
        return;
    }
    // Releasing an object may autorelease others (a destructor building a node); keep
    // going until the pool stays empty.
    while (!g_pool->objects_.empty()) {
        g_pool->clear();
    }
    delete g_pool;
    g_pool = nullptr;
}

void AutoreleasePool::addObject(Ref* object)
{
    objects_.push_back(object);
}

void AutoreleasePool::clear()
{
    std::vector<Ref*> releasing;
    releasing.swap(objects_);
    for (Ref* object : releasing) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const
{
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace engine
