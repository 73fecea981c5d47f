// The order arrows' own pieces: the kinds and colours, the straightening of a route's points, the
// leg cache and the battle area's size.
#include "battle/screen/order_arrows.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorel::test {
namespace {

using Points = std::vector<SArrowPoint>;

// An even kind is the player's side and an odd one the other. Hovering adds 2 and selecting adds 4
// in its place, so a unit that is both gets 5 and not 7. Only kinds 0 and 1 are faint. With no
// player side (-1) every unit counts as the other side's.
TEST(OrderArrowsTest, AHoveredEnemyTurnsFullRedAndASelectedOneOrange) {
    struct Case {
        int playerSide;
        int unitSide;
        bool selected;
        bool hovered;
        int kind;
        bool faint;
    } cases[] = {
        {1, 0, false, false, 1, true}, {1, 0, false, true, 3, false}, {1, 0, true, true, 5, false},
        {0, 0, false, false, 0, true}, {0, 0, false, true, 2, false}, {0, 0, true, false, 4, false},
        {-1, 0, false, false, 1, true},
    };
    for (const Case& c : cases) {
        const SArrowKind k = GetArrowKind(c.playerSide, c.unitSide, c.selected, c.hovered);
        EXPECT_EQ(k.kind, c.kind) << c.playerSide << c.unitSide << c.selected << c.hovered;
        EXPECT_EQ(k.faint, c.faint);
    }
    EXPECT_EQ(GetArrowColour(1).red, 196u);
    EXPECT_EQ(GetArrowColour(3).red, 196u);
    EXPECT_EQ(GetArrowColour(5).green, 152u);
    // 7 % 6 = 1, so a kind past the table reads a colour from its start again.
    EXPECT_EQ(GetArrowColour(7).blue, GetArrowColour(1).blue) << "kinds wrap at six";
    EXPECT_EQ(GetArrowAlpha(true), 40);
    EXPECT_EQ(GetArrowAlpha(false), 255);
}

TEST(OrderArrowsTest, AStaircaseBecomesOneSegmentToTheLastPoint) {
    const Points stairs{{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {30, 20}, {30, 30}};
    // Seven points with a turn at every step shrink to two. The last one has to stay exact, since
    // it is where the arrow's head goes.
    const Points q = SimplifyArrowPoints(stairs);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q.back(), stairs.back());

    // Four points in a straight line stay four: it is turns that are taken out, not points along a
    // line. Empty input and a single point come back as they are.
    struct Case {
        Points in;
        std::size_t out;
    } cases[] = {
        {{}, 0}, {{{5, 5}}, 1}, {{{0, 0}, {10, 0}}, 2}, {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 4},
    };
    for (const Case& c : cases) {
        const Points out = SimplifyArrowPoints(c.in);
        EXPECT_EQ(out.size(), c.out) << c.in.size();
        if (!c.in.empty()) {
            EXPECT_EQ(out.back(), c.in.back());
        }
    }
    // One turn: the point after it is pulled into the corner, the ends stay.
    const Points corner{{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}, {20, 30}};
    const Points bent = SimplifyArrowPoints(corner);
    EXPECT_EQ(bent.front(), corner.front());
    EXPECT_EQ(bent.back(), corner.back());
    EXPECT_LT(bent.size(), corner.size());
}

TEST(OrderArrowsTest, TheLegCacheFindsWhatItStoredUnderItsUnitLegAndCells) {
    CBattleArrowDataBuf cache;
    // These addresses are not units at all. The cache may only compare them, and reading through
    // one would be an error.
    const auto* unit = reinterpret_cast<const CWarUnit*>(&cache);
    const auto* other = reinterpret_cast<const CWarUnit*>(&unit);
    // The first pair is the start cell and the second the end cell. The lookups below change one
    // part at a time, and each has to miss.
    const CBattleArrowDataBuf::SKey key{1, 2, 30, 40};
    EXPECT_EQ(cache.FindLeg(unit, key, 0), nullptr);
    ASSERT_TRUE(cache.StoreLeg(unit, key, 0, Points{{1, 2}, {5, 6}}));
    const CBattleArrowDataBuf::SEntry* hit = cache.FindLeg(unit, key, 0);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->count, 2);
    EXPECT_EQ(cache.FindLeg(unit, key, 1), nullptr) << "another leg";
    EXPECT_EQ(cache.FindLeg(other, key, 0), nullptr) << "another unit";
    EXPECT_EQ(cache.FindLeg(unit, {1, 2, 30, 41}, 0), nullptr) << "another end cell";

    cache.ClearUnitLegs(unit, 0);
    EXPECT_EQ(cache.FindLeg(unit, key, 0), nullptr);

    // Longer than an entry can hold. StoreLeg still returns true and cuts the leg to its first
    // kPoints points.
    Points longLeg(700, SArrowPoint{3, 3});
    // Every key differs, so each store takes an entry of its own. All of them fit only because the
    // first leg was cleared above.
    for (int i = 0; i < CBattleArrowDataBuf::kEntries; ++i) EXPECT_TRUE(cache.StoreLeg(unit, {i, 0, 0, 0}, 1, longLeg)) << i;
    EXPECT_EQ(cache.Entry(0).count, CBattleArrowDataBuf::kPoints) << "a long leg keeps its first points";
    EXPECT_FALSE(cache.StoreLeg(unit, key, 2, longLeg)) << "nothing is stored when every entry is in use";
    // The indices just outside both ends are accepted and do nothing. Clearing entry 4 then makes
    // room for exactly the store that was refused before.
    cache.ClearEntry(-1);
    cache.ClearEntry(CBattleArrowDataBuf::kEntries);
    cache.ClearEntry(4);
    EXPECT_TRUE(cache.StoreLeg(unit, key, 2, longLeg));
    cache.Reset();
    EXPECT_EQ(cache.FindLeg(unit, key, 2), nullptr);
}

// Both limits come through unchanged, while zero and negative sizes become 1, so an area has at
// least one cell to draw round.
TEST(OrderArrowsTest, ABattleAreaOfWidthZeroIsOneAndOfThreeHundredIs256) {
    struct Case {
        int in;
        int out;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {120, 120}, {256, 256}, {300, 256}};
    for (const Case& c : cases) EXPECT_EQ(ClampBattleAreaCells(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace zorel::test
