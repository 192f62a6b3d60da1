/*
 * Starts a fresh world and a headless presentation before each test and takes both down
 * afterwards, so that tests share no nodes or input. Tests build canvases, rectangles and graphics
 * with the Make helpers, inject input, and step the world with Frame or Click. Textures and
 * sprites made here belong to the fixture, and the helpers hand out plain pointers to them.
 */
#pragma once
// A headless world with the presentation started on a small screen, injected input only, and
// helpers to build canvases and widgets in code.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RuntimeResources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace engine::test {

class UiFixture : public ::testing::Test {
protected:
    // Types are registered after the reset and before the presentation starts. A failed assertion
    // leaves just this function, but as a fatal failure in SetUp it also makes GoogleTest skip the
    // test body; TearDown still runs.
    void Start(int w, int h) {
        World::Reset();
        auto& r = TypeRegistry::Get();
        RegisterCoreTypes(r);
        RegisterPlatformTypes(r);
        RegisterInputTypes(r);
        RegisterRenderTypes(r);
        RegisterUiTypes(r);
        // A virtual clock with a 1/60 step keeps results independent of how fast the machine runs.
        World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / 60));
        PresentationOptions o;
        o.headless = true;
        o.width = w;
        o.height = h;
        o.readPlatformEvents = false;
        ASSERT_TRUE(Presentation::Start(o));
    }
    // Expected pixels in the tests rest on this size: the centre of an overlay canvas is (100,
    // 50).
    void SetUp() override { Start(200, 100); }
    // The world goes before the textures and sprites, since its components may still point at
    // them. Input state is static and would otherwise carry a held button into the next test.
    void TearDown() override {
        Presentation::Stop();
        World::Reset();
        textures.clear();
        sprites.clear();
        RuntimeResources::ReleaseAll();
        Input::State().Reset();
    }

    Canvas* MakeCanvas(const char* name = "Canvas", RenderMode mode = RenderMode::ScreenSpaceOverlay, Camera* cam = nullptr) {
        Node* n = Node::Create(name);
        Canvas* c = n->AddComponent<Canvas>();
        c->renderMode = mode;
        c->SetWorldCamera(cam);
        n->AddComponent<GraphicRaycaster>();
        // Gives the canvas its size at once, so children can be placed and measured without
        // running a frame.
        c->UpdateRect();
        return c;
    }
    // A child rectangle: centre at `pos` from the parent's centre, given size.
    RectTransform* MakeRect(const char* name, Node* parent, Vector2 pos, Vector2 size) {
        Node* n = Node::Create(name, parent->GetTransform());
        auto* rt = n->UseTransform<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // T needs a public color member besides being a component; Image is used when no type is
    // named.
    template <class T = Image>
    T* MakeGraphic(const char* name, Node* parent, Vector2 pos, Vector2 size, Color color = Color::White()) {
        RectTransform* rt = MakeRect(name, parent, pos, size);
        T* g = rt->GetNode()->template AddComponent<T>();
        g->color = color;
        return g;
    }
    // The visible height is twice halfHeight: 5 on a 100-pixel screen makes 10 pixels per unit.
    Camera* MakeCamera(float halfHeight) {
        Node* n = Node::Create("Camera");
        n->SetTag("MainCamera");
        n->GetTransform()->SetPosition({0, 0, -10});
        Camera* c = n->AddComponent<Camera>();
        c->orthographicSize = halfHeight;
        return c;
    }
    // The pointer stays valid as the vector grows, because the textures are held by unique_ptr; it
    // ends with TearDown.
    Texture* Solid(const Color& c, int size = 4) {
        auto t = std::make_unique<Texture>(size, size, c);
        textures.push_back(std::move(t));
        return textures.back().get();
    }
    Sprite* MakeSprite(Texture* t, Vector4 border = {}) {
        sprites.push_back(std::make_unique<Sprite>(t, Rect{0, 0, float(t->Width()), float(t->Height())}, Vector2{0.5f, 0.5f}, 100, border));
        return sprites.back().get();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) World::Get().Frame();
    }
    // Press and release are both injected before the first frame, so the whole tap has been
    // handled on return.
    void Click(Vector2 p) {
        Input::InjectMouseMove(p);
        Input::InjectMouseButton(0, true, p);
        Input::InjectMouseButton(0, false, p);
        Frame(2);
    }

    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<Sprite>> sprites;
};

}  // namespace engine::test
