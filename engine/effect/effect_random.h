// The effect engine's process-wide lock, its shared random-number generator and the lattice noise
// that force fields, colour and motion variation and expressions draw on.
//
// The generator is the effects' own: game rules never read it. Every draw and both table fills
// take the effect lock (re-entrant) when it exists; the noise functions only read the tables.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

class CDX9CriticalSection;

// Creates the effect lock through the system object, or raises its count under the global
// resource lock when it exists. True when it exists afterwards.
[[nodiscard]] bool AcquireEffectLock();
// Lowers the count under the global resource lock; at 0 the lock goes.
void ReleaseEffectLock();
// The lock itself (null while no effect system holds it).
[[nodiscard]] CDX9CriticalSection* GetEffectLock();

// state = state x 69069 + 1 (mod 2^32); (state >> 16) / 65535, in [0, 1]. The state starts at 1.
[[nodiscard]] float EffectRandom();
[[nodiscard]] std::uint32_t GetEffectRandomState();

// Each fills its table once per process (later calls do nothing): the state set to the seed, then
// 256 draws (value table) or 256 draws of three (gradient table: random vectors in the unit ball,
// shifted to mean zero). The state is left where the fill ended.
void SeedValueTable(std::uint32_t seed);
void SeedGradientTable(std::uint32_t seed);
[[nodiscard]] bool IsValueTableReady();
[[nodiscard]] bool IsGradientTableReady();
// Entry i (low 8 bits) of the tables; zeros until filled.
[[nodiscard]] float ValueTableEntry(int i);
[[nodiscard]] S_VECTOR4 GradientTableEntry(int i);

// The cube root by a polynomial on the mantissa and a table of the cube roots of 1, 2 and 4.
[[nodiscard]] float CubeRoot(float x);
// The fixed permutation of 0-255, indexed by the low 8 bits of i.
[[nodiscard]] int Permute(int i);

// One-dimensional value noise of `octaves` octaves (0 gives 0), each octave's weight half the
// last's; the signed form maps each octave's values to [-1, 1].
[[nodiscard]] float ValueNoise1(float x, int octaves);
[[nodiscard]] float SignedValueNoise1(float x, int octaves);
// One-dimensional gradient noise of the four-float gradients, the lattice shifted by `row`. The
// first octave is computed whatever the count.
void GradientNoise1(S_VECTOR4& out, float x, int octaves, int row);
// Linearly blended gradient noise over the first `dimensions` (1-4) components of p, scaled by
// `amplitude`. The first octave is computed whatever the count.
void LatticeNoise(S_VECTOR4& out, const S_VECTOR4& p, float amplitude, int octaves, int dimensions);
// Differences of four-dimensional value noise along x, y and z, blended across two w layers; the
// fourth component is 0. The first octave is computed whatever the count.
void DifferenceNoise4(S_VECTOR4& out, const S_VECTOR4& p, float amplitude, int octaves);

// Back to the state of a fresh process: generator state 1, both tables empty and unfilled. The
// lock is not touched. A game's start-up calls it, so that a game started after another in the
// same process draws its effects as a fresh program does.
void ResetEffectRandom();

namespace test_hooks {
// The generator's state, for sequences that start from a given one.
void SetEffectRandomState(std::uint32_t state);
}  // namespace test_hooks

}  // namespace vhgl
