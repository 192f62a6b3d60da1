#pragma once
// Shortcuts on maps that may not exist yet (held in a std::optional).
#include <optional>

class DictionaryExtend {
public:
    // Creates the map when missing, then adds `key` or replaces its value; returns the map.
    template <class Map, class K, class V>
    static Map& AddEx(std::optional<Map>& dict, K&& key, V&& value) {
        if (!dict) dict.emplace();
        (*dict)[std::forward<K>(key)] = std::forward<V>(value);
        return *dict;
    }
    template <class Map, class K, class V>
    static Map& AddEx(Map& dict, K&& key, V&& value) {
        dict[std::forward<K>(key)] = std::forward<V>(value);
        return dict;
    }
    // The value of `key`, or `defaultVal` when the map or the key is missing.
    template <class Map, class K>
    static typename Map::mapped_type Get(const std::optional<Map>& dict, const K& key,
                                         typename Map::mapped_type defaultVal = {}) {
        return dict ? Get(*dict, key, std::move(defaultVal)) : defaultVal;
    }
    template <class Map, class K>
    static typename Map::mapped_type Get(const Map& dict, const K& key, typename Map::mapped_type defaultVal = {}) {
        auto it = dict.find(key);
        return it == dict.end() ? defaultVal : it->second;
    }
};
