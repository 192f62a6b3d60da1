#pragma once
// A list shared between threads: every operation holds the list's lock for its whole duration.
// Count and IsReadOnly read without the lock (Count is kept in an atomic beside the list).
// Enumerate through Snapshot(): a copy made under the lock, so the list may change meanwhile.
// Indexes may be negative, counting from the end (-1 is the last item); an index out of range
// throws std::out_of_range.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

template <class TValue>
class ConcurrentList {
public:
    using Comparison = std::function<int(const TValue&, const TValue&)>;

    TValue Get(int index) const {
        std::lock_guard lock(_lock);
        return _storage[Resolve(index)];
    }
    void Set(int index, TValue value) {
        std::lock_guard lock(_lock);
        _storage[Resolve(index)] = std::move(value);
    }
    TValue operator[](int index) const { return Get(index); }

    int Count() const { return static_cast<int>(count_.load(std::memory_order_acquire)); }
    bool IsReadOnly() const { return false; }

    void Add(TValue item) {
        std::lock_guard lock(_lock);
        _storage.push_back(std::move(item));
        Sync();
    }
    void Clear() {
        std::lock_guard lock(_lock);
        _storage.clear();
        Sync();
    }
    bool Contains(const TValue& item) const {
        std::lock_guard lock(_lock);
        return std::find(_storage.begin(), _storage.end(), item) != _storage.end();
    }
    // Copies the items into `array` from `arrayIndex` on; throws when they do not fit.
    void CopyTo(std::vector<TValue>& array, int arrayIndex) const {
        std::lock_guard lock(_lock);
        if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) + _storage.size() > array.size())
            throw std::out_of_range("ConcurrentList::CopyTo: destination too small");
        std::copy(_storage.begin(), _storage.end(), array.begin() + arrayIndex);
    }
    int IndexOf(const TValue& item) const {
        std::lock_guard lock(_lock);
        auto it = std::find(_storage.begin(), _storage.end(), item);
        return it == _storage.end() ? -1 : static_cast<int>(it - _storage.begin());
    }
    // Inserts before `index` (0..Count; Count appends).
    void Insert(int index, TValue item) {
        std::lock_guard lock(_lock);
        if (index < 0 || static_cast<size_t>(index) > _storage.size())
            throw std::out_of_range("ConcurrentList::Insert: index " + std::to_string(index));
        _storage.insert(_storage.begin() + index, std::move(item));
        Sync();
    }
    bool Remove(const TValue& item) {
        std::lock_guard lock(_lock);
        auto it = std::find(_storage.begin(), _storage.end(), item);
        if (it == _storage.end()) return false;
        _storage.erase(it);
        Sync();
        return true;
    }
    void RemoveAt(int index) {
        std::lock_guard lock(_lock);
        _storage.erase(_storage.begin() + static_cast<std::ptrdiff_t>(Resolve(index)));
        Sync();
    }
    // Sorts by `comparison` (negative: a before b). Stable, so equal items keep their order.
    void Sort(const Comparison& comparison) {
        std::lock_guard lock(_lock);
        std::stable_sort(_storage.begin(), _storage.end(),
                         [&](const TValue& a, const TValue& b) { return comparison(a, b) < 0; });
    }
    // Removes and returns the first item; a default value when the list is empty.
    TValue Shift() {
        std::lock_guard lock(_lock);
        if (_storage.empty()) return TValue{};
        TValue first = std::move(_storage.front());
        _storage.erase(_storage.begin());
        Sync();
        return first;
    }
    std::vector<TValue> Snapshot() const {
        std::lock_guard lock(_lock);
        return _storage;
    }

private:
    size_t Resolve(int index) const {
        const long long n = static_cast<long long>(_storage.size());
        long long i = index < 0 ? n + index : index;
        if (i < 0 || i >= n) throw std::out_of_range("ConcurrentList: index " + std::to_string(index) + " of " + std::to_string(n));
        return static_cast<size_t>(i);
    }
    void Sync() { count_.store(_storage.size(), std::memory_order_release); }

    mutable std::mutex _lock;
    std::vector<TValue> _storage;
    std::atomic<size_t> count_{0};
};
