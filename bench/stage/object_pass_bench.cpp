// The placed objects' share of the strategic map's frame, headless, over scenario 1's demo ground
// at zoom level 2 over a city: the collection of the draw list from the city and building pools
// and their submission to the stage's first object coordinator (the sort, the trim and the copy
// into the frame's display list included), as the stage's preparation runs them; and, beside it,
// 70 city models and 500 building models of the registry posed and submitted the way a placed
// object submits itself (a node-matrix buffer from scratch B, the rest pose under its world
// matrix, the model into the coordinator), then drawn by the object pass's display list on the
// headless device. Each is printed in milliseconds a frame and as a share of the 2 ms the map's
// frame may take on the CPU (collect_share, posed_share). The pools are full: 70 cities and 500
// buildings in use round the city, the camera at zoom level 2 over them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/stage/headless_stage.h"
#include "bench/support/archive_world.h"
#include "engine/device/graphics_device.h"
#include "engine/scene/model_data.h"
#include "engine/system/matrix.h"
#include "render/display_list_mgr.h"
#include "render/scene_coordinator.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/objects/stage_model_object.h"

namespace {

constexpr std::size_t kHeapRegion = std::size_t{256} << 20;
constexpr int kFrames = 600;
constexpr int kSettleFrames = 60;
constexpr double kFrameBudgetMs = 2.0;
constexpr std::uint32_t kFrameClear = 0xFF404040u;
// The pools' sizes: cities and buildings.
constexpr int kCities = 70;
constexpr int kBuildings = 500;
// The registry's models posed: a city layout's walls, and the map buildings drawn one by one.
constexpr int kCityModel = 0;
constexpr int kFirstBuildingModel = 256;
constexpr int kBuildingModels = 38;
// City 0 of the demo map, in world units, and the spacing of the posed models around it.
constexpr float kCityX = 60000 * 0.48828125f;
constexpr float kCityZ = 60000 * 0.48828125f;
constexpr float kSpacing = 300.0f;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct SPosed {
    vhgl::S_MATRIX world{};
    CStageModelObject object;
};

// The posed models in a square around the city, each on the ground.
std::vector<std::unique_ptr<SPosed>> PoseModels(CStage& stage) {
    std::vector<std::unique_ptr<SPosed>> posed;
    const int total = kCities + kBuildings;
    int side = 1;
    while (side * side < total) ++side;
    for (int i = 0; i < total; ++i) {
        const int id = i < kCities ? kCityModel : kFirstBuildingModel + (i - kCities) % kBuildingModels;
        vhgl::CModelData* model = nullptr;
        vhgl::CDX9TexContext* textures = nullptr;
        const bool found = i < kCities ? stage.models.GetCityModel(1, id, &model, &textures)
                                       : stage.models.GetModel(id, &model, &textures, -1);
        if (!found) continue;
        auto p = std::make_unique<SPosed>();
        p->object.Attach(model, textures);
        const float x = kCityX + (static_cast<float>(i % side) - side * 0.5f) * kSpacing;
        const float z = kCityZ + (static_cast<float>(i / side) - side * 0.5f) * kSpacing;
        p->world = vhgl::MatrixIdentity();
        p->world.m[3][0] = x;
        p->world.m[3][1] = stage.desc.GetTerrainHeightAt(x, z);
        p->world.m[3][2] = z;
        posed.push_back(std::move(p));
    }
    return posed;
}

// What each placed object does in the stage's preparation, for the posed models.
void SubmitPosed(CStage& stage, std::vector<std::unique_ptr<SPosed>>& posed) {
    CStageObjectCoordinator& objects = stage.coordinators[0];
    objects.BeginFrame();
    for (const auto& p : posed) {
        CStageModelObject& model = p->object;
        const vhgl::S_MODEL_SKELETON_SET* skeleton = model.attach.first.modelData->SkeletonSet(0);
        if (skeleton == nullptr) continue;
        void* nodes = stage.allocator.scratchB.Take(static_cast<std::uint32_t>(sizeof(vhgl::S_MATRIX) * skeleton->nodeCount));
        if (nodes == nullptr) continue;
        model.attach.first.nodeMatrices = static_cast<vhgl::S_MATRIX*>(nodes);
        model.GetModelNodeMatrices();
        model.UpdateSkeleton(&p->world);
        (void)objects.AddModel(&model, vhgl::kDrawNodeOpaque, model.colorScale.data());
    }
    vhgl::CoordinatorSort::Sort(objects);
    objects.Trim();
    if (CDisplayListMgr* lists = WritingDisplayListMgr(); lists != nullptr) {
        const std::uint32_t b = lists->WriteBuffer();
        CopyCoordinatorToList(b, objects, lists->workScratch[b], *lists->List(0, kStageModelList));
    }
}

// Every city and building of the pools in use, in a square round the city, each on the ground: the
// cities first, then the buildings of the demo's kinds (houses, farms, kilns, gates).
void FillPools(CStage& stage) {
    const int total = kCities + kBuildings;
    int side = 1;
    while (side * side < total) ++side;
    static constexpr std::uint8_t kKinds[] = {0, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 123};
    for (int i = 0; i < total; ++i) {
        const float x = kCityX + (static_cast<float>(i % side) - side * 0.5f) * kSpacing;
        const float z = kCityZ + (static_cast<float>(i / side) - side * 0.5f) * kSpacing;
        CArtificialObject& object = i < kCities ? static_cast<CArtificialObject&>(stage.cityObjects.pool[static_cast<std::size_t>(i)])
                                                : stage.buildingObjects.pool[static_cast<std::size_t>(i - kCities)];
        object.flags = CArtificialObject::kInUse;
        object.kind = i < kCities ? static_cast<std::uint8_t>(i % 60) : kKinds[static_cast<std::size_t>(i) % std::size(kKinds)];
        object.gridX = static_cast<std::uint16_t>(x / kObjectStepSize);
        object.gridZ = static_cast<std::uint16_t>(z / kObjectStepSize);
        object.height = stage.desc.GetTerrainHeightAt(x, z);
        object.Place();
    }
}

// The stage's own collection and submission of its draw list.
void CollectAndSubmit(CStage& stage) {
    stage.CollectDrawObjects(GetMainView());
    CStageObjectCoordinator& objects = stage.coordinators[0];
    objects.BeginFrame();
    for (CArtificialObject* object : stage.drawList) object->SubmitMainPass(objects);
    vhgl::CoordinatorSort::Sort(objects);
    objects.Trim();
    if (CDisplayListMgr* lists = WritingDisplayListMgr(); lists != nullptr) {
        const std::uint32_t b = lists->WriteBuffer();
        CopyCoordinatorToList(b, objects, lists->workScratch[b], *lists->List(0, kStageModelList));
    }
}

void BM_PlacedObjectsShareOfTheMapFrame(benchmark::State& state) {
    bench::ArchiveWorld world;
    std::string error;
    if (!world.BuildWithDemoArchive(kHeapRegion, &error)) {
        state.SkipWithError(("no demo archive: " + error).c_str());
        return;
    }
    bench::HeadlessDevice device;
    bench::DisplayLists lists;
    if (!bench::SetUpDemoStage(device)) {
        state.SkipWithError("the stage does not set up the demo ground on the headless device");
        return;
    }
    CStage& stage = GetStage();
    FillPools(stage);
    stage.cameraCtrl.MoveToNow(vhgl::S_VECTOR4{kCityX, 0.0f, kCityZ, 1.0f}, GetZoomLevelDistance(2), 0.0);
    for (int f = 0; f < kSettleFrames; ++f) {
        (void)stage.cameraCtrl.Update(GetMainView());
        stage.Update();
    }
    std::vector<std::unique_ptr<SPosed>> posed = PoseModels(stage);
    vhgl::CDX9GraphicsDevice* gd = device.Get();
    ModelDrawStats() = SModelDrawStats{};

    double collect = 0.0;
    double submit = 0.0;
    double draw = 0.0;
    std::size_t drawList = 0;
    int frames = 0;
    for (auto _ : state) {
        (void)gd->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, kFrameClear, 1.0f, 0);
        stage.allocator.scratchB.Rewind();
        CDisplayListMgr& manager = *GetDisplayListMgr();
        const Clock::time_point a = Clock::now();
        (void)manager.BeginWrite();
        CollectAndSubmit(stage);
        const Clock::time_point b = Clock::now();
        SubmitPosed(stage, posed);
        manager.EndWrite();
        const Clock::time_point c = Clock::now();
        if (manager.BeginRead() && BeginViewPass("object", GetMainView(), nullptr, EPassTarget::Object)) {
            manager.List(0, kStageModelList)->DrawSolid(*GetViewScene(), manager.ReadBuffer());
            EndViewPass();
        }
        manager.EndRead();
        const Clock::time_point d = Clock::now();
        gd->EndScene();
        state.SetIterationTime(Seconds(a, d));
        collect += Seconds(a, b);
        submit += Seconds(b, c);
        draw += Seconds(c, d);
        drawList += stage.drawList.size();
        ++frames;
    }
    const double n = frames > 0 ? frames : 1;
    state.counters["draw_list"] = static_cast<double>(drawList) / n;
    state.counters["posed_models"] = static_cast<double>(posed.size());
    state.counters["collect_ms"] = collect / n * 1000.0;
    state.counters["posed_submit_ms"] = submit / n * 1000.0;
    state.counters["posed_draw_ms"] = draw / n * 1000.0;
    state.counters["collect_share"] = collect / n * 1000.0 / kFrameBudgetMs;
    state.counters["posed_share"] = (submit + draw) / n * 1000.0 / kFrameBudgetMs;
    state.counters["items_per_frame"] = ModelDrawStats().items / n;
    for (const auto& p : posed) p->object.ReleaseResources();
    posed.clear();
    CStage::ResetForTests();
    ResetPlayRender();
}
BENCHMARK(BM_PlacedObjectsShareOfTheMapFrame)->Unit(benchmark::kMillisecond)->Iterations(kFrames)->UseManualTime();

}  // namespace
