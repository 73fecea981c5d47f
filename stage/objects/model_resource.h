// The stage's registry of 3-D models: every model the map shows has a fixed id 0-364 (city main
// models of 26 layouts in full and low detail, the gate, the layouts' part models, shared parts,
// district and facility models, map buildings, battle-site buildings, battle-map objects and
// battle nature). The registry reads them from the model link packs of the data archive (index
// packs of ".zp" images, each a model or a texture pack), keeps the texture sets and lists of the
// model groups, sets up the instancing objects of the models drawn many times, answers look-ups
// by id and lets everything go again.
//
// Without a graphics device there is nothing to load into: the loads then read nothing and
// succeed, and every model stays empty.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/system/math_types.h"
#include "stage/core/stage_base.h"
#include "stage/objects/stage_model_object.h"

namespace vhgl {
class CDX9TexContext;
class CModelData;
class CModelInstanceContext;
}  // namespace vhgl

inline constexpr std::uint32_t kStageModelIds = 365;
inline constexpr int kLastStageModelId = 364;
inline constexpr std::uint32_t kCityLayouts = 26;
inline constexpr std::uint32_t kWinterCityLayouts = 5;
inline constexpr std::uint32_t kCityPartObjects = 113;
inline constexpr std::uint32_t kCityPartMatrices = 2346;
inline constexpr std::uint32_t kCityNodeMatrices = 105;
inline constexpr std::uint32_t kNatureObjects = 9;
inline constexpr std::uint32_t kObjectTextureSlots = 400;
inline constexpr std::uint32_t kCityTextureSets = 18;
inline constexpr std::uint32_t kGateTextureSets = 6;
inline constexpr std::uint32_t kBattleTextureSets = 3;
inline constexpr std::uint32_t kBattleKinds = 9;
inline constexpr std::uint32_t kNatureKinds = 7;

// Model ids.
inline constexpr int kFirstLowDetailCityModel = 52;
inline constexpr int kGateModel = 104;
inline constexpr int kFirstCityPartModel = 105;
inline constexpr int kFirstDistrictModel = 218;
inline constexpr int kFirstBuildingModel = 246;
inline constexpr int kFirstBattleBuildingModel = 294;
inline constexpr int kFirstBattleObjectModel = 340;
inline constexpr int kBattleObjectModels = 22;
inline constexpr int kFirstNatureModel = 362;

// Data-archive entries of the packs.
inline constexpr int kObjectTextureEntry = 506;   // "data/stage/model/AllObjectTex.g1t.zp"
inline constexpr int kCityModelEntry = 507;       // "data/stage/model/link_city.bin"
inline constexpr int kCityTextureEntry = 508;     // "data/stage/model/link_city_tex.bin"
inline constexpr int kCityPartsModelEntry = 509;  // "data/stage/model/link_city_parts.bin"
inline constexpr int kBuildingModelEntry = 510;   // "data/stage/model/link_building.bin"
inline constexpr int kBattleTextureEntry = 511;   // "data/stage/model/link_battle_tex.bin"
inline constexpr int kBattleBuildingEntry = 512;  // "data/stage/model/link_building_btl.bin"
inline constexpr int kFirstBattleKindEntry = 513; // "data/stage/model/link_battle_*.bin", by kind

// ---- the registry's tables (model_tables.cpp)

// The lengths of a city layout's main-model lists (A) and part-model lists (B).
struct SCityLayoutLengths {
    std::uint8_t main;
    std::uint8_t part;
};
// A city layout's five rows of indexes into the master city texture list: rows 0-2 of the main
// lists (A entries used), rows 3 and 4 of the part lists (B entries used).
inline constexpr std::uint32_t kCityRowLength = 22;
struct SCityLayoutRows {
    std::array<std::array<std::int16_t, kCityRowLength>, 5> rows;
};
[[nodiscard]] const std::array<SCityLayoutLengths, kCityLayouts>& CityLayoutLengths();
[[nodiscard]] const std::array<SCityLayoutRows, kCityLayouts>& CityLayoutRows();
[[nodiscard]] const std::array<SCityLayoutRows, kWinterCityLayouts>& WinterCityLayoutRows();
// The master list's indexes of the lists used at prosperity 0.
[[nodiscard]] const std::array<std::int16_t, 12>& PlainCityTextureIndexes();
[[nodiscard]] const std::array<std::int16_t, 4>& PlainCityPartTextureIndexes();
// The model entry (layout x 2) of each city id 0-59.
[[nodiscard]] const std::array<std::uint8_t, 60>& CityLayoutEntries();
// The three nature packs (archive entries) of each nature kind.
[[nodiscard]] const std::array<std::array<int, 3>, kNatureKinds>& NatureKindEntries();
// How many instances the main and battle set-ups give a model id (0: not instanced).
[[nodiscard]] std::uint32_t InstanceTableEntry(int id);
// The node-matrix budgets of a city's eleven parts (105 in all, the root included).
[[nodiscard]] const std::array<std::uint8_t, 11>& CityPartBudgets();

// For n 0-102: whether n is even (callers pass a model number minus one).
[[nodiscard]] bool IsEvenIndexBelow103(int n);

class CModelResource : public CStageBase {
public:
    CModelResource();
    virtual ~CModelResource();

    // The stage's set-up, in this order (the first three stop the set-up on false).
    [[nodiscard]] bool LoadCityModels();
    [[nodiscard]] bool LoadCityTextures();
    [[nodiscard]] bool LoadObjectTextures();
    bool SetupInstances();
    bool CreateInstanceRenderers();
    bool SetupCityPartObjects();

    // A battle map shown and left.
    [[nodiscard]] bool LoadBattleModels(int battleKind);
    [[nodiscard]] bool LoadBattleNatureModels(int natureKind);
    void ReleaseBattleModels();
    void ReleaseBattleNatureModels();
    bool SetupBattleInstances();
    bool SetupNatureInstances();
    void ReleaseBattleInstances();
    void ReleaseNatureInstances();
    void ReleaseInstanceRenderers();
    void ReleaseInstances();
    void ReleaseTextureLists();

    // Everything let go, in the reverse of the loads; the global registry pointer cleared.
    void Release();

    // The model of an id and its texture set (the gate's by the place's gate type); false, both
    // outputs null, for an id above 364 or a model not loaded.
    bool GetModel(int id, vhgl::CModelData** model, vhgl::CDX9TexContext** textures, int placeIndex) const;
    // A city main model and its texture list for the city's prosperity 0-3.
    bool GetCityModel(int prosperity, int id, vhgl::CModelData** model, vhgl::CDX9TexContext** textures) const;
    // The id takes one more instance this frame.
    [[nodiscard]] bool HasFreeInstance(int id) const;
    // The 105 node matrices of a city's composed model under the root matrix.
    void GetCityNodeMatrices(const vhgl::S_MATRIX& root, int city, vhgl::S_MATRIX* out);
    // The node matrices of a battle object kind (at most 11; the root alone for other kinds).
    void GetBattleObjectNodeMatrices(const vhgl::S_MATRIX& root, int objectKind, vhgl::S_MATRIX* out);
    // Every frame: the instances taken start at none.
    void ClearInstanceCounts();
    // Every frame, the ring of instance buffer sets of each object that draws through one moves
    // on by a set, so that this frame's instances are not written into buffers still being
    // drawn; a set held open for writing is closed and the next one opened in its place. The
    // nature objects' ring only while a battle map is shown.
    void RotateInstanceBuffers();
    void RotateNatureInstanceBuffers();

    std::array<vhgl::CModelData*, kStageModelIds> models{};
    std::array<CStageModelObject, kStageModelIds> objects;
    std::array<std::uint32_t, kStageModelIds> instanceCaps{};
    std::unique_ptr<vhgl::S_MATRIX[]> instanceMatrices;
    std::uint32_t instanceMatrixCount = 0;
    std::array<CStageModelObject, kCityPartObjects> cityPartObjects;
    // One slot before each object's run answers for nodes its map does not have.
    std::array<vhgl::S_MATRIX, kCityPartMatrices + kCityPartObjects> cityPartMatrices{};
    std::unique_ptr<vhgl::S_MATRIX[]> battleInstanceMatrices;
    std::uint32_t battleInstanceMatrixCount = 0;
    std::array<CStageModelObject, kNatureObjects> natureObjects;
    std::array<std::uint32_t, kNatureObjects> natureInstanceCaps{};
    std::unique_ptr<vhgl::S_MATRIX[]> natureInstanceMatrices;
    std::uint32_t natureInstanceMatrixCount = 0;
    vhgl::CDX9TexContext* objectTextureSet = nullptr;
    vhgl::CDX9TexContext* objectTextures = nullptr;
    std::uint32_t objectTextureCount = kObjectTextureSlots;
    std::array<vhgl::CDX9TexContext*, kCityTextureSets> cityTextureSets{};
    vhgl::CDX9TexContext* cityTextures = nullptr;
    std::array<std::array<vhgl::CDX9TexContext*, 3>, kCityLayouts> kindTextures{};
    std::array<std::array<vhgl::CDX9TexContext*, 3>, kWinterCityLayouts> winterKindTextures{};
    std::array<std::array<vhgl::CDX9TexContext*, 2>, kCityLayouts> kindPartTextures{};
    std::array<std::array<vhgl::CDX9TexContext*, 2>, kCityLayouts> winterKindPartTextures{};
    vhgl::CDX9TexContext* plainKindTextures = nullptr;
    vhgl::CDX9TexContext* plainKindPartTextures = nullptr;
    std::array<vhgl::CDX9TexContext*, kGateTextureSets> gateTextureSets{};
    std::array<vhgl::CDX9TexContext*, kBattleTextureSets> battleTextureSets{};
    std::array<std::uint32_t, kStageModelIds> instancesUsed{};
    std::array<std::uint32_t, kNatureObjects> natureInstancesUsed{};
    // The instanced copies of the models, with their instance buffers.
    std::array<vhgl::CModelData*, kStageModelIds> instanceModels{};
    std::array<vhgl::CModelInstanceContext*, kStageModelIds> instanceData{};
    std::array<vhgl::CModelData*, kNatureObjects> natureInstanceModels{};
    std::array<vhgl::CModelInstanceContext*, kNatureObjects> natureInstanceData{};
    // The objects that draw through their instance buffers (set while the device lives).
    std::array<bool, kStageModelIds> instanceRenderers{};
    std::array<bool, kNatureObjects> natureInstanceRenderers{};

private:
    // Ids [first, last] of one set-up, into its own matrix block.
    bool SetupInstanceRange(int first, int last, std::unique_ptr<vhgl::S_MATRIX[]>& block, std::uint32_t& count,
                            bool recordCaps, bool withRenderers);
    void ReleaseInstanceRange(int first, int last);
    void ReleaseEverything();
    bool loaded_ = false;  // a set-up ran since the last release
};

// The registry while the stage is set up; null otherwise.
[[nodiscard]] CModelResource* GetModelResource();
void SetModelResource(CModelResource* registry);
