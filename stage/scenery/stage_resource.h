// The stage's store of textures, sampler sets, render targets and stage shaders. The terrain, sea,
// water, river, road, grass, cloud and sky renderers keep a pointer to it and read its members;
// none of them loads these textures itself.
//
// A texture set is one texture pack of the data archive, loaded by entry number: a count and the
// pack's texture contexts, each a texture with its sampler settings. A sampler set (a texture
// context list) is a list of N slots made empty by the device; its slots point at contexts owned
// by texture sets or render targets and hold no reference of their own, so a slot is cleared
// before the set that owns its context goes, and filled again once the set is loaded again.
//
// Every set, list and target holds one reference of ours, dropped on release. The eighteen shader
// slots are slots of the technique table (which holds the shader's one reference), 64 while a
// kind has no shader; kind i is bound to technique i + 29.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "app/ui_colors.h"
#include "stage/core/stage_base.h"

namespace vhgl {
class CDX9TexContext;
class CDX9Texture;
struct S_DX9_GD_TEX_CTX;
}  // namespace vhgl

class CCity;
class CForce;

// Stage shader kinds and their technique-table slots.
inline constexpr int kStageShaderKinds = 18;
inline constexpr std::int32_t kNoStageShader = 64;
inline constexpr std::int32_t kStageShaderPassBase = 29;

// Texture packs of the data archive.
inline constexpr int kGroundCommonEntry = 351;
inline constexpr int kGroundMainEntry = 352;
inline constexpr int kBattleGroundEntry = 369;       // + terrain 0-6
inline constexpr int kBattleCastleNormalEntry = 376;  // + castle 0-15
inline constexpr int kBattleFieldNormalEntry = 392;   // + field 0-10
inline constexpr int kBattleRiverNormalEntry = 403;
inline constexpr int kBattleGateNormalEntry = 404;
inline constexpr int kRoadTextureEntry = 488;
inline constexpr int kRiverSpringEntry = 489;
inline constexpr int kRiverAutumnEntry = 490;
inline constexpr int kGrassTextureEntry = 492;
inline constexpr int kLensFlareEntry = 493;
inline constexpr int kWaterTextureEntry = 494;
inline constexpr int kColorBlendEntry = 498;
inline constexpr int kFarCloudEntry = 499;
inline constexpr int kNatureSkyEntry = 501;
// Entries at and above this are no texture packs of the stage.
inline constexpr int kStageTextureEntryEnd = 2716;

// The season packs: ground, far ground, sea and river of season 0-3 (spring to winter).
[[nodiscard]] int SeasonGroundEntry(int season);
[[nodiscard]] int SeasonFarGroundEntry(int season);
[[nodiscard]] int SeasonSeaEntry(int season);
[[nodiscard]] int SeasonRiverEntry(int season);

// Battle fields: their kinds, and the terrains in the order of the ground packs.
inline constexpr std::uint32_t kBattleFieldCastle = 0;
inline constexpr std::uint32_t kBattleFieldOpen = 1;
inline constexpr std::uint32_t kBattleFieldRiver = 2;
inline constexpr std::uint32_t kBattleFieldGate = 3;
inline constexpr std::uint32_t kBattleTerrains = 7;  // KH, CG, SH, HS, KS, GE, NB
inline constexpr std::uint32_t kBattleSeasons = 4;
inline constexpr std::uint32_t kLightMapRows = 29;
// The normal map of a field (a kind above 3 takes the first castle's).
[[nodiscard]] int BattleNormalEntry(std::uint32_t kind, std::uint32_t number);
// The light-map row of a field: 0 the gate field, 1 the river field, 2 + n castle n, 18 + n field n;
// -1 for a number its kind does not have (castles 0-15, fields 0-10, one river, one gate) or a kind
// above 3.
[[nodiscard]] int LightMapRow(std::uint32_t kind, std::uint32_t number);
// The light map of a field on a terrain in a season: the cell's entry, else the first terrain of the
// row that has one; -1 when the row has none or the field has no row.
[[nodiscard]] int BattleLightEntry(std::uint32_t kind, std::uint32_t number, std::uint32_t terrain,
                                   std::uint32_t season);

// Slots of the terrain's sampler set.
inline constexpr std::uint32_t kGroundTextureSlots = 8;
inline constexpr std::uint32_t kWaterTextureSlots = 4;
inline constexpr std::uint32_t kRiverTextureSlots = 7;
inline constexpr std::uint32_t kSeaTextureSlots = 4;
// The reflection's targets.
inline constexpr std::uint32_t kReflectionTargetSize = 512;

// The territory map: 256 x 256 texels of A8R8G8B8.
inline constexpr std::uint32_t kTerritoryMapSize = 256;

class CStageResource : public CStageBase {
public:
    CStageResource();
    virtual ~CStageResource();

    // The set-up: every texture, list and target, in a fixed order; false at the first failure,
    // what was loaded before it kept. Without a graphics device this and the other loads below
    // load nothing and succeed: the stage then draws nothing.
    [[nodiscard]] bool CreateTextures();
    // The land map's terrain textures bound (after the shaders at set-up, and when the stage
    // leaves a battle field).
    [[nodiscard]] bool RestoreMapGround();
    // The season's textures loaded again for the game's season.
    [[nodiscard]] bool SwitchSeason();
    // The terrain textures of a battle field: kind 0-3, season 0-3, terrain 0-6, number within the
    // kind.
    [[nodiscard]] bool SetBattleGround(std::uint32_t kind, std::uint32_t season, std::uint32_t terrain,
                                       std::uint32_t number);
    // The device's loss and reset: the targets and the territory map dropped; made again, the land
    // map's slots bound again when the stage is not on a battle field.
    bool ReleaseDeviceTextures();
    bool CreateRenderTargets();
    bool CreateTerritoryMap();
    void BindGroundMain();
    void BindSeaTextures();
    // The reset's last step: the new reflection target bound into the water and river sets.
    void BindReflectionTarget();
    void LoadSeasonGround(int season);
    // Everything released, shaders first.
    void Release();

    // The stage shaders: made from the shader link file into shaderSlots and released with the
    // stage (their own file; Release runs ReleaseShaders first once it is there).
    [[nodiscard]] bool CreateShaders();
    void ReleaseShaders();
    void ApplyShaderVariants();
    void SelectEffectShaderVariants();
    void UpdateCalmWaterParameters();
    void UpdateStreamWaterParameters();
    bool PrepareWaterShaders();

    // The registry index in a kind's slot, or kNoStageShader.
    std::array<std::int32_t, kStageShaderKinds> shaderSlots;
    vhgl::CDX9TexContext* groundTextures = nullptr;
    vhgl::CDX9TexContext* groundCommon = nullptr;
    vhgl::CDX9TexContext* groundMain = nullptr;
    vhgl::CDX9TexContext* seasonGround = nullptr;
    vhgl::CDX9TexContext* farGround = nullptr;
    vhgl::CDX9TexContext* seaGround = nullptr;
    vhgl::CDX9Texture* territoryMap = nullptr;
    vhgl::CDX9TexContext* colorBlend = nullptr;
    vhgl::CDX9TexContext* water = nullptr;
    vhgl::CDX9TexContext* waterTextures = nullptr;
    vhgl::CDX9TexContext* road = nullptr;
    vhgl::CDX9TexContext* riverTextures = nullptr;
    vhgl::CDX9TexContext* river = nullptr;
    vhgl::CDX9TexContext* grass = nullptr;
    vhgl::CDX9TexContext* seaTextures = nullptr;
    vhgl::CDX9TexContext* natureSky = nullptr;
    vhgl::CDX9TexContext* farCloud = nullptr;
    vhgl::CDX9TexContext* lensFlare = nullptr;
    vhgl::CDX9TexContext* battleGround = nullptr;
    vhgl::CDX9TexContext* battleNormal = nullptr;
    vhgl::CDX9TexContext* battleLight = nullptr;
    vhgl::CDX9Texture* reflectionTarget = nullptr;
    vhgl::CDX9Texture* reflectionDepth = nullptr;
    // The spare reference kept beside the water pack (never set).
    vhgl::CDX9TexContext* waterSpare = nullptr;

    // The territory map: every node's 5 x 5 texel cell painted with the colour of the force that
    // owns its place (its own file). Run once a frame on the land map; without the texture, or
    // when the lock fails, the frame's paint is skipped and the texture keeps what it showed.
    void PaintTerritoryMap();
    // Each highlight set back to empty: inactive, no lists, colours, flags or counter.
    void ClearForceHighlight();
    void ClearCityHighlight();
    // The city set on with the cities (null entries passed over) as its list A; its other members
    // stay as the last clear left them.
    void SetCityHighlight(const std::vector<CCity*>& cities);

    // The territory map's highlight sets: the selection windows of the command screens set them
    // directly and clear them when they close. With the city set active only its cities are
    // tinted; otherwise, with the force set active, only its forces. List A wins over list B;
    // a fixed colour replaces the force's own (a city's with its own alpha, which never pulses);
    // a pulse runs the alpha from 0 to 216 and back in 30 frames.
    bool forceHighlight = false;
    std::list<CForce*> forceListA;
    std::list<CForce*> forceListB;
    UiColor forceColorA{};
    UiColor forceColorB{};
    bool useForceColorA = false;
    bool useForceColorB = false;
    bool pulseForceA = false;
    bool pulseForceB = false;
    std::int32_t forcePulseCounter = 0;

    bool cityHighlight = false;
    std::list<CCity*> cityListA;
    std::list<CCity*> cityListB;
    UiColor cityColorA{};
    UiColor cityColorB{};
    bool useCityColorA = false;
    bool useCityColorB = false;
    bool pulseCityA = false;
    bool pulseCityB = false;
    std::int32_t cityPulseCounter = 0;

    // The battle field's textures let go and the ground's slots they filled emptied.
    void ReleaseBattleTextures();

private:
    void ReleaseSeasonGround();
    bool LoadSeaGround(int season);
    bool LoadRiver(int season);
};

// The texture context of a set's texture i, or null (no set, or fewer textures).
[[nodiscard]] vhgl::S_DX9_GD_TEX_CTX* TextureOf(const vhgl::CDX9TexContext* set, std::uint32_t i);
// The context in a list's slot, or null.
[[nodiscard]] vhgl::S_DX9_GD_TEX_CTX* SlotOf(const vhgl::CDX9TexContext* list, std::uint32_t slot);
