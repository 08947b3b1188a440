/*
 * Wraps a std::vector of raw pointers and pairs each stored slot with one retain. Adding retains,
 * and removing or destroying the list releases. Iteration is read-only, so the slots change only
 * through the methods that keep this balance. An object may appear more than once, and it then
 * holds one reference per occurrence.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace engine {

// An ordered list of engine objects that holds one reference to each element.
// T is a pointer to a Ref-derived type. Null elements are refused.
template <class T>
class Vector {
    static_assert(std::is_pointer_v<T>, "Vector holds pointers to engine objects");

public:
    using const_iterator = typename std::vector<T>::const_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> items)
    {
        for (T item : items) {
            pushBack(item);
        }
    }
    // The pointers are copied first and retained after, so both lists own their own references.
    Vector(const Vector& other) : data_(other.data_) { retainAll(); }
    // The references move with the pointers and no count changes. Clearing the source makes sure
    // its destructor releases nothing.
    Vector(Vector&& other) noexcept : data_(std::move(other.data_)) { other.data_.clear(); }
    Vector& operator=(const Vector& other)
    {
        if (this != &other) {
            // The new elements are retained before the copy's destructor releases the old ones, so
            // an object in both lists never drops to zero in between.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept
    {
        if (this != &other) {
            clear();
            data_ = std::move(other.data_);
            other.data_.clear();
        }
        return *this;
    }
    ~Vector() { clear(); }

    void swap(Vector& other) noexcept { data_.swap(other.data_); }

    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }
    void reserve(std::size_t n) { data_.reserve(n); }

    // Throws std::out_of_range on a bad index, while operator[], front and back are unchecked and
    // need an existing element. The returned pointer carries no extra reference.
    T at(std::size_t index) const { return data_.at(index); }
    T operator[](std::size_t index) const { return data_[index]; }
    T front() const { return data_.front(); }
    T back() const { return data_.back(); }

    const_iterator begin() const { return data_.begin(); }
    const_iterator end() const { return data_.end(); }
    const_reverse_iterator rbegin() const { return data_.rbegin(); }
    const_reverse_iterator rend() const { return data_.rend(); }

    bool contains(T item) const { return std::find(data_.begin(), data_.end(), item) != data_.end(); }
    // -1 when absent.
    std::ptrdiff_t getIndex(T item) const
    {
        auto it = std::find(data_.begin(), data_.end(), item);
        return it == data_.end() ? -1 : it - data_.begin();
    }

    void pushBack(T item)
    {
        if (item == nullptr) {
            return;
        }
        item->retain();
        data_.push_back(item);
    }
    void insert(std::size_t index, T item)
    {
        // An index equal to the size is allowed and appends.
        if (item == nullptr || index > data_.size()) {
            return;
        }
        item->retain();
        data_.insert(data_.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    void replace(std::size_t index, T item)
    {
        if (item == nullptr || index >= data_.size()) {
            return;
        }
        // Retain comes before release so that replacing an element with itself cannot destroy it.
        item->retain();
        data_[index]->release();
        data_[index] = item;
    }
    void popBack()
    {
        if (data_.empty()) {
            return;
        }
        T last = data_.back();
        // The slot goes before the release, because the release may run a destructor that looks at
        // this list again. The same order is used in erase.
        data_.pop_back();
        last->release();
    }
    void erase(std::size_t index)
    {
        if (index >= data_.size()) {
            return;
        }
        T item = data_[index];
        data_.erase(data_.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    // Removes the first occurrence; false when absent.
    bool eraseObject(T item)
    {
        std::ptrdiff_t index = getIndex(item);
        if (index < 0) {
            return false;
        }
        erase(static_cast<std::size_t>(index));
        return true;
    }
    void clear()
    {
        // The elements are moved to a local list first, so a destructor run by a release finds
        // this list already empty and the loop's iterators stay valid.
        std::vector<T> old;
        old.swap(data_);
        for (T item : old) {
            item->release();
        }
    }

    // The plain pointers, for code that needs a std::vector.
    const std::vector<T>& data() const { return data_; }

private:
    void retainAll()
    {
        for (T item : data_) {
            item->retain();
        }
    }

    std::vector<T> data_;
};

} // namespace engine
