#pragma once
// The presentation benchmark's frame: 2,000 rotated sprites from one atlas over the whole screen
// and a canvas of 200 UI images (half of them filled), as packed content would have. Build it
// with the presentation started headless at kWidth x kHeight (bench_presentation; bench_demo
// measures the demo's frames against it in the same run).
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sprout_bench {

constexpr int kWidth = 1280, kHeight = 720;

struct PresentationWorkload {
    std::unique_ptr<engine::Texture> atlas;
    std::vector<std::unique_ptr<engine::Sprite>> sprites;

    void Build() {
        using namespace engine;
        // One atlas of 4x4 coloured 64x64 cells.
        atlas = std::make_unique<Texture>(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                int cell = (y / 64) * 4 + x / 64;
                bool edge = x % 64 < 2 || y % 64 < 2;
                atlas->SetPixel(x, y, edge ? Color(0, 0, 0, 1) : Color((cell & 1) * 0.8f + 0.2f, ((cell >> 1) & 1) * 0.8f + 0.2f, (cell >> 2) * 0.25f, 0.9f));
            }
        for (int i = 0; i < 16; ++i)
            sprites.push_back(std::make_unique<Sprite>(atlas.get(), Rect{float(i % 4) * 64, float(i / 4) * 64, 64, 64},
                                                       Vector2{0.5f, 0.5f}, 100));
        Node* camNode = Node::Create("Main Camera");
        camNode->SetTag("MainCamera");
        camNode->GetTransform()->SetPosition({0, 0, -10});
        camNode->AddComponent<Camera>()->orthographicSize = 3.6f;
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> ux(-6.4f, 6.4f), uy(-3.6f, 3.6f), ua(0, 360);
        for (int i = 0; i < 2000; ++i) {
            Node* n = Node::Create("sprite");
            n->GetTransform()->SetPosition({ux(rng), uy(rng), 0});
            n->GetTransform()->SetLocalEulerAngles({0, 0, ua(rng)});
            n->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
            auto* sr = n->AddComponent<SpriteRenderer>();
            sr->SetSprite(sprites[static_cast<size_t>(i % 16)].get());
            sr->sortingOrder = i % 8;
        }
        Node* canvasNode = Node::Create("Canvas");
        canvasNode->AddComponent<Canvas>()->UpdateRect();
        std::uniform_real_distribution<float> px(-600, 600), py(-330, 330);
        for (int i = 0; i < 200; ++i) {
            Node* n = Node::Create("image", canvasNode->GetTransform());
            auto* rt = n->UseTransform<RectTransform>();
            rt->SetSizeDelta({48, 48});
            rt->SetAnchoredPosition({px(rng), py(rng)});
            auto* img = n->AddComponent<Image>();
            img->SetSprite(sprites[static_cast<size_t>(i % 16)].get());
            img->type = i % 2 ? ImageType::Simple : ImageType::Filled;
            img->SetFillAmount(0.75f);
        }
    }
};

}  // namespace sprout_bench
