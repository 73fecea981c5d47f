// The chain element (kind 9): one strip through the particles of its first page in live-list
// order, each particle and the next one a band. Chain particles are born from the nodes of a path
// group and keep a pointer to their node, whose draw item, frame state and key spline the chain
// draws with; a particle without a node draws nothing.
//
// Tail after the single-layer tail: +0x238 the node whose sub-emitters are running (run time, a
// pointer), +0x240 the chain flags (u16: bit 0 texture along v, bit 1 reversed, bit 2 repeated
// every n particles, bit 3 by length, bit 4 subdivided along the node's spline; high byte the
// subdivisions), +0x242 n of the repeat, +0x244 a self-relative link to the frame animation.
//
// Particle fields: the callback item at +0x20 (its +0x28 and +0x2A the segment's index and the
// chain's particle count, its bytes +0x2E and +0x2F the largest piece counts across and along a
// band), colours +0x40/+0x44, widths +0x48/+0x4C, a side direction +0x60, position +0x80 and the
// next one's +0x90, the side vectors +0xA0/+0xB0 with the texture parameters in their fourth
// floats (+0xAC, +0xBC), the orientation mode +0xC0, the node +0xC8, lifetime +0xD8, age +0xDC.
#pragma once

#include <cstdint>

#include "engine/effect/effect_element.h"
#include "engine/system/math_types.h"

namespace vhgl {

struct S_EFFECT_DRAW_CONTEXT;
struct S_PRIM_CALLBACK;

inline constexpr std::uint32_t kChainCurrentNode = 0x238, kChainFlags = 0x240, kChainRepeat = 0x242,
                               kChainAnimation = 0x244;
inline constexpr std::uint32_t kChainElementSize = 0x248;
inline constexpr std::uint32_t kChainParticleSize = 0xE0;
inline constexpr std::uint32_t kChainNode = 0xC8;

inline constexpr std::uint16_t kChainAlongV = 1, kChainReversed = 2, kChainRepeated = 4, kChainByLength = 8,
                               kChainSubdivided = 0x10;

// Slot 4 of kind 9.
void CullChain(S_EFFECT_ELEMENT* element, IEffectEngine* displayList, S_EFFECT_CAMERA* camera);
// Slot 2: the single-layer binding, then the callback and the element into the template.
void BindChain(S_EFFECT_ELEMENT* element);
// Slot 20: the shared clearing, the template's callback and element and the current node cleared.
void ClearChainRuntime(S_EFFECT_ELEMENT* element);
// Slot 17.
void SetChainDrawCallback(S_EFFECT_ELEMENT* element, void* drawNodes);

// The draw callback of one segment; false only when a band could not be reserved at all.
bool DrawChain(S_PRIM_CALLBACK* item, S_EFFECT_DRAW_CONTEXT* context, const S_MATRIX* matrix);

// Interpolation of two unit vectors over an arc (four components).
void SlerpVectors(float* out, const float* a, const float* b, float t);
// Each byte trunc(c0 (1 - t) + c1 t).
[[nodiscard]] std::uint32_t LerpColour(std::uint32_t c0, std::uint32_t c1, float t);

// The load check of the tail: the record holding the chain's fields ahead of the birth frame's
// reference, the run-time node zero, the frame animation inside the block, the template's item a
// callback item holding no address.
[[nodiscard]] bool CheckChainTail(const std::uint8_t* block, std::uint32_t size, std::uint32_t item, std::int64_t tmpl,
                                  std::uint32_t recordSize);

}  // namespace vhgl
