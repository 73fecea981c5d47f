// The math and collision helpers the cloth kinds share: frames and rotation vectors, the motion of
// a collider over the sub-steps of a step, turbulence noise, grid normals, the two collision
// passes over a particle range, and the chain constraint solver.
//
// Matrices are row-vector 4 x 4 floats (rows X, Y, Z, translation); vectors carry their fourth
// component through the arithmetic unless stated.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

struct S_CLOTH_COLLIDER;
struct S_CLOTH_COLLISION_SHAPE;
struct S_CLOTH_CONTACT;

// z row = axis normalised, x row = (up x z) normalised, y row = z x x, translation row the
// translation's x, y, z; fourth column (0, 0, 0, 1).
void OrthonormalFrame(S_MATRIX& out, const S_VECTOR4& axis, const S_VECTOR4& up, const S_VECTOR4& translation);
// The rotation vector (axis times angle) of the matrix's rotation part, w 0.
void RotationVector(S_VECTOR4& out, const S_MATRIX& matrix);
// The 3 x 3 product startInverse x end; zero translation, fourth column (0, 0, 0, 1).
void DeltaRotation(S_MATRIX& out, const S_MATRIX& end, const S_MATRIX& startInverse);
// Scales a unit quaternion's angle by t.
void QuaternionPower(S_QUATERNION& out, const S_QUATERNION& in, float t);
// The rotation of one sub-step of a delta rotation: mode 2 the half rotation, otherwise the
// power t.
void SubStepRotation(S_MATRIX& out, const S_MATRIX& delta, std::uint32_t mode, float t);
// Fills one shape record for the coming n sub-steps; the entry's stored matrix becomes the new one.
void PrepareColliderState(S_CLOTH_COLLIDER& entry, std::uint32_t subSteps, float inverseSubSteps, float rate,
                          const S_MATRIX& rootInverse, const S_MATRIX& world, S_CLOTH_COLLISION_SHAPE& shape,
                          std::uint32_t kind);

// Gradient noise (the effects' permutation, Permute) in about [-1, 1]; 0 on every lattice point.
[[nodiscard]] float ImprovedNoise(float x, float y, float z);

// Per particle of a grid cloth: i32 neighbours (first direction previous, next; second direction
// previous, next; -1 none) and the rest lengths to the two next neighbours.
struct S_CLOTH_TOPOLOGY {
    std::int32_t firstPrevious;
    std::int32_t firstNext;
    std::int32_t secondPrevious;
    std::int32_t secondNext;
    float firstRest;
    float secondRest;
};
static_assert(sizeof(S_CLOTH_TOPOLOGY) == 24);

// The normal of each particle in [first, end) from its four neighbours. The topology records lie
// stride bytes apart.
void ComputeGridNormals(std::uint32_t first, std::uint32_t end, S_VECTOR4* normals, const S_VECTOR4* positions,
                        const void* topology, std::uint32_t stride);
// The collision pass of one sub-step over the particles [first, end).
void CollideParticles(std::uint32_t first, std::uint32_t end, S_VECTOR4* oldPositions, S_VECTOR4* newPositions,
                      std::uint32_t shapeCount, S_CLOTH_COLLISION_SHAPE* shapes, float slide, S_CLOTH_CONTACT* contacts);
// Pushes the particles out of the shapes along their normals (a reset).
void ProjectParticles(std::uint32_t first, std::uint32_t end, S_VECTOR4* positions, const S_VECTOR4* normals,
                      std::uint32_t shapeCount, S_CLOTH_COLLISION_SHAPE* shapes);

// Chain records: a three-word header (count n, flags, unused) and n elements of eight words.
inline constexpr std::uint32_t kChainFirstPinned = 0x1;
inline constexpr std::uint32_t kChainLastPinned = 0x2;
inline constexpr std::uint32_t kChainClosed = 0x4;
struct S_CLOTH_CHAIN_ELEMENT {
    S_VECTOR4 direction;  // unit segment to the next particle
    float stretch;        // length minus rest length
    float rest;           // rest length to the next particle
    float angle;          // -cos of the angle to the previous segment
    std::int32_t particle;
};
static_assert(sizeof(S_CLOTH_CHAIN_ELEMENT) == 32);
struct S_CLOTH_CHAIN {
    std::uint32_t count;
    std::uint32_t flags;
    std::uint32_t unused;
    [[nodiscard]] S_CLOTH_CHAIN_ELEMENT* Elements() { return reinterpret_cast<S_CLOTH_CHAIN_ELEMENT*>(this + 1); }
    [[nodiscard]] const S_CLOTH_CHAIN_ELEMENT* Elements() const {
        return reinterpret_cast<const S_CLOTH_CHAIN_ELEMENT*>(this + 1);
    }
    // Where the next record starts.
    [[nodiscard]] S_CLOTH_CHAIN* Next() { return reinterpret_cast<S_CLOTH_CHAIN*>(Elements() + count); }
};
static_assert(sizeof(S_CLOTH_CHAIN) == 12);

// A tridiagonal row: sub-diagonal, diagonal, super-diagonal, right side (the solution after the
// solve).
struct S_TRIDIAGONAL_ROW {
    float a, b, c, r;
};

// Bytes of chain records for the chains that start at the listed particles (32 per particle
// visited plus 12 per chain), and 16 times the longest chain.
[[nodiscard]] std::uint32_t ChainScratchSize(std::uint32_t startCount, const std::int32_t* starts,
                                             const S_CLOTH_TOPOLOGY* topology, bool secondDirection,
                                             std::uint32_t* longest);
// Write one record per start (following the second or the first direction's next links); each
// returns where the records end.
[[nodiscard]] std::uint8_t* BuildSecondDirectionChains(std::uint8_t* scratch, std::uint32_t startCount,
                                                       std::uint32_t pinnedCount, const S_CLOTH_TOPOLOGY* topology,
                                                       const std::int32_t* starts);
[[nodiscard]] std::uint8_t* BuildFirstDirectionChains(std::uint8_t* scratch, std::uint32_t startCount,
                                                      std::uint32_t pinnedCount, const S_CLOTH_TOPOLOGY* topology,
                                                      const std::int32_t* starts);
void PrepareChain(S_CLOTH_CHAIN& chain, const S_VECTOR4* positions);
void SolveChainPositions(S_CLOTH_CHAIN& chain, S_VECTOR4* positions, S_TRIDIAGONAL_ROW* rows, float stiffness);
void SolveChainVelocities(S_CLOTH_CHAIN& chain, S_VECTOR4* velocities, S_TRIDIAGONAL_ROW* rows, float stiffness);
// The Thomas algorithm over n rows; the solution replaces the right sides.
void SolveTridiagonal(S_TRIDIAGONAL_ROW* rows, std::uint32_t n);

}  // namespace vhgl
