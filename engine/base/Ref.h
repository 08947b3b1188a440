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

// The factories' way to a constructor that is not public: a class whose
// constructor is protected or private befriends `engine::RefAccess`.
struct RefAccess {
    template <class T>
    static T* allocate()
    {
        return new (std::nothrow) T();
    }
};

// The one form of every `create`: allocates T, runs `init(object)` (a callable
// that initialises the new object and says whether it succeeded), autoreleases the
// object and returns it; null, the object deleted, when allocation or init fails.
template <class T, class Init>
T* createRefWith(Init&& init)
{
    T* object = RefAccess::allocate<T>();
    if (object != nullptr && init(*object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Allocates T, runs `init(args...)` and autoreleases the object; null when init fails.
template <class T, class... Args>
T* createRef(Args&&... args)
{
    return createRefWith<T>([&](T& object) { return object.init(static_cast<Args&&>(args)...); });
}

// Defines `static T* create()`: allocate, run `init()`, autorelease; null when init fails.
#define ENGINE_CREATE_FUNC(T)                  \
    static T* create()                         \
    {                                          \
        return ::engine::createRef<T>();       \
    }

// A member that owns one reference to an engine object: retains what it is given,
// releases it when reset, reassigned or destroyed. Main thread only, as `Ref`.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    explicit RefPtr(T* object) : object_(object) { if (object_ != nullptr) object_->retain(); }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other)
    {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            T* old = object_;
            object_ = other.object_;
            other.object_ = nullptr;
            if (old != nullptr) old->release();
        }
        return *this;
    }

    // Retains the new object before releasing the old one, so resetting to the
    // object already held keeps it alive.
    void reset(T* object = nullptr)
    {
        if (object != nullptr) object->retain();
        T* old = object_;
        object_ = object;
        if (old != nullptr) old->release();
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const T* other) const { return object_ == other; }

private:
    T* object_ = nullptr;
};

} // namespace engine
