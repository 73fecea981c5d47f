// Stand-in until the terrain renderer is built: the least the stage's set-up, release and frame
// ask of it.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage_base.h"
#include "stage/scenery/stage_resource.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_far_mesh.h"

namespace vhgl {
class CDX9GraphicsDevice;
}  // namespace vhgl

// The blend mesh's two draw steps and the calm water's draw, which the render passes call: they
// draw nothing until the meshes are built.
class CTerrainBlendMesh {
public:
    void DrawBase(vhgl::CDX9GraphicsDevice* device) { (void)device; }
    void DrawLayers(vhgl::CDX9GraphicsDevice* device) { (void)device; }
};

class CCalmWater {
public:
    void Draw(vhgl::CDX9GraphicsDevice* device) { (void)device; }
};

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
    CTerrainBlendMesh blendMesh;
    CTerrainFarMesh farMesh;
    CCalmWater calmWater;


    // The detail selection's side. Until the meshes come, a block's level is only kept in the
    // terrain's detail bytes (7 once released), and each call is noted while recordBlockCalls is
    // set: a release with its water flag, a build with its level, a switch of the near state.
    struct SBlockCall {
        enum class Kind : std::uint8_t { Release, Build, NearSwitch };
        Kind kind = Kind::Release;
        std::int32_t col = 0;
        std::int32_t row = 0;
        // The release's water flag, the build's level, the near state switched to.
        std::int32_t value = 0;
    };
    // On the land map a block at a far level (2-5) is the far mesh's, which is made again.
    void ReleaseBlockLevel(std::int32_t col, std::int32_t row, bool removeWater) {
        Note({SBlockCall::Kind::Release, col, row, removeWater ? 1 : 0});
        if (IsFarLevel(LevelOf(col, row))) MarkFar(col, row, false);
        StoreLevel(col, row, 7);
    }
    void BuildBlockLevel(std::int32_t col, std::int32_t row, std::int32_t level) {
        Note({SBlockCall::Kind::Build, col, row, level});
        if (IsFarLevel(level)) MarkFar(col, row, true);
        StoreLevel(col, row, level);
    }
    void RefreshWaterBlocks() { Note({SBlockCall::Kind::NearSwitch, 0, 0, nearWater}); }

    // The camera distance is at most 156,600: the blocks with water go to the calm water.
    std::uint8_t nearWater = 1;
    bool recordBlockCalls = false;
    std::vector<SBlockCall> blockCalls;

private:
    CStageDesc* desc_ = nullptr;
    CStageResource* resources_ = nullptr;

    void Note(const SBlockCall& call) {
        if (recordBlockCalls) blockCalls.push_back(call);
    }
    static bool IsFarLevel(std::int32_t level) { return level >= 2 && level <= 5; }
    static bool IsBlock(const CStageDesc& desc, std::int32_t col, std::int32_t row) {
        return desc.blockDetail != nullptr && col >= 0 && row >= 0 && static_cast<std::uint32_t>(col) < desc.BlocksX() &&
               static_cast<std::uint32_t>(row) < desc.BlocksZ();
    }
    // The terrain it was set up with, else the stage's.
    CStageDesc& Desc() const { return desc_ != nullptr ? *desc_ : GetStageDesc(); }
    std::int32_t LevelOf(std::int32_t col, std::int32_t row) const {
        const CStageDesc& desc = Desc();
        if (!IsBlock(desc, col, row)) return 7;
        return desc.blockDetail[static_cast<std::uint32_t>(row) * desc.BlocksX() + static_cast<std::uint32_t>(col)];
    }
    void MarkFar(std::int32_t col, std::int32_t row, bool far) {
        if (Desc().isBattleStage != 0 || col < 0 || row < 0) return;
        farMesh.SetFar(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), far);
        farMesh.dirty = true;
    }
    void StoreLevel(std::int32_t col, std::int32_t row, std::int32_t level) const {
        CStageDesc& desc = Desc();
        if (desc.blockDetail == nullptr || col < 0 || row < 0 || static_cast<std::uint32_t>(col) >= desc.BlocksX() ||
            static_cast<std::uint32_t>(row) >= desc.BlocksZ()) {
            return;
        }
        desc.blockDetail[static_cast<std::uint32_t>(row) * desc.BlocksX() + static_cast<std::uint32_t>(col)] =
            static_cast<std::uint8_t>(level);
    }
};
