#pragma once
// Base of everything a canvas draws: a colour, a material, and whether pointer hit tests see
// it. Subclasses fill a mesh in their rectangle's local units.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture;

class Graphic : public Component {
    SPROUT_OBJECT(Graphic, Component)
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Set by widgets for their pressed or highlighted look; multiplies the colour.
    Color stateTint = Color::White();
    Material* GetMaterial() const { return material_.Get(); }
    void SetMaterial(Material* m) { material_ = Ref<Material>(m); }

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;
    // What the graphic draws with; nullptr draws plain colour.
    virtual Texture* MainTexture() const;
    // Fills `mesh` (cleared by the caller) with the graphic's geometry.
    virtual void PopulateMesh(UiMesh& mesh);
    // A graphic may draw in several parts, each with its own texture and blend (a skeleton
    // with several atlas pages); by default one part: MainTexture and PopulateMesh.
    virtual int PartCount() { return 1; }
    virtual Texture* PartTexture(int part) const { return MainTexture(); }
    // Whether the part has its own blend (else the material's).
    virtual bool PartBlend(int part, BlendState& blend) const { return false; }
    virtual void PopulatePart(int part, UiMesh& mesh) { PopulateMesh(mesh); }
    // Whether a point of the rectangle (local units) counts as a hit (beyond being inside).
    virtual bool HitAt(const Vector2& local) const { return true; }
    // Sizes the rectangle to the graphic's own content size, when it has one.
    virtual void SetNativeSize() {}
    // Alpha-blended colour after canvas groups, as drawn.
    Color DrawColor() const;

    static void Reflect(TypeBuilder<Graphic>& t);

protected:
    void OnCreate() override;

private:
    Ref<Material> material_;
};

}  // namespace engine
