/*
 * Counts m_restTime down by unscaled frame time and rewrites the two texts when the whole second
 * changes.
 */
#include "minigames/CountDown.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"

// Below 600 s the minutes are padded to two digits: 75 gives "01" and "15", 600 gives "10" and
// "00".
void CountDown::Show(int total) {
    if (total < 0) total = 0;
    m_curMin = total / 60;
    m_curSec = total % 60;
    m_lastSec = total;
    char buf[32];
    if (textMin) {
        std::snprintf(buf, sizeof buf, total < 600 ? "%02d" : "%d", m_curMin);
        textMin->SetText(buf);
    }
    if (textSec) {
        std::snprintf(buf, sizeof buf, "%02d", m_curSec);
        textSec->SetText(buf);
    }
}

// Restarting replaces a running countdown, whose callback is then dropped uncalled.
void CountDown::StartCountDown(int seconds, Callback callback) {
    Show(seconds);
    m_restTime = static_cast<float>(seconds);
    m_working = true;
    m_callback = std::move(callback);
}

void CountDown::OnTick() {
    if (!m_working) return;
    m_restTime -= engine::Time::unscaledDeltaTime();
    // The end comes below 0, so "00" stays up for the last second.
    if (m_restTime < 0) {
        m_working = false;
        // Moved out and cleared first, so the callback can start a new countdown without its own
        // callback being wiped.
        Callback cb = std::move(m_callback);
        m_callback = {};
        if (cb) cb();
        return;
    }
    const int whole = static_cast<int>(std::floor(m_restTime));
    if (whole != m_lastSec) Show(whole);
}

void CountDown::Reflect(engine::TypeBuilder<CountDown>& t) {
    using C = CountDown;
    t.Base<engine::Component>()
        .Field("textMin", &C::textMin, "minutes text")
        .Field("textSec", &C::textSec, "seconds text")
        .Field("m_restTime", &C::m_restTime, "seconds left", false)
        .Field("m_working", &C::m_working, "", false)
        .Method("StartCountDown", &C::StartCountDown);
}
