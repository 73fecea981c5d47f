#include "stage/scenery/sky.h"

CSky::CSky() = default;
CSky::~CSky() = default;

bool CSky::Setup(CStageDesc&, CStageResource&) {
    NoteStageStep("CSky::Setup");
    setUp_ = true;
    return true;
}
void CSky::SetSkyState(int) {}
void CSky::Update() {}
void CSky::Draw(vhgl::CDX9GraphicsDevice*, bool) {}
void CSky::DrawBackground(vhgl::CDX9GraphicsDevice*) {}
void CSky::Release() {
    if (setUp_) NoteStageStep("CSky::Release");
    setUp_ = false;
}
void CSky::ReleaseDeviceResources() {}
bool CSky::RecreateDeviceResources() { return true; }

void SetSkyScales(CSky& sky, bool battleMap) {
    sky.horizontalScale = battleMap ? 100000.0f : 380000.0f;
    sky.verticalScale = battleMap ? 120000.0f : 450000.0f;
}
