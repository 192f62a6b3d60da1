#pragma once
// The native side of the platform, reached through static methods of native classes.
//
// On Android the application package carries the maker's classes (for example
// "com.qyx.plugin.Platform"); an Android build installs an AndroidRuntime that finds them and
// calls their static methods on the main thread. Desktop and iOS builds install none, so every
// handle is empty there and every call gives its caller's default. Tests install a double.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// A value crossing to or from the native side. monostate: no value (void, or a failed call).
using NativeValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string>;

std::string NativeValueText(const NativeValue& v);

// Converts a native result to T; `fallback` when it is missing or of another kind.
template <class T>
T NativeAs(const NativeValue& v, T fallback) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto s = std::get_if<std::string>(&v)) return *s;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto b = std::get_if<bool>(&v)) return *b;
    } else if constexpr (std::is_integral_v<T>) {
        if (auto i = std::get_if<int32_t>(&v)) return static_cast<T>(*i);
        if (auto l = std::get_if<int64_t>(&v); l && *l >= INT32_MIN && *l <= INT32_MAX) return static_cast<T>(*l);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto d = std::get_if<double>(&v)) return static_cast<T>(*d);
    }
    return fallback;
}

class NativeClass {
public:
    virtual ~NativeClass() = default;
    virtual std::string Name() const = 0;
    // Calls the static method `method`; monostate when it returns nothing or the call failed.
    virtual NativeValue CallStatic(const std::string& method, const std::vector<NativeValue>& args) = 0;
};

class AndroidRuntime {
public:
    virtual ~AndroidRuntime() = default;
    // The native class of that name, or empty.
    virtual std::shared_ptr<NativeClass> FindClass(const std::string& name) = 0;
    // The package name of the running application (the current activity's application context).
    virtual std::string PackageName() = 0;

    // The installed runtime; empty on desktop and iOS.
    static std::shared_ptr<AndroidRuntime> Current();
    static void Install(std::shared_ptr<AndroidRuntime> runtime);
};
