// A placed building of the land map: a town house, a farm, a bridge, a gate, a wall piece, or an
// invisible point that only plays a map effect. The stage keeps 500 of them and reads them from
// the object file after the cities. Each draws one part, whose model follows from its kind and,
// for some kinds, from its place and the terrain cell under it; some kinds keep a looping map
// effect, and a gate shows a damage effect while it is badly damaged.
#pragma once

#include <array>
#include <cstdint>

#include "stage/objects/artificial_object.h"
#include "stage/objects/stage_model_object.h"

class CEffectSlot;

class CBuildingObject final : public CArtificialObject {
public:
    static constexpr std::uint32_t kCount = 500;

    CBuildingObject();
    ~CBuildingObject() override;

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
    void SetMatrix(const vhgl::S_MATRIX& matrix, int i) override;

    // The model id of the kind (and, for kinds 0 and 78-87, of the place and the cell under it).
    [[nodiscard]] int ModelIdForKind() const;
    // A gate's damage effect while its durability is at most a fifth of its ceiling.
    void UpdateDamageEffect();
    // The kind's looping effect, when it has one and none plays.
    void StartKindEffect();

    vhgl::S_MATRIX matrix{};
    std::int32_t modelId = -1;
    CStageModelObject ownModel;
    CStageModelObject* partModel = nullptr;
    CEffectSlot* kindEffect = nullptr;
    CEffectSlot* damageEffect = nullptr;

private:
    // What part 0 draws as model id m; bounds from its model data unless it is already drawn.
    void SetPartModel(CStageModelObject* model, int m);
};

// The looping map effect of a building kind, -1 for none.
[[nodiscard]] int BuildingKindEffectId(int kind);

class CBuildingObjectManager final : public CArtificialObjectManager {
public:
    CBuildingObjectManager() : CArtificialObjectManager(CBuildingObject::kCount) {}
    [[nodiscard]] CArtificialObject& GetObject(std::uint32_t i) override { return pool[i]; }
    [[nodiscard]] CBuildingObject& Building(std::uint32_t i) { return pool[i]; }

    std::array<CBuildingObject, CBuildingObject::kCount> pool;
};
