/*
 * Checks the rules that keep corps, their cities and their officers in step: who leads a corps,
 * which city is nearest, how a corps is founded or dissolved and how far an order is from its
 * target. The tests change a few raw fields of the fixture's world, call a rule and read the
 * linked records back. A corps is linked from several sides at once, by the gundanId of cities and
 * officers, the force's gundanList and its own cityList, so a rule that updates one side must
 * update the others. Several tests therefore also hand the whole game to WorldIsConsistent.
 */
#include "rules/gundan_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_post.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "app/field_operate.h"
#include "rules/record_ids.h"
#include "tests/rules/test_world.h"
#include "tests/support/road_graph_fixture.h"

namespace {

using zorel::test::RulesWorldTest;
using zorel::test::World;
using W = World;

class GundanRulesTest : public RulesWorldTest {
protected:
    // The base class goes first, since the lists are rebuilt from the world it prepares. Tests
    // that expect a corps to enter or leave gundanList rely on these two calls.
    void SetUp() override {
        RulesWorldTest::SetUp();
        RebuildForceGundanList(&world.Force(W::kWei));
        RebuildForceGundanList(&world.Force(W::kShu));
    }
    // The road graph is not part of the world object, so it is cleared separately; otherwise the
    // targets loaded by the distance test could reach a later test.
    void TearDown() override {
        zorel::test::ClearRoadGraph();
        RulesWorldTest::TearDown();
    }
};

// The arguments are a corps, a city to leave out (-1 for none) and a point. The corps stands for
// its whole force: the East corps is answered with Xuchang, a city of the main corps.
TEST_F(GundanRulesTest, NearestCityOfTheForceTiesAndExclusion) {
    // Xuchang and Puyang stand 5 from the origin (3-4-5 and 4-3-5), Chenliu 10; Xinye (Shu) at 1.
    ASSERT_TRUE(zorel::test::LoadRoadGraph("target 0 3 4\ntarget 1 10 0\ntarget 2 4 3\ntarget 3 1 0\n"));
    EXPECT_EQ(FindNearestForceCityById(W::kWeiEast, -1, 0, 0), W::kXuchang) << "the lower id of a tie";
    // With Xuchang left out, Puyang at 5 comes before Chenliu at 10.
    EXPECT_EQ(FindNearestForceCityById(W::kWeiEast, W::kXuchang, 0, 0), W::kPuyang);
    EXPECT_EQ(FindNearestForceCityById(W::kShuMain, W::kXinye, 0, 0), -1) << "the excluded city never returns";
    EXPECT_EQ(FindNearestForceCityById(W::kShuMain, -1, 0, 0), W::kXinye);
    EXPECT_EQ(FindNearestForceCityById(7, -1, 0, 0), -1) << "a corps without a force";
    EXPECT_EQ(FindNearestForceCityById(120, -1, 0, 0), -1);
    // Distances are whole: Xuchang's 5.83 ties with Puyang's 5.10.
    ASSERT_TRUE(zorel::test::LoadRoadGraph("target 0 5 3\ntarget 1 10 0\ntarget 2 5 1\n"));
    // Both distances are cut down to 5 and the lower id wins. Rounding would make them 6 and 5,
    // and Puyang would be returned instead.
    EXPECT_EQ(FindNearestForceCityById(W::kWeiEast, -1, 0, 0), W::kXuchang);
}

TEST_F(GundanRulesTest, Getters) {
    EXPECT_TRUE(IsRulerGundanById(W::kWeiMain));
    EXPECT_FALSE(IsRulerGundanById(W::kWeiEast));
    EXPECT_FALSE(IsRulerGundanById(120));
    EXPECT_EQ(GetGundanForceIdById(W::kShuMain), W::kShu);
    EXPECT_EQ(GetGundanForceIdById(7), -1);
    world.Game().gates[3].forceId = W::kShu;
    EXPECT_EQ(GetGateForceId(3), W::kShu);
    EXPECT_EQ(GetGateForceId(4), -1);
    EXPECT_EQ(GetGateForceId(20), -1);

    CGundan& main = world.Corps(W::kWeiMain);
    // The city list is derived from the cities, so it is rebuilt before it is compared; the cities
    // are expected in ascending id order.
    RebuildGundanCityList(&main);
    ASSERT_EQ(main.cityList.Size(), 2U);
    EXPECT_EQ(main.cityList.At(0), W::kXuchang);
    EXPECT_EQ(main.cityList.At(1), W::kChenliu);
    world.City(W::kXuchang).hyourou = 1200000;  // read as 1000000
    world.City(W::kChenliu).hyourou = 500;
    // The cap applies to each city before the sum: 1000000 + 500. Capping the total of 1200500
    // instead would lose the 500.
    EXPECT_EQ(GetGundanHyourou(&main), 1000500);
    EXPECT_EQ(GetGundanHyourou(nullptr), 0);
    EXPECT_EQ(GetGundanTotalTroops(nullptr), 0);
}

TEST_F(GundanRulesTest, AppointingALeader) {
    world.AddServing(60, W::kWeiEast, W::kPuyang);
    // The old leader is taken off post 4 and the seat emptied before the appointment, so officer
    // 60 takes a vacant seat and nobody else is left with the leader's post.
    world.Officer(W::kXiahou).post = 8;
    world.Corps(W::kWeiEast).leaderId = 0xFFFF;
    AppointGundanLeader(W::kWeiEast, 60);
    EXPECT_EQ(world.Corps(W::kWeiEast).GetLeaderId(), 60);
    EXPECT_EQ(world.Officer(60).GetPost(), 4);
}

// With no officer the leader's seat is emptied; a leader still holding post 4 falls back to the
// governorship of his home city when he holds it, else to plain service.
TEST_F(GundanRulesTest, AppointingNoOneEmptiesTheLeadersSeat) {
    struct Case {
        const char* what;
        int leaderPost;     // the leader's post byte before
        bool governsHome;   // he is stored as his home city's governor
        int noOne;          // the officer id passed
        int postAfter;
    };
    // Post 4 becomes 8 when the city names him governor and 12 when it does not. In the last row
    // he governs too, yet keeps post 1, because the fallback applies to a post byte of 4.
    const Case cases[] = {
        {"governs his home city", 4, true, -1, 8},
        {"governs nothing", 4, false, -1, 12},
        {"an id past the officers is no one too", 4, false, 1300, 12},
        {"a post byte already changed stays", 1, true, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scenario is built anew for each row, because the previous row emptied the seat and
        // would leave no leader to remove.
        world.BuildStandardScenario();
        world.Officer(W::kXiahou).post = static_cast<std::uint8_t>(c.leaderPost);
        // When Xiahou does not govern, Dian does, so the seat is filled either way and the last
        // check of the loop can show that it was left alone.
        world.City(W::kPuyang).taishuId = static_cast<std::int16_t>(c.governsHome ? W::kXiahou : W::kDian);
        AppointGundanLeader(W::kWeiEast, c.noOne);
        EXPECT_EQ(world.Corps(W::kWeiEast).GetLeaderId(), -1);
        EXPECT_EQ(world.Officer(W::kXiahou).GetPost(), c.postAfter);
        EXPECT_EQ(world.City(W::kPuyang).GetTaishuId(), c.governsHome ? W::kXiahou : W::kDian) << "no governor changes";
    }
    AppointGundanLeader(120, -1);  // a bad corps: nothing
    AppointGundanLeader(W::kShuMain, -1);
    EXPECT_EQ(world.Corps(W::kShuMain).GetLeaderId(), -1);
    EXPECT_EQ(world.Officer(W::kLiu).GetPost(), 0) << "the ruler's post byte is not the leader's";
}

TEST_F(GundanRulesTest, DissolvingACorpsMovesItsCitiesCaptivesAndLettersOver) {
    CNinmujou& letter = world.GiveLetter(2200, 41, {W::kLi});
    letter.targetWord[0] = W::kPuyang;  // the holder's city; the corps is the second word
    letter.targetWord[1] = W::kWeiEast;
    // This letter must survive. Its first word equals East's id by number, but its corps, in the
    // second word, is the main one; a rule that compared both words would withdraw it.
    CNinmujou& other = world.GiveLetter(2201, 41, {W::kCaoRen});
    other.targetWord[0] = W::kWeiEast;  // a city number that equals the corps' id
    other.targetWord[1] = W::kWeiMain;
    // The captive is given East's id by hand so that there is a link for the dissolution to move.
    CBushou& captive = world.AddInState(50, 4, W::kPuyang);
    captive.gundanId = W::kWeiEast;
    world.Corps(W::kWeiEast).policyKind = 2;

    DissolveGundanById(W::kWeiEast, 120);  // 120: the ruler's corps
    EXPECT_TRUE(zorel::test::WorldIsConsistent(world.Game()));
    EXPECT_EQ(world.City(W::kPuyang).gundanId, W::kWeiMain);
    EXPECT_EQ(world.Officer(W::kXiahou).GetPost(), 8) << "the leader keeps governing his city";
    // Dian held post 5 in the dissolved corps. That post ends with the corps and he drops to 12,
    // plain service.
    EXPECT_EQ(world.Officer(W::kDian).GetPost(), 12);
    EXPECT_EQ(world.Officer(W::kDian).GetGundanId(), W::kWeiMain);
    EXPECT_EQ(captive.GetGundanId(), W::kWeiMain);
    // Withdrawal cuts both directions: the officer no longer points at the letter, and the letter
    // no longer names the officer.
    EXPECT_EQ(world.Officer(W::kLi).GetNinmujouId(), -1);
    EXPECT_EQ(ReadBushouId(letter.bushouId[0]), -1);
    EXPECT_EQ(world.Officer(W::kCaoRen).GetNinmujouId(), 2201);
    // The freed record keeps its id. What marks it as free is a forceId of 60 or more, and its
    // policy is reset so that the next corps to use the record does not inherit it.
    const CGundan& east = world.Corps(W::kWeiEast);
    EXPECT_EQ(east.id, W::kWeiEast);
    EXPECT_GE(east.forceId, 60) << "the record is free again";
    EXPECT_EQ(east.policyKind, 0);
    EXPECT_FALSE(world.Force(W::kWei).gundanList.Contains(W::kWeiEast));
    // Xuchang and Chenliu, joined by Puyang.
    EXPECT_EQ(world.Corps(W::kWeiMain).cityList.Size(), 3U);
}

TEST_F(GundanRulesTest, DissolvingTheRulersCorpsFreesTheForcesKeyRetainers) {
    // kLi sits in the corps record's first key-retainer slot but is not the force's.
    world.Corps(W::kWeiMain).juushinId[0] = W::kLi;
    const int liPost = world.Officer(W::kLi).GetPost();
    ASSERT_EQ(world.Officer(W::kXun).GetPost(), 1);
    // The retainers to free are looked up in the force, not in the corps: Xun falls from post 1 to
    // 12, while Li, named in the corps record alone, keeps his post.
    DissolveGundanById(W::kWeiMain, W::kWeiEast);
    EXPECT_TRUE(zorel::test::WorldIsConsistent(world.Game()));
    EXPECT_EQ(world.Officer(W::kXun).GetPost(), 12);
    EXPECT_EQ(world.Officer(W::kLi).GetPost(), liPost);
    EXPECT_EQ(world.City(W::kXuchang).gundanId, W::kWeiEast);
    EXPECT_EQ(world.City(W::kChenliu).gundanId, W::kWeiEast);
}

TEST_F(GundanRulesTest, DissolvingIntoItselfOrNowhereChangesNothing) {
    world.Force(W::kShu).rulerId = 0xFFFF;  // then the ruler's corps is none
    // The targets are the corps itself, a corps without a force and no corps at all. Each must be
    // refused before a record is touched, which is why the city and posts 4 and 5 are checked
    // after each call.
    for (const int target : {W::kWeiEast, 7, -1}) {
        DissolveGundanById(W::kWeiEast, target);
        EXPECT_EQ(world.City(W::kPuyang).gundanId, W::kWeiEast) << target;
        EXPECT_EQ(world.Officer(W::kXiahou).GetPost(), 4) << target;
        EXPECT_EQ(world.Officer(W::kDian).GetPost(), 5) << target;
    }
    // 120 asks for the ruler's corps, which cannot be found now that Shu's rulerId is empty, so
    // Xinye stays where it is.
    DissolveGundanById(W::kShuMain, 120);
    EXPECT_EQ(world.City(W::kXinye).gundanId, W::kShuMain);
    // There is no result to compare for a null corps and a bad source id; the calls just have to
    // return.
    DissolveGundan(nullptr, W::kWeiMain);
    DissolveGundanById(120, W::kWeiMain);
}

TEST_F(GundanRulesTest, TheLastCorpsOfAForceEndsIt) {
    // Shu's one corps goes to a second corps of Wei; Shu is left without corps.
    world.Force(W::kShu).juushinId = {0xFFFF, 0xFFFF, 0xFFFF};
    // The target may belong to another force. The city then changes force along with its corps,
    // and for Shu that was the last one.
    DissolveGundanById(W::kShuMain, W::kWeiEast);
    EXPECT_EQ(world.City(W::kXinye).gundanId, W::kWeiEast);
    EXPECT_TRUE(world.Force(W::kShu).gundanList.Empty());
    // Shu fell with its last city, whose people went over to Wei with it; its record is empty.
    EXPECT_EQ(world.Force(W::kShu).rulerId, 0xFFFF);
    EXPECT_EQ(world.Officer(W::kLiu).gundanId, W::kWeiEast);
    EXPECT_TRUE(zorel::test::WorldIsConsistent(world.Game()));
    EXPECT_EQ(StrategyLoopMode, kLoopEnd) << "Wei holds every owned city";
    // The mode is a global outside the world, so the test puts it back itself rather than leave
    // kLoopEnd to later tests.
    StrategyLoopMode = kLoopPaused;
}

TEST_F(GundanRulesTest, CreatingACorps) {
    // The four refusals run before the successful call. Had one of them taken a record, the
    // founding below would get a higher id than 3.
    EXPECT_EQ(CreateGundan(W::kXiahou, W::kChenliu), -1) << "already leads a corps";
    EXPECT_EQ(CreateGundan(W::kWander, W::kLuoyang), -1) << "does not serve";
    EXPECT_EQ(CreateGundan(W::kDian, W::kPuyang), -1) << "the governor leads a corps";
    EXPECT_EQ(CreateGundan(W::kDian, 60), -1);

    const int id = CreateGundan(W::kCaoRen, W::kChenliu);
    EXPECT_TRUE(zorel::test::WorldIsConsistent(world.Game()));
    ASSERT_EQ(id, 3) << "the first free record";
    const CGundan& corps = world.Corps(id);
    EXPECT_EQ(corps.forceId, W::kWei);
    EXPECT_EQ(corps.GetLeaderId(), W::kCaoRen);
    EXPECT_TRUE(world.Force(W::kWei).gundanList.Contains(3));
    EXPECT_EQ(world.City(W::kChenliu).gundanId, 3);
    EXPECT_EQ(world.Officer(W::kCaoRen).GetPost(), 4);
    EXPECT_EQ(world.Officer(W::kCaoRen).GetGundanId(), 3);
    // Main held Xuchang and Chenliu; the new corps took Chenliu with its founder.
    EXPECT_EQ(world.Corps(W::kWeiMain).cityList.Size(), 1U);
}

// A key retainer of the corps his city leaves gives up his place there as he founds the new one.
TEST_F(GundanRulesTest, AKeyRetainerFoundingACorpsLeavesNoPlaceInHisOldCorps) {
    // The post is set through the rule rather than by writing the byte, so that his post and slot
    // 0 of the corps agree before the founding.
    SetBushouPostById(W::kCaoRen, kPostGundanJuushin0, -1, false);
    ASSERT_EQ(world.Corps(W::kWeiMain).juushinId[0], W::kCaoRen);
    ASSERT_TRUE(zorel::test::WorldIsConsistent(world.Game()));
    const int id = CreateGundan(W::kCaoRen, W::kChenliu);
    ASSERT_GE(id, 0);
    // 0xFFFF is the empty slot. If his id stayed, he would lead the new corps while still listed
    // as a retainer of the old one.
    EXPECT_EQ(world.Corps(W::kWeiMain).juushinId[0], 0xFFFF);
    EXPECT_EQ(world.Officer(W::kCaoRen).GetPost(), 4);
    EXPECT_TRUE(zorel::test::WorldIsConsistent(world.Game()));
}

TEST_F(GundanRulesTest, CreatingACorpsWithEveryRecordInUseChangesNothing) {
    // Records 0 to 2 are already in use, and a forceId below 60 is enough to make the others count
    // as taken.
    for (int k = 3; k < CGundan::kCount; ++k) world.Corps(k).forceId = W::kShu;
    const int post = world.Officer(W::kCaoRen).GetPost();
    const std::size_t corpsCount = world.Force(W::kWei).gundanList.Size();
    EXPECT_EQ(CreateGundan(W::kCaoRen, W::kChenliu), -1);
    EXPECT_EQ(world.City(W::kChenliu).gundanId, W::kWeiMain);
    EXPECT_EQ(world.Officer(W::kCaoRen).GetPost(), post);
    EXPECT_EQ(world.Force(W::kWei).gundanList.Size(), corpsCount);
    // The borrowed records were not entered in any list of Shu, so they are marked free again
    // before the test ends.
    for (int k = 3; k < CGundan::kCount; ++k) world.Corps(k).forceId = 0xFF;
}

TEST_F(GundanRulesTest, OrderShortfallByKindAndItem) {
    CGundan& main = world.Corps(W::kWeiMain);
    // One target per item, in item order. The shortfall is the target less what the corps' cities
    // hold together.
    main.policyTarget = {20000, 500, 100, 4000, -1};
    // The cap counts per city: 3000 + 200 gives 3200, so item 0 of kind 3 falls short by 16800.
    world.City(W::kXuchang).yariJukuren = 3500;  // read as 3000
    world.City(W::kChenliu).yariJukuren = 200;
    world.City(W::kXuchang).kibaJukuren = 100;
    world.City(W::kXuchang).shougyou = 12000;  // read as 9999
    world.City(W::kChenliu).shougyou = 10;
    struct Case {
        int kind;
        int item;
        int expected;
    };
    const int commerce = GetCityShougyou(&world.City(W::kXuchang)) + GetCityShougyou(&world.City(W::kChenliu));
    // The stored commerce is capped at 9999 before the town bonus is added, and the sum is capped
    // again for each city.
    const int raw = std::clamp(9999 + GetCityTownShougyouBonus(&world.City(W::kXuchang)), 0, 9999) +
                    std::clamp(10 + GetCityTownShougyouBonus(&world.City(W::kChenliu)), 0, 9999);
    // Kind 3 picks its target by item, 20000 for item 0 and 500 for item 1. Item 4, whose target
    // is -1, falls back to the first target and commerce. So do kinds 0 and 1: item 2 of kind 1 is
    // measured against 20000, not 100.
    for (const Case& c : {Case{2, 0, 20000 - commerce}, Case{3, 0, 20000 - 3200}, Case{3, 1, 500 - 100},
                          Case{3, 4, 20000 - raw}, Case{1, 2, 20000 - raw}, Case{0, 0, 20000 - raw}})
        EXPECT_EQ(GetGundanOrderShortfall(&main, c.kind, c.item), c.expected) << c.kind << " " << c.item;
    EXPECT_EQ(GetGundanOrderShortfall(nullptr, 2, 0), 0);
}

}  // namespace
