#pragma once
// Weak handle to an Object: empty once the object is destroyed. Main thread only.
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) Acquire(const_cast<Object*>(static_cast<const Object*>(object))->Life());
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) {
        Acquire(other.LifeRaw());
    }
    Ref(const Ref& other) { Acquire(other.life_); }
    Ref(Ref&& other) noexcept : life_(other.life_) { other.life_ = nullptr; }
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            ObjectLife* old = life_;
            Acquire(other.life_);
            if (old) ReleaseLife(old);
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            if (life_) ReleaseLife(life_);
            life_ = other.life_;
            other.life_ = nullptr;
        }
        return *this;
    }
    ~Ref() {
        if (life_) ReleaseLife(life_);
    }

    T* Get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    // True when this Ref was set to an object, alive or not.
    bool WasSet() const { return life_ != nullptr; }
    void Reset() {
        if (life_) ReleaseLife(life_);
        life_ = nullptr;
    }

    // Identity of the referenced object (stays unique while any Ref to it exists).
    const void* Key() const { return life_; }
    ObjectLife* LifeRaw() const { return life_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    void Acquire(ObjectLife* life) {
        life_ = life;
        if (life_) ++life_->refs;
    }
    ObjectLife* life_ = nullptr;
};

// Ref<Base> -> Ref<Derived>, empty when the object is not a Derived.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace engine
