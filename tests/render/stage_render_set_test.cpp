// The stage render set: the point-light pool (adding past the last slot, black lights, the order
// in which freed slots come back, removing a slot twice, the attenuation of degenerate lights),
// the defaults after Init, the per-frame refresh from the stage environment, and the one set in
// the game heap with the unit figures' update refreshing it.
#include "render/stage_render_set.h"
#include "render/view_set.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "app/game_heap.h"
#include "battle/figures/unit_model_system.h"
#include "battle/war_mode.h"
#include "engine/shader/shader_state_manager.h"
#include "render/view_passes.h"
#include "stage/scenery/stage_environment.h"

namespace zorel::test {
namespace {

using vhgl::S_VECTOR4;

// Inputs shared by the pool tests. Most of these tests vary only the colour, since colour decides
// whether a light is gathered.
constexpr S_VECTOR4 kPosition{10.0f, 20.0f, 30.0f, 1.0f};
constexpr S_VECTOR4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr S_VECTOR4 kParams{0.5f, 0.5f, 0.5f, 1.0f};

// Compares bytes and not values, so any padding counts too and 0.0 differs from -0.0. Both sides
// should therefore start from zeroed or identically filled storage.
bool SameFog(const vhgl::S_FOG_PARAM& a, const vhgl::S_FOG_PARAM& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The record is zeroed before the defaults go in, so bytes that the initialiser leaves alone still
// compare equal in SameFog.
vhgl::S_FOG_PARAM DefaultFog() {
    vhgl::S_FOG_PARAM fog{};
    InitDefaultStageFog(fog);
    return fog;
}

// A set after Init, as start-up leaves it.
class StageRenderSetTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so every test starts with a fresh set
    // and an untouched pool.
    void SetUp() override { set_->Init(); }

    // Returns the slot index the pool gave, or kPointLightSlots when the pool is full. All lights
    // added this way share one position, a range of 100 and a falloff of 0.5.
    int Add(const S_VECTOR4& color = kWhite) { return set_->AddPointLight(kPosition, color, kParams, 100.0f, 0.5f); }

    std::unique_ptr<StageRenderSet> set_ = std::make_unique<StageRenderSet>();
};

TEST_F(StageRenderSetTest, TheAddPastTheLastSlotIsRefusedAndChangesNothing) {
    for (int i = 0; i < kPointLightSlots; ++i) ASSERT_EQ(Add(), i) << "a fresh pool hands its slots out in order";
    ASSERT_EQ(set_->pointLights.lightCount, kPointLightSlots);
    // A full copy of the pool, taken while it is exactly full. The byte comparison below then
    // covers the slots, the count and the ring of free slots in one go.
    const auto before = std::make_unique<SPointLightPool>(set_->pointLights);

    // Refusal is reported as kPointLightSlots, one past the last valid index, so callers must test
    // for it before using the result as an index.
    EXPECT_EQ(Add({0.3f, 0.2f, 0.1f, 1.0f}), kPointLightSlots);
    EXPECT_EQ(std::memcmp(before.get(), &set_->pointLights, sizeof(SPointLightPool)), 0);
}

// Allocation and gathering are separate: a black light keeps its slot and counts in lightCount,
// but is left out of the view's list.
TEST_F(StageRenderSetTest, BlackLightsStayAllocatedButAreNeverGathered) {
    struct Case {
        S_VECTOR4 color;
        bool gathered;
    };
    // The rows place the threshold between 1.1e-5 and 2.0e-5 per colour channel. It applies to the
    // magnitude, so -0.5 counts as lit.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f, 1.0f}, false},
        {{1.0e-5f, -1.0e-5f, 1.1e-5f, 1.0f}, false},  // within the epsilon either side
        {{0.0f, 0.0f, 0.0f, 5.0f}, false},              // alpha does not count
        {{2.0e-5f, 0.0f, 0.0f, 0.0f}, true},
        {{0.0f, 0.0f, -0.5f, 1.0f}, true},
    };
    std::vector<int> slots;
    for (const Case& c : cases) slots.push_back(Add(c.color));
    set_->GatherPointLights(0);

    const SPointLightPool& pool = set_->pointLights;
    EXPECT_EQ(pool.lightCount, 5);
    EXPECT_EQ(pool.gatheredCount[0], 2);
    EXPECT_EQ(pool.gatheredCount[1], 0) << "only the view asked for is gathered";
    // Follows the index that the next lit light should get. Gathered lights are packed without
    // gaps, so the fourth and fifth cases land at 0 and 1.
    int next = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SPointLight& slot = pool.slots[static_cast<std::size_t>(slots[i])];
        SCOPED_TRACE(i);
        EXPECT_EQ(slot.active, 1);
        if (cases[i].gathered) {
            EXPECT_EQ(slot.gathered, 1);
            EXPECT_EQ(slot.gatheredIndex, next);
            EXPECT_EQ(std::memcmp(&pool.gathered[0][static_cast<std::size_t>(next)], &slot.light, sizeof slot.light), 0);
            ++next;
        } else {
            EXPECT_EQ(slot.gathered, 0);
            EXPECT_EQ(slot.gatheredIndex, -1);
        }
    }
}

// Removes the first of two lights and gathers again. The survivor must move from index 1 to index
// 0, and its red value of 0.5 tells it apart from the white light that was there.
TEST_F(StageRenderSetTest, GatheringFollowsRemovalsAndClearsTheRemovedLights) {
    const int a = Add();
    const int b = Add({0.5f, 0.0f, 0.0f, 1.0f});
    set_->GatherPointLights(1);
    ASSERT_EQ(set_->pointLights.gatheredCount[1], 2);

    set_->RemovePointLight(a);
    set_->GatherPointLights(1);
    const SPointLightPool& pool = set_->pointLights;
    EXPECT_EQ(pool.gatheredCount[1], 1);
    EXPECT_EQ(pool.gathered[1][0].color[0], 0.5f);
    EXPECT_EQ(pool.slots[static_cast<std::size_t>(b)].gatheredIndex, 0);
    // Before the removal this entry held the red light, so a zero here shows that the gather wiped
    // the stale tail as well as lowering the count.
    EXPECT_EQ(pool.gathered[1][1].color[0], 0.0f) << "the list is zeroed past the gathered lights";
}

// Free slots are handed out first in, first out. With 0 to 3 in use, freeing 2 and then 0 puts
// them behind the unused slots, so the adds give 4 up to the last slot, then 2, then 0, and then
// the refusal.
TEST_F(StageRenderSetTest, FreedSlotsComeBackInTheOrderFreedAfterTheNeverUsedOnes) {
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Add(), i);
    set_->RemovePointLight(2);
    set_->RemovePointLight(0);
    EXPECT_EQ(set_->pointLights.lightCount, 2);
    EXPECT_EQ(set_->pointLights.slots[2].active, 0);

    for (int i = 4; i < kPointLightSlots; ++i) ASSERT_EQ(Add(), i);
    EXPECT_EQ(Add(), 2);
    EXPECT_EQ(Add(), 0);
    EXPECT_EQ(Add(), kPointLightSlots);
}

// Callers may pass any index. One outside the pool, or one whose slot is not active, must change
// neither the count nor the ring.
TEST_F(StageRenderSetTest, RemovingASlotTwiceOrOneOutsideThePoolIsIgnored) {
    ASSERT_EQ(Add(), 0);
    ASSERT_EQ(Add(), 1);
    for (const int slot : {-1, kPointLightSlots, 300}) set_->RemovePointLight(slot);
    EXPECT_EQ(set_->pointLights.lightCount, 2);

    // A second entry for slot 0 in the ring would later give the same slot to two lights, which is
    // what the loop below looks for.
    set_->RemovePointLight(0);
    set_->RemovePointLight(0);
    set_->RemovePointLight(5);  // never allocated
    EXPECT_EQ(set_->pointLights.lightCount, 1) << "only the first removal counts";

    // Slot 0 stands once in the ring: filling the pool hands every index out exactly once.
    std::set<int> handed{1};
    for (int i = 0; i < kPointLightSlots - 1; ++i) {
        const int slot = Add();
        ASSERT_LT(slot, kPointLightSlots);
        EXPECT_TRUE(handed.insert(slot).second) << "slot " << slot << " handed out twice";
    }
    EXPECT_EQ(handed.size(), static_cast<std::size_t>(kPointLightSlots));
    EXPECT_EQ(Add(), kPointLightSlots);
}

// Slot 0 is a valid index but not active yet. Removing it must not take the count below zero or
// queue the slot again, and the next adds still give 0 and 1.
TEST_F(StageRenderSetTest, RemovingFromAnEmptyPoolDoesNothing) {
    set_->RemovePointLight(0);
    EXPECT_EQ(set_->pointLights.lightCount, 0);
    EXPECT_EQ(Add(), 0);
    EXPECT_EQ(Add(), 1);
}

// With range 100 and falloff 0.5 the third term is 0.5 / 5000 = 0.0001, and the fourth is the
// squared range, 10000.
TEST(StageRenderSetAttenuation, FollowsRangeAndFalloffAndStaysFiniteForDegenerateOnes) {
    const std::array<float, 4> plain = PointLightAttenuation(100.0f, 0.5f);
    EXPECT_FLOAT_EQ(plain[0], 1.0f);
    EXPECT_FLOAT_EQ(plain[1], 0.0f);
    EXPECT_FLOAT_EQ(plain[2], 0.5f / (10000.0f * 0.5f));
    EXPECT_FLOAT_EQ(plain[3], 10000.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float range;
        float falloff;
    };
    // Zero, negative and NaN inputs, alone and combined. Every term must come out finite, and the
    // last one greater than zero.
    const Case cases[] = {{0.0f, 0.5f}, {100.0f, 0.0f}, {0.0f, 0.0f}, {-5.0f, -1.0f}, {nan, 0.5f}, {100.0f, nan}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << ", " << c.falloff);
        for (const float value : PointLightAttenuation(c.range, c.falloff)) EXPECT_TRUE(std::isfinite(value));
        EXPECT_GT(PointLightAttenuation(c.range, c.falloff)[3], 0.0f);
    }

    // The pool stores what the function gives.
    StageRenderSet set;
    set.Init();
    const int slot = set.AddPointLight(kPosition, kWhite, kParams, 0.0f, 0.0f);
    const std::array<float, 4> expected = PointLightAttenuation(0.0f, 0.0f);
    // The comparison is exact, because the pool should store the function's result unchanged, even
    // for a light with zero range and zero falloff.
    EXPECT_EQ(std::memcmp(set.pointLights.slots[static_cast<std::size_t>(slot)].light.attenuation, expected.data(),
                          sizeof expected),
              0);
}

// Checks the fog against fixed numbers first, so that DefaultFog can serve as the reference in the
// other tests.
TEST_F(StageRenderSetTest, InitGivesTheDefaultFogAmbientAndGatheredLights) {
    const vhgl::S_FOG_PARAM fog = DefaultFog();
    EXPECT_EQ(fog.mode, 4);
    EXPECT_EQ(fog.start, 0.0f);
    EXPECT_EQ(fog.end, 55408.8984375f);
    EXPECT_EQ(fog.color[0], 0.73295206f);
    EXPECT_EQ(fog.color[3], 0.5f);
    EXPECT_EQ(fog.color2[2], 0.24101302f);
    EXPECT_EQ(fog.color2[3], 0.8f);
    EXPECT_EQ(fog.blend, 1.0f);

    // Lights come and go, and are gathered, without touching the fog.
    const int slot = Add();
    // Gathers view 0 only. View 1's list therefore still holds what Init wrote, which the check of
    // its entry 255 below depends on.
    set_->GatherPointLights(0);
    set_->RemovePointLight(slot);
    for (const auto& view : set_->fog) {
        for (const vhgl::S_FOG_PARAM& description : view) EXPECT_TRUE(SameFog(description, fog));
    }
    for (const auto& colour : set_->ambient) EXPECT_EQ(colour, kDefaultStageAmbient);
    const SPointLightRecord light = DefaultPointLight();
    EXPECT_EQ(std::memcmp(&set_->pointLights.gathered[1][255], &light, sizeof light), 0);

    // Clear empties what Init filled but the fog.
    set_->Clear();
    for (const auto& colour : set_->ambient) EXPECT_EQ(colour, (std::array<float, 4>{}));
    EXPECT_EQ(set_->pointLights.gathered[1][255].color[0], 0.0f);
    EXPECT_TRUE(SameFog(set_->fog[1][2], fog));
}

// The environment's own defaults with known lights in the current set: group 3 is handed over as
// stored and group 2 black; the views far apart so that their fog differs.
class StageRenderSetUpdateTest : public StageRenderSetTest {
protected:
    // Changes only the light set that is current in the environment, since that is the one the
    // update is expected to read.
    void SetUp() override {
        StageRenderSetTest::SetUp();
        environment_ = std::make_unique<CStageEnvironment>();
        const auto set = static_cast<std::size_t>(environment_->currentSet);
        SStageLightSet& lit = environment_->lightSets[3][set];
        // The filled members are the first light's direction, its colour and the ambient colour.
        // The direction has unit length, as 0.36 + 0.64 = 1.
        lit = SStageLightSet{{0.0f, -0.6f, 0.8f, 0.0f}, {0.9f, 0.8f, 0.7f, 1.0f}, {}, {}, {0.1f, 0.2f, 0.3f, 0.4f}, {}, {}, {}};
        SStageLightSet& black = environment_->lightSets[2][set];
        black.light0Color[0] = black.light0Color[1] = black.light0Color[2] = 0.0f;
        // Alpha stays at 1 so that the group is black by its colour channels alone. A light that
        // is dropped must then show alpha 0, which a plain copy would not.
        black.light0Color[3] = 1.0f;
        frame_.stageMode = 1;
        frame_.eye = {0.0f, 500.0f, 1000.0f, 1.0f};
        views_[0].eye = frame_.eye;
        // Sixty times as far out as view 0 along both axes, which is enough for the two fogs to
        // differ.
        views_[1].eye = {0.0f, 30000.0f, 60000.0f, 1.0f};
    }

    std::unique_ptr<CStageEnvironment> environment_;
    SStageEnvironmentFrame frame_;
    std::array<SStageView, kRenderSetViews> views_{};
};

TEST_F(StageRenderSetUpdateTest, CopiesTheEnvironmentsLightsToBothViewsAndDropsBlackOnes) {
    // The expected lights come from the environment directly, with each record set to its defaults
    // before BuildPassLights runs over it.
    std::array<SStageLightSet, CStageEnvironment::kPassLights> expected{};
    for (SStageLightSet& record : expected) InitStageLightSet(record);
    environment_->BuildPassLights(frame_, expected.data());
    // One lit and one black point light, so each view should gather exactly one.
    Add();
    Add({0.0f, 0.0f, 0.0f, 1.0f});

    set_->Update(*environment_, frame_, views_);

    for (std::size_t v = 0; v < 2; ++v) {
        SCOPED_TRACE(v);
        for (std::size_t k = 0; k < kPassLightsPerView; ++k) {
            SCOPED_TRACE(k);
            const SPassLight& light = set_->passLights.lights[v][k];
            const bool black = expected[k].light0Color[0] == 0.0f && expected[k].light0Color[1] == 0.0f &&
                               expected[k].light0Color[2] == 0.0f;
            EXPECT_EQ(set_->passLights.counts[v][k], black ? 0 : 1);
            if (black) {
                EXPECT_EQ(light.color[3], 0.0f) << "a dropped light is zeroed";
                EXPECT_EQ(light.direction[1], 0.0f);
            } else {
                EXPECT_EQ(std::memcmp(light.direction, expected[k].light0Direction, sizeof light.direction), 0);
                EXPECT_EQ(std::memcmp(light.color, expected[k].light0Color, sizeof light.color), 0);
            }
        }
        // The ambient colours of both views share one array with eight entries per view. Entry i
        // of view v is at 8 * v + i, so group 3 of view 1 is at 11.
        for (std::size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(std::memcmp(set_->ambient[8 * v + i].data(), expected[i].ambient, sizeof expected[i].ambient), 0);
        }
        EXPECT_EQ(set_->pointLights.gatheredCount[v], 1) << "each view gathers the one lit light";
    }
    // Fixed values in addition to the loop, which takes its expectations from the environment and
    // would also pass if every group came out black.
    EXPECT_EQ(set_->passLights.counts[0][2], 0) << "the black group";
    EXPECT_EQ(set_->passLights.counts[0][3], 1);
    EXPECT_EQ(set_->passLights.lights[1][3].direction[2], 0.8f);
    EXPECT_EQ(set_->ambient[11][2], 0.3f);
}

// Repeats the fog calculation per view from the default fog, since the update starts from what
// Init left in the set.
TEST_F(StageRenderSetUpdateTest, ComputesEachViewsFogAndRecordForItsOwnCamera) {
    set_->Update(*environment_, frame_, views_);

    std::array<vhgl::S_FOG_PARAM, 2> expectedFog{};
    for (std::size_t v = 0; v < 2; ++v) {
        SCOPED_TRACE(v);
        InitDefaultStageFog(expectedFog[v]);
        // Each view uses a copy of the shared frame with its own eye and look-at point; everything
        // else in the frame is common to both.
        SStageEnvironmentFrame viewFrame = frame_;
        viewFrame.eye = views_[v].eye;
        viewFrame.lookAt = views_[v].lookAt;
        SStageFogSet record{};
        environment_->BuildFog(viewFrame, record, expectedFog[v]);
        for (const vhgl::S_FOG_PARAM& description : set_->fog[v]) EXPECT_TRUE(SameFog(description, expectedFog[v]));
        EXPECT_EQ(std::memcmp(&set_->envRecord[v], &record, sizeof record), 0);
    }
    // Without these two checks the test would also pass if both views got the same fog or if the
    // update left the defaults alone.
    EXPECT_FALSE(SameFog(set_->fog[0][0], set_->fog[1][0])) << "the fog follows each view's camera";
    EXPECT_FALSE(SameFog(set_->fog[0][0], DefaultFog()));
}

// The one set in the game heap.
class StageRenderSetHeapTest : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapRegion = 1 << 20;

    void SetUp() override {
        // aligned_alloc wants a size that is a multiple of the alignment, and 1 MiB is a multiple
        // of 64.
        region_ = std::aligned_alloc(64, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        startFree_ = GetGameHeap().FreeBytes();
    }
    // The order matters: the set goes first so that its block is back before the free bytes are
    // compared, and the heap is detached before the region under it is freed.
    void TearDown() override {
        DestroyStageRenderSet();
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_);
        GetGameHeap().Detach();
        std::free(region_);
    }

    void* region_ = nullptr;
    std::size_t startFree_ = 0;
};

TEST_F(StageRenderSetHeapTest, IsBuiltInTheGameHeapAndGivesItsBlockBack) {
    ASSERT_TRUE(CreateStageRenderSet());
    StageRenderSet* set = GetStageRenderSet();
    ASSERT_NE(set, nullptr);
    // An upper bound and not an exact figure, which leaves room for the heap's own bookkeeping
    // around the block.
    EXPECT_LE(GetGameHeap().FreeBytes() + sizeof(StageRenderSet), startFree_);
    EXPECT_EQ(set->ambient[0][0], 0.0f) << "built, not set up";
    EXPECT_EQ(set->pointLights.ringCount, 0u);

    // If the first set were not released here, the single destroy that follows would leave the
    // free bytes below their starting value.
    ASSERT_TRUE(CreateStageRenderSet()) << "a second build replaces the first";
    DestroyStageRenderSet();
    EXPECT_EQ(GetStageRenderSet(), nullptr);
    EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_);
    // Destroying with no set present must do nothing. TearDown relies on the same.
    DestroyStageRenderSet();
}

TEST_F(StageRenderSetHeapTest, WithoutRoomNoSetIsBuilt) {
    GetGameHeap().Detach();
    EXPECT_FALSE(CreateStageRenderSet());
    EXPECT_EQ(GetStageRenderSet(), nullptr);
    // TearDown compares the free bytes with the starting value, so the heap has to be back over
    // the same region by then.
    ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
}

TEST_F(StageRenderSetHeapTest, TheUnitFiguresUpdateRefreshesIt) {
    // The figures' update may run before any set exists and must simply pass over it.
    UpdateUnitModels();  // nothing to refresh yet
    ASSERT_TRUE(CreateStageRenderSet());
    StageRenderSet& set = *GetStageRenderSet();
    set.Init();
    UpdateUnitModels();
    // Init alone would leave the default fog, so a different one shows that the update reached the
    // set.
    EXPECT_FALSE(SameFog(set.fog[0][0], DefaultFog()));
    EXPECT_EQ(set.passLights.counts[0][0], 1) << "the sun";
}

// Without a lit terrain pass, the sky and its neighbours look along the
// set's sun, and along the environment's own sun while that is dark.
TEST_F(StageRenderSetHeapTest, TheMainLightFallsBackToTheSetsSun) {
    ASSERT_TRUE(CreateStageRenderSet());
    StageRenderSet& set = *GetStageRenderSet();
    set.Init();
    // Read while the set has no active sun, so this is the environment's own direction and the
    // value to fall back to.
    const std::array<float, 4> sun = GetViewSetMainLightDirection();

    set.passLights.lights[0][0] = SPassLight{{0.6f, -0.8f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    set.passLights.counts[0][0] = 1;
    EXPECT_EQ(GetViewSetMainLightDirection(), (std::array<float, 4>{0.6f, -0.8f, 0.0f, 0.0f}));
    // Only the count changes and the direction stays in the record, so it is the count that
    // decides whether the set's sun is used.
    set.passLights.counts[0][0] = 0;
    EXPECT_EQ(GetViewSetMainLightDirection(), sun);
}

}  // namespace
}  // namespace zorel::test
