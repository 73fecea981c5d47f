#include "stage/scenery/cloud.h"

CCloud::CCloud() = default;
CCloud::~CCloud() = default;

bool CCloud::Setup(CStageDesc&, CStageResource&) {
    NoteStageStep("CCloud::Setup");
    setUp_ = true;
    return true;
}
void CCloud::LoadTexture() {}
void CCloud::Update(float) {}
void CCloud::Draw(vhgl::CDX9GraphicsDevice*) {}
void CCloud::Release() {
    if (setUp_) NoteStageStep("CCloud::Release");
    setUp_ = false;
}

CFarCloud::CFarCloud() = default;
CFarCloud::~CFarCloud() = default;

bool CFarCloud::Create(CStageDesc&, CStageResource&) {
    NoteStageStep("CFarCloud::Create");
    setUp_ = true;
    visible = 1;
    return true;
}
void CFarCloud::Draw(vhgl::CDX9GraphicsDevice*) {}
void CFarCloud::Release() {
    if (setUp_) NoteStageStep("CFarCloud::Release");
    setUp_ = false;
}
