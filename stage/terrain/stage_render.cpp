/*
 * Turns level-of-detail changes of terrain blocks into work for the blend mesh, the far mesh and
 * the calm water. The level a block was built at is kept in the grid's detail bytes, and a release
 * reads it back to learn what to undo. A block that changes level therefore has to be released
 * before it is built again. Far blocks only change a bit and mark the far mesh dirty; the next
 * land map update rebuilds the indices once for the whole batch.
 */
#include "stage/terrain/stage_render.h"

#include "render/scene_shader.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/scenery/stage_resource.h"
#include "stage/terrain/stage_desc.h"

namespace {

// Also the answer for a block outside the grid. It lies in neither the near nor the far range, so
// releasing such a block touches no mesh.
constexpr std::int32_t kLevelNothing = 7;
// The last far level on the land map; on a battle stage, the first level that gets no blend-mesh
// block.
constexpr std::int32_t kLevelFarthest = 5;
// Block flags: water over part of the block (in the coarse water map), and far from the eye.
constexpr std::uint8_t kBlockWater = 0x01;
constexpr std::uint8_t kBlockFarFromEye = 0x10;

bool IsNearLevel(std::int32_t level) { return level == 0 || level == 1; }
bool IsFarLevel(std::int32_t level) { return level >= 2 && level <= kLevelFarthest; }

}  // namespace

CStageRender::~CStageRender() = default;

// Hands out a mutable grid from a const method, which is what lets StoreLevel be const and still
// write.
CStageDesc& CStageRender::Desc() const { return desc_ != nullptr ? *desc_ : GetStageDesc(); }

bool CStageRender::IsLandMap() const { return Desc().isBattleStage == 0; }

// Detail bytes run row by row: with 1440 / 32 = 45 blocks to a row, block (3, 2) is byte 2 x 45 +
// 3 = 93. Negative values are refused before the casts, which would turn them into huge indices.
std::int32_t CStageRender::LevelOf(std::int32_t col, std::int32_t row) const {
    const CStageDesc& desc = Desc();
    if (desc.blockDetail == nullptr || col < 0 || row < 0 || static_cast<std::uint32_t>(col) >= desc.BlocksX() ||
        static_cast<std::uint32_t>(row) >= desc.BlocksZ()) {
        return kLevelNothing;
    }
    return desc.blockDetail[static_cast<std::uint32_t>(row) * desc.BlocksX() + static_cast<std::uint32_t>(col)];
}

// Positions outside the grid are dropped silently. ReleaseAllBlocks relies on this, since it walks
// the blend mesh's fixed block range and not the active grid's size.
void CStageRender::StoreLevel(std::int32_t col, std::int32_t row, std::int32_t level) const {
    CStageDesc& desc = Desc();
    if (desc.blockDetail == nullptr || col < 0 || row < 0 || static_cast<std::uint32_t>(col) >= desc.BlocksX() ||
        static_cast<std::uint32_t>(row) >= desc.BlocksZ()) {
        return;
    }
    desc.blockDetail[static_cast<std::uint32_t>(row) * desc.BlocksX() + static_cast<std::uint32_t>(col)] =
        static_cast<std::uint8_t>(level);
}

std::uint8_t CStageRender::FlagsOf(std::int32_t col, std::int32_t row) const {
    if (col < 0 || row < 0) return 0;
    const CBlockInfo* block = Desc().Block(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
    return block != nullptr ? block->kind : 0;
}

void CStageRender::MarkFar(std::int32_t col, std::int32_t row, bool far) {
    if (col < 0 || row < 0) return;
    farMesh.SetFar(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), far);
    farMesh.dirty = true;
}

void CStageRender::Note(const SBlockCall& call) {
    if (recordBlockCalls) blockCalls.push_back(call);
}

// ---------------------------------------------------------------------------------------------
// Life

bool CStageRender::Setup(CStageDesc& desc, CStageResource& resources) {
    // The old blocks go while desc_ still points at the old grid, because their levels are reset
    // through it.
    if (ready != 0) {
        ReleaseAllBlocks();
        blendMesh.Release();
    }
    NoteStageStep("CStageRender::Setup");
    desc_ = &desc;
    resources_ = &resources;
    ready = 1;
    nearWater = 1;
    (void)calmWater.Setup(desc, resources);
    blendMesh.Attach(desc, resources);
    (void)blendMesh.CreateDeclarations();
    (void)blendMesh.InitVertexBank();
    (void)blendMesh.InitIndexBank();
    (void)blendMesh.BuildSharedIndices();
    (void)blendMesh.AllocBlockRecords();
    (void)farMesh.Setup(desc, resources);
    farMesh.AssignTextures();
    return true;
}

void CStageRender::Release() {
    // The stage's shaders go with the stage: the scene keeps none of them as its current one.
    SelectViewShader(nullptr);
    // Blocks are dropped before desc_ is cleared; otherwise level 7 would be written into the
    // fallback grid from GetStageDesc.
    if (ready != 0) {
        NoteStageStep("CStageRender::Release");
        ReleaseAllBlocks();
    }
    blendMesh.Release();
    farMesh.Release();
    calmWater.Release();
    ready = 0;
    desc_ = nullptr;
    resources_ = nullptr;
}

void CStageRender::Update(const CCameraCtrl& camera) {
    if (desc_ == nullptr || resources_ == nullptr) return;
    if (desc_->isBattleStage == 0) {
        const int level = camera.ZoomLevel();
        const bool on = highlight && !camera.closeUp && level != 0 && level != 1;
        blendMesh.highlight = on;
        farMesh.highlight = on;
        // However many blocks moved since the last frame, the indices are rebuilt once.
        if (farMesh.dirty) {
            farMesh.dirty = false;
            farMesh.RebuildIndices(camera);
        }
    }
    resources_->UpdateCalmWaterParameters();
}

// Stored block levels are not reset here, unlike in ReleaseAllBlocks.
void CStageRender::ReleaseDeviceBuffers() {
    calmWater.ReleaseAllBlockMeshes();
    farMesh.ReleaseBuffers();
}

// ---------------------------------------------------------------------------------------------
// Block levels

void CStageRender::BuildBlockLevel(std::int32_t col, std::int32_t row, std::int32_t level) {
    // Recorded before any check, so calls for blocks outside the grid are noted too.
    Note({SBlockCall::Kind::Build, col, row, level});
    const bool inside = col >= 0 && row >= 0;
    if (IsLandMap()) {
        if (IsNearLevel(level) && inside) {
            blendMesh.BuildBlock(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
        } else if (IsFarLevel(level)) {
            MarkFar(col, row, true);
        }
    } else if (level >= 0 && level < kLevelFarthest && inside) {
        blendMesh.BuildBlock(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
    }
    const std::uint8_t flags = FlagsOf(col, row);
    // The level plays no part here: even level 5 on a battle stage, which has no blend-mesh block,
    // gets its water. A set water bit also proves that the block exists, as FlagsOf gives 0
    // otherwise, so the casts need no further check.
    if (nearWater != 0 && (flags & kBlockWater) != 0) {
        calmWater.BuildBlockMesh(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row),
                                 (flags & kBlockFarFromEye) != 0);
    }
    // Overwrites the previous level. Going from 1 straight to 3 would leave the blend-mesh block
    // standing, since a later release would see 3 and only clear the far bit.
    StoreLevel(col, row, level);
}

void CStageRender::ReleaseBlockLevel(std::int32_t col, std::int32_t row, bool removeWater) {
    Note({SBlockCall::Kind::Release, col, row, removeWater ? 1 : 0});
    // Has to be read before level 7 is stored below; it alone decides which mesh gives the block
    // up.
    const std::int32_t level = LevelOf(col, row);
    const bool inside = col >= 0 && row >= 0;
    if (IsLandMap()) {
        if (IsNearLevel(level) && inside) {
            blendMesh.ReleaseBlock(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
        } else if (IsFarLevel(level)) {
            MarkFar(col, row, false);
        }
    } else if (level < kLevelFarthest && inside) {
        blendMesh.ReleaseBlock(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
    }
    // The water flag counts only in the release that finds the block built: at level 7 this test
    // fails.
    if (removeWater && level <= kLevelFarthest && (FlagsOf(col, row) & kBlockWater) != 0) {
        calmWater.ReleaseBlockMesh(static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row));
    }
    StoreLevel(col, row, kLevelNothing);
}

// Ignores the stored levels and clears every position in all three meshes, and makes no entry in
// blockCalls.
void CStageRender::ReleaseAllBlocks() {
    for (std::uint32_t r = 0; r < kBlendBlocksZ; ++r) {
        for (std::uint32_t c = 0; c < kBlendBlocksX; ++c) {
            blendMesh.ReleaseBlock(c, r);
            farMesh.SetFar(c, r, false);
            calmWater.ReleaseBlockMesh(c, r);
            StoreLevel(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r), kLevelNothing);
        }
    }
    // SetFar was called directly, without MarkFar, so the dirty flag is set here once.
    farMesh.dirty = true;
}

// Acts on nearWater as it stands, so the caller switches that first.
void CStageRender::RefreshWaterBlocks() {
    Note({SBlockCall::Kind::NearSwitch, 0, 0, nearWater});
    const CStageDesc& desc = Desc();
    for (std::uint32_t r = 0; r < desc.BlocksZ(); ++r) {
        for (std::uint32_t c = 0; c < desc.BlocksX(); ++c) {
            const auto col = static_cast<std::int32_t>(c);
            const auto row = static_cast<std::int32_t>(r);
            if (nearWater == 0) {
                calmWater.ReleaseBlockMesh(c, r);
            } else if (LevelOf(col, row) < 6) {
                calmWater.BuildBlockMesh(c, r, (FlagsOf(col, row) & kBlockFarFromEye) != 0);
            }
        }
    }
}
