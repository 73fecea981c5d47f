/*
 * Owns the single map stage, built on first use, and counts a season's background read down in
 * frames. RequestSeasonReload arms the count and IsSeasonReadDone spends it, both under the same
 * lock, so polling is what moves the read on.
 */
#include "stage/stage.h"

#include <memory>

#include "platform/sync.h"
#include "stage/node_file.h"

CStage::CStage() : lock_(std::make_unique<platform::CriticalSection>()) { stageData.desc = &desc; }
CStage::~CStage() = default;

bool CStage::Setup() {
    LoadStageObjects();
    return true;
}
void CStage::Update() {}
void CStage::UpdateLate() {}
void CStage::Draw() {}

void CStage::Prepare(bool flag, const vhgl::S_MATRIX& matrix) {
    prepared_ = flag;
    matrix_ = matrix;
}

bool CStage::IsReaderBusy() { return !IsWorkerDone(reader_); }

void CStage::SetSeason(std::uint8_t season) { season_ = season; }

bool CStage::RequestSeasonReload(int season) {
    if (season < 0 || season > 3 || fixedMode_ || season == season_) return false;
    platform::CriticalSectionGuard guard(*lock_);
    season_ = static_cast<std::uint8_t>(season);
    readLeft_ = readFrames_;
    ++reloads_;
    return true;
}

bool CStage::IsSeasonReadDone() {
    platform::CriticalSectionGuard guard(*lock_);
    // Tested before the countdown, since -1 would otherwise be decremented and lose its meaning.
    // With readFrames_ at 2, two polls return false while the count goes 2, 1, 0, and the third
    // returns true.
    if (readLeft_ == kReadNever) return false;
    if (readLeft_ == 0) return true;
    --readLeft_;
    return false;
}

namespace {

std::unique_ptr<CStage>& StageHolder() {
    static std::unique_ptr<CStage> stage;
    return stage;
}

}  // namespace

CStage& GetStage() {
    std::unique_ptr<CStage>& stage = StageHolder();
    if (stage == nullptr) stage = std::make_unique<CStage>();
    return *stage;
}

void ResetStage() { StageHolder().reset(); }

CStageDesc& GetStageDesc() { return GetStage().desc; }
