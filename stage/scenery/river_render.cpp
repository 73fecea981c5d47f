#include "stage/scenery/river_render.h"

CRiverRender::CRiverRender() = default;
CRiverRender::~CRiverRender() = default;

bool CRiverRender::Setup(CStageDesc&, CStageResource&, CRiverData&) {
    NoteStageStep("CRiverRender::Setup");
    setUp_ = true;
    return true;
}
void CRiverRender::BuildStrips() {}
void CRiverRender::BuildJunctions() {}
void CRiverRender::Release() {
    if (setUp_) NoteStageStep("CRiverRender::Release");
    setUp_ = false;
}
void CRiverRender::DrawBase(vhgl::CDX9GraphicsDevice*) {}
void CRiverRender::DrawWater(vhgl::CDX9GraphicsDevice*) {}
