// Draws a small demo picture (sprites, a sliced image, Latin and Chinese text) and writes a
// screenshot; or compares two screenshots.
//   present_window_check [--window] --out FILE
//   present_window_check --compare A B
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/input/InputTypes.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Presentation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

using namespace engine;

namespace {
// Renders a fixed scene into a screenshot file, or compares two such files, so that pictures from
// different runs can be checked against each other. Drawing registers the types, starts the
// presentation, builds sprites and a canvas with a labelled panel, runs three frames and saves.
// Comparing returns 0 when the pictures match and 1 when they differ or cannot be read. Only the
// count above 48 decides; the count above 8 is just printed. At 320 by 200 there are 64000 pixels,
// so up to 1280 may differ.
int Compare(const char* a, const char* b) {
    std::string ea, eb;
    Bitmap x = Bitmap::LoadFile(a, &ea), y = Bitmap::LoadFile(b, &eb);
    if (x.Empty() || y.Empty()) {
        std::fprintf(stderr, "cannot read the pictures: %s %s\n", ea.c_str(), eb.c_str());
        return 1;
    }
    int total = x.Width() * x.Height();
    int loose = Bitmap::CountDifferent(x, y, 48);  // edges may be drawn a little differently
    int strict = Bitmap::CountDifferent(x, y, 8);
    std::printf("%dx%d: %d pixels differ by more than 8, %d by more than 48 (of %d)\n", x.Width(), x.Height(), strict,
                loose, total);
    // The same picture: at most 2% of the pixels differ noticeably (anti-aliased edges).
    return loose <= total / 50 ? 0 : 1;
}
}  // namespace

// Exits with 0 on success, 1 when starting, saving or comparing fails, and 2 when no output file
// is given. A "--compare" with fewer than two paths after it is skipped like any unknown argument.
int main(int argc, char** argv) {
    bool window = false;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--compare" && i + 2 < argc) return Compare(argv[i + 1], argv[i + 2]);
        if (a == "--window") window = true;
        else if (a == "--out" && i + 1 < argc) out = argv[++i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: present_window_check [--window] --out FILE | --compare A B\n");
        return 2;
    }
    auto& r = TypeRegistry::Get();
    RegisterCoreTypes(r);
    RegisterPlatformTypes(r);
    RegisterInputTypes(r);
    RegisterRenderTypes(r);
    RegisterUiTypes(r);
    // Time moves by a fixed 1/60 s per frame, so the picture does not depend on how fast the
    // machine runs.
    World::Get().SetClock(std::make_unique<VirtualClock>(1.0 / 60));
    PresentationOptions o;
    o.headless = !window;
    o.width = 320;
    o.height = 200;
    o.title = "Sprout check";
    o.resizable = false;
    if (!Presentation::Start(o)) return 1;
    // Start can succeed and still leave the platform headless. When a window was asked for, that
    // must fail, or the headless picture would pass for the window's.
    if (window && Platform::Get().IsHeadless()) {
        std::fprintf(stderr, "no window could be opened\n");
        return 1;
    }
    Node* camNode = Node::Create("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->GetTransform()->SetPosition({0, 0, -10});
    Camera* cam = camNode->AddComponent<Camera>();
    // The size is half the visible height: 4 units over 200 px give 50 px per unit, and 320 px
    // show 6.4 units.
    cam->orthographicSize = 2;  // 50 px per unit
    cam->backgroundColor = {0.1f, 0.3f, 0.2f, 1};
    // The nodes are given the address of the sprite, and the sprite that of the atlas. Both are
    // locals of main, so they outlive the frames and World::Reset below; moving them into a
    // narrower scope would break that.
    Texture atlas(4, 4, Color(1, 0.5f, 0));
    atlas.filterMode = FilterMode::Point;
    Sprite sprite(&atlas, {0, 0, 4, 4}, {0.5f, 0.5f}, 4);
    for (int i = 0; i < 5; ++i) {
        Node* n = Node::Create("sprite");
        // The five sprites stand at x = -2.4, -1.2, 0, 1.2 and 2.4, which is 60 px apart. Their
        // tint goes from yellow (1, 1, 0) to (1, 0.2, 0.8).
        n->GetTransform()->SetPosition({-2.4f + i * 1.2f, 0.8f, 0});
        auto* s = n->AddComponent<SpriteRenderer>();
        s->SetSprite(&sprite);
        s->color = {1, 1 - i * 0.2f, i * 0.2f, 1};
    }
    Node* canvasNode = Node::Create("Canvas");
    canvasNode->AddComponent<Canvas>()->UpdateRect();
    Node* panelNode = Node::Create("panel", canvasNode->GetTransform());
    auto* rt = panelNode->UseTransform<RectTransform>();
    rt->SetSizeDelta({280, 70});
    rt->SetAnchoredPosition({0, -50});
    panelNode->AddComponent<Image>()->color = {1, 1, 1, 0.85f};
    Node* labelNode = Node::Create("label", panelNode->GetTransform());
    auto* lrt = labelNode->UseTransform<RectTransform>();
    lrt->SetSizeDelta({270, 60});
    auto* label = labelNode->AddComponent<Text>();
    label->SetText("Sprout 小苗 123");
    label->fontSize = 28;
    label->color = {0.1f, 0.1f, 0.4f, 1};
    label->alignment = TextAnchor::MiddleCenter;
    for (int i = 0; i < 3; ++i) World::Get().Frame();
    // Taken before Stop, while the presentation still runs. The result is kept so that shutting
    // down happens whether or not the file was written.
    bool ok = Presentation::Screenshot(out);
    std::printf("%s: %s\n", Platform::Get().IsHeadless() ? "headless" : "window", out.c_str());
    Presentation::Stop();
    World::Reset();
    return ok ? 0 : 1;
}
