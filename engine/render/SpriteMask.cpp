/*
 * Keeps a list of the enabled sprite masks and turns each one into a shape in target space.
 * OnEnable and OnDisable maintain the list, which holds plain pointers and owns nothing; AddTo
 * projects a mask's sprite and hands it to a MaskSet.
 */
#include "engine/render/SpriteMask.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/MaskSet.h"

namespace engine {
namespace {
std::vector<SpriteMask*>& MaskList() {
    static std::vector<SpriteMask*> list;
    return list;
}
}  // namespace

const std::vector<SpriteMask*>& SpriteMask::All() { return MaskList(); }

void SpriteMask::OnEnable() { MaskList().push_back(this); }

void SpriteMask::OnDisable() { std::erase(MaskList(), this); }

void SpriteMask::AddTo(const RenderView& view, MaskSet& set) const {
    Sprite* s = sprite_.Get();
    if (!s || !view.Sees(GetNode()->GetLayer())) return;
    Matrix4x4 m = GetTransform()->LocalToWorld();
    Vector2 size = s->Size(), pivot = s->GetNormalizedPivot();
    Vector3 o, x, y;
    // Projects the lower left, lower right and upper left corners, with the pivot at the local
    // origin: width 2 and pivot 0.25 span -0.5 to 1.5. If one cannot be projected, the mask is
    // left out.
    if (!view.ToTarget(m.MultiplyPoint3x4({-pivot.x * size.x, -pivot.y * size.y, 0}), o) ||
        !view.ToTarget(m.MultiplyPoint3x4({(1 - pivot.x) * size.x, -pivot.y * size.y, 0}), x) ||
        !view.ToTarget(m.MultiplyPoint3x4({-pivot.x * size.x, (1 - pivot.y) * size.y, 0}), y))
        return;
    // One corner and two edge vectors describe the shape, so rotation and skew carry over.
    set.Add({o.x, o.y}, {x.x - o.x, x.y - o.y}, {y.x - o.x, y.y - o.y}, s, alphaCutoff);
}

void SpriteMask::Reflect(TypeBuilder<SpriteMask>& t) {
    t.Base<Renderer>()
        .Property("sprite", &SpriteMask::GetSprite, &SpriteMask::SetSprite, true)
        .Field("alphaCutoff", &SpriteMask::alphaCutoff);
}

}  // namespace engine
