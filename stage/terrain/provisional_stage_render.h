// Stand-in until the terrain renderer is built: the least the stage's set-up, release and frame
// ask of it.
#pragma once

#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage_base.h"
#include "stage/scenery/stage_resource.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_far_mesh.h"

class CStageRender : public CStagePartStandIn {
public:
    CStageRender() : CStagePartStandIn("CStageRender") {}

    // The far mesh: set up with the terrain and given its textures, released with the stage,
    // its buffers dropped on device loss; once a frame on the land map it takes the effective
    // highlight and rebuilds its indices when dirty; then, on either map, the calm water's shader
    // takes its parameters.
    bool Setup(CStageDesc& desc, CStageResource& resources) {
        (void)CStagePartStandIn::Setup();
        desc_ = &desc;
        resources_ = &resources;
        (void)farMesh.Setup(desc, resources);
        farMesh.AssignTextures();
        return true;
    }
    void Release() {
        farMesh.Release();
        CStagePartStandIn::Release();
    }
    void Update(const CCameraCtrl& camera) {
        if (desc_ == nullptr || resources_ == nullptr) return;
        if (desc_->isBattleStage == 0) {
            const int level = camera.ZoomLevel();
            farMesh.highlight = highlight && !camera.closeUp && level != 0 && level != 1;
            if (farMesh.dirty) {
                farMesh.dirty = false;
                farMesh.RebuildIndices(camera);
            }
        }
        resources_->UpdateCalmWaterParameters();
    }
    void ReleaseDeviceBuffers() { farMesh.ReleaseBuffers(); }

    // Switched by the interface: the highlight kinds of the stage shaders.
    bool highlight = false;
    CTerrainFarMesh farMesh;

private:
    CStageDesc* desc_ = nullptr;
    CStageResource* resources_ = nullptr;
};
