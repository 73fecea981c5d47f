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

    // The facility-built effect at a district's facility place.
    void PlayFacilityEffect(int facilityKind, int slot);
    // Shows what changed on the city's model (a new facility: its kind and slot); counted until
    // the facility effect is built.
    void StartChangeDisplay(int first, int second) {
        changeFirst = first;
        changeSecond = second;
        ++changeShows;
    }
    std::int32_t changeFirst = -1;
    std::int32_t changeSecond = -1;
    std::int32_t changeShows = 0;
    // Two 16-byte vectors copied into the object.
    void SetPlacement(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& orientation);

    std::array<vhgl::S_MATRIX, kMatrices> matrices{};
    std::array<std::int32_t, kParts> partModelIds{};
    std::array<CStageModelObject*, kParts> partModels{};
    std::array<CStageModelObject, kParts> ownModels;
    // Unit-figure indices; -1 for none.
    std::array<std::int32_t, kGuards> guardFigures{};
    std::array<CEffectSlot*, kTorches> torchEffects{};
    std::array<CEffectSlot*, kFires> fireEffects{};
    CEffectSlot* damageEffect = nullptr;
};

class CCityObjectManager final : public CArtificialObjectManager {
public:
    CCityObjectManager() : CArtificialObjectManager(CCityObject::kCount) {}
    [[nodiscard]] CArtificialObject& GetObject(std::uint32_t i) override { return pool[i]; }
    [[nodiscard]] CCityObject& City(std::uint32_t i) { return pool[i]; }

    std::array<CCityObject, CCityObject::kCount> pool;
};

// The city view's ambient sound: levels 1-3 play theirs after stopping the last, any other level
// only stops it; the play's result (or the stop's).
bool PlayCityAmbientSe(int level);
void StopStageAmbientSe();
[[nodiscard]] bool IsStageAmbientSePlaying();

// The fixed map position (x, z) of a city in world units; city 0's for an id above 59.
[[nodiscard]] std::pair<int, int> GetCityMapPosition(int cityId);
