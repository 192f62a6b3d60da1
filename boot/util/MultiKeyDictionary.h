#pragma once
// A map T1 -> (map T2 -> T3).
#include <map>

template <class T1, class T2, class T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
public:
    // The inner map of `key1`, created empty when missing.
    std::map<T2, T3>& operator[](const T1& key1) { return std::map<T1, std::map<T2, T3>>::operator[](key1); }
    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto it = this->find(key1);
        return it != this->end() && it->second.count(key2) > 0;
    }
};
