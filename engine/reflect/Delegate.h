#pragma once
// A callback that is either native or a script function. Two delegates made from the same
// script function compare equal, so duplicate checks and removals by the function work.
#include <functional>
#include <memory>

#include "engine/reflect/Value.h"

namespace engine {

template <class T>
Value ToValue(const T& v);

template <class... Args>
class Delegate {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}
    // A native callback; identity distinguishes it for removal (defaults to unique).
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F fn, const void* identity = nullptr) : native_(std::move(fn)) {
        if (identity) {
            identity_ = identity;
        } else {
            token_ = std::make_shared<char>(0);  // copies share it, so they stay equal
            identity_ = token_.get();
        }
    }
    static Delegate FromScript(std::shared_ptr<ScriptFunction> fn) {
        Delegate d;
        if (fn) {
            d.identity_ = fn->Identity();
            d.script_ = std::move(fn);
        }
        return d;
    }

    void operator()(Args... args) const {
        if (native_) {
            native_(args...);
        } else if (script_) {
            if constexpr (sizeof...(Args) == 0) {
                script_->Call({});
            } else {
                const Value values[] = {ToValue(args)...};
                script_->Call(values);
            }
        }
    }

    explicit operator bool() const { return native_ || script_; }
    bool IsScript() const { return script_ != nullptr; }
    const std::shared_ptr<ScriptFunction>& Script() const { return script_; }
    const void* Identity() const { return identity_; }
    // As a ScriptFunction (for handing to scripts).
    std::shared_ptr<ScriptFunction> AsFunction() const {
        if (script_) return script_;
        if (!native_) return nullptr;
        auto fn = native_;
        return std::make_shared<NativeFunction>(
            [fn](std::span<const Value> values) -> Value {
                CallWithValues(fn, values, std::index_sequence_for<Args...>{});
                return {};
            },
            identity_);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) { return a.identity_ == b.identity_; }

private:
    template <class Fn, size_t... I>
    static void CallWithValues(const Fn& fn, std::span<const Value> values, std::index_sequence<I...>);

    std::function<void(Args...)> native_;
    std::shared_ptr<ScriptFunction> script_;
    std::shared_ptr<char> token_;
    const void* identity_ = nullptr;
};

}  // namespace engine
