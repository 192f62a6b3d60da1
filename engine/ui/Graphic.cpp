/*
 * Supplies the defaults for drawable UI components: a single quad over the node's rectangle,
 * textured by the material. Geometry and colour stay separate, and the drawing code multiplies
 * DrawColor into the vertices.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Gives the node a RectTransform up front, since the rectangle lookup below yields null for
// another transform type.
void Graphic::OnCreate() { GetNode()->UseTransform<RectTransform>(); }

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

Canvas* Graphic::GetCanvas() const { return FindCanvasAbove(GetNode()); }

Texture* Graphic::MainTexture() const {
    Material* m = material_.Get();
    return m ? m->GetMainTexture() : nullptr;
}

void Graphic::PopulateMesh(UiMesh& mesh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    // White vertices leave the tint to DrawColor; colouring them here would apply it twice.
    mesh.AddQuad(rt->GetRect(), {0, 0, 1, 1}, Color::White());
}

Color Graphic::DrawColor() const {
    Color c = color * stateTint;
    if (Material* m = material_.Get()) c = c * m->GetMainColor();
    // Groups change only alpha: 0.8 under a 0.5 group becomes 0.4.
    c.a *= CanvasGroup::AlphaAt(GetNode());
    return c;
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.Base<Component>()
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Property("material", &Graphic::GetMaterial, &Graphic::SetMaterial, true)
        .Property("mainTexture", &Graphic::MainTexture)
        .Property("rectTransform", &Graphic::GetRectTransform)
        .Property("canvas", &Graphic::GetCanvas)
        .Method("SetNativeSize", &Graphic::SetNativeSize);
}

}  // namespace engine
