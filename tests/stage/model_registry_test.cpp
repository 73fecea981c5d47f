// The model registry over packs the test writes: the city models by the graphics quality, the
// gate's textures, the instance caps and their ring of buffer sets, the winter lists, a city's
// node matrices, the loads that fail; the demo's packs; the registry's tables; and the stage
// model object's material hook.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/environment.h"
#include "data/game.h"
#include "engine/device/texture_context.h"
#include "engine/scene/model_data.h"
#include "engine/scene/model_instance.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_accessory.h"
#include "engine/system/matrix.h"
#include "render/view_passes.h"
#include "stage/objects/model_resource.h"
#include "stage/objects/stage_model_object.h"
#include "tests/stage/stage_fixture.h"
#include "tools/databuild/stage_models.h"
#include "tests/support/demo_archive.h"

namespace zorel::test {
namespace {

// The tests switch between these two start months without loading again: the registry looks at the
// month on each request for a model, so a change takes effect at the next call.
constexpr int kWinterMonth = 10;
constexpr int kSummerMonth = 4;

class ModelRegistryTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // The graphics quality and the start month are global and the tests overwrite them, so
        // they are kept here and put back in TearDown.
        quality_ = GetEnvironment().Screen().cgQuality;
        month_ = GetGameData().state.startMonth;
    }
    void TearDown() override {
        // The registry goes first, while the view set and the device its resources were made with
        // still stand; the view set follows, and the fixture's own teardown comes last.
        registry_.reset();
        GetViewSet().Release();
        GetEnvironment().Screen().cgQuality = quality_;
        GetGameData().state.startMonth = static_cast<std::uint8_t>(month_);
        StageFixture::TearDown();
    }
    // The land packs and the battle packs of kind 0, then a device.
    void Open(std::map<int, std::string> entries = StageModelEntries()) {
        // The map is taken by value, so these writes don't reach the caller's copy. They do
        // replace whatever the caller put at 511 to 513; a test that wants one of those entries
        // changed or absent can't get it through this helper.
        entries[511] = TextureLinkPack({1, 1, 1});
        entries[512] = ModelLinkPack(46);
        entries[513] = ModelLinkPack(22);
        OpenArchive(entries);
        MakeDevice();
        registry_ = std::make_unique<CModelResource>();
    }
    // The chain stops at the first step that fails, so true means that all six ran, in this order:
    // models and textures first, then the instance data, its renderers and the city part objects.
    bool LoadLand() {
        return registry_->LoadCityModels() && registry_->LoadCityTextures() && registry_->LoadObjectTextures() &&
               registry_->SetupInstances() && registry_->CreateInstanceRenderers() && registry_->SetupCityPartObjects();
    }
    CModelResource& registry() { return *registry_; }

    std::unique_ptr<CModelResource> registry_;
    std::uint8_t quality_ = 1;
    int month_ = 0;
};

TEST_F(ModelRegistryTest, QualityTwoLeavesTheFullDetailCityModelsEmpty) {
    Open();
    for (std::uint8_t quality : {1, 2}) {
        SCOPED_TRACE(static_cast<int>(quality));
        GetEnvironment().Screen().cgQuality = quality;
        ASSERT_TRUE(LoadLand());
        for (int id = 0; id < kGateModel; ++id) {
            // At quality 1 the right side is true for every id. At quality 2 it is true from 52
            // on, where the low-detail models begin, so ids 0 to 51 must be null.
            EXPECT_EQ(registry().models[static_cast<std::size_t>(id)] != nullptr, quality != 2 || id >= 52) << id;
        }
        for (int id : {kGateModel, kFirstCityPartModel, 217, kFirstDistrictModel, 245, kFirstBuildingModel, 293}) {
            EXPECT_NE(registry().models[static_cast<std::size_t>(id)], nullptr) << id;
        }
        EXPECT_EQ(registry().models[kFirstBattleBuildingModel], nullptr) << "battle models wait for a battle map";
        // Without this release the models of the quality 1 pass could still be in the table when
        // quality 2 is checked.
        registry().Release();
    }
}

TEST_F(ModelRegistryTest, TheGateAtPlace361TakesGateSetOneInEverySeason) {
    Open();
    ASSERT_TRUE(LoadLand());
    // The month is varied because the city lists do change in winter; the gate's choice has to
    // depend on the place argument alone, 361 giving set 1 and -1 giving set 0.
    for (int month : {kSummerMonth, kWinterMonth}) {
        GetGameData().state.startMonth = static_cast<std::uint8_t>(month);
        vhgl::CModelData* model = nullptr;
        vhgl::CDX9TexContext* textures = nullptr;
        ASSERT_TRUE(registry().GetModel(kGateModel, &model, &textures, 361));
        EXPECT_EQ(model, registry().models[kGateModel]);
        EXPECT_EQ(textures, registry().gateTextureSets[1]) << "month " << month;
        ASSERT_TRUE(registry().GetModel(kGateModel, &model, &textures, -1));
        EXPECT_EQ(textures, registry().gateTextureSets[0]) << "not at a gate";
    }
    // If both sets were one object, the checks above would pass without showing that a choice was
    // made.
    EXPECT_NE(registry().gateTextureSets[1], registry().gateTextureSets[0]);

    vhgl::CModelData* model = nullptr;
    vhgl::CDX9TexContext* textures = nullptr;
    ASSERT_TRUE(registry().GetModel(kFirstBuildingModel, &model, &textures, -1));
    EXPECT_EQ(textures, registry().objectTextures);
    // Three ways to have no model: an id past the last one, a negative id, and a battle model
    // while no battle pack has been loaded.
    for (int id : {365, -1, kFirstBattleObjectModel}) {
        // Both outputs start out non-null, so finding null afterwards proves that the failed call
        // cleared them and did not just leave them alone.
        model = registry().models[0];
        textures = registry().objectTextures;
        EXPECT_FALSE(registry().GetModel(id, &model, &textures, -1)) << id;
        EXPECT_EQ(model, nullptr);
        EXPECT_EQ(textures, nullptr);
    }
}

TEST_F(ModelRegistryTest, Id348HasNoInstancesAfterTheBattleModelsLoad) {
    Open();
    ASSERT_TRUE(LoadLand());
    ASSERT_TRUE(registry().LoadBattleModels(0));
    ASSERT_NE(registry().models[348], nullptr);
    // A loaded model does not imply instances. With a cap of 0 there is no free one even though
    // none has been taken.
    EXPECT_EQ(registry().instanceCaps[348], 0u);
    EXPECT_FALSE(registry().HasFreeInstance(348));
    for (int id : {kFirstBuildingModel, 255, kFirstBattleBuildingModel, 347, 349, 361}) {
        EXPECT_EQ(registry().instanceCaps[static_cast<std::size_t>(id)], 64u) << id;
        EXPECT_TRUE(registry().HasFreeInstance(id)) << id;
    }
    EXPECT_EQ(registry().instanceCaps[256], 0u) << "a building past the instanced ten";
    // The count is set straight to the cap, so 64 of 64 are in use. ClearInstanceCounts brings the
    // use back down and leaves the cap, which is why the same id has a free instance again.
    registry().instancesUsed[kFirstBuildingModel] = 64;
    EXPECT_FALSE(registry().HasFreeInstance(kFirstBuildingModel)) << "every instance taken";
    registry().ClearInstanceCounts();
    EXPECT_TRUE(registry().HasFreeInstance(kFirstBuildingModel));
    EXPECT_FALSE(registry().HasFreeInstance(365));

    // Releasing the battle models takes back their caps as well: 349 had 64 above and has 0
    // afterwards.
    registry().ReleaseBattleModels();
    EXPECT_EQ(registry().models[348], nullptr);
    EXPECT_EQ(registry().instanceCaps[349], 0u);
}

TEST_F(ModelRegistryTest, TheInstanceRingMovesOnBySetEveryFrame) {
    Open();
    ASSERT_TRUE(LoadLand());
    vhgl::CModelInstanceContext* ring = registry().instanceData[kFirstBuildingModel];
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->setCount, 2);
    EXPECT_EQ(registry().objects[kFirstBuildingModel].instanceContext, ring) << "the object draws through it";
    // Each pair is the set being filled and the set being drawn. Drawing trails filling by one
    // frame, so a set is not drawn while it is written. The indices run 0, 1, 2 and back to 0, so
    // a setCount of 2 is the last index here and not the number of sets.
    const std::pair<int, int> frames[] = {{1, 0}, {2, 1}, {0, 2}, {1, 0}};
    for (const auto& [fill, draw] : frames) {
        registry().RotateInstanceBuffers();
        EXPECT_EQ(ring->fillSet, fill);
        EXPECT_EQ(ring->drawSet, draw);
    }
    // A set open for writing is closed and the next one opened in its place.
    ASSERT_NE(ring->SetFillCallback(vhgl::FillInstanceMatrixColor, true), nullptr);
    // This shows that a set really was open before the rotation; the check after it then means
    // that the lock moved on with the fill set.
    ASSERT_NE(ring->locked[0], nullptr);
    const std::uint8_t before = ring->fillSet;
    registry().RotateInstanceBuffers();
    EXPECT_NE(ring->fillSet, before);
    EXPECT_NE(ring->locked[0], nullptr);
    (void)ring->SetFillCallback(nullptr, false);

    // The ring belongs to the registry's instance data and not to the renderer, so the pointer
    // taken at the start can still be read after this call. What goes is the object's link to the
    // ring and its turn in the rotation.
    registry().ReleaseInstanceRenderers();
    const std::uint8_t still = ring->fillSet;
    registry().RotateInstanceBuffers();
    EXPECT_EQ(ring->fillSet, still) << "without its renderer the ring stays";
    EXPECT_EQ(registry().objects[kFirstBuildingModel].instanceContext, nullptr);
}

TEST_F(ModelRegistryTest, WinterChangesTheListsOfLayoutsZeroToFourOnly) {
    Open();
    ASSERT_TRUE(LoadLand());
    for (int prosperity = 0; prosperity <= 3; ++prosperity) {
        for (int id = 0; id < kGateModel; ++id) {
            // Two ids belong to each layout, an even one for the main model and an odd one for the
            // part, first in full detail and then from 52 in low detail. Ids 14 and 15 give layout
            // 7, and so do 66 and 67.
            const int layout = id < 52 ? id / 2 : (id - 52) / 2;
            vhgl::CModelData* model = nullptr;
            vhgl::CDX9TexContext* summer = nullptr;
            vhgl::CDX9TexContext* winter = nullptr;
            GetGameData().state.startMonth = kSummerMonth;
            ASSERT_TRUE(registry().GetCityModel(prosperity, id, &model, &summer));
            GetGameData().state.startMonth = kWinterMonth;
            ASSERT_TRUE(registry().GetCityModel(prosperity, id, &model, &winter));
            ASSERT_NE(summer, nullptr);
            // Prosperity 0 uses the plain lists, which have no winter form. Otherwise the layout
            // decides: id 9 is layout 4 and changes with the season, id 10 is layout 5 and keeps
            // its list.
            EXPECT_EQ(summer != winter, prosperity != 0 && layout <= 4) << "prosperity " << prosperity << " id " << id;
        }
    }
    // The lists' slots come from the master list by the layout's rows.
    const vhgl::CDX9TexContext* list = registry().kindTextures[0][1];  // prosperity 2: row 2
    // Layout 0 has 14 main entries. Row 2 begins 31, 32, 4, so slot 0 takes master entry 31 and
    // slot 2 takes entry 4. The list's index is not the row's number: list 1 is filled from row 2.
    ASSERT_EQ(list->GetCount(), 14u);
    EXPECT_EQ(list->GetEntry(2), registry().cityTextures->GetEntry(4));
    EXPECT_EQ(list->GetEntry(0), registry().cityTextures->GetEntry(31));
    EXPECT_EQ(registry().plainKindPartTextures->GetEntry(0), registry().cityTextures->GetEntry(140));
    // The master list has 162 entries, which covers the highest index in the plain tables, 146.
    EXPECT_EQ(registry().cityTextures->GetCount(), 18u * 9u);
}

TEST_F(ModelRegistryTest, ACityModelTakesTheListOfItsProsperity) {
    Open();
    ASSERT_TRUE(LoadLand());
    GetGameData().state.startMonth = kSummerMonth;
    constexpr std::size_t kLayout = 7;
    // Main models have one list for each prosperity from 1 to 3, at prosperity minus one. Part
    // models have only two: prosperities 1 and 2 share the first and 3 takes the second.
    // Prosperity 0 ignores the layout, and the gate ignores the prosperity.
    const struct {
        int prosperity;
        int id;
        const vhgl::CDX9TexContext* list;
    } cases[] = {
        {0, 14, registry().plainKindTextures},
        {0, 15, registry().plainKindPartTextures},
        {1, 14, registry().kindTextures[kLayout][0]},
        {2, 14, registry().kindTextures[kLayout][1]},
        {3, 14, registry().kindTextures[kLayout][2]},
        {1, 15, registry().kindPartTextures[kLayout][0]},
        {2, 15, registry().kindPartTextures[kLayout][0]},
        {3, 15, registry().kindPartTextures[kLayout][1]},
        {3, 52 + 14, registry().kindTextures[kLayout][2]},  // the low-detail model of the same layout
        {2, 52 + 15, registry().kindPartTextures[kLayout][0]},
        {2, kGateModel, registry().objectTextures},
    };
    for (const auto& c : cases) {
        vhgl::CModelData* model = nullptr;
        vhgl::CDX9TexContext* textures = nullptr;
        ASSERT_TRUE(registry().GetCityModel(c.prosperity, c.id, &model, &textures)) << c.id;
        // Checked before the comparison, as two null pointers would count as equal and hide a list
        // that was never built.
        ASSERT_NE(c.list, nullptr) << c.prosperity << " " << c.id;
        EXPECT_EQ(textures, c.list) << "prosperity " << c.prosperity << " id " << c.id;
    }
}

TEST_F(ModelRegistryTest, ACityHasItsHundredAndFiveNodeMatrices) {
    Open();
    ASSERT_TRUE(LoadLand());
    vhgl::S_MATRIX root = vhgl::MatrixIdentity();
    root.m[3][0] = 500.0f;
    root.m[3][2] = -250.0f;
    // One matrix longer than the call should fill, so that a write past the end lands in the array
    // and can be seen.
    std::array<vhgl::S_MATRIX, kCityNodeMatrices + 1> out{};
    // City 60 is one past the sixty cities of the layout table; it must still get a full set of
    // matrices.
    for (int city : {0, 59, 60}) {
        SCOPED_TRACE(city);
        // The mark -7 is put in every matrix before each city. Slots 1 to 104 must lose it and
        // slot 105 must keep it; without the refill, values from the city before would pass for
        // new ones.
        for (vhgl::S_MATRIX& m : out) m.m[0][0] = -7.0f;
        registry().GetCityNodeMatrices(root, city, out.data());
        EXPECT_EQ(std::memcmp(&out[0], &root, sizeof root), 0) << "the root first";
        for (std::size_t i = 1; i < kCityNodeMatrices; ++i) EXPECT_NE(out[i].m[0][0], -7.0f) << i;
        EXPECT_EQ(out[kCityNodeMatrices].m[0][0], -7.0f) << "nothing past the 105";
    }
}

// With the demo city models, the layout model's seven district and quarter places follow the root
// they are posed from, city after city: each its own point inside the walls, none left at the
// world's origin and none carrying the pose of the city placed before.
TEST_F(ModelRegistryTest, ACitysDistrictPlacesFollowItsRoot) {
    // Only entry 507 is replaced, with city models built by the data tool; the other packs stay
    // the small ones the test writes.
    std::map<int, std::string> entries = StageModelEntries();
    std::string error;
    ASSERT_TRUE(databuild::BuildStageModelsEntry("", {"city"}, &entries[507], &error)) << error;
    Open(entries);
    ASSERT_TRUE(LoadLand());
    const auto rootAt = [](float x, float y, float z) {
        vhgl::S_MATRIX m = vhgl::MatrixIdentity();
        m.m[3][0] = x;
        m.m[3][1] = y;
        m.m[3][2] = z;
        return m;
    };
    std::array<vhgl::S_MATRIX, kCityNodeMatrices> first{};
    std::array<vhgl::S_MATRIX, kCityNodeMatrices> second{};
    // The same city is posed twice from different roots, so any difference between the results
    // comes from the roots alone: -3000 - 500 is -3500 in x and 7000 + 250 is 7250 in z.
    registry().GetCityNodeMatrices(rootAt(500.0f, 10.0f, -250.0f), 0, first.data());
    registry().GetCityNodeMatrices(rootAt(-3000.0f, 40.0f, 7000.0f), 0, second.data());
    for (std::size_t i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        const float dx = first[i].m[3][0] - 500.0f;
        // The root's z is -250, so taking it away means adding 250. The distances are compared
        // squared, which needs no square root.
        const float dz = first[i].m[3][2] + 250.0f;
        EXPECT_GT(dx * dx + dz * dz, 100.0f * 100.0f) << "away from the city's own point";
        EXPECT_LT(dx * dx + dz * dz, 600.0f * 600.0f) << "inside the walls";
        EXPECT_FLOAT_EQ(first[i].m[3][1], 10.0f);
        EXPECT_FLOAT_EQ(second[i].m[3][0] - first[i].m[3][0], -3500.0f);
        EXPECT_FLOAT_EQ(second[i].m[3][1], 40.0f);
        EXPECT_FLOAT_EQ(second[i].m[3][2] - first[i].m[3][2], 7250.0f);
        // Each place is held against those before it, so each pair is looked at once. Two places
        // may share an x or a z, but not both.
        for (std::size_t j = 1; j < i; ++j) {
            EXPECT_FALSE(first[i].m[3][0] == first[j].m[3][0] && first[i].m[3][2] == first[j].m[3][2]) << j;
        }
    }
}

// The battle camps share one skeleton: each is posed from its rest pose, so a camp placed after
// another stands at its own root and not at the two poses multiplied together.
TEST_F(ModelRegistryTest, ABattleCampIsPosedFromItsOwnRootAlone) {
    std::map<int, std::string> entries = StageModelEntries();
    std::string error;
    ASSERT_TRUE(databuild::BuildStageModelsEntry("", {"city"}, &entries[507], &error)) << error;
    Open(entries);
    ASSERT_TRUE(LoadLand());
    const auto rootAt = [](float x, float z) {
        vhgl::S_MATRIX m = vhgl::MatrixIdentity();
        // The root carries a scale of 25 as well as a position, so a pose multiplied in twice
        // would show in the scale and in the place.
        for (int i = 0; i < 3; ++i) m.m[i][i] = 25.0f;
        m.m[3][0] = x;
        m.m[3][2] = z;
        return m;
    };
    for (const int kind : {3, 5}) {
        SCOPED_TRACE(kind);
        std::array<vhgl::S_MATRIX, 11> first{};
        std::array<vhgl::S_MATRIX, 11> other{};
        std::array<vhgl::S_MATRIX, 11> again{};
        // The order matters: the camp at 39000 is posed between two calls with the same root. If
        // it left anything behind in the shared skeleton, the third result would differ from the
        // first, and the byte comparison covers all eleven matrices.
        registry().GetBattleObjectNodeMatrices(rootAt(25000.0f, 32000.0f), kind, first.data());
        registry().GetBattleObjectNodeMatrices(rootAt(39000.0f, 32000.0f), kind, other.data());
        registry().GetBattleObjectNodeMatrices(rootAt(25000.0f, 32000.0f), kind, again.data());
        EXPECT_EQ(std::memcmp(first.data(), again.data(), sizeof first), 0) << "the same root gives the same pose";
        EXPECT_FLOAT_EQ(other[0].m[3][0] - first[0].m[3][0], 14000.0f);
        EXPECT_FLOAT_EQ(other[0].m[3][2], first[0].m[3][2]);
    }
}

TEST_F(ModelRegistryTest, AMissingPackFailsItsLoad) {
    // Each row says which of the three loads survive without that entry. The city models need 507,
    // 509 and 510 together, the city textures need 508 and the object textures 506.
    struct Case {
        int missing;
        bool cityModels;
        bool cityTextures;
        bool objectTextures;
    } const cases[] = {{507, false, true, true}, {509, false, true, true}, {510, false, true, true},
                       {508, true, false, true}, {506, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        std::map<int, std::string> entries = StageModelEntries();
        entries.erase(c.missing);
        // The round before is taken down from the top: the registry, the view set, the device,
        // then the archive, so that Open starts afresh on the changed entries. In the first round
        // the registry pointer is still null and the reset does nothing.
        registry_.reset();
        GetViewSet().Release();
        DropDevice();
        ShutdownDataArchive();
        Open(entries);
        // The loads are called one by one because LoadLand would stop at the first failure, and
        // the point is that one missing pack leaves the other loads working.
        EXPECT_EQ(registry().LoadCityModels(), c.cityModels);
        EXPECT_EQ(registry().LoadCityTextures(), c.cityTextures);
        EXPECT_EQ(registry().LoadObjectTextures(), c.objectTextures);
        registry().Release();
    }
}

TEST_F(ModelRegistryTest, TheDemosPacksLoad) {
    std::string error;
    ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
    ASSERT_TRUE(InitDataArchive());
    MakeDevice();
    registry_ = std::make_unique<CModelResource>();
    EXPECT_TRUE(registry().LoadCityModels());
    EXPECT_TRUE(registry().LoadCityTextures());
    EXPECT_TRUE(registry().LoadObjectTextures());
    for (int id = 0; id < kFirstBattleBuildingModel; ++id) EXPECT_NE(registry().models[static_cast<std::size_t>(id)], nullptr) << id;
    // Each model's one draw item names the view's technique that the stage's model shader is
    // registered under, resolved by the load against the view's scene.
    for (int id = 0; id < kFirstBattleBuildingModel; ++id) {
        const vhgl::CModelData* model = registry().models[static_cast<std::size_t>(id)];
        // A null model has already been reported by the loop above; skipping it lets the remaining
        // ids be checked instead of reading through a null pointer.
        if (model == nullptr) continue;
        ASSERT_NE(model->meshGroups, nullptr) << id;
        ASSERT_EQ(model->meshGroups->listCount[0], 1u) << id;
        const vhgl::S_MESH_GROUP& group = model->meshGroups->groups[model->meshGroups->listFirst[0]];
        ASSERT_EQ(group.BindingCount(), 1u) << id;
        const std::int16_t technique = group.bindings[0].shaderIndex;
        // The index is signed 16-bit. A negative one is passed on as 0xFFFF, because widening -1
        // directly would give 0xFFFFFFFF.
        EXPECT_STREQ(ViewTechniqueName(static_cast<std::uint32_t>(technique < 0 ? 0xFFFF : technique)), "STD") << id;
    }
    EXPECT_TRUE(registry().LoadBattleModels(0));
    for (int id = kFirstBattleBuildingModel; id < kFirstNatureModel; ++id) {
        EXPECT_NE(registry().models[static_cast<std::size_t>(id)], nullptr) << id;
    }
    EXPECT_NE(registry().battleTextureSets[2], nullptr) << "the battle kind's own textures";
}

TEST(ModelRegistryTables, TheTablesHoldTheirRows) {
    // For each layout, how many entries its main rows and its part rows use. Rows 0 to 2 are main
    // rows, rows 3 and 4 part rows.
    const std::array<std::pair<int, int>, kCityLayouts> lengths = {{
        {14, 4}, {14, 4}, {14, 4}, {20, 4}, {14, 4}, {12, 4}, {12, 4}, {16, 4}, {14, 4}, {14, 4}, {12, 4}, {18, 4}, {14, 4},
        {22, 4}, {16, 4}, {16, 4}, {16, 4}, {16, 4}, {16, 4}, {16, 4}, {16, 4}, {16, 4}, {14, 4}, {16, 4}, {18, 4}, {20, 4},
    }};
    for (std::size_t k = 0; k < kCityLayouts; ++k) {
        EXPECT_EQ(CityLayoutLengths()[k].main, lengths[k].first) << k;
        EXPECT_EQ(CityLayoutLengths()[k].part, lengths[k].second) << k;
    }
    const std::vector<std::vector<int>> firstRows = {
        {2, 3, 4, 5, 6, 7, 19, 20, 21, 22, 23, 24, 29, 30},
        {31, 32, 33, 34, 35, 36, 47, 48, 49, 50, 51, 52, 57, 58},
        {31, 32, 4, 5, 35, 36, 47, 48, 21, 22, 51, 52, 29, 30},
        {8, 0, 9, 10},
        {37, 0, 9, 10},
    };
    // In winter row 0 swaps every second entry and keeps the rest: 2, 3, 4, 5 becomes 59, 3, 60,
    // 5. The part rows swap their first entry, 8 for 62 and 37 for 72, and row 4 also takes 1 in
    // place of 0.
    const std::vector<std::pair<int, std::vector<int>>> winterRows = {
        {0, {59, 3, 60, 5, 61, 7, 63, 20, 64, 22, 65, 24, 68, 30}}, {3, {62, 0, 9, 10}}, {4, {72, 1, 9, 10}}};
    for (std::size_t r = 0; r < firstRows.size(); ++r) {
        for (std::size_t j = 0; j < firstRows[r].size(); ++j) {
            EXPECT_EQ(CityLayoutRows()[0].rows[r][j], firstRows[r][j]) << "row " << r << " entry " << j;
        }
    }
    for (const auto& [r, row] : winterRows) {
        for (std::size_t j = 0; j < row.size(); ++j) EXPECT_EQ(WinterCityLayoutRows()[0].rows[static_cast<std::size_t>(r)][j], row[j]);
    }
    // Every other layout fills its lists from the master list and keeps the part rows' shared
    // entries.
    for (std::size_t k = 0; k < kCityLayouts; ++k) {
        const SCityLayoutRows& rows = CityLayoutRows()[k];
        for (std::size_t r = 0; r < 5; ++r) {
            // Only the entries in use are checked. For layout 5 that is 12 in rows 0 to 2 and 4 in
            // rows 3 and 4; what a row holds beyond its length is left open.
            const std::size_t n = r < 3 ? CityLayoutLengths()[k].main : CityLayoutLengths()[k].part;
            for (std::size_t j = 0; j < n; ++j) {
                EXPECT_GE(rows.rows[r][j], 0) << k;
                EXPECT_LT(rows.rows[r][j], 136) << k;
            }
        }
        EXPECT_EQ(rows.rows[3][1], 0);
        EXPECT_EQ(rows.rows[4][2], 9);
    }
    const std::array<int, 12> plain = {136, 137, 138, 139, 141, 142, 143, 144, 145, 146, 112, 113};
    const std::array<int, 4> plainPart = {140, 0, 100, 101};
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(PlainCityTextureIndexes()[i], plain[i]);
    for (std::size_t i = 0; i < plainPart.size(); ++i) EXPECT_EQ(PlainCityPartTextureIndexes()[i], plainPart[i]);

    // One value for each of the sixty cities. All are even and none is above 50, which fits the
    // ids of the full-detail main models: 50 / 2 is 25, the last of the 26 layouts.
    const std::array<int, 60> cities = {0,  2,  0,  2,  4,  4,  4,  6,  8,  8,  2,  2,  12, 12, 10, 10, 10, 12, 14, 18,
                                        16, 18, 18, 20, 14, 22, 24, 26, 24, 26, 44, 44, 44, 46, 48, 46, 50, 50, 50, 50,
                                        40, 38, 36, 42, 38, 40, 42, 42, 38, 38, 28, 28, 30, 32, 32, 28, 32, 34, 34, 34};
    for (std::size_t c = 0; c < cities.size(); ++c) EXPECT_EQ(CityLayoutEntries()[c], cities[c]) << c;

    const std::array<std::array<int, 3>, kNatureKinds> nature = {{
        {523, 525, 528}, {523, 524, 528}, {523, 529, 530}, {523, 530, 528}, {523, 525, 528}, {523, 530, 524}, {523, 526, 527},
    }};
    EXPECT_EQ(NatureKindEntries(), nature);
    const std::array<std::uint8_t, 11> budgets = {8, 30, 14, 30, 4, 4, 1, 2, 4, 2, 6};
    EXPECT_EQ(CityPartBudgets(), budgets);
    // The budgets have to add up to 105, the number of matrices a city is given, so raising one of
    // them alone fails here.
    int total = 0;
    for (std::uint8_t b : budgets) total += b;
    EXPECT_EQ(total, 105);

    // The range starts and ends on ids outside the table. Three runs have instances, of 10, 54 and
    // 13 models; 348 is a gap between the last two, and 256 to 293 have none.
    for (int id = -1; id <= 365; ++id) {
        const bool instanced = (id >= 246 && id <= 255) || (id >= 294 && id <= 347) || (id >= 349 && id <= 361);
        EXPECT_EQ(InstanceTableEntry(id), instanced ? 64u : 0u) << id;
    }
    for (int n = 0; n <= 102; ++n) EXPECT_EQ(IsEvenIndexBelow103(n), n % 2 == 0) << n;
}

// ---- the stage model object

// A shader that has the emission group when asked and notes the texture it is given.
class EmissionShader : public vhgl::CShader {
public:
    EmissionShader() {
        // hash, flags, count 4, then four (key hash, value) options: entries 2 and 3 name the
        // scale's and the texture's handles.
        const std::uint32_t words[] = {0, 0, 4, 0, 0, 0, 0, 0, kScaleHandle, 0, kTextureHandle};
        // The copy fills 44 of the record's 64 bytes and the rest stay zero. An option's value is
        // at word 4 + 2 x its number, so option 2 is read from word 8 and option 3 from word 10.
        std::memcpy(record_, words, sizeof words);
        // The accessory points into this same object, so a copied shader would go on reading the
        // record of the one it was copied from.
        accessory_.record = record_;
    }
    [[nodiscard]] vhgl::CShaderAccessory* FindAccessory(const char* name) const override {
        return std::strcmp(name, "EmiMap") == 0 ? const_cast<vhgl::CShaderAccessory*>(&accessory_) : nullptr;
    }
    // Nothing is bound. The three vectors grow together, so one position in each describes one
    // call, and their size is the number of calls.
    void SetTextureParameter(std::uint32_t kind, vhgl::CDX9TexContext* value, void* texture) override {
        kinds.push_back(kind);
        lists.push_back(value);
        textures.push_back(texture);
    }
    static constexpr std::uint32_t kScaleHandle = 7;
    static constexpr std::uint32_t kTextureHandle = 9;
    std::vector<std::uint32_t> kinds;
    std::vector<vhgl::CDX9TexContext*> lists;
    std::vector<void*> textures;

private:
    std::uint8_t record_[64] = {};
    vhgl::CShaderAccessory accessory_;
};

// A model by hand: one submesh whose parameter set holds an unresolved record, the scale and
// the texture.
struct EmissionModel {
    // The tables hold pointers to this object's own members, so it must stay where it was built; a
    // copy would still write into the first one's values.
    EmissionModel() {
        parameters[0] = {8, 0, 0, 0xFFFF, 0, 1, nullptr, unresolved};
        parameters[1] = {8, 0, 0, EmissionShader::kScaleHandle, 0, 1, nullptr, scale};
        parameters[2] = {4, 0, 0, EmissionShader::kTextureHandle, 0, 1, nullptr, &texture};
        set = {3, parameters};
        sets = {1, &set};
        submesh.parameterSet = 0;
        submeshes = {1, &submesh};
        model.shaderParamSets = &sets;
        model.submeshes = &submeshes;
        // The path to the parameters starts here: the binding lists one submesh index, 0, that
        // submesh names parameter set 0, and the set holds the three records.
        binding.submeshCount = 1;
        binding.submeshes = &mesh;
    }
    // The starting values -1 and 0xDEAD differ from everything the override writes, so a value
    // left alone can be told from one written.
    float unresolved[2] = {-1.0f, -1.0f};
    float scale[2] = {-1.0f, -1.0f};
    std::uint32_t texture = 0xDEAD;
    vhgl::S_MODEL_SHADER_PARAMETER parameters[3]{};
    vhgl::S_MODEL_PARAMETER_SET set{};
    vhgl::S_MODEL_RECORD_TABLE<vhgl::S_MODEL_PARAMETER_SET> sets;
    vhgl::S_MODEL_SUBMESH submesh{};
    vhgl::S_MODEL_RECORD_TABLE<vhgl::S_MODEL_SUBMESH> submeshes;
    vhgl::CModelData model;
    std::uint32_t mesh = 0;
    vhgl::S_MATERIAL_BINDING binding{};
};

TEST(StageModelObject, TheEmissionOverrideWritesTheGroupsParametersOnlyWhenOn) {
    for (std::uint32_t override : {0u, 1u}) {
        SCOPED_TRACE(override);
        EmissionModel m;
        EmissionShader shader;
        CStageModelObject object;
        object.Attach(&m.model, nullptr);
        object.emissionOverride = override;
        object.emissionTexture = 42;
        object.emissionScale = 2.0f;
        object.ApplyMaterial(shader, m.binding);
        EXPECT_EQ(m.unresolved[0], -1.0f) << "an unresolved record is never written";
        // The scale is written as a pair, its reciprocal and then itself: 2.0 gives 0.5 and 2.0. A
        // scale of 1 would not show a swapped order.
        EXPECT_EQ(m.scale[0], override != 0 ? 0.5f : -1.0f);
        EXPECT_EQ(m.scale[1], override != 0 ? 2.0f : -1.0f);
        EXPECT_EQ(m.texture, override != 0 ? 42u : 0xDEADu);
        // Releasing also switches the override off and clears the draw tag, so an object used
        // again doesn't carry them over.
        object.ReleaseResources();
        EXPECT_EQ(object.emissionOverride, 0u);
        EXPECT_EQ(object.drawTag, CStageModelObject::kNoDrawTag);
    }
}

class StageModelObjectTextureTest : public StageFixture {};

TEST_F(StageModelObjectTextureTest, ATextureIndexOutsideTheListLeavesTheFirstSlot) {
    MakeDevice();
    vhgl::CDX9TexContext* slots = device_->CreateTexContextList(2, 0, 0);
    vhgl::CDX9TexContext* list = device_->CreateTexContextList(3, 0, 0);
    ASSERT_NE(slots, nullptr);
    ASSERT_NE(list, nullptr);
    // The lists are given pointers to these locals. Entries 1 and 2 get different ones, so an
    // index that is off by one would show.
    vhgl::S_DX9_GD_TEX_CTX a{};
    vhgl::S_DX9_GD_TEX_CTX b{};
    vhgl::S_DX9_GD_TEX_CTX c{};
    slots->SetEntry(0, &a);
    list->SetEntry(1, &b);
    list->SetEntry(2, &c);
    EmissionModel m;
    struct Case {
        std::int32_t index;
        vhgl::S_DX9_GD_TEX_CTX* slot;
        vhgl::S_DX9_GD_TEX_CTX* given;
    } const cases[] = {{-1, &a, nullptr}, {3, &a, nullptr}, {2, &c, &c}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        // The slot is set again in each round because a valid index overwrites it, and the rounds
        // should not depend on their order.
        slots->SetEntry(0, &a);
        // A new shader for each round, so that a size of 1 below means exactly one call in this
        // round.
        EmissionShader shader;
        CStageModelObject object;
        object.Attach(&m.model, slots);
        object.textureList = list;
        object.textureIndex = k.index;
        object.ApplyMaterial(shader, m.binding);
        EXPECT_EQ(slots->GetEntry(0), k.slot);
        ASSERT_EQ(shader.kinds.size(), 1u);
        EXPECT_EQ(shader.kinds[0], 17u);
        EXPECT_EQ(shader.lists[0], list);
        EXPECT_EQ(shader.textures[0], k.given);
        object.ReleaseResources();
    }
    EmissionShader shader;
    CStageModelObject object;
    // This object was never attached to a model or given a list. The shader is still called once,
    // with null for both, so no texture from an earlier object stays set.
    object.ApplyMaterial(shader, m.binding);
    ASSERT_EQ(shader.lists.size(), 1u);
    EXPECT_EQ(shader.lists[0], nullptr) << "without a list none is given";
    EXPECT_EQ(shader.textures[0], nullptr);
    (void)slots->Release();
    (void)list->Release();
}

}  // namespace
}  // namespace zorel::test
