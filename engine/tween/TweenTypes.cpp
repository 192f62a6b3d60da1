/*
 * Makes tweens usable through the reflection layer. TweenHandle::Reflect binds each method name to
 * a lambda that forwards to the Tween inside the handle, and RegisterTweenTypes registers the
 * handle type together with the enumerations whose numbers those methods accept.
 */
#include "engine/tween/TweenTypes.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

// The names are what scripts call and can differ from the C++ side: SetUpdate forwards to
// SetUnscaled, so its bool selects unscaled time.
void TweenHandle::Reflect(TypeBuilder<TweenHandle>& t) {
    t.Base<Object>()
        .Method("IsActive", [](TweenHandle* h) { return h->Get().IsActive(); })
        .Method("IsPlaying", [](TweenHandle* h) { return h->Get().IsPlaying(); })
        .Method("IsComplete", [](TweenHandle* h) { return h->Get().IsComplete(); })
        .Method("Elapsed", [](TweenHandle* h) { return h->Get().Elapsed(); })
        .Method("Duration", [](TweenHandle* h) { return h->Get().Duration(); })
        .Method("CompletedLoops", [](TweenHandle* h) { return h->Get().CompletedLoops(); })
        .Method("Pause", [](TweenHandle* h) { h->Get().Pause(); })
        .Method("Play", [](TweenHandle* h) { h->Get().Play(); })
        .Method("Kill", [](TweenHandle* h, bool complete) { h->Get().Kill(complete); }, Optional{1})
        .Method("Complete", [](TweenHandle* h) { h->Get().Complete(); })
        .Method("Restart", [](TweenHandle* h) { h->Get().Restart(); })
        .Method("SetEase", [](TweenHandle* h, int64_t ease) { return h->Get().SetEase(EaseFromNumber(ease)); })
        .Method(
            "SetLoops",
            [](TweenHandle* h, int loops, int type) {
                // Only 1 means Yoyo; every other number, such as 0 or 7, falls back to Restart.
                return h->Get().SetLoops(loops, type == 1 ? LoopType::Yoyo : LoopType::Restart);
            },
            Optional{1})
        .Method("SetDelay", [](TweenHandle* h, float seconds) { return h->Get().SetDelay(seconds); })
        .Method("SetUpdate", [](TweenHandle* h, bool unscaled) { return h->Get().SetUnscaled(unscaled); })
        .Method("OnComplete", [](TweenHandle* h, Delegate<> cb) { return h->Get().OnComplete(std::move(cb)); })
        .Method("OnStepComplete",
                [](TweenHandle* h, Delegate<> cb) { return h->Get().OnStepComplete(std::move(cb)); })
        .Method("OnUpdate", [](TweenHandle* h, Delegate<> cb) { return h->Get().OnUpdate(std::move(cb)); });
}

void RegisterTweenTypes(TypeRegistry& r) {
    r.Register<TweenHandle>("Tween");
    // An enumeration already registered under this name is left as it is.
    if (!r.Find("Ease")) {
        std::vector<std::pair<std::string, int64_t>> eases;
        // Each name is paired with its enumerator's own value, the number that SetEase passes to
        // EaseFromNumber.
        for (int i = 0; i < kEaseCount; ++i) eases.emplace_back(EaseName(static_cast<Ease>(i)), i);
        r.Enum("Ease", std::move(eases));
    }
    // These numbers have to agree with the test for 1 in SetLoops.
    if (!r.Find("LoopType")) r.Enum("LoopType", {{"Restart", 0}, {"Yoyo", 1}});
}

}  // namespace engine
