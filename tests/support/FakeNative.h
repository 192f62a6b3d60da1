#pragma once
// A double of the Android side: native classes whose static methods answer from a table, and
// a package name. Records every call.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/NativeClass.h"

namespace test_support {

class FakeNativeClass : public NativeClass {
public:
    using Method = std::function<NativeValue(const std::vector<NativeValue>&)>;
    struct Call {
        std::string method;
        std::vector<NativeValue> args;
    };

    explicit FakeNativeClass(std::string name) : name_(std::move(name)) {}
    std::string Name() const override { return name_; }
    NativeValue CallStatic(const std::string& method, const std::vector<NativeValue>& args) override;

    void On(const std::string& method, Method m) { methods_[method] = std::move(m); }
    void Returns(const std::string& method, NativeValue v) {
        On(method, [v](const std::vector<NativeValue>&) { return v; });
    }
    int Count(const std::string& method) const;
    const std::vector<Call>& Calls() const { return calls_; }

private:
    std::string name_;
    std::map<std::string, Method> methods_;
    std::vector<Call> calls_;
};

class FakeAndroidRuntime : public AndroidRuntime {
public:
    std::shared_ptr<NativeClass> FindClass(const std::string& name) override;
    std::string PackageName() override {
        ++packageNameCalls;
        return packageName;
    }
    // The class of that name, created on first use.
    std::shared_ptr<FakeNativeClass> Class(const std::string& name);

    std::string packageName = "com.example.fake";
    int packageNameCalls = 0;

private:
    std::map<std::string, std::shared_ptr<FakeNativeClass>> classes_;
};

}  // namespace test_support
