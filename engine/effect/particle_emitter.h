// Burst emitters: records of a particle block that make particles in one element. Their numbers
// are parameter records and emitter shapes reached through self-relative record words; a burst
// evaluates the count once and spawns that many particles, and while it runs the particle
// programs read the emitter's other parameters through the getters below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/effect/effect.h"
#include "engine/system/math_types.h"

namespace vhgl {

struct S_ATTACH_FRAME;
struct S_CONTINUOUS_EMITTER;
struct S_EFFECT_ELEMENT;
struct S_EMITTER_SHAPE;

inline constexpr std::uint32_t kEmitterModeMask = 0xF;
inline constexpr std::uint32_t kEmitterInheritVelocity = 0x10;
inline constexpr std::uint32_t kEmitterStarted = 0x20;

// Record words: (address of the word) + value; 0 is none where it may be absent.
struct S_PARTICLE_EMITTER {
    std::uint32_t word0;
    std::uint32_t flags;
    std::int32_t patternOffset;
    std::uint32_t patternRange;
    std::uint32_t word16[2];
    std::int32_t frameBase;
    std::uint32_t frameRange;
    std::int32_t target;     // the element
    std::int32_t count;      // scalar, always present
    std::int32_t placement;  // matrix
    std::int32_t direction;  // shape
    std::int32_t axis;       // shape
    std::int32_t angle;      // scalar, radians
    std::int32_t offset;     // shape
    std::int32_t offsetScale;
    std::int32_t paramA, paramB, paramC;
    std::int32_t rate;
    std::int32_t paramD, paramE, paramF;
    std::int32_t colour[4];  // red, green, blue, alpha multipliers
    std::int32_t patternSource;
    float velocityInheritance;
    std::uint32_t word116[2];
    float directionScale;  // set for one burst by its caller
    S_VECTOR4 baseVelocity;
    const void* context;  // of the burst running, else null
    float burstCount;     // read by the placement expression
    float burstIndex;
};
static_assert(offsetof(S_PARTICLE_EMITTER, target) == 32);
static_assert(offsetof(S_PARTICLE_EMITTER, paramA) == 64);
static_assert(offsetof(S_PARTICLE_EMITTER, rate) == 76);
static_assert(offsetof(S_PARTICLE_EMITTER, colour) == 92);
static_assert(offsetof(S_PARTICLE_EMITTER, patternSource) == 108);
static_assert(offsetof(S_PARTICLE_EMITTER, directionScale) == 124);
static_assert(offsetof(S_PARTICLE_EMITTER, baseVelocity) == 128);
static_assert(offsetof(S_PARTICLE_EMITTER, context) == 144);
static_assert(offsetof(S_PARTICLE_EMITTER, burstCount) == 152);
static_assert(sizeof(S_PARTICLE_EMITTER) == 160);

// What a record word addresses; null for a word of 0.
[[nodiscard]] inline std::uint8_t* RecordAt(const std::int32_t& word) {
    if (word == 0) return nullptr;
    return const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(&word)) + word;
}

// Counts the burst (stochastically rounded) and spawns the particles, each placed by the
// placement expression when there is one. False when the target's pool refused a particle (the
// burst ends there).
bool EmitBurst(S_PARTICLE_EMITTER* emitter, const S_MATRIX& placement, const S_VECTOR4& position,
               const S_VECTOR4& baseVelocity, const void* context, std::uintptr_t spawnArgument, float spawnTime);
// Codes 1 restart, 5 emit (the argument addresses the request), 6 pattern offset (a value cell
// of id 16), 14 write and 15 read the simple parameters (the argument's first word addresses the
// parameter block).
int HandleEmitterMessage(S_PARTICLE_EMITTER* emitter, std::uint32_t code, EffectArgument argument);
void RestartEmitter(S_PARTICLE_EMITTER* emitter);

struct S_EMIT_REQUEST {
    std::uint32_t count;
    std::uint8_t flags;  // 1 a point at A, 2 a matrix at A; 4 point at B, 8 point 48 bytes into B
    std::uint8_t reserved[3];
    const void* a;
    const void* b;
};
void EmitFromMessage(S_PARTICLE_EMITTER* emitter, const S_EMIT_REQUEST& request);
// A burst at a frame, every direction pointing at q; the velocity of the context's frame is
// inherited when the emitter asks for it. Both are false as EmitBurst is.
bool EmitAtFrame(S_PARTICLE_EMITTER* emitter, const S_MATRIX& frame, const S_VECTOR4& q,
                 S_CONTINUOUS_EMITTER* context);
bool EmitAtRecordFrame(S_PARTICLE_EMITTER* emitter, const S_MATRIX& frame, const std::uint8_t* record,
                       S_CONTINUOUS_EMITTER* context);

// The getters, valid only inside a burst.
[[nodiscard]] float GetParameterA(const S_PARTICLE_EMITTER* emitter);
[[nodiscard]] float GetParameterB(const S_PARTICLE_EMITTER* emitter);
[[nodiscard]] float GetParameterC(const S_PARTICLE_EMITTER* emitter);
[[nodiscard]] float GetParameterD(const S_PARTICLE_EMITTER* emitter);
[[nodiscard]] float GetParameterE(const S_PARTICLE_EMITTER* emitter);
[[nodiscard]] float GetParameterF(const S_PARTICLE_EMITTER* emitter);
[[nodiscard]] float GetAngle(const S_PARTICLE_EMITTER* emitter);
[[nodiscard]] float GetRate(const S_PARTICLE_EMITTER* emitter);
[[nodiscard]] float GetColour(const S_PARTICLE_EMITTER* emitter, int channel);  // 0-3 red .. alpha
[[nodiscard]] S_VECTOR4 SampleDirection(const S_PARTICLE_EMITTER* emitter, const S_MATRIX& placement);
[[nodiscard]] S_VECTOR4 SampleOffset(const S_PARTICLE_EMITTER* emitter);
[[nodiscard]] S_MATRIX GetSpawnRotation(const S_PARTICLE_EMITTER* emitter);
[[nodiscard]] int GetPatternIndex(const S_PARTICLE_EMITTER* emitter);
[[nodiscard]] int GetFrameOffset(const S_PARTICLE_EMITTER* emitter);

struct S_SIMPLE_SUMMARY {
    std::uint8_t recognised;
    std::uint8_t scales;  // with a variable
    std::uint8_t reserved[2];
    float value;
    float range;
};
void ReadSimpleParameter(const void* record, S_SIMPLE_SUMMARY* out);

// The load check of the burst emitter at `item` of a block whose layout has passed: its records
// sound and lying in the bytes between it and the next table or item, no burst running, its
// target (when it has one) an element of the block.
[[nodiscard]] bool CheckBurstEmitter(const std::uint8_t* block, std::uint32_t size, std::uint32_t item);

// The block of messages 14 and 15.
struct S_EMITTER_PARAMETERS {
    std::uint32_t mode;
    std::uint8_t hasMatrix;
    std::uint8_t reserved[3];
    S_MATRIX matrix;
    struct Entry {
        std::uint8_t present;
        std::uint8_t reserved[3];
        float value;
        float range;
    } entries[6];  // count, angle, offset scale, B, rate, C
};
static_assert(offsetof(S_EMITTER_PARAMETERS, entries) == 72);
static_assert(sizeof(S_EMITTER_PARAMETERS) == 144);

}  // namespace vhgl
