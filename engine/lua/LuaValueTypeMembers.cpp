/*
 * Describes the six math value types to the reflection layer, so that scripts can reach their
 * constructors, constants and methods. One registration function per type fills a class table
 * through a TypeBuilder, and a second set of functions fills the table of methods called on a
 * value. Build runs all of them once, on first use, and the two accessors at the end return
 * entries of its result. The arrays here are indexed by the integer value of LuaValueType, so they
 * must share its order.
 */
#include "engine/lua/LuaValueTypeMembers.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

using Builder = TypeBuilder<Object>;

// Shortens v to length max when it is longer and otherwise returns it as it came. For (3, 4) and
// max 2.5 the length is 5, the factor 0.5 and the result (1.5, 2). The m > 0 test matters for a
// negative max: a zero vector would pass the first test and divide by zero.
Vector2 ClampMagnitude(const Vector2& v, float max) {
    float m = v.Magnitude();
    return m > max && m > 0 ? v * (max / m) : v;
}
Vector3 ClampMagnitude(const Vector3& v, float max) {
    float m = v.Magnitude();
    return m > max && m > 0 ? v * (max / m) : v;
}
float Magnitude4(const Vector4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w); }

// The lambdas call their second vector c because b is the builder. LerpUnclamped is written out
// here and leaves t alone, so going from 0 to 10 with t = 1.5 gives 15.
void Vector2Statics(Builder& b) {
    b.StaticMethod("New", [](float x, float y) { return Vector2{x, y}; }, Optional{2})
        .StaticProperty("zero", [] { return Vector2{0, 0}; })
        .StaticProperty("one", [] { return Vector2{1, 1}; })
        .StaticProperty("up", [] { return Vector2{0, 1}; })
        .StaticProperty("down", [] { return Vector2{0, -1}; })
        .StaticProperty("left", [] { return Vector2{-1, 0}; })
        .StaticProperty("right", [] { return Vector2{1, 0}; })
        .StaticMethod("Distance", [](Vector2 a, Vector2 c) { return Vector2::Distance(a, c); })
        .StaticMethod("Dot", [](Vector2 a, Vector2 c) { return Vector2::Dot(a, c); })
        .StaticMethod("Lerp", [](Vector2 a, Vector2 c, float t) { return Vector2::Lerp(a, c, t); })
        .StaticMethod("LerpUnclamped", [](Vector2 a, Vector2 c, float t) { return a + (c - a) * t; })
        .StaticMethod("Angle", [](Vector2 a, Vector2 c) { return Vector2::Angle(a, c); })
        .StaticMethod("SignedAngle", [](Vector2 a, Vector2 c) { return Vector2::SignedAngle(a, c); })
        .StaticMethod("MoveTowards", [](Vector2 a, Vector2 c, float d) { return Vector2::MoveTowards(a, c, d); })
        .StaticMethod("Normalize", [](Vector2 v) { return v.Normalized(); })
        .StaticMethod("Scale", [](Vector2 a, Vector2 c) { return a * c; })
        .StaticMethod("Max", [](Vector2 a, Vector2 c) { return Vector2{std::max(a.x, c.x), std::max(a.y, c.y)}; })
        .StaticMethod("Min", [](Vector2 a, Vector2 c) { return Vector2{std::min(a.x, c.x), std::min(a.y, c.y)}; })
        .StaticMethod("ClampMagnitude", [](Vector2 v, float m) { return ClampMagnitude(v, m); })
        .StaticMethod("SqrMagnitude", [](Vector2 v) { return v.SqrMagnitude(); });
}

// The constants are getters that build a fresh value at each read, so a script that changes the
// vector it got from Vector3.zero does not change the constant.
void Vector3Statics(Builder& b) {
    b.StaticMethod("New", [](float x, float y, float z) { return Vector3{x, y, z}; }, Optional{3})
        .StaticProperty("zero", [] { return Vector3::Zero(); })
        .StaticProperty("one", [] { return Vector3::One(); })
        .StaticProperty("up", [] { return Vector3::Up(); })
        .StaticProperty("down", [] { return Vector3{0, -1, 0}; })
        .StaticProperty("left", [] { return Vector3{-1, 0, 0}; })
        .StaticProperty("right", [] { return Vector3::Right(); })
        .StaticProperty("forward", [] { return Vector3::Forward(); })
        .StaticProperty("back", [] { return Vector3{0, 0, -1}; })
        .StaticMethod("Distance", [](Vector3 a, Vector3 c) { return Vector3::Distance(a, c); })
        .StaticMethod("Dot", [](Vector3 a, Vector3 c) { return Vector3::Dot(a, c); })
        .StaticMethod("Cross", [](Vector3 a, Vector3 c) { return Vector3::Cross(a, c); })
        .StaticMethod("Lerp", [](Vector3 a, Vector3 c, float t) { return Vector3::Lerp(a, c, t); })
        .StaticMethod("LerpUnclamped", [](Vector3 a, Vector3 c, float t) { return Vector3::LerpUnclamped(a, c, t); })
        .StaticMethod("Angle", [](Vector3 a, Vector3 c) { return Vector3::Angle(a, c); })
        .StaticMethod("MoveTowards", [](Vector3 a, Vector3 c, float d) { return Vector3::MoveTowards(a, c, d); })
        .StaticMethod("Normalize", [](Vector3 v) { return v.Normalized(); })
        .StaticMethod("Scale", [](Vector3 a, Vector3 c) { return a * c; })
        .StaticMethod("Max", [](Vector3 a, Vector3 c) {
            return Vector3{std::max(a.x, c.x), std::max(a.y, c.y), std::max(a.z, c.z)};
        })
        .StaticMethod("Min", [](Vector3 a, Vector3 c) {
            return Vector3{std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)};
        })
        .StaticMethod("ClampMagnitude", [](Vector3 v, float m) { return ClampMagnitude(v, m); })
        .StaticMethod("Magnitude", [](Vector3 v) { return v.Magnitude(); })
        .StaticMethod("SqrMagnitude", [](Vector3 v) { return v.SqrMagnitude(); });
}

// Lerp limits t to 0..1 through Clamp01, so t = 2 acts like t = 1.
void Vector4Statics(Builder& b) {
    b.StaticMethod("New", [](float x, float y, float z, float w) { return Vector4{x, y, z, w}; }, Optional{4})
        .StaticProperty("zero", [] { return Vector4{}; })
        .StaticProperty("one", [] { return Vector4{1, 1, 1, 1}; })
        .StaticMethod("Dot", [](Vector4 a, Vector4 c) { return a.x * c.x + a.y * c.y + a.z * c.z + a.w * c.w; })
        .StaticMethod("Lerp", [](Vector4 a, Vector4 c, float t) { return a + (c - a) * Clamp01(t); })
        .StaticMethod("Distance", [](Vector4 a, Vector4 c) { return Magnitude4(a - c); })
        .StaticMethod("Magnitude", [](Vector4 v) { return Magnitude4(v); });
}

// New has no optional components, unlike the vectors. Euler is registered twice under one name,
// and the arguments of the call decide between three angles and one Vector3. Slerp clamps t before
// it interpolates.
void QuaternionStatics(Builder& b) {
    b.StaticMethod("New", [](float x, float y, float z, float w) { return Quaternion{x, y, z, w}; })
        .StaticProperty("identity", [] { return Quaternion::Identity(); })
        .StaticMethod("Euler", [](float x, float y, float z) { return Quaternion::Euler(x, y, z); })
        .StaticMethod("Euler", [](Vector3 e) { return Quaternion::Euler(e); })
        .StaticMethod("AngleAxis", [](float deg, Vector3 axis) { return Quaternion::AngleAxis(deg, axis); })
        .StaticMethod("LookRotation",
                      [](Vector3 forward, Vector3 up) {
                          // up may be left out, and an up of zero length gives no direction, so
                          // Vector3::Up() takes its place.
                          return Quaternion::LookRotation(forward, up.SqrMagnitude() > 0 ? up : Vector3::Up());
                      },
                      Optional{1})
        .StaticMethod("Slerp", [](Quaternion a, Quaternion c, float t) { return Quaternion::Slerp(a, c, Clamp01(t)); })
        .StaticMethod("Inverse", [](Quaternion q) { return Quaternion::Inverse(q); })
        .StaticMethod("Angle", [](Quaternion a, Quaternion c) { return Quaternion::Angle(a, c); })
        .StaticMethod("Dot", [](Quaternion a, Quaternion c) { return Quaternion::Dot(a, c); });
}

// The default alpha depends on the number of arguments, which takes three overloads: none gives
// alpha 0, three give alpha 1 and four give the caller's alpha. Yellow is about (1, 0.92, 0.016),
// not pure (1, 1, 0).
void ColorStatics(Builder& b) {
    b.StaticMethod("New", [] { return Color{0, 0, 0, 0}; })
        .StaticMethod("New", [](float r, float g, float bl) { return Color{r, g, bl, 1}; })
        .StaticMethod("New", [](float r, float g, float bl, float a) { return Color{r, g, bl, a}; })
        .StaticProperty("white", [] { return Color::White(); })
        .StaticProperty("black", [] { return Color::Black(); })
        .StaticProperty("clear", [] { return Color::Clear(); })
        .StaticProperty("red", [] { return Color{1, 0, 0, 1}; })
        .StaticProperty("green", [] { return Color{0, 1, 0, 1}; })
        .StaticProperty("blue", [] { return Color{0, 0, 1, 1}; })
        .StaticProperty("yellow", [] { return Color{1, 0.92156863f, 0.015686275f, 1}; })
        .StaticProperty("cyan", [] { return Color{0, 1, 1, 1}; })
        .StaticProperty("magenta", [] { return Color{1, 0, 1, 1}; })
        .StaticProperty("gray", [] { return Color{0.5f, 0.5f, 0.5f, 1}; })
        .StaticProperty("grey", [] { return Color{0.5f, 0.5f, 0.5f, 1}; })
        .StaticMethod("Lerp", [](Color a, Color c, float t) { return Color::Lerp(a, c, t); });
}

// MinMaxRect turns two corners into a position and a size: (1, 2, 4, 6) becomes x 1, y 2, width 3,
// height 4. The corners are not sorted, so swapped ones give negative sizes.
void RectStatics(Builder& b) {
    b.StaticMethod("New", [](float x, float y, float w, float h) { return Rect{x, y, w, h}; }, Optional{4})
        .StaticProperty("zero", [] { return Rect{}; })
        .StaticMethod("MinMaxRect", [](float x0, float y0, float x1, float y1) { return Rect{x0, y0, x1 - x0, y1 - y0}; });
}

// The parameter v is already a copy, so returning it is all that Clone needs. A call v:Equals(o)
// arrives with v as a and o as c.
template <class T>
void CommonMethods(Builder& b) {
    b.StaticMethod("Clone", [](T v) { return v; }).StaticMethod("Equals", [](T a, T c) { return a == c; });
}

void RectMethods(Builder& b) {
    CommonMethods<Rect>(b);
    b.StaticMethod("Contains", [](Rect r, Vector2 p) { return r.Contains(p); })
        .StaticMethod("Overlaps", [](Rect r, Rect o) { return r.Overlaps(o); });
}

// Entry i of both arrays belongs to the same type. Callers receive references into them, so the
// arrays must not move or be freed.
struct Tables {
    TypeInfo statics[kLuaValueTypeCount];
    TypeInfo methods[kLuaValueTypeCount];
};

// Becomes the name and simpleName of both tables of a type, so a wrong order would file members
// under another type's name.
const char* const kNames[kLuaValueTypeCount] = {"Vector2", "Vector3", "Vector4", "Quaternion", "Color", "Rect"};

// The static local is initialized once even when several threads arrive together. Nothing that
// runs during the build may call Build again, since that would re-enter the unfinished
// initialization.
Tables& Build() {
    static Tables* tables = [] {
        auto* t = new Tables();  // process lifetime, like the registry
        using StaticsFn = void (*)(Builder&);
        const StaticsFn statics[kLuaValueTypeCount] = {Vector2Statics, Vector3Statics, Vector4Statics,
                                                       QuaternionStatics, ColorStatics, RectStatics};
        // Rect has its own function, which adds the common methods itself before the two that are
        // special to it.
        const StaticsFn methods[kLuaValueTypeCount] = {CommonMethods<Vector2>, CommonMethods<Vector3>,
                                                       CommonMethods<Vector4>, CommonMethods<Quaternion>,
                                                       CommonMethods<Color>, RectMethods};
        for (int i = 0; i < kLuaValueTypeCount; ++i) {
            for (TypeInfo* info : {&t->statics[i], &t->methods[i]}) {
                info->name = kNames[i];
                info->simpleName = kNames[i];
                info->kind = TypeKind::StaticClass;
            }
            Builder s(TypeRegistry::Get(), t->statics[i]);
            statics[i](s);
            Builder m(TypeRegistry::Get(), t->methods[i]);
            methods[i](m);
        }
        return t;
    }();
    return *tables;
}

}  // namespace

// There is no range check, so type must be a real value type; LuaValueType::Count, the marker for
// no match, must not be passed in.
const TypeInfo& LuaValueTypeMembers::Statics(LuaValueType type) { return Build().statics[static_cast<int>(type)]; }
const TypeInfo& LuaValueTypeMembers::Methods(LuaValueType type) { return Build().methods[static_cast<int>(type)]; }

}  // namespace engine
