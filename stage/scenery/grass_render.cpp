#include "stage/scenery/grass_render.h"

bool CGrassRender::Setup(CStageDesc* desc, CStageResource* resources) {
    (void)desc;
    (void)resources;
    return CStagePartStandIn::Setup();
}
void CGrassRender::BuildGrassMap() {}
void CGrassRender::ResetScene() {}
void CGrassRender::Update() {}
void CGrassRender::Draw(vhgl::CDX9GraphicsDevice* device) { (void)device; }
