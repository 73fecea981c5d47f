// The arcs over the map (see arch_marker.h).
#include "stage/overlay/arch_marker.h"

CArchMarker::CArchMarker() = default;
CArchMarker::~CArchMarker() = default;

bool CArchMarker::Setup(CStageResource* stageResources, vhgl::CDX9VertexDeclaration* declaration) {
    resources = stageResources;
    vertexDeclaration = declaration;
    NoteStageStep("CArchMarker::Setup");
    return true;
}

void CArchMarker::Release() {
    if (resources == nullptr) return;
    resources = nullptr;
    NoteStageStep("CArchMarker::Release");
}

bool CArchMarker::Create() { return false; }
void CArchMarker::Begin() { ++lockCount; }
void CArchMarker::End() { --lockCount; }
void CArchMarker::AddCityArc(const CPlaceFunc*, const CPlaceFunc*, int) {}
void CArchMarker::AddNodeArc(const CPlaceFunc*, const CPlaceFunc*) {}
bool CArchMarker::BuildArc(const vhgl::S_VECTOR4&, const vhgl::S_VECTOR4&, int) { return true; }
void CArchMarker::Draw(vhgl::CDX9GraphicsDevice*) { quadCount = 0; }
