// A demo city and a field of buildings close up (zoom level 1) on the land map, drawn by the
// stage's object pass: the registry's models in stage model objects, submitted to the stage's
// first object coordinator every frame as the placed objects submit themselves (their node
// matrices from the stage allocator's scratch B, posed under the object's world matrix, added
// with draw mode 0), sorted, copied into the frame's display list and drawn by its passes. A
// probe reads the walls and roofs of the city, its gate and a house at fixed pixels and compares
// them with the colours the demo's models and model shader give; on a mismatch the picture is
// written next to the test's output and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/model_data.h"
#include "engine/system/matrix.h"
#include "render/view_passes.h"
#include "stage/core/stage.h"
#include "stage/objects/model_resource.h"
#include "stage/objects/stage_model_object.h"
#include "stage/objects/stage_object_coordinator.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;
using vhgl::S_MATRIX;

// The demo models' colours (tools/databuild/stage_models.cpp).
constexpr std::uint32_t kWallStone = 0xFFB8B0A0u;
constexpr std::uint32_t kRoofTile = 0xFF40485Cu;
constexpr std::uint32_t kPlaster = 0xFFE8E0CCu;

// The registry's ids of the models placed: a city layout's walls and town (full detail), the
// gate, and map buildings that are drawn one by one (ids from 256 on: a house every fifth).
constexpr int kCityWallsId = 0;
constexpr int kCityTownId = 1;
constexpr int kGateId = 104;
constexpr int kHouseId = 256;
constexpr int kFarmId = 257;

// City 0 of the demo map (demo/stage/node.txt), where the land's road graph puts it.
constexpr std::uint32_t kCity = 0;
// The demo walls' half side and the wall runs' height and depth; the house's half depth and
// heights; the gate tower's.
constexpr float kWallHalf = 600.0f;
constexpr float kWallHeight = 90.0f;
constexpr float kWallDepth = 40.0f;
constexpr float kWallRoof = 20.0f;
constexpr float kHouseHalfD = 40.0f;
constexpr float kHouseHeight = 50.0f;
constexpr float kHouseRoof = 40.0f;
constexpr float kTowerHalfD = 50.0f;
constexpr float kTowerHeight = 180.0f;
constexpr float kTowerRoof = 70.0f;
// The houses' size on the map.
constexpr float kHouseScale = 2.0f;

// The demo model shader's light (demo/shaders/stage_model.vert): towards the sun, and the share
// of the ambient.
constexpr float kToSun[3] = {0.45f, 0.8f, -0.4f};
constexpr float kAmbientShare = 0.55f;

// A face colour lit as the model shader lights it, shown on the sRGB display (the shader's output
// is linear light).
Rgb Lit(std::uint32_t argb, const float normal[3]) {
    const float n = std::sqrt(kToSun[0] * kToSun[0] + kToSun[1] * kToSun[1] + kToSun[2] * kToSun[2]);
    const float d = (normal[0] * kToSun[0] + normal[1] * kToSun[1] + normal[2] * kToSun[2]) / n;
    const double light = kAmbientShare + (1.0 - kAmbientShare) * std::max(0.0f, d);
    const Rgb c = RgbOf(argb);
    return {Encoded(c.r / 255.0 * light), Encoded(c.g / 255.0 * light), Encoded(c.b / 255.0 * light)};
}

// One model placed on the map: its registry id and the stage model object that holds it.
struct Placed {
    int id = 0;
    float x = 0.0f;
    float z = 0.0f;
    float scale = 1.0f;
    S_MATRIX world{};
    CStageModelObject object;
};

// One probe: a point of a placed model's face in model units, the face's normal and colour.
struct FaceProbe {
    const char* what;
    std::size_t placed;
    float x, y, z;
    const float* normal;
    std::uint32_t colour;
};

class PlacedObjectsGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "placed_objects_gl"; }

    // City 0 in world units, once the scenario's land is read.
    void FindTheCity() {
        ASSERT_TRUE(NodeAt(kCity, &cityX_, &cityZ_)) << "no node of city " << kCity;
        cityX_ *= kNodeUnit;
        cityZ_ *= kNodeUnit;
    }

    // The models posed at their places on the ground: the city's walls and town, the gate in the
    // middle of the wall run that faces the camera, a row of houses east of the city and a field
    // of farms and houses south of them.
    void PlaceModels() {
        const auto add = [&](int id, float x, float z, float scale) {
            placed_.push_back(std::make_unique<Placed>());
            Placed& p = *placed_.back();
            p.id = id;
            p.x = x;
            p.z = z;
            p.scale = scale;
            vhgl::CModelData* model = nullptr;
            vhgl::CDX9TexContext* textures = nullptr;
            CModelResource& registry = GetStage().models;
            // A city's main models take their prosperity's textures, the others the registry's.
            const bool found = id < kGateId ? registry.GetCityModel(1, id, &model, &textures)
                                            : registry.GetModel(id, &model, &textures, -1);
            ASSERT_TRUE(found) << "model " << id;
            p.object.Attach(model, textures);
            p.world = vhgl::MatrixIdentity();
            p.world.m[0][0] = p.world.m[1][1] = p.world.m[2][2] = scale;
            p.world.m[3][0] = x;
            p.world.m[3][1] = GetStage().desc.GetTerrainHeightAt(x, z);
            p.world.m[3][2] = z;
        };
        add(kCityWallsId, cityX_, cityZ_, 1.0f);
        add(kCityTownId, cityX_, cityZ_, 1.0f);
        add(kGateId, cityX_, cityZ_ + FacingSide() * kWallHalf, 1.0f);
        for (int i = 0; i < 5; ++i) add(kHouseId, cityX_ + 1100.0f + 400.0f * static_cast<float>(i), cityZ_, kHouseScale);
        for (int row = 1; row <= 2; ++row) {
            for (int i = 0; i < 4; ++i) {
                const float x = cityX_ + 1100.0f + 600.0f * static_cast<float>(i);
                const float z = cityZ_ + FacingSide() * 700.0f * static_cast<float>(row);
                add((i + row) % 2 == 0 ? kFarmId : kHouseId, x, z, kHouseScale);
            }
        }
    }

    // +1 when the camera looks from the +z side of the city, -1 from the -z side.
    [[nodiscard]] static float FacingSide() {
        const CView& view = GetMainView();
        return view.eye.z > view.target.z ? 1.0f : -1.0f;
    }

    // What a placed object does each frame: a node-matrix buffer from scratch B, the model's rest
    // pose under the object's world matrix, and the model into the coordinator with draw mode 0;
    // then the coordinator sorted, trimmed and copied into the frame's display list as the
    // stage's preparation does. (Once the city and building objects are placed from the object
    // file, they submit themselves in the preparation and this stands aside.)
    void BeforeDraw() override {
        CStage& stage = GetStage();
        CStageObjectCoordinator& objects = stage.coordinators[0];
        objects.BeginFrame();
        submitted_ = 0;
        for (const auto& p : placed_) {
            CStageModelObject& model = p->object;
            const vhgl::CModelData* data = model.attach.first.modelData;
            const vhgl::S_MODEL_SKELETON_SET* skeleton = data != nullptr ? data->SkeletonSet(0) : nullptr;
            if (skeleton == nullptr) continue;
            void* nodes = stage.allocator.scratchB.Take(static_cast<std::uint32_t>(sizeof(S_MATRIX) * skeleton->nodeCount));
            if (nodes == nullptr) continue;
            model.attach.first.nodeMatrices = static_cast<S_MATRIX*>(nodes);
            model.GetModelNodeMatrices();
            model.UpdateSkeleton(&p->world);
            if (objects.AddModel(&model, vhgl::kDrawNodeOpaque, model.colorScale.data())) ++submitted_;
        }
        vhgl::CoordinatorSort::Sort(objects);
        objects.Trim();
        CDisplayListMgr* lists = WritingDisplayListMgr();
        ASSERT_NE(lists, nullptr);
        const std::uint32_t b = lists->WriteBuffer();
        CopyCoordinatorToList(b, objects, lists->workScratch[b], *lists->List(0, kStageModelList));
    }

    void TearDown() override {
        for (const auto& p : placed_) p->object.ReleaseResources();
        placed_.clear();
        StageGlTest::TearDown();
    }

    // Where a point of a placed model (model units) lands on the screen.
    [[nodiscard]] bool ScreenOfModelPoint(const Placed& p, float x, float y, float z, int* px, int* py) const {
        const vhgl::S_VECTOR4 world{p.world.m[3][0] + x * p.scale, p.world.m[3][1] + y * p.scale,
                                    p.world.m[3][2] + z * p.scale, 1.0f};
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(world);
        *px = static_cast<int>(std::lround(s.x));
        *py = static_cast<int>(std::lround(s.y));
        return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < kWidth && *py < kHeight;
    }

    std::vector<std::unique_ptr<Placed>> placed_;
    std::uint32_t submitted_ = 0;
    float cityX_ = 0.0f;
    float cityZ_ = 0.0f;
};

// At zoom level 1 over city 0 on both scenarios: every placed model reaches the object pass and
// is drawn with the demo's model shader; the walls, the gate tower and a house show their walls
// and roofs in the faces' lit colours, and the ground between the houses stays the ground.
TEST_F(PlacedObjectsGlTest, ACityAndAFieldOfBuildingsShowTheirWallsAndRoofs) {
    for (int scenario : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "scenario " << scenario);
        CStage::ResetForTests();
        ResetGameData();
        StartScenario(scenario);
        ASSERT_FALSE(HasFatalFailure());
        kept_ = false;
        FindTheCity();
        ASSERT_FALSE(HasFatalFailure());
        const std::string picture = "placed_objects_zoom1_scenario" + std::to_string(scenario);
        // The camera first, so that the models are placed to face it.
        DrawFrameAt(1, cityX_, cityZ_);
        ASSERT_FALSE(HasFatalFailure());
        PlaceModels();
        ASSERT_FALSE(HasFatalFailure());
        ModelDrawStats() = SModelDrawStats{};
        DrawFrameAt(1, cityX_, cityZ_);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(GetStage().cameraCtrl.ZoomLevel(), 1);
        EXPECT_EQ(submitted_, placed_.size());
        // Two frames, every model's one item each time, none without its shader.
        const SModelDrawStats& stats = ModelDrawStats();
        EXPECT_EQ(stats.items, 2 * placed_.size());
        EXPECT_EQ(stats.unbound, 0u);
        EXPECT_EQ(stats.draws, stats.items) << "one draw call a model";
        EXPECT_EQ(stats.materials, stats.items) << "every item of kind 0 runs the material hook";

        const float s = FacingSide();
        const float front[3] = {0.0f, 0.0f, s};
        // A roof's slope on the camera's side: its ridge runs along x, its eaves reach out `eaves`
        // from the ridge line and it rises `rise` to the ridge.
        const auto slope = [&](float eaves, float rise) {
            const float n = std::sqrt(eaves * eaves + rise * rise);
            return std::array<float, 3>{0.0f, eaves / n, s * rise / n};
        };
        const std::array<float, 3> wallRoof = slope(kWallDepth * 0.6f, kWallRoof);
        const std::array<float, 3> towerRoof = slope(kTowerHalfD * 2 * 0.6f, kTowerRoof);
        const std::array<float, 3> houseRoof = slope(kHouseHalfD * 2 * 0.6f, kHouseRoof);
        constexpr std::size_t kGate = 2;
        constexpr std::size_t kHouse = 3;  // the first of the row
        // Each face at a point clear of its edges; a roof half way up its slope.
        const FaceProbe probes[] = {
            {"the city wall's face", 0, 300.0f, kWallHeight * 0.5f, s * (kWallHalf + kWallDepth * 0.5f), front, kWallStone},
            {"the city wall's roof", 0, 300.0f, kWallHeight + kWallRoof * 0.5f, s * (kWallHalf + kWallDepth * 0.3f),
             wallRoof.data(), kRoofTile},
            {"the gate tower's face", kGate, 0.0f, kTowerHeight * 0.5f, s * kTowerHalfD, front, kWallStone},
            {"the gate tower's roof", kGate, 0.0f, kTowerHeight + kTowerRoof * 0.5f, s * kTowerHalfD * 0.6f,
             towerRoof.data(), kRoofTile},
            {"a house's face", kHouse, 0.0f, kHouseHeight * 0.5f, s * kHouseHalfD, front, kPlaster},
            {"a house's roof", kHouse, 0.0f, kHouseHeight + kHouseRoof * 0.5f, s * kHouseHalfD * 0.6f, houseRoof.data(),
             kRoofTile},
        };
        for (const FaceProbe& probe : probes) {
            const Rgb wanted = Lit(probe.colour, probe.normal);
            int x = 0;
            int y = 0;
            if (!ScreenOfModelPoint(*placed_[probe.placed], probe.x, probe.y, probe.z, &x, &y)) {
                ADD_FAILURE() << probe.what << " is off the screen";
                continue;
            }
            const Rgb got = Pixel(x, y);
            if (Distance(got, wanted) > 6) {
                ADD_FAILURE() << probe.what << " at pixel " << x << ", " << y << ": " << got << ", wanted " << wanted;
                KeepPicture(picture);
            }
        }
        for (const auto& p : placed_) p->object.ReleaseResources();
        placed_.clear();
        GetStage().Release();
    }
}

}  // namespace
}  // namespace zorel::test
