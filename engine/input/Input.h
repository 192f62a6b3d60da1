#pragma once
// Scripts' and components' view of input this frame (mouse, touches, keys, tilt), and the
// way in for tests and replays: Inject queues an event for the next frame.
#include "engine/input/InputState.h"

namespace engine {

class TypeRegistry;

class Input {
public:
    static InputState& State();

    static bool GetMouseButton(int button) { return State().MouseHeld(button); }
    static bool GetMouseButtonDown(int button) { return State().MouseDown(button); }
    static bool GetMouseButtonUp(int button) { return State().MouseUp(button); }
    static Vector3 MousePosition() { return Vector3(State().MousePosition()); }
    static Vector2 MouseScrollDelta() { return State().ScrollDelta(); }

    static int TouchCount() { return State().TouchCount(); }
    // Touch `index` in arrival order; a default touch when the index is out of range.
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode k) { return State().KeyHeld(k); }
    static bool GetKeyDown(KeyCode k) { return State().KeyDown(k); }
    static bool GetKeyUp(KeyCode k) { return State().KeyUp(k); }
    static bool AnyKey() { return State().AnyKeyHeld(); }
    static bool AnyKeyDown() { return State().AnyKeyDown(); }
    static const std::string& InputString() { return State().TextThisFrame(); }
    static Vector3 Acceleration() { return State().Acceleration(); }

    static void Inject(const PlatformEvent& e) { State().Queue(e); }
    // Helpers for tests: one event each, applied at the next frame.
    static void InjectMouseMove(Vector2 p);
    static void InjectMouseButton(int button, bool down, Vector2 p);
    static void InjectTouch(int64_t finger, PlatformEventType type, Vector2 p);
    static void InjectKey(KeyCode k, bool down);
    static void InjectText(std::string text);

    static void Reflect(TypeRegistry& r);
};

}  // namespace engine
