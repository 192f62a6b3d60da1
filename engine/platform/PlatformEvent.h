#pragma once
// One event from the operating system (or injected by tests and replays), in screen pixels with
// the origin at the bottom left, as scripts see the screen.
#include <cstdint>
#include <string>

#include "engine/platform/KeyCode.h"

namespace engine {

enum class PlatformEventType : uint8_t {
    MouseDown, MouseUp, MouseMove, MouseWheel,
    TouchDown, TouchMove, TouchUp, TouchCancel,
    KeyDown, KeyUp, TextInput,
    Acceleration,
    Resized, Quit,
    LowMemory,  // the system is short of memory (SDL_APP_LOWMEMORY)
};

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::MouseMove;
    int button = 0;       // mouse: 0 left, 1 right, 2 middle
    int64_t finger = 0;   // touch: finger id
    float x = 0, y = 0;   // pointer position; wheel delta; new size for Resized
    float z = 0;          // acceleration z
    KeyCode key = KeyCode::None;
    std::string text;     // TextInput: UTF-8
};

}  // namespace engine
