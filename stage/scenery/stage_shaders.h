// The stage's eighteen shaders: the link file that holds their libraries (entry 505), the shaders
// made from it and registered as the scene's override shaders of passes 29-46, their fixed
// parameters, the per-frame water parameters, the variants the stage picks, and their release.
//
// Without a graphics device the stage makes no shaders and its set-up goes on.
//
// The link file: a 32-bit count, then (offset, size) pairs of 32-bit words, then the libraries.
// Kind i is drawn from entry i of the first eighteen; a file whose count is below 18 or whose
// table does not fit is refused whole, and an entry that does not lie inside the file leaves its
// kind without a shader and fails the set-up.
#pragma once

#include <array>
#include <cstdint>

#include "stage/scenery/stage_resource.h"

namespace vhgl {
class CDX9TexContext;
class CShader;
}  // namespace vhgl

inline constexpr int kStageShaderLinkEntry = 505;

// The kinds whose parameters the stage sets.
inline constexpr std::uint32_t kStageShaderStreamWater = 6;
inline constexpr std::uint32_t kStageShaderCalmWater = 10;

// The water shaders' depths and the depth vectors made from them.
inline constexpr float kCalmWaterDepth = 20.0f;
inline constexpr float kStreamWaterDepth = 10.0f;

// Effect-library environments: the bits of an environment's flags word that mark it as one for
// battle fields and as enabled.
inline constexpr std::uint32_t kEffectVariantBattleField = 0x100;
inline constexpr std::uint32_t kEffectVariantEnabled = 0x200;

using StageShaderSlots = std::array<std::int32_t, kStageShaderKinds>;

struct SShaderLinkEntry {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    // Inside the file (an empty entry gives no shader, but is no fault).
    bool valid = false;
};
using ShaderLinkTable = std::array<SShaderLinkEntry, kStageShaderKinds>;

// The table of the first eighteen entries; false when the file is too short for its count or for
// eighteen pairs, or counts fewer than 18.
[[nodiscard]] bool ReadShaderLinkTable(const std::uint8_t* data, std::uint32_t size, ShaderLinkTable* table);

// The shader of a slot, taken from the technique table; null for a slot outside 0-63 (a slot of
// 64 has none).
[[nodiscard]] vhgl::CShader* StageShaderOf(std::int32_t slot);

// (1/d, -depth/d, d, depth) with d = -depth: what the water shaders take as their depth range.
void WaterDepthVector(float depth, float out[4]);

// The shaders of a link file in memory into the slots (the water shaders take `waterTextures`).
// A kind whose entry gives no shader keeps its slot as it is. Then the fixed variants are chosen
// and the water shaders prepared. False when the table is refused or an entry lay outside the file.
[[nodiscard]] bool CreateStageShadersFrom(const std::uint8_t* data, std::uint32_t size, StageShaderSlots& slots,
                                          vhgl::CDX9TexContext* waterTextures);
// For each slot holding 0-63: the registry's entry released and the shader's reference dropped;
// the slot becomes 64. Other values are left.
void ReleaseStageShaders(StageShaderSlots& slots);
// The fixed variants of the static-illumination and constant-colour kinds.
void ApplyStageShaderVariants(const StageShaderSlots& slots);
// The effect kinds 14-16: the first enabled variant for (or not for) battle fields.
void SelectStageEffectVariants(const StageShaderSlots& slots, bool battleField);
void UpdateStageCalmWaterParameters(const StageShaderSlots& slots);
void UpdateStageStreamWaterParameters(const StageShaderSlots& slots);
// Both water shaders into their drawing state (technique word 0 = 3, technique 1 when the library
// has more than one, wave amplitude 0.6). Always true.
bool PrepareStageWaterShaders(const StageShaderSlots& slots);
