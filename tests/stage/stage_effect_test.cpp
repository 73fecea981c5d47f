// The map's atmosphere effects: the long-lived effect chosen by zoom and season on the land map
// and by the camera's distance on a battle map, where it stands, its fade on a zoom change, the
// ambient effects every 150 frames near the ground, the cheap graphics quality that runs none,
// the part's start with the ground and its end with the stage, and the demo's effects at their
// kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/shared_services.h"
#include "data/game.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "stage/scenery/stage_effect.h"
#include "stage/terrain/terrain_grid.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/test_terrain.h"

namespace zorel::test {
namespace {

// Camera distances at each zoom level.
constexpr double kEffectTestLevel0 = 3000.0;
constexpr double kEffectTestLevel1 = 10000.0;
constexpr double kEffectTestLevel2 = 30000.0;
constexpr double kEffectTestLevel3 = 60000.0;
constexpr double kEffectTestLevel4 = 150000.0;
constexpr double kEffectTestLevel5 = 300000.0;
constexpr double kEffectTestLevel6 = 500000.0;

// The stage, its effect, the main view and the game data are shared by the whole process, so a
// test sets them up before it runs and resets them after. Two separate distances matter.
// SetDistance sets the camera controller's, which gives the zoom level on the land map. Look sets
// the eye's distance from the target, which places the long-lived effect and, on a battle map,
// also chooses it.
class StageEffectTest : public StageFixture {
protected:
    // The month and day count are read before SetSeason overwrites them, so that TearDown can put
    // them back. The fixed seed starts the random places from the same point in each test.
    void SetUp() override {
        StageFixture::SetUp();
        ResetPlayRender();
        keptMonth_ = GetGameData().state.startMonth;
        keptDays_ = GetGameData().state.dayCount;
        SetSeason(0);
        SetRandomSeed(12345);
        UseTerrain(false);
        // The camera at rest, looking at the middle of the grid from straight above.
        Look(30000.0f, 0.0f, 30000.0f, 20000.0f);
        SetDistance(kEffectTestLevel2);
    }
    void TearDown() override {
        CStage::ResetForTests();
        ResetPlayRender();
        terrain_.reset();
        GetGameData().state.startMonth = keptMonth_;
        GetGameData().state.dayCount = keptDays_;
        StageFixture::TearDown();
    }

    static CStage& stage() { return GetStage(); }
    static CStageEffect& effect() { return GetStage().stageEffect; }

    // A flat grid of 256 x 256 cells (64,000 units a side), the land map's or a battle map's, and
    // the effect started on it as the ground's read starts it.
    void UseTerrain(bool battle, std::uint8_t height = 0) {
        // Released first because Reset changes nothing on an effect that is already running, and
        // SetUp has started one before a test body begins.
        effect().Release();
        // Assigning the new grid alone would build it before the old one is destroyed; the reset
        // keeps the two from existing at once.
        terrain_.reset();
        terrain_ = std::make_unique<TestTerrain>(256, 256, height, battle);
        effect().desc = &stage().desc;
        // Release leaves the counter as it was, so it is cleared by hand; frames run on the last
        // grid would otherwise bring the first ambient effect forward.
        effect().spawnCounter = 0;
        effect().Reset();
    }
    // A season is three months counted from 0, so season 2 starts at month 6. With no days gone
    // by, the start month alone decides the season.
    static void SetSeason(int season) {
        GetGameData().state.dayCount = 0;
        GetGameData().state.startMonth = static_cast<std::uint8_t>(season * 3);
    }
    // Clearing both flags leaves the camera settled at the new distance. A test of a moving camera
    // has to set the flags itself, after calling this.
    static void SetDistance(double distance) {
        stage().cameraCtrl.distance = distance;
        stage().cameraCtrl.levelChanged = false;
        stage().cameraCtrl.distanceChanging = false;
    }
    // The view's target, and its eye that far straight above it.
    static void Look(float x, float y, float z, float above) {
        // With the same x and z for both points, the eye's distance from the target is exactly
        // `above`; a tenth of it is the effect's offset.
        CView& view = GetMainView();
        view.target = {x, y, z, 1.0f};
        view.eye = {x, y + above, z, 1.0f};
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) effect().Update(0.002f);
    }
    // The index of the one long-lived effect held (3 for none), with its kind checked.
    static int HeldIndex() {
        // `held` starts as the value for none, so the check in the loop passes for the first slot
        // found and fails for a second. With two held, the later index is returned.
        int held = CStageEffect::kNoEffectIndex;
        for (int i = 0; i < 3; ++i) {
            const CEffectSlot* slot = effect().slots[static_cast<std::size_t>(i)];
            if (slot == nullptr) continue;
            EXPECT_EQ(held, CStageEffect::kNoEffectIndex) << "one long-lived effect at a time";
            EXPECT_EQ(slot->kind, CStageEffect::kLongLivedKind);
            EXPECT_FALSE(slot->IsFree());
            EXPECT_EQ(slot->owner, &effect().slots[static_cast<std::size_t>(i)]) << "kept under its own handle";
            held = i;
        }
        return held;
    }

    std::unique_ptr<TestTerrain> terrain_;
    std::uint8_t keptMonth_ = 0;
    std::uint16_t keptDays_ = 0;
};

// Up to zoom level 3 the season decides: 0 and 1 give index 0, 2 and 3 give index 1. The choice is
// checked by itself and then through a frame, so a wrong choice can be told from a failed start.
TEST_F(StageEffectTest, TheLandMapTakesItsEffectByZoomAndSeason) {
    const struct {
        double distance;
        int season;
        int index;
    } cases[] = {
        {kEffectTestLevel0, 0, 0}, {kEffectTestLevel1, 1, 0}, {kEffectTestLevel2, 2, 1}, {kEffectTestLevel3, 3, 1},
        // The far level whatever the season; the overview and beyond show none.
        {kEffectTestLevel4, 0, 2}, {kEffectTestLevel4, 3, 2}, {kEffectTestLevel5, 1, 3}, {kEffectTestLevel6, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << ", season " << c.season);
        // The slots are emptied so that the case starts its own effect instead of testing the
        // change from the one before.
        effect().ReleaseSlots();
        SetSeason(c.season);
        SetDistance(c.distance);
        EXPECT_EQ(effect().SelectEffectIndex(), c.index);
        Frames(1);
        EXPECT_EQ(HeldIndex(), c.index);
        // It keeps running in its slot.
        const CEffectSlot* first = effect().slots[static_cast<std::size_t>(c.index % 3)];
        // Index 3 has no slot. Its remainder 0 points at slot 0, which HeldIndex has just found
        // empty, so the comparison then says that nothing started there during the five frames.
        Frames(5);
        EXPECT_EQ(effect().slots[static_cast<std::size_t>(c.index % 3)], first);
    }
}

TEST_F(StageEffectTest, TheLandMapEffectStandsBeforeTheTargetFacingAlongTheTurnAndFollowsIt) {
    // 20,000 from the target: a tenth of that along +x, on the ground's plane at y 0.
    Look(30000.0f, 700.0f, 30000.0f, 20000.0f);
    Frames(1);
    CEffectSlot* slot = effect().slots[0];
    ASSERT_NE(slot, nullptr);
    EXPECT_NEAR(slot->worldMatrix.m[3][0], 32000.0f, 0.5f);
    EXPECT_FLOAT_EQ(slot->worldMatrix.m[3][1], 0.0f);
    EXPECT_NEAR(slot->worldMatrix.m[3][2], 30000.0f, 0.5f);
    // From 5,000 above, a tenth is 500: the effect moves from x 32,000 to 10,500, and its z is the
    // target's.
    Look(10000.0f, 0.0f, 12000.0f, 5000.0f);
    Frames(1);
    ASSERT_EQ(effect().slots[0], slot) << "moved, not started again";
    EXPECT_NEAR(slot->worldMatrix.m[3][0], 10500.0f, 0.5f);
    EXPECT_NEAR(slot->worldMatrix.m[3][2], 12000.0f, 0.5f);
}

TEST_F(StageEffectTest, AtTheFarLevelTheEffectWandersWithinTheReachAroundTheTarget) {
    // The two distances do different jobs here: the zoom level picks index 2, and the eye's 20,000
    // gives the reach of 2,000.
    SetDistance(kEffectTestLevel4);
    Look(30000.0f, 0.0f, 30000.0f, 20000.0f);
    std::set<float> xs;
    for (int frame = 0; frame < 20; ++frame) {
        Frames(1);
        const CEffectSlot* slot = effect().slots[2];
        ASSERT_NE(slot, nullptr);
        // Half the reach (a tenth of 20,000) either way.
        EXPECT_LE(std::fabs(slot->worldMatrix.m[3][0] - 30000.0f), 1000.0f);
        EXPECT_LE(std::fabs(slot->worldMatrix.m[3][2] - 30000.0f), 1000.0f);
        EXPECT_FLOAT_EQ(slot->worldMatrix.m[3][1], 0.0f);
        xs.insert(slot->worldMatrix.m[3][0]);
    }
    // Asking for 20 different places would fail on two equal draws, which chance allows.
    EXPECT_GT(xs.size(), 10u) << "a new random place every frame";
}

// The limit lies between 33,000, which still shows none, and 33,100, which shows index 2.
TEST_F(StageEffectTest, ABattleMapShowsTheEffectOnlyFromFarOut) {
    UseTerrain(true);
    const struct {
        float distance;
        int index;
    } cases[] = {{5000.0f, 3}, {33000.0f, 3}, {33100.0f, 2}, {80000.0f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        effect().ReleaseSlots();
        Look(30000.0f, 0.0f, 30000.0f, c.distance);
        // The land map's zoom has no say on a battle map.
        SetDistance(kEffectTestLevel0);
        EXPECT_EQ(effect().SelectEffectIndex(), c.index);
        Frames(1);
        EXPECT_EQ(HeldIndex(), c.index);
    }
}

TEST_F(StageEffectTest, ABattleMapsEffectStandsOnTheGroundOrTheWaterWhicheverIsHigher) {
    const struct {
        const char* what;
        std::uint8_t ground;
        std::uint8_t water;
    } cases[] = {{"dry ground", 3, 0}, {"water over the ground", 1, 4}, {"ground over the water", 6, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseTerrain(true, c.ground);
        // The square under the effect's place, a tenth of 40,000 along +x from the target.
        terrain_->Coarse(34000 / 1000, 30000 / 1000) = c.water;
        Look(30000.0f, 0.0f, 30000.0f, 40000.0f);
        Frames(1);
        const CEffectSlot* slot = effect().slots[2];
        ASSERT_NE(slot, nullptr);
        // Asserted, because the heights below are read at this place and would mean nothing if the
        // effect stood elsewhere.
        ASSERT_NEAR(slot->worldMatrix.m[3][0], 34000.0f, 0.5f);
        const float x = slot->worldMatrix.m[3][0];
        const float z = slot->worldMatrix.m[3][2];
        // The surface comes from the terrain's own height functions, so the bytes of the case need
        // no conversion here. The effect stands about 47.5 above the higher of the two.
        const float surface = std::max(stage().desc.GetTerrainHeightAt(x, z), GetTerrainCellHeight(stage().desc, x, z));
        EXPECT_GT(surface, 0.0f);
        EXPECT_NEAR(slot->worldMatrix.m[3][1], surface + 50.0f - 2.4999237f, 0.01f);
        // Confirms that the water case really has water on top; with the ground higher there, it
        // would pass without testing the water.
        if (c.water > c.ground) {
            EXPECT_GT(GetTerrainCellHeight(stage().desc, x, z), stage().desc.GetTerrainHeightAt(x, z));
        }
    }
}

// Each round begins and ends with index 0 running: a camera flag clears it, a settled camera in
// season 3 starts index 1, and a jump without a flag returns to index 0.
TEST_F(StageEffectTest, AZoomChangeFadesTheEffectOutAndTheNewOneStartsOnceTheCameraSettles) {
    Frames(1);
    CEffectSlot* running = effect().slots[0];
    ASSERT_NE(running, nullptr);

    const struct {
        const char* what;
        bool levelChanged;
        bool distanceChanging;
    } moves[] = {{"the zoom level just changed", true, false}, {"the distance still changing", false, true}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        // Written directly, because SetDistance would clear both flags.
        stage().cameraCtrl.levelChanged = m.levelChanged;
        stage().cameraCtrl.distanceChanging = m.distanceChanging;
        Frames(1);
        EXPECT_EQ(HeldIndex(), CStageEffect::kNoEffectIndex);
        // Nothing plays here, so there is nothing to fade: the slot is let go at once.
        EXPECT_EQ(running->kind, kFreeEffectKind) << "its slot back with the render manager";
        EXPECT_EQ(running->owner, nullptr);
        Frames(30);
        EXPECT_EQ(HeldIndex(), CStageEffect::kNoEffectIndex) << "nothing starts while the camera moves";
        // Settled at another level and season: the new index starts.
        SetSeason(3);
        // Clearing the flags is what settles the camera. Level 3 in season 3 gives index 1, so a
        // restart of the old effect can't be mistaken for the new one.
        SetDistance(kEffectTestLevel3);
        Frames(1);
        ASSERT_EQ(HeldIndex(), 1);
        running = effect().slots[1];
        EXPECT_FALSE(running->fading);
        SetSeason(0);
        // No flag is raised this time, so a single frame both drops index 1 and starts index 0.
        SetDistance(kEffectTestLevel0);
        Frames(1);
        ASSERT_EQ(HeldIndex(), 0) << "a change of index without a move lets the old one go at once";
        running = effect().slots[0];
    }
}

TEST_F(StageEffectTest, ABattleMapKeepsItsEffectWhileTheLandCameraMoves) {
    UseTerrain(true);
    // 40,000 is past the battle map's limit, so index 2 runs. The flag that empties the slots on
    // the land map must leave this one alone.
    Look(30000.0f, 0.0f, 30000.0f, 40000.0f);
    Frames(1);
    CEffectSlot* running = effect().slots[2];
    ASSERT_NE(running, nullptr);
    stage().cameraCtrl.levelChanged = true;
    Frames(3);
    EXPECT_EQ(effect().slots[2], running);
    EXPECT_FALSE(running->fading);
}

TEST_F(StageEffectTest, AStoppedEffectIsStartedAgainInAFreshSlot) {
    Frames(1);
    CEffectSlot* first = effect().slots[0];
    ASSERT_NE(first, nullptr);
    // Stopped directly, not through the effect, which has to notice it on the next frame. The
    // handle is then read again from the array, since the new start need not use the slot `first`
    // points to.
    first->Stop();
    Frames(1);
    ASSERT_NE(effect().slots[0], nullptr);
    EXPECT_FALSE(effect().slots[0]->IsFree());
    EXPECT_EQ(effect().slots[0]->kind, CStageEffect::kLongLivedKind);
}

// The frames of a run of n at which an ambient effect started.
CEffectSlot* StageEffectLastPlayed() {
    // The counter stands one past the slot used last. Adding the ring's size before subtracting
    // keeps the unsigned value from dropping below zero: counter 0 gives the ring's last slot.
    CRenderManager& effects = *GetRenderManager();
    return effects.persistentRing[(effects.persistentCounter + kPersistentEffectSlots - 1) % kPersistentEffectSlots];
}

// Counts frames from 1 and notes those in which the ring's counter moved and the newest slot is an
// ambient one. If a long-lived effect starts in the same frame, the ambient one is seen because it
// comes second; the tests that fill the counter right after UseTerrain depend on that order.
std::vector<int> StageEffectAmbientFrames(int n) {
    std::vector<int> frames;
    for (int frame = 1; frame <= n; ++frame) {
        const std::uint32_t before = GetRenderManager()->persistentCounter;
        GetStage().stageEffect.Update(0.002f);
        CEffectSlot* last = StageEffectLastPlayed();
        if (GetRenderManager()->persistentCounter != before && last->kind == CStageEffect::kAmbientKind) {
            frames.push_back(frame);
        }
    }
    return frames;
}

// The counter takes 150 frames to fill, and the frame after that starts the effect and clears it.
// Starts are therefore 151 frames apart: 151, 302 and 453, with the next at 604, beyond the 500
// run here.
TEST_F(StageEffectTest, AnAmbientEffectStartsEvery150FramesNearTheGround) {
    const struct {
        const char* what;
        double distance;
        bool battle;
        std::vector<int> frames;
    } cases[] = {
        {"zoom level 0", kEffectTestLevel0, false, {151, 302, 453}},
        {"zoom level 1", kEffectTestLevel1, false, {151, 302, 453}},
        {"zoom level 2", kEffectTestLevel2, false, {151, 302, 453}},
        {"zoom level 3", kEffectTestLevel3, false, {}},
        {"a battle map", kEffectTestLevel0, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseTerrain(c.battle);
        SetDistance(c.distance);
        Look(30000.0f, 0.0f, 30000.0f, 5000.0f);
        EXPECT_EQ(StageEffectAmbientFrames(500), c.frames);
    }
}

TEST_F(StageEffectTest, TheCounterTowardsTheNextAmbientEffectWaitsAtFarZoomsAndStartsOverWithTheGround) {
    Frames(100);
    SetDistance(kEffectTestLevel3);
    Frames(400);
    SetDistance(kEffectTestLevel2);
    // 100 frames counted at level 2 and 400 not counted at level 3 leave 50 to fill the counter,
    // and the 51st starts the effect.
    EXPECT_EQ(StageEffectAmbientFrames(60), std::vector<int>{51}) << "the 100 frames before still count";

    // After the start at frame 51 the counter holds 9, and these frames bring it to 109. Were it
    // kept, the next start would come at frame 42 instead of 151.
    Frames(100);
    // A new ground read clears the counter.
    const std::string ground = StageHeader("CGTS", "0010") + GroundSectionBytes(1440, 1120);
    terrain_.reset();
    stage().desc.Init();
    stage().stageData.Allocate();
    ASSERT_TRUE(stage().ReadGround(reinterpret_cast<const std::uint8_t*>(ground.data()),
                                   static_cast<std::uint32_t>(ground.size())));
    EXPECT_EQ(effect().desc, &stage().desc);
    EXPECT_EQ(effect().active, 1);
    SetDistance(kEffectTestLevel2);
    EXPECT_EQ(StageEffectAmbientFrames(160), std::vector<int>{151});
}

// The radius is the camera controller's distance, limited to 2,000: 1,200 stays 1,200 and 10,000
// becomes 2,000. The eye is 3,000 above the target in all four cases, so the second shows that the
// eye's distance is not what counts.
TEST_F(StageEffectTest, AnAmbientEffectStartsAboveTheGroundWithinItsRadiusInsideTheMap) {
    const struct {
        const char* what;
        float x;
        float z;
        double distance;
        float radius;
    } cases[] = {
        {"in the middle", 30000.0f, 30000.0f, kEffectTestLevel1, 2000.0f},
        {"close in, the camera's distance", 30000.0f, 30000.0f, 1200.0, 1200.0f},
        {"at the map's corner", 0.0f, 0.0f, kEffectTestLevel0, 2000.0f},
        {"past the far corner", 70000.0f, 70000.0f, kEffectTestLevel0, 2000.0f},
    };
    UseTerrain(false, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetDistance(c.distance);
        Look(c.x, 0.0f, c.z, 3000.0f);
        // The place is random, so a case is tried 20 times. Filling the counter makes the next
        // frame start an effect without running 150 frames first.
        for (int round = 0; round < 20; ++round) {
            effect().spawnCounter = CStageEffect::kSpawnCounterFull;
            ASSERT_EQ(StageEffectAmbientFrames(1), std::vector<int>{1});
            const CEffectSlot* slot = StageEffectLastPlayed();
            const float x = slot->worldMatrix.m[3][0];
            const float z = slot->worldMatrix.m[3][2];
            EXPECT_GE(x, 0.0f);
            EXPECT_LE(x, 64000.0f);
            EXPECT_GE(z, 0.0f);
            EXPECT_LE(z, 64000.0f);
            // The radius is measured from the target held inside the map: (70,000, 70,000) counts
            // as (64,000, 64,000). One unit more allows for rounding.
            const float tx = std::fmin(std::fmax(c.x, 0.0f), 64000.0f);
            const float tz = std::fmin(std::fmax(c.z, 0.0f), 64000.0f);
            EXPECT_LE(std::hypot(x - tx, z - tz), c.radius + 1.0f);
            const float ground = stage().desc.GetTerrainHeightAt(x, z);
            EXPECT_GE(slot->worldMatrix.m[3][1], ground + 100.0f);
            EXPECT_LT(slot->worldMatrix.m[3][1], ground + 200.0f);
            EXPECT_EQ(slot->owner, nullptr) << "a one-off effect is kept by nobody";
        }
    }
}

TEST_F(StageEffectTest, AnAmbientEffectIsTwiceItsSizeAtZoomLevelOneOnly) {
    const struct {
        double distance;
        float scale;
    } cases[] = {{kEffectTestLevel0, 1.0f}, {kEffectTestLevel1, 2.0f}, {kEffectTestLevel2, 1.0f}};
    UseTerrain(false, 2);
    for (const auto& c : cases) {
        SetDistance(c.distance);
        Look(30000.0f, 0.0f, 30000.0f, 3000.0f);
        effect().spawnCounter = CStageEffect::kSpawnCounterFull;
        ASSERT_EQ(StageEffectAmbientFrames(1), std::vector<int>{1}) << c.distance;
        const vhgl::S_MATRIX& m = StageEffectLastPlayed()->worldMatrix;
        // Turning a matrix leaves the lengths of its rows unchanged, so the first three rows give
        // the scale whichever way the effect faces.
        for (int row = 0; row < 3; ++row) {
            const float length = std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
            EXPECT_NEAR(length, c.scale, 1e-4f) << c.distance << " row " << row;
        }
    }
}

TEST_F(StageEffectTest, GraphicsQualityTwoRunsNoEffectAndStopsTheRunningOne) {
    Frames(1);
    CEffectSlot* running = effect().slots[0];
    ASSERT_NE(running, nullptr);
    // SetQuality itself stops the effect: the slot is checked before another frame has run.
    effect().SetQuality(2);
    EXPECT_EQ(HeldIndex(), CStageEffect::kNoEffectIndex);
    EXPECT_TRUE(running->IsFree()) << "stopped";
    EXPECT_FALSE(running->fading);
    const std::uint32_t played = GetRenderManager()->persistentCounter;
    // 400 frames reach past two ambient starts, at 151 and 302.
    EXPECT_EQ(StageEffectAmbientFrames(400), std::vector<int>{}) << "no ambient effect";
    EXPECT_EQ(HeldIndex(), CStageEffect::kNoEffectIndex) << "no long-lived one";
    EXPECT_EQ(GetRenderManager()->persistentCounter, played) << "nothing started at all";

    // Out-of-range qualities change nothing; 0 and 1 run them again.
    for (int quality : {-1, 3}) {
        // Quality 2 still holds here, so a value taken as 0 or 1 would bring index 0 back in the
        // next frame.
        effect().SetQuality(quality);
        Frames(1);
        EXPECT_EQ(HeldIndex(), CStageEffect::kNoEffectIndex) << quality;
    }
    for (int quality : {1, 0}) {
        // Going through 2 empties the slots, so the effect found afterwards is a new start and not
        // one left by the round before.
        effect().SetQuality(2);
        effect().SetQuality(quality);
        Frames(1);
        EXPECT_EQ(HeldIndex(), 0) << quality;
    }
}

TEST_F(StageEffectTest, ItRunsFromTheGroundsReadUntilTheStageIsReleased) {
    Frames(1);
    CEffectSlot* running = effect().slots[0];
    ASSERT_NE(running, nullptr);
    effect().Reset();
    EXPECT_EQ(effect().slots[0], running) << "a second start while running changes nothing";
    // A value to look for later: neither Release nor the 200 inactive frames may change it.
    effect().spawnCounter = 200;
    effect().Release();
    EXPECT_EQ(effect().active, 0);
    EXPECT_EQ(HeldIndex(), CStageEffect::kNoEffectIndex);
    EXPECT_TRUE(running->IsFree());
    EXPECT_EQ(effect().elapsed, 0.0f);
    const std::uint32_t played = GetRenderManager()->persistentCounter;
    Frames(200);
    EXPECT_EQ(GetRenderManager()->persistentCounter, played) << "inactive: nothing starts";
    EXPECT_EQ(effect().spawnCounter, 200);
    effect().Reset();
    Frames(1);
    EXPECT_EQ(HeldIndex(), 0);

    // Without a terrain description there is nothing to place on.
    effect().Release();
    effect().desc = nullptr;
    effect().Reset();
    Frames(200);
    EXPECT_EQ(HeldIndex(), CStageEffect::kNoEffectIndex);
}

TEST_F(StageEffectTest, NoSlotMeansNoEffectAndNoHarm) {
    // With the ring full both kinds of start fail. A failure isn't final: the first frame after
    // the ring is emptied tries again.
    rings_->FillPersistent();
    Frames(400);
    EXPECT_EQ(HeldIndex(), CStageEffect::kNoEffectIndex);
    rings_->EmptyPersistent();
    Frames(1);
    EXPECT_EQ(HeldIndex(), 0);
}

TEST_F(StageEffectTest, TheDemoPackHoldsTheMapsEffectsAtTheirKinds) {
    std::string error;
    ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
    ASSERT_TRUE(InitDataArchive());
    constexpr int kEffectsEntry = 1070;
    const std::uint32_t size = GetArchiveEntrySize(kEffectsEntry);
    void* loaded = size != 0 ? LoadArchiveEntry(kEffectsEntry, nullptr, 0, 0) : nullptr;
    ASSERT_NE(loaded, nullptr);
    // The bytes are copied and the heap block freed at once, so a failing assertion further down,
    // which returns from the test, leaves nothing allocated.
    const std::string pack(static_cast<const char*>(loaded), size);
    GameHeapFree(loaded);
    // A read past the end gives 0, so a pack cut short fails a check instead of reading outside
    // the string.
    const auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        if (at + 4 <= pack.size()) std::memcpy(&v, pack.data() + at, 4);
        return v;
    };
    ASSERT_GT(word(0), 240u);
    // After the count come pairs of offset and size, eight bytes to a kind: kind 234 has its
    // offset at 1,876 and its size at 1,880. substr shortens a length that runs past the end, but
    // throws if the offset lies beyond it.
    const auto item = [&](int kind) { return pack.substr(word(4 + 8 * std::size_t(kind)), word(8 + 8 * std::size_t(kind))); };
    for (int kind : {232, 234, 236, 237, 238, 239, 240}) {
        SCOPED_TRACE(kind);
        const std::string effectFile = item(kind);
        ASSERT_GE(effectFile.size(), 4u);
        EXPECT_EQ(effectFile.substr(0, 4), "XF1G") << "an effect file";
    }
    // The long-lived mist is the one the file places as its second kind.
    EXPECT_EQ(item(234), item(237));
    EXPECT_EQ(item(236), item(238));
    // These two keep their places in the table with a size of 0, so the kinds after them keep
    // their numbers.
    for (int kind : {233, 235}) EXPECT_TRUE(item(kind).empty()) << kind;
}

}  // namespace
}  // namespace zorel::test
