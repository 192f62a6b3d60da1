// Render textures upload only what changed; particles report their stop once; lines refuse
// bad indices; sprites keep their rectangles inside their texture.
#include "RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;
using namespace engine::test;

class RenderPiecesTest : public RenderFixture {};

// The upload after a brush stamp must cost the stamp, not the texture.
TEST_F(RenderPiecesTest, RenderTextureUploadsItsDirtyRectangle) {
    RenderTexture rt(256, 128);
    RenderDevice* dev = render->Device();
    EXPECT_EQ(dev->Upload(rt), 256 * 128);  // first upload: everything
    EXPECT_EQ(dev->Upload(rt), 0);          // nothing changed
    rt.DrawTexture({10, 20, 8, 8}, Solid({1, 0, 0}));
    EXPECT_EQ(rt.Dirty(), (PixelRect{10, 20, 8, 8}));
    EXPECT_EQ(dev->Upload(rt), 64);
    rt.DrawTexture({250, 120, 20, 20}, Solid({1, 0, 0}));  // half outside: clipped
    EXPECT_EQ(dev->Upload(rt), 6 * 8);
    rt.SetPixel(0, 0, {0, 1, 0});
    EXPECT_EQ(rt.Dirty(), (PixelRect{0, 127, 1, 1}));  // bottom-left origin for scripts
    rt.Clear({0, 0, 0, 0});
    EXPECT_EQ(dev->Upload(rt), 256 * 128);
}

// Blend factors of content's materials are honoured when drawing into render textures.
TEST_F(RenderPiecesTest, CpuDrawingHonoursBlendFactors) {
    struct Case {
        int src, dst;
        Color want;
    } cases[] = {
        {5, 10, {0.5f, 0.5f, 0, 0.5f}},   // alpha blending (the alpha channel too) of half red over green
        {1, 0, {1, 0, 0, 0.5f}},          // copy
        {0, 10, {0, 0.5f, 0, 0.25f}},     // erase by the source's alpha
        {1, 1, {1, 1, 0, 1}},             // add
    };
    for (auto& c : cases) {
        RenderTexture rt(4, 4);
        rt.Clear({0, 1, 0, 0.5f});
        rt.DrawTexture({0, 0, 4, 4}, nullptr, {0, 0, 1, 1}, {1, 0, 0, 0.5f}, BlendState::FromFactors(c.src, c.dst));
        Color got = rt.GetPixel(1, 1);
        EXPECT_NEAR(got.r, c.want.r, 0.01f) << c.src << "," << c.dst;
        EXPECT_NEAR(got.g, c.want.g, 0.01f) << c.src << "," << c.dst;
        EXPECT_NEAR(got.a, c.want.a, 0.01f) << c.src << "," << c.dst;
    }
}

TEST_F(RenderPiecesTest, ParticlesStopOnceWhenTheLastParticleIsGone) {
    Node* n = Node::Create("fx");
    auto* ps = n->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.5f;
    ps->startLifetime = 0.25f;
    ps->rateOverTime = 40;
    ps->burst = 3;
    ps->playOnAwake = false;
    int stops = 0;
    ps->AddStopListener([&](ParticleSystem&) { ++stops; });
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 3);
    World::Get().Frame();
    EXPECT_TRUE(ps->IsPlaying());
    for (int i = 0; i < 30; ++i) World::Get().Frame();  // 0.5 s of emission, 0.25 s of life
    EXPECT_FALSE(ps->IsEmitting());
    for (int i = 0; i < 30; ++i) World::Get().Frame();
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_EQ(stops, 1);
    // Stop while playing: emission ends, particles finish, one more report.
    ps->loop = true;
    ps->Play();
    World::Get().Frame();
    ps->Stop();
    for (int i = 0; i < 30; ++i) World::Get().Frame();
    EXPECT_EQ(stops, 2);
    // The same seed repeats the same particles.
    ps->Clear();
    ps->Play();
    ps->Simulate(0.1f);
    int count = ps->ParticleCount();
    ps->Stop();
    ps->Clear();
    ps->Simulate(1);
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), count);
}

TEST_F(RenderPiecesTest, LinesRefuseBadIndicesAndSpritesStayInTheirTexture) {
    auto capture = std::make_shared<CaptureSink>();
    Log::AddSink(capture);
    auto* line = Node::Create("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 2, 3});
    line->SetPosition(2, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    line->SetPositionCount(-4);
    line->SetPositionCount(1 << 30);
    Log::RemoveSink(capture);
    EXPECT_EQ(line->GetPositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
    EXPECT_EQ(line->GetPosition(7), Vector3());
    EXPECT_EQ(capture->Texts(LogLevel::Error).size(), 4u);

    Texture* t = Solid({1, 1, 1}, 16);
    Sprite s(t, {8, -5, 100, 1e30f}, {0.5f, 0.5f}, -3, {50, 2, -1, 3});
    EXPECT_EQ(s.GetRect(), Rect(8, 0, 8, 16));
    EXPECT_FLOAT_EQ(s.GetPixelsPerUnit(), 100);
    EXPECT_EQ(s.GetBorder(), Vector4(8, 2, 0, 3));
}
