/*
 * Keeps a list of release functions in order of creation and runs it backwards at tear-down. An
 * entry is identified by its function pointer; the name serves only `isRegistered`. The
 * autorelease pool goes last, after the singletons.
 */
#include "engine/base/SingletonRegistry.h"

#include "engine/base/AutoreleasePool.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Entry {
    std::string name;
    SingletonRegistry::ReleaseFunction release;
};

// A local static is built on the first call, so the list exists however early a singleton
// registers.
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
        // Working from the back until the list is empty also releases a singleton that was created
        // by another one's release.
        Entry last = std::move(list.back());
        list.pop_back();
        last.release();
    }
    AutoreleasePool::destroyInstance();
}

std::string SingletonRegistry::typeName(const std::type_info& type)
{
    int status = 0;
    // `__cxa_demangle` returns a malloc'd buffer, hence `std::free` as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled != nullptr ? demangled.get() : type.name();
    const std::string prefix = "engine::";
    // Only a leading prefix is cut: `engine::A::B` becomes `A::B`.
    if (name.compare(0, prefix.size(), prefix) == 0) {
        name.erase(0, prefix.size());
    }
    return name;
}

bool SingletonRegistry::isRegistered(const std::string& name)
{
    const auto& list = entries();
    return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.name == name; });
}

} // namespace engine
