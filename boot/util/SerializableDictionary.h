#pragma once
// A map restored from two parallel lists (the way scene data stores it).
#include <algorithm>
#include <map>
#include <vector>

template <class TKey, class TValue>
class SerializableDictionary : public std::map<TKey, TValue> {
public:
    std::vector<TKey> _keys;
    std::vector<TValue> _values;

    // Before storing: nothing (the lists are what is stored).
    void OnBeforeSerialize() {}
    // After restoring: the map holds the pairs of the two lists by position, as many as the
    // shorter list has.
    void OnAfterDeserialize() {
        this->clear();
        const size_t n = std::min(_keys.size(), _values.size());
        for (size_t i = 0; i < n; ++i) (*this)[_keys[i]] = _values[i];
    }
};
