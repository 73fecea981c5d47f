#include "stage/scenery/lens_flare.h"

CLensFlare::CLensFlare() = default;
CLensFlare::~CLensFlare() = default;

bool CLensFlare::Create(CStageDesc&, CStageResource&) {
    NoteStageStep("CLensFlare::Create");
    setUp_ = true;
    return true;
}
void CLensFlare::Update() {}
void CLensFlare::Draw(vhgl::CDX9GraphicsDevice*) {}
void CLensFlare::Release() {
    if (setUp_) NoteStageStep("CLensFlare::Release");
    setUp_ = false;
}
