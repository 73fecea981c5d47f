// The gates, walls, towers, camps and other structures of a battle stage: 200 of them, filled by
// the battle-stage reader from the stage file and from the structures the terrain asks for. The
// battle switches their display variant and opens and closes gate doors, which swing over 15
// frames. Each can hold three parts; its model follows from its kind, its variant and its state.
#pragma once

#include <array>
#include <cstdint>

#include "stage/objects/artificial_object.h"
#include "stage/objects/stage_model_object.h"

class CBattleObject final : public CArtificialObject {
public:
    static constexpr int kMatrices = 11;
    static constexpr int kParts = 3;
    static constexpr int kDoorSteps = 30;

    CBattleObject();
    ~CBattleObject() override;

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
    void UpdatePartSkeleton(vhgl::CModelObject* model, const vhgl::S_MATRIX& root) override;
    void ReleaseModels() override;
    [[nodiscard]] int GetClassValue() const override;
    void SetMatrix(const vhgl::S_MATRIX& matrix, int i) override;

    // A structure the battle-stage reader places itself, at the centre of a terrain cell.
    void Setup(int structureKind, std::uint16_t x, std::uint16_t z);
    // The terrain cells the structure covers (the upper bounds included).
    void GetCellRect(std::int32_t* x0, std::int32_t* z0, std::int32_t* x1, std::int32_t* z1) const;
    // The model of part 0 by the state, the kind and the display variant.
    [[nodiscard]] int ModelIdForKind() const;
    // The model part 0 draws from now on; a new one brings its bounding box.
    void SetPartModel(CStageModelObject* model);

    std::array<vhgl::S_MATRIX, kMatrices> matrices{};
    std::array<std::int32_t, kParts> partModelIds{-1, -1, -1};
    std::array<CStageModelObject*, kParts> partModels{};
    std::array<CStageModelObject, kParts> ownModels;
    // Display variant 0, 1 or 2.
    std::uint8_t variant = 2;
    // 1 while the gate's door is to stand open.
    std::uint8_t doorOpen = 0;
    // The door's swing, 0-30; 30 when it has come to rest.
    std::int32_t doorStep = kDoorSteps;

private:
    // The gate's two door leaves swung about the vertical by the door's angle.
    void UpdateDoorSkeleton(vhgl::CModelObject* model, const vhgl::S_MATRIX& root);
    void ShutDoor();
};

class CBattleObjectManager final : public CArtificialObjectManager {
public:
    static constexpr unsigned kCapacity = 200;
    static constexpr int kStructureSlots = 12;  // structure kinds 3-14

    CBattleObjectManager();
    [[nodiscard]] CArtificialObject& GetObject(std::uint32_t i) override { return pool[i]; }
    [[nodiscard]] CBattleObject& Battle(std::uint32_t i) { return pool[i]; }
    // The pool's read, then the structure slots from the objects in use of kinds 3-14 (of two
    // of one kind, the later in the pool holds the slot); false when the pool's read fails.
    bool Load(CArchive& archive);

    std::array<CBattleObject, kCapacity> pool;
    std::array<CBattleObject*, kStructureSlots> structures{};
};
