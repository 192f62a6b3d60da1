/*
 * Draws a texture over the whole screen with an animated alpha and runs a callback at full cover.
 * The static functions create a node with this component and pass the work to DoFade, which sets
 * up the state; OnTick then goes through In and Out, and Finish destroys the node. Ownership
 * differs by entry point: the colour version keeps its generated texture in owned_, while a
 * texture supplied by the caller is only referenced.
 */
#include "presentation/LevelLoadFade.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Graphics.h"
#include "engine/render/RuntimeResources.h"

namespace {
LevelLoadFade* LevelLoadFadeNewNode() {
    engine::Node* node = engine::Node::Create("Fade");
    return node ? node->AddComponent<LevelLoadFade>() : nullptr;
}
}  // namespace

LevelLoadFade* LevelLoadFade::FadeAndLoadLevel(engine::Delegate<> act, engine::Color color, float fadeLength) {
    engine::Color opaque = color;
    // The texture itself is opaque; transparency during the fade comes only from m_Color.
    opaque.a = 1;
    auto texture = std::make_shared<engine::Texture>(1, 1, opaque);
    texture->SetName("FadeTexture");
    LevelLoadFade* fade = LevelLoadFadeNewNode();
    if (!fade) return nullptr;
    // Must be stored before the local pointer goes out of scope, because m_FadeTexture only refers
    // to the texture.
    fade->owned_ = texture;
    fade->DoFade(std::move(act), fadeLength, texture.get(), opaque, true);
    return fade;
}

LevelLoadFade* LevelLoadFade::FadeAndLoadLevel(engine::Delegate<> act, engine::Texture* fadeTexture, float fadeLength) {
    if (!fadeTexture) return FadeAndLoadLevel(std::move(act), engine::Color::White(), fadeLength);
    LevelLoadFade* fade = LevelLoadFadeNewNode();
    if (!fade) return nullptr;
    fade->DoFade(std::move(act), fadeLength, fadeTexture, engine::Color::White(), false);
    return fade;
}

void LevelLoadFade::OnCreate() {
    auto& p = engine::Platform::Get();
    m_Rect = engine::Rect(0, 0, static_cast<float>(p.ScreenWidth()), static_cast<float>(p.ScreenHeight()));
}

void LevelLoadFade::DoFade(engine::Delegate<> act, float fadeLength, engine::Texture* fadeTexture, engine::Color color,
                           bool destroyTexture) {
    engine::Node* node = GetNode();
    if (!node) return;
    node->GetTransform()->SetPosition(engine::Vector3(0, 0, 0));
    // The callback may load another scene, and the fade has to outlive that load to uncover the
    // new one.
    engine::World::Get().Scenes().MarkPersistent(node);
    m_FadeTexture = engine::Ref<engine::Texture>(fadeTexture);
    m_Color = color;
    // The tint starts fully transparent whatever alpha the caller passed.
    m_Color.a = 0;
    act_ = std::move(act);
    length_ = fadeLength;
    destroyTexture_ = destroyTexture;
    t_ = 0;
    phase_ = Phase::In;
}

// Sets the alpha from the time so far, then advances the time and draws, so the first tick draws
// at alpha 0. With a length of 0.5 s, 0.25 s into In gives alpha 0.5.
void LevelLoadFade::OnTick() {
    if (phase_ == Phase::Idle) return;
    // A length of 0 (or less) covers and uncovers at once instead of dividing by it.
    auto fraction = [this] { return length_ > 0 ? std::clamp(t_ / length_, 0.f, 1.f) : 1.f; };
    if (phase_ == Phase::In) {
        m_Color.a = fraction();
        if (t_ >= length_) {
            m_Color.a = 1;
            phase_ = Phase::Out;
            t_ = 0;
            // The phase, timer and stored callback are all settled before the call, so a callback
            // that starts DoFade again on this object does not have its new state overwritten
            // afterwards.
            auto act = act_;
            act_ = {};
            if (act) act();
        }
    } else {
        m_Color.a = 1 - fraction();
        if (t_ >= length_) {
            // Returns without drawing, since Finish has released the texture reference and asked
            // for the node's destruction.
            Finish();
            return;
        }
    }
    t_ += engine::Time::deltaTime();
    if (auto* texture = m_FadeTexture.Get()) {
        auto& p = engine::Platform::Get();
        // Measured again on each drawn frame, so the cover still fits after the screen size
        // changes.
        m_Rect = engine::Rect(0, 0, static_cast<float>(p.ScreenWidth()), static_cast<float>(p.ScreenHeight()));
        engine::Graphics::DrawTexture(m_Rect, texture, m_Color);
    }
}

void LevelLoadFade::Finish() {
    phase_ = Phase::Idle;
    m_Color.a = 0;
    m_FadeTexture.Reset();
    if (GetNode()) engine::Object::Destroy(GetNode());
}

void LevelLoadFade::OnDestroy() {
    // Covers both the normal end and a node destroyed in the middle of a fade. Release gets the
    // raw pointer while owned_ still keeps the texture alive.
    if (destroyTexture_ && owned_) {
        engine::RuntimeResources::Release(owned_.get());
        owned_.reset();
    }
}

void LevelLoadFade::Reflect(engine::TypeBuilder<LevelLoadFade>& t) {
    t.Base<engine::Component>()
        .Field("m_FadeTexture", &LevelLoadFade::m_FadeTexture, "Texture drawn over the screen")
        .Field("m_Rect", &LevelLoadFade::m_Rect, "Screen rectangle covered")
        .Field("m_Color", &LevelLoadFade::m_Color, "Tint; its alpha is animated")
        .StaticMethod("FadeAndLoadLevel",
                      [](engine::Delegate<> act, engine::Value colorOrTexture, float fadeLength) -> LevelLoadFade* {
                          // Scripts see one method for both overloads: a colour value picks the
                          // first, and anything else is taken as a texture, where null leads to
                          // the white fade.
                          if (const auto* c = colorOrTexture.Get<engine::Color>())
                              return FadeAndLoadLevel(std::move(act), *c, fadeLength);
                          return FadeAndLoadLevel(std::move(act), colorOrTexture.As<engine::Texture>(), fadeLength);
                      })
        .Method("DoFade", &LevelLoadFade::DoFade)
        .Property("CurrentAlpha", &LevelLoadFade::CurrentAlpha)
        .Property("IsFading", &LevelLoadFade::IsFading);
}
