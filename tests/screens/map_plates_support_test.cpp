// What the plates' neighbours share: the home-city test of the command lists, the evaluation
// records' starting values as the gain rules read them, and the item lists' picture slots.
#include <gtest/gtest.h>

#include <list>
#include <map>

#include "data/butai.h"
#include "data/game.h"
#include "rules/naisei_gain.h"
#include "screens/plate_support.h"
#include "tests/rules/test_world.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim.h"

namespace zorel::test {
namespace {

// Home city 0 reads as none: a pair with it is refused, whichever side; no home city at all
// (-1) and a city byte above 59 both count as set.
TEST(MapPlatesHomeCities, HomeCityZeroKeepsAnOfficerOutOfThePair) {
    TestWorld world;
    const struct {
        const char* name;
        int cityA;
        int cityB;
        bool expected;
    } cases[] = {
        {"both in city 0", 0, 0, false},
        {"the first in city 0", 0, 5, false},
        {"the second in city 0", 5, 0, false},
        {"both without a home city", -1, -1, true},
        {"city 60 and none", 60, -1, true},
        {"two cities", 3, 59, true},
    };
    for (const auto& c : cases) {
        world.Officer(100).cityId = static_cast<std::uint8_t>(c.cityA);
        world.Officer(101).cityId = static_cast<std::uint8_t>(c.cityB);
        EXPECT_EQ(HaveNonzeroHomeCities(100, 101), c.expected) << c.name;
    }
    // An id without a record counts as no home city.
    world.Officer(100).cityId = 4;
    EXPECT_TRUE(HaveNonzeroHomeCities(100, CBushou::kCount));
    EXPECT_TRUE(HaveNonzeroHomeCities(-1, 100));
}

// Records left at their starting values evaluate to nothing; an actor and a city filled in on
// top of them give the gain of ability 3 with the plan fitting and the ceiling's limit on.
class MapPlatesEvalArgsTest : public RulesWorldTest {};

TEST_F(MapPlatesEvalArgsTest, StartingValuesEvaluateToNothingUntilFilled) {
    CWorkEvalArgs work;
    EXPECT_EQ(ComputeNaiseiCandidateGain(work), 0) << "no actor and no workers";
    CHeishaEvalArgs training;
    EXPECT_EQ(ComputeHeishaGain(training), 0) << "no actor";

    work.actor = World::kCao;
    work.city = World::kXuchang;
    SNaiseiCandidate same;
    same.actor = World::kCao;
    same.workKind = -1;
    same.ability = 3;
    same.planChosen = true;
    same.city = World::kXuchang;
    same.capped = true;
    EXPECT_GT(ComputeNaiseiCandidateGain(work), 0);
    EXPECT_EQ(ComputeNaiseiCandidateGain(work), ComputeNaiseiCandidateGain(same));

    // Reset brings a used record back to its starting values.
    work.Reset();
    EXPECT_EQ(ComputeNaiseiCandidateGain(work), 0);
}

// Scrolled by one item, every shown item moves to the neighbouring button and takes its picture
// slot along: item k always has slot (k + 1) mod 6, and the six buttons never share a slot.
TEST(MapPlatesItemList, AnItemKeepsItsPictureSlotWhileTheListScrolls) {
    CItemSimpleList list;
    CItemSimpleList::EntryList entries;
    for (int i = 0; i < 9; ++i) {
        CItemSimpleList::Entry e;
        e.key = 200 + i;
        entries.push_back(e);
    }
    list.Setup(1, nullptr, entries, 0, 0, 0, 648, 172);
    for (std::uint32_t first : {0u, 1u, 2u, 5u}) {
        list.bar.SetRange(9, 4, first);
        list.Update();
        std::map<int, int> slots;
        for (int i = 0; i < CItemSimpleList::kButtons; ++i) {
            const auto& b = list.buttons[static_cast<std::size_t>(i)];
            const int item = static_cast<int>(first) - 1 + i;
            EXPECT_EQ(b.itemId, item >= 0 && item < 9 ? 200 + item : -1) << first << " " << i;
            EXPECT_EQ(b.pictureSlot, (item + 1) % 6) << first << " " << i;
            ++slots[b.pictureSlot];
        }
        EXPECT_EQ(slots.size(), 6u) << "the shown buttons share no slot at " << first;
    }
}

// The organisation balloon's second pass draws what is queued at once only while its panel shows
// a unit with a leader.
TEST(MapPlatesHenseiBalloon, TheSecondPassFlushesOnlyForAnOfficer) {
    Prim2DContext context;
    Prim2DContext* const saved = g_Prim2DContext;
    g_Prim2DContext = &context;
    const struct {
        const char* name;
        bool withRecord;
        int officer;
        bool flushed;
    } cases[] = {
        {"no unit", false, 0, false},
        {"no leader", true, -1, false},
        {"a leader past the officers", true, 1300, false},
        {"a leader", true, 5, true},
    };
    for (const auto& c : cases) {
        CCmdHenseiBalloon balloon;
        CButai unit;
        unit.bushouId = {static_cast<std::int16_t>(c.officer), -1, -1};
        if (c.withRecord) balloon.panel.unit = &unit;
        CPrimBoxFill queued;
        context.QueuePrims(&queued, sizeof(queued), kDrawKeyDefault);
        context.ResetStatistics();
        balloon.DrawPass();
        // Without a device a flush drops what it would have drawn.
        EXPECT_EQ(context.DroppedRanges() != 0, c.flushed) << c.name;
        context.EmptyDrawList();
    }
    g_Prim2DContext = saved;
}

}  // namespace
}  // namespace zorel::test
