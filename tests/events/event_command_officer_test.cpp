// The commands that change officers, against the standard world with the player playing kXun:
// the checks each command makes of its operands, and for the commands that hand the change to a
// rule, the same records as the rule called directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

#include "data/story_fields.h"
#include "rules/bushou_death.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_leaving.h"
#include "rules/bushou_merit.h"
#include "rules/bushou_moves.h"
#include "rules/bushou_post.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_renown.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_work.h"
#include "rules/city_owner.h"
#include "rules/gundan_rules.h"
#include "rules/kizuna_rules.h"
#include "tests/events/command_desk.h"

namespace {

using zorel::test::GamePicture;
using W = zorel::test::World;

// Runs single commands on the standard world and checks what they do to the officers' records. A
// command is a list of words, its code first and its operands after, handed to desk.Run, which
// works on the world and on desk.context with its variables and running event. Most tests compare
// chosen fields with fixed values; the last one compares the whole game after a command with the
// whole game after the matching rule. World and context keep their state from one Run to the next,
// so steps within a test may build on each other, and Fresh() gives a new start where they must
// not.
class EventCommandOfficerTest : public zorel::test::CommandWorldTest {
protected:
    // Returns the live record, so tests both prepare and read officers through it. A test that
    // needs the state from before a command has to copy the record.
    CBushou& O(int id) { return world.Officer(id); }
};

TEST_F(EventCommandOfficerTest, GaugeRankAndValues) {
    struct Case {
        const char* name;
        int officer;
        int gauge;
        std::initializer_list<std::int32_t> record;
        int after;
    };
    // 1010 holds its sum within a byte: 40 - 300 gives 0 and 250 + 9 gives 255. 1020 takes the
    // amount, a maximum and a minimum: 45 + 10 = 55 stops at 50, and 45 - 30 = 15 stops at 20. A
    // gauge already above the maximum is not pulled down, so 60 stays 60. A ruler, a minimum above
    // the maximum or a maximum of 256 makes the command do nothing.
    const Case cases[] = {
        {"1010 falls to 0", W::kLi, 40, {1010, W::kLi, -300}, 0},
        {"1010 rises to 255", W::kLi, 250, {1010, W::kLi, 9}, 255},
        {"1020 up to the maximum", W::kLi, 45, {1020, W::kLi, 10, 50, 0}, 50},
        {"1020 above the maximum", W::kLi, 60, {1020, W::kLi, 10, 50, 0}, 60},
        {"1020 down to the minimum", W::kLi, 45, {1020, W::kLi, -30, 50, 20}, 20},
        {"1020 for a ruler", W::kCao, 45, {1020, W::kCao, 10, 50, 0}, 45},
        {"1020 minimum above maximum", W::kLi, 45, {1020, W::kLi, 10, 50, 60}, 45},
        {"1020 maximum 256", W::kLi, 45, {1020, W::kLi, 10, 256, 0}, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        O(c.officer).gauge = static_cast<std::uint8_t>(c.gauge);
        desk.Run(c.record);
        EXPECT_EQ(O(c.officer).gauge, c.after);
    }

    // The rank starts at 3, so a refused 82 can be told from a stored one; 81 is the highest rank
    // taken.
    O(W::kLi).rankId = 3;
    desk.Run({1000, W::kLi, 82});
    EXPECT_EQ(O(W::kLi).rankId, 3) << "rank 82 changes nothing";
    desk.Run({1000, W::kLi, 81});
    EXPECT_EQ(O(W::kLi).rankId, 81);

    // The two ends of the face range differ: 0 leaves the face as it is, while 1200, one past the
    // last face, resets it to -1.
    O(W::kLi).faceSetId = 77;
    desk.Run({2000, W::kLi, 0});
    EXPECT_EQ(O(W::kLi).faceSetId, 77) << "face 0 changes nothing";
    desk.Run({2000, W::kLi, 1200});
    EXPECT_EQ(O(W::kLi).faceSetId, -1);
    desk.Run({2000, W::kLi, 1199});
    EXPECT_EQ(O(W::kLi).faceSetId, 1199);

    O(W::kLi).condition = 0;
    desk.Run({750, W::kLi, 3});
    EXPECT_EQ(O(W::kLi).condition, 0);
    desk.Run({750, W::kLi, 2});
    EXPECT_EQ(O(W::kLi).condition, 2);

    // Renown is held at -5000 from below. The next command relies on that value to show that index
    // 3 writes nothing into this entry.
    desk.Run({1030, W::kLi, 1, -6000});
    EXPECT_EQ(O(W::kLi).repute[1], -5000);
    desk.Run({1030, W::kLi, 3, 100});
    EXPECT_EQ(O(W::kLi).repute[1], -5000) << "renown index 3 is none";
}

TEST_F(EventCommandOfficerTest, LinksAndLists) {
    desk.Run({1330, W::kLi, W::kLiu});
    EXPECT_EQ(O(W::kLi).partnerId, W::kLiu);
    // For the partner, -1 is a valid operand and removes the link. For a grudge, in 1860 below, -1
    // is refused and the entry is kept; 1870 is the command that empties one.
    desk.Run({1330, W::kLi, -1});
    EXPECT_EQ(O(W::kLi).partnerId, -1);
    desk.Run({2460, W::kLi, W::kLi});
    EXPECT_EQ(O(W::kLi).linkedId4, -1) << "nobody is his own foe";
    desk.Run({2460, W::kLi, W::kGuan});
    EXPECT_EQ(O(W::kLi).linkedId4, W::kGuan);
    // The entry is filled first, so that the refused -1 for index 0 would show if it were written.
    O(W::kLi).memberId[0] = W::kGuan;
    desk.Run({1860, W::kLi, 4, W::kZhang});
    desk.Run({1860, W::kLi, 5, W::kZhang});
    desk.Run({1860, W::kLi, 0, -1});
    EXPECT_EQ(O(W::kLi).memberId[4], W::kZhang);
    EXPECT_EQ(O(W::kLi).memberId[0], W::kGuan) << "a grudge needs an officer";
    desk.Run({1870, W::kLi, 4});
    EXPECT_EQ(O(W::kLi).memberId[4], -1);
    // Only the low byte is kept, so 0x101 is stored as 1.
    desk.Run({1650, W::kLi, 0x101});
    EXPECT_EQ(O(W::kLi).auxByte, 1);

    // The second operand is a force, not an officer: kLiu becomes acquainted with officers of
    // kWei, the ruler and kRui among them. His own officer kGuan gains nothing from it.
    desk.Run({2230, W::kLiu, W::kWei});
    EXPECT_TRUE(O(W::kLiu).KnowsBushou(W::kCao));
    EXPECT_TRUE(O(W::kCao).KnowsBushou(W::kLiu));
    EXPECT_TRUE(O(W::kRui).KnowsBushou(W::kLiu));
    EXPECT_FALSE(O(W::kGuan).KnowsBushou(W::kCao));
}

// 280 introduces the two to each other: each knows the other afterwards, and each keeps his own
// place, post, abilities and renown.
TEST_F(EventCommandOfficerTest, TwoOfficersWhoMeetKeepTheirOwnRecords) {
    // The two officers get different abilities and renown, so a command that copied or swapped
    // parts of the records would be noticed.
    O(W::kLi).ability = {61, 62, 63, 64};
    O(W::kZhang).ability = {91, 92, 93, 94};
    O(W::kLi).repute[0] = 120;
    O(W::kZhang).repute[0] = 900;
    ASSERT_FALSE(O(W::kLi).KnowsBushou(W::kZhang));
    ASSERT_FALSE(O(W::kZhang).KnowsBushou(W::kLi));
    // These are copies and not references; they must be taken before the command runs, or the
    // comparison would set each record against itself.
    const CBushou li = O(W::kLi);
    const CBushou zhang = O(W::kZhang);
    desk.Run({280, W::kLi, W::kZhang});
    EXPECT_TRUE(O(W::kLi).KnowsBushou(W::kZhang));
    EXPECT_TRUE(O(W::kZhang).KnowsBushou(W::kLi));
    // The pairs hold references to the two copies, which outlive the loop. The officer's current
    // record is looked up by id inside it.
    for (const auto& [id, before] : {std::pair<int, const CBushou&>{W::kLi, li}, std::pair<int, const CBushou&>{W::kZhang, zhang}}) {
        SCOPED_TRACE(id);
        const CBushou& after = O(id);
        EXPECT_EQ(after.id, before.id);
        EXPECT_EQ(after.cityId, before.cityId);
        EXPECT_EQ(after.presentCityId, before.presentCityId);
        EXPECT_EQ(after.gundanId, before.gundanId);
        EXPECT_EQ(after.post, before.post);
        EXPECT_EQ(after.ability, before.ability);
        EXPECT_EQ(after.repute, before.repute);
    }
    EXPECT_TRUE(zorel::test::WorldIsConsistent(world.Game())) << "the cities' lists and posts still name them";
}

TEST_F(EventCommandOfficerTest, StoryOfficers) {
    world.AddServing(940, W::kWeiMain, W::kXuchang);
    // 0xFFFF means that there is no companion. Index 3 of command 2400 stands for the companion,
    // so the same command does nothing here and moves officer 940 once 2040 has named him.
    world.Game().state.specialOfficerId = 0xFFFF;
    desk.Run({2400, 3, W::kLuoyang});
    EXPECT_EQ(O(940).cityId, W::kXuchang) << "no companion: index 3 changes nothing";
    desk.Run({2040, 0});
    EXPECT_EQ(world.Game().state.specialOfficerId, 940);
    desk.Run({2400, 3, W::kLuoyang});
    EXPECT_EQ(O(940).cityId, W::kLuoyang);
    EXPECT_EQ(O(940).presentCityId, W::kLuoyang);
    EXPECT_EQ(O(940).locationKind, 0);
    // 2410 takes an officer as the destination where 2400 takes a city: 940 goes to the city where
    // kLiu is, kXinye.
    desk.Run({2410, 0, W::kLiu});
    EXPECT_EQ(O(940).cityId, W::kXinye);
    // Index 3 dismisses the companion. Index 4 is outside the range and leaves the field as it
    // was.
    desk.Run({2040, 3});
    EXPECT_EQ(world.Game().state.specialOfficerId, 0xFFFF);
    desk.Run({2040, 4});
    EXPECT_EQ(world.Game().state.specialOfficerId, 0xFFFF);
    // Put the record back as the world keeps it.
    desk.Run({2410, 0, W::kCao});
}

TEST_F(EventCommandOfficerTest, ScheduledActionsTakeTheEventNumber) {
    world.AddAction(7, 3, 0, 30, {W::kLi});
    auto& action = world.Game().bushouBehaviors[7];
    struct Case {
        std::uint32_t header;
        std::initializer_list<std::int32_t> record;
        int kind;
        int number;
    };
    // The number stored is the running event's header word, up to 599; 600 is stored as 0xFFFF,
    // which reads as -1 in this field. 400 sets kind and number together, so the refused kind 30
    // leaves the number alone as well. 410 sets the number only.
    const Case cases[] = {
        {42, {400, W::kLi, 9}, 9, 42},
        {600, {400, W::kLi, 8}, 8, -1},  // 0xFFFF
        {42, {400, W::kLi, 30}, 3, -1},  // kind 30: nothing
        {599, {410, W::kLi}, 3, 599},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        // The kind, the number and the mark of a changed action are put back before each case, as
        // the expectations below are all measured from this state.
        action.kind = 3;
        action.paramWord[1] = -1;
        world.Game().state.miscBytes.fill(0);
        desk.context.running.headerWord = c.header;
        desk.Run(c.record);
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.paramWord[1], c.number);
        // The mark is expected whenever the command was accepted, even if the number stays -1: the
        // second case changes the kind alone.
        EXPECT_EQ(IsScheduledActionChanged(world.Game().state), c.kind != 3 || c.number != -1);
    }
    desk.context.running.headerWord = 5;
    // 350 works on the player's officer and not on an officer given in the record, so the action
    // of kLi has to keep its kind.
    desk.Run({350, 9});
    EXPECT_EQ(action.kind, 3) << "the player's officer has no scheduled action";
}

TEST_F(EventCommandOfficerTest, MovesSkipProtectedOfficers) {
    // The protection needs the option as well as the officer's flag. The flag stays set for the
    // whole test; once the option is off, the same 970 record moves him.
    world.Game().state.option[5] = 1;
    O(W::kWander).scenarioFlag = 1;
    desk.Run({1320, W::kWander, W::kLiu, 1, 0, 0});
    desk.Run({970, W::kWander, W::kLiu, W::kXinye, 3, 1, 0, 0});
    EXPECT_EQ(O(W::kWander).cityId, W::kLuoyang);
    EXPECT_EQ(O(W::kWander).gundanId, 255);
    world.Game().state.option[5] = 0;
    desk.Run({970, W::kWander, W::kLiu, W::kXuchang, 3, 1, 0, 0});
    EXPECT_EQ(O(W::kWander).gundanId, 255) << "kLiu's corps does not hold kXuchang";
    desk.Run({970, W::kWander, W::kLiu, W::kXinye, 3, 1, 0, 0});
    EXPECT_EQ(O(W::kWander).gundanId, W::kShuMain);
}

TEST_F(EventCommandOfficerTest, RecruitingNeedsAReason) {
    struct Case {
        const char* name;
        std::initializer_list<std::int32_t> record;
        int var5;
        bool moves;
    };
    // A free officer comes if the flag before the target officer is 1. A serving one needs a
    // reason: the variable named last holds 0, or a test officer belongs to his force, as kXun
    // does for kLi. Variable 40 does not exist and gives no reason. A ruler stays even with a
    // reason, and so does an officer whose force is also that of the excluded officer in 2470.
    const Case cases[] = {
        {"free, may free", {2450, W::kWander, 1, W::kLiu, -1, 40}, 1, true},
        {"free, may not", {2450, W::kWander, 0, W::kLiu, -1, 40}, 1, false},
        {"serving, no reason", {2450, W::kLi, 1, W::kLiu, -1, 5}, 1, false},
        {"serving, var 5 holds 0", {2450, W::kLi, 1, W::kLiu, -1, 5}, 0, true},
        {"serving, a test officer of his force", {2480, W::kLi, 0, W::kLiu, W::kGuan, W::kXun, 40}, 1, true},
        {"a ruler never", {2450, W::kCao, 1, W::kLiu, -1, 5}, 0, false},
        {"excluded officer of his force", {2470, W::kLi, W::kXun, 1, W::kLiu, -1, 5}, 0, false},
        {"excluded officer of another force", {2470, W::kLi, W::kGuan, 1, W::kLiu, -1, 5}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases use the same officer, and an earlier one may already have moved him, so
        // each case starts in a new world.
        Fresh();
        desk.context.variables[5] = c.var5;
        // The officer is the first operand in all three commands, directly after the code.
        const int id = *(c.record.begin() + 1);
        desk.Run(c.record);
        EXPECT_EQ(O(id).gundanId == W::kShuMain, c.moves);
    }
}

// Each command against the rule called directly with the arguments the command maps its
// operands to.
TEST_F(EventCommandOfficerTest, CommandsChangeRecordsAsTheirRules) {
    // Looks the officer up at the moment of the call. The rules below run after Fresh(), so they
    // get records of the new world and not pointers taken earlier.
    auto o = [this](int id) { return &world.Officer(id); };
    world.AddAction(7, 3, 0, 30, {W::kLi});
    struct Case {
        const char* name;
        std::initializer_list<std::int32_t> record;
        std::function<void()> rule;
    };
    // The operands often do not pass straight through. In 2390 the three 1s become false, whereas
    // 2350 hands its flags on unchanged. In 1040 kind 6 turns an amount of 5 into -5. 2180 swaps
    // the two officers. Some arguments come from the world: 520 and 530 add the player's officer,
    // 1490 finds the corps of kDian, 1320 the city of kXiahou and 2190 the corps that holds
    // kPuyang.
    const Case cases[] = {
        {"280", {280, W::kLi, W::kZhang}, [] { MarkBushouPairAcquainted(W::kLi, W::kZhang); }},
        {"300", {300, W::kLi, 2, 40, 0}, [] { ApplyAbilityExperienceById(2, W::kLi, 40, true); }},
        {"330", {330, W::kLi, W::kGuan, 2, 1, 3, 0, 0, 1}, [&] { ChangeBushouIntimacy(o(W::kLi), o(W::kGuan), 2, true, false, 3, 0, true); }},
        {"1040 kind 6 lowers", {1040, W::kLi, W::kGuan, 6, 0, 1, 0, 0, 0, 5, 0},
         [&] { ChangeBushouIntimacy(o(W::kLi), o(W::kGuan), 6, false, false, 0, -5, true); }},
        {"2180", {2180, W::kLi, W::kGuan, 150, 1, 1}, [&] { FormBushouKizuna(o(W::kGuan), o(W::kLi), 0, false, false); }},
        {"520", {520, W::kLi, 3, 1, 1}, [&] { FormBushouKizuna(o(W::kLi), o(W::kXun), 3, false, false); }},
        {"530", {530, W::kGuan, 1}, [&] { StartPlayerTimerB(o(W::kGuan), o(W::kXun), false); }},
        {"2390", {2390, W::kLi, 500, 1, 1, 1}, [] { AddBushouKousekiById(W::kLi, 500, false, false, false); }},
        {"2350", {2350, W::kGuan, 1, 0, 1, 0}, [] { ClearPlayerOfficerTablesById(W::kGuan, true, false, true, false); }},
        {"2200", {2200, W::kGuan, 1, 1, 1},
         [&] {
             // The group is built inside the rule, so its member also points into the world that
             // was made just before the call.
             NoticeGroup g;
             g.members = {o(W::kGuan)};
             ShowNoticeD(g, 1, false);
         }},
        {"1960", {1960, W::kLi, 12}, [] { SetBushouPostById(W::kLi, 12, -1, false); }},
        {"1490", {1490, W::kDian}, [] { AppointGundanLeader(W::kWeiEast, W::kDian); }},
        {"1500", {1500, W::kChenliu, W::kLi, 1}, [] { AppointCityTaishuById(W::kChenliu, W::kLi, false); }},
        {"1470", {1470, W::kZhang, W::kShu, 1}, [] { ReleaseBushouById(W::kZhang, W::kLiu, false, true); }},
        {"730", {730, W::kZhang}, [] { ProcessBushouDeathById(W::kZhang, -1, -1, true, true, -1); }},
        {"1640", {1640, W::kZhang, W::kCao, W::kDian, 1}, [] { ProcessBushouDeathById(W::kZhang, W::kCao, W::kWeiEast, false, true, -1); }},
        {"2500", {2500, W::kZhang, W::kCao, -1, 0, 1, W::kGuan}, [] { ProcessBushouDeathById(W::kZhang, W::kCao, -1, true, false, W::kGuan); }},
        {"1310", {1310, W::kLi, W::kXuchang, 1, 1, 0}, [] { TransferBushouToCity(W::kLi, W::kXuchang, false, true, false); }},
        {"1320", {1320, W::kLi, W::kXiahou, 0, 0, 1}, [] { TransferBushouToCity(W::kLi, W::kPuyang, true, false, true); }},
        {"970", {970, W::kWander, W::kLiu, W::kXinye, 3, 1, 0, 1},
         [] { MoveBushouToGundan(W::kWander, W::kShuMain, W::kXinye, 3, false, false, true, true); }},
        {"980", {980, W::kWander, W::kLiu, 1, 0, 1, 0},
         [] { MoveBushouToGundan(W::kWander, W::kShuMain, W::kXinye, 1, false, true, false, true); }},
        {"2190", {2190, W::kWander, W::kPuyang, 3, 0, 1, 1},
         [] { MoveBushouToGundan(W::kWander, W::kWeiEast, W::kPuyang, 3, true, true, true, true); }},
        {"1570", {1570, W::kLi, 1, 2}, [&] { LeaveBushouBehavior(o(W::kLi), false, 2); }},
        {"2490", {2490, W::kWander, -1, 1, W::kGuan, -1, 40, 1, 0, 0},
         [] { TransferBushouToCity(W::kWander, W::kXinye, false, false, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The command and the rule start from equal worlds, each with the same scheduled action
        // for kLi, which 1570 needs.
        Fresh();
        world.AddAction(7, 3, 0, 30, {W::kLi});
        desk.Run(c.record);
        // The picture is taken before the second Fresh(), which would wipe out what the command
        // did.
        const auto byCommand = GamePicture();
        Fresh();
        world.AddAction(7, 3, 0, 30, {W::kLi});
        c.rule();
        // The whole pictures are compared, so a side effect on another officer, city or corps
        // fails the case too, not just a wrong value in the officer named.
        EXPECT_TRUE(byCommand == GamePicture());
    }
}

}  // namespace
