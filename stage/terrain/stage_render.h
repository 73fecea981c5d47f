// The ground of the map stage: the near blocks as meshes of the blend mesh, the far blocks and the
// land around the map through the far mesh, and the calm water over the blocks that carry water.
// The stage sets it up after reading a ground, updates it every frame, hands it every block whose
// level of detail changes, and releases it with the stage.
//
// A block's level (the terrain's blockDetail byte): 0 and 1 near, 2 to 5 far, 7 nothing built.
// On the land map the near levels are blend-mesh blocks and the far ones bits of the far mesh; a
// battle stage has no far mesh and builds blend-mesh blocks for every level but 5.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "stage/core/stage_base.h"
#include "stage/scenery/calm_water.h"
#include "stage/terrain/terrain_blend_mesh.h"
#include "stage/terrain/terrain_far_mesh.h"

class CCameraCtrl;
class CStageDesc;
class CStageResource;

class CStageRender : public CStageBase {
public:
    CStageRender() = default;
    virtual ~CStageRender();

    // After a ground or a battle stage is read: the calm water, the blend mesh (declarations,
    // banks, the shared strip, the block records) and the far mesh with its textures. A second
    // set-up first gives back what the first one built. True.
    bool Setup(CStageDesc& desc, CStageResource& resources);
    // The stage's release: every block dropped, then the meshes.
    void Release();
    // Once a frame: on the land map the highlight in effect (off in a close-up and at zoom levels
    // 0 and 1) goes to both meshes and a dirty far mesh rebuilds its indices; then, on either
    // map, the calm water's shader takes its parameters.
    void Update(const CCameraCtrl& camera);

    // A block built at a level (0-5) and the level stored; near water, its water added.
    void BuildBlockLevel(std::int32_t col, std::int32_t row, std::int32_t level);
    // What the block's level built dropped (its water too when asked) and level 7 stored.
    void ReleaseBlockLevel(std::int32_t col, std::int32_t row, bool removeWater);
    // Every block dropped with its water and at level 7; the far mesh dirty.
    void ReleaseAllBlocks();
    // The near state switched: near, every drawn block's water built; otherwise all given back.
    void RefreshWaterBlocks();
    // The device is lost: the water's buffers and the far mesh's.
    void ReleaseDeviceBuffers();

    [[nodiscard]] bool IsSetUp() const { return ready != 0; }

    std::uint8_t ready = 0;
    // The camera distance is at most 156,600: the blocks with water go to the calm water.
    std::uint8_t nearWater = 1;
    // Switched by the interface: the highlight kinds of the stage shaders.
    bool highlight = false;
    CTerrainBlendMesh blendMesh;
    CTerrainFarMesh farMesh;
    CCalmWater calmWater;

    // The level calls as the detail selection makes them, kept while recordBlockCalls is set: a
    // release with its water flag, a build with its level, a switch of the near state.
    struct SBlockCall {
        enum class Kind : std::uint8_t { Release, Build, NearSwitch };
        Kind kind = Kind::Release;
        std::int32_t col = 0;
        std::int32_t row = 0;
        // The release's water flag, the build's level, the near state switched to.
        std::int32_t value = 0;
    };
    bool recordBlockCalls = false;
    std::vector<SBlockCall> blockCalls;

private:
    // The terrain it was set up with, else the stage's.
    [[nodiscard]] CStageDesc& Desc() const;
    [[nodiscard]] bool IsLandMap() const;
    [[nodiscard]] std::int32_t LevelOf(std::int32_t col, std::int32_t row) const;
    void StoreLevel(std::int32_t col, std::int32_t row, std::int32_t level) const;
    // The block's flags (its water kind and far bit); 0 outside the grid.
    [[nodiscard]] std::uint8_t FlagsOf(std::int32_t col, std::int32_t row) const;
    void MarkFar(std::int32_t col, std::int32_t row, bool far);
    void Note(const SBlockCall& call);

    CStageDesc* desc_ = nullptr;
    CStageResource* resources_ = nullptr;
};
