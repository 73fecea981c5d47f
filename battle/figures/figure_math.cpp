/*
 * Turns a figure's three angles into a matrix and back, and sorts a ground direction into one of
 * twelve sectors. Both conversions must keep the same turn order and signs, or angles read from a
 * matrix would no longer rebuild it. The functions hold no state, so they can be called in any
 * order.
 */
#include "battle/figures/figure_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "engine/system/rotation.h"

namespace {

constexpr float kFigureMathNearZero = 0.0000119f;
constexpr float kFigureMathHalfPi = std::numbers::pi_v<float> / 2.0f;

bool FigureMathIsNearZero(float v) { return v >= -kFigureMathNearZero && v <= kFigureMathNearZero; }

// Plus or minus pi/2 by the sign of the value.
float FigureMathQuarterTurn(float v) { return v >= 0.0f ? kFigureMathHalfPi : -kFigureMathHalfPi; }

// A quaternion holds half the angle: a turn of pi about x gives x 1 and w about 0. An axis outside
// 0 to 2 leaves x, y and z at zero.
vhgl::S_QUATERNION FigureMathAxisTurn(int axis, float angle) {
    const float s = std::sin(angle * 0.5f);
    const float c = std::cos(angle * 0.5f);
    vhgl::S_QUATERNION q{0.0f, 0.0f, 0.0f, c};
    if (axis == 0) q.x = s;
    if (axis == 1) q.y = s;
    if (axis == 2) q.z = s;
    return q;
}

}  // namespace

vhgl::S_MATRIX AnglesToMatrix(const vhgl::S_VECTOR4& angles, const vhgl::S_VECTOR4& position) {
    const vhgl::S_QUATERNION qx = FigureMathAxisTurn(0, angles.x);
    const vhgl::S_QUATERNION qy = FigureMathAxisTurn(1, angles.y);
    const vhgl::S_QUATERNION qz = FigureMathAxisTurn(2, angles.z);
    vhgl::S_QUATERNION zy{};
    vhgl::QuaternionMultiply(zy, qz, qy);
    vhgl::S_QUATERNION q{};
    vhgl::QuaternionMultiply(q, zy, qx);
    vhgl::S_MATRIX m{};
    vhgl::MatrixFromQuaternionTranslation(m, q, vhgl::S_VECTOR3{position.x, position.y, position.z});
    return m;
}

vhgl::S_VECTOR4 MatrixToAngles(const vhgl::S_MATRIX& m) {
    // Rounding can push the element just past 1, where asin gives NaN, so it is clamped first.
    const float s = std::clamp(-m.m[0][2], -1.0f, 1.0f);
    vhgl::S_VECTOR4 out{0.0f, 0.0f, 0.0f, 0.0f};
    const float as = std::fabs(s);
    if (as >= 0.9999881f && as <= 1.0000119f) {
        // With y at a quarter turn, x and z turn about the same line, so z is fixed at 0 and x
        // carries the whole turn.
        out.y = FigureMathQuarterTurn(s);
        out.z = 0.0f;
        out.x = FigureMathIsNearZero(m.m[1][1]) ? FigureMathQuarterTurn(-m.m[2][1]) : std::atan2(-m.m[2][1], m.m[1][1]);
        return out;
    }
    out.y = std::asin(s);
    out.z = FigureMathIsNearZero(m.m[0][0]) ? FigureMathQuarterTurn(m.m[0][1]) : std::atan2(m.m[0][1], m.m[0][0]);
    if (FigureMathIsNearZero(m.m[2][2])) {
        out.x = FigureMathQuarterTurn(m.m[1][2]);
    } else if (m.m[1][2] * m.m[1][2] + m.m[2][2] * m.m[2][2] > 0.0011920929f) {
        out.x = std::atan2(m.m[1][2], m.m[2][2]);
    } else {
        const float c = std::cos(out.z);
        const float n = std::sin(out.z);
        out.x = std::atan2(m.m[1][0] * c * s + m.m[2][0] * n, m.m[2][0] * c * s - m.m[1][0] * n);
    }
    return out;
}

int DirectionSector(double dx, double dz) {
    if (dx == 0.0 && dz == 0.0) dx = 1.0;
    const double length = std::sqrt(dx * dx + dz * dz);
    const auto ix = static_cast<std::int64_t>(dx / length * 32768.0);
    const auto iz = static_cast<std::int64_t>(dz / length * 32768.0);
    constexpr std::int64_t kWidest = std::numeric_limits<std::int32_t>::max();
    std::int64_t t = 0;
    if (ix == 0) {
        t = iz > 0 ? kWidest : std::numeric_limits<std::int32_t>::min();
    } else {
        // For dx 1 and dz 1 both parts are 23170, t is 1000 and the sector 4; for dx -1 and dz 1,
        // t is -1000, the bound index 1 and the sector 7.
        t = iz * 1000 / ix;
    }
    constexpr std::array<std::int64_t, 7> kBounds = {-3732, -1000, -268, 268, 1000, 3732, kWidest};
    int i = 0;
    while (i < 7 && kBounds[static_cast<std::size_t>(i)] < t) ++i;
    if (i == 7) i = 0;
    return ix >= 0 ? i : (i + 6) % 12;
}
