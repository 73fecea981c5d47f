// The road-node plates (see node_marker.h).
#include "stage/overlay/node_marker.h"

#include <algorithm>
#include <cstdint>

#include "engine/device/texture_context.h"
#include "engine/system/matrix.h"
#include "march/road_graph.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/core/stage_base.h"
#include "stage/core/stage_position.h"
#include "stage/overlay/figure_manager.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

// The plates lie flat: a plane figure turned a quarter back about x.
constexpr float kNodePlateTilt = -1.5707963705062866f;
// The camera distances the plate grows between: 150 at the nearest, 300 and 600 further out.
constexpr float kNodePlateNear = 3700.0f;
constexpr float kNodePlateMiddle = 11000.0f;
constexpr float kNodePlateFar = 24000.0f;
constexpr float kNodePlateNearSize = 150.0f;
constexpr float kNodePlateMiddleSize = 300.0f;
constexpr float kNodePlateFarSize = 600.0f;
// A plate floats this far over the ground, and from afar over the highest ground next to it.
constexpr float kNodePlateLift = 0.1f;
constexpr float kNodePlateSpread = 1.5f;
// The land map's cell count: the visibility mask holds one bit a cell.
constexpr std::int64_t kNodePlateCellBits = 1612800;
// Grid units of two cells (512 to a cell): the mask is marked two by two cells.
constexpr std::int32_t kNodePlateCellPair = 1024;

constexpr int kNodePlateNormal = 0;
constexpr int kNodePlateHighlighted = 1;
constexpr int kNodePlateCurrent = 2;

// The surface at a point: the ground, or the water over it.
float NodePlateSurface(const CStageDesc& terrain, float x, float z) {
    return std::max(terrain.GetTerrainHeightAt(x, z), GetTerrainCellHeight(terrain, x, z));
}

}  // namespace

CNodeMarker::CNodeMarker() : orientation(vhgl::MatrixRotationAxis(vhgl::S_VECTOR3{1.0f, 0.0f, 0.0f}, kNodePlateTilt)) {}

CNodeMarker::~CNodeMarker() = default;

bool CNodeMarker::Setup(CStageDesc* stageDesc, CFigureManager* figureManager) {
    terrain = stageDesc;
    figures = figureManager;
    NoteStageStep("CNodeMarker::Setup");
    (void)LoadTexture();
    return true;
}

void CNodeMarker::Release() {
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
    if (figures == nullptr) return;
    figures = nullptr;
    NoteStageStep("CNodeMarker::Release");
}

bool CNodeMarker::LoadTexture() {
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
    texture = LoadTextureEntry(kTextureEntry, false);
    return texture != nullptr;
}

void CNodeMarker::UpdateSize() {
    const float d = static_cast<float>(GetStage().cameraCtrl.distance);
    cameraDistance = d;
    const int level = GetZoomLevel(d);
    if (level <= 1) {
        size = (d - kNodePlateNear) / (kNodePlateMiddle - kNodePlateNear) * (kNodePlateMiddleSize - kNodePlateNearSize) +
               kNodePlateNearSize;
    } else if (level == 2) {
        size = (d - kNodePlateMiddle) / (kNodePlateFar - kNodePlateMiddle) * (kNodePlateFarSize - kNodePlateMiddleSize) +
               kNodePlateMiddleSize;
    }
}

void CNodeMarker::AddMarker(const CNode* node, bool highlightAll, bool isCurrent) {
    UpdateSize();
    if (node == nullptr || terrain == nullptr) return;
    const std::int32_t gx = node->x;
    const std::int32_t gz = node->z;
    vhgl::S_VECTOR4 at{};
    GridToWorldPosition(&at, SGridPoint{gx, gz});

    const std::int64_t bit = static_cast<std::int64_t>(terrain->cellsZ) * 2 * (gx / kNodePlateCellPair) +
                             2 * static_cast<std::int64_t>(gz / kNodePlateCellPair);
    const std::uint8_t* mask = terrain->cellVisibilityMask;
    if (bit < 0 || bit >= kNodePlateCellBits || mask == nullptr) return;
    if ((mask[bit >> 3] & (1u << (bit & 7))) == 0) return;

    const float h0 = NodePlateSurface(*terrain, at.x, at.z) + kNodePlateLift;
    float hmax = h0;
    for (const float a : {-kNodePlateSpread, 0.0f, kNodePlateSpread}) {
        for (const float b : {-kNodePlateSpread, 0.0f, kNodePlateSpread}) {
            hmax = std::max(hmax, NodePlateSurface(*terrain, at.x + a, at.z + b) + kNodePlateLift);
        }
    }
    const float d = cameraDistance;
    float y = h0;
    if (d >= kNodePlateMiddle) {
        y = hmax;
    } else if (d > kNodePlateNear) {
        y = h0 + (d - kNodePlateNear) / (kNodePlateMiddle - kNodePlateNear) * (hmax - h0);
    }

    int style = kNodePlateNormal;
    if (node->kind != 0) {
        if (isCurrent) {
            style = kNodePlateCurrent;
        } else if (highlightAll) {
            style = kNodePlateHighlighted;
        }
    }
    if (figures == nullptr) return;
    figures->AddPlane(vhgl::S_VECTOR4{at.x, y, at.z, at.w}, vhgl::S_VECTOR4{size, size, size, 1.0f},
                      vhgl::S_VECTOR4{1.0f, 1.0f, 1.0f, 1.0f}, -1, 0, texture, style, orientation);
    figures->passLightVector = vhgl::S_VECTOR4{0.0f, -1.0f, 0.0f, 1.0f};
    figures->passLightScale = 1.0f;
}
