// Field samplers: what a motion controller, an acceleration, torque or motion operator reads of the
// force fields (or of the four global vectors) for one particle: where the fields are sampled (the
// local or world position, perhaps in the particle's birth frame), which fields take part and how
// the result is turned. 21 kinds, each a row of two operations (bind, apply) in one constant table;
// the grouped sums add a sampler's fields in two or three groups.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

struct S_EFFECT_ELEMENT;

inline constexpr int kSamplerKindCount = 21;

// Sampler fields (bytes): kind at 4, bound row at 8; one field at 16; grouped kinds k at 16, m at
// 20 (kinds 11, 12), n at 24 (kind 10: at 20), the field table at 28; global kinds the source at 16,
// kinds 17-20 their nested sampler at 32.
inline constexpr std::uint32_t kSamplerField = 16, kSamplerK = 16, kSamplerM = 20, kSamplerN = 24,
                               kSamplerTable = 28, kSamplerNested = 32;

struct S_SAMPLER_OPS {
    void (*bind)(std::uint8_t* sampler);
    void (*sample)(const std::uint8_t* sampler, S_EFFECT_ELEMENT* element, std::uint8_t* particle, S_VECTOR4& out);
};

extern const S_SAMPLER_OPS g_FieldSamplerOps[kSamplerKindCount];

// The kind's bind, then its row stored at byte 8.
void BindSamplerRow(std::uint8_t* sampler);
// Through the kind's row.
void SampleField(const std::uint8_t* sampler, S_EFFECT_ELEMENT* element, std::uint8_t* particle, S_VECTOR4& out);

// The two-group sum: A = fields 0 .. k-1 at the local position; false when k >= n (B untouched),
// else B = fields k .. n-1 at the world position.
bool SumFieldGroups(const std::uint8_t* sampler, S_EFFECT_ELEMENT* element, std::uint8_t* particle, S_VECTOR4& a,
                    S_VECTOR4& b);
// The three-group sum: A as above; B = field k and fields k+1 .. m-1 at the world position, each
// seeing the particle's birth frame during its own evaluation, then the rest without it. False
// when k >= n (B untouched).
bool SumFieldGroupsFramed(const std::uint8_t* sampler, S_EFFECT_ELEMENT* element, std::uint8_t* particle,
                          S_VECTOR4& a, S_VECTOR4& b);

}  // namespace vhgl
