#pragma once
// Base of everything a camera draws: sorting layer and order, and a material. Enabled
// renderers on active nodes are drawn by every camera whose layer mask includes their node.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/RenderView.h"

namespace engine {

class Renderer : public Component {
    SPROUT_OBJECT(Renderer, Component)
public:
    // Appends this frame's geometry for one camera.
    virtual void Collect(const RenderView& view, DrawList& list) = 0;

    const std::string& GetSortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name);
    int GetSortingLayerValue() const;
    void SetSortingLayerValue(int value);
    int sortingOrder = 0;

    Material* GetSharedMaterial() const { return material_.Get(); }
    void SetSharedMaterial(Material* m);
    // The renderer's own copy of its material, made on first use, so changes stay local.
    Material* GetMaterial();

    static const std::vector<Renderer*>& All();
    static void Reflect(TypeBuilder<Renderer>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Starts a draw item with this renderer's sort keys, blend and queue.
    DrawItem& BeginItem(DrawList& list, Texture* texture, float distance) const;
    Texture* MaterialTexture() const;
    Color MaterialColor() const;

private:
    std::string sortingLayerName_ = "Default";
    mutable int sortingLayerValue_ = 0;
    mutable uint32_t layerGeneration_ = 0;
    Ref<Material> material_;
    std::shared_ptr<Material> ownMaterial_;
};

}  // namespace engine
