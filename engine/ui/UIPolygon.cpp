/*
 * Builds a polygon around the centre of its rectangle, either filled or as an outline ring. Each
 * corner lies at its own fraction of the radius, taken from VerticesDistances, with missing
 * entries counting as 1. The side count is limited to 3..360 wherever it is used, so SetValue and
 * PopulateMesh agree on which corners exist.
 */
#include "engine/ui/UIPolygon.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool UIPolygon::SetValue(int index, float value) {
    if (index < 0 || index >= std::clamp(sides, 3, 360) || !std::isfinite(value)) {
        Log::Error("UIPolygon on '" + GetName() + "': vertex " + std::to_string(index) + " is not one of its " +
                   std::to_string(std::clamp(sides, 3, 360)) + " corners");
        return false;
    }
    // Grows the list just far enough: setting index 4 on an empty list makes five entries, the
    // first four at the full distance 1.
    if (VerticesDistances.size() <= static_cast<size_t>(index)) VerticesDistances.resize(static_cast<size_t>(index) + 1, 1.f);
    VerticesDistances[static_cast<size_t>(index)] = std::clamp(value, 0.f, 1.f);
    return true;
}

void UIPolygon::PopulateMesh(UiMesh& mesh) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const Rect r = rt->GetRect();
    const int n = std::clamp(sides, 3, 360);
    const Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
    const float radius = std::min(r.width, r.height) / 2;
    const Color col = Color::White();
    auto corner = [&](int i, float inset) {
        float d = static_cast<size_t>(i) < VerticesDistances.size() ? std::clamp(VerticesDistances[static_cast<size_t>(i)], 0.f, 1.f) : 1.f;
        // Angles start at the top and run clockwise, since sine drives x and cosine y. With 4
        // sides and no rotation, corner 1 is at 90 degrees, directly right of the centre.
        float a = (rotation + 360.f * static_cast<float>(i) / static_cast<float>(n)) * 3.14159265f / 180.f;
        // The inset is taken along the radius and stops at the centre, so a thick outline cannot
        // cross to the other side.
        float len = std::max(0.f, radius * d - inset);
        return Vector2{c.x + std::sin(a) * len, c.y + std::cos(a) * len};
    };
    // Indices are relative to the whole mesh, which may already hold vertices.
    const int base = static_cast<int>(mesh.vertices.size());
    if (fill) {
        mesh.vertices.push_back({c, {0.5f, 0.5f}, col});
        for (int i = 0; i < n; ++i) mesh.vertices.push_back({corner(i, 0), {0.5f, 0.5f}, col});
        for (int i = 0; i < n; ++i) {
            // A fan around the centre vertex; the modulo closes it. With n = 4 the last triangle
            // is base, base + 4, base + 1.
            int q[3] = {base, base + 1 + i, base + 1 + (i + 1) % n};
            mesh.indices.insert(mesh.indices.end(), q, q + 3);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        mesh.vertices.push_back({corner(i, 0), {0.5f, 0.5f}, col});
        mesh.vertices.push_back({corner(i, std::max(0.f, thickness)), {0.5f, 0.5f}, col});
    }
    for (int i = 0; i < n; ++i) {
        // Outer and inner corners alternate, so outer ones sit at even offsets. For n = 3 the last
        // side joins 4 and 5 to 0 and 1.
        int o0 = base + 2 * i, i0 = o0 + 1, o1 = base + 2 * ((i + 1) % n), i1 = o1 + 1;
        int q[6] = {o0, o1, i1, o0, i1, i0};
        mesh.indices.insert(mesh.indices.end(), q, q + 6);
    }
}

void UIPolygon::Reflect(TypeBuilder<UIPolygon>& t) {
    t.Base<Graphic>()
        .Field("fill", &UIPolygon::fill)
        .Field("thickness", &UIPolygon::thickness)
        .Field("sides", &UIPolygon::sides)
        .Field("rotation", &UIPolygon::rotation)
        .Field("VerticesDistances", &UIPolygon::VerticesDistances)
        .Method("SetValue", &UIPolygon::SetValue);
}

}  // namespace engine
