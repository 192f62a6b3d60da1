/*
 * Implements the float maths of the engine: scalar helpers, vectors, quaternions, colours,
 * rectangles and 4x4 matrices. Angles are passed in and out in degrees and turned into radians
 * inside. Matrices act on column vectors, with the translation in the last column, and in a
 * product the right-hand factor is applied first, for matrices and quaternions alike. Several
 * functions return a fixed value for input too small to divide by, so callers get no NaN from a
 * zero-length vector there.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
// Compared with a squared distance, so vectors and colours less than about 0.00001 apart count as
// equal.
constexpr float kCompareSqr = 1e-10f;

// Formats with fewer than four fields ignore the extra arguments. Text longer than 95 characters
// is cut off, which very large values can reach.
std::string Fmt(const char* f, float a, float b, float c = 0, float d = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, f, a, b, c, d);
    return buf;
}
}  // namespace

// Shifts by 180 so that fmod can wrap at the ends of the range: 190 becomes 370, then 10, then
// -170. fmod keeps the sign of its input, hence the added turn for negative results. 180 itself
// comes out as -180.
float WrapAngle(float degrees) {
    float a = std::fmod(degrees + 180.f, 360.f);
    if (a < 0) a += 360.f;
    return a - 180.f;
}

// Gives the short way round: from 350 to 10 the difference of -340 wraps to 20.
float DeltaAngle(float from, float to) { return WrapAngle(to - from); }

float MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself avoids overshoot and lets callers test for arrival with an exact
    // comparison.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Vector2::operator==(const Vector2& o) const { return (*this - o).SqrMagnitude() < kCompareSqr; }

Vector2 Vector2::Normalized() const {
    float m = Magnitude();
    return m > kEpsilon ? *this / m : Vector2{};
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Clamp01(t); }

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    float d = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (d < 1e-15f) return 0;
    // Rounding can push the cosine slightly past 1, where acos gives NaN, so it is clamped first.
    // The angle has no sign and lies between 0 and 180.
    return std::acos(Clamp(Dot(from, to) / d, -1.f, 1.f)) * kRad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    float a = Angle(from, to);
    // The sign is that of the 2D cross product: from (1, 0) to (0, 1) it is 1 and the angle is 90;
    // the other way round it is -90.
    return (from.x * to.y - from.y * to.x) < 0 ? -a : a;
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    Vector2 d = target - current;
    float dist = d.Magnitude();
    // The test for zero matters when maxDelta is negative: the first test then fails, and d / dist
    // would divide zero by zero.
    if (dist <= maxDelta || dist == 0) return target;
    return current + d / dist * maxDelta;
}

std::string Vector2::ToString() const { return Fmt("(%.2f, %.2f)", x, y); }

bool Vector3::operator==(const Vector3& o) const { return (*this - o).SqrMagnitude() < kCompareSqr; }

Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    return m > kEpsilon ? *this / m : Vector3{};
}

Vector3 Vector3::Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
// A t outside 0 to 1 goes on past the end points, unlike in Lerp.
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.Magnitude();
    if (dist <= maxDelta || dist == 0) return target;
    return current + d / dist * maxDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float d = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (d < 1e-15f) return 0;
    return std::acos(Clamp(Dot(from, to) / d, -1.f, 1.f)) * kRad2Deg;
}

std::string Vector3::ToString() const { return Fmt("(%.2f, %.2f, %.2f)", x, y, z); }

bool Vector4::operator==(const Vector4& o) const {
    Vector4 d = *this - o;
    return d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < kCompareSqr;
}

std::string Vector4::ToString() const { return Fmt("(%.2f, %.2f, %.2f, %.2f)", x, y, z, w); }

// Euler order Z, X, Y: q = qy * qx * qz.
Quaternion Quaternion::Euler(const Vector3& e) {
    // A quaternion holds the sine and cosine of half the angle. EulerAngles undoes this exact
    // order of axes, so the two must change together.
    float hx = e.x * kDeg2Rad * 0.5f, hy = e.y * kDeg2Rad * 0.5f, hz = e.z * kDeg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

// Builds three perpendicular axes, with z along forward and y as near to up as possible, and
// converts them from matrix to quaternion form.
Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < kEpsilon) return {};
    Vector3 r = Vector3::Cross(up, f).Normalized();
    // When up is parallel to forward the cross product vanishes, so the x axis replaces up.
    // Looking along (0, 1, 0) with the same up gives r = (0, 0, 1) and u = (1, 0, 0).
    if (r.SqrMagnitude() < kEpsilon) r = Vector3::Cross(Vector3{1, 0, 0}, f).Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f -> quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root for a component that is large enough to divide by; s is four
    // times that component. With no rotation the trace is 3, s is 4 and w is 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Clamp01(t);
    Quaternion b = bIn;
    float cosom = Dot(a, b);
    // q and -q are the same rotation, so flipping b when the dot product is negative makes the
    // blend take the shorter arc.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // For nearly equal rotations the sine is close to zero and the division would be unstable, so
    // the weights become linear; normalizing afterwards restores the length.
    if (1.f - cosom > 1e-6f) {
        float om = std::acos(cosom), sinom = std::sin(om);
        s0 = std::sin((1 - t) * om) / sinom;
        s1 = std::sin(t * om) / sinom;
    } else {
        s0 = 1 - t;
        s1 = t;
    }
    return Quaternion{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}.Normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n < 1e-12f) return {};
    // Dividing by the squared length makes this the true inverse even if q is not of unit length.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as one rotation. The dot product is the cosine of half
    // the angle, hence the doubling below, and differences under roughly 0.16 degrees are reported
    // as 0.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    return d > 1.f - 1e-6f ? 0.f : std::acos(std::min(d, 1.f)) * 2.f * kRad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of q = qy * qx * qz.
    Quaternion q = Normalized();
    float sinX = 2.f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // With x within about 0.26 degrees of straight up or down, y and z turn about the same axis
    // and cannot be told apart, so z is set to 0 and y takes the whole turn.
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(kPi / 2, sinX);
        ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z));
    }
    // Brings angles into the range from 0 to below 360: -90 becomes 270. Values from 359.9995 up
    // become 0, so a tiny negative rounding error does not show as nearly a full turn.
    auto norm = [](float rad) {
        float d = std::fmod(rad * kRad2Deg, 360.f);
        if (d < 0) d += 360.f;
        if (d >= 359.9995f) d = 0;
        return d;
    };
    return {norm(ex), norm(ey), norm(ez)};
}

Quaternion Quaternion::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f) return {};
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Rotates v with two cross products instead of building a matrix; the result is a pure rotation
// only for a unit quaternion.
Vector3 Quaternion::operator*(const Vector3& v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.f;
    return v + t * w + Vector3::Cross(u, t);
}

// The absolute value makes q and -q equal; both sides are expected to have unit length.
bool Quaternion::operator==(const Quaternion& o) const { return std::fabs(Dot(*this, o)) > 1.f - 1e-6f; }

std::string Quaternion::ToString() const { return Fmt("(%.5f, %.5f, %.5f, %.5f)", x, y, z, w); }

bool Color::operator==(const Color& o) const {
    Color d = *this - o;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kCompareSqr;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
}

// Red goes into the highest byte and alpha into the lowest. Channels are clamped and rounded, so
// (1, 0.5, 0, 1) gives 255, 128, 0, 255, or 0xFF8000FF.
uint32_t Color::ToRGBA32() const {
    auto c = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.f)); };
    return (c(r) << 24) | (c(g) << 16) | (c(b) << 8) | c(a);
}

Color Color::FromRGBA32(uint32_t v) {
    return {((v >> 24) & 255) / 255.f, ((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f};
}

std::string Color::ToString() const { return Fmt("RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a); }

bool Rect::Overlaps(const Rect& o) const {
    // The comparisons are strict, so rectangles that only share an edge, such as x from 0 to 10
    // and from 10 to 20, do not overlap.
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

bool Rect::operator==(const Rect& o) const {
    return std::fabs(x - o.x) < kEpsilon && std::fabs(y - o.y) < kEpsilon && std::fabs(width - o.width) < kEpsilon &&
           std::fabs(height - o.height) < kEpsilon;
}

std::string Rect::ToString() const { return Fmt("(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x, y, width, height); }

// Scales each column of the rotation matrix by one component of s, so a point is scaled first,
// then rotated, then moved. The bottom row is not written and keeps the identity values of a new
// matrix.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.At(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.At(1, 0) = (2 * (xy + wz)) * s.x;
    r.At(2, 0) = (2 * (xz - wy)) * s.x;
    r.At(0, 1) = (2 * (xy - wz)) * s.y;
    r.At(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.At(2, 1) = (2 * (yz + wx)) * s.y;
    r.At(0, 2) = (2 * (xz + wy)) * s.z;
    r.At(1, 2) = (2 * (yz - wx)) * s.z;
    r.At(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

// Maps the box to -1 to 1 on each axis, with the view looking down negative z: z = -n becomes -1
// and z = -f becomes 1. With l = 0 and r = 800, x = 400 lands on 0.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 m;
    m.At(0, 0) = 2 / (r - l);
    m.At(1, 1) = 2 / (t - b);
    m.At(2, 2) = -2 / (f - n);
    m.At(0, 3) = -(r + l) / (r - l);
    m.At(1, 3) = -(t + b) / (t - b);
    m.At(2, 3) = -(f + n) / (f - n);
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
    Matrix4x4 m;
    // The scale is the cotangent of half the vertical field of view: 90 degrees gives 1.
    float c = 1.f / std::tan(fov * kDeg2Rad / 2);
    m.At(0, 0) = c / aspect;
    m.At(1, 1) = c;
    m.At(2, 2) = -(f + n) / (f - n);
    // Puts -z into w, so the later division by w shrinks distant points. The identity's 1 at (3,
    // 3) has to be cleared for this.
    m.At(3, 2) = -1;
    m.At(2, 3) = -2 * f * n / (f - n);
    m.At(3, 3) = 0;
    return m;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += At(i, k) * o.At(k, j);
            r.At(i, j) = s;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 v = *this * Vector4{p.x, p.y, p.z, 1};
    // A w of zero is replaced by 1 to avoid dividing by zero.
    float w = v.w == 0 ? 1.f : v.w;
    return {v.x / w, v.y / w, v.z / w};
}

// Skips the bottom row and the division by w, so it suits matrices such as those from TRS but not
// a perspective one.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out the translation column, as directions have no position.
Vector3 Matrix4x4::MultiplyVector(const Vector3& p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z, At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z,
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z};
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan on a copy; a singular matrix gives the identity.
    float a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = At(i, j);
            a[i][j + 4] = i == j ? 1.f : 0.f;
        }
    for (int c = 0; c < 4; ++c) {
        // Moving the row with the largest entry into place avoids dividing by a zero on the
        // diagonal and keeps rounding errors small.
        int piv = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
        if (std::fabs(a[piv][c]) < 1e-12f) return {};
        if (piv != c)
            for (int j = 0; j < 8; ++j) std::swap(a[c][j], a[piv][j]);
        float d = a[c][c];
        for (int j = 0; j < 8; ++j) a[c][j] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            // Saved first because the loop overwrites a[r][c] with zero while the rest of the row
            // still needs the factor; d above is kept for the same reason.
            float f = a[r][c];
            for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
        }
    }
    // The left half of a is now the identity, and the right half holds the inverse.
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.At(i, j) = a[i][j + 4];
    return r;
}

}  // namespace engine
