/*
 * StartCountDown arms the timer, OnTick runs it down, and both go through Show to update the
 * texts.
 */
#pragma once
// A minutes:seconds countdown on unscaled time that calls back at zero.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Delegate.h"

namespace engine {
class Text;
}

class CountDown : public engine::Component {
    SPROUT_OBJECT(CountDown, engine::Component)
public:
    using Callback = engine::Delegate<>;

    // Either text may be left empty; Show skips it.
    engine::Ref<engine::Text> textMin;
    engine::Ref<engine::Text> textSec;
    int m_curMin = 0;
    int m_curSec = 0;
    // The total last shown, compared by OnTick to avoid rewriting unchanged texts.
    int m_lastSec = -1;
    float m_restTime = 0;
    bool m_working = false;
    Callback m_callback;

    void StartCountDown(int seconds, Callback callback);
    static void Reflect(engine::TypeBuilder<CountDown>& t);

protected:
    void OnTick() override;

private:
    void Show(int totalSeconds);
};
