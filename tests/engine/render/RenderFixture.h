/*
 * Lets a test render a scene without a display and read the pixels back. StartScreen builds the
 * world, platform and renderer, the Make and Add helpers fill the scene, and Frame advances the
 * world once and returns the screen. The fixture owns the textures and sprites, while the scene
 * holds plain pointers to them, so teardown follows a fixed order. Pictures can then be checked by
 * single pixels or against a golden.
 */
#pragma once
// A headless world with a small off-screen screen, the render system and helpers to make
// textures and sprites in code, plus golden-image comparison.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "GoldenImage.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/RuntimeResources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test {

class RenderFixture : public ::testing::Test {
protected:
    // The platform must be started before the RenderSystem, which is built on it, and the world
    // must be reset before the renderer is installed into it. The virtual clock steps 1/60 second,
    // so results do not depend on how fast the machine is.
    void StartScreen(int w, int h) {
        World::Reset();
        auto& r = TypeRegistry::Get();
        RegisterCoreTypes(r);
        RegisterPlatformTypes(r);
        RegisterRenderTypes(r);
        World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / 60));
        Platform::Start(PlatformOptions{.headless = true, .width = w, .height = h});
        render = std::make_unique<RenderSystem>(Platform::Get());
        render->Install(World::Get());
    }
    // A derived fixture overrides this to call StartScreen with another size.
    void SetUp() override { StartScreen(64, 48); }
    // The renderer leaves the world first, then the reset drops the nodes whose components point
    // at sprites, and only then are sprites and textures freed. The platform goes last because the
    // renderer was built on it.
    void TearDown() override {
        render->Uninstall(World::Get());
        World::Reset();
        render.reset();
        textures.clear();
        sprites.clear();
        RuntimeResources::ReleaseAll();
        Platform::Shutdown();
    }

    // A w x h texture filled by fn(x, y) (origin bottom left) -> colour.
    template <class F>
    Texture* MakeTexture(int w, int h, F fn) {
        auto t = std::make_unique<Texture>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t->SetPixel(x, y, fn(x, y));
        // Point filtering keeps texel colours unblended, so tests can compare exact pixel values.
        t->filterMode = FilterMode::Point;
        textures.push_back(std::move(t));
        // The vector owns the texture through a unique_ptr, so this pointer stays valid when the
        // vector grows.
        return textures.back().get();
    }
    Texture* Solid(const Color& c, int size = 8) {
        return MakeTexture(size, size, [&](int, int) { return c; });
    }
    // Covers the whole texture with the pivot in its centre. ppu is pixels per unit: 8 pixels at 4
    // per unit make a sprite 2 units wide.
    Sprite* MakeSprite(Texture* t, float ppu, Vector4 border = {}) {
        sprites.push_back(std::make_unique<Sprite>(t, Rect{0, 0, float(t->Width()), float(t->Height())},
                                                   Vector2{0.5f, 0.5f}, ppu, border));
        return sprites.back().get();
    }
    // An orthographic camera showing `halfHeight` world units above and below its centre.
    Camera* MakeCamera(float halfHeight, Color bg = Color::Black(), Vector3 at = {0, 0, -10}) {
        Node* n = Node::Create("Camera");
        // Each camera made here gets the main tag, so a test that adds a second one retags it.
        n->SetTag("MainCamera");
        n->GetTransform()->SetPosition(at);
        Camera* c = n->AddComponent<Camera>();
        c->orthographicSize = halfHeight;
        c->backgroundColor = bg;
        return c;
    }
    SpriteRenderer* AddSprite(Sprite* s, Vector3 pos, int order = 0, const char* name = "Sprite") {
        Node* n = Node::Create(name);
        n->GetTransform()->SetPosition(pos);
        auto* r = n->AddComponent<SpriteRenderer>();
        r->SetSprite(s);
        r->sortingOrder = order;
        return r;
    }
    // Renders by running a whole world frame, so anything else due in that frame happens as well.
    Bitmap Frame() {
        World::Get().Frame();
        Bitmap img;
        EXPECT_TRUE(render->ReadScreen(img));
        return img;
    }
    void ExpectGolden(const Bitmap& img, const std::string& name, int tolerance = 3) { ExpectGoldenPicture(img, name, tolerance); }
    // x and y count from the top left, unlike the bottom-left origin of MakeTexture.
    static uint32_t Px(const Bitmap& img, int x, int y) { return img.At(x, y); }

    std::unique_ptr<RenderSystem> render;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<Sprite>> sprites;
};

// Packed as red, green, blue, alpha from the highest byte down, so opaque black is 0x000000ff and
// not 0.
constexpr uint32_t kRed = 0xff0000ff, kGreen = 0x00ff00ff, kBlue = 0x0000ffff, kBlack = 0x000000ff, kWhite = 0xffffffff;

}  // namespace engine::test
