// The skeletal helpers: pictures put on mesh slots, whole-skeleton fades, the blinking element,
// the slot picture through LuaCall.SetSlotSkin, and the model fade.
#include "content/SceneResMgr.h"
#include "engine/render/SpriteRenderer.h"
#include "presentation/FadeModel.h"
#include "presentation/PresentationTypes.h"
#include "presentation/SkelAttachmentTools.h"
#include "presentation/RandomShowSkelNode.h"
#include "presentation/SkelAlphaChanger.h"
#include "presentation/SkelChangeSkin.h"
#include "presentation/SkelSlotSkin.h"
#include "script/DoTw.h"
#include "tests/script/SkelWorld.h"

namespace luacall_test {
namespace {

class SkelHelpersTest : public SkelWorld {
protected:
    void SetUp() override {
        SkelWorld::SetUp();
        RegisterPresentationTypes(TypeRegistry::Get());
        RandomShowSkelNode::SetRandomSeed(7);
    }
    Texture* Tex(int w, int h) {
        textures.push_back(std::make_unique<Texture>(w, h, Color::White()));
        return textures.back().get();
    }
    std::vector<std::unique_ptr<Texture>> textures;
};

// Only mesh slots take a picture; a second picture replaces the first copy.
TEST_F(SkelHelpersTest, SlotSkinChangesMeshSlotsOnly) {
    auto* s = WorldSkel();
    auto* changer = s->GetNode()->AddComponent<SkelSlotSkin>();
    auto before = s->GetSkeleton()->FindSlot("arm")->attachment;
    auto dot = s->GetSkeleton()->FindSlot("dot")->attachment;
    Texture* first = Tex(32, 16);
    Texture* second = Tex(8, 8);
    changer->Change("dot", first);  // a plain region: nothing
    EXPECT_EQ(s->GetSkeleton()->FindSlot("dot")->attachment, dot);
    EXPECT_FALSE(changer->m);
    changer->Change("arm", first);
    auto one = s->GetSkeleton()->FindSlot("arm")->attachment;
    ASSERT_NE(one, before);
    EXPECT_EQ(one->region->page->width, 32);
    EXPECT_EQ(one->region->page->DrawTexture(), first);
    EXPECT_EQ(before->region->name, "dot");  // the old attachment is untouched
    ASSERT_TRUE(changer->m);
    EXPECT_EQ(changer->m->GetMainTexture(), first);
    changer->Change("arm", second);
    EXPECT_EQ(s->GetSkeleton()->FindSlot("arm")->attachment->region->page->DrawTexture(), second);
    changer->Change("tail", second);  // no such slot: nothing
    EXPECT_EQ(s->GetSkeleton()->FindSlot("arm")->attachment->region->page->DrawTexture(), second);
    // The new mesh maps the whole texture.
    auto* mesh = static_cast<skeletal::MeshAttachment*>(s->GetSkeleton()->FindSlot("arm")->attachment.get());
    EXPECT_EQ(mesh->uvs, (std::vector<float>{0, 0, 1, 0, 1, 1}));
}

// A region slot takes a whole texture through its own attachment and a new skeleton material.
TEST_F(SkelHelpersTest, RegionAttachmentTakesAWholeTexture) {
    auto* s = WorldSkel();
    skeletal::Slot* dot = s->GetSkeleton()->FindSlot("dot");
    Texture* tex = Tex(20, 10);
    EXPECT_FALSE(SkelAttachmentTools::CreateRegionAttachmentByTexture(s->GetSkeleton()->FindSlot("arm"), tex));  // a mesh
    EXPECT_FALSE(SkelAttachmentTools::CreateRegionAttachmentByTexture(dot, nullptr));
    auto m = SkelAttachmentTools::CreateRegionAttachmentByTexture(dot, tex);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetShader(), SkelAttachmentTools::kSkeletonShader);
    EXPECT_EQ(m->GetMainTexture(), tex);
    auto* r = static_cast<skeletal::RegionAttachment*>(dot->attachment.get());
    EXPECT_EQ(r->region->page->width, 20);
    EXPECT_FALSE(r->region->rotated);
    EXPECT_TRUE(r->region->page->clampU && r->region->page->clampV);
    EXPECT_EQ(std::vector<float>(r->uvs, r->uvs + 8), (std::vector<float>{0, 1, 0, 0, 1, 0, 1, 1}));
    EXPECT_FALSE(SkelAttachmentTools::CreateRegion(nullptr));
}

TEST_F(SkelHelpersTest, SetSlotSkinTakesTheTextureFromTheResourceManager) {
    auto* s = WorldSkel();
    s->GetNode()->AddComponent<SkelSlotSkin>();
    Node* mgrNode = Node::Create("mgr");
    auto* mgr = mgrNode->AddComponent<SceneResMgr>();
    Texture* tex = Tex(4, 4);
    mgr->texList.emplace_back(tex);
    LuaCall::SetSlotSkin(s->GetTransform(), "arm", Node::Create("empty")->GetTransform(), 0);
    EXPECT_TRUE(log->Contains("SetSlotSkin Has No SceneResMgr Component"));
    LuaCall::SetSlotSkin(s->GetTransform(), "arm", mgrNode->GetTransform(), 1);
    EXPECT_TRUE(log->Contains("SetSprFromMgr sprList out of range"));
    LuaCall::SetSlotSkin(s->GetTransform(), "arm", mgrNode->GetTransform(), 0);
    EXPECT_EQ(s->GetSkeleton()->FindSlot("arm")->attachment->region->page->DrawTexture(), tex);
}

TEST_F(SkelHelpersTest, ChangeSkinPutsItsTextureOnAfterThreeSeconds) {
    auto* s = WorldSkel();
    auto* c = s->GetNode()->AddComponent<SkelChangeSkin>();
    c->slot = "arm";
    c->texture = Ref<Texture>(Tex(4, 4));
    RunUntil(2.9);
    EXPECT_FALSE(c->m);
    RunUntil(3.1);
    ASSERT_TRUE(c->m);
    EXPECT_EQ(s->GetSkeleton()->FindSlot("arm")->attachment->region->page->DrawTexture(), c->texture.Get());
}

TEST_F(SkelHelpersTest, AlphaChangerFadesAndHoldsTheTarget) {
    auto* s = WorldSkel();
    auto* fader = s->GetNode()->AddComponent<SkelAlphaChanger>();
    EXPECT_FLOAT_EQ(s->GetColor().a, 0.f);  // enabled with fadeInOnEnable: fades in from 0
    fader->ChangeAlpha(1, 0, 2);
    double t0 = Time::time();
    RunUntil(t0 + 1.0);
    EXPECT_NEAR(s->GetColor().a, 0.5f, 0.01f);
    RunUntil(t0 + 2.0);
    EXPECT_NEAR(s->GetColor().a, 0.f, 1e-6f);
    RunUntil(t0 + 2.5);
    EXPECT_FLOAT_EQ(s->GetColor().a, 0.f);
    EXPECT_TRUE(fader->changing);
    // Disabled and enabled again: a fresh fade in from 0.
    fader->SetEnabled(false);
    fader->SetEnabled(true);
    EXPECT_FLOAT_EQ(s->GetColor().a, 0.f);
    RunUntil(t0 + 3.6);
    EXPECT_FLOAT_EQ(s->GetColor().a, 1.f);
}

// Close and open alternate every 2 s; about half of the openings show the slot. Destroying the
// component ends the chain (a fault of the delayed calls mended here).
TEST_F(SkelHelpersTest, BlinkingAlternatesAndStopsWithItsComponent) {
    auto* s = WorldSkel();
    auto* blink = s->GetNode()->AddComponent<RandomShowSkelNode>();
    blink->nodeName = "dot";
    blink->aniNameClose = "jump";
    blink->aniNameOpen = "click";
    Frames(2);
    EXPECT_EQ(Playing(s->GetState()), "jump");
    RunUntil(2.1);
    EXPECT_EQ(Playing(s->GetState()), "click");
    RunUntil(4.1);
    EXPECT_EQ(Playing(s->GetState()), "jump");
    int shown = 0, openings = 0;
    for (int i = 0; i < 40; ++i) {
        RunUntil(Time::time() + 4.0);
        ++openings;
        shown += s->GetSkeleton()->FindSlot("dot")->color.a > 0.5f;
    }
    EXPECT_GT(shown, openings / 4);
    EXPECT_LT(shown, openings * 3 / 4);
    Object::Destroy(blink);
    Frames(1);
    s->GetState()->SetAnimation(0, "idle", true);
    RunUntil(Time::time() + 5.0);
    EXPECT_EQ(Playing(s->GetState()), "idle");  // no close or open came after the component went
}

// A model fade sets "_Alpha" on the materials that have it; DoTw.DoFade reaches it and never
// calls back.
TEST_F(SkelHelpersTest, ModelFadeThroughTheTweenFacade) {
    Node* model = Node::Create("model");
    model->AddComponent<FadeModel>();
    auto fading = std::make_shared<Material>();
    fading->SetFloat("_Alpha", 1);
    auto plain = std::make_shared<Material>();
    // The parts carry the renderers (a renderer on the node itself would take the fade).
    Node::Create("body", model->GetTransform())->AddComponent<SpriteRenderer>()->SetSharedMaterial(fading.get());
    Node::Create("part", model->GetTransform())->AddComponent<SpriteRenderer>()->SetSharedMaterial(plain.get());
    std::vector<double> done;
    EXPECT_FALSE(DoTw::DoFade(model, 1, 0, 1, Record(done)).IsActive());
    EXPECT_FLOAT_EQ(fading->GetFloat("_Alpha"), 0.3f);
    EXPECT_FALSE(plain->HasProperty("_Alpha"));
    EXPECT_EQ(log->Count(">>>>>22 "), 1u);
    RunUntil(2.0);
    EXPECT_TRUE(done.empty());
    FadeModel::setMaterialRenderingMode(plain.get(), FadeModel::RenderingMode::Fade);
    EXPECT_FLOAT_EQ(plain->GetFloat("_SrcBlend"), 5);
    EXPECT_TRUE(plain->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(plain->renderQueue, 3000);
    model->GetComponent<FadeModel>()->ShowModel();
    EXPECT_FALSE(fading->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FLOAT_EQ(fading->GetFloat("_DstBlend"), 0);
}

}  // namespace
}  // namespace luacall_test
