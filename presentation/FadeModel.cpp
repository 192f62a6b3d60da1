/*
 * Gathers the distinct shared materials below a node and changes their alpha or their blending
 * state. DoFade fills the list on its first call and writes the alpha in a single step, while
 * ShowModel works on whatever the list already holds and does not collect by itself. Because the
 * materials are shared, a change shows on other renderers that use the same one.
 */
#include "presentation/FadeModel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"

using namespace engine;

void FadeModel::Collect() {
    if (collected_) return;
    // The list is built once, so renderers added under the node later are not picked up.
    collected_ = true;
    // The lambda receives itself as a parameter because it has no name of its own to recurse with.
    // It goes depth first through the node and its descendants, skipping null materials and ones
    // already listed.
    auto walk = [&](auto&& self, Node* n) -> void {
        for (const auto& c : n->Components())
            if (auto* r = dynamic_cast<Renderer*>(c.get()))
                if (Material* m = r->GetSharedMaterial())
                    if (std::find(materials.begin(), materials.end(), m) == materials.end()) materials.emplace_back(m);
        for (const auto& child : n->Children()) self(self, child.get());
    };
    walk(walk, GetNode());
}

void FadeModel::DoFade(float start, float end, float time) {
    fadeTime = time;
    Collect();
    for (auto& ref : materials) {
        Material* m = ref.Get();
        if (!m || !m->HasProperty("_Alpha")) continue;
        Log::Info(">>>>>22 ");
        m->SetFloat("_Alpha", 0.3f);
    }
}

void FadeModel::ShowModel() {
    for (auto& ref : materials)
        if (Material* m = ref.Get()) setMaterialRenderingMode(m, RenderingMode::Opaque);
}

// Uses the mode as an index into the table, so the rows must stay in the order of the enum values.
// Fade (2), for instance, selects the third row: no depth write, only _ALPHABLEND_ON enabled,
// queue 3000.
void FadeModel::setMaterialRenderingMode(Material* m, RenderingMode mode) {
    if (!m) return;
    struct Row {
        int src, dst, zwrite;
        bool test, blend, premultiply;
        int queue;
    };
    // The shader's default queue for Opaque is the geometry queue of our materials.
    static const Row rows[] = {{1, 0, 1, false, false, false, 2000},
                               {1, 0, 1, true, false, false, 2450},
                               {5, 10, 0, false, true, false, 3000},
                               {1, 10, 0, false, false, true, 3000}};
    int i = static_cast<int>(mode);
    // The reflected overload casts a plain int to the enum, so values outside the table can arrive
    // here and are ignored.
    if (i < 0 || i > 3) return;
    const Row& r = rows[i];
    m->SetInt("_SrcBlend", r.src);
    m->SetInt("_DstBlend", r.dst);
    m->SetInt("_ZWrite", r.zwrite);
    // Each keyword is set either on or off, so none stays behind from the previous mode.
    auto key = [&](const char* k, bool on) { on ? m->EnableKeyword(k) : m->DisableKeyword(k); };
    key("_ALPHATEST_ON", r.test);
    key("_ALPHABLEND_ON", r.blend);
    key("_ALPHAPREMULTIPLY_ON", r.premultiply);
    m->renderQueue = r.queue;
}

void FadeModel::Reflect(TypeBuilder<FadeModel>& t) {
    t.Base<Component>()
        .Field("fadeTime", &FadeModel::fadeTime, "Fade duration in seconds.")
        .Method("DoFade", &FadeModel::DoFade)
        .Method("ShowModel", &FadeModel::ShowModel)
        .StaticMethod("setMaterialRenderingMode", [](Material* m, int mode) {
            FadeModel::setMaterialRenderingMode(m, static_cast<RenderingMode>(mode));
        });
}
