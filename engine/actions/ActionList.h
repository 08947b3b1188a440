#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

class Action;

// The actions of one node, in the order they were started. Nearly every node
// runs one or two at a time; those sit in the list itself, so reaching them from
// the action manager's entry follows no further pointer.
class ActionList {
public:
    ActionList() = default;
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;
    ActionList(ActionList&& other) noexcept { take(other); }
    ActionList& operator=(ActionList&& other) noexcept
    {
        if (this != &other) {
            releaseStorage();
            take(other);
        }
        return *this;
    }
    ~ActionList() { releaseStorage(); }

    Action** begin() { return onHeap() ? heap_ : inline_; }
    Action** end() { return begin() + size_; }
    Action* const* begin() const { return onHeap() ? heap_ : inline_; }
    Action* const* end() const { return begin() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Action*& operator[](std::size_t index) { return begin()[index]; }
    Action* operator[](std::size_t index) const { return begin()[index]; }
    Action* front() const { return *begin(); }

    void push_back(Action* action)
    {
        if (size_ == capacity_) {
            const uint32_t grown = capacity_ * 2;
            auto* storage = new Action*[grown];
            std::memcpy(storage, begin(), size_ * sizeof(Action*));
            releaseStorage();
            heap_ = storage;
            capacity_ = grown;
        }
        begin()[size_++] = action;
    }

    // Drops the removed (null) places, keeping the order of the rest.
    void removeNulls()
    {
        Action** kept = std::remove(begin(), end(), nullptr);
        size_ = static_cast<uint32_t>(kept - begin());
    }

    // Empties the list and gives back its memory.
    void reset()
    {
        releaseStorage();
        size_ = 0;
        capacity_ = INLINE;
    }

private:
    static constexpr uint32_t INLINE = 2;

    bool onHeap() const { return capacity_ > INLINE; }
    void releaseStorage()
    {
        if (onHeap()) {
            delete[] heap_;
        }
    }
    void take(ActionList& other)
    {
        size_ = other.size_;
        capacity_ = other.capacity_;
        if (other.onHeap()) {
            heap_ = other.heap_;
        } else {
            std::copy(other.inline_, other.inline_ + other.size_, inline_);
        }
        other.size_ = 0;
        other.capacity_ = INLINE;
    }

    union {
        Action* inline_[INLINE];
        Action** heap_;
    };
    uint32_t size_ = 0;
    uint32_t capacity_ = INLINE;
};

} // namespace engine
