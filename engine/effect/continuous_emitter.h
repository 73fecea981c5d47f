// Continuous emitters: the records that emit all the time while a particle effect plays. Each step
// an emitter runs its own operators, turns its rate and the step into a whole number of events
// (the fraction carried to the next step), samples a start point on its shape for every event and
// has each of its child burst emitters emit there, with itself as the children's evaluation context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/effect/attach_frame.h"
#include "engine/effect/effect.h"

namespace vhgl {

struct S_EMIT_REQUEST;
struct S_EMITTER_SHAPE;
struct S_PARTICLE_EMITTER;

inline constexpr std::uint32_t kEmissionModeMask = 7;
inline constexpr std::uint32_t kEmitterResetDone = 1u << 3;
inline constexpr std::uint32_t kEmitterEnabled = 1u << 4;
inline constexpr std::uint32_t kEmitterByFade = 1u << 5;
inline constexpr std::uint32_t kEmitterSpread = 1u << 6;
inline constexpr std::uint32_t kEmitterOrientByShape = 1u << 7;
inline constexpr std::uint32_t kEmitterStepTime = 1u << 8;

struct S_CONTINUOUS_EMITTER {
    std::uint32_t size;   // 416
    std::uint32_t flags;  // bits 0-2 mode (1 per second, 2 per second and unit of measure, else per step)
    float time;
    float variables[12];  // what the children's expressions read; +32 is their direction scale
    float resetVariables[12];
    float rate;
    float resetRate;
    float carry;
    std::uint32_t childCount;
    std::uint32_t operatorCount;
    std::int32_t shape;  // record words from here on
    std::int32_t shapeTemplate;
    std::int32_t childTable;
    std::int32_t word140;
    std::int32_t operatorTable;
    std::int32_t block;
    std::uint32_t reserved152[2];
    S_ATTACH_FRAME frame;
    std::uint32_t tail[4];
};
static_assert(offsetof(S_CONTINUOUS_EMITTER, variables) == 12);
static_assert(offsetof(S_CONTINUOUS_EMITTER, resetVariables) == 60);
static_assert(offsetof(S_CONTINUOUS_EMITTER, rate) == 108);
static_assert(offsetof(S_CONTINUOUS_EMITTER, childCount) == 120);
static_assert(offsetof(S_CONTINUOUS_EMITTER, shape) == 128);
static_assert(offsetof(S_CONTINUOUS_EMITTER, operatorTable) == 144);
static_assert(offsetof(S_CONTINUOUS_EMITTER, frame) == 160);
static_assert(sizeof(S_CONTINUOUS_EMITTER) == 416);

// A stand-alone record for bursts asked for by message: mode 1, started and enabled, every
// variable 1.0, no rate, no children, shape or block. The reset variables at 92-100 and the frame
// are left as the caller's memory had them.
void InitEmitterContext(S_CONTINUOUS_EMITTER* context);

// The started bit set, the frame's hosts forgotten, the shape put back from its template, the
// operators prepared, variables and rate back to their reset values, time and carry 0.
void ResetContinuousEmitter(S_CONTINUOUS_EMITTER* emitter);
// The frame's hosts refreshed from the owning effect's container; when they did not change, the
// frame updated over dt.
void UpdateEmitterFrame(S_CONTINUOUS_EMITTER* emitter, float dt);
// One step while enabled: the operators, the count from the rate and mode (and the block's fade
// when asked for), the events, then the time.
void RunEmissionStep(S_CONTINUOUS_EMITTER* emitter, float dt);
// count plus the carry, truncated, events; the fraction is carried. A count that is not a number
// or below 0 makes no event, and one step makes at most 65536.
void EmitCount(S_CONTINUOUS_EMITTER* emitter, float count, float dt);
// A burst's placement p turned towards the sampled point q by the burst's mode nibble: kept (mode
// 0, or q at the shape's position), aimed along q's direction from it (1), or turned about p's
// second axis towards it (the others).
[[nodiscard]] S_MATRIX OrientTowards(const S_PARTICLE_EMITTER* burst, const S_VECTOR4& q, const S_MATRIX& p,
                                     const S_EMITTER_SHAPE* shape);
[[nodiscard]] bool IsEmitterBusy(const S_CONTINUOUS_EMITTER* emitter);
// By the code's low byte: 0 enable, 1 reset, 2 shape position, 3 shape matrix, 4 emit a count (the
// argument's bits a float), 5 a request, 6 bind a value cell, 11 shape sources, 12 set and 13 read
// mode and rate.
int HandleContinuousEmitterMessage(S_CONTINUOUS_EMITTER* emitter, std::uint32_t code, EffectArgument argument);
void BindEmitterValue(S_CONTINUOUS_EMITTER* emitter, S_EFFECT_VALUE& cell);
// Flags 0: `count` events; otherwise count bursts from every child at the place the request gives
// (1 a point at a, 2 a matrix at a; 4 directions at the point at b, 8 a frame at b).
void EmitOnRequest(S_CONTINUOUS_EMITTER* emitter, const S_EMIT_REQUEST& request);

class CDX9Texture;
// The argument of message 11.
struct S_SHAPE_SOURCE_MESSAGE {
    CDX9Texture* sourceA;
    CDX9Texture* sourceB;
    std::uint32_t valueA;
    std::uint32_t valueB;
    const std::int32_t* rect;
    const std::uint32_t* viewport;
    std::uint8_t flag0;
    std::uint8_t flag1;
};

// The load check of the continuous emitter at `item` of a block whose layout has passed: the
// record inside the bytes up to the next table or item, its shape (and template of the same size)
// there, its children burst emitters of the block, its operators sound on the record, the block
// word 0 or the block, the frame naming no host.
[[nodiscard]] bool CheckContinuousEmitter(const std::uint8_t* block, std::uint32_t size, std::uint32_t item);

}  // namespace vhgl
