/*
 * Supplies the small value types and scalar helpers that placement, colour and rectangle math rest
 * on. Types hold plain floats by value, so a copy is independent of its source, and a
 * default-constructed one is neutral: zero vectors, the identity rotation, opaque black, an empty
 * rectangle, the identity matrix. Rotations are built from angles or directions as a Quaternion,
 * then combined with a position and a scale into a Matrix4x4 by TRS. Operators return new values,
 * apart from the compound assignments, which change the left side in place.
 */
#pragma once
// Value types of the engine: vectors, quaternions, colours, rectangles, 4x4 matrices.
// Angles are degrees at the API; rotation order of Euler angles is Z, then X, then Y
// (a left-handed, Y-up world as content authors expect).
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
// Multiply by this to go from degrees to radians: 90 * kDeg2Rad is about 1.5708, half of kPi. The
// std trigonometric functions take radians.
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kEpsilon = 1e-5f;

// NaN fails both comparisons and so comes back unchanged.
inline float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
// Needs lo <= hi. The lower bound is tested first, so with swapped bounds Clamp(5, 10, 0) gives 10
// while Clamp(12, 10, 0) gives 0.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// The clamp on t keeps the result between a and b: Lerp(10, 20, 1.5) gives 20.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Extrapolates when t is outside [0, 1]: LerpUnclamped(10, 20, 1.5) gives 25.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Wraps an angle into [-180, 180).
float WrapAngle(float degrees);
float DeltaAngle(float from, float to);
float MoveTowards(float current, float target, float maxDelta);

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // Scales component by component and is not a dot product: (2, 3) * (4, 5) gives (8, 15).
    constexpr Vector2 operator*(const Vector2& o) const { return {x * o.x, y * o.y}; }
    // Dividing by exactly zero gives the zero vector instead of infinities or NaN. Only exact zero
    // is caught, so a tiny divisor can still overflow.
    Vector2 operator/(float s) const { return s == 0.f ? Vector2{} : Vector2{x / s, y / s}; }
    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    // A tolerance makes equality non-transitive: a == b and b == c do not imply a == c. Don't
    // build hash keys or sorted containers on it.
    bool operator==(const Vector2& o) const;  // approximate, like content expects
    bool operator!=(const Vector2& o) const { return !(*this == o); }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing lengths, but the limit must then be squared too:
    // (3, 4) gives 25, to be tested against 5 * 5.
    float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const;
    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).Magnitude(); }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static float Angle(const Vector2& from, const Vector2& to);        // unsigned, degrees
    static float SignedAngle(const Vector2& from, const Vector2& to);  // counter-clockwise positive
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta);
    std::string ToString() const;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vector2 can be passed where a Vector3 is expected, landing on
    // the z = 0 plane.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator*(const Vector3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    Vector3 operator/(float s) const { return s == 0.f ? Vector3{} : Vector3{x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vector3& o) const;  // approximate
    bool operator!=(const Vector3& o) const { return !(*this == o); }
    // Explicit because it drops z, so the loss has to be spelled out at the call.
    explicit operator Vector2() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const;
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(const Vector3& a, const Vector3& b);
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
    static float Angle(const Vector3& from, const Vector3& to);  // degrees
    std::string ToString() const;
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    Vector4 operator/(float s) const { return s == 0.f ? Vector4{} : Vector4{x / s, y / s, z / s, w / s}; }
    bool operator==(const Vector4& o) const;
    bool operator!=(const Vector4& o) const { return !(*this == o); }
    std::string ToString() const;
};

struct Quaternion {
    // w = 1 makes the default the identity rotation; four zeros would not describe a rotation at
    // all.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    // Stores the components as given, without normalizing. Values that are not of unit length need
    // Normalized() before use as a rotation.
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static Quaternion Identity() { return {}; }
    static Quaternion Euler(const Vector3& degrees);
    static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Inverse(const Quaternion& q);
    static float Angle(const Quaternion& a, const Quaternion& b);
    // For unit quaternions a result near 1 or near -1 means nearly the same rotation, since q and
    // -q rotate alike.
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Vector3 EulerAngles() const;  // each in [0, 360)
    Quaternion Normalized() const;
    // Order matters: a * b and b * a differ in general.
    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(const Vector3& v) const;
    bool operator==(const Quaternion& o) const;  // same rotation
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
    std::string ToString() const;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    // Leaving out alpha gives an opaque colour.
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Arithmetic includes alpha and does not clamp: White() + White() has 2 in each channel, and
    // White() * 0.5f is half transparent as well as grey.
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // The zero case spells out four zeros because Color{} would be opaque black, with alpha 1.
    Color operator/(float s) const { return s == 0.f ? Color{0, 0, 0, 0} : Color{r / s, g / s, b / s, a / s}; }
    bool operator==(const Color& o) const;
    bool operator!=(const Color& o) const { return !(*this == o); }
    static Color Lerp(const Color& a, const Color& b, float t);
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 8-bit channels, clamped and rounded.
    uint32_t ToRGBA32() const;
    static Color FromRGBA32(uint32_t rgba);
    std::string ToString() const;
};

struct Rect {
    // x and y are the minimum corner as long as width and height are not negative; nothing here
    // normalizes negative sizes.
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // Half-open: the minimum edges are inside and the maximum edges outside, so two rectangles
    // that share an edge don't both claim a point on it. Rect(0, 0, 10, 10) contains (0, 0) but
    // not (10, 5), and a rectangle of zero width contains nothing.
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& o) const;
    bool operator==(const Rect& o) const;
    bool operator!=(const Rect& o) const { return !(*this == o); }
    std::string ToString() const;
};

// Column-major 4x4 matrix for placement math.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(const Vector3& p) const;   // with perspective divide
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    Vector3 MultiplyVector(const Vector3& v) const;
    Vector4 operator*(const Vector4& v) const;
    Matrix4x4 Inverse() const;
    // Columns are stored one after another, so At(0, 3) is m[12] and At(3, 0) is m[3]. Neither
    // index is checked; both must be in 0..3.
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
};

}  // namespace engine
