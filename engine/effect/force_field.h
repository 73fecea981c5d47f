// Force fields: records of the particle block that give a four-float vector (an acceleration) at
// any point: uniform pushes, point attractors, dipoles, line attractors, vortices, vortex tubes and
// lattice noise; kinds 10-19 are kinds 0-9 scaled by a weight term. Compound fields (kinds 0 and
// 10) hold sub-fields and may follow an attachment frame; the block's fourth list holds compound
// field instances. Every field may animate its parameters with step attribute operators and puts
// back its file values when it is reset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/effect/effect.h"
#include "engine/system/math_types.h"

namespace vhgl {

struct S_ATTACH_FRAME;

inline constexpr int kForceFieldKindCount = 20;

struct S_FORCE_FIELD {
    std::uint32_t size;
    std::uint32_t kind;    // 0-19
    std::uint32_t active;  // 1 after a reset
    std::uint32_t word12;
    float time;
    std::uint32_t operatorCount;
    std::int32_t operators;  // a table of operatorCount self-relative offsets
    std::int32_t weight;     // self-relative, 0 none
    // Compound kinds from here on; the other kinds keep their parameters from byte 32.
    std::int32_t frameOffset;  // self-relative, 0 none
    std::int32_t ownerBlock;   // self-relative, 0 none
    std::uint32_t frameLock;   // 0 lets messages re-aim the frame
    std::uint32_t subFieldCount;
    // A table of subFieldCount self-relative offsets follows.

    [[nodiscard]] std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(this); }
    [[nodiscard]] const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(this); }
    [[nodiscard]] S_ATTACH_FRAME* Frame() const;
    [[nodiscard]] S_FORCE_FIELD* SubField(std::uint32_t i) const;
    // The container the frame's hosts are looked up in: the owning block's effect's copy owner.
    [[nodiscard]] const CEffectContainer* Container() const;
};
static_assert(offsetof(S_FORCE_FIELD, time) == 16);
static_assert(offsetof(S_FORCE_FIELD, weight) == 28);
static_assert(offsetof(S_FORCE_FIELD, frameOffset) == 32);
static_assert(sizeof(S_FORCE_FIELD) == 48);

struct S_FORCE_FIELD_OPS {
    void (*evaluate)(const S_FORCE_FIELD* field, S_VECTOR4& out, const S_VECTOR4& point);
    void (*reset)(S_FORCE_FIELD* field);
    void (*step)(S_FORCE_FIELD* field, float dt);
};

extern const S_FORCE_FIELD_OPS g_ForceFieldOps[kForceFieldKindCount];

inline void EvaluateField(const S_FORCE_FIELD* field, S_VECTOR4& out, const S_VECTOR4& point) {
    g_ForceFieldOps[field->kind].evaluate(field, out, point);
}

// The field instances of the block's fourth list.
void ResetFieldInstance(S_FORCE_FIELD* instance);
void StepFieldInstance(S_FORCE_FIELD* instance, float dt);
int HandleFieldMessage(S_FORCE_FIELD* instance, std::uint32_t code, EffectArgument cell, int extra);

}  // namespace vhgl
