// The map stage object, as far as the strategy frame's forwarders reach it.
//
// Provisional until the stage is built: set-up succeeds, the steps and the drawing do nothing,
// and the preparation, the season and the background reader's worker are only kept.
#pragma once

#include <cstdint>

#include "app/worker_threads.h"
#include "engine/system/math_types.h"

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

private:
    CWorkerThread reader_;
    bool prepared_ = false;
    vhgl::S_MATRIX matrix_{};
    std::uint8_t season_ = 0;
};

// Built on first use.
[[nodiscard]] CStage& GetStage();
// Back to a fresh stage (its reader stopped).
void ResetStage();
