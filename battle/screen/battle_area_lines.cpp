/*
 * Measures the area's rectangle and the terrain heights along its edges once, then turns the
 * samples into a fresh batch of quads every frame. The flag built_ ties the steps together: Update
 * tries the sampling until it succeeds, Draw does nothing before that, and Release clears the flag
 * so that the next Update samples again. Positions across the edge are worked out each frame,
 * since the band's width follows the camera.
 */
#include "battle/screen/battle_area_lines.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_records.h"
#include "battle/screen/order_arrows.h"
#include "battle/war_field_grid.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr int kAreaLineStages = 90;
// Room for four edges of 1024 samples at one quad each, so it must grow with kEdges or
// kSamplesPerEdge.
constexpr int kAreaLineQuads = 4096;

}  // namespace

void CBattleAreaLineManager::Open() {
    // A capacity of 0 means not yet set up; the test lets Update call this every frame.
    if (batch_.pointCapacity == 0) (void)batch_.Init(kAreaLineQuads * 4, kAreaLineQuads * 6);
}

void CBattleAreaLineManager::Release() {
    built_ = 0;
    for (SEdge& edge : edges_) edge.samples.clear();
    batch_.Empty();
    batch_.ReleaseDeviceObjects();
}

float CBattleAreaLineManager::BandWidth() {
    const CViewModuleBase* module = GetCurrentViewModule();
    // The view is asked for its closeness only when it is the battle's; with no view or another
    // kind the far width holds.
    const bool closest = module != nullptr && module->kind == kViewModuleBattle && module->IsClosestView();
    return closest ? kNearBand : kFarBand;
}

void CBattleAreaLineManager::BuildEdgeSamples() {
    const int stage = battle_field::GetStageId(GetBattleRecord());
    // Leaves built_ at 0, so nothing is drawn and Update tries again in the next frame.
    if (stage < 0 || stage >= kAreaLineStages) return;
    const CBattleStage& record = GetGameData().battleStages[static_cast<std::size_t>(stage)];
    const int w = ClampBattleAreaCells(battle_stage_field::GetAreaWidth(record));
    const int d = ClampBattleAreaCells(battle_stage_field::GetAreaDepth(record));
    const CStageDesc& desc = GetStageDesc();
    const auto gx = static_cast<int>(desc.cellsX);
    const auto gz = static_cast<int>(desc.cellsZ);
    const float cx = desc.cellWidth;
    const float cz = desc.cellDepth;
    // Centres the area on whole cells, an odd cell going to the high side: 61 cells in a grid of
    // 100 leave 19 before and 20 after. The floor also rounds down when the area is the wider: a
    // difference of -3 gives -2, where integer division would give -1.
    area_.minX = desc.originX + static_cast<float>(static_cast<int>(std::floor(static_cast<float>(gx - w) / 2.0f))) * cx;
    area_.maxX = area_.minX + static_cast<float>(w) * cx;
    area_.minZ = desc.originZ + static_cast<float>(static_cast<int>(std::floor(static_cast<float>(gz - d) / 2.0f))) * cz;
    area_.maxZ = area_.minZ + static_cast<float>(d) * cz;
    const struct {
        float line;
        float inward;
        bool alongX;
    } kinds[kEdges] = {
        {area_.minZ, 1.0f, true},
        {area_.maxZ, -1.0f, true},
        {area_.minX, 1.0f, false},
        {area_.maxX, -1.0f, false},
    };
    for (int e = 0; e < kEdges; ++e) {
        SEdge& edge = edges_[static_cast<std::size_t>(e)];
        edge.line = kinds[e].line;
        edge.inward = kinds[e].inward;
        edge.alongX = kinds[e].alongX;
        edge.samples.clear();
        // Four samples a cell; the cap is reached at 256 cells.
        const int count = std::min(4 * (edge.alongX ? w : d), kSamplesPerEdge);
        const float start = edge.alongX ? area_.minX : area_.minZ;
        const float step = (edge.alongX ? cx : cz) / 4.0f;
        const auto height = [&edge](float along, float side) {
            // A side of 1 is inside and -1 outside on every edge, because inward flips the sign:
            // on a far edge at 1000 they read at 996 and 1004. The distance is fixed, so a change
            // of the band's width needs no new samples.
            const float across = edge.line + side * edge.inward * kSampleOffset;
            return (edge.alongX ? GetTerrainTopHeight(along, across) : GetTerrainTopHeight(across, along)) + kHeightLift;
        };
        edge.samples.reserve(static_cast<std::size_t>(count));
        for (int s = 0; s < count; ++s) {
            SSample sample;
            sample.from = start + static_cast<float>(s) * step;
            // The end of one sample is the start of the next, so neighbouring quads meet at the
            // same heights.
            sample.to = sample.from + step;
            sample.innerFrom = height(sample.from, 1.0f);
            sample.outerFrom = height(sample.from, -1.0f);
            sample.innerTo = height(sample.to, 1.0f);
            sample.outerTo = height(sample.to, -1.0f);
            edge.samples.push_back(sample);
        }
    }
    built_ = 1;
}

void CBattleAreaLineManager::Update() {
    if (built_ == 0) BuildEdgeSamples();
    if (built_ == 0) return;
    Open();
    batch_.Empty();
    const CView& view = GetMainView();
    float nx = view.eye.x - view.target.x;
    float ny = view.eye.y - view.target.y;
    float nz = view.eye.z - view.target.z;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // With the eye on its target, or a length that is not finite, there is no direction to divide
    // out, so straight up is used.
    if (length > 0.0f && std::isfinite(length)) {
        nx /= length;
        ny /= length;
        nz /= length;
    } else {
        nx = 0.0f;
        ny = 1.0f;
        nz = 0.0f;
    }
    const float half = BandWidth() / 2.0f;
    for (const SEdge& edge : edges_) {
        // Inward is -1 on the far edges, which keeps the inner colour toward the area's middle on
        // all four.
        const float inner = edge.line + edge.inward * half;
        const float outer = edge.line - edge.inward * half;
        const auto point = [&edge, nx, ny, nz](float along, float across, float y, std::uint32_t colour) {
            return edge.alongX ? CArrowLine::Point{along, y, across, nx, ny, nz, colour}
                               : CArrowLine::Point{across, y, along, nx, ny, nz, colour};
        };
        for (const SSample& s : edge.samples) {
            batch_.AddQuad(point(s.from, inner, s.innerFrom, kInnerColour), point(s.from, outer, s.outerFrom, kOuterColour),
                           point(s.to, inner, s.innerTo, kInnerColour), point(s.to, outer, s.outerTo, kOuterColour));
        }
    }
}

void CBattleAreaLineManager::Draw() {
    if (built_ == 0 || batch_.points.empty()) return;
    (void)batch_.CreateDeviceObjects();
    batch_.Fill();
    batch_.Draw();
}
