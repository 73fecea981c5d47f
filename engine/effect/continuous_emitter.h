// Continuous emitters: the records that emit all the time while a particle effect plays, and the
// evaluation context of their child burst emitters. Only the record's layout and the stand-alone
// context used for bursts asked for by message exist so far.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/effect/attach_frame.h"

namespace vhgl {

struct S_CONTINUOUS_EMITTER {
    std::uint32_t size;   // 416
    std::uint32_t flags;  // bits 0-2 mode, 3 started, 4 enabled, 5-8 options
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

}  // namespace vhgl
