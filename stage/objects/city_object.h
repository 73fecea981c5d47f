// The 60 cities of the land map, each a composite of up to 22 model parts (the city itself, four
// districts with four facility places each) on a city layout, with guards standing on the walls,
// torches, workshop fires and a damage effect when the walls are badly damaged, all following the
// city's prosperity, owner, facilities and durability. The stage keeps 70 city objects and reads
// them from the object file before the buildings; an object's kind is its city id (0-59).
//
// Also the city view's ambient sound, the facility-built effect and each city's map position.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "stage/objects/artificial_object.h"
#include "stage/objects/stage_model_object.h"

class CEffectSlot;

class CCityObject final : public CArtificialObject {
public:
    static constexpr std::uint32_t kCount = 70;
    static constexpr int kMatrices = 105;
    static constexpr int kParts = 22;
    static constexpr int kGuards = 30;
    static constexpr int kTorches = 14;
    static constexpr int kFires = 2;

    CCityObject();
    ~CCityObject() override;

    void DrawOutline(vhgl::CDX9GraphicsDevice* device) override;
    void Place() override;
    [[nodiscard]] const vhgl::S_MATRIX& GetMatrix(int i) const override;
    [[nodiscard]] std::pair<int, int> GetFootprint(int kind) const override;
    [[nodiscard]] int GetPartCount() const override;
    [[nodiscard]] int GetPartModelId(int i) const override;
    [[nodiscard]] int GetKindModelId() const override;
    [[nodiscard]] CStageModelObject* GetPartModel(int i) const override;
    [[nodiscard]] CStageModelObject* GetOwnModel(int i) override;
    void AcquireModels() override;
    void UpdateEffects() override;
    void StopEffects() override;
    bool Load(CArchive& archive) override;
    void ReleaseModels() override;
    [[nodiscard]] int GetClassValue() const override;

    // The facility-built effect at a district's facility place: kinds 1-6, 8-13 and 22-27 at
    // facility place `slot` (0-3) of districts 1, 2 and 4; any other kind plays nothing.
    void PlayFacilityEffect(int facilityKind, int slot);
    // Two 16-byte vectors copied into the object.
    void SetPlacement(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& orientation);

    // The model part i shows this frame (-1 none) by the city's prosperity, facilities and detail.
    [[nodiscard]] int PartModelId(int i) const;
    // Stores part i's model; part 0's model gives the object the fixed city box.
    void SetPartModel(int i, CStageModelObject* model);
    // The two fires of a workshop (part i) while they are not burning.
    void AddWorkshopFires(int i);
    // The guards, torches and damage effect for the city's owner, prosperity and walls.
    void UpdateGarrison(int cityId, int prosperity);

    // The world matrices from the city's posed model: out[0] the city's own matrix, out[1..104]
    // the model's node matrices (the layout of `matrices` is in city_object.cpp).
    static void ComposeMatrices(const vhgl::S_MATRIX* out, std::array<vhgl::S_MATRIX, kMatrices>& matrices);
    // Whether a figure index names a slot of the unit-figure manager.
    [[nodiscard]] static bool IsFigureIndex(std::int32_t index);

    std::array<vhgl::S_MATRIX, kMatrices> matrices{};
    std::array<std::int32_t, kParts> partModelIds{};
    std::array<CStageModelObject*, kParts> partModels{};
    std::array<CStageModelObject, kParts> ownModels;
    // Unit-figure indices; -1 for none.
    std::array<std::int32_t, kGuards> guardFigures{};
    std::array<CEffectSlot*, kTorches> torchEffects{};
    std::array<CEffectSlot*, kFires> fireEffects{};
    CEffectSlot* damageEffect = nullptr;
    // What SetPlacement was given.
    vhgl::S_VECTOR4 placementPosition{0.0f, 0.0f, 0.0f, 0.0f};
    vhgl::S_VECTOR4 placementOrientation{0.0f, 0.0f, 0.0f, 0.0f};
};

class CCityObjectManager final : public CArtificialObjectManager {
public:
    CCityObjectManager() : CArtificialObjectManager(CCityObject::kCount) {}
    [[nodiscard]] CArtificialObject& GetObject(std::uint32_t i) override { return pool[i]; }
    [[nodiscard]] CCityObject& City(std::uint32_t i) { return pool[i]; }

    std::array<CCityObject, CCityObject::kCount> pool;
};

// Cities draw their low-detail models when the graphics quality is 2 (or more) or the registry
// has no full-detail city model.
[[nodiscard]] bool IsCityLowDetail();

// The city view's ambient sound, one loop in the stage's ambient handle: levels 1-3 play sound
// effects 141-143 after stopping the last, any other level only stops it; the play's result (true
// for a stop alone). Without the sound system nothing plays: the stop only clears the handle and
// nothing reports playing.
bool PlayCityAmbientSe(int level);
void StopStageAmbientSe();
[[nodiscard]] bool IsStageAmbientSePlaying();
// The stage's ambient handle (0 none); the relationship screen plays its own loop into it.
[[nodiscard]] std::uint32_t& StageAmbientSeHandle();

// The fixed map position (x, z) of a city in world units; city 0's for an id above 59.
[[nodiscard]] std::pair<int, int> GetCityMapPosition(int cityId);
