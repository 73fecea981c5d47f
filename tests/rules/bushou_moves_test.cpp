/*
 * Checks the rules that move officers between cities, units and armies, from a plain change of
 * place to transfers, changes of force and the evacuation of a lost city. Each test starts from
 * the fixture's standard world and a road graph with the cities on one line, links officers to a
 * unit, army, action or letter, calls one rule and reads the result back from the same shared game
 * data. These links are stored on both sides, so the helpers write both and the tests check that a
 * move clears both. City number 60 stands for no given city throughout.
 */
#include "rules/bushou_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/war_mode.h"
#include "march/target_func.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace bushou_moves_test {

using W = World;

// Slot number and id are the same value: MakeUnit indexes the array with it and also stores it in
// the record's id. The same holds for kArmy.
constexpr int kUnit = 3;
constexpr int kArmy = 4;

class MovesTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        // The text is a bare word so that the captive's return can be found among the event
        // entries by exact comparison.
        LoadMessages({{13047, "BACK"}});
        // The cities lie on a line: Xuchang 0, Chenliu 10, Puyang 50, Xinye 5, Luoyang 30.
        LoadCities(false);
    }
    void TearDown() override {
        zorel::test::ClearRoadGraph();
        RulesMessageTest::TearDown();
    }

    // The city nodes on their line (with city 5 at 10 when asked).
    static void LoadCities(bool withCity5) {
        // Each line gives a city id and two coordinates. The second is 0 throughout, so the
        // distance between two cities is the difference of the first: Chenliu at 10 and Puyang at
        // 50 are 40 apart.
        std::string source = "target 0 0 0\ntarget 1 10 0\ntarget 2 50 0\ntarget 3 5 0\ntarget 4 30 0\n";
        // City 5 shares Chenliu's place, which gives the ordering test two equally distant cities.
        if (withCity5) source += "target 5 10 0\n";
        zorel::test::LoadRoadGraph(source);
    }

    // Unit 3 of Xuchang marching in army 4, led by the first of the officers.
    CButai& MakeUnit(std::vector<int> officers) {
        // The list must not be empty, because its first officer becomes the army's leader.
        CButai& unit = world.Game().butais[kUnit];
        unit.id = kUnit;
        // Cleared before the links are written, so that a second call in the same test does not
        // inherit officers or captives from the first.
        unit.Clear();
        unit.gunzeiId = kArmy;
        unit.cityId = W::kXuchang;
        for (std::size_t n = 0; n < officers.size(); ++n) {
            unit.bushouId[n] = static_cast<std::int16_t>(officers[n]);
            CBushou& b = world.Officer(officers[n]);
            // The meaning of gunzeiOrButaiId depends on locationKind: with 4 it is a unit id, with
            // 3 an army id.
            b.locationKind = 4;
            b.gunzeiOrButaiId = kUnit;
        }
        CGunzei& army = world.Game().gunzeis[kArmy];
        army.id = kArmy;
        army.Clear();
        army.leaderId = static_cast<std::uint16_t>(officers[0]);
        army.butaiId[0] = kUnit;
        return unit;
    }
    // Captives sit in memberId, apart from the officers in bushouId. Call this after MakeUnit,
    // which clears the unit.
    void HoldCaptive(int captive) {
        world.Game().butais[kUnit].memberId[0] = static_cast<std::int16_t>(captive);
        world.Officer(captive).locationKind = 4;
        world.Officer(captive).gunzeiOrButaiId = kUnit;
    }
    // The officer and the action name each other; -1 marks the two unused places of the action.
    CBushouBehavior& StartAction(int officer) {
        CBushouBehavior& action = world.Game().bushouBehaviors[7];
        action.id = 7;
        action.Clear();
        action.kind = 1;
        action.bushouId = {static_cast<std::int16_t>(officer), -1, -1};
        world.Officer(officer).behaviorId = 7;
        return action;
    }
};

TEST_F(MovesTest, MovingWhereHeAlreadyIsDoesNothing) {
    StartAction(W::kZhang);
    EXPECT_EQ(SetBushouLocationCity(Rec(W::kZhang), W::kXinye, true, false, true), 3);
    EXPECT_EQ(Rec(W::kZhang)->behaviorId, 7);

    // The result is 3 here as well, although he does move: his present city becomes Xuchang while
    // his home city stays Xinye. In this test and the next, 3 goes with an unchanged home city and
    // 0 with a changed one.
    EXPECT_EQ(SetBushouLocationCityById(W::kZhang, W::kXuchang), 3);
    EXPECT_EQ(Rec(W::kZhang)->behaviorId, -1) << "leaving the city ends his action";
    EXPECT_EQ(Rec(W::kZhang)->GetPresentCityId(), W::kXuchang);
    EXPECT_EQ(Rec(W::kZhang)->GetCityId(), W::kXinye);
    EXPECT_EQ(SetBushouLocationCity(nullptr, 0, false, false, true), -1);
}

TEST_F(MovesTest, OnlyFreeOfficersAndCaptivesMoveHomeWithTheTransferFlag) {
    EXPECT_EQ(SetBushouLocationCity(Rec(W::kWander), W::kXuchang, true, false, true), 0);
    EXPECT_EQ(Rec(W::kWander)->GetCityId(), W::kXuchang);
    EXPECT_EQ(world.City(W::kXuchang).officerLists[CCity::kFreeOfficers].At(0), W::kWander);

    // Zhang is in service, so the transfer flag, the third argument, does not change his home city
    // as it did for the free officer above.
    EXPECT_EQ(SetBushouLocationCity(Rec(W::kZhang), W::kXuchang, true, false, true), 3);
    EXPECT_EQ(Rec(W::kZhang)->GetCityId(), W::kXinye);

    // A captive moved to another city of the force that holds him is held there.
    EXPECT_EQ(SetBushouLocationCity(Rec(W::kLu), W::kChenliu, true, false, true), 0);
    EXPECT_EQ(Rec(W::kLu)->GetCityId(), W::kChenliu);
    EXPECT_EQ(world.City(W::kChenliu).officerLists[CCity::kCaptiveOfficers].At(0), W::kLu);
}

TEST_F(MovesTest, ACaptiveLeavesTheUnitWithoutTouchingItsOfficers) {
    MakeUnit({W::kXun, W::kPi});
    HoldCaptive(W::kLu);
    (void)SetBushouLocationCity(Rec(W::kLu), W::kChenliu, false, false, true);
    const CButai& unit = world.Game().butais[kUnit];
    EXPECT_EQ(unit.GetMemberId(0), -1);
    EXPECT_EQ(unit.GetBushouId(0), W::kXun);
    EXPECT_EQ(unit.GetBushouId(1), W::kPi);
    EXPECT_EQ(Rec(W::kLu)->GetLocationKind(), 0);
    // The transfer flag is false here, so his home stays Xuchang; with the flag set, the same
    // destination became his home in the test above.
    EXPECT_EQ(Rec(W::kLu)->GetCityId(), W::kXuchang);
}

// He sets off home in an army of his own.
void ExpectJourneyHome(int officerId) {
    const CBushou& officer = GetGameData().bushous[static_cast<std::size_t>(officerId)];
    EXPECT_EQ(officer.GetLocationKind(), 3) << officerId;
    EXPECT_EQ(officer.GetPresentCityId(), -1) << officerId;
    const int army = officer.gunzeiOrButaiId;
    // Stops before a negative id is converted to a huge index. The assertion leaves only this
    // helper, and the calling test goes on.
    ASSERT_GE(army, 0) << officerId;
    const CGunzei& journey = GetGameData().gunzeis[static_cast<std::size_t>(army)];
    EXPECT_EQ(journey.GetLeaderId(), officerId);
    EXPECT_EQ(journey.mode, 1);
}

TEST_F(MovesTest, TheBestOfTheRestLeadsWhenTheLeaderLeaves) {
    // The ruler is placed last on purpose. Merely closing the gap after Pi would give Xun, Cao;
    // the expected order is Cao, Xun, so the rule has to rank those who remain.
    MakeUnit({W::kPi, W::kXun, W::kCao});
    CBattleBase& battle = world.Game().battleBases[2];
    // The battle record names the commander separately from the unit and the army, so a change of
    // leader has to reach all three.
    battle.butaiId[0][0] = kUnit;
    battle.commanderId[0] = W::kPi;

    RemoveBushouFromButaiById(W::kPi);
    const CButai& unit = world.Game().butais[kUnit];
    EXPECT_EQ(unit.GetBushouId(0), W::kCao) << "the ruler goes first";
    EXPECT_EQ(unit.GetBushouId(1), W::kXun);
    EXPECT_EQ(unit.GetBushouId(2), -1);
    EXPECT_EQ(world.Game().gunzeis[kArmy].GetLeaderId(), W::kCao);
    EXPECT_EQ(battle.GetCommanderId(0), W::kCao);
    ExpectJourneyHome(W::kPi);
    for (int id : {W::kXun, W::kCao}) {
        world.Officer(id).locationKind = 0;
        world.Officer(id).gunzeiOrButaiId = -1;
    }
}

TEST_F(MovesTest, TheLastOfficerLeavingDestroysTheUnitUnlessItIsKept) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        // Built anew on each pass, since the first pass leaves the officer travelling in an army
        // of his own.
        MakeUnit({W::kXun});
        RemoveBushouFromButai(Rec(W::kXun), keep, true);
        const CButai& unit = world.Game().butais[kUnit];
        for (unsigned n = 0; n < 3; ++n) EXPECT_EQ(unit.GetBushouId(n), -1);
        EXPECT_EQ(unit.GetGunzeiId(), keep ? kArmy : -1);
        EXPECT_EQ(world.Game().gunzeis[kArmy].GetButaiId(0), keep ? kUnit : -1);
        ExpectJourneyHome(W::kXun);
    }
    // Someone outside a unit leaves nothing.
    RemoveBushouFromButai(Rec(W::kZhang), false, true);
    // Neither this call nor the one before it has an expectation; it is enough that they return.
    RemoveBushouFromButai(nullptr, false, true);
}

TEST_F(MovesTest, ThePlayerLeavingHisArmyInBattleResetsTheBattleRecords) {
    world.SetPlayer(W::kPi);
    MakeUnit({W::kPi, W::kXun});
    world.Game().state.sceneMode = 2;
    // Unit id 20 is only a marker, unrelated to the unit built above; any other value afterwards
    // shows that the record was reset.
    world.Game().battleButais[3].butaiId = 20;
    RemoveBushouFromButai(Rec(W::kPi), false, true);
    EXPECT_EQ(world.Game().gunzeis[kArmy].flagA, 1) << "his army is given a march plan of its own";
    EXPECT_NE(world.Game().battleButais[3].butaiId, 20) << "the battle records are cleared";
    world.Game().state.sceneMode = 0;
    world.Officer(W::kXun).locationKind = 0;
}

TEST_F(MovesTest, AnArmyLeaderMovedToACityLeavesTheMap) {
    // Set up by hand because he leads the army directly, with location kind 3 and no unit, which
    // MakeUnit does not build.
    CGunzei& army = world.Game().gunzeis[kArmy];
    army.id = kArmy;
    army.leaderId = W::kZhang;
    army.mode = 1;
    world.Officer(W::kZhang).locationKind = 3;
    world.Officer(W::kZhang).gunzeiOrButaiId = kArmy;
    world.Officer(W::kZhang).presentCityId = kNoId8;  // on the road
    (void)SetBushouLocationCity(Rec(W::kZhang), W::kXinye, false, false, true);
    EXPECT_EQ(army.GetLeaderId(), -1);
    EXPECT_EQ(army.mode, 0);
    EXPECT_EQ(Rec(W::kZhang)->GetLocationKind(), 0);
    EXPECT_EQ(Rec(W::kZhang)->GetPresentCityId(), W::kXinye);
}

TEST_F(MovesTest, TransfersFollowThePost) {
    // A governor leaving his city gives up the governorship, and the key retainer's place of the
    // city that he held beside it.
    world.City(W::kChenliu).juushinId[2] = static_cast<std::int16_t>(W::kCaoRen);
    TransferBushouToCity(W::kCaoRen, W::kXuchang, true, true, true);
    EXPECT_EQ(world.City(W::kChenliu).GetTaishuId(), W::kCao) << "the leader of its corps takes the city";
    EXPECT_EQ(world.City(W::kChenliu).GetJuushinId(2), -1);
    // Post 12 is service without an office. The braces widen the byte to int, so a failure prints
    // a number and not a character.
    EXPECT_EQ(int{Rec(W::kCaoRen)->post}, 12);
    EXPECT_EQ(Rec(W::kCaoRen)->GetCityId(), W::kXuchang);
    EXPECT_EQ(Rec(W::kCaoRen)->GetPresentCityId(), W::kXuchang);

    // So does a city key retainer.
    TransferBushouToCity(W::kLi, W::kXuchang, true, false, true);
    EXPECT_EQ(world.City(W::kChenliu).GetJuushinId(0), -1);
    EXPECT_EQ(Rec(W::kLi)->GetCityId(), W::kXuchang);

    // A force key retainer keeps his post and his corps in any city of the force.
    TransferBushouToCity(W::kXun, W::kPuyang, true, false, true);
    EXPECT_EQ(int{Rec(W::kXun)->post}, 1);
    EXPECT_EQ(Rec(W::kXun)->GetCityId(), W::kPuyang);
    // Puyang belongs to the eastern corps, as the next case shows, yet he stays in the main corps.
    EXPECT_EQ(Rec(W::kXun)->GetGundanId(), W::kWeiMain);

    // Anyone else serving there joins the city's corps.
    TransferBushouToCity(W::kRui, W::kPuyang, true, false, true);
    EXPECT_EQ(Rec(W::kRui)->GetGundanId(), W::kWeiEast);
    EXPECT_EQ(Rec(W::kRui)->GetCityId(), W::kPuyang);

    // Neither officer 1300 nor city 60 leads to a transfer: Rui remains in Puyang, where the
    // previous call put him.
    TransferBushouToCity(1300, W::kPuyang, true, false, true);
    TransferBushouToCity(W::kRui, 60, true, false, true);
    EXPECT_EQ(Rec(W::kRui)->GetCityId(), W::kPuyang);
}

TEST_F(MovesTest, ATransferEndsTheLetterHeLeadsForEveryone) {
    world.SetPlayer(W::kGuan);
    world.GiveLetter(2400, 41, {W::kZhang, W::kGuan, W::kLiu});
    // Xinye is already his home city, so the letter ends through the transfer itself and not
    // through a change of city.
    TransferBushouToCity(W::kZhang, W::kXinye, false, false, true);
    for (int id : {W::kZhang, W::kGuan, W::kLiu}) EXPECT_EQ(Rec(id)->GetNinmujouId(), -1) << id;

    world.GiveLetter(2401, 43, {W::kZhang, W::kGuan});
    TransferBushouToCity(W::kZhang, W::kXinye, false, false, true);
    EXPECT_EQ(Rec(W::kGuan)->GetNinmujouId(), 2401) << "other kinds stay";
}

TEST_F(MovesTest, ACaptiveComesBackToTheNearestCityOfHisCorps) {
    world.SetPlayer(W::kCao);
    // Measured from Xuchang, Chenliu is 10 away but belongs to the main corps, while Puyang is 50
    // away and belongs to the eastern one. Distance alone would never choose Puyang, so the result
    // shows that the corps is compared first.
    world.Officer(W::kLu).gundanId = W::kWeiEast;
    ChangeBushouForce(Rec(W::kLu), 60, false);
    const CBushou* lu = Rec(W::kLu);
    EXPECT_EQ(int{lu->state}, 3);
    EXPECT_EQ(int{lu->post}, 12);
    EXPECT_EQ(lu->GetCityId(), W::kPuyang) << "his corps' city goes before nearer ones";
    EXPECT_EQ(lu->GetGundanId(), W::kWeiEast);
    bool told = false;
    // All entries are searched, so the test does not depend on where the message is stored.
    for (const CJishou& entry : world.Game().jishous) told = told || std::string(entry.text.data()) == "BACK";
    EXPECT_TRUE(told);
}

TEST_F(MovesTest, ChangingForceIntoAGivenCityOrOutOfService) {
    MakeUnit({W::kXun});
    HoldCaptive(W::kLu);
    // His corps differs from that of Chenliu, so the check below can tell whether the given city
    // decides his new corps.
    world.Officer(W::kLu).gundanId = W::kWeiEast;
    ChangeBushouForce(Rec(W::kLu), W::kChenliu, true);
    EXPECT_EQ(Rec(W::kLu)->GetCityId(), W::kChenliu);
    EXPECT_EQ(Rec(W::kLu)->GetGundanId(), W::kWeiMain) << "he serves the corps of the city";
    EXPECT_EQ(world.Game().butais[kUnit].GetMemberId(0), -1);
    world.Officer(W::kXun).locationKind = 0;

    // An officer whose corps has no force is released instead.
    world.AddCorps(5, TestWorld::kNone);
    world.AddInState(W::kYet + 1, 4, W::kXuchang);
    world.Officer(W::kYet + 1).gundanId = 5;
    ChangeBushouForce(Rec(W::kYet + 1), 60, true);
    EXPECT_EQ(int{Rec(W::kYet + 1)->state}, 2);
    EXPECT_EQ(int{Rec(W::kYet + 1)->post}, 14);
    EXPECT_EQ(Rec(W::kYet + 1)->GetGundanId(), -1);
}

TEST_F(MovesTest, CitiesAreOrderedCorpsForceDistanceId) {
    // City 5 has the same corps and force as Chenliu, so with equal distance only the id can
    // decide between them.
    world.AddCity(5, W::kWeiMain);
    LoadCities(true);
    // The order takes the force, the corps and the city from which distance is measured.
    const CityOrder order{W::kWei, W::kWeiEast, W::kXuchang};
    struct Case {
        int a;
        int b;
        bool before;
    };
    // Squared distances from Xuchang are 25 for Xinye, 100 for Chenliu and city 5, and 2500 for
    // Puyang. The reversed pairs and the city compared with itself check that the order is strict,
    // as sorting requires.
    const Case cases[] = {
        {W::kPuyang, W::kChenliu, true},   // the corps first, though farther
        {W::kChenliu, W::kPuyang, false},
        {W::kChenliu, W::kXinye, true},    // the force before another, though nearer
        {W::kXuchang, W::kChenliu, true},  // nearer
        {W::kChenliu, 5, true},            // as near: the lower id
        {5, W::kChenliu, false},
        {W::kChenliu, W::kChenliu, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CityReturnOrder(order, c.a, c.b), c.before) << c.a << " " << c.b;
    EXPECT_EQ(GetCityDistanceSquared(order, W::kPuyang), 2500);
}

TEST_F(MovesTest, ACityLostToAnotherForceSendsItsOfficersToTheNearestCity) {
    MakeUnit({W::kLi});
    // MakeUnit assigns units to Xuchang; this one must belong to the city that is lost.
    world.Game().butais[kUnit].cityId = W::kChenliu;
    // The city already has its new corps when the rule runs, so the old corps is passed as an
    // argument.
    world.City(W::kChenliu).gundanId = W::kShuMain;
    EvacuateCityBushou(W::kChenliu, W::kWeiMain);
    for (int id : {W::kCaoRen, W::kLi}) {
        // From Chenliu, Xinye is nearest at 5 but belongs to another force. Of Wei's cities
        // Xuchang is 10 away and Puyang 40, so Xuchang is chosen.
        EXPECT_EQ(Rec(id)->GetCityId(), W::kXuchang) << id;
        EXPECT_EQ(int{Rec(id)->post}, 12) << id;
    }
    EXPECT_EQ(world.City(W::kChenliu).GetTaishuId(), W::kLiu) << "the leader of its new corps";
    EXPECT_EQ(world.City(W::kChenliu).GetJuushinId(0), -1);
    EXPECT_TRUE(world.City(W::kChenliu).officerLists[CCity::kServingOfficers].Empty());
    EXPECT_EQ(world.Game().butais[kUnit].GetBushouId(0), -1) << "the city's marching units are gone";
}

TEST_F(MovesTest, ACityLostWithNoOtherCityReleasesItsOfficers) {
    // Xinye was the only city of its force, so even the ruler has nowhere to go and becomes free
    // with the others.
    world.City(W::kXinye).gundanId = W::kWeiMain;
    EvacuateCityBushou(W::kXinye, W::kShuMain);
    for (int id : {W::kLiu, W::kGuan, W::kZhang}) {
        EXPECT_EQ(int{Rec(id)->state}, 2) << id;
        EXPECT_EQ(Rec(id)->GetGundanId(), -1) << id;
    }
    // The force that lost its last officer is dissolved by its own rule.
    world.Force(W::kShu).rulerId = kNoId16;
    world.Corps(W::kShuMain).leaderId = kNoId16;
    EvacuateCityBushou(60, W::kShuMain);
}

// A key retainer of his corps who also governs his city gives the city up when he moves away,
// and keeps his corps post; the leader of the city's corps takes the city and dismisses its key
// retainers.
TEST_F(MovesTest, AKeyRetainerWhoGovernsLeavesTheCityPostBehind) {
    CBushou& caoRen = world.Officer(W::kCaoRen);
    // The post holds a single code, so 6 hides the governorship, which then shows only in the
    // city's taishuId. The rule must look at the city as well as the post.
    caoRen.post = 6;
    world.Corps(W::kWeiMain).juushinId[1] = W::kCaoRen;
    world.City(W::kChenliu).juushinId[1] = W::kCaoRen;
    TransferBushouToCity(W::kCaoRen, W::kXuchang, true, false, true);
    EXPECT_EQ(caoRen.GetCityId(), W::kXuchang);
    EXPECT_EQ(caoRen.post, 6);
    EXPECT_EQ(world.Corps(W::kWeiMain).juushinId[1], W::kCaoRen);
    EXPECT_EQ(world.City(W::kChenliu).taishuId, W::kCao);
    EXPECT_EQ(world.City(W::kChenliu).juushinId[1], -1);
    // Li held this seat. He loses it though he did not move, because the new governor dismisses
    // the retainers of the one before him, and his post drops to 12.
    EXPECT_EQ(world.City(W::kChenliu).juushinId[0], -1);
    EXPECT_EQ(int{world.Officer(W::kLi).post}, 12);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

}  // namespace bushou_moves_test
}  // namespace zorel::test
