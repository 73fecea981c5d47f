#include "stage/scenery/road_render.h"

CRoadRender::CRoadRender() = default;
CRoadRender::~CRoadRender() = default;

bool CRoadRender::StartStreamUpdateThread(CStageDesc&, CStageResource&, CRoadData&) {
    NoteStageStep("CRoadRender::StartStreamUpdateThread");
    setUp_ = true;
    return true;
}
void CRoadRender::AssignTiles() {}
void CRoadRender::UpdateRouteVisibility() {}
void CRoadRender::InitialBuild() {}
void CRoadRender::Update() {}
void CRoadRender::Draw(vhgl::CDX9GraphicsDevice*) {}
void CRoadRender::Rebuild() {}
void CRoadRender::Release() {
    if (setUp_) NoteStageStep("CRoadRender::Release");
    setUp_ = false;
}
