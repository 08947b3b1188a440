#include "engine/base/SingletonRegistry.h"

#include "engine/base/AutoreleasePool.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Entry {
    std::string name;
    SingletonRegistry::ReleaseFunction release;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

} // namespace

void SingletonRegistry::add(const std::string& name, ReleaseFunction release)
{
    auto& list = entries();
    auto same = [&](const Entry& e) { return e.release == release; };
    if (std::find_if(list.begin(), list.end(), same) == list.end()) {
        list.push_back({name, release});
    }
}

void SingletonRegistry::remove(ReleaseFunction release)
{
    auto& list = entries();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Entry& e) { return e.release == release; }), list.end());
}

void SingletonRegistry::releaseAll()
{
    auto& list = entries();
    // A release function usually removes itself; take each entry out before calling it.
    while (!list.empty()) {
        Entry last = std::move(list.back());
        list.pop_back();
        last.release();
    }
    AutoreleasePool::destroyInstance();
}

bool SingletonRegistry::isRegistered(const std::string& name)
{
    const auto& list = entries();
    return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.name == name; });
}

} // namespace engine
