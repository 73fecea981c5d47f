// Marching armies: the hour's passes, the state machine's first hours, targets and waypoints,
// launching and registration, speed and the hourly step, the stops of the move, blocked
// pairs and the back-track skip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/call_log.h"
#include "data/game.h"
#include "march/army_states.h"
#include "march/path_finder.h"
#include "tests/march/march_fixture.h"

namespace {

using zorel::test::MarchTest;

// The order matters because each pass works on what the earlier ones left: contacts are found
// before the armies decide, and they decide before they move. The pass trace and the call log are
// separate records, so the eleven passes show up as a single call in the log.
TEST_F(MarchTest, AnHourRunsItsElevenPassesInOrder) {
    StartCallLog();
    TraceMarchPasses(true);
    UpdateMapArmiesHourly();
    EXPECT_EQ(TakeMarchPassTrace(),
              (std::vector<std::string>{"UpdateArmyCells", "BeginHour", "FindContacts", "DecideHour", "MoveHour", "UpdateHourly",
                                        "EndHourPlaces", "EndHourArmies", "SwapWithBlocker", "ClearBlocked", "RefreshFigures"}));
    TraceMarchPasses(false);
    EXPECT_EQ(TakeCallLog(), (std::vector<std::string>{"UpdateMapArmiesHourly"}));
}

TEST_F(MarchTest, AnArmyAimedAtAHostileCityAttacksApproachesAndMarchesInItsFirstHour) {
    CGunzeiFunc* army = Launch(1, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
    ASSERT_TRUE(army->IsActive());
    // A launch only stores the target; the stack holds nothing but its bottom state until the
    // first hour decides.
    EXPECT_EQ(States(army), (std::vector<int>{1}));
    UpdateMapArmiesHourly();
    EXPECT_EQ(States(army), (std::vector<int>{1, 3, 2, 7}));
    EXPECT_TRUE(army->currentTarget.Equals(STargetRef::Place(GetPlaceFunc(2))));
    EXPECT_EQ(army->Position(), (SIntVector{200, 0})) << "the march began: 200 units an hour";
    EXPECT_EQ(GunzeiTargetPlace(*army->GetRecord()), 2);
}

// Hour 0 is spent on a merged army, and from then on the bottom state looks at its friendly target
// only when 64 hours have gone by, even though the target is free again from hour 1.
TEST_F(MarchTest, AFriendlyArmyMergedAwayIsTriedAgainOnlyEverySixtyFourHours) {
    CGunzeiFunc* army = Launch(1, 0, 0, STargetRef::Node(GetNode(1)));
    CGunzeiFunc* other = Launch(2, 0, 1, STargetRef::Node(GetNode(2)));
    other->flags |= gunzei_flag::kMerged;
    army->currentTarget = STargetRef::Army(other);
    CGunzeiStateStack& stack = army->StateStack();
    auto hour = [&] {
        // One hour of this army alone, without the map's other passes. The top is fetched after
        // Run, since Run may have pushed states.
        stack.Run(*army);
        stack.Top()->Leave(*army);
    };
    hour();
    EXPECT_EQ(States(army), (std::vector<int>{1})) << "hour 0: merged away, nothing pushed";
    other->flags &= ~gunzei_flag::kMerged;
    for (int h = 1; h < 64; ++h) {
        hour();
        ASSERT_EQ(States(army), (std::vector<int>{1})) << "hour " << h << " only looks for enemies";
    }
    hour();
    EXPECT_EQ(States(army), (std::vector<int>{1, 6, 2, 7})) << "hour 64 joins it";
}

TEST_F(MarchTest, TheMarchReplansEverySeventyTwoHoursOrTwentyFourForThePlayer) {
    for (const bool player : {false, true}) {
        SCOPED_TRACE(player);
        CGunzeiFunc* army = Launch(1, 0, 0, STargetRef::Node(GetNode(2)));
        army->GetRecord()->playerFlag = player ? 1 : 0;
        // The state is driven by hand and lies in no stack, so its hour count grows only by the
        // calls in the loop.
        CGunzeiState march;
        march.stateIndex = kStateMarch;
        march.target = STargetRef::Node(GetNode(2));
        std::vector<int> replanned;
        for (int h = 0; h <= 150; ++h) {
            // With the path thrown away before every hour, a path found afterwards can only have
            // been planned in that hour. Hour 0 plans nothing; within 150 hours 72 fits twice and
            // 24 six times.
            army->GetRecord()->path.Release();
            march.Leave(*army);
            if (!army->GetRecord()->path.IsEmpty()) replanned.push_back(h);
        }
        EXPECT_EQ(replanned, player ? (std::vector<int>{24, 48, 72, 96, 120, 144}) : (std::vector<int>{72, 144}));
        RemoveGunzeiFromMap(army);
    }
}

TEST_F(MarchTest, ThreeGatheringArmiesLeaveTogether) {
    std::vector<CGunzeiFunc*> armies;
    for (std::uint16_t a : {1, 2, 3}) {
        CGunzeiFunc* army = Launch(a, 1, 1, STargetRef::Node(GetNode(1)));
        // The armies belong together by this shared node number; each launches at node 1, which is
        // also its target.
        GunzeiGatheringNode(*army->GetRecord()) = 1;
        armies.push_back(army);
    }
    UpdateMapArmiesHourly();  // each takes its order: it stands at its goal
    // Only two of the three are waiting, so the hour that follows must hold them back.
    for (CGunzeiFunc* army : {armies[0], armies[1]}) (void)army->StateStack().Push(kStateWaitGathering, army, nullptr, 0);
    UpdateMapArmiesHourly();
    EXPECT_EQ(States(armies[0]).back(), kStateWaitGathering) << "the third is not there yet";
    EXPECT_EQ(States(armies[1]).back(), kStateWaitGathering);
    (void)armies[2]->StateStack().Push(kStateWaitGathering, armies[2], nullptr, 0);
    // With the third waiting, one hour frees them all. The gathering node must be gone too, or the
    // armies would still count as gathering there.
    UpdateMapArmiesHourly();
    for (CGunzeiFunc* army : armies) {
        EXPECT_NE(States(army).back(), kStateWaitGathering) << army->GetIndex();
        EXPECT_EQ(army->GetGatheringNode(), nullptr);
    }
}

TEST_F(MarchTest, SpeedAndTheHourlyStep) {
    CGame& game = GetGameData();
    game.heikas[0].codeC = 250;
    CGunzei* record = Record(1, 0);
    game.cities[0].extraHouseId[0] = 16;
    game.cities[0].extraHouseLevel[0] = 1;
    game.butais[101].cityId = 0;
    CGunzeiFunc* army = LaunchGunzei(record, 0, 0);
    // The inputs above are set before the launch because the speed is read straight after it. The
    // hourly step is a fiftieth of the speed: 27500 / 50 = 550.
    EXPECT_EQ(army->speed, 27500);
    EXPECT_EQ(army->HourStep(), 550);
    CGunzei* party = Record(2, 0, false);
    // Set before the launch as well; a travelling party in this mode has a step of 280, not taken
    // from the army's 550.
    party->mode = 1;
    EXPECT_EQ(LaunchGunzei(party, 0, 0)->HourStep(), 280);
}

TEST_F(MarchTest, TargetsAndWaypoints) {
    CGunzeiFunc* army = Launch(1, 0, 0, STargetRef::Node(GetNode(2)));
    // Kept to show that a refused order leaves the earlier pending target as it was. SetTarget
    // refuses both the army itself and any order while the army is locked.
    const STargetRef before = army->pendingTarget;
    army->SetTarget(STargetRef::Army(army));
    EXPECT_TRUE(army->pendingTarget.Equals(before)) << "itself";
    army->flags |= gunzei_flag::kLocked;
    army->SetTarget(STargetRef::Node(GetNode(1)));
    EXPECT_TRUE(army->pendingTarget.Equals(before)) << "locked";
    army->flags &= ~gunzei_flag::kLocked;
    army->SetTargetMarked(STargetRef::Army(army));
    EXPECT_TRUE(army->pendingTarget.Equals(STargetRef::Army(army))) << "the marked form stores itself";
    // The marked form does not refuse the army as its own target, so the decision has to discard
    // it.
    army->DecideHour();
    EXPECT_TRUE(army->pendingTarget.IsNone()) << "and the decision drops it";

    // A standing target with two waypoints; the same again in another order keeps the stack, one
    // waypoint more clears it.
    const STargetRef target = STargetRef::Node(GetNode(2));
    const STargetRef w1 = STargetRef::Node(GetNode(1));
    const STargetRef w2 = STargetRef::Node(GetNode(0));
    for (const bool extra : {false, true}) {
        SCOPED_TRACE(extra);
        // The marked order given above is cleared first, so that each round compares an ordinary
        // pending order with the standing one.
        army->flags &= ~gunzei_flag::kMarkedOrder;
        army->currentTarget = target;
        army->waypoints = {w1, w2};
        army->StateStack().Clear();
        (void)army->StateStack().Push(kStateHoldTown, army, nullptr, 0);
        army->pendingTarget = target;
        army->pendingWaypoints = {w2, w1};
        // The list becomes w2, w1, w1: no new node, but three entries against two, which is enough
        // to count as a different order.
        if (extra) army->pendingWaypoints.push_back(w1);
        army->DecideHour();
        // The state pushed above is looked for at index 1, over the bottom state. It survives only
        // if the decision took the pending order for the standing one.
        EXPECT_EQ(army->StateStack().GetState(1)->stateIndex == kStateHoldTown, !extra);
    }
}

TEST_F(MarchTest, LaunchAndRegistration) {
    CGunzeiFunc* army = Launch(1, 0, 1, STargetRef::Node(GetNode(1)));
    EXPECT_TRUE(army->pendingTarget.IsNone()) << "launched at its own goal";
    EXPECT_EQ(army->GetCurrentNode(), GetNode(1));
    EXPECT_EQ(army->haltNode, GetNode(1));
    RegisterGunzeiInPlay(army);
    EXPECT_EQ(GunzeiInPlay(), (std::vector<CGunzeiFunc*>{army}));
    EXPECT_EQ(ForceGunzeiList(0), (std::vector<CGunzeiFunc*>{army}));
    // The second launch returns the same army and ignores the new coordinates, so it still stands
    // on node 1 at x 10000.
    EXPECT_EQ(LaunchGunzei(army->GetRecord(), 500, 500), army) << "already active: nothing moves";
    EXPECT_EQ(army->Position(), (SIntVector{10000, 0}));

    // An army without leader and units goes at the end of its hour; one told to disband too.
    CGunzei* empty = Record(2, 1, false);
    empty->leaderId = kNoId16;
    CGunzeiFunc* gone = LaunchGunzei(empty, 20000, 0);
    // This one has a leader, so only the flag can make it go.
    CGunzeiFunc* told = Launch(3, 1, 2, STargetRef::Node(GetNode(0)));
    told->flags |= gunzei_flag::kDisband;
    UpdateMapArmiesHourly();
    EXPECT_FALSE(gone->IsActive());
    EXPECT_FALSE(told->IsActive());
    EXPECT_EQ(GunzeiInPlay(), (std::vector<CGunzeiFunc*>{army}));
    EXPECT_TRUE(ForceGunzeiList(1).empty());
}

// An army (no travelling party) entering a place disbands its units there: the unit records are
// freed, their soldiers go into the home city's troop pools, the officers leave their units, and
// the army leaves the map.
TEST_F(MarchTest, AnArmyEnteringAPlaceDisbandsItsUnits) {
    CGunzeiFunc* army = Launch(1, 0, 0, STargetRef::Node(GetNode(0)));
    ASSERT_NE(army, nullptr);
    CGame& game = GetGameData();
    ASSERT_EQ(game.butais[101].gunzeiId, 1);
    std::int64_t before = 0;
    // The pools are summed, so the case holds however the soldiers are shared out among them.
    for (std::int32_t pool : game.cities[0].troopPool) before += pool;
    GunzeiEnterPlace(army, GetPlaceFunc(0));
    EXPECT_FALSE(army->IsActive());
    // A negative army number marks a unit record as free; zero would be a real army's index.
    EXPECT_LT(game.butais[101].gunzeiId, 0) << "the unit record is free";
    EXPECT_EQ(game.butais[101].troops, 0);
    std::int64_t after = 0;
    for (std::int32_t pool : game.cities[0].troopPool) after += pool;
    EXPECT_EQ(after - before, 1000) << "its soldiers come home";
    EXPECT_NE(game.bushous[101].locationKind, 4) << "the officer stands in no unit";
}

TEST_F(MarchTest, AMarchStopsShortOfAnArmyAndOfAHostileCity) {
    // A hostile army standing on a road point ahead: the step ends 2052 short of it.
    TearDown();
    // Points are numbered after the three targets, which makes r element 3, the node looked up for
    // the enemy.
    Build("target 0 0 0\ntarget 1 10000 0\ntarget 2 20000 0\npoint r 2200 0\npoint p 5000 0\npoint q 15000 0\n"
          "road 0 r p 1\nroad 1 q 2\n");
    CGunzeiFunc* army = Launch(1, 0, 0, STargetRef::Node(GetNode(2)));
    CGunzeiFunc* enemy = LaunchGunzei(Record(2, 1), 2200, 0);
    // Puts the enemy on the node itself; the launch gave only coordinates. It must be a road point
    // and not a target node, so that the stop is owed to the army and not to a place.
    enemy->PlaceAt({2200, 0}, {kDirectionLength, 0}, FindNodeByElementIndex(3), GetNode(0));
    ASSERT_FALSE(enemy->GetCurrentNode()->IsTargetNode());
    UpdateMapArmiesHourly();
    // A full step of 200 would leave a gap of 2000, which is too near, so the army halts at x 148.
    EXPECT_EQ(Distance(army->Position(), enemy->Position()), 2052);
    EXPECT_TRUE(army->armiesMet == std::vector<CGunzeiFunc*>{enemy});
    // Both leave the map, or the next army would meet them on the same road.
    RemoveGunzeiFromMap(enemy);
    RemoveGunzeiFromMap(army);

    // Toward the hostile city 1 with nobody in the way: 2080 short of its node, where it stays.
    army = Launch(3, 0, 0, STargetRef::Node(GetNode(2)));
    // The halt is at 10000 - 2080 = 7920. At 200 units an hour that is reached in the fortieth
    // hour, so the remaining hours show that the army does not creep closer.
    for (int h = 0; h < 60; ++h) UpdateMapArmiesHourly();
    EXPECT_EQ(Distance(army->Position(), SIntVector{10000, 0}), 2080);
}

TEST_F(MarchTest, LockedAndBlockedArmiesStay) {
    for (const std::uint32_t flag : {gunzei_flag::kLocked, gunzei_flag::kBlocked}) {
        SCOPED_TRACE(flag);
        CGunzeiFunc* army = Launch(1, 0, 0, STargetRef::Node(GetNode(2)));
        // A first hour sets the army marching; without it the army would stand still even with no
        // flag set.
        UpdateMapArmiesHourly();
        const SIntVector at = army->Position();
        army->flags |= flag;
        army->MoveHour();
        EXPECT_EQ(army->Position(), at);
        RemoveGunzeiFromMap(army);
    }
}

TEST_F(MarchTest, ABlockedPairChangesPlacesAndPlansAgain) {
    CGunzeiFunc* a = Launch(1, 0, 0, STargetRef::Node(GetNode(2)));
    CGunzeiFunc* b = Launch(2, 0, 1, STargetRef::Node(GetNode(0)));
    UpdateMapArmiesHourly();
    const SIntVector atA = a->Position();
    const SIntVector atB = b->Position();
    // Only one of the two holds the partner, and the exchange is called on that one alone, yet
    // both positions must change.
    a->blockingPartner = b;
    a->flags |= gunzei_flag::kBlocked;
    b->flags |= gunzei_flag::kBlocked;
    a->SwapWithBlocker();
    EXPECT_EQ(a->Position(), atB);
    EXPECT_EQ(b->Position(), atA);
    EXPECT_EQ(a->blockingPartner, nullptr);
    EXPECT_TRUE(a->currentTarget.IsNone());
    EXPECT_TRUE(a->pendingTarget.Equals(STargetRef::Node(GetNode(2)))) << "the order is taken up again";
    // The exchange moves the standing target back to the pending one. The decision takes it up and
    // plans a new path, since the old one started from the other place.
    a->DecideHour();
    EXPECT_EQ(States(a).back(), kStateMarch) << "planned again from where it stands";
}

// Each case lays its own two-node road, so the inherited SetUp is replaced by an empty one and the
// standard road is not built first.
class BackTrackTest : public MarchTest {
protected:
    void SetUp() override {}
};

TEST_F(BackTrackTest, AGoalBehindTheArmyIsPassedOver) {
    // Directions have length 32768, so straight opposites give 32768 x -32768 = -1073741824. For
    // (1, 1) the whole-number length is 1, which leaves both components at 32768 and doubles the
    // product. Only that doubled value passes the mark.
    const struct {
        const char* name;
        const char* graph;
        SIntVector end;
        bool skipped;
    } cases[] = {
        // The goal 5 ahead and the next node 7 back from it: the dot product is -1073741824.
        {"straight back", "target 0 5 0\ntarget 1 -2 0\n", {2, 0}, false},
        // The goal at (1, 1) and the next node back at the start: -2147483648, below the mark.
        {"diagonal back", "target 0 1 1\ntarget 1 0 0\n", {0, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.graph);
        GetGameData().cities[1].gundanId = 0;  // both nodes the army's own: nothing stops it
        CGunzeiFunc* army = LaunchGunzei(Record(1, 0), 0, 0);
        army->speed = 100;  // two units an hour
        CGunzei& record = *army->GetRecord();
        // Any planned path is replaced by the two nodes of the case, so the result depends on the
        // move alone.
        record.path.Release();
        ASSERT_TRUE(record.path.Append(GetNode(0)));
        ASSERT_TRUE(record.path.Append(GetNode(1)));
        (void)army->StateStack().Push(kStateMarch, army, nullptr, 0);
        army->PlaceAt({0, 0}, {kDirectionLength, 0}, GetNode(1), GetNode(1));
        army->MoveHour();
        EXPECT_EQ(army->Position(), c.end);
        // In the first case two units toward x 5 end at 2, short of the goal, so no node is passed
        // and the last node stays 0xFFFF. In the second the goal is skipped and the army is back
        // at the start.
        EXPECT_EQ(GunzeiLastNode(record), c.skipped ? 1 : 0xFFFF) << "the skipped goal's way on is passed";
        TearDown();
    }
    // The loop has taken its last map down, and the inherited TearDown still runs after the case,
    // so a map is built for it.
    Build(zorel::test::kMarchRoad);
}

}  // namespace
