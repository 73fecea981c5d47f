// The sortie carried out over the standard world: armies, letters, units and officers from the
// plans, each city paying its own plan, the plans that must be skipped whole, the player's
// standing order and privilege, and the warning of an army marching on the player's city.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/archive.h"
#include "command/sortie_exec.h"
#include "dialogs/sortie_dlg.h"
#include "data/gunzei.h"
#include "data/save_stream.h"
#include "march/gunzei_fields.h"
#include "rules/command_state.h"
#include "rules/record_ids.h"
#include "tests/command/message_log.h"
#include "tests/data/save_test_world.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

constexpr int kType = 3;  // 10 gold per hundred soldiers
// The letter of plan k is expected at this record plus k, so the third plan's letter is 2162.
constexpr int kLetterBase = 2160;
constexpr int kInArmy = 4;

// Fixture in which three base cities hold the same round stocks, so what a plan paid can be read
// from the difference.
class SortieApplyTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        // The troop type is written out in full here so that the costs do not depend on other
        // data: price 10, speed 40.
        CHeika& h = world.Game().heikas[kType];
        h.id = kType;
        h.attr[0] = 9;
        h.valueD = 10;
        h.codeC = 40;
        for (const int c : {World::kXuchang, World::kChenliu, World::kPuyang}) {
            CCity& city = world.City(c);
            city.heiJinkou = 10000;
            city.kin = 5000;
            city.hyourou = 5000;
        }
        LoadMessages({{10700, "IN CHARGE"}, {10703, "TO {c0}"}, {10708, "WARNING"}});
        // These player fields are reset both here and in TearDown, so a test neither inherits a
        // privilege or pause nor leaves one behind.
        SetPlayerPrivilege(0);
        SetPlayerOfficerInCharge(-1);
        SetPlayerSortiePauseDay(0);
    }
    void TearDown() override {
        SetPlayerPrivilege(0);
        SetPlayerOfficerInCharge(-1);
        SetPlayerSortiePauseDay(0);
        CommandRulesTest::TearDown();
    }
    // Plan k from the city with one unit per leader of the soldiers given.
    static void Plan(CCmdShutsujinExec& exec, int k, int city, std::initializer_list<std::pair<int, int>> units) {
        // Neither k nor the number of units is checked against the arrays. Slots are filled from 0
        // without gaps, in the order given, so the first pair is unit 0.
        CCmdShutsujinArmy& army = exec.armies[static_cast<std::size_t>(k)];
        army.baseCity = city;
        army.provisionsDays = 30;
        int slot = 0;
        for (const auto& [leader, troops] : units) {
            CButai& u = army.units[static_cast<std::size_t>(slot++)];
            // The leader takes the first of three places; -1 marks the other two as empty.
            u.bushouId = {static_cast<std::int16_t>(leader), -1, -1};
            u.troops = static_cast<std::uint16_t>(troops);
            u.heikaId = kType;
            u.cityId = static_cast<std::uint8_t>(city);
        }
        // Must come last, since the totals derive from the units: 1500 soldiers for 30 days give
        // 150 gold and 510 food, and the tests read these fields from the plan.
        army.Recalc();
    }
    // Fills what the plan's own refresh would work out: 51 and 2 are the kind and order that
    // belong to a hostile city. A test that wants another acting officer has to set him after this
    // call.
    void AgainstXinye(CCmdShutsujinExec& exec) {
        exec.actingOfficer = World::kCao;
        exec.superior = World::kCao;
        exec.target.SetCity(&world.City(World::kXinye));
        exec.sortieKind = 51;
        exec.orderType = 2;
        exec.quiet = true;
    }
    // The reference points into the world's table, so a test can change the record through it as
    // well as read it.
    CGunzei& Army(int id) { return world.Game().gunzeis[static_cast<std::size_t>(id)]; }
    // Takes army record id out of use, as an army already on the march.
    void UseArmy(int id, int leader) { world.AddArmy(id, leader); }
};

TEST_F(SortieApplyTest, ThreePlansFromThreeCitiesMakeThreeArmies) {
    CCmdShutsujinExec exec;
    AgainstXinye(exec);
    Plan(exec, 0, World::kXuchang, {{World::kCao, 2000}, {World::kXun, 1000}});
    Plan(exec, 1, World::kChenliu, {{World::kCaoRen, 1500}});
    // More than can be carried on both counts: the unit counts 30000 of its 40000 soldiers, and
    // the city has just 10000, so the city's soldiers must end at 0 and not below.
    Plan(exec, 2, World::kPuyang, {{World::kXiahou, 40000}});
    const int gold0 = exec.armies[0].goldCost;
    const int food0 = exec.armies[0].provisionsNeed;
    // If the plan cost nothing, the city checks below would hold even with nothing paid.
    ASSERT_GT(gold0, 0);
    ASSERT_GT(food0, 0);
    EXPECT_TRUE(exec.Apply());

    const int cities[] = {World::kXuchang, World::kChenliu, World::kPuyang};
    const int leaders[] = {World::kCao, World::kCaoRen, World::kXiahou};
    const int soldiers[] = {3000, 1500, 30000};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const CGunzei& army = Army(k);
        EXPECT_EQ(army.mode, 0);
        EXPECT_EQ(army.GetLeaderId(), leaders[k]);
        // The army remembers the city it came from, which is how each of the three is tied to its
        // own plan.
        EXPECT_EQ(army.marchWordB, cities[k]);
        EXPECT_EQ(army.marchCodeA, 0) << "everyone stood at home";
        EXPECT_EQ(GunzeiTargetClass(Army(k)), 2);
        const CNinmujou& letter = world.Game().ninmujous[static_cast<std::size_t>(kLetterBase + k)];
        // The letter carries the sortie's kind, its target and the superior, while the officer on
        // it is the army's leader and not the one who gave the order.
        EXPECT_EQ(letter.letterKind, 51);
        EXPECT_EQ(letter.GetTargetWord(0), World::kXinye);
        EXPECT_EQ(letter.letterWordB, World::kCao);
        EXPECT_EQ(letter.bushouId[0], leaders[k]);
        const CButai* unit = FindButai(army.GetButaiId(0));
        // Stops here when there is no unit, because the next lines read through the pointer.
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->gunzeiId, k);
        // The unit starts with the plan's 30 days of provisions.
        EXPECT_EQ(unit->counter, 30);
        const CBushou& leader = world.Officer(leaders[k]);
        EXPECT_EQ(leader.ninmujouId, kLetterBase + k);
        EXPECT_EQ(leader.locationKind, kInArmy);
        EXPECT_EQ(leader.gunzeiOrButaiId, army.GetButaiId(0)) << "his unit";
        const CCity& city = world.City(cities[k]);
        // Clamped at nothing left: Chenliu goes from 10000 to 8500, while Puyang, asked for 30000,
        // goes to 0.
        EXPECT_EQ(city.heiJinkou, 10000 - std::min(soldiers[k], 10000));
        // The cost is read back from the plan after Apply, so this relies on Apply leaving the
        // plan's totals as they were. Chenliu pays 150 and keeps 4850.
        EXPECT_EQ(city.kin, std::max(5000 - exec.armies[static_cast<std::size_t>(k)].goldCost, 0));
        // Puyang's army needs 334 a day, 10020 for 30 days, against 5000 in store, so its food
        // also stops at 0.
        EXPECT_EQ(city.hyourou, std::max(5000 - exec.armies[static_cast<std::size_t>(k)].provisionsNeed, 0));
    }
    EXPECT_EQ(Army(0).GetButaiId(1), 1) << "the second unit takes the next free record";
    EXPECT_EQ(world.Officer(World::kXun).gunzeiOrButaiId, 1);
    // Three plans take army records 0 to 2, and the next one must still be free.
    EXPECT_EQ(Army(3).GetLeaderId(), -1);
}

TEST_F(SortieApplyTest, AnOfficerAwayFromHomeGathersAtTheBaseCity) {
    // Xun is moved away before the plan is made, while Cao stays in the base city, so one army has
    // both an officer at hand and one who must travel.
    world.Officer(World::kXun).presentCityId = World::kChenliu;
    CCmdShutsujinExec exec;
    AgainstXinye(exec);
    Plan(exec, 0, World::kXuchang, {{World::kCao, 1000}, {World::kXun, 1000}});
    (void)exec.Apply();
    // 1 marks an army still gathering, against 0 when everyone was at home.
    EXPECT_EQ(Army(0).marchCodeA, 1);
    EXPECT_EQ(world.Officer(World::kCao).locationKind, kInArmy);
    // He has the letter at once but does not yet count as being in the army, since he still has to
    // reach Xuchang.
    EXPECT_NE(world.Officer(World::kXun).locationKind, kInArmy);
    EXPECT_EQ(world.Officer(World::kXun).ninmujouId, kLetterBase + 0);
}

struct OrderCase {
    const char* name;
    int armyMode;
    bool playerRules;  // the player's officer is the ruler who gives the army its orders
    int mission;       // the army's standing order afterwards
    int targetCity;    // the city of its target, -1 none
};

class SortieOrderTest : public SortieApplyTest, public ::testing::WithParamInterface<OrderCase> {};

// The mode becomes the army's order when the computer commands. Mode 3 also swaps the target for
// the base city, and an army under the player as ruler gets order 0 and no target, although its
// mode was 1.
TEST_P(SortieOrderTest, AnArmyTheComputerCommandsTakesTheArmyModeAsItsOrder) {
    const OrderCase& c = GetParam();
    if (c.playerRules) world.SetPlayer(World::kCao);
    CCmdShutsujinExec exec;
    AgainstXinye(exec);
    exec.armyMode = c.armyMode;
    // The base city differs from the sortie's target, so the guard case can show which of the two
    // the army took.
    Plan(exec, 0, World::kChenliu, {{World::kCaoRen, 1000}});
    (void)exec.Apply();
    EXPECT_EQ(Army(0).stateCode, c.mission);
    // There is no city when the target is empty, hence the test for null before its id is read.
    const CCity* city = Army(0).target.GetCity();
    EXPECT_EQ(city != nullptr ? city->id : -1, c.targetCity);
}

INSTANTIATE_TEST_SUITE_P(Cases, SortieOrderTest,
                         ::testing::Values(OrderCase{"campaign", 1, false, 1, World::kXinye},
                                           OrderCase{"guard_holds_its_base_city", 3, false, 3, World::kChenliu},
                                           OrderCase{"relief", 4, false, 4, World::kXinye},
                                           OrderCase{"the_players_army", 1, true, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SkipCase {
    const char* name;
    bool officerMarches;  // Xun already marches in army 900
    bool noFreeArmy;
};

class SortieSkipTest : public SortieApplyTest, public ::testing::WithParamInterface<SkipCase> {};

// One obstacle has to stop the entire plan. Xun's being taken must also keep Cao, who is free,
// from marching, and the city must not pay for a part of it.
TEST_P(SortieSkipTest, APlanThatCannotBeMadeIsSkippedWhole) {
    const SkipCase& c = GetParam();
    if (c.officerMarches) {
        UseArmy(900, World::kXun);
        // The army record alone is not enough for the case; the officer's own record has to say
        // that he marches.
        world.Officer(World::kXun).locationKind = kInArmy;
    }
    if (c.noFreeArmy) {
        // Each army record gets an id and a leader so that none counts as free. Zhang is not in
        // the plan, so his name in record 0 afterwards shows that it was not overwritten.
        for (int id = 0; id < CGunzei::kCount; ++id) {
            Army(id).id = static_cast<std::uint16_t>(id);
            Army(id).leaderId = World::kZhang;
        }
    }
    CCmdShutsujinExec exec;
    AgainstXinye(exec);
    Plan(exec, 0, World::kXuchang, {{World::kCao, 1000}, {World::kXun, 1000}});
    (void)exec.Apply();
    EXPECT_EQ(world.City(World::kXuchang).heiJinkou, 10000);
    EXPECT_EQ(world.City(World::kXuchang).kin, 5000);
    EXPECT_NE(world.Officer(World::kCao).locationKind, kInArmy);
    EXPECT_EQ(world.Officer(World::kCao).ninmujouId, -1);
    // The first unit record must still belong to no army, which shows that no unit was left behind
    // by a plan given up halfway.
    EXPECT_LT(world.Game().butais[0].gunzeiId, 0);
    EXPECT_EQ(Army(0).GetLeaderId(), c.noFreeArmy ? World::kZhang : -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, SortieSkipTest,
                         ::testing::Values(SkipCase{"officer_in_an_army", true, false},
                                           SkipCase{"no_free_army_record", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class SortiePrivilegeTest : public SortieApplyTest, public ::testing::WithParamInterface<int> {};

// With the privilege the order is 255 and the target empty, whatever the mode: mode 2 is set here
// and must not appear. The three starting values check that the privilege ends at 0 from 5 and 1
// as well as from 0.
TEST_P(SortiePrivilegeTest, ThePlayersArmyHasNoStandingOrderAndThePrivilegeIsSpent) {
    // The player is the marching officer and not the ruler, unlike the player's case among the
    // orders above, which ends with order 0.
    world.SetPlayer(World::kCaoRen);
    SetPlayerPrivilege(GetParam());
    CCmdShutsujinExec exec;
    AgainstXinye(exec);
    exec.privilege = true;
    exec.armyMode = 2;
    Plan(exec, 0, World::kChenliu, {{World::kCaoRen, 1000}});
    (void)exec.Apply();
    EXPECT_EQ(GetPlayerPrivilege(), 0);
    EXPECT_EQ(Army(0).stateCode, 255);
    EXPECT_TRUE(Army(0).target.IsNone());
    EXPECT_EQ(Army(0).flagB, 1);
}

INSTANTIATE_TEST_SUITE_P(Bytes, SortiePrivilegeTest, ::testing::Values(5, 1, 0));

// When the player himself marches out, a retainer is named to look after his affairs, and the
// player is told so by message 10700.
TEST_F(SortieApplyTest, TheKeyRetainerStaysInChargeOfThePlayersAffairs) {
    world.SetPlayer(World::kCao);
    CCmdShutsujinExec exec;
    AgainstXinye(exec);
    Plan(exec, 0, World::kXuchang, {{World::kCao, 1000}});
    (void)exec.Apply();
    EXPECT_EQ(GetPlayerOfficerInCharge(), World::kXun);
    EXPECT_NE(TakeShownMessages().find("IN CHARGE"), std::string::npos);
}

class SortieWarningTest : public SortieApplyTest, public ::testing::WithParamInterface<bool> {};

// Another hostile army already marching on the player's city takes the count below 0.
TEST_P(SortieWarningTest, TheWarningCountsTheHostileArmiesAlreadyOnTheWay) {
    const bool otherArmy = GetParam();
    world.SetPlayer(World::kGuan);
    if (otherArmy) {
        UseArmy(900, World::kXiahou);
        // The function returns a reference to the army's target place, so this assignment sends
        // army 900 to Xinye.
        GunzeiTargetPlace(Army(900)) = World::kXinye;
    }
    (void)TakeShownMessages();
    CCmdShutsujinExec exec;
    AgainstXinye(exec);
    Plan(exec, 0, World::kXuchang, {{World::kCao, 1000}});
    (void)exec.Apply();
    // The warning appears for the first hostile army alone: with army 900 already on its way, the
    // new one adds no second warning.
    EXPECT_EQ(TakeShownMessages().find("WARNING") != std::string::npos, !otherArmy);
}

INSTANTIATE_TEST_SUITE_P(OtherArmy, SortieWarningTest, ::testing::Bool());

// The player's officer plans in the dialog: OK applies the plan he made, cancel makes nothing.
TEST_F(SortieApplyTest, RunAppliesWhatThePlayerPlannedInTheDialog) {
    world.SetPlayer(World::kCao);
    // Cancel goes first because the world is not reset between the passes; after an accepted plan,
    // army 0 would already have a leader and the cancel check would fail.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // The double refers to this pass's ok and to the fixture, so it is installed anew in each
        // pass and removed after the loop, before those references end.
        InstallShutsujinDialogDouble([&](CCmdShutsujinExec& exec) {
            AgainstXinye(exec);
            Plan(exec, 0, World::kXuchang, {{World::kCao, 1000}});
            return ok;
        });
        // Only the officers are set here, so an army that appears after Run can come from nowhere
        // but the plan made in the dialog.
        CCmdShutsujinExec exec;
        exec.actingOfficer = World::kCao;
        exec.superior = World::kCao;
        EXPECT_EQ(exec.Run(), ok);
        EXPECT_EQ(Army(0).GetLeaderId(), ok ? World::kCao : -1);
    }
    InstallShutsujinDialogDouble(nullptr);
}

// A computer officer's plan whose base city offers nobody (all away on diplomacy letters) ends
// the run untouched.
TEST_F(SortieApplyTest, RunEndsWhenABaseCityOffersNobody) {
    world.GiveLetter(20, 30, {World::kCaoRen});
    world.GiveLetter(21, 30, {World::kLi});
    CCmdShutsujinExec exec;
    AgainstXinye(exec);
    // Set after AgainstXinye, which had made Cao the acting officer. Cao Ren is not the player, so
    // Run goes the computer's way without a dialog.
    exec.actingOfficer = World::kCaoRen;
    exec.superior = World::kCao;
    Plan(exec, 0, World::kChenliu, {{World::kCaoRen, 1000}});
    EXPECT_FALSE(exec.Run());
    EXPECT_EQ(Army(0).GetLeaderId(), -1);
}

// The dialog's answers: a head orders directly; the player's officer as a key retainer proposes
// and waits out his pause; the player's refusal pauses the proposals for 180 days.
TEST_F(SortieApplyTest, TheDialogsAnswersToAProposal) {
    world.SetPlayer(World::kXun);
    CCmdShutsujinExec exec;
    exec.sortieKind = 51;
    exec.actingOfficer = World::kCao;
    exec.superior = World::kCao;
    EXPECT_TRUE(exec.CanOrderDirectly());
    exec.actingOfficer = World::kXun;
    // The pause ends on the day itself: on day 10 the retainer must wait and the result is 1, on
    // day 50 he may order again.
    world.SetPlayerPauseDay(50);
    world.SetDay(10);
    EXPECT_FALSE(exec.CanOrderDirectly());
    EXPECT_EQ(exec.proposalResult, 1);
    world.SetDay(50);
    EXPECT_TRUE(exec.CanOrderDirectly());

    // The roles turn round: the player is now the ruler who answers Xun's proposal.
    world.SetPlayer(World::kCao);
    exec.actingOfficer = World::kXun;
    exec.ShowRefusal();
    // The pause counts from the current day: 50 + 180 = 230.
    EXPECT_EQ(GetPlayerSortiePauseDay(), 230);
    exec.ShowApproval();
    EXPECT_TRUE(exec.followUp);
}

// What a sortie leaves in the player's record (and what the diplomacy and consultations leave
// there) lives in the saved game: a load gives it back, and the setters keep their ranges.
TEST_F(SortieApplyTest, ThePlayersSortieFieldsSurviveASaveAndALoad) {
    SetPlayerPrivilege(1);
    SetPlayerConsultationWaitDay(500);
    SetPlayerSortiePauseDay(230);
    SetPlayerOfficerInCharge(World::kXun);
    SetPlayerPendingMove(World::kXinye);
    GiveRecordIds(world.Game());
    std::vector<std::uint8_t> body(kSaveBodySize, 0);
    ASSERT_TRUE(SaveGameToBuffer(body.data(), kSaveBodySize));

    // Each field is changed after saving, so the values checked below can only have come back
    // through the load.
    ClearPlayerPrivilege();
    SetPlayerConsultationWaitDay(0);
    SetPlayerSortiePauseDay(0);
    SetPlayerOfficerInCharge(-1);
    SetPlayerPendingMove(-1);
    CArchive stream;
    ASSERT_TRUE(stream.OpenReadOnly(ArchiveMode::Read, kSaveBodySize, body.data()));
    ASSERT_TRUE(SerializeGame(world.Game(), stream));
    EXPECT_EQ(GetPlayerPrivilege(), 1);
    EXPECT_EQ(GetPlayerConsultationWaitDay(), 500);
    EXPECT_EQ(GetPlayerSortiePauseDay(), 230);
    EXPECT_EQ(GetPlayerOfficerInCharge(), World::kXun);
    EXPECT_EQ(GetPlayerPendingMove(), World::kXinye);

    // Three setters treat a bad value in three ways: a pause day too high is refused and the old
    // one stays, a negative waiting day becomes 0, and an officer out of range becomes -1, nobody.
    SetPlayerSortiePauseDay(70000);
    EXPECT_EQ(GetPlayerSortiePauseDay(), 230) << "a day past the last is not stored";
    SetPlayerConsultationWaitDay(-5);
    EXPECT_EQ(GetPlayerConsultationWaitDay(), 0);
    SetPlayerOfficerInCharge(1300);
    EXPECT_EQ(GetPlayerOfficerInCharge(), -1);
}

}  // namespace
}  // namespace zorel::test
