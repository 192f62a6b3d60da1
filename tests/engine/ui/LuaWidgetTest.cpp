// Widgets and cameras as scripts use them through the binding: listeners made from Lua
// functions, properties by their content names, conversions.
#include "UiFixture.h"

#include "engine/lua/LuaEnv.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;
using namespace engine::test;

// Puts a button, a toggle, a slider, a label and a camera into a Lua environment as globals, lets
// a script attach listeners and set properties, then feeds in clicks and further script lines.
// Results are read back both from Lua globals and from the C++ widgets, so each direction of the
// binding is covered.
class LuaWidgetTest : public UiFixture {};

TEST_F(LuaWidgetTest, ScriptsDriveWidgetsAndReadInput) {
    Canvas* canvas = MakeCanvas();
    Button* button = MakeGraphic("button", canvas->GetNode(), {-50, 0}, {60, 30})->GetNode()->AddComponent<Button>();
    Toggle* toggle = MakeGraphic("toggle", canvas->GetNode(), {50, 0}, {30, 30})->GetNode()->AddComponent<Toggle>();
    Slider* slider = MakeGraphic("slider", canvas->GetNode(), {0, -40}, {100, 10})->GetNode()->AddComponent<Slider>();
    Text* label = MakeGraphic<Text>("label", canvas->GetNode(), {0, 40}, {100, 20});
    // Half height 5 on a screen 100 pixels tall gives 10 pixels per world unit, which the
    // conversion below relies on.
    Camera* cam = MakeCamera(5);
    LuaEnv env;
    env.Set("button", Value(button));
    env.Set("toggle", Value(toggle));
    env.Set("slider", Value(slider));
    env.Set("label", Value(label));
    env.Set("cam", Value(cam));
    // The three result variables are left global on purpose: env.Get reads them by name after the
    // clicks.
    env.DoString(R"(
        clicks, lastOn, lastValue = 0, nil, nil
        button.onClick:RemoveAllListeners()
        button.onClick:AddListener(function() clicks = clicks + 1; label.text = "点了 " .. clicks end)
        toggle.onValueChanged:AddListener(function(on) lastOn = on end)
        slider.onValueChanged:AddListener(function(v) lastValue = v end)
        button.transform.anchoredPosition = Vector2(-50, 5)
        label.color = Color(1, 0, 0, 1)
    )", "setup");
    // The canvas centre is pixel (100, 50), so the button moved to (-50, 5) is centred on (50,
    // 55).
    Click({50, 55});
    // Hits the toggle, centred on (150, 50). The button ends at x = 80, so its count stays at 1.
    Click({150, 50});
    // Setting the property from a script must also notify the listener that fills lastValue.
    env.DoString("slider.value = 0.25", "slide");
    EXPECT_EQ(env.Get("clicks").AsInt(), 1);
    EXPECT_EQ(label->GetText(), "点了 1");
    EXPECT_EQ(env.Get("lastOn").AsBool(), true);
    EXPECT_NEAR(env.Get("lastValue").AsNumber(), 0.25, 1e-6);
    EXPECT_EQ(label->color, Color(1, 0, 0, 1));
    Value v = env.DoString("return cam:WorldToScreenPoint(Vector3(1, 0, 0))", "convert");
    // Fatal on failure, because the next line dereferences the result.
    ASSERT_TRUE(v.Get<Vector3>());
    // World x = 1 lies 10 pixels right of the screen centre: 100 + 10 = 110.
    EXPECT_NEAR(v.Get<Vector3>()->x, 110, 1e-3);
    EXPECT_EQ(env.DoString("return Input.GetMouseButton(0)", "input").AsBool(true), false);
    EXPECT_EQ(env.DoString("return Screen.width", "screen").AsInt(), 200);
}
