#pragma once
// One toast: scales up, fades in, stays its display time, then moves up and fades out, and
// destroys its node when done.
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Delegate.h"
#include "engine/tween/Sequence.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class UiTip : public engine::Component {
    SPROUT_OBJECT(UiTip, engine::Component)
public:
    engine::Sequence quenece;
    engine::Delegate<> onCompleteCallback;
    float showTime = 0;

    // `time` 0: 0.1 s per character of `content`, at least 1 s.
    void SetHintContent(const std::string& content, float time, engine::Delegate<> completeCallback);
    static float DisplayTime(const std::string& content, float time);

    static void Reflect(engine::TypeBuilder<UiTip>& t);

protected:
    void OnDestroy() override;
};
