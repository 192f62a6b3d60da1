#pragma once
// A sprite mask: not drawn itself; sprites whose mask interaction is "visible inside" show
// only where a mask's sprite is more opaque than its cutoff, "visible outside" only elsewhere.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class MaskSet;

class SpriteMask : public Renderer {
    SPROUT_OBJECT(SpriteMask, Renderer)
public:
    Sprite* GetSprite() const { return sprite_.Get(); }
    void SetSprite(Sprite* s) { sprite_ = Ref<Sprite>(s); }
    float alphaCutoff = 0.2f;

    void Collect(const RenderView&, DrawList&) override {}
    // Adds this mask, as the view sees it, to the set.
    void AddTo(const RenderView& view, MaskSet& set) const;

    static const std::vector<SpriteMask*>& All();
    static void Reflect(TypeBuilder<SpriteMask>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Sprite> sprite_;
};

}  // namespace engine
