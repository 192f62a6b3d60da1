/*
 * Plays a timed circle transition as a phase machine driven by OnTick. StartScene only stores the
 * request; the next tick runs Begin, which switches the nodes on and measures the screen, and
 * later ticks write the circle radius into the material. Phases share the elapsed time e_, which
 * is reset at every change from opening to holding to closing. The render texture is tied to the
 * camera and image once, on creation, and the camera node is owned by this component in the sense
 * that OnDestroy removes it.
 */
#include "presentation/CustomCutScene.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"

namespace {
constexpr const char* kCutSceneNormal = "_CIRCLE_MASK_NORMAL";
constexpr const char* kCutSceneInv = "_CIRCLE_MASK_INV";
constexpr const char* kCutSceneParams = "_CutSceneParams";
}  // namespace

void CustomCutScene::OnCreate() {
    if (auto* cam = cutSceneCam.Get()) {
        // A texture assigned beforehand is used as it is. Otherwise tempRt_ keeps the new one
        // alive while rtCutScene only refers to it, and the minimum of 1 prevents a zero-sized
        // texture when the platform reports no screen size.
        if (!rtCutScene.Get()) {
            auto& p = engine::Platform::Get();
            tempRt_ = std::make_shared<engine::RenderTexture>(std::max(1, p.ScreenWidth()), std::max(1, p.ScreenHeight()));
            tempRt_->SetName("CutSceneRT");
            rtCutScene = engine::Ref<engine::RenderTexture>(tempRt_.get());
        }
        cam->SetTargetTexture(rtCutScene.Get());
    }
    if (auto* raw = rawImg.Get()) raw->SetTexture(rtCutScene.Get());
    for (auto& c : skelMecList)
        if (auto* n = c.Get()) n->SetActive(false);
}

void CustomCutScene::OnStart() {
    if (auto* raw = rawImg.Get()) raw->GetNode()->SetActive(false);
    if (auto* cam = cutSceneCam.Get()) {
        engine::Transform* t = cam->GetNode()->GetTransform();
        // As a root node the camera no longer takes on a parent's scale, so the local scale of 1
        // set next is also its world scale. It is also outside any parent's lifetime from here on,
        // and OnDestroy destroys it explicitly.
        t->SetParent(nullptr, true);
        t->SetLocalScale(engine::Vector3(1, 1, 1));
    }
}

// Calling this during a run overwrites the times and type at once and sends the phase back to
// FirstFrame; Begin then resets the elapsed time.
void CustomCutScene::StartScene(int type, float atime, float stime) {
    animTime = atime;
    showTime = stime;
    type_ = type;
    phase_ = Phase::FirstFrame;
}

void CustomCutScene::Begin() {
    if (auto* raw = rawImg.Get()) raw->GetNode()->SetActive(true);
    if (auto* cam = cutSceneCam.Get()) {
        cam->GetNode()->SetActive(true);
        cam->backgroundColor = sceneBackgourndColor;
    }
    // The sign is tested before the cast because a negative type would turn into a huge index.
    if (type_ >= 0 && static_cast<size_t>(type_) < skelMecList.size())
        if (auto* n = skelMecList[static_cast<size_t>(type_)].Get()) {
            n->SetActive(true);
            // Components are enabled one by one as well, because activating the node does not by
            // itself enable a component that was switched off.
            for (auto& c : n->Components()) c->SetEnabled(true);
        }
    auto& p = engine::Platform::Get();
    float w = static_cast<float>(p.ScreenWidth()), h = static_cast<float>(p.ScreenHeight());
    // On a 1920 x 1080 screen the diagonal is about 2203, so the radius limit is about 2423. The
    // extra tenth takes the circle's end radius past the corners.
    limit_ = 1.1f * std::sqrt(w * w + h * h);
    if (auto* m = cutSceneMat.Get()) m->EnableKeyword(kCutSceneNormal);
    e_ = 0;
}

void CustomCutScene::OnTick() {
    engine::Material* m = cutSceneMat.Get();
    float dt = engine::Time::deltaTime();
    switch (phase_) {
    case Phase::Idle: return;
    // Falls through after Begin so that the mask is written with radius 0 in the very tick that
    // makes the image visible.
    case Phase::FirstFrame:
        Begin();
        phase_ = Phase::Opening;
        [[fallthrough]];
    case Phase::Opening:
        // This test also guards the division: with animTime 0 or less the branch is skipped and
        // the run moves on to the next phase in the same tick. With the default 1.6 s, an elapsed
        // 0.8 s gives half of limit_.
        if (e_ < animTime) {
            if (m) m->SetVector(kCutSceneParams, engine::Vector4(0, 1, limit_ * e_ / animTime, 0));
            e_ += dt;
            return;
        }
        phase_ = Phase::Showing;
        e_ = 0;
        [[fallthrough]];
    case Phase::Showing:
        if (e_ < showTime) {
            e_ += dt;
            return;
        }
        // The keywords swap only once the hold time is over. A missing material skips the drawing
        // but not the timing, so IsRunning still ends.
        if (m) {
            m->DisableKeyword(kCutSceneNormal);
            m->EnableKeyword(kCutSceneInv);
        }
        e_ = 0;
        phase_ = Phase::Closing;
        [[fallthrough]];
    case Phase::Closing:
        if (e_ < animTime) {
            if (m) m->SetVector(kCutSceneParams, engine::Vector4(1, 0, limit_ * e_ / animTime, 0));
            e_ += dt;
            return;
        }
        // Returning here leaves the camera on for one more frame; the next tick hides it and goes
        // idle.
        phase_ = Phase::LastFrame;
        return;
    case Phase::LastFrame:
        if (auto* cam = cutSceneCam.Get()) cam->GetNode()->SetActive(false);
        phase_ = Phase::Idle;
        return;
    }
}

void CustomCutScene::OnDestroy() {
    if (auto* cam = cutSceneCam.Get()) {
        // Only a texture made here is taken off the camera, and that happens before tempRt_ lets
        // go of it, so the camera is not left pointing at a freed target.
        if (tempRt_) cam->SetTargetTexture(nullptr);
        engine::Object::Destroy(cam->GetNode());
    }
    tempRt_.reset();
}

void CustomCutScene::Reflect(engine::TypeBuilder<CustomCutScene>& t) {
    t.Base<engine::Component>()
        .Field("cutSceneMat", &CustomCutScene::cutSceneMat, "Mask material")
        .Field("rawImg", &CustomCutScene::rawImg, "Raw image showing the cut camera's picture")
        .Field("cutSceneCam", &CustomCutScene::cutSceneCam, "Camera rendering the characters")
        .Field("rtCutScene", &CustomCutScene::rtCutScene, "Render texture (a screen-sized one when not set)")
        .Field("skelMecList", &CustomCutScene::skelMecList, "Characters, one per transition type")
        .Field("animTime", &CustomCutScene::animTime, "Seconds of opening and of closing")
        .Field("showTime", &CustomCutScene::showTime, "Seconds the open circle holds")
        .Field("sceneBackgourndColor", &CustomCutScene::sceneBackgourndColor, "Cut camera background colour")
        .Method("StartScene", &CustomCutScene::StartScene)
        .Property("IsRunning", &CustomCutScene::IsRunning);
}
