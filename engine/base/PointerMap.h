#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// A map from object addresses to values, kept in one flat table. Per-object state
// (timers of a node, say) is looked up for every node a frame or a teardown meets,
// mostly for nodes that have none: a miss here costs one probe in a table that
// stays in the cache, not a walk through a chain of separately allocated entries.
// Null is not a key.
template <class V>
class PointerMap {
public:
    V* find(const void* key)
    {
        const std::size_t slot = slotOf(key);
        return slot == NONE ? nullptr : &slots_[slot].value;
    }
    const V* find(const void* key) const
    {
        const std::size_t slot = slotOf(key);
        return slot == NONE ? nullptr : &slots_[slot].value;
    }

    // Asks the cache for the place where a lookup of the key starts.
    void prefetch(const void* key) const
    {
        if (size_ != 0) {
            __builtin_prefetch(&slots_[home(key)]);
        }
    }

    // Adds the key or replaces its value.
    V& insert(const void* key, V value)
    {
        if (V* present = find(key)) {
            *present = std::move(value);
            return *present;
        }
        if ((size_ + 1) * 2 > slots_.size()) {
            grow();
        }
        std::size_t slot = home(key);
        while (slots_[slot].key != nullptr) {
            slot = (slot + 1) & mask();
        }
        slots_[slot].key = key;
        slots_[slot].value = std::move(value);
        ++size_;
        return slots_[slot].value;
    }

    bool erase(const void* key)
    {
        std::size_t hole = slotOf(key);
        if (hole == NONE) {
            return false;
        }
        // Later entries of the same run move up into the hole when their own
        // place lies at or before it, so that every lookup still finds them.
        for (std::size_t next = (hole + 1) & mask(); slots_[next].key != nullptr; next = (next + 1) & mask()) {
            const std::size_t wanted = home(slots_[next].key);
            if (((next - wanted) & mask()) >= ((next - hole) & mask())) {
                slots_[hole] = std::move(slots_[next]);
                hole = next;
            }
        }
        slots_[hole].key = nullptr;
        slots_[hole].value = V();
        --size_;
        return true;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    struct Slot {
        const void* key = nullptr;
        V value{};
    };
    static constexpr std::size_t NONE = SIZE_MAX;

    std::size_t mask() const { return slots_.size() - 1; }

    std::size_t home(const void* key) const
    {
        // Fibonacci hashing: addresses share their low bits (alignment), the
        // product's high bits do not.
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    std::size_t slotOf(const void* key) const
    {
        if (key == nullptr || size_ == 0) {
            return NONE;
        }
        for (std::size_t slot = home(key);; slot = (slot + 1) & mask()) {
            if (slots_[slot].key == key) {
                return slot;
            }
            if (slots_[slot].key == nullptr) {
                return NONE;
            }
        }
    }

    void grow()
    {
        std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
        old.swap(slots_);
        shift_ = 64;
        for (std::size_t n = slots_.size(); n > 1; n >>= 1) {
            --shift_;
        }
        size_ = 0;
        for (Slot& entry : old) {
            if (entry.key != nullptr) {
                insert(entry.key, std::move(entry.value));
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    unsigned shift_ = 64;
};

} // namespace engine
