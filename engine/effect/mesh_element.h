// The mesh element (kind 7): every particle drawn as a small mesh of the effect-mesh container,
// culled by the meshes' box through the particle's matrix and given the mesh record chosen by
// distance, by a number it carries, or by a time or life-fraction pattern.
//
// Tail after the single-layer tail: +0x230 the meshes' half extents (four floats), +0x240 the
// choice mode (u16, 0-5), +0x242 the step count n (u16), +0x244 a self-relative link to n
// ascending thresholds and the period of modes 2-5 (floats), +0x248 a link to n mesh numbers
// (u32), +0x250 the container (run time, a counted reference). Particle fields: scale factors at
// +0x34, +0x38, +0x3C, the matrix at +0x50, the chosen mesh record at +0x90 (a pointer), the
// particle's own mesh number at +0x9C (modes 1, 3 and 5), lifetime +0xA8, age +0xAC.
#pragma once

#include <cstdint>

#include "engine/effect/effect_element.h"

namespace vhgl {

class CEffectMeshContainer;
struct S_EFFECT_MESH_RECORD;

inline constexpr std::uint32_t kMeshExtent = 0x230, kMeshChoice = 0x240, kMeshStepCount = 0x242,
                               kMeshThresholds = 0x244, kMeshIndices = 0x248, kMeshContainerSlot = 0x250;
inline constexpr std::uint32_t kMeshElementSize = 0x258;
inline constexpr std::uint32_t kMeshParticleRecord = 0x90, kMeshParticleNumber = 0x9C;
inline constexpr std::uint32_t kMeshParticleSize = 0xB0;
inline constexpr std::uint32_t kMeshChoiceCount = 6;

[[nodiscard]] CEffectMeshContainer* MeshContainerOf(const S_EFFECT_ELEMENT* element);
[[nodiscard]] const S_EFFECT_MESH_RECORD* ChosenMeshRecord(const std::uint8_t* particle);

// Slot 4 of kind 7.
void CullMeshes(S_EFFECT_ELEMENT* element, IEffectEngine* displayList, S_EFFECT_CAMERA* camera);
// Slot 19: a reference on the new container, the old one's dropped, both under the effect lock.
void SetMeshes(S_EFFECT_ELEMENT* element, CEffectMeshContainer* meshes);
// What slot 20 adds to the shared clearing: one more reference on a container that is set (a
// playing copy shares its prototype's), under the effect lock.
void ShareMeshContainer(S_EFFECT_ELEMENT* element);

// The load check of the tail: the mode, the tables inside the block, the attributes modes 2-5 read,
// the container slot zero.
[[nodiscard]] bool CheckMeshTail(const std::uint8_t* block, std::uint32_t size, std::uint32_t item);

}  // namespace vhgl
