// The fire zones of a battle on the synthetic stage: the fixed tables and links, when each stage
// lights, how the wind's strength limits the spread, the burning window, the fire counters of the
// cells, and a zone brought back from the battle record.
#include "battle/war_effect_chains.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "battle/war_effect_slots.h"
#include "battle/war_field_grid.h"
#include "battle/war_objects.h"
#include "data/battle.h"
#include "march/battle_record_fields.h"
#include "render/effect_kind_table.h"
#include "render/render_manager.h"
#include "tests/battle/war_grid_fixture.h"
#include "tests/support/effect_rings.h"

namespace zorel::test {
namespace {

namespace ec = effect_chain;

// Turns the filled part of the output array into a vector, so a whole list can be compared at
// once. The optional count says how many of the leading entries are parents; the rest are
// neighbours.
std::vector<int> Links(int d, int p, int* parents = nullptr) {
    std::array<int, 16> out{};
    const int n = ec::GetPointLinks(d, p, out, parents);
    return {out.begin(), out.begin() + n};
}

TEST(EffectChainTables, TheStagesAndTheFanStartsArePinned) {
    // Columns are first point, last point, threshold and required wind strength. The ranges join
    // without a gap from 0 to 33, which makes 7 + 12 + 5 + 5 + 5 = 34 points, and each point
    // belongs to exactly one stage.
    static constexpr std::array<std::array<int, 4>, 5> kStages{{{0, 6, 60, 0}, {7, 18, 180, 0}, {19, 23, 600, 1}, {24, 28, 900, 2}, {29, 33, 1200, 3}}};
    for (std::size_t s = 0; s < kStages.size(); ++s) {
        const ec::SStage& t = ec::kStageTable[s];
        EXPECT_EQ((std::array<int, 4>{t.first, t.last, t.threshold, t.requiredStrength}), kStages[s]) << "stage " << s;
        EXPECT_EQ(t.strict, s >= 2) << "stage " << s;
    }
    // One entry for each of the 16 winds, naming the outer ring point where the links to the first
    // fan begin. The outer ring is 7 to 18, so the values count down and go from 7 round to 18.
    EXPECT_EQ(ec::kFanLinkStart, (std::array<int, 16>{11, 11, 10, 9, 8, 8, 7, 18, 17, 17, 16, 15, 14, 14, 13, 12}));
}

// The order in a list carries meaning, since only the count separates parents from neighbours.
// Point 8 has parents 1 and 2, then neighbours 7 and 9; a sorted list would lose that.
TEST(EffectChainTables, EachPointsParentsComeFirstThenItsNeighbours) {
    struct Case {
        int d;
        int p;
        int parents;
        std::vector<int> links;
    };
    const std::vector<Case> cases{
        {0, 0, 0, {1, 2, 3, 4, 5, 6}},
        {0, 1, 1, {0, 7, 18, 8, 6, 2}},
        // An outer point between two inner ones has both as parents.
        {0, 8, 2, {1, 2, 7, 9}},
        {0, 7, 1, {1, 18, 8}},
        // Wind 0 (s 0): outer point 11 (the fan start) links on to 19, 12 to 19 and 20.
        {0, 11, 1, {3, 10, 12, 19}},
        {0, 12, 2, {3, 4, 11, 13, 19, 20}},
        {0, 17, 1, {6, 16, 18}},
        {0, 19, 1, {17, 20, 24}},
        {0, 22, 2, {8, 9, 21, 23, 27, 28}},
        // Wind 1 (s 1): the first fan has no parents.
        {1, 19, 0, {20, 24}},
        {0, 26, 1, {21, 25, 27, 30, 31, 32}},
        {0, 27, 2, {21, 22, 26, 28, 32, 33}},
        {0, 28, 2, {22, 23, 27, 33}},
        {0, 24, 2, {19, 20, 25, 29}},
        {0, 31, 1, {26}},
        {0, 32, 2, {26, 27}},
        {0, 33, 2, {27, 28}},
    };
    for (const Case& c : cases) {
        // Starts at -1, which is no valid count, so a call that does not write the number fails
        // the comparison.
        int parents = -1;
        EXPECT_EQ(Links(c.d, c.p, &parents), c.links) << "wind " << c.d << " point " << c.p;
        EXPECT_EQ(parents, c.parents) << "wind " << c.d << " point " << c.p;
    }
    // Winds run from 0 to 15 and points from 0 to 33; the first value past either end gives an
    // empty list.
    EXPECT_TRUE(Links(16, 0).empty());
    EXPECT_TRUE(Links(0, 34).empty());
}

TEST(EffectChainTables, EveryParentOfALaterFansPointListsThePointAmongItsLinks) {
    // In the second and third fans a fire spreads from a lit parent of the fan before: a parent
    // that does not link back to the point would light it without ever counting it as its
    // neighbour.
    for (int d = 0; d < 16; ++d) {
        // 24 is the first point of the second fan. The first fan is left out because its points
        // hang on the outer ring, and some, such as 19 in wind 1, have no parent at all.
        for (int p = 24; p < ec::kPoints; ++p) {
            int parents = 0;
            const std::vector<int> links = Links(d, p, &parents);
            for (int i = 0; i < parents; ++i) {
                // Parents take the first places of the list, so index i below the count is always
                // one. In wind 0, for instance, point 24 has 19 as a parent, and 19 lists 24 among
                // its own links.
                const std::vector<int> back = Links(d, links[static_cast<std::size_t>(i)]);
                EXPECT_NE(std::find(back.begin(), back.end(), p), back.end())
                    << "wind " << d << ": point " << p << " has parent " << links[static_cast<std::size_t>(i)] << " which does not link to it";
            }
        }
    }
}

TEST(EffectChainTables, ThePointsLieOnTwoRingsAndThreeFansDownWind) {
    // Ring and fan points share one array with the numbering of the stage table.
    std::array<vhgl::S_VECTOR4, ec::kPoints> p{};
    // Wind 4 blows along +x: the fans' centres lie 750, 1500 and 2250 along x, each fan 1500
    // beyond its centre.
    ec::LayoutPoints({1000.0f, 5.0f, 2000.0f, 1.0f}, 4, p);
    auto at = [&p](int i, float x, float z) {
        EXPECT_NEAR(p[static_cast<std::size_t>(i)].x, x, 0.05f) << "point " << i;
        EXPECT_NEAR(p[static_cast<std::size_t>(i)].z, z, 0.05f) << "point " << i;
    };
    // The inner ring lies 750 out in steps of 60 degrees: point 1 is at +z and point 4, three
    // steps on, opposite. The outer ring lies 1500 out in steps of 30, which puts point 10, three
    // steps after 7, on +x.
    at(0, 1000.0f, 2000.0f);
    at(1, 1000.0f, 2750.0f);
    at(4, 1000.0f, 1250.0f);
    at(7, 1000.0f, 3500.0f);
    at(10, 2500.0f, 2000.0f);
    // Points 21, 26 and 31 are the middles of the three fans and lie straight down wind from the
    // origin.
    at(21, 1000.0f + 750.0f + 1500.0f, 2000.0f);
    at(26, 1000.0f + 1500.0f + 1500.0f, 2000.0f);
    at(31, 1000.0f + 2250.0f + 1500.0f, 2000.0f);
    // 1.0471976 is a third of pi, or 60 degrees. Point 29 is two places from the middle of its
    // fan, so neighbours in a fan are 30 degrees apart.
    at(29, 1000.0f + 2250.0f + 1500.0f * std::cos(1.0471976f), 2000.0f + 1500.0f * std::sin(1.0471976f));
}

class WarEffectChainsTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        ASSERT_TRUE(rings_.Ready());
        // Only a continuous kind can be kept as a placed effect, so the kinds used by the fire are
        // marked as such. Without the flag no chain would get its effects.
        for (const int k : {133, 134, 135, 136}) rings_.Manager().kinds[static_cast<std::size_t>(k)].flags |= kEffectKindContinuous;
        // The chains are available only once the effect slots exist, so this call has to precede
        // the lookup.
        CreateWarEffectSlots();
        chains_ = GetWarEffectChains();
        ASSERT_NE(chains_, nullptr);
        for (int c = 0; c < CWarEffectChains::kChains; ++c) chains_->ResetChain(c, false);
        // Together with wind strength 3, the highest any stage asks for, this ground lets a fire
        // reach all 34 points. Tests that need less change one of the two.
        Ground(BattleTerrain::kGround2);
        Wind(0, 3);
    }
    void TearDown() override {
        // The chains are cleared while the slots that hold their effects still exist.
        for (int c = 0; c < CWarEffectChains::kChains; ++c) chains_->ClearChain(c);
        DestroyWarEffectSlots();
        WarGridTest::TearDown();
    }
    void Ground(int terrain) { PaintBlock(0, 0, kCells - 1, kCells - 1, terrain); }
    void Wind(int d, int level) { battle_field::SetWind(world_.Game().battle, d, level); }
    // The duration is turned into steps at 1800 to one, so the default of 10 ends at step 18000
    // and a duration of 1 at step 1800.
    int Start(float duration = 10.0f, int owner = 1) { return chains_->Start({kOrigin, 0.0f, kOrigin, 1.0f}, owner, duration); }
    // Advances the chain by calls of `steps` until its elapsed steps reach `until`.
    void AdvanceTo(int chain, int until, int steps = 10) {
        while (chains_->IsActive(chain) && chains_->GetChain(chain)->elapsed < until) chains_->Advance(chain, static_cast<std::uint32_t>(steps));
    }
    // Both bounds are included, so 7 to 18 counts the whole outer ring.
    [[nodiscard]] int LitCount(int chain, int first = 0, int last = ec::kPoints - 1) const {
        int n = 0;
        for (int p = first; p <= last; ++p) n += chains_->IsLit(chain, p) ? 1 : 0;
        return n;
    }
    // Counts the cells with a counter above 0, not the sum of the counters, so 0 means that every
    // mark has been taken back.
    [[nodiscard]] int MarkedCells() {
        int n = 0;
        for (const std::uint8_t v : world_.Game().battle.cells) n += v != 0 ? 1 : 0;
        return n;
    }

    static constexpr float kOrigin = 16000.0f;
    EffectRings rings_;
    CWarEffectChains* chains_ = nullptr;
};

TEST_F(WarEffectChainsTest, AStartLightsTheOriginAndInnerRingAndMarksTheCellsRound) {
    const int c = Start(10.0f, 1);
    ASSERT_EQ(c, 0);
    const BattlePlanRecord& r = *GetWarZoneRecord(c);
    EXPECT_EQ(r.head, 1);
    EXPECT_EQ(r.valueB, 18000);
    // The record keeps the origin only as a cell index, which matters when a zone is brought back
    // from it.
    EXPECT_EQ(static_cast<int>(r.word), WorldToCellIndex(kOrigin, kOrigin));
    EXPECT_EQ(LitCount(c), 7);
    EXPECT_GE(chains_->GetChain(c)->originA, 0);
    EXPECT_GE(chains_->GetChain(c)->originB, 0);
    // The origin's cell counts once for every lit point it lies near.
    const int cell = WorldToCellIndex(kOrigin + 10.0f, kOrigin + 10.0f);
    int near = 0;
    // Works the expected counter out independently: the cells round each of the seven lit points
    // are collected, and the origin's cell is counted each time it turns up. The check for at
    // least 2 makes sure that overlapping points really are covered.
    for (int p = 0; p <= 6; ++p) {
        std::vector<int> cells;
        const vhgl::S_VECTOR4& at = chains_->GetChain(c)->points[static_cast<std::size_t>(p)];
        CollectCellsInRadius(&cells, at.x, at.z);
        for (const int k : cells) near += k == cell ? 1 : 0;
    }
    EXPECT_GE(near, 2);
    EXPECT_EQ(GetCellMarkAt(kOrigin + 10.0f, kOrigin + 10.0f), near);
    EXPECT_TRUE(IsPointBurning(kOrigin, kOrigin));
    EXPECT_TRUE(IsFireNear(kOrigin + 2000.0f, kOrigin, 1500.0f));
    EXPECT_FALSE(IsPointBurning(kOrigin + 4000.0f, kOrigin));
    EXPECT_TRUE(IsSideFireBurning(1));
    EXPECT_FALSE(IsSideFireBurning(0));
    // The first start took chain 0, so these take 1 to 7 and leave none free.
    for (int n = 1; n < CWarEffectChains::kChains; ++n) EXPECT_EQ(Start(), n);
    EXPECT_EQ(Start(), -1) << "all eight zone records taken";
}

TEST_F(WarEffectChainsTest, GroundOfClassZeroTakesNoFire) {
    Ground(BattleTerrain::kOpen);
    // The ground is tested for the points a fire spreads to, not for the origin itself.
    const int c = Start();
    EXPECT_EQ(LitCount(c), 1) << "the origin burns; no inner point does";
}

TEST_F(WarEffectChainsTest, StageZeroLightsOnTheSixtiethCallWhateverTheSteps) {
    const int c = Start();
    // Calls of 0 steps leave the elapsed steps at 0, so only the number of calls can bring the
    // effects on. After 59 of them the effect index is still negative, meaning none is placed.
    for (int n = 1; n < 60; ++n) chains_->Advance(c, 0);
    EXPECT_LT(chains_->GetChain(c)->basic[0], 0);
    chains_->Advance(c, 0);
    EXPECT_GE(chains_->GetChain(c)->basic[0], 0) << "the origin's effect on the 60th call";
    EXPECT_GE(chains_->GetChain(c)->basic[3], 0);
}

TEST_F(WarEffectChainsTest, TheWindsStrengthDecidesHowFarTheFireSpreads) {
    struct Case {
        int level;
        int lit;
    };
    // Strength 1 satisfies stages 0 to 2, points 0 to 23, hence 24. Strength 3 satisfies all five
    // stages and gives 34.
    for (const Case k : {Case{1, 24}, Case{3, 34}}) {
        Wind(0, k.level);
        const int c = Start();
        // 1300 lies beyond 1200, the last stage's threshold, so a point still unlit is held back
        // by the wind and not by time.
        AdvanceTo(c, 1300);
        EXPECT_EQ(LitCount(c), k.lit) << "wind level " << k.level;
        EXPECT_EQ(LitCount(c, 7, 18), 12) << "wind level " << k.level;
        // Frees the chain and its marks so that the next strength starts on a clean field.
        chains_->ClearChain(c);
    }
}

TEST_F(WarEffectChainsTest, TheOuterRingWaitsForItsStepThreshold) {
    const int c = Start();
    AdvanceTo(c, 170);
    EXPECT_EQ(LitCount(c, 7, 18), 0);
    // Steps of 10 land exactly on 180, so this stage lights on reaching its threshold and does not
    // need to pass it.
    AdvanceTo(c, 180);
    EXPECT_EQ(LitCount(c, 7, 18), 12);
    EXPECT_EQ(LitCount(c, 19, 33), 0);
}

TEST_F(WarEffectChainsTest, AFireOnClassTwoGroundBurnsPastItsEndAndNoLongerThan1200More) {
    const int c = Start(1.0f);
    // 1770 is the last multiple of 30 before the end step 1800, and all five stages have lit by
    // then.
    AdvanceTo(c, 1800 - 30, 30);
    EXPECT_EQ(LitCount(c), 34) << "nothing goes out before the end step";
    // The longest burn ends at 3000; the extra 60 leave two more calls for the last points to go
    // out and the chain to clear itself.
    AdvanceTo(c, 1800 + 1200 + 60, 30);
    EXPECT_FALSE(chains_->IsActive(c)) << "the last point out clears the chain";
    EXPECT_EQ(GetWarZoneRecord(c)->head, 0xFF);
    EXPECT_EQ(MarkedCells(), 0) << "every fire counter back to 0";
    EXPECT_FALSE(IsSideFireBurning(1));
}

TEST_F(WarEffectChainsTest, OnOtherGroundEveryBurnTakesATenthAndTheEndTakesTheRest) {
    Ground(BattleTerrain::kGround1);
    // Ground class 1: a point may go out from half the end step and is out by end + 600.
    const int c = Start(1.0f);
    // 870 is one call short of 900, which is both half of the end step and the threshold of the
    // second fan. So 24 points are lit, and none has gone out.
    AdvanceTo(c, 870, 30);
    EXPECT_EQ(LitCount(c), 24) << "nothing out before half the end step";
    AdvanceTo(c, 1800 + 600 + 60, 30);
    EXPECT_FALSE(chains_->IsActive(c));
}

TEST_F(WarEffectChainsTest, AResumedBattleBringsItsZonesBackFromTheRecord) {
    const int c = Start();
    AdvanceTo(c, 400);
    const int lit = LitCount(c);
    const int marks = GetCellMarkAt(kOrigin, kOrigin);
    // With true, the chain is built again from its record: the elapsed steps and lit points
    // return, while the count of calls starts at 0. The effects therefore need another 60 calls
    // before they appear.
    chains_->ResetChain(c, true);
    ASSERT_TRUE(chains_->IsActive(c));
    const CWarEffectChains::SChain& ch = *chains_->GetChain(c);
    EXPECT_EQ(ch.elapsed, 400);
    EXPECT_EQ(ch.advanceCount, 0);
    EXPECT_LT(ch.basic[0], 0) << "the effects come back with stage 0";
    // The origin returns as the position of its recorded cell, not as the exact spot the fire was
    // started at, so the expected point is computed from the cell.
    EXPECT_NEAR(ch.points[10].x, CellIndexToWorld(GetWarZoneRecord(c)->word).x + 1500.0f, 0.05f);
    EXPECT_EQ(LitCount(c), lit);
    EXPECT_EQ(GetCellMarkAt(kOrigin, kOrigin), marks) << "the counters are the record's";
    for (int n = 0; n < 60; ++n) chains_->Advance(c, 1);
    EXPECT_GE(chains_->GetChain(c)->basic[0], 0);
    // With false, the record itself is freed, which is why the reset with true that follows finds
    // nothing to restore.
    chains_->ResetChain(c, false);
    EXPECT_FALSE(chains_->IsActive(c));
    EXPECT_EQ(GetWarZoneRecord(c)->head, 0xFF);
    chains_->ResetChain(c, true);
    EXPECT_FALSE(chains_->IsActive(c)) << "a free record brings nothing back";
}

TEST_F(WarEffectChainsTest, ARestoredZoneWhoseOriginLiesOffTheStageIsDropped) {
    const int c = Start();
    chains_->ResetChain(c, false);
    BattlePlanRecord& r = *GetWarZoneRecord(c);
    r.head = 1;
    // Row 200, column 10. The stage is cut to 128 rows only for the restore and is given its size
    // back before the first expectation.
    r.word = static_cast<std::uint16_t>(200 * kCells + 10);
    Desc().cellsZ = 128;
    chains_->ResetChain(c, true);
    Desc().cellsZ = kCells;
    EXPECT_FALSE(chains_->IsActive(c));
    EXPECT_EQ(r.head, 0xFF);
    EXPECT_EQ(r.word, 0);
}

TEST_F(WarEffectChainsTest, AChainAfterAnInactiveOneStillFadesAgainstTheView) {
    const int a = Start();
    const int b = Start();
    // The first chain is made inactive so that the fade has to pass over it and go on to the
    // second.
    chains_->ClearChain(a);
    FrustumPlanes inside{};
    // A plane with a zero normal and distance 1 gives 1 for any point, so everything counts as
    // inside the view.
    for (vhgl::S_PLANE& plane : inside) plane = {0.0f, 0.0f, 0.0f, 1.0f};
    chains_->FadeByView(inside);
    // One call moves a fade by 1/60, so it takes 60 calls to become fully visible.
    EXPECT_NEAR(chains_->GetChain(b)->fades[5], 1.0f / 60.0f, 1e-6f);
    FrustumPlanes away = inside;
    // This plane keeps only what lies beyond x = 21000. The origin at 16000 is 5000 outside,
    // farther than any point of the zone reaches, and the fade goes back down.
    away[kLeftFrustumPlane] = {1.0f, 0.0f, 0.0f, -kOrigin - 5000.0f};
    chains_->FadeByView(away);
    EXPECT_NEAR(chains_->GetChain(b)->fades[5], 0.0f, 1e-6f);
}

TEST_F(WarEffectChainsTest, AFullPlacedTableLeavesAPointWithoutItsEffect) {
    CWarEffectSlots& slots = *GetWarEffectSlots();
    // Each start takes the next index, so the loop also proves that the table is full when it
    // ends.
    for (int n = 0; n < CWarEffectSlots::kPlacedEffects; ++n) ASSERT_EQ(slots.StartPlacedEffect(134, {0, 0, 0, 1}, {0, 0, 1, 0}), n);
    EXPECT_EQ(slots.StartPlacedEffect(134, {0, 0, 0, 1}, {0, 0, 1, 0}), -1);
    EXPECT_EQ(slots.StartPlacedEffect(137, {0, 0, 0, 1}, {0, 0, 1, 0}), -1) << "a kind that ends by itself is played, not kept";
    const int c = Start();
    // Without a free place the origin's effect index stays negative, and the fire must treat that
    // as having no effect rather than as a failure.
    EXPECT_LT(chains_->GetChain(c)->originA, 0);
    EXPECT_EQ(LitCount(c), 7) << "the fire spreads without its effects";
    slots.StopPlacedEffect(5);
    EXPECT_EQ(slots.placedEffects[5], nullptr);
    // The place just given up is the only free one, so the new effect must get index 5 again.
    EXPECT_EQ(slots.StartPlacedEffect(135, {0, 0, 0, 1}, {0, 0, 1, 0}), 5);
}

}  // namespace
}  // namespace zorel::test
