#pragma once
// JSON conversion of records with nlohmann-json. Objects are written with their keys in declared
// order, without indentation. A record declares its fields once, inside the class:
//
//   struct ServiceURI { std::string cdn, api; SPROUT_JSON_FIELDS(ServiceURI, cdn, api) };
//
// Reading takes missing keys as the field's default and throws nlohmann::json::exception for a
// value of the wrong type or text that is not JSON. Numbers are checked against their field: a
// number outside the range of an integer field (also a floating-point one, such as 1e300) or of
// a float field is refused like any other bad value, inside lists, maps and optionals too,
// instead of being converted with an undefined result. In-range fractions still truncate.
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace sprout_json {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class J>
[[noreturn]] void OutOfRange(const J& j, const char* what) {
    throw nlohmann::detail::type_error::create(302, std::string("number ") + j.dump() + " is out of range for " + what, &j);
}

template <class I, class J>
I CheckedInteger(const J& j) {
    using L = std::numeric_limits<I>;
    if (j.is_number_unsigned()) {
        const auto u = j.template get<uint64_t>();
        if (u > static_cast<uint64_t>(L::max())) OutOfRange(j, "an integer field");
        return static_cast<I>(u);
    }
    if (j.is_number_integer()) {
        const auto v = j.template get<int64_t>();
        if constexpr (std::is_signed_v<I>) {
            if (v < static_cast<int64_t>(L::min()) || v > static_cast<int64_t>(L::max())) OutOfRange(j, "an integer field");
        } else {
            if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(L::max())) OutOfRange(j, "an integer field");
        }
        return static_cast<I>(v);
    }
    if (j.is_number_float()) {
        const double d = j.template get<double>();
        const double top = std::ldexp(1.0, L::digits);  // first value past the range
        const bool inside = std::is_signed_v<I> ? (d >= -top && d < top) : (d > -1.0 && d < top);
        if (!inside) OutOfRange(j, "an integer field");  // NaN is never inside
        return static_cast<I>(d);
    }
    return j.template get<I>();  // the library's own rules (and errors) for other kinds
}

template <class J, class T>
void Get(const J& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = j.template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        out = CheckedInteger<T>(j);
    } else if constexpr (std::is_floating_point_v<T>) {
        const auto d = j.template get<double>();
        if (j.is_number() && !(std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
            OutOfRange(j, "a number field");
        out = static_cast<T>(d);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) throw nlohmann::detail::type_error::create(302, "type must be array, but is " + std::string(j.type_name()), &j);
        T items;
        items.reserve(j.size());
        for (const auto& e : j) {
            typename T::value_type v{};
            Get(e, v);
            items.push_back(std::move(v));
        }
        out = std::move(items);
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type v{};
            Get(j, v);
            out = std::move(v);
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) throw nlohmann::detail::type_error::create(302, "type must be object, but is " + std::string(j.type_name()), &j);
        T items;
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename T::mapped_type v{};
            Get(it.value(), v);
            items.emplace(it.key(), std::move(v));
        }
        out = std::move(items);
    } else {
        out = j.template get<T>();
    }
}

// A field of a record: the key's value checked as above, or the default when the key is missing.
template <class J, class T>
void ReadField(const J& j, const char* key, T& field, const T& fallback) {
    auto it = j.find(key);
    if (it == j.end()) {
        field = fallback;
        return;
    }
    Get(*it, field);
}

}  // namespace sprout_json

#define SPROUT_JSON_READ_FIELD(v1) sprout_json::ReadField(nlohmann_json_j, #v1, nlohmann_json_t.v1, nlohmann_json_default_obj.v1);

#define SPROUT_JSON_FIELDS(Type, ...)                                                                          \
    template <class BasicJsonType,                                                                            \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    friend void to_json(BasicJsonType& nlohmann_json_j, const Type& nlohmann_json_t) {                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                             \
    }                                                                                                         \
    template <class BasicJsonType,                                                                            \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
    friend void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {                      \
        if (!nlohmann_json_j.is_object())                                                                     \
            throw std::invalid_argument(std::string("JSON of ") + #Type + " is not an object");               \
        const Type nlohmann_json_default_obj{};                                                               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SPROUT_JSON_READ_FIELD, __VA_ARGS__))                       \
    }

class JsonHelper {
public:
    template <class T>
    static std::string ToJson(const T& obj) {
        nlohmann::ordered_json j = obj;
        return j.dump();
    }
    template <class T>
    static T FromJson(std::string_view str) {
        return nlohmann::ordered_json::parse(str).template get<T>();
    }
    // A deep copy through JSON.
    template <class T>
    static T Clone(const T& t) {
        return FromJson<T>(ToJson(t));
    }
};
