#pragma once
// A hash map with std::string keys that is looked up by std::string_view without making a string.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct StringKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class V>
using StringMap = std::unordered_map<std::string, V, StringKeyHash, std::equal_to<>>;
