#pragma once
// Pointer, touch, keyboard and tilt state of one frame, built from platform events.
//
// Events are applied in arrival order. An event that would undo a change made in the same
// frame (a button released in the frame it was pressed, a finger lifted in the frame it
// touched down) waits for the next frame together with everything after it, so every press,
// began phase and release is seen by one frame.
#include <bitset>
#include <deque>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/platform/PlatformEvent.h"

namespace engine {

class InputState {
public:
    // Starts a frame: clears this-frame flags, drops ended touches, marks the others
    // stationary, then applies the queued events.
    void BeginFrame();
    // Queues events for the next BeginFrame (platform events and injected ones alike).
    void Queue(const PlatformEvent& e) { pending_.push_back(e); }
    void Queue(const std::vector<PlatformEvent>& events);
    void Reset();

    bool MouseHeld(int button) const { return Valid(button) && held_[button]; }
    bool MouseDown(int button) const { return Valid(button) && down_[button]; }
    bool MouseUp(int button) const { return Valid(button) && up_[button]; }
    Vector2 MousePosition() const { return mouse_; }
    Vector2 MouseDelta() const { return mouse_ - prevMouse_; }
    Vector2 ScrollDelta() const { return scroll_; }
    bool MouseMovedThisFrame() const { return mouseMoved_; }

    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }

    bool KeyHeld(KeyCode k) const { return KeyIndex(k) >= 0 && keyHeld_[KeyIndex(k)]; }
    bool KeyDown(KeyCode k) const { return KeyIndex(k) >= 0 && keyDown_[KeyIndex(k)]; }
    bool KeyUp(KeyCode k) const { return KeyIndex(k) >= 0 && keyUp_[KeyIndex(k)]; }
    bool AnyKeyHeld() const { return keyHeld_.any() || held_[0] || held_[1] || held_[2]; }
    bool AnyKeyDown() const { return keyDown_.any() || down_[0] || down_[1] || down_[2]; }
    const std::string& TextThisFrame() const { return text_; }

    // Device tilt in multiples of gravity. Without an accelerometer the arrow keys stand in:
    // x from left/right, y from down/up, z = -1 (lying flat, screen up).
    Vector3 Acceleration() const;
    bool HasAccelerometer() const { return hasAccelerometer_; }

private:
    static bool Valid(int b) { return b >= 0 && b < 3; }
    static int KeyIndex(KeyCode k) {
        int i = static_cast<int>(k);
        return i > 0 && i < kKeyCodeLimit ? i : -1;
    }
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const PlatformEvent& e);
    Touch* FindTouch(int64_t finger);

    std::deque<PlatformEvent> pending_;
    bool held_[3] = {}, down_[3] = {}, up_[3] = {};
    Vector2 mouse_, prevMouse_, scroll_;
    bool mouseMoved_ = false;
    std::vector<Touch> touches_;
    std::vector<int64_t> changedFingers_;  // fingers that began or ended this frame
    std::bitset<kKeyCodeLimit> keyHeld_, keyDown_, keyUp_;
    std::string text_;
    Vector3 accel_{0, 0, -1};
    bool hasAccelerometer_ = false;
};

}  // namespace engine
