// Integer vector arithmetic of the march in fixed point (lengths, directions, rotations,
// sectors), half-float packing and the blink oscillator of the army figures. Positions are
// signed 32-bit world units (x, z); a direction has length 32768; distances are compared as
// 64-bit squares.
#pragma once

#include <bit>
#include <cstdint>

class CGunzeiFunc;
class CNode;
class CTargetFunc;
namespace vhgl {
class CCamera;
class CModelData;
struct S_VECTOR4;
}  // namespace vhgl

struct SIntVector {
    std::int32_t x = 0;
    std::int32_t z = 0;
    friend bool operator==(const SIntVector&, const SIntVector&) = default;
};

inline constexpr std::int32_t kDirectionLength = 32768;

[[nodiscard]] std::int32_t IntVectorLength(SIntVector v);
// Each component times numerator / denominator (see the rules for zero results).
void ScaleIntVector(SIntVector* out, SIntVector v, std::int32_t numerator, std::int32_t denominator);
[[nodiscard]] SIntVector NormalizeIntVector(SIntVector v);
// From a to b, normalised; (32768, 0) when they are equal.
[[nodiscard]] SIntVector DirectionBetween(SIntVector a, SIntVector b);
[[nodiscard]] std::int64_t DotOfDirections(SIntVector u, SIntVector v);
// The sector 0-11 of a direction.
[[nodiscard]] int DirectionSector(SIntVector v);
// a times the direction b as complex numbers.
[[nodiscard]] SIntVector RotateIntVector(SIntVector a, SIntVector b);
// The two targets' positions lie nearer than reachA + reachB.
[[nodiscard]] bool IsWithinReach(const CTargetFunc* a, const CTargetFunc* b, std::int32_t reachA, std::int32_t reachB);
// IEEE 754 binary16 of the float, rounded toward zero. Inline: the terrain's blocks turn tens of
// thousands of coordinates a block.
[[nodiscard]] inline std::uint16_t FloatToHalf(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000u);
    const std::uint32_t exponent = (bits >> 23) & 0xFF;
    const std::uint32_t mantissa = bits & 0x7FFFFF;
    // 65536 and above (an exponent of 16 or more), infinities and NaN: infinity.
    if (exponent >= 127 + 16) return static_cast<std::uint16_t>(sign | 0x7C00u);
    if (exponent >= 127 - 14) {
        return static_cast<std::uint16_t>(sign | ((exponent - 127 + 15) << 10) | (mantissa >> 13));
    }
    if (exponent < 127 - 24) return sign;
    // Subnormal: the mantissa with its leading one, shifted down.
    const std::uint32_t shift = (127 - 14) - exponent;
    return static_cast<std::uint16_t>(sign | (((mantissa | 0x800000u) >> 13) >> shift));
}

// The armies standing on each graph element.
void AddArmyToNodeList(const CNode* node, CGunzeiFunc* army);
void RemoveArmyFromNodeList(const CNode* node, CGunzeiFunc* army);

struct SBlinkOscillator {
    std::int16_t value = 0;
    std::int16_t maximum = 0;
    bool falling = false;

    // Moves the value by the step, turning back at the maximum and at 0; the value clamped to
    // 0 .. maximum.
    std::int16_t Step(std::int16_t step);
};

// The fade alpha 0-255 of a figure from its fade counter and length: r = counter / length.
// Fading out, 255 at r <= 0 down to 0 at r >= 1 (0 for a length of 0); fading in the reverse
// (255 for a length of 0).
[[nodiscard]] std::uint8_t GetFigureFadeAlpha(bool fadingOut, std::uint16_t counter, std::uint16_t length);

// ---- the army figures' screen test and the day table

// Whether the screen pixel (x, y) lies inside the bounding rectangle of a square on the ground:
// corners at -halfSize and halfSize on both axes, turned by the yaw about the vertical, moved to
// the centre and projected through the camera's view-projection onto the screen in effect.
[[nodiscard]] bool IsPointInProjectedSquare(std::int32_t x, std::int32_t y, const vhgl::S_VECTOR4& centre, float yaw,
                                            float halfSize, const vhgl::CCamera& camera);
// The stage's entry for day 0-364 (the model registry's model of that id); null for any other
// day, without a registry or for a model not loaded.
[[nodiscard]] vhgl::CModelData* GetDayEntry(std::int32_t day);
