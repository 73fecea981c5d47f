// The lighting environment of the map: of its 38 environment sets, the sun of each set, and the
// local fog records (four seasons of five sources) that tint the map near five places.
//
// Provisional until the stage's environment is built: the object holds only these records, with
// their built-in defaults, and reads no file.
#pragma once

#include <array>
#include <cstdint>

// One set's sun: three colours, three sizes and the elevation (degrees); then whether each of the
// three sun sprites shows in the main pass and in the reflection pass, a byte each.
struct alignas(16) SStageSunParams {
    float color[3][4];
    float size[3];
    float elevation;
    std::uint8_t showMain[3];
    std::uint8_t showReflection[3];
    std::uint8_t spare[2];
};
static_assert(sizeof(SStageSunParams) == 80);

// A local fog record: the values of a fog set without its two distances and two factors.
struct SStageLocalFog {
    float values[27];
};
static_assert(sizeof(SStageLocalFog) == 108);

class CStageEnvironment {
public:
    static constexpr std::uint32_t kSetCount = 38;
    static constexpr std::uint32_t kSeasons = 4;
    static constexpr std::uint32_t kLocalSources = 5;

    // Every set and record at its default.
    CStageEnvironment();

    std::array<SStageSunParams, kSetCount> sun;
    std::array<std::array<SStageLocalFog, kLocalSources>, kSeasons> localFog;
};

// Built on first use, with the defaults.
[[nodiscard]] CStageEnvironment& GetStageEnvironment();
// Back to the defaults.
void ResetStageEnvironment();

// A set's defaults: colours (2.9, 2.6, 2.1, 1.0), (3.2, 2.6, 2.1, 1.0), (1.5, 1.5, 1.3, 1.0), sizes
// 2, 12 and 35, elevation 10; the main pass shows sprite 2, the reflection pass sprites 1 and 2
// (the flag bytes and the spare pair read as the two words 0x10000 and 257).
void InitStageEnvironmentSet(SStageSunParams& set);
// All zero.
void ClearStageEnvironmentRecord(SStageLocalFog& record);
