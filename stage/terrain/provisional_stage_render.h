// Stand-in until the terrain renderer is built: the least the stage's set-up, release and frame
// ask of it.
#pragma once

#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage_base.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_far_mesh.h"

class CStageResource;

class CStageRender : public CStagePartStandIn {
public:
    CStageRender() : CStagePartStandIn("CStageRender") {}

    // The far mesh: set up with the terrain and given its textures, released with the stage,
    // its buffers dropped on device loss; once a frame on the land map it takes the effective
    // highlight and rebuilds its indices when dirty.
    bool Setup(CStageDesc& desc, CStageResource& resources) {
        (void)CStagePartStandIn::Setup();
        desc_ = &desc;
        (void)farMesh.Setup(desc, resources);
        farMesh.AssignTextures();
        return true;
    }
    void Release() {
        farMesh.Release();
        CStagePartStandIn::Release();
    }
    void Update(const CCameraCtrl& camera) {
        if (desc_ == nullptr || desc_->isBattleStage != 0) return;
        const int level = camera.ZoomLevel();
        farMesh.highlight = highlight && !camera.closeUp && level != 0 && level != 1;
        if (farMesh.dirty) {
            farMesh.dirty = false;
            farMesh.RebuildIndices(camera);
        }
    }
    void ReleaseDeviceBuffers() { farMesh.ReleaseBuffers(); }

    // Switched by the interface: the highlight kinds of the stage shaders.
    bool highlight = false;
    CTerrainFarMesh farMesh;

private:
    CStageDesc* desc_ = nullptr;
};
