#pragma once
// A full-screen colour fade around a scene switch. The overlay (above every canvas) fades in
// over `fadeLength` seconds, calls `act` once at full cover, fades out over the same time and
// then removes its node "Fade" (which survives scene loads meanwhile) and, when it made the
// texture itself, the 1 x 1 texture too. A length of 0 or less covers at once.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Delegate.h"
#include "engine/render/Texture.h"

class LevelLoadFade : public engine::Component {
    SPROUT_OBJECT(LevelLoadFade, engine::Component)
public:
    engine::Ref<engine::Texture> m_FadeTexture;
    engine::Rect m_Rect;
    engine::Color m_Color = engine::Color::White();

    // A 1 x 1 texture of `color` (alpha 1) owned by the fade.
    static LevelLoadFade* FadeAndLoadLevel(engine::Delegate<> act, engine::Color color, float fadeLength);
    // `fadeTexture` tinted white, not owned; without a texture the white colour fade.
    static LevelLoadFade* FadeAndLoadLevel(engine::Delegate<> act, engine::Texture* fadeTexture, float fadeLength);
    void DoFade(engine::Delegate<> act, float fadeLength, engine::Texture* fadeTexture, engine::Color color,
                bool destroyTexture);

    // The alpha drawn this frame and whether the fade is still running (tools and tests).
    float CurrentAlpha() const { return m_Color.a; }
    bool IsFading() const { return phase_ != Phase::Idle; }

    static void Reflect(engine::TypeBuilder<LevelLoadFade>& t);

protected:
    void OnCreate() override;
    void OnTick() override;
    void OnDestroy() override;

private:
    enum class Phase { Idle, In, Out };
    void Finish();
    Phase phase_ = Phase::Idle;
    float t_ = 0;
    float length_ = 0;
    bool destroyTexture_ = false;
    engine::Delegate<> act_;
    std::shared_ptr<engine::Texture> owned_;
};
