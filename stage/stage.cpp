#include "stage/stage.h"

#include <memory>

#include "stage/node_file.h"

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
