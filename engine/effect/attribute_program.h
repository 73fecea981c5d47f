// Attribute programs: the short lists of (kind, argument) pairs by which an element gives a new
// particle its first values, run first to last at birth and last to first when a particle is
// restarted in place. Field numbers are the element's attribute slots.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

struct S_ATTACH_FRAME;
struct S_EFFECT_ELEMENT;
struct S_PARTICLE_EMITTER;

inline constexpr int kBirthKindCount = 20;
inline constexpr int kRestartKindCount = 18;

struct S_PROGRAM_ENTRY {
    std::int16_t kind;
    std::int16_t argument;
};

// What a birth hands every kind.
struct S_SPAWN_REQUEST {
    const S_PARTICLE_EMITTER* emitter;
    const S_MATRIX* placement;
    const S_VECTOR4* position;
    S_ATTACH_FRAME* frame;  // null when the spawn has none
};

// The element's program: its count word, then the entries; null when it has none.
[[nodiscard]] const std::uint32_t* AttributeProgramOf(const S_EFFECT_ELEMENT* element);
void RunBirthProgram(const std::uint32_t* program, S_EFFECT_ELEMENT* element, std::uint8_t* particle,
                     const S_SPAWN_REQUEST& request);
void RunRestartProgram(const std::uint32_t* program, S_EFFECT_ELEMENT* element, std::uint8_t* particle);

// The partner of a field for the copy kinds, -1 for none.
[[nodiscard]] int PartnerField(int field);

// The channel float of a colour byte and back.
[[nodiscard]] float ColourByteToFloat(std::uint8_t byte);
[[nodiscard]] std::uint8_t ColourFloatToByte(float value);

// The load check of a program of `count` entries for an element of the given attribute offsets and
// record size: kinds and arguments inside their tables, every field a kind writes present, past
// the pool's record head and off the birth frame's reference; an element word a kind reads inside
// the element's `elementBytes`; the mesh and node layouts only in elements of their kind.
[[nodiscard]] bool CheckAttributeProgram(const std::uint8_t* entries, std::uint32_t count,
                                         const std::int32_t* attributeOffsets, std::uint32_t recordSize,
                                         std::uint32_t elementBytes = 0, std::uint32_t elementKind = ~0u);

}  // namespace vhgl
