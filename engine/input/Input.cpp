/*
 * Backs the static input access with one shared InputState and opens it to scripts. The inject
 * helpers each build a platform event and queue it in that state, so simulated input takes the
 * same way as any other queued event. Reflect registers the queries under the name "Input", with
 * touches turned into plain tables.
 */
#include "engine/input/Input.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Built on first use and shared by all callers, so there is one input state for the whole process.
InputState& Input::State() {
    static InputState state;
    return state;
}

Touch Input::GetTouch(int index) {
    auto& t = State().Touches();
    // With two touches, index 2 or -1 gives a default touch. The result is a copy and stays usable
    // after the list changes.
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

void Input::InjectMouseMove(Vector2 p) {
    PlatformEvent e;
    e.type = PlatformEventType::MouseMove;
    e.x = p.x;
    e.y = p.y;
    Inject(e);
}

void Input::InjectMouseButton(int button, bool down, Vector2 p) {
    PlatformEvent e;
    e.type = down ? PlatformEventType::MouseDown : PlatformEventType::MouseUp;
    e.button = button;
    e.x = p.x;
    e.y = p.y;
    Inject(e);
}

void Input::InjectTouch(int64_t finger, PlatformEventType type, Vector2 p) {
    PlatformEvent e;
    // Passed on unchecked: the caller has to give one of the touch event types.
    e.type = type;
    e.finger = finger;
    e.x = p.x;
    e.y = p.y;
    Inject(e);
}

void Input::InjectKey(KeyCode k, bool down) {
    PlatformEvent e;
    e.type = down ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
    e.key = k;
    Inject(e);
}

void Input::InjectText(std::string text) {
    PlatformEvent e;
    e.type = PlatformEventType::TextInput;
    e.text = std::move(text);
    Inject(e);
}

namespace {
// A touch as scripts see it: a table with fingerId, position, deltaPosition, phase, tapCount.
Value TouchValue(const Touch& t) {
    // Scripts get a copy, so changing the table does not change the input state.
    ValueMap m;
    m["fingerId"] = Value(t.fingerId);
    m["position"] = Value(t.position);
    m["deltaPosition"] = Value(t.deltaPosition);
    // A plain number, to be compared with the TouchPhase values that Reflect registers.
    m["phase"] = Value(static_cast<int>(t.phase));
    m["tapCount"] = Value(t.tapCount);
    return Value(std::move(m));
}
}  // namespace

void Input::Reflect(TypeRegistry& r) {
    // A second call leaves the registered type as it is.
    if (r.Find("Input")) return;
    // These numbers have to follow the C++ enum, because TouchValue casts the phase to int.
    r.Enum("TouchPhase", {{"Began", 0}, {"Moved", 1}, {"Stationary", 2}, {"Ended", 3}, {"Canceled", 4}});
    // The key queries are registered twice, by key code and by name. A name that KeyCodeFromName
    // does not know reads as not pressed and raises no error.
    r.Static("Input")
        .StaticMethod("GetMouseButton", [](int b) { return GetMouseButton(b); })
        .StaticMethod("GetMouseButtonDown", [](int b) { return GetMouseButtonDown(b); })
        .StaticMethod("GetMouseButtonUp", [](int b) { return GetMouseButtonUp(b); })
        .StaticProperty("mousePosition", [] { return MousePosition(); })
        .StaticProperty("mouseScrollDelta", [] { return MouseScrollDelta(); })
        .StaticProperty("touchCount", [] { return TouchCount(); })
        .StaticProperty("touchSupported", [] { return true; })
        .StaticProperty("multiTouchEnabled", [] { return true; })
        .StaticMethod("GetTouch", [](int i) { return TouchValue(GetTouch(i)); })
        .StaticProperty("touches", [] {
            // A new list on each read; a script that loops over the touches does better to read it
            // once.
            ValueList list;
            for (auto& t : State().Touches()) list.push_back(TouchValue(t));
            return Value(std::move(list));
        })
        .StaticMethod("GetKey", [](KeyCode k) { return GetKey(k); })
        .StaticMethod("GetKey", [](std::string name) { auto k = KeyCodeFromName(name); return k && GetKey(*k); })
        .StaticMethod("GetKeyDown", [](KeyCode k) { return GetKeyDown(k); })
        .StaticMethod("GetKeyDown", [](std::string name) { auto k = KeyCodeFromName(name); return k && GetKeyDown(*k); })
        .StaticMethod("GetKeyUp", [](KeyCode k) { return GetKeyUp(k); })
        .StaticMethod("GetKeyUp", [](std::string name) { auto k = KeyCodeFromName(name); return k && GetKeyUp(*k); })
        .StaticProperty("anyKey", [] { return AnyKey(); })
        .StaticProperty("anyKeyDown", [] { return AnyKeyDown(); })
        .StaticProperty("inputString", [] { return InputString(); })
        .StaticProperty("acceleration", [] { return Acceleration(); });
}

}  // namespace engine
