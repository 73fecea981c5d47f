// The flights of a battle: their parabola and clocks, the siege landing, the limit of flights in
// the air, and the arrows' quads with their fading trail.
#include "battle/war_projectiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>

#include "battle/battle_records.h"
#include "data/battle.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "tests/support/effect_rings.h"

namespace zorel::test {
namespace {

// Checks flights at two levels: a lone CBullet is driven with explicit clock readings, and a
// manager is stepped frame by frame so that launches, clocks, effects and line quads run together.
// Launch fills a flight slot, and Step advances the clocks, moves the flights and leaves the
// arrows' quads in the line batch, so the tests read positions and quads only after stepping. A
// launch given an effect kind is a siege shot, and one given -1 is an arrow. Siege results are
// read back from the battle record.
class WarProjectilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = std::make_unique<CWarProjectileManager>();
        manager_->OpenLineBatch(CWarProjectileManager::kBatchPoints, CWarProjectileManager::kBatchIndices);
        // The record is a single global, so a task row left by one test would show up in the next.
        GetBattleRecord().Clear();
    }
    void TearDown() override { GetBattleRecord().Clear(); }
    std::unique_ptr<CWarProjectileManager> manager_;
};

TEST_F(WarProjectilesTest, AFlightOfOneSecondRisesAtAThousandAndComesDownAtItsEnd) {
    CBullet b;
    // The distance of 1200 at speed 1200 gives one second. The clock counts milliseconds and the
    // flight starts at 30, so each later reading is 30 plus the time flown.
    b.Setup({0.0f, 0.0f, 0.0f}, {1200.0f, 0.0f, 0.0f}, 1200.0f, 1000.0f, 30, 600, -1, -1);
    EXPECT_FLOAT_EQ(b.flightTime, 1.0f);
    EXPECT_FLOAT_EQ(b.launchSpeed, 1000.0f);
    b.Update(30);
    EXPECT_FLOAT_EQ(b.position.x, 0.0f) << "the launch frame only looks ahead";
    EXPECT_GT(b.step.x, 0.0f);
    EXPECT_GT(b.step.y, 0.0f);
    // Half way, at 500 ms: to rise at 1000 and be down again after one second takes a fall of 2000
    // per second squared, so the height is 1000 * 0.5 - 0.5 * 2000 * 0.25 = 250.
    b.Update(530);
    EXPECT_FLOAT_EQ(b.position.x, 600.0f);
    EXPECT_FLOAT_EQ(b.position.y, 250.0f);
    b.Update(1030);
    EXPECT_NEAR(b.position.y, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(b.position.x, 1200.0f);
    // Start 30, flight 1000 and linger 600 end at 1630; this reading is one past it.
    b.Update(1030 + 601);
    EXPECT_FALSE(b.InUse()) << "ended after its linger";
}

TEST_F(WarProjectilesTest, ASiegeShotLandsOnceAndItsRowIsClearedAtTheEnd) {
    CBattle& battle = GetBattleRecord();
    // Any value but -1 will do here, so that the -1 found at the end must have been written by the
    // flight.
    battle.tasks[7].values[6] = 120;
    ASSERT_TRUE(manager_->Launch({0.0f, 0.0f, 0.0f}, {1200.0f, 0.0f, 0.0f}, 1.0f, false, 5, 7, -1.0f, 1.0f));
    int landings = 0;
    // The landing mark is back at 0 once the flight has ended, so it has to be sampled after every
    // step. The bound of 80 turns a flight that never ends into a failed check instead of a hang.
    for (int f = 0; f < 80 && manager_->CountFlying() > 0; ++f) {
        manager_->Step(1);
        if (battle.tasks[7].head[1] != 0 && landings == 0) ++landings;
    }
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(manager_->CountFlying(), 0);
    EXPECT_EQ(battle.tasks[7].values[6], -1) << "no shot in the air";
    EXPECT_EQ(battle.tasks[7].head[1], 0);
}

// A siege shot carries its effect from its first step: the effect's slot is the flight's, placed at
// the shot and turned along its step as it flies, and let go when the flight ends. Arrows start
// none.
TEST_F(WarProjectilesTest, AShotCarriesItsEffectAlongItsFlightAndLetsItGoAtTheEnd) {
    EffectRings rings;
    ASSERT_TRUE(rings.Ready());
    // Counts over both rings, so the test does not depend on which of them holds the effect.
    auto slotsOf = [&rings](int kind) {
        int n = 0;
        for (const CEffectSlot* slot : rings.Manager().persistentRing) n += slot->kind == kind ? 1 : 0;
        for (const CEffectSlot* slot : rings.Manager().oneShotRing) n += slot->kind == kind ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(manager_->Launch({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2400.0f}, 0.5f, false, 169, 3, -1.0f, 1.0f));
    ASSERT_TRUE(manager_->Launch({0.0f, 0.0f, 0.0f}, {2400.0f, 0.0f, 0.0f}, 0.5f, false, -1, -1, -1.0f, 1.0f));
    const CBullet& shot = manager_->flights[0];
    manager_->Step(1);
    ASSERT_NE(shot.effectHandle, nullptr) << "started at launch";
    // Ownership is tied to the address of the flight's handle field, not to the pointer stored in
    // it.
    EXPECT_TRUE(shot.effectHandle->IsOwnedBy(&shot.effectHandle));
    EXPECT_EQ(shot.effectHandle->kind, 169);
    EXPECT_EQ(shot.effectHandle->layer, 0);
    EXPECT_EQ(manager_->flights[1].effectHandle, nullptr) << "an arrow has none";
    // Kept apart because the flight's handle is null after the end, while the slot itself must
    // still be checked as free.
    const CEffectSlot* slot = shot.effectHandle;
    for (int f = 0; f < 20; ++f) manager_->Step(1);
    EXPECT_EQ(shot.effectHandle, slot) << "the same slot all the flight";
    EXPECT_EQ(slotsOf(169), 1);
    const vhgl::S_MATRIX& m = slot->worldMatrix;
    EXPECT_FLOAT_EQ(m.m[3][2], shot.position.z) << "it moves with the shot";
    EXPECT_FLOAT_EQ(m.m[3][1], shot.position.y);
    EXPECT_GT(shot.position.y, 0.0f);
    // The shot flies along z with x at 0, so y and z alone give the length of its step. Row 3 of
    // the matrix holds the position and row 2 the forward axis.
    const float l = std::sqrt(shot.step.y * shot.step.y + shot.step.z * shot.step.z);
    EXPECT_NEAR(m.m[2][1], shot.step.y / l, 1e-4f) << "its forward axis along the flight";
    EXPECT_NEAR(m.m[2][2], shot.step.z / l, 1e-4f);
    for (int f = 0; f < 200 && shot.InUse(); ++f) manager_->Step(1);
    ASSERT_FALSE(shot.InUse());
    EXPECT_EQ(shot.effectHandle, nullptr);
    EXPECT_TRUE(slot->IsFree()) << "its slot freed with the flight";
    EXPECT_EQ(slotsOf(169), 0);

    // A battle cleared with a shot in the air lets its effect go as well.
    ASSERT_TRUE(manager_->Launch({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2400.0f}, 0.5f, false, 170, -1, -1.0f, 1.0f));
    manager_->Step(1);
    ASSERT_EQ(slotsOf(170), 1);
    // The rings are local to this test and are destroyed before the fixture's manager, so the
    // effect is let go while they still exist.
    manager_->Clear();
    EXPECT_EQ(slotsOf(170), 0);
}

TEST_F(WarProjectilesTest, ShotsStopWithTheBattleWhileArrowsFlyOn) {
    manager_->Step(0);
    EXPECT_EQ(manager_->clocks[0], 0u);
    EXPECT_EQ(manager_->clocks[1], 30u);
    // The argument scales only the first clock: 2 adds 60 to it, while the second gains its usual
    // 30 and goes from 30 to 60.
    manager_->Step(2);
    EXPECT_EQ(manager_->clocks[0], 60u);
    EXPECT_EQ(manager_->clocks[1], 60u);
    // A flight launched while its clock reads 0 still flies.
    auto owned = std::make_unique<CWarProjectileManager>();
    CWarProjectileManager& fresh = *owned;
    fresh.OpenLineBatch(64, 128);
    ASSERT_TRUE(fresh.Launch({0.0f, 0.0f, 0.0f}, {1200.0f, 0.0f, 0.0f}, 1.0f, false, 5, -1, -1.0f, 1.0f));
    EXPECT_EQ(fresh.flights[0].startTime, 0);
    EXPECT_EQ(fresh.CountFlying(), 1);
    // No step has run since the first launch, so this one also starts at 0. A start time of 0
    // therefore cannot stand for a free slot, or the count would stay at 1.
    ASSERT_TRUE(fresh.Launch({0.0f, 0.0f, 0.0f}, {1200.0f, 0.0f, 0.0f}, 1.0f, false, 5, -1, -1.0f, 1.0f));
    EXPECT_EQ(fresh.CountFlying(), 2) << "and its slot is not handed out again";
    fresh.Step(1);
    EXPECT_GT(fresh.flights[0].position.x, 0.0f);
}

// With a flight time of 0, dividing the elapsed time by it would give NaN at the launch reading
// and infinity after it. The height must stay at 10, and the linger still applies: 30 + 0 + 600 =
// 630, which 700 has passed.
TEST_F(WarProjectilesTest, AFlightOfNoLengthLandsAtOnce) {
    CBullet b;
    b.Setup({500.0f, 10.0f, 500.0f}, {500.0f, 10.0f, 500.0f}, 1200.0f, 1000.0f, 30, 600, -1, -1);
    EXPECT_FLOAT_EQ(b.flightTime, 0.0f);
    b.Update(30);
    b.Update(60);
    EXPECT_FALSE(std::isnan(b.position.y));
    EXPECT_FLOAT_EQ(b.position.y, 10.0f);
    b.Update(700);
    EXPECT_FALSE(b.InUse());
}

TEST_F(WarProjectilesTest, TheThousandAndTwentyFifthFlightFailsAndTheQuadsStopAtTheBatch) {
    // Fills every slot. The long distance keeps the arrows in the air through the 30 steps below,
    // so they ask for more quads than the batch can hold.
    for (int k = 0; k < CWarProjectileManager::kFlights; ++k) {
        ASSERT_TRUE(manager_->Launch({0.0f, 0.0f, static_cast<float>(k)}, {12000.0f, 0.0f, static_cast<float>(k)}, 1.0f, false, -1, -1,
                                     -1.0f, 1.0f));
    }
    EXPECT_FALSE(manager_->Launch({0.0f, 0.0f, 0.0f}, {1200.0f, 0.0f, 0.0f}, 1.0f, false, -1, -1, -1.0f, 1.0f));
    for (int f = 0; f < 30; ++f) manager_->Step(1);
    // 4096 / 6 leaves 682 whole quads, which use 4092 points; the last four stay empty because a
    // quad is never split.
    EXPECT_EQ(manager_->line.QuadCount(), 682) << "4096 points of six corners a quad";
}

TEST_F(WarProjectilesTest, AnArrowsTrailFadesAndIsCutAtItsLaunch) {
    ASSERT_TRUE(manager_->Launch({0.0f, 0.0f, 0.0f}, {12000.0f, 0.0f, 0.0f}, 1.0f, false, -1, -1, -1.0f, 1.0f));
    // 60 ms into the flight: the head only (its tail at 10 ms), no trail segment before launch.
    manager_->Step(1);
    manager_->Step(1);
    EXPECT_EQ(manager_->line.QuadCount(), 1);
    // Brings the flight to 32 steps, or 960 ms.
    for (int f = 0; f < 30; ++f) manager_->Step(1);
    ASSERT_EQ(manager_->line.QuadCount(), 14);
    // Corners share alphas, so a set reduces them to the distinct levels; a count of 1 below means
    // only that the level occurs.
    std::set<std::uint32_t> alphas;
    for (const CArrowLine::Point& p : manager_->line.points) alphas.insert(p.colour >> 24);
    // The levels fit 192 falling by fifteenths with the fraction dropped: 14/15 gives 179 (0xB3),
    // 13/15 gives 166 and 1/15 gives 12.
    for (std::uint32_t a : {0xC0u, 0xB3u, 166u, 12u}) EXPECT_EQ(alphas.count(a), 1u) << a;
    EXPECT_EQ(manager_->line.points[0].colour & 0xFFFFFFu, 0xC0C0C0u);
    // Averaging the two points cancels their offset to either side, so the check does not depend
    // on the line's width.
    EXPECT_NEAR((manager_->line.points[0].y + manager_->line.points[1].y) * 0.5f, manager_->flights[0].position.y + 100.0f, 1e-2f)
        << "the head's two points either side of the arrow, raised by 100";
}

}  // namespace
}  // namespace zorel::test
