// Presentation classes built from scene JSON by their reflected field names, and cloned
// through the same fields.
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;
using namespace engine::test;

// Loads a menu scene from JSON text, hands it to the world, runs a frame and then compares
// cameras, renderers, rectangles and widgets with the values written in the text. The same button
// node is then instantiated, and its copy is checked against those values again. Numbers standing
// for enums, colours in two notations and a reference between components all pass through the
// loader on the way.
class SceneLoadTest : public UiFixture {};

TEST_F(SceneLoadTest, BuildsCamerasRenderersCanvasesAndWidgets) {
    // The text covers several ways to write a value: colours as hex strings or as arrays, enums as
    // integers, and the toggle's group as a node name plus a component type. Nodes without a
    // "transform" entry rely on the loader's default, while UI nodes ask for a RectTransform by
    // name.
    const char* text = R"({
      "scene": "Menu",
      "nodes": [
        { "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
          "components": [ { "type": "Camera", "fields": { "orthographic": false, "fieldOfView": 45,
                            "clearFlags": 2, "backgroundColor": "#102030", "rect": [0, 0, 0.5, 1], "depth": 2 } } ] },
        { "name": "Hero", "components": [
            { "type": "SpriteRenderer", "fields": { "color": [1, 0, 0, 0.5], "flipX": true, "drawMode": 1,
              "size": [3, 2], "sortingOrder": 7, "sortingLayerName": "Default", "maskInteraction": 2 } },
            { "type": "ParticleSystem", "fields": { "loop": false, "startColor": "#FFFF00", "rateOverTime": 5 } } ] },
        { "name": "Canvas", "transform": { "type": "RectTransform" },
          "components": [ { "type": "Canvas", "fields": { "renderMode": 0, "sortingOrder": 3 } },
                          { "type": "CanvasScaler", "fields": { "uiScaleMode": 1, "referenceResolution": [400, 200] } },
                          { "type": "GraphicRaycaster" }, { "type": "ToggleGroup", "fields": { "allowSwitchOff": true } } ],
          "children": [
            { "name": "Play", "transform": { "type": "RectTransform", "fields": {
                "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0], "sizeDelta": [120, 40],
                "anchoredPosition": [0, 20] } },
              "components": [ { "type": "Image", "fields": { "color": "#00FF00", "raycastTarget": true, "type": 3,
                                  "fillMethod": 0, "fillAmount": 0.5 } },
                              { "type": "Button", "fields": { "interactable": false } } ],
              "children": [ { "name": "Label", "transform": { "type": "RectTransform" },
                              "components": [ { "type": "Text", "fields": { "text": "开始 Play", "fontSize": 20,
                                                  "alignment": 4, "color": [0, 0, 0, 1] } } ] } ] },
            { "name": "Sound", "transform": { "type": "RectTransform" },
              "components": [ { "type": "Image" },
                              { "type": "Toggle", "fields": { "isOn": true, "group": { "node": "Canvas", "component": "ToggleGroup" } } } ] },
            { "name": "Volume", "transform": { "type": "RectTransform" },
              "components": [ { "type": "Slider", "fields": { "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 4.6 } } ] }
          ] }
      ] })";
    auto capture = std::make_shared<CaptureSink>();
    // Collects what is logged during loading, so that an error the loader reports without failing
    // the load still fails the test.
    Log::AddSink(capture);
    SceneLoader loader;
    auto scene = loader.LoadScene(text, "menu.scene.json");
    // Taken out before the first fatal assertion: ASSERT_TRUE returns from the test at once, and
    // the sink would otherwise stay registered for later tests.
    Log::RemoveSink(capture);
    ASSERT_TRUE(scene);
    EXPECT_EQ(loader.ErrorCount(), 0);
    // Each logged error becomes a failure of its own, with its text in the test output.
    for (auto& l : capture->Texts(LogLevel::Error)) ADD_FAILURE() << l;
    // Ownership moves to the world here, so the local pointer must not be used afterwards; nodes
    // are looked up by name instead.
    World::Get().Scenes().Add(std::move(scene));
    Frame();

    // The camera is found as the main one, with "MainCamera" as its tag in the text.
    Camera* cam = Camera::Main();
    ASSERT_TRUE(cam);
    EXPECT_FALSE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45);
    EXPECT_EQ(cam->rect, Rect(0, 0, 0.5f, 1));
    EXPECT_FLOAT_EQ(cam->depth, 2);
    // "#102030" names no alpha, so it must come out opaque: the last byte is ff.
    EXPECT_EQ(cam->backgroundColor.ToRGBA32(), 0x102030ffu);

    Node* hero = World::Get().Scenes().FindActive("Hero");
    auto* sr = hero->GetComponent<SpriteRenderer>();
    // The integer 1 in the text must arrive as Sliced; likewise 2 as VisibleOutsideMask and, for
    // the image's type, 3 as Filled.
    EXPECT_EQ(sr->drawMode, SpriteDrawMode::Sliced);
    EXPECT_EQ(sr->GetSize(), Vector2(3, 2));
    EXPECT_EQ(sr->sortingOrder, 7);
    EXPECT_TRUE(sr->flipX);
    EXPECT_EQ(sr->maskInteraction, MaskInteraction::VisibleOutsideMask);
    EXPECT_FALSE(hero->GetComponent<ParticleSystem>()->loop);

    Node* play = World::Get().Scenes().FindActive("Play");
    // The cast yields null if the loader left a plain transform on the node instead of the
    // requested RectTransform.
    auto* rt = dynamic_cast<RectTransform*>(play->GetTransform());
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->GetSizeDelta(), Vector2(120, 40));
    EXPECT_EQ(rt->GetAnchoredPosition(), Vector2(0, 20));
    EXPECT_EQ(rt->GetPivot(), Vector2(0.5f, 0));
    auto* img = play->GetComponent<Image>();
    EXPECT_EQ(img->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(img->GetFillAmount(), 0.5f);
    EXPECT_FALSE(play->GetComponent<Button>()->GetInteractable());
    EXPECT_EQ(World::Get().Scenes().FindActive("Label")->GetComponent<Text>()->GetText(), "开始 Play");
    auto* toggle = World::Get().Scenes().FindActive("Sound")->GetComponent<Toggle>();
    EXPECT_TRUE(toggle->GetIsOn());
    // Set just when the reference to the ToggleGroup on the node "Canvas" was resolved to a real
    // component.
    EXPECT_TRUE(toggle->GetGroup());
    // 4.6 becomes 5 because wholeNumbers rounds it, and 5 fits because maxValue was loaded as 10.
    EXPECT_FLOAT_EQ(World::Get().Scenes().FindActive("Volume")->GetComponent<Slider>()->GetValue(), 5);
    Canvas* canvas = World::Get().Scenes().FindActive("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->sortingOrder, 3);
    // The 200 x 100 screen is half the reference 400 x 200 in both directions, so the scale is 0.5
    // whichever side is matched.
    EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), 0.5f);

    // A copy made through the reflected fields keeps the rectangle and the widgets' state.
    Node* copy = play->Instantiate(canvas->GetTransform());
    // The copy must have its own RectTransform too; with a plain transform, anchored position and
    // size would have nowhere to go.
    auto* crt = dynamic_cast<RectTransform*>(copy->GetTransform());
    ASSERT_TRUE(crt);
    EXPECT_EQ(crt->GetAnchoredPosition(), Vector2(0, 20));
    EXPECT_EQ(crt->GetSizeDelta(), Vector2(120, 40));
    EXPECT_FLOAT_EQ(copy->GetComponent<Image>()->GetFillAmount(), 0.5f);
    // Green from "#00FF00" with full alpha, now having passed through both loading and cloning.
    EXPECT_EQ(copy->GetComponent<Image>()->color.ToRGBA32(), 0x00ff00ffu);
}
