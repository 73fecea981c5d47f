// The road-node plates (see node_marker.h).
#include "stage/overlay/node_marker.h"

#include "engine/system/matrix.h"
#include "stage/core/stage_base.h"

CNodeMarker::CNodeMarker() : orientation(vhgl::MatrixIdentity()) {}
CNodeMarker::~CNodeMarker() = default;

bool CNodeMarker::Setup(CStageDesc* stageDesc, CFigureManager* figureManager) {
    terrain = stageDesc;
    figures = figureManager;
    NoteStageStep("CNodeMarker::Setup");
    return true;
}

void CNodeMarker::Release() {
    if (figures == nullptr) return;
    figures = nullptr;
    NoteStageStep("CNodeMarker::Release");
}

bool CNodeMarker::LoadTexture() { return false; }
void CNodeMarker::UpdateSize() {}
void CNodeMarker::AddMarker(const CNode*, bool, bool) {}
