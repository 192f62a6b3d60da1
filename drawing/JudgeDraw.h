#pragma once
// Recognises circling gestures: calls back when the required number of circles has been drawn in
// one continuous stroke. A circle is a path longer than (w + h) / 4 screen pixels that ends less
// than (w + h) / 8 from where it began, without any turn sharper than 90 degrees.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Delegate.h"

class JudgeDraw : public engine::Component {
    SPROUT_OBJECT(JudgeDraw, engine::Component)
public:
    using Callback = engine::Delegate<>;

    int numOfCircleToShow = 1;
    float precision = 10;
    int count = 10;
    std::vector<engine::Vector2> gestureDetector;
    engine::Vector2 gestureSum;
    float gestureLength = 0;
    int gestureCount = 0;
    bool start = false;
    bool once = false;
    Callback ua;

    void SetDrawEvent(bool once, Callback ua, int count);
    void StopDraw() { start = false; }
    // Judges the recorded points for a screen of `width` x `height` pixels.
    bool IsGestureDone(int width, int height);

    static void Reflect(engine::TypeBuilder<JudgeDraw>& t);

protected:
    void OnTick() override;

private:
    void Record(const engine::Vector2& p);
};
