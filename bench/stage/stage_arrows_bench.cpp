// The route arrows' share of the strategic map's frame: 60 armies' stored routes of 1016 nodes
// each on screen at zoom level 3 and the ordered army's preview searched again every frame along
// a road of 1100 points, the arrows' update and draw preparation as the stage runs them (the
// marker's writes into the marker buffer's own copies). Printed in milliseconds a frame
// (arrows_ms) and as a share of the 2 ms the map's frame may take on the CPU (arrows_share).
// Beside it, a sortie's plan drawn afresh: the route arrows cleared, 60 planned armies' routes
// searched along the same road and the next frame's draw preparation, as the median and worst
// pass against the 33 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "battle/screen/arrow_marker_buffer.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/node_file.h"
#include "stage/core/stage.h"
#include "stage/overlay/arrow_tex_marker.h"
#include "stage/overlay/stage_arrows.h"
#include "tools/databuild/node_file_writer.h"

namespace {

constexpr int kArrowsBenchFrames = 300;
constexpr double kArrowsBenchFrameBudgetMs = 2.0;
constexpr int kArrowsBenchArmies = 60;
constexpr int kArrowsBenchRoadPoints = 1100;
// The stored routes' nodes: rows 200 grid units apart, 20 grid units (9.8 world units) a step.
constexpr std::int32_t kArrowsBenchRow = 200;
constexpr std::int32_t kArrowsBenchStep = 20;

using ArrowsBenchClock = std::chrono::steady_clock;

// Target nodes 0 and 1 joined by a road of 1100 points, 20 grid units apart.
bool ArrowsBenchLoadRoad() {
    std::string source = "target 0 0 0\ntarget 1 " + std::to_string(kArrowsBenchStep * (kArrowsBenchRoadPoints + 1)) + " 0\n";
    std::string road = "road 0";
    for (int i = 1; i <= kArrowsBenchRoadPoints; ++i) {
        source += "point l" + std::to_string(i) + " " + std::to_string(kArrowsBenchStep * i) + " 0\n";
        road += " l" + std::to_string(i);
    }
    source += road + " 1\n";
    databuild::NodeFile file;
    std::string error;
    if (!databuild::ParseNodeSource(source, &file, &error)) return false;
    const std::string bytes = databuild::NodeFileImage(file);
    bool read = false;
    if (!ReadStageNodeFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &read)) return false;
    BindStagePlaces();
    return read;
}

// A cleared game with the road loaded and the marker buffer made; false (the run skipped with the
// reason) otherwise.
bool ArrowsBenchStart(benchmark::State& state) {
    GetGameData().Clear();
    if (!ArrowsBenchLoadRoad()) {
        state.SkipWithError("the road does not load");
        return false;
    }
    if (CreateArrowMarkerBuffer() == nullptr) {
        state.SkipWithError("no marker buffer");
        return false;
    }
    return true;
}

// An army in use standing at the node.
CGunzeiFunc* ArrowsBenchArmy(std::uint32_t index, const CNode* node) {
    CGunzeiFunc* army = GetGunzeiFunc(index);
    army->flags |= gunzei_flag::kActive;
    army->SetCurrentNode(node);
    return army;
}

void BM_RouteArrowsShareOfTheMapFrame(benchmark::State& state) {
    if (!ArrowsBenchStart(state)) return;
    const int savedMode = StrategyLoopMode;
    StrategyLoopMode = kLoopPaused;
    GetStage().cameraCtrl.distance = GetZoomLevelDistance(3);
    // Looking down on the middle of the routes.
    const float middle = static_cast<float>(kArrowsBenchStep * SRouteRecord::kMaxNodes / 2) * 0.48828125f;
    GetMainView().eye = vhgl::S_VECTOR4{middle, 20000.0f, middle, 1.0f};
    GetMainView().target = vhgl::S_VECTOR4{middle, 0.0f, middle, 1.0f};

    auto marker = std::make_unique<CArrowTexMarker>();
    auto arrows = std::make_unique<CStageArrows>();
    arrows->marker = marker.get();
    (void)arrows->Setup();

    // The stored routes, each along its own row of nodes.
    std::vector<std::unique_ptr<CNoneTargetNode>> nodes;
    auto record = std::make_unique<SRouteRecord>();
    for (int a = 0; a < kArrowsBenchArmies; ++a) {
        record->nodeCount = 0;
        for (std::uint32_t i = 0; i < SRouteRecord::kMaxNodes; ++i) {
            nodes.push_back(std::make_unique<CNoneTargetNode>());
            nodes.back()->x = static_cast<std::int32_t>(i) * kArrowsBenchStep;
            nodes.back()->z = a * kArrowsBenchRow;
            record->nodes[record->nodeCount++] = nodes.back().get();
        }
        CGunzeiFunc* army = ArrowsBenchArmy(static_cast<std::uint32_t>(a + 1), GetNode(0));
        arrows->data.StoreRoute(army, *record);
        arrows->storedRouteArmies.push_back(army);
    }
    // The ordered army's preview to the road's far end.
    CGunzeiFunc* ordered = ArrowsBenchArmy(kArrowsBenchArmies + 1, GetNode(0));
    arrows->previewSource = ordered;
    arrows->previewArmy = ordered;
    arrows->keepPreview = 1;
    arrows->requestedState = CStageArrows::kPreviewRequested;
    arrows->previewTarget = STargetRef::Node(GetNode(1));

    double seconds = 0.0;
    std::uint64_t quads = 0;
    int frames = 0;
    for (auto _ : state) {
        const ArrowsBenchClock::time_point a = ArrowsBenchClock::now();
        arrows->Update();
        arrows->Rebuild();
        const ArrowsBenchClock::time_point b = ArrowsBenchClock::now();
        const double s = std::chrono::duration<double>(b - a).count();
        state.SetIterationTime(s);
        seconds += s;
        quads += marker->countA.quads;
        ++frames;
    }
    const double n = frames > 0 ? frames : 1;
    state.counters["groups"] = static_cast<double>(marker->groupCount);
    state.counters["preview_nodes"] = static_cast<double>(arrows->data.preview.nodeCount);
    state.counters["quads_a"] = static_cast<double>(quads) / n;
    state.counters["arrows_ms"] = seconds / n * 1000.0;
    state.counters["arrows_share"] = seconds / n * 1000.0 / kArrowsBenchFrameBudgetMs;

    arrows->Release();
    for (int a = 1; a <= kArrowsBenchArmies + 1; ++a) GetGunzeiFunc(static_cast<std::uint32_t>(a))->Reset();
    DeleteArrowMarkerBuffer();
    ReleaseStageNodeFile();
    BindStagePlaces();
    StrategyLoopMode = savedMode;
    ResetMainView();
    GetGameData().Clear();
}
BENCHMARK(BM_RouteArrowsShareOfTheMapFrame)->Unit(benchmark::kMillisecond)->Iterations(kArrowsBenchFrames)->UseManualTime();

void BM_SortieRoutesSixtyPlannedArmies(benchmark::State& state) {
    if (!ArrowsBenchStart(state)) return;
    GetStage().cameraCtrl.distance = GetZoomLevelDistance(3);
    const float middle = static_cast<float>(kArrowsBenchStep * SRouteRecord::kMaxNodes / 2) * 0.48828125f;
    GetMainView().eye = vhgl::S_VECTOR4{middle, 20000.0f, 0.0f, 1.0f};
    GetMainView().target = vhgl::S_VECTOR4{middle, 0.0f, 0.0f, 1.0f};
    auto marker = std::make_unique<CArrowTexMarker>();
    auto arrows = std::make_unique<CStageArrows>();
    arrows->marker = marker.get();
    (void)arrows->Setup();
    const STargetRef base = STargetRef::Node(GetNode(0));
    const std::vector<STargetRef> along{STargetRef::Node(GetNode(1))};

    std::vector<double> passes;
    for (auto _ : state) {
        const ArrowsBenchClock::time_point a = ArrowsBenchClock::now();
        arrows->ClearRouteArrows();
        for (int i = 0; i < kArrowsBenchArmies; ++i) arrows->AddRouteArrow(base, along);
        arrows->Rebuild();
        const double s = std::chrono::duration<double>(ArrowsBenchClock::now() - a).count();
        state.SetIterationTime(s);
        passes.push_back(s * 1000.0);
    }
    std::sort(passes.begin(), passes.end());
    constexpr double kFrameMs = 33.0;
    state.counters["routes"] = static_cast<double>(arrows->plannedRoutes.size());
    state.counters["route_nodes"] = arrows->plannedRoutes.empty() ? 0.0 : arrows->plannedRoutes[0].record.nodeCount;
    state.counters["groups"] = static_cast<double>(marker->groupCount);
    state.counters["median_share"] = passes.empty() ? 0.0 : passes[passes.size() / 2] / kFrameMs;
    state.counters["worst_share"] = passes.empty() ? 0.0 : passes.back() / kFrameMs;

    arrows->Release();
    DeleteArrowMarkerBuffer();
    ReleaseStageNodeFile();
    BindStagePlaces();
    ResetMainView();
    GetGameData().Clear();
}
BENCHMARK(BM_SortieRoutesSixtyPlannedArmies)->Unit(benchmark::kMillisecond)->Iterations(100)->UseManualTime();

}  // namespace
