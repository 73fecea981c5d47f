#include "stage/scenery/outside.h"

COutside::COutside() = default;
COutside::~COutside() = default;

bool COutside::Setup(CStageDesc&, CStageResource&) {
    NoteStageStep("COutside::Setup");
    setUp_ = true;
    enabled = 1;
    allowed = 1;
    return true;
}
void COutside::BuildMesh() {}
void COutside::Release() {
    if (setUp_) NoteStageStep("COutside::Release");
    setUp_ = false;
}
void COutside::Draw(vhgl::CDX9GraphicsDevice*) {}
