// The route lines of the map (see arrow_tex_marker.h).
#include "stage/overlay/arrow_tex_marker.h"

CArrowTexMarker::CArrowTexMarker() = default;
CArrowTexMarker::~CArrowTexMarker() = default;

bool CArrowTexMarker::Setup(CStageDesc* stageDesc, CStageResource* stageResources) {
    desc = stageDesc;
    resources = stageResources;
    NoteStageStep("CArrowTexMarker::Setup");
    return true;
}

void CArrowTexMarker::Release() {
    if (resources == nullptr) return;
    resources = nullptr;
    desc = nullptr;
    NoteStageStep("CArrowTexMarker::Release");
}

void CArrowTexMarker::Begin() { ++lockCount; }
void CArrowTexMarker::End() { --lockCount; }
void CArrowTexMarker::BeginGroup() {}
void CArrowTexMarker::EndGroup() { ++groupCount; }
bool CArrowTexMarker::AddNodeDisc(const CNode*, int, int, float) { return true; }
bool CArrowTexMarker::AddRouteSegment(const SRouteSegment&) { return true; }
bool CArrowTexMarker::AddArrowHead(const CNode*, const CNode*, int, int) { return true; }
bool CArrowTexMarker::BuildSegment(const CNode*, const CNode*, const CNode*, const CNode*, int, int, float, float, float) {
    return true;
}
void CArrowTexMarker::Draw(vhgl::CDX9GraphicsDevice*) {}
void CArrowTexMarker::DrawRange(vhgl::CDX9GraphicsDevice*, int, int, std::uint32_t, std::uint32_t) {}
bool CArrowTexMarker::IsPointVisible(const vhgl::S_VECTOR4&) const { return false; }
vhgl::S_VECTOR4 CArrowTexMarker::NodePosition(const CNode*, int) const { return {}; }

bool CreateMarkerStreams() { return false; }
int GetRouteTypeSlot(int type) { return type >= 0 && type <= 3 ? type + 1 : 0; }
float GetMarkerScale() { return 1.0f; }
std::uint32_t GetMarkerColor(int, float) { return 0; }
