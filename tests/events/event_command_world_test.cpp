// The commands over cities, forces and armies against the standard world: the clamped city
// values, the stock moves, the coalition list, the sortie's target, and for the commands that
// hand the change to a rule, the same records as the rule called directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/town.h"
#include "events/commands/cmd_world.h"
#include "march/gunzei_func.h"
#include "rules/butai_destroy.h"
#include "rules/city_owner.h"
#include "rules/force_end.h"
#include "rules/force_payments.h"
#include "rules/force_succession.h"
#include "rules/force_support_need.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_getters.h"
#include "rules/butai_values.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/history.h"
#include "rules/record_ids.h"
#include "tests/events/command_desk.h"
#include "ui/system/message_win.h"

namespace {

using zorel::test::GamePicture;
using W = zorel::test::World;

class EventCommandWorldTest : public zorel::test::CommandWorldTest {
protected:
    // Hands out the live record by reference, so a value written through it before desk.Run is
    // what the command finds, and a read afterwards sees the result.
    CCity& C(int id) { return world.City(id); }
};

// Runs a table of commands against one world without rebuilding it between rows. A row writes its
// start value in before, the command runs, and read picks the value to compare with after.
TEST_F(EventCommandWorldTest, CityValuesStayInTheirRanges) {
    struct Case {
        const char* name;
        std::function<void(CCity&)> before;
        std::initializer_list<std::int32_t> record;
        std::function<int(const CCity&)> read;
        int after;
    };
    auto gold = [](const CCity& c) { return c.kin; };
    auto food = [](const CCity& c) { return c.hyourou; };
    // The inner lambda captures n by value because it is called long after part() has returned.
    auto part = [](int n) { return [n](const CCity& c) { return c.GetTaikyuu(static_cast<unsigned>(n)); }; };
    // Sums are worked out first and then clamped: 300 - 500 gives 0, 800000 at 150 percent would
    // be 1200000 and gives 1000000, 4990 + 100 gives 5000. For the wall commands the second
    // operand picks the part: 7 reaches every part, so part 1 goes from 300 to 200 and part 0 from
    // 50 to 0, while 2 leaves part 1 at 300. Level 4 is stored as 255, and city 62 matches
    // nothing, so the 7 gold stay.
    const Case cases[] = {
        {"360 takes at most what is there", [](CCity& c) { c.kin = 300; }, {360, W::kXinye, -500}, gold, 0},
        {"360 adds at most a million", [](CCity& c) { c.kin = 0; }, {360, W::kXinye, 2000000}, gold, 1000000},
        {"650 food", [](CCity& c) { c.hyourou = 10; }, {650, W::kXinye, 25}, food, 35},
        {"370 the officer's home", [](CCity& c) { c.kin = 10; }, {370, W::kGuan, 0, 5}, gold, 15},
        {"370 which 2", [](CCity& c) { c.kin = 10; }, {370, W::kGuan, 2, 5}, gold, 10},
        {"760 scaled", [](CCity& c) { c.kin = 800000; }, {760, W::kXinye, 150}, gold, 1000000},
        {"760 percent below 0", [](CCity& c) { c.kin = 800; }, {760, W::kXinye, -50}, gold, 0},
        {"2130 every part", [](CCity& c) { c.taikyuu = {50, 300, 100, 0}; }, {2130, W::kXinye, 7, -100}, part(1), 200},
        {"2130 every part, not below 0", [](CCity& c) { c.taikyuu = {50, 300, 100, 0}; }, {2130, W::kXinye, 7, -100}, part(0), 0},
        {"2130 one part", [](CCity& c) { c.taikyuu = {50, 300, 100, 0}; }, {2130, W::kXinye, 2, -30}, part(1), 300},
        {"2140 scaled part", [](CCity& c) { c.taikyuu = {50, 300, 100, 0}; }, {2140, W::kXinye, 1, 50}, part(1), 150},
        {"2080 support", [](CCity& c) { c.minshin = 4990; }, {2080, W::kXinye, 100}, [](const CCity& c) { return int{c.minshin}; }, 5000},
        {"1710 level", [](CCity& c) { c.hanei = 1; }, {1710, W::kXinye, 4}, [](const CCity& c) { return int{c.hanei}; }, 255},
        {"an unowned operand 62", [](CCity& c) { c.kin = 7; }, {360, 62, 5}, gold, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The city read is kXinye in every row, also where the record names the officer kGuan
        // (370), whose home it is.
        CCity& city = C(W::kXinye);
        // Four wall parts of up to 5000.
        city.battleStageId = 0;
        world.Game().battleStages[0].stageByte.fill(4);
        city.extraWord = 5000;
        city.hanei = 1;
        city.taikyuu = {5000, 5000, 5000, 5000};
        // Runs after the common fill so that a row can override it. The other way round, the wall
        // parts and the level set by a row would be overwritten before the command saw them.
        c.before(city);
        desk.Run(c.record);
        EXPECT_EQ(c.read(city), c.after);
    }
}

TEST_F(EventCommandWorldTest, ACityLosesItsBuildingsAndLearningAndAForceItsPolicy) {
    CCity& c = C(W::kXinye);
    // A slot has a kind and a separate level, and level 0 means nothing stands there. Slot 2
    // therefore has kind 5 but no building. 1700 clears levels and leaves kinds, which is why both
    // are checked afterwards.
    c.shougyouHouseId = {3, 4, 5, 6};
    c.shougyouHouseLevel = {1, 1, 0, 1};
    c.extraHouseLevel = {1, 0, 0, 1};
    c.techId[2] = 9;
    c.techDone = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Proves that the building counts as standing beforehand; without this the EXPECT_FALSE after
    // 1700 could pass for a city that never had it.
    ASSERT_TRUE(HasCityFacility(&c, 3));
    desk.Run({1700, W::kXinye});
    EXPECT_FALSE(HasCityFacility(&c, 3));
    EXPECT_EQ(c.shougyouHouseId[0], 3) << "the slot keeps its kind";
    EXPECT_EQ(c.extraHouseLevel[3], 0);
    EXPECT_EQ(c.techDone[11], 1) << "1700 leaves the learning";
    // 1730 clears the done marks of all twelve slots but not the ids, so techId[2] is still 9.
    desk.Run({1730, W::kXinye});
    for (const std::uint8_t done : c.techDone) EXPECT_EQ(done, 0);
    EXPECT_EQ(c.techId[2], 9);

    CForce& f = world.Force(W::kShu);
    // The rows build on one another: the force is not reset between them, and a row lists all
    // three stored values, including those its command must leave alone.
    struct Case {
        std::initializer_list<std::int32_t> record;
        int policyForce, algoType, warPolicy;  // as stored
    };
    // 1840 stores 3 as it is but turns 4 into 255; 1850 stores 2 but turns 3 into 255. Target
    // force 61 in 1830 is stored as no force. In the last row 61 stands as the force to change, so
    // nothing moves.
    const Case cases[] = {
        {{1830, W::kShu, W::kWei}, W::kWei, 0, 0},
        {{1840, W::kShu, 3}, W::kWei, 3, 0},
        {{1850, W::kShu, 2}, W::kWei, 3, 2},
        {{1840, W::kShu, 4}, W::kWei, 255, 2},
        {{1850, W::kShu, 3}, W::kWei, 255, 255},
        {{1830, W::kShu, 61}, 255, 255, 255},
        {{1830, 61, W::kWei}, 255, 255, 255},
    };
    f.cityRefA = 0xFF;
    f.miscCodeA = 0;
    f.miscCodeE = 0;
    for (const Case& k : cases) {
        desk.Run(k.record);
        // The table writes a missing policy force as 255, whereas the getter reports it as -1,
        // hence the conversion.
        EXPECT_EQ(GetForcePolicyForce(f), k.policyForce == 255 ? -1 : k.policyForce) << *k.record.begin();
        EXPECT_EQ(f.miscCodeA, k.algoType) << *k.record.begin() << " " << *(k.record.begin() + 2);
        EXPECT_EQ(f.miscCodeE, k.warPolicy) << *k.record.begin() << " " << *(k.record.begin() + 2);
    }
}

TEST_F(EventCommandWorldTest, StocksMoveAndTheExcessIsLost) {
    C(W::kChenliu).kin = 200000;
    C(W::kXinye).kin = 900000;
    // 200000 + 900000 would be 1100000. The target stops at 1000000 and the source is still
    // emptied, so 100000 gold are lost rather than left behind.
    desk.Run({780, W::kChenliu, W::kXinye});
    EXPECT_EQ(C(W::kChenliu).kin, 0);
    EXPECT_EQ(C(W::kXinye).kin, 1000000);

    // 950: every other city of kWei sends its food (what 1) to kXuchang.
    for (int c : {W::kXuchang, W::kChenliu, W::kPuyang}) {
        C(c).kin = 100;
        C(c).hyourou = 100;
    }
    // The target keeps its own 100 gold and receives 100 from each of the other two cities, which
    // makes 300.
    desk.Run({950, W::kWei, W::kXuchang, 1});
    EXPECT_EQ(C(W::kXuchang).kin, 300) << "what 1 moves the gold only";
    EXPECT_EQ(C(W::kXuchang).hyourou, 100);
    EXPECT_EQ(C(W::kPuyang).kin, 0);
    EXPECT_EQ(C(W::kPuyang).hyourou, 100);
    desk.Run({950, W::kWei, W::kXuchang, 3});
    EXPECT_EQ(C(W::kPuyang).hyourou, 100) << "what 3 moves nothing";

    // The pool holds 5 + 10 men, and 99990 + 15 would be 100005, so the count stops at 100000. The
    // pool and its timers are cleared even though 5 men found no room.
    C(W::kXinye).heiJinkou = 99990;
    C(W::kXinye).troopPool = {5, 10, 0, 0, 0, 0, 0, 0, 0, 0};
    C(W::kXinye).troopPoolTimer = {3, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    desk.Run({1680, W::kXinye});
    EXPECT_EQ(C(W::kXinye).heiJinkou, 100000);
    EXPECT_EQ(C(W::kXinye).troopPool[1], 0);
    EXPECT_EQ(C(W::kXinye).troopPoolTimer[0], 0);
}

TEST_F(EventCommandWorldTest, CoalitionList) {
    // The operands are the member, the target and the term. The member enters the list of the
    // running script, while term and target go into the game state.
    desk.Run({1750, W::kWei, W::kShu, 10});
    EXPECT_EQ(desk.context.forceList, std::vector<int>{W::kWei});
    EXPECT_EQ(world.Game().state.coalitionCounter, 10);
    EXPECT_EQ(world.Game().state.coalitionTargetForce, W::kShu);
    // The second run names the force of the list as its target: it leaves the list.
    world.AddForce(3);
    desk.Run({1750, 3, W::kWei, -4});
    EXPECT_EQ(desk.context.forceList, std::vector<int>{3});
    EXPECT_EQ(world.Game().state.coalitionCounter, 25) << "a negative term stands for 25";
    EXPECT_EQ(world.Game().state.coalitionLeaderForce, 3);
    desk.Run({1770, W::kShu});
    // 70 is no force, so the list must come out with just the 3 and kShu that were there before.
    desk.Run({1770, 70});
    EXPECT_EQ(desk.context.forceList, (std::vector<int>{3, W::kShu}));
    desk.Run({1760});
    EXPECT_TRUE(desk.context.forceList.empty());
}

TEST_F(EventCommandWorldTest, Treaties) {
    struct Case {
        int term;
        int months;
    };
    // 1340 stores one month more than the term and keeps the result within 1 to 255: 40 becomes
    // 41, -1 becomes 1, 300 becomes 255. Both forces must hold the same number, each in its entry
    // for the other.
    for (const Case c : {Case{-1, 1}, Case{0, 1}, Case{40, 41}, Case{300, 255}}) {
        SCOPED_TRACE(c.term);
        desk.Run({1340, W::kWei, W::kShu, 0, c.term});
        EXPECT_EQ(world.Force(W::kWei).diploValue1[W::kShu], c.months);
        EXPECT_EQ(world.Force(W::kShu).diploValue1[W::kWei], c.months);
    }
    // 1920 ends what 1340 concluded; diploValue1 still holds 255 from the last row, so the 0 is a
    // real change.
    desk.Run({1920, W::kWei, W::kShu});
    EXPECT_EQ(world.Force(W::kShu).diploValue1[W::kWei], 0);
    // 1740 writes to diploValue2 and adds no month: 12 stays 12. The bounds are again 1 and 255,
    // so a term of 0 still gives one month.
    for (const Case c : {Case{0, 1}, Case{12, 12}, Case{999, 255}}) {
        SCOPED_TRACE(c.term);
        desk.Run({1740, W::kWei, W::kShu, 0, c.term});
        EXPECT_EQ(world.Force(W::kWei).diploValue2[W::kShu], c.months);
        EXPECT_EQ(world.Force(W::kShu).diploValue2[W::kWei], c.months);
    }
    // 1780 names no forces and yet clears the term between kWei and kShu, which stood at 255.
    desk.Run({1780});
    EXPECT_EQ(world.Force(W::kShu).diploValue2[W::kWei], 0);
    desk.Run({1340, W::kWei, W::kWei, 0, 5});
    EXPECT_EQ(world.Force(W::kWei).diploValue1[W::kWei], 0) << "a force with itself: nothing";
}

// A story event concludes an alliance as the envoys' agreement does: the history keeps it and
// both forces' armies go home, and with the armies called back the player is not told of it. A
// truce it concludes the player of Wei (Xun, its key retainer) hears of, and the history keeps.
TEST_F(EventCommandWorldTest, TreatiesOfAnEventAreToldAndKeptInTheHistory) {
    world.Force(W::kWei).colorId = 7;
    struct Case {
        const char* what;
        std::initializer_list<std::int32_t> record;
        int entries;
        int notices;
        bool armiesHome;
    };
    // The fourth number of a record decides whether the treaty is told: 1 suppresses the history
    // entry and the notice. It does not hold back the change itself, so an untold alliance still
    // sends the armies home.
    const Case cases[] = {
        {"an alliance, told", {1340, W::kWei, W::kShu, 0, 12}, 1, 0, true},
        {"an alliance, untold", {1340, W::kWei, W::kShu, 1, 12}, 0, 0, true},
        {"a truce, told", {1740, W::kWei, W::kShu, 0, 12}, 1, 1, false},
        {"a truce, untold", {1740, W::kWei, W::kShu, 1, 12}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Has to follow Fresh(), which sets the world up anew; the colour is what identifies the
        // history entry as Wei's further down.
        world.Force(W::kWei).colorId = 7;
        world.AddArmy(5, W::kXiahou, 1000);
        world.AddArmy(6, W::kGuan, 1000);
        // Taken after the setup and before the command, so the difference counts just the entries
        // the treaty adds.
        const int before = world.Game().state.jishouCount;
        StartMessageLog();
        desk.Run(c.record);
        const std::vector<std::string> log = TakeMessageLog();
        StopMessageLog();
        EXPECT_EQ(world.Game().state.jishouCount, before + c.entries);
        if (c.entries > 0) {
            EXPECT_EQ(world.Game().jishous[static_cast<std::size_t>(GetJishouIndex(0))].colorId, 7) << "Wei's entry";
        }
        // rfind with position 0 matches at the start of the line only, so this counts the log
        // lines beginning with "Message" and ignores those that merely contain the word.
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Message", 0) == 0; }), c.notices);
        // An army sent home breaks up in its city: its unit is given back, its leader stands in a city.
        for (const int army : {5, 6}) EXPECT_EQ(IsButaiFree(&world.Game().butais[static_cast<std::size_t>(army)]), c.armiesHome) << army;
        // Location kind 4 means being with an army, so a leader whose army went home must have
        // another kind.
        EXPECT_EQ(world.Officer(W::kXiahou).locationKind != 4, c.armiesHome);
    }
}

// A coalition an event forms calls the armies of its members and of its target home.
TEST_F(EventCommandWorldTest, ACoalitionOfAnEventCallsTheArmiesHome) {
    // One army on either side: Xiahou's belongs to the member kWei, Guan's to the target kShu.
    // Both have to break up.
    world.AddArmy(5, W::kXiahou, 1000);
    world.AddArmy(6, W::kGuan, 1000);
    desk.Run({1750, W::kWei, W::kShu, 10});
    EXPECT_EQ(world.Game().state.coalitionTargetForce, W::kShu);
    for (const int army : {5, 6}) EXPECT_TRUE(IsButaiFree(&world.Game().butais[static_cast<std::size_t>(army)])) << army;
    EXPECT_NE(world.Officer(W::kXiahou).locationKind, 4) << "Xiahou is back in a city";
    EXPECT_NE(world.Officer(W::kGuan).locationKind, 4);
}

TEST_F(EventCommandWorldTest, CorpsJoinsAForce) {
    // The corps is named through one of its officers. Xiahou stands for kWeiEast, and the corps
    // changes force together with its officers and its cities.
    desk.Run({800, W::kShu, W::kXiahou});
    EXPECT_EQ(world.Corps(W::kWeiEast).forceId, W::kShu);
    EXPECT_EQ(GetBushouForceIdById(W::kDian), W::kShu) << "its officers follow";
    EXPECT_EQ(GetCityForceIdById(W::kPuyang), W::kShu);
    desk.Run({800, 61, W::kXiahou});
    EXPECT_EQ(world.Corps(W::kWeiEast).forceId, W::kShu) << "force 61 is none";
}

TEST_F(EventCommandWorldTest, FreeOfficerFoundsAForce) {
    desk.Run({600, W::kLuoyang, W::kWander, -1, 0});
    EXPECT_TRUE(IsBushouRuler(&world.Officer(W::kWander)));
    // The number of the new force is not fixed here, so the city's force is compared with the
    // founder's.
    EXPECT_EQ(GetCityForceIdById(W::kLuoyang), GetBushouForceIdById(W::kWander));
}

TEST_F(EventCommandWorldTest, PlansOnlyForACityWithoutOwner) {
    world.SetDay(30);
    // kXinye is refused because it has an owner; a due day of 0 shows that no plan was entered.
    desk.Run({2510, W::kXinye, 100, 100, 100, 10, 1});
    EXPECT_EQ(world.City(W::kXinye).policyDueDay, 0) << "kXinye has an owner";
    // Every operand is out of the ordinary: -5 leaves its target alone, 400000 and 200 are held to
    // the city's own limits, 5000 is lowered to 1080 and 7 is stored as 255. The due day 150 lies
    // 120 days after the day set above.
    desk.Run({2510, W::kLuoyang, -5, 400000, 200, 5000, 7});
    const CCity& c = world.City(W::kLuoyang);
    EXPECT_EQ(c.policyKind, 2);
    EXPECT_EQ(c.policyTarget[0], -1) << "-5 is out of range: the target stays as it was";
    EXPECT_EQ(c.policyTarget[1], std::min(400000, GetCityNougyouLimitById(W::kLuoyang)));
    EXPECT_EQ(c.policyTarget[2], std::min(200, GetCityBunkaLimitById(W::kLuoyang)));
    EXPECT_EQ(c.policyAmount, 1080);
    EXPECT_EQ(c.policySubKind, 255);
    EXPECT_EQ(c.policyDueDay, 150);
}

TEST_F(EventCommandWorldTest, MembershipChecks) {
    // One picture serves both commands: if the first changes nothing, the game still matches it
    // when the second runs.
    const auto before = GamePicture();
    desk.Run({2170, W::kXinye, W::kXuchang, 2, 1, 0, 0});
    EXPECT_TRUE(before == GamePicture()) << "city B has a corps: nothing";
    desk.Run({810, W::kXinye, W::kCao, W::kXinye, 3, 1});
    EXPECT_TRUE(before == GamePicture()) << "the same city twice: nothing";
}

TEST_F(EventCommandWorldTest, UnitsInBattleAreNotRefitted) {
    world.AddArmy(5, W::kGuan, 1000);
    world.AddArmy(6, W::kXiahou, 1000);
    world.AddBattle(0, {5}, {6});
    desk.Run({1590, W::kGuan, 100, 2000, 1, 2, 3});
    EXPECT_EQ(world.Game().butais[5].troops, 1000);
    desk.Run({1590, W::kXiahou, 100, 2000, 1, 2, 3});
    EXPECT_EQ(world.Game().butais[6].troops, 1000) << "both sides are in the battle";
    // With the battle gone the same kind of record takes effect, which shows that the battle was
    // the reason for the refusals above.
    world.Game().battleBases[0].Clear();
    // An unknown troop kind does not stop the command: troops and counter are written, and the
    // kind is stored as 255.
    desk.Run({1590, W::kGuan, 100, 2000, 1, 50, 3});
    EXPECT_EQ(world.Game().butais[5].troops, 2000);
    EXPECT_EQ(world.Game().butais[5].counter, 100);
    EXPECT_EQ(world.Game().butais[5].heikaId2, 255) << "troop kind 50 is none";
}

TEST_F(EventCommandWorldTest, ScratchUnitsAndTheSortie) {
    // A value that cannot be used is replaced on its own and the rest of the unit is still filled:
    // -1 leaves the middle place empty, 40000 soldiers become 0 and troop kind 41 becomes 255,
    // while kind 3 is kept.
    desk.Run({1390, 0, 1310, -1, W::kLi, 40000, 3, 41, 5});
    const CButai& u = desk.context.scratchUnits[0];
    EXPECT_EQ(u.bushouId[0], W::kXun) << "slot 10: the player's officer";
    EXPECT_EQ(u.bushouId[1], -1);
    EXPECT_EQ(u.bushouId[2], W::kLi);
    EXPECT_EQ(u.troops, 0) << "40000 soldiers leave the value";
    EXPECT_EQ(u.heikaId, 3);
    EXPECT_EQ(u.heikaId2, 255);
    desk.Run({1380});
    EXPECT_EQ(desk.context.scratchUnits[0].bushouId[0], CButai{}.bushouId[0]);

    // Without a leader in scratch unit 0 no sortie is made.
    desk.context.scratchUnits[0].bushouId = {-1, -1, -1};
    // Unit 1 does have a leader, so the sortie fails on unit 0 alone; a leader further down the
    // list does not stand in.
    desk.context.scratchUnits[1].bushouId = {W::kXun, -1, -1};
    const auto before = GamePicture();
    desk.Run({1400, W::kXuchang, 50, W::kXinye, -1});
    EXPECT_TRUE(before == GamePicture());
}

TEST_F(EventCommandWorldTest, SortieTargets) {
    auto& game = world.Game();
    game.towns[5].id = 5;
    world.AddArmy(8, W::kGuan, 1000);
    world.Officer(W::kGuan).locationKind = 4;
    struct Case {
        int officer;
        int place;
        TargetKind kind;
    };
    const Case cases[] = {
        {-1, W::kXinye, EventSortieTarget(-1, W::kXinye).Kind()},
        {-1, 2500, TargetKind::None},
        {-1, 9999, TargetKind::None},
        {W::kLi, 2500, TargetKind::None},  // in no army: the place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.officer << " " << c.place);
        EXPECT_EQ(EventSortieTarget(c.officer, c.place).Kind(), c.kind);
    }
    // Comparing whole references checks which city or town was found, where the table above
    // compares the kind alone. Place 65 must give town 5.
    STargetRef city;
    city.SetCity(&game.cities[W::kXinye]);
    EXPECT_TRUE(EventSortieTarget(-1, W::kXinye) == city);
    STargetRef town;
    town.SetTown(&game.towns[5]);
    EXPECT_TRUE(EventSortieTarget(-1, 65) == town);
    // An officer in a unit of an army: the army, when the march has it on the map.
    if (world.LaunchArmy(8, 100, 100) != nullptr) {
        // kXinye is passed as the place and would give a city, so the result shows that an
        // officer's army on the map goes before the place.
        EXPECT_EQ(EventSortieTarget(W::kGuan, W::kXinye).Kind(), TargetKind::Army);
    }
}

// Each row is played twice from the same start, once as a script record and once as a direct call
// of the rule, and the two pictures of the game must match.
TEST_F(EventCommandWorldTest, CommandsChangeRecordsAsTheirRules) {
    struct Case {
        const char* name;
        std::initializer_list<std::int32_t> record;
        std::function<void()> rule;
    };
    // Looks the city up when the rule runs, which is after Fresh(), instead of holding a pointer
    // from when the table was built.
    auto city = [this](int id) { return &world.City(id); };
    // The sign in a record selects the rule: -50 gold is SubGold(50). An empty rule means the
    // command must leave the game as it was, as when the ruler kCao is told to found a force. In
    // "1480 candidate" no successor is named, kCao is passed over and kGuan succeeds.
    const Case cases[] = {
        {"360", {360, W::kXinye, -50}, [&] { city(W::kXinye)->SubGold(50); }},
        {"640", {640, W::kXinye, 500}, [&] { city(W::kXinye)->AddHeiJinkou(500); }},
        {"2120", {2120, W::kXinye, 1, -20}, [&] { city(W::kXinye)->SubKibaJukuren(20); }},
        {"2090", {2090, W::kXinye, 20}, [&] { city(W::kXinye)->AddShougyou(20); }},
        {"600", {600, W::kLuoyang, W::kWander, -1, 0}, [] { (void)FoundForce(W::kLuoyang, W::kWander, -1, true, true, true); }},
        {"600 a ruler", {600, W::kLuoyang, W::kCao, -1, 0}, [] {}},
        {"630", {630, W::kChenliu}, [&] { ReleaseCities({city(W::kChenliu)}); }},
        {"2010", {2010, W::kLi}, [&] { ReleaseCities({city(W::kChenliu)}); }},
        {"1980", {1980, W::kWei, W::kCao}, [&] { ReleaseCities({city(W::kChenliu), city(W::kPuyang)}); }},
        {"820", {820, W::kLuoyang, W::kGuan, 0, 1, 0}, [] { TransferCityToGundanById(W::kLuoyang, W::kShuMain, 0, 1, true); }},
        {"1630", {1630, W::kShu, W::kWei, 0}, [] { AbsorbForce(W::kShu, W::kWei, true, true); }},
        {"1480 named", {1480, W::kShu, W::kZhang, -1, -1, -1, 1}, [&] { (void)SucceedForceRuler(&world.Force(W::kShu), W::kLiu, W::kZhang, nullptr, false); }},
        {"1480 candidate", {1480, W::kShu, -1, W::kCao, W::kGuan, -1, 0}, [&] { (void)SucceedForceRuler(&world.Force(W::kShu), W::kLiu, W::kGuan, nullptr, true); }},
        {"1510", {1510, W::kChenliu, W::kPuyang, 1, 0, 0}, [] {
             // The single record moves both officers from kChenliu, so the rule side needs one
             // call for each of them.
             TransferBushouToCity(W::kCaoRen, W::kPuyang, true, false, false);
             TransferBushouToCity(W::kLi, W::kPuyang, true, false, false);
         }},
        {"2170", {2170, W::kLuoyang, W::kLuoyang, 2, 1, 0, 0}, [] { MoveBushouToGundan(W::kWander, -1, W::kLuoyang, 2, false, false, false, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives both runs the same stocks, large enough that the small changes stay clear of 0:
        // 400 - 50 leaves 350 and 300 - 20 leaves 280. It must come after Fresh(), which would
        // otherwise discard them.
        auto stock = [this] {
            world.City(W::kXinye).kin = 400;
            world.City(W::kXinye).kibaJukuren = 300;
            world.City(W::kXinye).shougyou = 300;
        };
        Fresh();
        stock();
        desk.Run(c.record);
        // Has to be taken before the second Fresh(), which wipes what the command did.
        const auto byCommand = GamePicture();
        Fresh();
        stock();
        c.rule();
        EXPECT_TRUE(byCommand == GamePicture());
    }
}

}  // namespace
