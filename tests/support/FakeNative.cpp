/*
 * Answers static calls from a table of functions and logs them; FindClass gives null until a test
 * has created the class through Class.
 */
#include "tests/support/FakeNative.h"

namespace test_support {

NativeValue FakeNativeClass::CallStatic(const std::string& method, const std::vector<NativeValue>& args) {
    // Logged before the lookup, so a method without an answer is counted too and returns a default
    // NativeValue.
    calls_.push_back({method, args});
    auto it = methods_.find(method);
    return it == methods_.end() ? NativeValue{} : it->second(args);
}

int FakeNativeClass::Count(const std::string& method) const {
    int n = 0;
    for (auto& c : calls_) n += c.method == method;
    return n;
}

std::shared_ptr<NativeClass> FakeAndroidRuntime::FindClass(const std::string& name) {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

std::shared_ptr<FakeNativeClass> FakeAndroidRuntime::Class(const std::string& name) {
    auto& c = classes_[name];
    if (!c) c = std::make_shared<FakeNativeClass>(name);
    return c;
}

}  // namespace test_support
