// The test world itself: the standard scenario keeps every agreement, and the check names what a
// broken world gets wrong.
#include "tests/rules/test_world.h"

#include <gtest/gtest.h>

#include "data/battle_base.h"
#include "march/battlefield.h"

namespace zorel::test {
namespace {

// The expected post bytes cover the main cases of how a post is stored: the holder of several
// posts, a key retainer, an officer who serves without a post, and a captive.
TEST(TestWorld, StandardScenarioIsConsistent) {
    TestWorld world;
    world.BuildStandardScenario();
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
    // Cao rules Wei, leads a corps and governs Xuchang at the same time; the byte keeps only the
    // highest of these posts, which is 0.
    EXPECT_EQ(world.Officer(World::kCao).post, 0);
    EXPECT_EQ(world.Officer(World::kDian).post, 5);
    EXPECT_EQ(world.Officer(World::kZhang).post, 12);
    EXPECT_EQ(world.Officer(World::kLu).post, 13);
    // Liu, Guan and Zhang make up the three; Liu and Guan count here like the officer without a
    // post.
    EXPECT_EQ(world.City(World::kXinye).officerLists[CCity::kServingOfficers].Size(), 3u);
    EXPECT_EQ(world.City(World::kXuchang).officerLists[CCity::kCaptiveOfficers].At(0), World::kLu);
}

TEST(TestWorld, ABattleRecordHoldsBothSidesUnderTheLeadersOfTheirFirstUnits) {
    TestWorld world;
    world.BuildStandardScenario();
    // The day has to be set before AddBattle, because the record is stamped with the current day
    // and the check below expects 40.
    world.SetDay(40);
    world.AddArmy(5, World::kXiahou);
    world.AddArmy(6, World::kGuan);
    world.AddArmy(7, World::kZhang);
    // Unit ids equal the army ids here, so unit 5 fights alone against units 6 and 7.
    const CBattleBase& battle = world.AddBattle(3, {5}, {6, 7}, World::kXinye, 3);
    EXPECT_EQ(battle.GetSideButaiId(0, 0), 5);
    EXPECT_EQ(battle.GetSideButaiId(1, 1), 7);
    // Side 1 fills slots 0 and 1 only, and a slot past the last unit reads -1.
    EXPECT_EQ(battle.GetSideButaiId(1, 2), -1);
    EXPECT_EQ(battle.GetCommanderId(0), World::kXiahou);
    EXPECT_EQ(battle.GetCommanderId(1), World::kGuan);
    EXPECT_EQ(battle_base_field::GetStageId(battle), 3);
    EXPECT_EQ(battle_base_field::GetPlaceIndex(battle), World::kXinye);
    EXPECT_EQ(battle_base_field::GetStartDay(battle), 40);
    EXPECT_FALSE(battle_base_field::IsFree(battle));
    // A record with units on one side only still counts as free, even though side 0 holds unit 5.
    EXPECT_TRUE(battle_base_field::IsFree(world.AddBattle(4, {5}, {})));
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST(TestWorld, CheckFindsBrokenAgreements) {
    struct Case {
        const char* what;
        void (*breakIt)(TestWorld&);
    };
    // The entries write the fields directly instead of using the world's setters, which would
    // bring the other side of each agreement back into step and hide the damage.
    const Case cases[] = {
        {"a governor who left service", [](TestWorld& w) { w.Officer(World::kGuan).state = 2; }},
        {"a ruler of another force",
         [](TestWorld& w) { w.Force(World::kShu).rulerId = static_cast<std::uint16_t>(World::kCao); }},
        {"a corps key retainer of another corps",
         [](TestWorld& w) { w.Officer(World::kDian).gundanId = static_cast<std::uint8_t>(World::kWeiMain); }},
        {"a free officer in a corps",
         [](TestWorld& w) { w.Officer(World::kWander).gundanId = static_cast<std::uint8_t>(World::kShuMain); }},
        {"a serving officer in a city of another force",
         [](TestWorld& w) { w.Officer(World::kZhang).cityId = static_cast<std::uint8_t>(World::kPuyang); }},
        {"a captive with a serving post code", [](TestWorld& w) { w.Officer(World::kLu).post = 12; }},
        {"an officer missing from his city's list",
         [](TestWorld& w) { w.City(World::kLuoyang).officerLists[CCity::kFreeOfficers].Clear(); }},
        {"a governor of another city who heads neither its corps nor its force",
         [](TestWorld& w) { w.City(World::kXuchang).taishuId = static_cast<std::int16_t>(World::kCaoRen); }},
        {"a dead officer still marked",
         [](TestWorld& w) { w.Game().state.relationMark[2] = static_cast<std::uint16_t>(World::kCaoSong); }},
        {"an officer carrying a letter that forgot him",
         [](TestWorld& w) {
             // The letter is first handed out properly so that both sides agree; then only the
             // letter's side is wiped, while Zhang still names letter 30.
             w.GiveLetter(30, 1, {World::kZhang});
             w.Game().ninmujous[30].bushouId[0] = -1;
         }},
        {"a letter naming an officer who dropped it",
         [](TestWorld& w) {
             // This is the opposite direction: the letter still lists Guan as its second officer,
             // but his own record no longer names it.
             w.GiveLetter(30, 1, {World::kZhang, World::kGuan});
             w.Officer(World::kGuan).ninmujouId = -1;
         }},
    };
    // Every case gets a newly built world, so a failed check can only come from that case's own
    // damage.
    for (const Case& c : cases) {
        TestWorld world;
        world.BuildStandardScenario();
        c.breakIt(world);
        EXPECT_FALSE(WorldIsConsistent(world.Game())) << c.what;
    }
}

}  // namespace
}  // namespace zorel::test
