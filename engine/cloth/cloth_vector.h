// Four-float arithmetic the cloth code shares (inside engine/cloth only).
#pragma once

#include <cmath>

#include "engine/system/math_types.h"

namespace vhgl::cloth {

inline S_VECTOR4 Add(const S_VECTOR4& a, const S_VECTOR4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline S_VECTOR4 Sub(const S_VECTOR4& a, const S_VECTOR4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline S_VECTOR4 Scale(const S_VECTOR4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline float Dot3(const S_VECTOR4& a, const S_VECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Length2(const S_VECTOR4& a) { return Dot3(a, a); }
inline S_VECTOR4 Cross3(const S_VECTOR4& a, const S_VECTOR4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
// x, y, z over their length (unchanged when zero), w 0.
inline S_VECTOR4 Normalized3(const S_VECTOR4& a) {
    const float l = std::sqrt(Length2(a));
    return l > 0.0f ? S_VECTOR4{a.x / l, a.y / l, a.z / l, 0.0f} : S_VECTOR4{a.x, a.y, a.z, 0.0f};
}
inline S_VECTOR4 Row(const S_MATRIX& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2], m.m[r][3]}; }
inline void SetRow(S_MATRIX& m, int r, const S_VECTOR4& v) {
    m.m[r][0] = v.x;
    m.m[r][1] = v.y;
    m.m[r][2] = v.z;
    m.m[r][3] = v.w;
}
// v x m over all four components (a point when v.w is 1).
inline S_VECTOR4 Transform(const S_VECTOR4& v, const S_MATRIX& m) {
    S_VECTOR4 o{};
    float* out = &o.x;
    for (int c = 0; c < 4; ++c) out[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + v.w * m.m[3][c];
    return o;
}
// x, y, z through the 3 x 3 part; w copied.
inline S_VECTOR4 Rotate(const S_VECTOR4& v, const S_MATRIX& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2], v.w};
}

}  // namespace vhgl::cloth
