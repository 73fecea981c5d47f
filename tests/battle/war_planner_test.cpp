// The army-level planner: its timers, the member upkeep of its groups and the player's group, the
// first groups of a battle, the zone levels and area strengths, the objective review, newcomers,
// pools, the groups' plan records and the shortlist and routes of its helpers.
#include "battle/ai/war_planner.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <initializer_list>

#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_plan_records.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/siege_queries.h"
#include "battle/war_heiki.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/heika.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/battle/war_grid_fixture.h"
#include "tests/support/war_figure_manager.h"

namespace zorel::test {
namespace {

namespace bf = battle_field;

// The planner, the area grid and the battle record are reached through global accessors, so state
// can carry from one test to the next. SetUp therefore empties the planner and the grid before
// each test, and a test that needs areas lays them itself with FourAreas.
class WarPlannerTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        ASSERT_NE(GetWarPlanner(), nullptr);
        ASSERT_NE(GetWarAreaGrid(), nullptr);
        // Reset clears the groups and their saved records; the timers have a reset of their own,
        // and the timer test relies on it to find every timer due at its first step.
        P().ResetTimers();
        P().Reset();
        GetWarAreaGrid()->Clear();
    }
    static CWarPlanner& P() { return *GetWarPlanner(); }
    static CWarAreaGrid& Grid() { return *GetWarAreaGrid(); }
    static CBattle& Battle() { return GetBattleRecord(); }
    // Areas 0-3 in four columns of cells 80-103, 104-127, 128-151, 152-175 (x), in zones 0-3, each
    // the neighbour of the next, one step apart.
    void FourAreas() {
        CWarAreaGrid& g = Grid();
        for (int x = 0; x < kWarAreaCells; ++x)
            for (int z = 0; z < kWarAreaCells; ++z) g.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)][0] = static_cast<std::uint8_t>(x / 24);
        // Since a neighbour mask is built with |=, it relies on the grid having been cleared
        // first. Area 1 gets bits 0 and 2, which is 5, while the end areas 0 and 3 get a single
        // bit.
        for (int a = 0; a < 4; ++a) {
            SWarArea& r = g.areas[static_cast<std::size_t>(a)];
            r.zone = static_cast<std::int8_t>(a);
            // Everything starts unreachable and then the four real areas are filled in, so an area
            // beyond 3 stays cut off. The distance is the difference of the indices: 0 to itself,
            // 2 from area 1 to area 3.
            r.distance.fill(kWarAreaUnreachable);
            for (int b = 0; b < 4; ++b) r.distance[static_cast<std::size_t>(b)] = static_cast<std::int16_t>(a > b ? a - b : b - a);
            if (a > 0) r.neighbours |= 1u << (a - 1);
            if (a < 3) r.neighbours |= 1u << (a + 1);
            r.nearAreas = r.neighbours;
        }
        for (int z = 0; z + 1 < 4; ++z) {
            g.zoneLinks[static_cast<std::size_t>(z)][static_cast<std::size_t>(z + 1)] = 2;
            g.zoneLinks[static_cast<std::size_t>(z + 1)][static_cast<std::size_t>(z)] = 2;
        }
    }
    // The world x of the middle of area a.
    [[nodiscard]] float AreaX(int a) const { return CentreX(kWarAreaFirstCell + 24 * a + 12); }
    [[nodiscard]] float MidZ() const { return CentreZ(128); }
    // Writes a group to both places that hold it, the planner's live list and the saved record of
    // the battle, because the planner's calls read and update both. The saved record is read first
    // so that its plan and step fields survive. The group number in each unit's own record is not
    // touched; a test that depends on it sets it separately.
    static void Group(int side, int group, std::initializer_list<int> units) {
        SPlanGroup& g = *P().Group(side, group);
        g.units.fill(-1);
        g.count = 0;
        // Groups 0 to 5 have their own number as role and all higher groups share role 6.
        g.role = group < 6 ? group : 6;
        bf::SSavedPlanGroup saved = bf::GetSavedPlanGroup(Battle(), side, static_cast<unsigned>(group));
        for (const int u : units) {
            // The count is raised on the following line, so both lists receive the unit at the
            // same place.
            saved.units[static_cast<std::size_t>(g.count)] = u;
            g.units[static_cast<std::size_t>(g.count++)] = u;
        }
        bf::SetSavedPlanGroup(Battle(), side, static_cast<unsigned>(group), saved);
        P().SumGroupTroops(side, group);
    }
    // The first three places in order, with -1 for an empty one. Comparing all three checks the
    // order and that the list has closed up, which a count alone would not show.
    static std::array<int, 3> Members(int side, int group) {
        return {P().Member(side, group, 0), P().Member(side, group, 1), P().Member(side, group, 2)};
    }
};

TEST_F(WarPlannerTest, TheTimersFireOnTheirPeriodsAndDropTheOvershoot) {
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    StepWarPlanner(0);
    EXPECT_EQ(P().planTimer, 0) << "a step of no frames changes nothing";
    bf::SetBattleTime(Battle(), 77);
    // After the reset every timer is due, so one frame fires them all, and each then holds its
    // full period without the frame taken off. The clock value 77 shows that the group step notes
    // the battle time at which it ran.
    StepWarPlanner(1);
    EXPECT_EQ(P().unitPassTimer, 16) << "the first step fires every timer";
    EXPECT_EQ(P().strengthTimer, 120);
    EXPECT_EQ(P().groupStepTimer, 60);
    EXPECT_EQ(P().tacticTimer, 60);
    EXPECT_EQ(P().planTimer, 60);
    EXPECT_EQ(P().lastGroupStepClock, 77);
    // Sixteen frames bring the unit pass from 16 to exactly 0, which already counts as due. The
    // others merely count down: 120 - 16 = 104 and 60 - 16 = 44.
    StepWarPlanner(16);
    EXPECT_EQ(P().unitPassTimer, 16);
    EXPECT_EQ(P().strengthTimer, 104);
    EXPECT_EQ(P().planTimer, 44);
    // The strength timer goes from 104 to -96 and is refilled to 120, not to 24. Carrying the
    // overshoot over would make later steps fire early after a long pause.
    StepWarPlanner(200);
    EXPECT_EQ(P().unitPassTimer, 16) << "a long pause fires each timer once, refilled with its period";
    EXPECT_EQ(P().strengthTimer, 120);
    EXPECT_EQ(P().groupStepTimer, 60);
    EXPECT_EQ(P().planTimer, 60);
}

TEST_F(WarPlannerTest, PruningDropsFallenMembersKeepingTheOrderAndSumsTheRest) {
    // The 40000 lies above the cap on purpose: the group sums to 31800, not 41800.
    Join(0, W::kCao, 0, 1000.0f, 1000.0f, 40000);
    Join(1, W::kXun, 0, 1000.0f, 1000.0f, 500);
    Join(2, W::kXiahou, 0, 1000.0f, 1000.0f, 600);
    Join(3, W::kDian, 0, 1000.0f, 1000.0f, 700);
    Group(0, 0, {0, 1, 2, 3});
    EXPECT_EQ(P().Group(0, 0)->troops, 30000 + 500 + 600 + 700) << "each unit counts at most 30000";
    // The troops are taken from the records directly, so the group still lists units 1 and 2 until
    // the prune finds them with none left.
    GetGameData().battleButais[1].SubTroops(500);
    GetGameData().battleButais[2].SubTroops(600);
    P().PruneGroup(0, 0);
    EXPECT_EQ(P().Group(0, 0)->count, 2);
    EXPECT_EQ(Members(0, 0), (std::array<int, 3>{0, 3, -1}));
    // The cap holds for the new sum as well: 30000 + 700.
    EXPECT_EQ(P().Group(0, 0)->troops, 30700);
    // Nothing is checked after these two calls; a side or group number out of range simply has to
    // return.
    P().PruneGroup(2, 0);
    P().PruneGroup(0, 15);
}

TEST_F(WarPlannerTest, TheUnitsOfThePlayerMoveToGroupFiveAndBackToTheMainBody) {
    world_.SetPlayer(W::kXun);
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Join(1, W::kXun, 0, 1000.0f, 1000.0f);
    Join(2, W::kXiahou, 0, 1000.0f, 1000.0f);
    // The player's unit 1 stands in the middle, so taking it out shows that unit 0 moves up a
    // place and the order of the rest is kept.
    Group(0, 4, {2, 1, 0});
    P().SyncPlayerGroup();
    EXPECT_EQ(Members(0, 5), (std::array<int, 3>{1, -1, -1}));
    EXPECT_EQ(Members(0, 4), (std::array<int, 3>{2, 0, -1})) << "the group closes up";
    // The saved record has to follow the live list, or a restore would bring the unit back into
    // two groups.
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 0, 4).units[1], 0);
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 0, 5).units[0], 1);
    EXPECT_EQ(battle_butai_field::GetPlannerGroup(GetGameData().battleButais[1]), 5);
    // With another player officer a single sync works both ways: unit 1 leaves group 5 for group
    // 0, and unit 2 is taken from group 4 into group 5.
    world_.SetPlayer(W::kXiahou);
    P().SyncPlayerGroup();
    EXPECT_EQ(Members(0, 5), (std::array<int, 3>{2, -1, -1}));
    EXPECT_EQ(Members(0, 0), (std::array<int, 3>{1, -1, -1})) << "a unit given back joins the main body, not its old group";
    EXPECT_EQ(battle_butai_field::GetPlannerGroup(GetGameData().battleButais[1]), 0);
}

TEST_F(WarPlannerTest, AGroupBuildFollowsTheCommandersTemperament) {
    struct Case {
        int temperament;
        bool leads;
    };
    SetCommander(0, W::kXun);
    // Unit 1 has the fewest troops, 200, but falls short of the 378 needed to escort, so the
    // choice passes to unit 2 with 1000. Without the lower limit unit 1 would be chosen.
    Join(0, W::kXun, 0, 1000.0f, 1000.0f, 3000);
    Join(1, W::kXiahou, 0, 1000.0f, 1000.0f, 200);
    Join(2, W::kDian, 0, 1000.0f, 1000.0f, 1000);
    for (const Case c : {Case{0, true}, Case{3, false}}) {
        // The second case would otherwise find the units already placed by the first.
        P().ResetGroups();
        FindBushou(W::kXun)->profileCodeE = static_cast<std::uint8_t>(c.temperament);
        P().BuildGroups(false);
        const std::array<int, 3> commanders = Members(0, 1);
        if (c.leads) {
            EXPECT_EQ(commanders, (std::array<int, 3>{0, -1, -1})) << "temperament 0 always leads";
        } else {
            // The escort: the fewest troops among those with 9% of the side's 4200 (378) or more.
            EXPECT_EQ(commanders, (std::array<int, 3>{2, -1, -1})) << "temperament 3 never leads";
        }
        int placed = 0;
        // How the rest divides between the two bodies is left open; the sum just has to account
        // for all three units.
        for (int g : {0, 1, 4}) placed += P().Group(0, g)->count;
        EXPECT_EQ(placed, 3) << "every unit stands in group 0, 1 or 4";
        EXPECT_EQ(P().groupsReady, 1);
        // A unit's group is stored twice, in the group's list and in the unit's record, and this
        // walks the lists to check that the two agree.
        for (int g = 0; g < kPlanGroups; ++g)
            for (int k = 0; k < P().Group(0, g)->count; ++k)
                EXPECT_EQ(battle_butai_field::GetPlannerGroup(GetGameData().battleButais[static_cast<std::size_t>(P().Member(0, g, k))]), g);
    }
}

TEST_F(WarPlannerTest, AGroupBuildWithoutACommandersUnitStillPlacesEveryUnit) {
    SetCommander(1, W::kLiu);
    // Neither unit belongs to the commander. Their sum is 1700, so 9% is 153 and both qualify;
    // unit 0 escorts as the weaker of the two.
    Join(0, W::kGuan, 1, 1000.0f, 1000.0f, 800);
    Join(1, W::kZhang, 1, 1000.0f, 1000.0f, 900);
    P().BuildGroups(false);
    EXPECT_EQ(Members(1, 1), (std::array<int, 3>{0, -1, -1})) << "an escort is chosen all the same";
    EXPECT_EQ(Members(1, 0), (std::array<int, 3>{1, -1, -1}));
    P().ResetGroups();
    SetCommander(0, W::kCao);
    // The commander's unit has fewer troops, 800 against 900, and yet unit 3 becomes the escort:
    // the commander's own unit is no candidate for it.
    Join(2, W::kCao, 0, 1000.0f, 1000.0f, 800);
    Join(3, W::kXun, 0, 1000.0f, 1000.0f, 900);
    P().BuildGroups(false);
    EXPECT_EQ(Members(0, 1), (std::array<int, 3>{3, -1, -1})) << "with one other unit that unit escorts";
    EXPECT_EQ(Members(0, 0), (std::array<int, 3>{2, -1, -1})) << "and the commander stands alone in the main body";
}

TEST_F(WarPlannerTest, TheRestoreGivesBackTheSavedMembersAndLinks) {
    Join(0, W::kCao, 0, 1000.0f, 1000.0f, 800);
    Join(1, W::kXun, 0, 1000.0f, 1000.0f, 900);
    // The record is read, changed and written back whole, so fields the test does not set keep
    // their stored values.
    bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(Battle(), 0, 7);
    g.units[0] = 1;
    g.units[1] = 23;   // out of range: an empty place
    g.units[2] = 0;
    g.linkSaved = 4;
    bf::SetSavedPlanGroup(Battle(), 0, 7, g);
    // With true the groups come from the saved records and are not formed anew. Places 1, 23, 0
    // become members 1 and 0, and their troops are summed afresh to 900 + 800.
    P().BuildGroups(true);
    EXPECT_EQ(P().Group(0, 7)->count, 2);
    EXPECT_EQ(P().Member(0, 7, 1), 0) << "a bad place reads as none and the group closes up";
    EXPECT_EQ(P().Group(0, 7)->link, 4);
    EXPECT_EQ(P().Group(0, 7)->troops, 1700);
}

TEST_F(WarPlannerTest, ZoneLevelsOfAWalledStageNeverFall) {
    UseStage(BattleStages::kCity);
    FourAreas();
    // Zone 1 holds one defender, zone 2 an attacker and a defender, and zone 3 one attacker
    // against two defenders, with side 1 attacking. Zone 1 thus tests mere adjacency to the open
    // zone 0, and zone 3 shows that being outnumbered does not lower the level.
    Join(0, W::kCao, 0, AreaX(1), MidZ());
    CWarUnit& attacker = Join(1, W::kLiu, 1, AreaX(2), MidZ());
    Join(2, W::kGuan, 1, AreaX(3), MidZ());
    Join(3, W::kZhang, 0, AreaX(3), MidZ());
    Join(4, W::kXun, 0, AreaX(3), MidZ());
    Join(5, W::kDian, 0, AreaX(2), MidZ());
    UpdateZoneLevels();
    EXPECT_EQ(bf::GetZoneKind(Battle(), 0), 5) << "zone 0 is always open";
    EXPECT_EQ(bf::GetZoneKind(Battle(), 1), 1) << "it adjoins an open zone";
    EXPECT_EQ(bf::GetZoneKind(Battle(), 2), 4) << "an attacker stands in it";
    EXPECT_EQ(bf::GetZoneKind(Battle(), 3), 4) << "an attacker stands in it among more defenders";
    // The attacker is moved by its record's position to area 0, which leaves only defender 5 in
    // zone 2. A level worked out from the present units alone would drop here.
    battle_butai_field::SetPosition(*attacker.record, AreaX(0), 0.0f, MidZ());
    UpdateZoneLevels();
    EXPECT_EQ(bf::GetZoneKind(Battle(), 2), 4) << "the level stays when the attacker leaves";
    for (int z = 1; z < 4; ++z) EXPECT_GE(bf::GetZoneKind(Battle(), static_cast<unsigned>(z)), 1);
    UseStage(BattleStages::kField);
    UpdateZoneLevels();
    // All five zones are checked, including zone 4, to which FourAreas gives no area.
    for (unsigned z = 0; z < 5; ++z) EXPECT_EQ(bf::GetZoneKind(Battle(), z), 5) << "an open stage";
}

TEST_F(WarPlannerTest, AreaStrengthCountsAGroupWhereItsLeadStands) {
    FourAreas();
    Join(0, W::kCao, 0, AreaX(1), MidZ(), 1000);
    Join(1, W::kXun, 0, AreaX(2), MidZ(), 2000);
    Join(2, W::kXiahou, 1, AreaX(2), MidZ(), 3000);
    // The lead is the first unit listed. Unit 0 leads from area 1, so the 2000 of unit 1 count
    // there although it stands in area 2.
    Group(0, 0, {0, 1});
    Group(1, 0, {2});
    // The strengths depend on which zones are open, so the levels are brought up to date first.
    UpdateZoneLevels();
    UpdateAreaStrength();
    EXPECT_EQ(bf::GetAreaStrength(Battle(), 0, 1), 3000) << "the whole group where its lead stands";
    EXPECT_EQ(bf::GetAreaStrength(Battle(), 0, 2), 0);
    EXPECT_EQ(bf::GetAreaStrength(Battle(), 1, 2), 3000);
    EXPECT_EQ(GetZoneStrength(2), 3000);
    // Walled, zone 2 not open: the lead counts by zone; in the open border area 1 of side 0 each
    // member counts where it stands.
    UseStage(BattleStages::kCity);
    // The order is reversed so that unit 1, in area 2, now leads.
    Group(0, 0, {1, 0});
    // The levels are set by hand for the case wanted, zone 1 open and zone 2 not; calling
    // UpdateZoneLevels here would work them out again from the units.
    bf::SetZoneKind(Battle(), 1, 5);
    bf::SetZoneKind(Battle(), 2, 0);
    UpdateAreaStrength();
    EXPECT_EQ(bf::GetAreaStrength(Battle(), 0, 2), 3000) << "by zone";
    // The two rules can count the same troops twice: unit 0's 1000 are part of the 3000 in area 2
    // and appear again in area 1, where it stands.
    EXPECT_EQ(bf::GetAreaStrength(Battle(), 0, 1), 1000) << "a border area counts members where they stand";
    EXPECT_EQ(bf::GetAreaStrength(Battle(), 1, 3), 0) << "a side with no unit there has nothing";
}

TEST_F(WarPlannerTest, TheReviewEndsObjectivesReachedOrLeftWithoutAPlan) {
    FourAreas();
    Join(0, W::kCao, 0, AreaX(1), MidZ());
    Join(1, W::kLiu, 1, AreaX(2), MidZ());
    // The camp starts in state 2, held by side 1; state 1, set further down, hands it to side 0.
    PlaceCamp(3, AreaX(2), MidZ(), 2);
    Group(0, 0, {0});
    // The main body needs a plan of its own, since an objective whose body has none is ended. The
    // second body is left without one, so its objective goes even though its target, unit 1, is
    // still on the field.
    bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(Battle(), 0, 0);
    g.planKind = PLAN_TAKE_CAMP;
    bf::SetSavedPlanGroup(Battle(), 0, 0, g);
    bf::SSideObjective o;
    o.kindA = TAKE_CAMP;
    o.priorityA = 2;
    o.campA = 3;
    o.kindB = ATTACK_UNIT;
    o.unitB = 1;
    bf::SetSideObjective(Battle(), 0, o);
    P().ReviewSideObjectives();
    EXPECT_EQ(bf::GetSideObjective(Battle(), 0).kindA, TAKE_CAMP) << "kept while the camp is the enemy's";
    EXPECT_EQ(bf::GetSideObjective(Battle(), 0).kindB, -1) << "the second body has no plan";
    SetCampState(3, 1);
    P().ReviewSideObjectives();
    const bf::SSideObjective after = bf::GetSideObjective(Battle(), 0);
    EXPECT_EQ(after.kindA, -1) << "the camp passed to the side";
    // A cleared objective has -1 for kind and camp but 0 for the cell, so a cell of 0 stands for
    // none.
    EXPECT_EQ(after.campA, -1);
    EXPECT_EQ(after.cellA, 0);
}

// A body's strength counts the listed units and the units of each side where the body stands or
// goes; a placed siege weapon of the wall-breaking class weighs ten times its strength against
// structures there, and in a siege the attacker's siege troops their own kind's.
TEST_F(WarPlannerTest, ABodysStrengthCountsTheUnitsAndTheSiegeWeaponsWhereItStandsOrGoes) {
    WarFigureManager figures;
    ASSERT_TRUE(figures.Ok());
    FourAreas();
    Join(0, W::kCao, 0, AreaX(1), MidZ(), 1000);
    Join(1, W::kLiu, 1, AreaX(1), MidZ(), 2000);
    CWarUnit& far = Join(2, W::kGuan, 1, AreaX(3), MidZ(), 3000);
    const int body[] = {0};
    // An area of -1 asks for the place where the body stands; any other value names the area it
    // goes to.
    struct Case {
        const char* what;
        int area;
        bool siege;
        int own, enemy;
    };
    // In area 1 the enemy is unit 1 with 2000. In area 3 it is unit 2 with 3000, while unit 0's
    // 1000 still count although it stands in area 1.
    const Case plain[] = {
        {"where the body stands", -1, false, 1000, 2000},
        {"where it goes: the listed unit counts wherever it stands", 3, false, 1000, 3000},
    };
    for (const Case& c : plain) {
        const SBodyStrength got = EvaluateBodyStrength(0, body, 1, c.area, c.siege);
        EXPECT_EQ(got.own, c.own) << c.what;
        EXPECT_EQ(got.enemy, c.enemy) << c.what;
    }
    // The placed weapon will weigh 50 x 10 = 500, and the siege troop of kind 18 its 40 x 10 =
    // 400.
    GetGameData().heikas[21].attr[0] = 3;    // the wall-breaking class
    GetGameData().heikas[21].attr[8] = 50;   // strength against structures
    GetGameData().heikas[21].valueA = 1000;  // its durability
    GetGameData().heikas[18].attr[8] = 40;
    GetWarHeikiManager()->Reset();
    // Cell 164 is the middle of area 3, 80 + 24 * 3 + 12, where the thrower is put on open ground.
    Paint(164, 128, BattleTerrain::kOpen);
    ASSERT_TRUE(PlaceThrowerAt(AreaX(3), MidZ(), nullptr, 1, 0.0f));
    far.GetButai()->heikaId2 = 18;
    // The first two cases differ only in the siege flag, which brings in the 400 of unit 2's troop
    // kind. The last shows that the flag adds nothing in area 1, as both the weapon and unit 2 are
    // in area 3.
    const Case weapons[] = {
        {"a thrower where the body goes", 3, false, 1000, 3000 + 500},
        {"and the siege troop in a siege", 3, true, 1000, 3000 + 500 + 400},
        {"nothing of it where the body stands", -1, true, 1000, 2000},
    };
    for (const Case& c : weapons) {
        const SBodyStrength got = EvaluateBodyStrength(0, body, 1, c.area, c.siege);
        EXPECT_EQ(got.own, c.own) << c.what;
        EXPECT_EQ(got.enemy, c.enemy) << c.what;
    }
    // The weapon stays placed and only its class changes, so the drop from 3500 to 3000 comes from
    // the class alone.
    GetGameData().heikas[21].attr[0] = 2;
    EXPECT_EQ(EvaluateBodyStrength(0, body, 1, 3, false).enemy, 3000) << "another class weighs nothing";
    GetWarHeikiManager()->Release();
}

TEST_F(WarPlannerTest, NewcomersGoToTheEmptyBodyFirst) {
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Join(1, W::kXun, 0, 1000.0f, 1000.0f);
    Join(2, W::kXiahou, 0, 1000.0f, 1000.0f);
    // A group number of -1 marks a unit as not yet placed. Unit 0 gets it too, but it is already
    // listed in group 0 and must not be placed a second time.
    for (CBattleButai& r : GetGameData().battleButais) battle_butai_field::SetPlannerGroup(r, -1);
    Group(0, 0, {0});
    // The newcomers are taken in unit order, and the first changes the choice for the second: once
    // unit 1 fills group 4, unit 2 goes to group 1.
    P().PlaceNewUnits();
    EXPECT_EQ(Members(0, 4), (std::array<int, 3>{1, -1, -1})) << "the second body was empty";
    EXPECT_EQ(Members(0, 1), (std::array<int, 3>{2, -1, -1})) << "then the commander's group";
    EXPECT_EQ(battle_butai_field::GetPlannerGroup(GetGameData().battleButais[2]), 1);
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 0, 4).units[0], 1);
}

TEST_F(WarPlannerTest, TheSecondBodyTakesUpToHalfOfThePools) {
    world_.SetPlayer(W::kCao);
    struct Case {
        int main;
        int second;
        int moved;
    };
    // The player's unit stands on side 1, so side 0 is the computer's and has its pools built, and
    // the pools have the player's unit on the field that they require.
    Join(19, W::kCao, 1, 1000.0f, 1000.0f);
    std::array<int, 10> units{};
    for (int i = 0; i < 10; ++i) {
        Join(i, 40 + i, 0, 1000.0f, 1000.0f);
        units[static_cast<std::size_t>(i)] = i;
    }
    // Half of 6 is 3, but of 10 only 4 move, so half is a ceiling and not the rule itself. With 3
    // and 2 the second body already has its half of the five, rounded down, and nothing moves.
    for (const Case c : {Case{6, 0, 3}, Case{10, 0, 4}, Case{3, 2, 0}}) {
        P().ResetGroups();
        SPlanGroup& main = *P().Group(0, 0);
        SPlanGroup& second = *P().Group(0, 4);
        main.role = 0;
        second.role = 4;
        // The live lists are filled directly, without the Group helper, so the roles are set by
        // hand above. The second body takes the units after the main body's, so no unit is in
        // both.
        for (int i = 0; i < c.main; ++i) main.units[static_cast<std::size_t>(main.count++)] = units[static_cast<std::size_t>(i)];
        for (int i = 0; i < c.second; ++i) second.units[static_cast<std::size_t>(second.count++)] = units[static_cast<std::size_t>(c.main + i)];
        P().BuildPools();
        EXPECT_EQ(P().pools[0][1].count, c.second + c.moved) << c.main << " and " << c.second;
        EXPECT_EQ(P().pools[0][0].count, c.main - c.moved);
        EXPECT_EQ(P().poolTarget[0][0], 0) << "the main body's lead";
    }
    // The pools of the last case are still filled at this point, so this also checks that building
    // them without a player's unit empties them and sets the target to -1.
    world_.SetPlayer(-1);
    P().BuildPools();
    EXPECT_EQ(P().pools[0][0].count, 0) << "without the player's unit the pools stay empty";
    EXPECT_EQ(P().poolTarget[0][0], -1);
}

TEST_F(WarPlannerTest, AClearedPlanRecordKeepsItsThreeFieldsAndARepeatedPlanItsStep) {
    bf::SSavedPlanGroup g;
    g.units[0] = 3;
    g.stepKind = 2;
    g.stepWeapon = 7;
    g.planWeapon = 9;
    g.planKind = 5;
    g.planCell = 1234;
    g.route[0] = 4;
    bf::SetSavedPlanGroup(Battle(), 1, 2, g);
    // The planner's reset reaches into the battle's saved records, not just its own lists. Most
    // fields go to -1, but the plan's cell goes to 0.
    P().Reset();
    const bf::SSavedPlanGroup cleared = bf::GetSavedPlanGroup(Battle(), 1, 2);
    EXPECT_EQ(cleared.units[0], -1);
    EXPECT_EQ(cleared.planKind, -1);
    EXPECT_EQ(cleared.planCell, 0);
    EXPECT_EQ(cleared.route[0], -1);
    EXPECT_EQ(cleared.stepWeapon, 7) << "the weapons and the saved role stay";
    EXPECT_EQ(cleared.planWeapon, 9);

    ASSERT_TRUE(SetGroupPlan(PLAN_TAKE_CAMP, 3, nullptr, 0, 1));
    // The step kind is set by hand as a marker: it is still 3 if the repeated order left the
    // record alone, and -1 if the plan was started afresh.
    bf::SSavedPlanGroup step = bf::GetSavedPlanGroup(Battle(), 0, 1);
    step.stepKind = 3;
    bf::SetSavedPlanGroup(Battle(), 0, 1, step);
    ASSERT_TRUE(SetGroupPlan(PLAN_TAKE_CAMP, 3, nullptr, 0, 1));
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 0, 1).stepKind, 3) << "the same plan keeps its step";
    // The plan kind is the same as before; a different target is enough to restart the step.
    ASSERT_TRUE(SetGroupPlan(PLAN_TAKE_CAMP, 4, nullptr, 0, 1));
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 0, 1).stepKind, -1) << "a new camp restarts it";
    ASSERT_TRUE(SetGroupPlan(PLAN_ATTACK_UNIT, 5, nullptr, 0, 1));
    // The same number argument is a camp, a unit or a group depending on the plan kind. Since camp
    // 0 is stored here for a plan without a camp, the kind must be read before the camp field.
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 0, 1).planCamp, 0) << "a unit plan stores camp 0";
    ASSERT_TRUE(SetGroupPlan(PLAN_FOLLOW_GROUP, 4, nullptr, 0, 1));
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 0, 1).linkSaved, 4);
    // The unit 5 of the former plan must not linger in a plan that follows a group.
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 0, 1).planUnit, -1);
    EXPECT_FALSE(SetGroupPlan(PLAN_TAKE_CAMP, 3, nullptr, 0, -1));
    SWarVec4 at;
    CopyPlanTargetsToStep(0, 1);
    EXPECT_FALSE(GetGroupStepTargetPosition(0, 1, &at)) << "no camp, cell or weapon: no position";
}

TEST_F(WarPlannerTest, RecordsReadFromASaveAreRangeChecked) {
    // Index 3 is group 3 of side 0. The raw fields are written past SetSavedPlanGroup, as loaded
    // data would be, so the checks seen here belong to the read: each bad value comes back as -1,
    // not clamped to the nearest valid one.
    BattleGroupRecord& r = Battle().groups[3];
    r.members[0] = 25;   // unit index
    r.members[12] = 14;  // step camp
    r.bytes[1] = 30;     // plan weapon
    r.marks[0] = 20;     // route area
    const bf::SSavedPlanGroup g = bf::GetSavedPlanGroup(Battle(), 0, 3);
    EXPECT_EQ(g.units[0], -1);
    EXPECT_EQ(g.stepCamp, -1);
    EXPECT_EQ(g.planWeapon, -1);
    EXPECT_EQ(g.route[0], -1);
}

TEST_F(WarPlannerTest, TheShortlistRanksByPriorityThenStrictlyHigherScore) {
    SWarPlanShortlist list;
    SWarPlanCandidate a;
    a.priority = 2;
    // A negative score shows that an empty place takes any offer; were empty places compared as
    // score 0, this one would be refused.
    a.score = -5;
    a.kind = TAKE_CAMP;
    a.targetCamp = 3;
    EXPECT_TRUE(OfferPlanCandidate(list, a));
    EXPECT_EQ(list.second.kind, -1);
    EXPECT_TRUE(OfferPlanCandidate(list, a)) << "an equal score does not rank above the best, only above an empty second";
    EXPECT_EQ(list.best.score, -5);
    EXPECT_FALSE(OfferPlanCandidate(list, a)) << "nor above a second with the same score";
    SWarPlanCandidate b = a;
    b.score = 0;
    EXPECT_TRUE(OfferPlanCandidate(list, b));
    EXPECT_EQ(list.best.score, 0);
    EXPECT_EQ(list.second.score, -5) << "the old best, with the second's targets, is dropped";
    SWarPlanCandidate c = b;
    c.score = 5;
    // All offers so far share one target. The old best, score 0, is therefore dropped and not
    // moved down, and the second still shows -5; a plain shift would leave 0 there.
    EXPECT_TRUE(OfferPlanCandidate(list, c));
    EXPECT_EQ(list.second.score, -5);
    SWarPlanCandidate d = c;
    // Scores are equal at 5, so the higher priority alone puts this offer first. The exclusive
    // flag then moves the old best down even though its target is that of the second.
    d.priority = 4;
    d.exclusive = true;
    EXPECT_TRUE(OfferPlanCandidate(list, d));
    EXPECT_EQ(list.second.score, 5) << "an exclusive offer always keeps the old best";
}

TEST_F(WarPlannerTest, AreaRoutesAndHeldRoutes) {
    FourAreas();
    std::array<int, 20> route{};
    // The route lists the areas between the two ends, without the ends themselves, and closes with
    // -1.
    EXPECT_TRUE(FindAreaRoute(0, route, 1, 0, 100, false));
    EXPECT_EQ(route[0], -1) << "neighbours: an empty route";
    EXPECT_TRUE(FindAreaRoute(0, route, 3, 0, 100, false));
    EXPECT_EQ(route[0], 1);
    EXPECT_EQ(route[1], 2);
    EXPECT_EQ(route[2], -1);
    // Exactly 1.8 times the direct distance: 5 against 9 is accepted, 10 is not.
    Grid().areas[0].distance[3] = 5;
    // The walk is 1 + 7 + 1 = 9, which is 1.8 x 5; with 8 in the middle it is 10 and fails.
    Grid().areas[1].distance[2] = 7;
    EXPECT_TRUE(FindAreaRoute(0, route, 3, 0, 100, false));
    Grid().areas[1].distance[2] = 8;
    EXPECT_FALSE(FindAreaRoute(0, route, 3, 0, 100, false));
    // Back to a walk of 3, so that from here on only the troops decide. The 500 in area 2 lie
    // above the threshold of 100 passed in the calls.
    Grid().areas[1].distance[2] = 1;
    bf::SetAreaStrength(Battle(), 1, 2, 500);
    EXPECT_FALSE(FindAreaRoute(0, route, 3, 0, 100, false)) << "the other side holds area 2";
    EXPECT_TRUE(FindAreaRoute(0, route, 3, 0, 100, true)) << "with the check every area is open";
    bf::SetAreaStrength(Battle(), 0, 1, 500);
    EXPECT_FALSE(FindAreaRoute(0, route, 3, 0, 100, true)) << "but the side's own troops above the threshold fail it";
    EXPECT_FALSE(FindAreaRoute(0, route, 25, 0, 100, false)) << "an end off the graph";

    // The areas are weighed in this order up to the target. With area 2 as target none comes
    // before it, so its 500 enemy troops, still there from above, do not matter.
    Grid().areaOrder[0] = {2, 1, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_TRUE(IsAreaRouteHeld(0, 2, -1, 0)) << "the target first in the order";
    bf::SetAreaStrength(Battle(), 0, 2, 0);
    EXPECT_FALSE(IsAreaRouteHeld(0, 1, -1, 0)) << "area 2's threat outweighs the side there";
    // The threat in area 2 is at most 99 per cent of 500, that is 495, so 2000 cover it; area 1
    // has 500 of the side's own and no enemy.
    bf::SetAreaStrength(Battle(), 0, 2, 2000);
    EXPECT_TRUE(IsAreaRouteHeld(0, 0, -1, 0));
}

// Along a held route each area before the target weighs the side's own troops there against the
// other side's, raised to 60-99 per cent by a draw of the day keyed by the area; the troops of the
// unit that goes are taken out of the area it stands in.
TEST_F(WarPlannerTest, AnAreasThreatIsTheOtherSidesTroopsAt60To99PerCentDrawnForTheArea) {
    FourAreas();
    Grid().areaOrder[0] = {1, 2, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // The least own troops in area f that hold against the other side's there.
    auto least = [](int f, int enemy, int unit, int allowance) {
        bf::SetAreaStrength(Battle(), 1, f, enemy);
        for (int own = 0; own <= 4 * enemy + allowance; ++own) {
            bf::SetAreaStrength(Battle(), 0, f, own);
            if (IsAreaRouteHeld(0, 0, unit, allowance)) return own;
        }
        return -1;
    };
    for (const int f : {1, 2}) {
        SCOPED_TRACE(f);
        // The other area is emptied of both sides, so the result depends on area f alone.
        const int other = 3 - f;
        bf::SetAreaStrength(Battle(), 0, other, 0);
        bf::SetAreaStrength(Battle(), 1, other, 0);
        // The draw is repeated here with the same arguments, so the test expects the exact
        // percentage and not just the range. A draw of 15, for example, makes 75 per cent: 75
        // troops hold against 100, and 750 against 1000.
        const int percent = SeededRandom(40, 1, 10, f, 0, 0, 0) + 60;
        EXPECT_EQ(least(f, 100, -1, 0), percent);
        EXPECT_EQ(least(f, 1000, -1, 0), 10 * percent);
        EXPECT_EQ(least(f, 100, -1, 50), percent) << "the allowance counts only where the unit stands";
    }
    // The unit stands in area 1: its 50 are taken from the side's troops there.
    Join(0, W::kCao, 0, AreaX(1), MidZ());
    const int percent = SeededRandom(40, 1, 10, 1, 0, 0, 0) + 60;
    // At 75 per cent the side needs 125 in area 1, because the 50 that leave with the unit are
    // taken off before the comparison.
    EXPECT_EQ(least(1, 100, 0, 50), percent + 50);
    // A surplus in an area carries on to the next one.
    bf::SetAreaStrength(Battle(), 1, 1, 0);
    bf::SetAreaStrength(Battle(), 0, 1, 30);
    bf::SetAreaStrength(Battle(), 0, 2, 0);
    bf::SetAreaStrength(Battle(), 1, 2, 100);
    const int second = SeededRandom(40, 1, 10, 2, 0, 0, 0) + 60;
    // The draw gives at least 60, so a surplus of 30 is too small and the route is not held. The
    // next lines close in on the limit: exactly the threat holds, one less does not.
    EXPECT_EQ(IsAreaRouteHeld(0, 0, -1, 0), 30 >= second);
    bf::SetAreaStrength(Battle(), 0, 1, second);
    EXPECT_TRUE(IsAreaRouteHeld(0, 0, -1, 0));
    bf::SetAreaStrength(Battle(), 0, 1, second - 1);
    EXPECT_FALSE(IsAreaRouteHeld(0, 0, -1, 0));
}

TEST_F(WarPlannerTest, TheSetUpKeepsItsGroupsForTheBattleAndClearsTheObjectives) {
    SetCommander(0, W::kCao);
    CWarUnit& a = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    CWarUnit& b = Join(1, W::kLiu, 1, 2000.0f, 1000.0f);
    bf::SSideObjective o;
    // Left over from before the set-up, so that its clearing can be seen.
    o.kindA = HOLD;
    bf::SetSideObjective(Battle(), 0, o);
    // The planner receives one list of unit pointers per side, ended by a null pointer.
    std::array<CWarUnit*, 2> listA{&a, nullptr};
    std::array<CWarUnit*, 2> listB{&b, nullptr};
    SetUpWarPlanner(listA.data(), listB.data());
    EXPECT_EQ(bf::GetSideObjective(Battle(), 0).kindA, -1);
    // A lone unit may be put in the main body or the commander's group, so the two counts are
    // added.
    EXPECT_EQ(P().Group(0, 0)->count + P().Group(0, 1)->count, 1);
    EXPECT_EQ(P().Group(1, 0)->count + P().Group(1, 1)->count, 1);
    EXPECT_EQ(P().groupsReady, 1);
}

TEST_F(WarPlannerTest, ThePlanChoiceAdoptsOnlyAStrictlyHigherObjective) {
    UseStage(BattleStages::kKind27);
    world_.SetPlayer(W::kCao);
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Join(1, W::kLiu, 1, 3000.0f, 1000.0f);
    Join(2, W::kGuan, 1, 3500.0f, 1000.0f);
    // The order matters: groups are formed, the player's units are taken out of them, pools are
    // built from what is left, and then the plans are chosen. Side 1 is the computer's, since the
    // player's unit 0 is on side 0.
    P().BuildGroups(false);
    P().SyncPlayerGroup();
    P().BuildPools();
    P().ChooseSidePlans();
    // On stage kind 27 only the interception is offered: priority 4, score 0, taken by the whole army.
    const bf::SSideObjective o = bf::GetSideObjective(Battle(), 1);
    EXPECT_EQ(o.kindA, INTERCEPT);
    EXPECT_EQ(o.priorityA, 4);
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 1, 0).planKind, PLAN_INTERCEPT);
    EXPECT_EQ(P().groupsReady, 0) << "the choice re-formed the groups";
    // A stored objective of the same priority stands.
    bf::SSideObjective held = o;
    held.kindA = HOLD;
    bf::SetSideObjective(Battle(), 1, held);
    P().BuildPools();
    P().ChooseSidePlans();
    EXPECT_EQ(bf::GetSideObjective(Battle(), 1).kindA, HOLD) << "an equal priority is not adopted";
    held.priorityA = 3;
    bf::SetSideObjective(Battle(), 1, held);
    P().BuildPools();
    P().ChooseSidePlans();
    EXPECT_EQ(bf::GetSideObjective(Battle(), 1).kindA, INTERCEPT) << "a strictly higher one is";
}

TEST_F(WarPlannerTest, ThePlanChoiceWaitsForThePlayersUnit) {
    Join(0, W::kXun, 0, 1000.0f, 1000.0f);
    Join(1, W::kLiu, 1, 3000.0f, 1000.0f);
    P().BuildGroups(false);
    P().ChooseSidePlans();
    // A choice that ran would have set this to 0, as the test before shows, so the 1 proves that
    // it returned early.
    EXPECT_EQ(P().groupsReady, 1) << "nothing while the player's unit is off the field";
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 1, 0).planKind, -1);
}

TEST_F(WarPlannerTest, ADefectorLeavesItsOldGroupForTheMainBodyOrThePlayersGroup) {
    world_.SetPlayer(W::kCao);
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    CWarUnit& turncoat = Join(1, W::kLiu, 1, 3000.0f, 1000.0f);
    Join(2, W::kGuan, 1, 3000.0f, 1000.0f);
    Group(1, 4, {2, 1});
    // The Group helper does not write this number, and the move is meant to start from a unit
    // whose record and list agree.
    battle_butai_field::SetPlannerGroup(*turncoat.record, 4);
    // The side is changed before the call, so the planner sees the unit under its new side while
    // the old side's group still lists it.
    turncoat.side = 0;
    P().MoveDefectedUnit(&turncoat);
    EXPECT_EQ(Members(1, 4), (std::array<int, 3>{2, -1, -1}));
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 1, 4).units[1], -1) << "the old side's record no longer lists it";
    EXPECT_EQ(Members(0, 5), (std::array<int, 3>{1, -1, -1})) << "it joined the player's side: his group";
    EXPECT_EQ(battle_butai_field::GetPlannerGroup(*turncoat.record), 5);
    // The return leads to group 0 and not to its former group 4, which keeps unit 2 alone.
    turncoat.side = 1;
    P().MoveDefectedUnit(&turncoat);
    EXPECT_EQ(Members(1, 0), (std::array<int, 3>{1, -1, -1})) << "back to the computer's side: its main body";
    // No unit of this officer has joined, so the move does nothing although the unit's side has
    // changed, and side 1 goes on listing it.
    world_.SetPlayer(W::kXun);
    turncoat.side = 0;
    P().MoveDefectedUnit(&turncoat);
    EXPECT_EQ(Members(1, 0), (std::array<int, 3>{1, -1, -1})) << "without the player's unit on the field nothing moves";
}

TEST_F(WarPlannerTest, AUnitHoldsOutsideTheBodiesAndInABodyOnlyForItsObjective) {
    CWarUnit& u = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    // A unit in no group holds by default, which forObjective tells apart from holding because the
    // body's objective asks for it.
    battle_butai_field::SetPlannerGroup(*u.record, -1);
    EXPECT_TRUE(GetUnitHoldStance(&u).hold);
    EXPECT_FALSE(GetUnitHoldStance(&u).forObjective);
    battle_butai_field::SetPlannerGroup(*u.record, 0);
    struct Case {
        int kind;
        bool hold;
    };
    for (const Case c : {Case{DEFEND_CAMP, true}, Case{HOLD, true}, Case{STRIKE_MAIN_CAMP, true}, Case{TAKE_CAMP, false}, Case{-1, false}}) {
        bf::SSideObjective o;
        o.kindA = c.kind;
        bf::SetSideObjective(Battle(), 0, o);
        EXPECT_EQ(GetUnitHoldStance(&u).hold, c.hold) << "objective " << c.kind;
        // Without a second argument the hold-back answer matches the stance for each of the five
        // objectives.
        EXPECT_EQ(ShouldUnitHoldBack(&u, nullptr), c.hold);
    }
}

TEST_F(WarPlannerTest, AFollowingGroupTakesTheStepOfTheGroupItServes) {
    // Group 0 has a plan but no step yet, so the 4321 that group 7 takes over comes from the
    // plan's cell. The check for a current step compares with the served group's step instead, and
    // so fails until that is written below.
    ASSERT_TRUE(SetGroupPlan(PLAN_ADVANCE_TO_CELL, 4321, nullptr, 0, 0));
    ASSERT_TRUE(SetGroupPlan(PLAN_FOLLOW_GROUP, 0, nullptr, 0, 7));
    StartPlanFollowGroup(0, 7);
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 0, 7).stepKind, STEP_MOVE_TO_CELL);
    EXPECT_EQ(bf::GetSavedPlanGroup(Battle(), 0, 7).stepCell, 4321);
    EXPECT_FALSE(IsFollowStepCurrent(0, 7)) << "the served group has not stepped to its cell yet";
    bf::SSavedPlanGroup g0 = bf::GetSavedPlanGroup(Battle(), 0, 0);
    g0.stepCell = 4321;
    bf::SetSavedPlanGroup(Battle(), 0, 0, g0);
    EXPECT_TRUE(IsFollowStepCurrent(0, 7));
}

TEST_F(WarPlannerTest, TheLeadsPathGivesTheWayPointTowardATarget) {
    Build();
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    Group(0, 0, {0});
    SWarVec4 way;
    EXPECT_FALSE(PathTowardPosition(0, 0, SWarVec4{CentreX(100) + 10.0f, 0.0f, CentreZ(100), 1.0f}, &way)) << "the lead's own cell";
    const SWarVec4 near{CentreX(110), 0.0f, CentreZ(100), 1.0f};
    ASSERT_TRUE(PathTowardPosition(0, 0, near, &way));
    EXPECT_FLOAT_EQ(way.x, near.x) << "ten cells away the target itself";
    const SWarVec4 far{CentreX(160), 0.0f, CentreZ(100), 1.0f};
    ASSERT_TRUE(PathTowardPosition(0, 0, far, &way));
    // The way point is bounded on both sides, past the lead and short of the target, without
    // fixing the cell, which depends on the path found.
    EXPECT_LT(way.x, far.x) << "far away a cell on the way";
    EXPECT_GT(way.x, CentreX(100));
    EXPECT_FALSE(PathTowardPosition(3, 0, far, &way)) << "a group without a lead";
    ResetGroupPaths();
}

TEST_F(WarPlannerTest, AnAlliedContingentFormsTheSecondBodyAndOneForceSharesOut) {
    SetCommander(0, W::kCao);
    FindBushou(W::kCao)->profileCodeE = 3;   // a ruler of temperament 3: 50 in 100 to lead
    const std::array<int, 6> wei = {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi};
    for (int i = 0; i < 6; ++i) Join(i, wei[static_cast<std::size_t>(i)], 0, 1000.0f, 1000.0f, 1000 + 100 * i);
    // The sharing-out applies to a force without allies, so the loop below would test something
    // else if the officers served different forces.
    const bool alone = GetWarUnitCorpsForce(GetWarUnitObject(1)) == GetWarUnitCorpsForce(GetWarUnitObject(0));
    ASSERT_TRUE(alone) << "the fixture's officers serve one force";
    int shared = 0;
    // The clock enters the draw, so six values, 0 to 35, give several outcomes. Each build has to
    // account for all six units, whether or not it shares them out.
    for (int clock = 0; clock < 40; clock += 7) {
        bf::SetBattleTime(Battle(), clock);
        P().ResetGroups();
        P().BuildGroups(false);
        const int listed = P().Group(0, 0)->count + P().Group(0, 4)->count;
        EXPECT_EQ(listed + P().Group(0, 1)->count, 6);
        const int share = P().Group(0, 4)->count;
        // The share is list x (r + 50) / 100 for r below 33, when the list is long enough to share.
        if (share > 0) {
            ++shared;
            // With five units listed, r = 0 gives 5 * 50 / 100 = 2 and r = 32 gives 5 * 82 / 100 =
            // 4, both rounded down.
            EXPECT_GE(share, listed * 50 / 100) << "about half or more to the second body, clock " << clock;
            EXPECT_LE(share, listed * 82 / 100) << "about four fifths at most, clock " << clock;
        }
    }
    EXPECT_GT(shared, 0) << "some clock shares the force out";
    Join(6, W::kLiu, 0, 1000.0f, 1000.0f, 900);
    Join(7, W::kGuan, 0, 1000.0f, 1000.0f, 900);
    Join(8, W::kZhang, 0, 1000.0f, 1000.0f, 900);
    ASSERT_NE(GetWarUnitCorpsForce(GetWarUnitObject(6)), GetWarUnitCorpsForce(GetWarUnitObject(0)));
    P().ResetGroups();
    P().BuildGroups(false);
    int allies = 0;
    // Units 6 to 8 are the ones of the other force, so the index is enough to tell them apart. The
    // lower limit of two below keeps an empty second body from passing the comparison.
    for (int k = 0; k < P().Group(0, 4)->count; ++k) allies += P().Member(0, 4, k) >= 6 ? 1 : 0;
    EXPECT_EQ(allies, P().Group(0, 4)->count) << "the second body is the allied contingent";
    EXPECT_GE(allies, 2);
    for (int g = 0; g < kPlanGroups; ++g) EXPECT_LE(P().Group(0, g)->count, kPlanMembers);
}

}  // namespace
}  // namespace zorel::test
