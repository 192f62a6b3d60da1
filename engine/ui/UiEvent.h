#pragma once
// Listener lists of widgets (button clicks, toggle, slider, scroll and text changes).
// Listeners run in the order added; one that fails is logged and the others still run.
// Adding the same script function twice adds it twice; RemoveListener removes one.
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/UiListenerError.h"

namespace engine {

template <class... A>
class UiEventBase : public Object {
public:
    void AddListener(Delegate<A...> d) {
        if (d && listeners_.size() < kMaxListeners) listeners_.push_back(std::move(d));
    }
    void RemoveListener(Delegate<A...> d) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (*it == d) {
                listeners_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int GetListenerCount() const { return static_cast<int>(listeners_.size()); }
    void Invoke(A... args) { InvokeFrom(nullptr, args...); }
    // As Invoke; a failing listener's error line names the widget's node path and carries the
    // script traceback, and the error overlay shows it.
    void InvokeFrom(const Component* owner, A... args) {
        auto copy = listeners_;  // listeners may change the list
        for (auto& l : copy) {
            try {
                l(args...);
            } catch (const std::exception& e) {
                ReportListenerError(owner, e);
            }
        }
    }

    template <class T>
    static void ReflectEvent(TypeBuilder<T>& t) {
        t.template Base<Object>()
            .Method("AddListener", &UiEventBase::AddListener)
            .Method("RemoveListener", &UiEventBase::RemoveListener)
            .Method("RemoveAllListeners", &UiEventBase::RemoveAllListeners)
            .Method("GetListenerCount", &UiEventBase::GetListenerCount)
            .Method("Invoke", &UiEventBase::Invoke);
    }

private:
    static constexpr size_t kMaxListeners = 10000;
    std::vector<Delegate<A...>> listeners_;
};

class ButtonClickedEvent : public UiEventBase<> {
    SPROUT_OBJECT(ButtonClickedEvent, Object)
public:
    static void Reflect(TypeBuilder<ButtonClickedEvent>& t) { ReflectEvent(t); }
};

class ToggleEvent : public UiEventBase<bool> {
    SPROUT_OBJECT(ToggleEvent, Object)
public:
    static void Reflect(TypeBuilder<ToggleEvent>& t) { ReflectEvent(t); }
};

class SliderEvent : public UiEventBase<float> {
    SPROUT_OBJECT(SliderEvent, Object)
public:
    static void Reflect(TypeBuilder<SliderEvent>& t) { ReflectEvent(t); }
};

class TextEvent : public UiEventBase<std::string> {
    SPROUT_OBJECT(TextEvent, Object)
public:
    static void Reflect(TypeBuilder<TextEvent>& t) { ReflectEvent(t); }
};

class ScrollRectEvent : public UiEventBase<Vector2> {
    SPROUT_OBJECT(ScrollRectEvent, Object)
public:
    static void Reflect(TypeBuilder<ScrollRectEvent>& t) { ReflectEvent(t); }
};

}  // namespace engine
