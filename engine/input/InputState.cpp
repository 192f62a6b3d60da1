/*
 * Folds queued platform events into one frame's picture of buttons, keys, touches, text and tilt.
 * Queue only appends to pending_; BeginFrame clears the per-frame parts, then feeds the queue to
 * Apply until it is empty or an event is held back. Held buttons and keys, live touches, the
 * pointer position and the last tilt reading carry over from frame to frame.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace engine {

void InputState::Queue(const std::vector<PlatformEvent>& events) {
    for (auto& e : events) pending_.push_back(e);
}

// Also drops events still pending and forgets that an accelerometer was ever seen.
void InputState::Reset() { *this = InputState(); }

Touch* InputState::FindTouch(int64_t finger) {
    for (auto& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void InputState::BeginFrame() {
    for (int b = 0; b < 3; ++b) down_[b] = up_[b] = false;
    keyDown_.reset();
    keyUp_.reset();
    text_.clear();
    scroll_ = {};
    prevMouse_ = mouse_;
    mouseMoved_ = false;
    // Ended touches go here, one frame late, so the frame of the release still lists them. This
    // must come before the loop below, which would turn them Stationary and keep them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    changedFingers_.clear();
    // A refused event stays at the front, so order is kept. It cannot block twice, because the
    // flags that refused it are cleared above.
    while (!pending_.empty()) {
        if (!Apply(pending_.front())) break;
        pending_.pop_front();
    }
}

bool InputState::Apply(const PlatformEvent& e) {
    auto changed = [&](int64_t f) { return std::find(changedFingers_.begin(), changedFingers_.end(), f) != changedFingers_.end(); };
    switch (e.type) {
        case PlatformEventType::MouseDown:
        case PlatformEventType::MouseUp: {
            if (!Valid(e.button)) return true;
            bool press = e.type == PlatformEventType::MouseDown;
            // Down, up, down queued together take three frames: down_ refuses the release in the
            // first, up_ refuses the second press in the next.
            if (press ? up_[e.button] : down_[e.button]) return false;
            if (press == held_[e.button]) return true;  // no change
            if (mouse_ != Vector2{e.x, e.y}) mouseMoved_ = true;
            mouse_ = {e.x, e.y};
            held_[e.button] = press;
            (press ? down_ : up_)[e.button] = true;
            return true;
        }
        case PlatformEventType::MouseMove:
            mouse_ = {e.x, e.y};
            mouseMoved_ = true;
            return true;
        case PlatformEventType::MouseWheel:
            scroll_ += Vector2{e.x, e.y};
            return true;
        case PlatformEventType::TouchDown: {
            // Tested before FindTouch: a finger that lifted this frame is still in touches_, and
            // its new press would otherwise be dropped as already down.
            if (changed(e.finger)) return false;
            if (FindTouch(e.finger)) return true;  // already down
            Touch t;
            t.fingerId = e.finger;
            t.position = {e.x, e.y};
            t.phase = TouchPhase::Began;
            touches_.push_back(t);
            changedFingers_.push_back(e.finger);
            return true;
        }
        case PlatformEventType::TouchMove: {
            Touch* t = FindTouch(e.finger);
            if (!t) return true;
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return false;
            Vector2 p{e.x, e.y};
            // Moves within a frame add up: x going 10, 14, 20 gives 4 + 6 = 10.
            t->deltaPosition += p - t->position;
            t->position = p;
            // Began is left alone, so a finger that lands and moves in one frame still shows its
            // start.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            return true;
        }
        case PlatformEventType::TouchUp:
        case PlatformEventType::TouchCancel: {
            Touch* t = FindTouch(e.finger);
            if (!t) return true;
            if (changed(e.finger)) return false;
            Vector2 p{e.x, e.y};
            t->deltaPosition += p - t->position;
            t->position = p;
            t->phase = e.type == PlatformEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            changedFingers_.push_back(e.finger);
            return true;
        }
        case PlatformEventType::KeyDown:
        case PlatformEventType::KeyUp: {
            int k = KeyIndex(e.key);
            if (k < 0) return true;
            bool press = e.type == PlatformEventType::KeyDown;
            if (press ? keyUp_[k] : keyDown_[k]) return false;
            // Repeated downs of a held key end here, so keyDown_ marks only the first.
            if (press == keyHeld_[k]) return true;
            keyHeld_[k] = press;
            (press ? keyDown_ : keyUp_)[k] = true;
            return true;
        }
        case PlatformEventType::TextInput:
            text_ += e.text;
            return true;
        case PlatformEventType::Acceleration:
            hasAccelerometer_ = true;
            accel_ = {e.x, e.y, e.z};
            return true;
        case PlatformEventType::Resized:
        case PlatformEventType::Quit:
        case PlatformEventType::LowMemory:
            return true;
    }
    return true;
}

Vector3 InputState::Acceleration() const {
    if (hasAccelerometer_) return accel_;
    // Opposite arrows held together cancel to 0.
    float x = (KeyHeld(KeyCode::RightArrow) ? 1.f : 0.f) - (KeyHeld(KeyCode::LeftArrow) ? 1.f : 0.f);
    float y = (KeyHeld(KeyCode::UpArrow) ? 1.f : 0.f) - (KeyHeld(KeyCode::DownArrow) ? 1.f : 0.f);
    return {x, y, -1};
}

}  // namespace engine
