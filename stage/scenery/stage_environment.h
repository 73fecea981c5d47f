// The lighting and atmosphere of the 3-D map: 38 environment sets, each with six light sets (one
// per light group of the renderer), a fog set, water, terrain, grass, cloud and sun parameters and
// a few further blocks; and, per season, the local light and fog records that brighten and tint
// the map near five fixed places. One set is current: sets 0-3 are the four seasons of the
// strategic map, sets 32-37 belong to the event scenes.
//
// The object is filled with built-in defaults on first use and then from "data/stage/
// environment.stge" (archive entry 314), so the map still has light when the file is missing.
// Each frame the renderer asks it for the eight pass light sets and the fog block; the map's parts
// read the current copies of the water, terrain, grass and sun parameters.
#pragma once

#include <array>
#include <cstdint>

#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"

class CArchive;
namespace vhgl {
struct S_FOG_PARAM;
}

inline constexpr int kStageEnvironmentEntry = 314;
// The file has no header; any other size is taken for a missing file.
inline constexpr std::uint32_t kStageEnvironmentFileSize = 62252;

// One light group's lights: two directional lights, the ambient colour, the direction towards the
// sun and two parameter quads. Light directions point from the light into the scene; colours may
// exceed 1.
struct SStageLightSet {
    float light0Direction[4];
    float light0Color[4];
    float light1Direction[4];
    float light1Color[4];
    float ambient[4];
    float sunDirection[4];
    float quadA[4];
    float quadB[4];
};
static_assert(sizeof(SStageLightSet) == 128);

// A place that brightens and tints the map around it: full within the inner radius, fading to
// nothing at the outer one.
struct SStageLocalSource {
    float x, y, z, w;
    float innerRadius;
    float outerRadius;
};
static_assert(sizeof(SStageLocalSource) == 24);

// A fog set: two distances, eight values, the start and end factors, colours A and B, three
// factors and colours C and D.
struct SStageFogSet {
    static constexpr int kCount = 31;
    static constexpr int kStartFactor = 10;
    static constexpr int kEndFactor = 11;
    static constexpr int kColorA = 12;
    static constexpr int kColorB = 16;
    static constexpr int kFactor20 = 20;
    static constexpr int kFactor21 = 21;
    static constexpr int kFactor22 = 22;
    float values[kCount];
};
static_assert(sizeof(SStageFogSet) == 124);

// A local fog record: the values of a fog set without its two distances and its start and end
// factors (values 0-7 stand for the set's 2-9, values 8-26 for its 12-30).
struct SStageLocalFog {
    float values[27];
};
static_assert(sizeof(SStageLocalFog) == 108);

// A water record: colour (0-3), refraction triple (4-6), one value (7), a colour (8-10) with its
// angle in degrees (11), four values (12-15), the stream's flow vector or the calm water's wave
// cycle pair (16-19) and the refraction colour (20-22).
struct SStageWaterParams {
    static constexpr int kCount = 23;
    float values[kCount];
};
static_assert(sizeof(SStageWaterParams) == 92);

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

// What a frame's lights and fog depend on besides the environment itself: the view's eye and the
// point it looks at, the stage mode (2 no ground, 0 land map, 1 battle map) and the game's season.
struct SStageEnvironmentFrame {
    vhgl::S_VECTOR4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 lookAt{0.0f, 0.0f, 0.0f, 1.0f};
    std::int32_t stageMode = 0;
    int season = 0;
};

// The eye and look-at point of a view.
struct SStageView {
    vhgl::S_VECTOR4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 lookAt{0.0f, 0.0f, 0.0f, 1.0f};
};

class CStageEnvironment : public CStageBase {
public:
    static constexpr int kSetCount = 38;
    static constexpr int kGroupCount = 6;
    static constexpr int kSeasons = 4;
    static constexpr int kLocalSources = 5;
    static constexpr int kPassLights = 8;
    // The sets of the event scenes, which have no local effects and their own fog bands.
    static constexpr int kFirstEventSet = 32;
    static constexpr int kLastEventSet = 37;

    // Every set and record at its default.
    CStageEnvironment();

    // The current set becomes `set` (0-3; any other the first); the previous and transition
    // source sets become the old current one. The time is that of a transition, which is not
    // gradual: every change takes effect at once.
    void SelectSeasonSet(int set, float time);
    // The same for any set 0-37 (others are refused).
    void SelectSet(int set, float time);
    // The current and previous sets swap places, so an event scene returns to the map's set.
    void RestorePreviousSet(float time);

    // Loads entry 314 and reads it; false, with everything left as it was, when the entry is
    // missing, cannot be loaded or is not exactly 62,252 bytes long.
    [[nodiscard]] bool LoadFile();
    // Reads a file held in memory; false, with everything left as it was, for any size but
    // 62,252 bytes.
    [[nodiscard]] bool ReadFile(const std::uint8_t* data, std::uint32_t size);
    // Moves the file's blocks through the archive in either direction; when reading, a water
    // record whose angle is 0 gets the colour 0.4 and the angle 45, and the current copies are
    // refreshed. False when the archive failed.
    [[nodiscard]] bool Serialize(CArchive& archive);

    // Copy the current set's records into the current copies.
    void UpdateWaterParams();
    void UpdateTerrainParams();
    void UpdateGrassParams();
    void UpdateSunParams();

    // The renderer's eight pass light sets for the current view; out[6] is left as the caller has
    // it.
    void BuildPassLights(SStageLightSet* out) const;
    void BuildPassLights(const SStageEnvironmentFrame& frame, SStageLightSet* out) const;
    // The fog of the frame: the record gets the current set's fog set as the view tints it, and
    // the fog block mode 4, the start and end, and in its nine parameters factor 22, colour B with
    // factor 21, colour A with factor 20; the block's other fields are left as the caller has them.
    void BuildFog(const SStageView& view, SStageFogSet& record, vhgl::S_FOG_PARAM& out) const;
    void BuildFog(const SStageEnvironmentFrame& frame, SStageFogSet& record, vhgl::S_FOG_PARAM& out) const;

    // The current set's light set of group 0, its light 0 colour taken from the far-camera bands
    // when the view is far out, its directions made downward and of unit length.
    void GetSunLightSet(const SStageEnvironmentFrame& frame, SStageLightSet& out) const;
    // The current set's light set of a group 1-5 (groups 1, 2, 4 and 5 with directions made
    // downward and of unit length; group 3 as stored).
    void GetLightSet(int group, SStageLightSet& out) const;
    // The weights of the five local sources for the frame; false, with all weights 0, when no
    // local effects apply (a battle map, or a set other than the four seasons).
    [[nodiscard]] bool LocalWeights(const SStageEnvironmentFrame& frame, float* weights) const;

    // The file's blocks.
    std::array<std::array<SStageLightSet, kSetCount>, kGroupCount> lightSets;
    std::array<std::array<SStageLightSet, kLocalSources>, kSeasons> localLights;
    std::array<SStageLocalSource, 6> localSources;
    float localLowerHeight = 0.0f;
    float localUpperHeight = 0.0f;
    // Not in the file.
    std::array<std::array<float, 2>, kSetCount> sparePairs;
    std::array<SStageFogSet, kSetCount> fogSets;
    std::array<std::array<SStageLocalFog, kLocalSources>, kSeasons> localFog;
    std::array<std::array<std::array<float, 3>, 4>, kSetCount> vectorSets;
    std::array<std::array<float, 16>, kSetCount> terrainParams;
    std::array<std::array<float, 16>, kSetCount> grassParams;
    std::array<std::array<SStageWaterParams, 3>, kSetCount> waterParams;
    std::array<std::array<float, 12>, kSetCount> cloudParams;
    std::array<SStageSunParams, kSetCount> sun;
    std::array<std::array<float, 8>, kSetCount> extraA;
    std::array<std::array<float, 4>, kSetCount> extraB;

    // The set selection (not in the file).
    float transitionTime = 0.0f;
    float elapsedTime = 0.0f;
    bool transitioning = false;
    std::int32_t currentSet = 0;
    std::int32_t previousSet = 0;
    std::int32_t transitionSourceSet = 0;

    // Further switches (not in the file).
    float switchValue0 = 0.0f;
    float switchValue1 = 1.0f;
    float switchValue2 = 1.0f;
    bool switchFlag0 = false;
    bool switchFlag1 = false;

    // The current set's copies the map's parts read: of the water, the rivers' running water
    // first, then the calm water (the seas and lakes, and the outside area).
    static constexpr std::size_t kStreamWater = 0;
    static constexpr std::size_t kCalmWater = 1;
    std::array<SStageWaterParams, 3> currentWater{};
    std::array<float, 16> currentTerrain{};
    std::array<float, 16> currentGrass{};
    SStageSunParams currentSun{};
};

// Built on first use, with the defaults.
[[nodiscard]] CStageEnvironment& GetStageEnvironment();
// Back to the defaults (the next GetStageEnvironment builds a new one).
void ResetStageEnvironment();

// The view and stage mode of the frame as the game holds them now.
[[nodiscard]] SStageEnvironmentFrame CurrentStageEnvironmentFrame();

// The record initialisers the environment applies before its own defaults. A light set: both
// lights straight down with colour 0, ambient (0.1, 0.1, 0.1, 0), the sun straight up, quad A all 0
// and quad B all 0.5.
void InitStageLightSet(SStageLightSet& set);
// A fog set: 30, 3000, 0.5, 0.5, 0.5, 1, 0, 1, 1, 0, 30, 3000, 1, 1, 1, nine zeros, 1, 1, 0, 0, 1,
// 1, 0.
void InitStageFogSet(SStageFogSet& set);
// A set's sun: colours (2.9, 2.6, 2.1, 1.0), (3.2, 2.6, 2.1, 1.0), (1.5, 1.5, 1.3, 1.0), sizes 2,
// 12 and 35, elevation 10; the main pass shows sprite 2, the reflection pass sprites 1 and 2 (the
// flag bytes and the spare pair read as the two words 0x10000 and 257).
void InitStageEnvironmentSet(SStageSunParams& set);
// All zero.
void ClearStageEnvironmentRecord(SStageLocalFog& record);
