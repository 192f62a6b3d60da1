#pragma once
// JSON conversion of records with nlohmann-json. Objects are written with their keys in declared
// order, without indentation. A record declares its fields once, inside the class:
//
//   struct ServiceURI { std::string cdn, api; SPROUT_JSON_FIELDS(ServiceURI, cdn, api) };
//
// Reading takes missing keys as the field's default and throws nlohmann::json::exception for a
// value of the wrong type or text that is not JSON.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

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
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))              \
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
