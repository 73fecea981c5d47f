// The map stage object, as far as the strategy frame's forwarders reach it.
//
// Provisional until the stage is built: set-up succeeds, the steps and the drawing do nothing,
// and the preparation, the season and the background reader's worker are only kept. It holds the
// terrain grid with its arena, and the city and building objects with their values after
// construction. The background read of a new season's scenery is a count of frames: the read
// is done once its done flag has been read that many times (the callers read it once a frame),
// or never, as a test sets it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "app/worker_threads.h"
#include "engine/system/math_types.h"
#include "stage/stage_objects.h"
#include "stage/terrain/stage_data.h"
#include "stage/terrain/stage_desc.h"

namespace platform {
class CriticalSection;
}

class CStage {
public:
    // The frames a season's background read takes when it never finishes.
    static constexpr int kReadNever = -1;

    CStage();
    ~CStage();
    CStage(const CStage&) = delete;
    CStage& operator=(const CStage&) = delete;

    [[nodiscard]] bool Setup();
    void Update();
    void UpdateLate();
    void Draw();
    // The preparation before a stage step: a flag and a matrix copied in.
    void Prepare(bool flag, const vhgl::S_MATRIX& matrix);
    // The stage's background reader is still busy (its worker is not done).
    [[nodiscard]] bool IsReaderBusy();
    void SetSeason(std::uint8_t season);

    // Starts the background read of the season's scenery (0-3) unless that season is shown
    // already or the stage is in its fixed mode; true when a read started.
    [[nodiscard]] bool RequestSeasonReload(int season);
    // The read's done flag, read under the stage's lock (true when no read was started); each
    // read counts one frame of a read under way.
    [[nodiscard]] bool IsSeasonReadDone();
    // The lighting and atmosphere switch to the set of a season (0-3; others the first) at once,
    // with no transition; only the set is kept here.
    void SelectSeasonSet(int season) { environmentSet_ = season >= 0 && season <= 3 ? season : 0; }
    [[nodiscard]] int EnvironmentSet() const { return environmentSet_; }
    // The loading cover disappears at once (true) or fades (false).
    void SetCoverSkip(bool skip) { coverSkip_ = skip; }
    [[nodiscard]] bool IsCoverSkip() const { return coverSkip_; }
    // For tests: the frames each new read takes (0 done at once, kReadNever never), and the
    // fixed mode in which no season is reloaded.
    void SetReadFrames(int frames) { readFrames_ = frames; }
    void SetFixedMode(bool fixed) { fixedMode_ = fixed; }
    [[nodiscard]] int SeasonReloads() const { return reloads_; }

    [[nodiscard]] CWorkerThread& ReaderWorker() { return reader_; }
    [[nodiscard]] bool IsPrepared() const { return prepared_; }
    [[nodiscard]] const vhgl::S_MATRIX& PreparedMatrix() const { return matrix_; }
    [[nodiscard]] std::uint8_t Season() const { return season_; }

    // The active terrain grid and the arena of both grids' arrays.
    CStageDesc desc;
    CStageData stageData;

    [[nodiscard]] std::array<CCityObject, CCityObject::kCount>& CityObjects() { return cityObjects_; }
    [[nodiscard]] std::array<CBuildingObject, CBuildingObject::kCount>& BuildingObjects() { return buildingObjects_; }

private:
    CWorkerThread reader_;
    bool prepared_ = false;
    vhgl::S_MATRIX matrix_{};
    std::uint8_t season_ = 0;
    std::unique_ptr<platform::CriticalSection> lock_;
    bool coverSkip_ = false;
    bool fixedMode_ = false;
    int readFrames_ = 0;
    int readLeft_ = 0;  // frames still to go, kReadNever for a read that never ends
    int reloads_ = 0;
    int environmentSet_ = 0;
    std::array<CCityObject, CCityObject::kCount> cityObjects_{};
    std::array<CBuildingObject, CBuildingObject::kCount> buildingObjects_{};
};

// Built on first use.
[[nodiscard]] CStage& GetStage();
// Back to a fresh stage (its reader stopped).
void ResetStage();
