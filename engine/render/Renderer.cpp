/*
 * Keeps the list of enabled renderers that cameras walk, and supplies the sort keys and material
 * for what they draw. The sorting layer's name is what counts; its number is a cache, looked up
 * again when SortingLayer's generation changes. Derived classes start their items with BeginItem,
 * which brings both together.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/SortingLayer.h"

namespace engine {
namespace {
std::vector<Renderer*>& RendererList() {
    static std::vector<Renderer*> list;
    return list;
}
}  // namespace

const std::vector<Renderer*>& Renderer::All() { return RendererList(); }

void Renderer::OnEnable() { RendererList().push_back(this); }

void Renderer::OnDisable() { std::erase(RendererList(), this); }

void Renderer::SetSortingLayerName(std::string name) {
    sortingLayerName_ = name.empty() ? "Default" : std::move(name);
    // Marks the cached number as stale; this relies on SortingLayer::Generation() not being 0.
    layerGeneration_ = 0;
}

int Renderer::GetSortingLayerValue() const {
    if (layerGeneration_ != SortingLayer::Generation()) {
        sortingLayerValue_ = SortingLayer::ValueOf(sortingLayerName_);
        layerGeneration_ = SortingLayer::Generation();
    }
    return sortingLayerValue_;
}

// Stored as a name, so the renderer follows its layer if the layer's number changes later.
void Renderer::SetSortingLayerValue(int value) {
    sortingLayerName_ = SortingLayer::NameOf(value);
    layerGeneration_ = 0;
}

void Renderer::SetSharedMaterial(Material* m) {
    material_ = Ref<Material>(m);
    // Setting the renderer's own copy again keeps it; another material, or null, releases it.
    if (ownMaterial_ && ownMaterial_.get() != m) ownMaterial_.reset();
}

Material* Renderer::GetMaterial() {
    Material* shared = material_.Get();
    // If two renderers share a material, the first call on one gives it a copy and the other keeps
    // the original. Later calls return that same copy. Without a material, a default one is made.
    if (ownMaterial_ && ownMaterial_.get() == shared) return shared;
    ownMaterial_ = shared ? Material::Copy(*shared) : std::make_shared<Material>();
    material_ = Ref<Material>(ownMaterial_.get());
    return ownMaterial_.get();
}

// Without a material the item gets alpha blending and queue 3000.
DrawItem& Renderer::BeginItem(DrawList& list, Texture* texture, float distance) const {
    Material* m = material_.Get();
    return list.Begin(texture, m ? m->GetBlend() : BlendState::Alpha(), GetSortingLayerValue(), sortingOrder, distance,
                      m ? m->renderQueue : 3000);
}

Texture* Renderer::MaterialTexture() const {
    Material* m = material_.Get();
    return m ? m->GetMainTexture() : nullptr;
}

Color Renderer::MaterialColor() const {
    Material* m = material_.Get();
    return m ? m->GetMainColor() : Color::White();
}

// Reading "material" creates the private copy; reading "sharedMaterial" does not.
void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Base<Component>()
        .Property("sortingLayerName", &Renderer::GetSortingLayerName, &Renderer::SetSortingLayerName, true)
        .Property("sortingLayerID", &Renderer::GetSortingLayerValue, &Renderer::SetSortingLayerValue)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Property("sharedMaterial", &Renderer::GetSharedMaterial, &Renderer::SetSharedMaterial, true)
        .Property("material", &Renderer::GetMaterial, &Renderer::SetSharedMaterial);
}

}  // namespace engine
