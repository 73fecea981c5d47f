// The figure table (see figure_manager.h).
#include "stage/overlay/figure_manager.h"

CFigureManager::CFigureManager() {
    for (SFigureRecordEx& entry : figures) InitFigureRecordEx(entry);
}

CFigureManager::~CFigureManager() = default;

bool CFigureManager::Setup(CStageResource* stageResources) {
    resources = stageResources;
    count = 0;
    NoteStageStep("CFigureManager::Setup");
    return true;
}

void CFigureManager::Release() {
    if (resources == nullptr) return;
    resources = nullptr;
    NoteStageStep("CFigureManager::Release");
}

void CFigureManager::AddPlane(const vhgl::S_VECTOR4&, const vhgl::S_VECTOR4&, const vhgl::S_VECTOR4&, std::int32_t,
                              std::int32_t, const vhgl::CDX9TexContext*, std::int32_t, const vhgl::S_MATRIX&) {}

void CFigureManager::ApplyPassLight(vhgl::CSceneContext*) {}

void CFigureManager::Draw(vhgl::CDX9GraphicsDevice*) { count = 0; }

float CFigureManager::PulsedOpacity(const SFigureRecordEx& entry, std::uint32_t) const { return entry.color.w; }

vhgl::S_MATRIX CFigureManager::WorldMatrix(const SFigureRecordEx& entry) { return entry.rotation; }

std::uint32_t CFigureManager::PackColor(const vhgl::S_VECTOR4&) { return 0; }

std::uint32_t CFigureManager::NowMs() { return 0; }
