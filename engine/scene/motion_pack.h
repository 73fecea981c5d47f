// Motion packs: blocks the figure code hands in, one or more motions of node tracks with
// float-timed cubic curves for scale, Euler or quaternion rotation and translation. Every offset,
// count and segment is checked against the pack's size, which the caller passes with it; a track
// that reaches past the pack is skipped.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/model_data.h"

namespace vhgl {

inline constexpr std::uint8_t kPackQuaternions = 0x20;  // tracks carry quaternions; results go to matrices
inline constexpr std::uint8_t kPackForceScale = 0x10;   // the scale form even without scale in the skeleton

struct S_MOTION_PACK {
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
};

// The pack's duration in seconds (0 for a pack too short to hold one).
[[nodiscard]] float PackDuration(const S_MOTION_PACK& pack);
// Per track of motion `motion`: the node matrix from scale, rotation and translation.
void SamplePackToNodeMatrices(const S_MODEL_SKELETON_SET& skeleton, S_MATRIX* nodeMatrices, const S_MOTION_PACK& pack,
                              std::uint32_t motion, float time);
// Per track: the local transform (rotation as the track gives it: a quaternion, or Euler angles
// in x, y, z with w 0).
void SamplePackToTransforms(const S_MODEL_SKELETON_SET& skeleton, S_BIND_POSE_RECORD* transforms,
                            const S_MOTION_PACK& pack, std::uint32_t motion, float time);
// Mask by global node id (null: every node blends): 2 replaces the transform, 3 blends it with
// the weight (scale and translation linearly, rotation by Slerp, renormalised).
void SamplePackMasked(const S_MODEL_SKELETON_SET& skeleton, S_BIND_POSE_RECORD* transforms, const S_MOTION_PACK& pack,
                      std::uint32_t motion, float time, const std::uint8_t* mask, std::uint32_t maskLength, float weight);
void BlendPackIntoTransforms(const S_MODEL_SKELETON_SET& skeleton, S_BIND_POSE_RECORD* transforms,
                             const S_MOTION_PACK& pack, std::uint32_t motion, float time, float weight);

// Node matrices of two packs' motions: A's tracks in order, track i of B paired with track i of
// A (the lists name the same nodes in the same order; a B track for another node is not used).
// The mask by global node id: 1 A alone, 2 B alone, 3 both blended with the weight (scale and
// translation linearly, Euler angles linearly, quaternions by Slerp); with wrapEuler, B's Euler
// angles take the other form of the same rotation when it lies nearer A's. All blends every track.
void BlendPacksToNodeMatrices(const S_MODEL_SKELETON_SET& skeleton, S_MATRIX* nodeMatrices, const S_MOTION_PACK& packA,
                              std::uint32_t motionA, const S_MOTION_PACK& packB, std::uint32_t motionB,
                              const std::uint8_t* mask, std::uint32_t maskLength, float timeA, float timeB, float weight,
                              bool wrapEuler);
void BlendPacksAll(const S_MODEL_SKELETON_SET& skeleton, S_MATRIX* nodeMatrices, const S_MOTION_PACK& packA,
                   std::uint32_t motionA, const S_MOTION_PACK& packB, std::uint32_t motionB, float timeA, float timeB,
                   float weight, bool wrapEuler);

// Rows 0-2 of Rx(x) Ry(y) Rz(z) scaled by the scale, row 3 the translation.
[[nodiscard]] S_MATRIX MatrixFromScaleEulerTranslation(const float scale[3], const float euler[3], const float translation[3]);

}  // namespace vhgl
