#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// Every engine singleton registers its release function here when it is created, so
// that one call (a test's tear-down, the end of the app) releases them all, the last
// created first.
class SingletonRegistry {
public:
    using ReleaseFunction = void (*)();

    // Registering the same function twice keeps one entry.
    static void add(const std::string& name, ReleaseFunction release);
    static void remove(ReleaseFunction release);
    // Releases every registered singleton, newest first, then the autorelease pool.
    static void releaseAll();
    static bool isRegistered(const std::string& name);
    // The name a singleton registers under: its class name, demangled, without the
    // `engine::` namespace ("FileUtils", "SoundManager").
    static std::string typeName(const std::type_info& type);
};

} // namespace engine
