/*
 * Wraps a std::map so that each stored pointer accounts for exactly one reference: copying
 * retains, moving hands references over, and removing or replacing releases. Releasing can run a
 * destructor that reaches back into the same map, so entries are changed or detached before the
 * release. Iteration follows key order.
 */
#pragma once

#include <map>
#include <type_traits>
#include <vector>

namespace engine {

// A key-ordered map from K to engine objects that holds one reference to each value.
// V is a pointer to a Ref-derived type. Null values are refused.
template <class K, class V>
class Map {
    static_assert(std::is_pointer_v<V>, "Map holds pointers to engine objects");

public:
    using const_iterator = typename std::map<K, V>::const_iterator;

    Map() = default;
    Map(const Map& other) : data_(other.data_) { retainAll(); }
    // The references move along with the entries, so nothing is retained; clearing the source
    // keeps its destructor from releasing them again.
    Map(Map&& other) noexcept : data_(std::move(other.data_)) { other.data_.clear(); }
    Map& operator=(const Map& other)
    {
        if (this != &other) {
            // The copy retains its values before the old ones are released, so a value held by
            // both maps never drops to zero in between.
            Map copy(other);
            data_.swap(copy.data_);
        }
        return *this;
    }
    Map& operator=(Map&& other) noexcept
    {
        if (this != &other) {
            clear();
            data_ = std::move(other.data_);
            other.data_.clear();
        }
        return *this;
    }
    ~Map() { clear(); }

    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }
    const_iterator begin() const { return data_.begin(); }
    const_iterator end() const { return data_.end(); }

    // Null when absent.
    V at(const K& key) const
    {
        auto it = data_.find(key);
        // As insert refuses null, a null result can only mean that the key is absent.
        return it == data_.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return data_.count(key) != 0; }

    // Replaces (and releases) a value already stored under the key.
    void insert(const K& key, V value)
    {
        if (value == nullptr) {
            return;
        }
        // Retaining first makes storing the same pointer again harmless: its count goes 1, 2, 1
        // and not through 0.
        value->retain();
        auto it = data_.find(key);
        if (it != data_.end()) {
            V old = it->second;
            it->second = value;
            old->release();
        } else {
            data_.emplace(key, value);
        }
    }
    bool erase(const K& key)
    {
        auto it = data_.find(key);
        if (it == data_.end()) {
            return false;
        }
        V old = it->second;
        data_.erase(it);
        old->release();
        return true;
    }
    void clear()
    {
        // Anything inserted by a destructor during the loop lands in the emptied map and stays
        // there.
        std::map<K, V> old;
        old.swap(data_);
        for (auto& entry : old) {
            entry.second->release();
        }
    }
    // A snapshot, so a caller can erase entries while walking the keys.
    std::vector<K> keys() const
    {
        std::vector<K> result;
        result.reserve(data_.size());
        for (const auto& entry : data_) {
            result.push_back(entry.first);
        }
        return result;
    }

private:
    void retainAll()
    {
        for (auto& entry : data_) {
            entry.second->retain();
        }
    }

    std::map<K, V> data_;
};

} // namespace engine
