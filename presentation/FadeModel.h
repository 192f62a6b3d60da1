#pragma once
// Fades a 3D model: the materials of every renderer under the node (collected on first use)
// that have "_Alpha", and switching materials between rendering modes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

class FadeModel : public engine::Component {
    SPROUT_OBJECT(FadeModel, engine::Component)
public:
    enum class RenderingMode : int { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

    // Stores `fadeTime`, collects the materials on first use, and sets "_Alpha" to 0.3 on each
    // that has it (with the debug line ">>>>>22 "). `start` and `end` are not used.
    void DoFade(float start, float end, float fadeTime);
    // Every collected material back to Opaque.
    void ShowModel();
    static void setMaterialRenderingMode(engine::Material* material, RenderingMode renderingMode);

    float fadeTime = 2;
    std::vector<engine::Ref<engine::Material>> materials;

    static void Reflect(engine::TypeBuilder<FadeModel>& t);

private:
    void Collect();
    bool collected_ = false;
};
