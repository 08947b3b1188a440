#pragma once

#include <cstdint>
#include <new>

namespace engine {

// Intrusive reference counting for every engine object. A new object holds one
// reference; `autorelease` hands that reference to the autorelease pool, which drops
// it after the current frame. Main thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Releases the object at the end of the frame; returns it for chaining.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

    // Objects alive right now (all kinds); tests use it to find leaks.
    static int64_t liveCount();

protected:
    Ref();

private:
    unsigned int referenceCount_ = 1;
};

// Defines `static T* create()`: allocate, run `init()`, autorelease; null when init fails.
#define ENGINE_CREATE_FUNC(T)                      \
    static T* create()                             \
    {                                              \
        T* object = new (std::nothrow) T();        \
        if (object != nullptr && object->init()) { \
            object->autorelease();                 \
            return object;                         \
        }                                          \
        delete object;                             \
        return nullptr;                            \
    }

// Allocates T, runs `init(args...)` and autoreleases the object; null when init fails.
template <class T, class... Args>
T* createRef(Args&&... args)
{
    T* object = new (std::nothrow) T();
    if (object != nullptr && object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

} // namespace engine
