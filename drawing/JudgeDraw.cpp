/*
 * Collects pointer positions into a stroke and judges it on each tick while start is set. Record
 * thins the positions, IsGestureDone measures the stored path and counts circles, and OnTick
 * clears the stroke when the finger or button is released. The points and gestureCount live apart:
 * a finished circle empties the points but keeps the count, so several circles can follow each
 * other in one stroke.
 */
#include "drawing/JudgeDraw.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"
#include "interaction/MultiTouchManager.h"

using engine::Vector2;

// Switches judging on. The last argument sets numOfCircleToShow; the field named count is the
// least number of recorded points and is not changed here.
void JudgeDraw::SetDrawEvent(bool onceOnly, Callback callback, int circles) {
    ua = std::move(callback);
    start = true;
    once = onceOnly;
    numOfCircleToShow = circles;
}

void JudgeDraw::Record(const Vector2& p) {
    if (gestureDetector.empty()) {
        gestureDetector.push_back(p);
        return;
    }
    // Distance is taken from the last stored point, not the last seen one, so slow movement adds
    // up: with precision 10, steps of 4 pixels in a line store a point at every third step, at 12
    // pixels.
    const Vector2 d = p - gestureDetector.back();
    if (std::sqrt(d.x * d.x + d.y * d.y) > precision) gestureDetector.push_back(p);
}

bool JudgeDraw::IsGestureDone(int width, int height) {
    const int n = static_cast<int>(gestureDetector.size());
    if (n < count || n < 2) return false;
    gestureSum = Vector2(0, 0);
    gestureLength = 0;
    Vector2 prev(0, 0);
    for (int k = 0; k <= n - 3; ++k) {
        const Vector2 d = gestureDetector[k + 1] - gestureDetector[k];
        gestureSum = gestureSum + d;
        gestureLength += std::sqrt(d.x * d.x + d.y * d.y);
        // A negative dot product means a turn of more than 90 degrees, which drops the points and
        // the circles counted so far. A right angle gives 0 and passes, as does the first step,
        // because prev starts at zero.
        if (d.x * prev.x + d.y * prev.y < 0) {
            gestureDetector.clear();
            gestureCount = 0;
            return false;
        }
        prev = d;
    }
    // Integer divisions, as the screen size is in whole pixels.
    const int quarter = (width + height) / 4, eighth = (width + height) / 8;
    // The summed steps give the straight distance covered, which is near 0 for a closed path. At
    // 1280 x 720 the limits are 500 and 250, so a circle of radius 100, about 628 pixels round,
    // passes.
    const float sum = std::sqrt(gestureSum.x * gestureSum.x + gestureSum.y * gestureSum.y);
    if (gestureLength > quarter && sum < eighth) {
        gestureDetector.clear();
        ++gestureCount;
        return gestureCount >= numOfCircleToShow;
    }
    // The points are kept, so an unfinished circle goes on growing and is judged again on the next
    // tick.
    return false;
}

void JudgeDraw::OnTick() {
    if (!start) return;
    if (MultiTouchManager::IsTouchPlatform()) {
        // No finger, or a second one, breaks the stroke and resets the circle count.
        if (engine::Input::TouchCount() != 1) {
            gestureDetector.clear();
            gestureCount = 0;
        } else {
            engine::Touch t = engine::Input::GetTouch(0);
            if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled)
                gestureDetector.clear();
            else if (t.phase == engine::TouchPhase::Moved)
                Record(t.position);
        }
    } else if (engine::Input::GetMouseButtonUp(0)) {
        gestureDetector.clear();
        gestureCount = 0;
    } else if (engine::Input::GetMouseButton(0)) {
        engine::Vector3 m = engine::Input::MousePosition();
        Record(Vector2(m.x, m.y));
    }
    // Stands in for the screen size while the platform is not started, so that the limits are
    // never zero.
    int w = 1280, h = 720;
    if (engine::Platform::IsStarted()) {
        w = engine::Platform::Get().ScreenWidth();
        h = engine::Platform::Get().ScreenHeight();
    }
    if (IsGestureDone(w, h)) {
        if (ua) ua();
        if (once) start = false;
    }
}

void JudgeDraw::Reflect(engine::TypeBuilder<JudgeDraw>& t) {
    using J = JudgeDraw;
    t.Base<engine::Component>()
        .Field("numOfCircleToShow", &J::numOfCircleToShow, "circles needed in one stroke")
        .Field("precision", &J::precision, "minimum pixels between recorded points")
        .Field("count", &J::count, "recorded points needed before judging")
        .Field("gestureSum", &J::gestureSum, "sum of the steps of the last judgement", false)
        .Field("gestureLength", &J::gestureLength, "path length of the last judgement", false)
        .Field("gestureCount", &J::gestureCount, "circles recognised in this stroke", false)
        .Field("start", &J::start, "judging is on", false)
        .Field("once", &J::once, "judging stops after the first success", false)
        .Method("SetDrawEvent", &J::SetDrawEvent)
        .Method("StopDraw", &J::StopDraw);
}
