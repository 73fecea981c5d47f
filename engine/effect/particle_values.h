// The values of a particle that fields, samplers, motion controllers and motion operators read and
// write, found through the element's attribute offset table, and the four-float arithmetic they
// share. A bound record (controller, term, sampler, operator) keeps its kind at byte 4 and its row
// of operations at byte 8.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/effect/effect_element.h"
#include "engine/system/math_types.h"

namespace vhgl {

struct S_ATTACH_FRAME;

// Attribute slots of the motion values (the element word at 0x20 + 4 x slot).
inline constexpr int kSlotNoiseTime = 3;
inline constexpr int kSlotRotation = 7;
inline constexpr int kSlotRotationInverse = 8;
inline constexpr int kSlotLocalPosition = 9;
inline constexpr int kSlotVelocity = 10;
inline constexpr int kSlotAngularVelocity = 11;
inline constexpr int kSlotParticleMatrix = 12;
inline constexpr int kSlotSamplingMatrix = 13;
inline constexpr int kSlotOffsetPoint = 15;
inline constexpr int kSlotInertia = 16;
inline constexpr int kSlotFurtherMatrix = 18;
inline constexpr int kSlotMass = 28;
inline constexpr int kSlotDrag = 29;
inline constexpr int kSlotSpin = 30;
inline constexpr int kSlotSizeOutA = 33;
inline constexpr int kSlotSizeOutB = 34;
inline constexpr int kSlotSizeInA = 61;
inline constexpr int kSlotSizeInB = 62;

// A squared length or a time step below this counts as zero.
inline constexpr float kMotionTinyStep = 1.1920929e-05f;
// The expression of a bound record: its three header words at 16, its stream at 28.
inline constexpr std::uint32_t kRecordExpressionHead = 16, kRecordExpressionStart = 28;

// elementFlags: the controller writes the size outputs.
inline constexpr std::uint32_t kElementWritesSizes = 0x10000;

// A value of the particle at the offset of `slot` (not checked: the load check has).
template <typename T>
[[nodiscard]] inline T* ParticleValue(const S_EFFECT_ELEMENT* e, std::uint8_t* particle, int slot) {
    return reinterpret_cast<T*>(particle + e->Attribute(slot));
}
[[nodiscard]] inline float ParticleFloat(const S_EFFECT_ELEMENT* e, const std::uint8_t* particle, int slot) {
    float v = 0.0f;
    std::memcpy(&v, particle + e->Attribute(slot), sizeof v);
    return v;
}

// The frame the particle was born in, null when it has none (or the element keeps no reference).
[[nodiscard]] S_ATTACH_FRAME* BirthFrame(const S_EFFECT_ELEMENT* e, const std::uint8_t* particle);
// Its world matrix and affine inverse; a particle born in no frame reads the identity.
[[nodiscard]] const S_MATRIX& BirthWorld(const S_ATTACH_FRAME* frame);
[[nodiscard]] const S_MATRIX& BirthInverse(const S_ATTACH_FRAME* frame);

// --- four-float arithmetic ----------------------------------------------------------------------

[[nodiscard]] inline S_VECTOR4 Add4(const S_VECTOR4& a, const S_VECTOR4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
[[nodiscard]] inline S_VECTOR4 Sub4(const S_VECTOR4& a, const S_VECTOR4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
[[nodiscard]] inline S_VECTOR4 Scale4(const S_VECTOR4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
[[nodiscard]] inline float Dot3(const S_VECTOR4& a, const S_VECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The cross product over x, y, z, fourth component 0.
[[nodiscard]] inline S_VECTOR4 Cross3(const S_VECTOR4& a, const S_VECTOR4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
// The first three components turned by the 3 x 3 part of m (row vector), the fourth kept.
[[nodiscard]] inline S_VECTOR4 Turn3(const S_VECTOR4& v, const S_MATRIX& m) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2], v.w};
}
// All four components times m.
[[nodiscard]] inline S_VECTOR4 Transform4(const S_VECTOR4& v, const S_MATRIX& m) {
    S_VECTOR4 out{};
    float* o = &out.x;
    for (int j = 0; j < 4; ++j) o[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + v.w * m.m[3][j];
    return out;
}
[[nodiscard]] inline S_VECTOR4 Load4(const std::uint8_t* at) {
    S_VECTOR4 v{};
    std::memcpy(&v, at, sizeof v);
    return v;
}
inline void Store4(std::uint8_t* at, const S_VECTOR4& v) { std::memcpy(at, &v, sizeof v); }
[[nodiscard]] inline float LoadFloat(const std::uint8_t* at) {
    float v = 0.0f;
    std::memcpy(&v, at, sizeof v);
    return v;
}
[[nodiscard]] inline std::uint32_t LoadWord(const std::uint8_t* at) {
    std::uint32_t v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
}
[[nodiscard]] inline std::int32_t LoadOffset(const std::uint8_t* at) {
    std::int32_t v = 0;
    std::memcpy(&v, at, sizeof v);
    return v;
}
// The record a self-relative word at `at` designates (null for 0).
[[nodiscard]] inline std::uint8_t* Linked(std::uint8_t* at) {
    const std::int32_t v = LoadOffset(at);
    return v == 0 ? nullptr : at + v;
}

// The rigid inverse of m: the 3 x 3 part transposed, fourth column (0, 0, 0, 1), row 3 = -(t x
// transposed part) with t the first three entries of m's row 3.
[[nodiscard]] S_MATRIX RigidInverse(const S_MATRIX& m);

}  // namespace vhgl
