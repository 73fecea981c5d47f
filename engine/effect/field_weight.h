// Weight terms of the weighted force fields: a tree of bound records (byte 4 the kind, byte 8 the
// bound row) whose leaves measure the distance of a point to a point, a line or a plane, or how far
// a scalar of the field lies from a reference, each through a falloff curve; combiners take the
// product, the value of largest or smallest magnitude, or the average of their children.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

inline constexpr int kWeightTermKindCount = 8;
inline constexpr int kFalloffKindCount = 6;

// Byte offsets inside the records.
inline constexpr std::uint32_t kBoundRow = 8;
inline constexpr std::uint32_t kCombinerCount = 16, kCombinerTable = 20;
inline constexpr std::uint32_t kPointCentre = 16, kPointOffset = 32, kPointSource = 48, kPointFalloff = 64;
inline constexpr std::uint32_t kShapePoint = 16, kShapeDirection = 32, kShapeMatrix = 48, kShapePointSource = 112,
                               kShapeDirectionSource = 116, kShapeFalloff = 128;
inline constexpr std::uint32_t kScalarWeight = 16, kScalarReference = 20, kScalarFalloff = 32;
inline constexpr std::uint32_t kFalloffA = 16, kFalloffB = 20, kFalloffExpression = 28;

struct S_WEIGHT_TERM_OPS {
    float (*evaluate)(const std::uint8_t* term, const S_VECTOR4& point);
    void (*update)(std::uint8_t* term, const std::uint8_t* source);
    void (*bind)(std::uint8_t* term, const std::uint8_t* source);
    void (*unbind)(std::uint8_t* term);
};
struct S_FALLOFF_OPS {
    float (*evaluate)(const std::uint8_t* falloff, float x);
    void (*bind)(std::uint8_t* falloff);
    void (*unbind)(std::uint8_t* falloff);
};

extern const S_WEIGHT_TERM_OPS g_WeightTermOps[kWeightTermKindCount];
extern const S_FALLOFF_OPS g_FalloffOps[kFalloffKindCount];

// The kind's bind with the source, then its row stored at byte 8.
void BindWeightTerm(std::uint8_t* term, const std::uint8_t* source);
// The row's unbind, then byte 8 and the word after it cleared (nothing when not bound).
void UnbindWeightTerm(std::uint8_t* term);
[[nodiscard]] float EvaluateWeight(const std::uint8_t* term, const S_VECTOR4& point);
void UpdateWeight(std::uint8_t* term, const std::uint8_t* source);
[[nodiscard]] float EvaluateFalloff(const std::uint8_t* falloff, float x);

// The load check of a term tree of `available` bytes at `term` inside [begin, end): kinds in
// their tables, children and falloffs inside, source offsets inside the source's `sourceBytes`,
// at most `depth` levels.
[[nodiscard]] bool CheckWeightTerm(const std::uint8_t* begin, const std::uint8_t* end, const std::uint8_t* term,
                                   std::uint32_t sourceBytes, int depth = 16);

}  // namespace vhgl
