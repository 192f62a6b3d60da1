#pragma once
// A messenger listener that returns a value. Copies compare equal (they share an identity
// token), so the one added can be removed again; an explicit identity lets two separately made
// funcs count as one.
#include <functional>
#include <memory>
#include <type_traits>

template <class R, class... A>
class MessengerFunc {
public:
    MessengerFunc() = default;
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F&, A...> &&
                                                !std::is_same_v<std::decay_t<F>, MessengerFunc>>>
    MessengerFunc(F fn, const void* identity = nullptr) : fn_(std::move(fn)) {
        if (identity) {
            identity_ = identity;
        } else {
            token_ = std::make_shared<char>(0);
            identity_ = token_.get();
        }
    }

    R operator()(A... args) const { return fn_(args...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* Identity() const { return identity_; }
    friend bool operator==(const MessengerFunc& a, const MessengerFunc& b) { return a.identity_ == b.identity_; }

private:
    std::function<R(A...)> fn_;
    std::shared_ptr<char> token_;
    const void* identity_ = nullptr;
};
