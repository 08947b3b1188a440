#pragma once

#include "engine/base/SingletonRegistry.h"

#include <string>
#include <typeinfo>

namespace engine {

// The single instance of T, created on first use and registered with the one
// release list, so that `SingletonRegistry::releaseAll` (a test's tear-down, the
// end of the app) releases it with the others, newest first. T befriends
// `Singleton<T>` when its constructor is private. A singleton whose Part names its
// functions otherwise (`destroyInstance`) forwards to these.
template <class T>
class Singleton {
public:
    static T* getInstance()
    {
        if (instance_ == nullptr) {
            instance_ = new T();
            SingletonRegistry::add(SingletonRegistry::typeName(typeid(T)), &Singleton::releaseInstance);
        }
        return instance_;
    }

    static void releaseInstance()
    {
        SingletonRegistry::remove(&Singleton::releaseInstance);
        T* old = instance_;
        instance_ = nullptr;
        delete old;
    }

    // The instance if one exists; never creates one.
    static T* peekInstance() { return instance_; }
    static bool hasInstance() { return instance_ != nullptr; }

private:
    static inline T* instance_ = nullptr;
};

} // namespace engine
