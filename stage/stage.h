// The map stage object, as far as the strategy frame's forwarders reach it.
//
// Provisional until the stage is built: set-up succeeds, the steps and the drawing do nothing,
// and the preparation, the season and the background reader's worker are only kept. It holds the
// description's height grid and the city and building objects with their values after
// construction.
#pragma once

#include <array>
#include <cstdint>

#include "app/worker_threads.h"
#include "engine/system/math_types.h"
#include "stage/stage_objects.h"
#include "stage/terrain_grid.h"

class CStage {
public:
    [[nodiscard]] bool Setup();
    void Update();
    void UpdateLate();
    void Draw();
    // The preparation before a stage step: a flag and a matrix copied in.
    void Prepare(bool flag, const vhgl::S_MATRIX& matrix);
    // The stage's background reader is still busy (its worker is not done).
    [[nodiscard]] bool IsReaderBusy();
    void SetSeason(std::uint8_t season);

    [[nodiscard]] CWorkerThread& ReaderWorker() { return reader_; }
    [[nodiscard]] bool IsPrepared() const { return prepared_; }
    [[nodiscard]] const vhgl::S_MATRIX& PreparedMatrix() const { return matrix_; }
    [[nodiscard]] std::uint8_t Season() const { return season_; }

    [[nodiscard]] CStageDesc& Desc() { return desc_; }
    [[nodiscard]] std::array<CCityObject, CCityObject::kCount>& CityObjects() { return cityObjects_; }
    [[nodiscard]] std::array<CBuildingObject, CBuildingObject::kCount>& BuildingObjects() { return buildingObjects_; }

private:
    CWorkerThread reader_;
    bool prepared_ = false;
    vhgl::S_MATRIX matrix_{};
    std::uint8_t season_ = 0;
    CStageDesc desc_;
    std::array<CCityObject, CCityObject::kCount> cityObjects_{};
    std::array<CBuildingObject, CBuildingObject::kCount> buildingObjects_{};
};

// Built on first use.
[[nodiscard]] CStage& GetStage();
// Back to a fresh stage (its reader stopped).
void ResetStage();
