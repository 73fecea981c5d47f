#include "app/provisional_services.h"

#include <algorithm>
#include <memory>

namespace provisional {

// ---------------------------------------------------------------------------------------------
// The graphics-system object

namespace {

GraphicsServices g_graphics;

}  // namespace

const GraphicsServices& GetGraphicsServices() { return g_graphics; }
void InstallGraphicsServices(const GraphicsServices& services) { g_graphics = services; }
void ResetGraphicsServices() { g_graphics = GraphicsServices{}; }

// ---------------------------------------------------------------------------------------------
// The screen size

namespace {

int g_screenWidth = 1280;
int g_screenHeight = 720;

}  // namespace

int GetScreenWidth() { return g_screenWidth; }
int GetScreenHeight() { return g_screenHeight; }

void SetScreenSize(int width, int height) {
    g_screenWidth = std::clamp(width, 1024, 1920);
    g_screenHeight = std::clamp(height, 720, 1200);
}

// ---------------------------------------------------------------------------------------------
// The filter window manager

namespace {

FilterWinMgr g_filterWinMgr;

}  // namespace

FilterWinMgr* GetFilterWinMgr() { return &g_filterWinMgr; }
void ResetFilterWinMgr() { g_filterWinMgr = FilterWinMgr{}; }

// ---------------------------------------------------------------------------------------------
// The map stage

bool CStage::Setup() { return true; }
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

}  // namespace provisional
