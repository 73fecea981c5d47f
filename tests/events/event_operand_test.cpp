// The operand words of the story events against the standard world: every escape, the id
// ranges, and the game-dependent subjects that go missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/game.h"
#include "data/player.h"
#include "data/story_fields.h"
#include "events/story/event_operands.h"
#include "tests/rules/test_world.h"
#include "turn/officer_action.h"
#include "turn/quest_fields.h"

namespace {

using zorel::test::TestWorld;
using W = zorel::test::World;

constexpr std::uint32_t Word(int v) { return static_cast<std::uint32_t>(v); }

// The request and the two slot pointers live outside the world, so a value left by one test would
// reach the next. They are reset before each test and the pointers again after it:
// CandidatesCountOnlyOfficersOfTheSlotsEvent points them at its own locals, which are gone when
// its body returns.
class EventOperandTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.BuildStandardScenario();
        ResetOfficerActionRequest();
        SetEvaluatedEventSlot(nullptr);
        SetRunningEventSlot(nullptr);
    }
    void TearDown() override {
        SetEvaluatedEventSlot(nullptr);
        SetRunningEventSlot(nullptr);
    }
    TestWorld world;
};

TEST_F(EventOperandTest, ConditionOfficerEscapes) {
    world.SetPlayer(W::kXun);
    // His location target names an officer while his location kind is 2.
    world.Officer(W::kXun).locationKind = 2;
    world.Officer(W::kXun).gunzeiOrButaiId = W::kDian;
    // His scheduled action: kXun leads, kLi has left it (flag byte set), kPi is the partner.
    world.AddAction(5, 3, 0, 10, {W::kXun, W::kLi, W::kPi});
    world.Officer(W::kLi).workKind = 1;
    struct Case {
        int operand;
        int expected;
    };
    // Below 1300 a word is an officer's own id unless it is one of the escapes from 1000 up, so
    // 1299 comes back as it is. 1003 gives -1 because SetUp left no event slot. kLi stands before
    // kPi in the action, so 1002 does not simply take the second name.
    const Case cases[] = {
        {1000, W::kXun}, {1001, W::kDian}, {1002, W::kPi}, {1003, -1},   {1006, -1}, {1299, 1299},
        {1300, -1},      {1310, -1},       {-1, -1},       {W::kCao, W::kCao}, {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operand);
        EXPECT_EQ(ResolveConditionOfficer(Word(c.operand)), c.expected);
    }
    world.Officer(W::kXun).locationKind = 3;
    EXPECT_EQ(ResolveConditionOfficer(1001), -1) << "location kind 3 holds an army, not an officer";
}

TEST_F(EventOperandTest, PlayerEscapesGiveNoneWithoutAPlayer) {
    for (int operand : {1000, 1001, 1002}) EXPECT_EQ(ResolveConditionOfficer(Word(operand)), -1) << operand;
    EXPECT_EQ(ResolveEventForce(60), -1);
    EXPECT_EQ(ResolveEventForce(63), -1);
    EXPECT_EQ(ResolveEventCity(60), -1);
    EXPECT_EQ(ResolveEventCity(61), -1);
    EventOfficerSlots slots{};
    slots.fill(-1);
    EXPECT_EQ(ResolveEventOfficer(slots, 10), -1);
}

TEST_F(EventOperandTest, CandidatesCountOnlyOfficersOfTheSlotsEvent) {
    // A row is a kind, an event id and a subject; kind 0 is an officer. For event 7 the rows left
    // are kCao, kGuan and kZhang: kXinye drops out by its kind and kLiu by event 8.
    const std::vector<EventCandidate> list = {
        {0, 7, W::kCao}, {1, 7, W::kXinye}, {0, 8, W::kLiu}, {0, 7, W::kGuan}, {0, 7, W::kZhang},
    };
    const EventSlotView running{7, list};
    SetRunningEventSlot(&running);
    EXPECT_EQ(ResolveConditionOfficer(1003), W::kCao);
    EXPECT_EQ(ResolveConditionOfficer(1004), W::kGuan);
    EXPECT_EQ(ResolveConditionOfficer(1005), W::kZhang) << "the third officer candidate";
    EXPECT_EQ(ResolveConditionOfficer(1006), -1) << "only three";

    // The entry being evaluated wins over the running one.
    const EventSlotView evaluated{8, list};
    SetEvaluatedEventSlot(&evaluated);
    // Only the kLiu row belongs to event 8. 1004 then gives none and does not fall back to the
    // running event, where it was kGuan.
    EXPECT_EQ(ResolveConditionOfficer(1003), W::kLiu);
    EXPECT_EQ(ResolveConditionOfficer(1004), -1);
}

TEST_F(EventOperandTest, CommandOfficerSlots) {
    world.SetPlayer(W::kGuan);
    EventOfficerSlots slots{};
    slots.fill(-1);
    slots[0] = W::kCao;
    slots[9] = W::kLiu;
    struct Case {
        int operand;
        int expected;
    };
    // 1300 + n reads slot n, so 1309 is slot 9, and 1310 is the player. An empty slot gives its
    // -1. 1000 comes back unchanged: the conditions' escape for the player is not resolved in a
    // command.
    const Case cases[] = {
        {1300, W::kCao}, {1301, -1}, {1309, W::kLiu}, {1310, W::kGuan}, {1311, -1},
        {-1, -1},        {1299, 1299}, {1000, 1000},  {W::kZhang, W::kZhang},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operand);
        EXPECT_EQ(ResolveCommandOfficer(slots, Word(c.operand)), c.expected);
    }
    EXPECT_EQ(ResolveConditionOfficer(1310), -1) << "conditions have no slots";
    // The stored id is checked as well as the operand: 1299 is the last officer id, so 1300 must
    // not come out as a subject.
    world.Game().player.bushouId = 1300;
    EXPECT_EQ(ResolveEventOfficer(slots, 10), -1) << "a stored id of 1300 counts as none";
}

TEST_F(EventOperandTest, ForcesAndCities) {
    world.SetPlayer(W::kLi);  // serves kWei, home kChenliu
    world.Officer(W::kLi).presentCityId = W::kPuyang;
    struct Case {
        int operand;
        int force;
        int city;
    };
    // Ids 0 to 59 stand for themselves. 60 is the player's own force or home city; 61 is his
    // present city and no force. 62 finds no unifying force, and 63 gives none because kLi is not
    // a ruler.
    const Case cases[] = {
        {0, 0, 0},          {59, 59, 59}, {60, W::kWei, W::kChenliu}, {61, -1, W::kPuyang},
        {62, -1, -1},       {63, -1, -1}, {64, -1, -1},               {-1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operand);
        EXPECT_EQ(ResolveEventForce(Word(c.operand)), c.force);
        EXPECT_EQ(ResolveEventCity(Word(c.operand)), c.city);
    }
    world.SetPlayer(W::kCao);
    EXPECT_EQ(ResolveEventForce(63), W::kWei) << "the ruler's force";
    world.Officer(W::kCao).presentCityId = 60;
    EXPECT_EQ(ResolveEventCity(61), -1) << "a present city of 60 is none";
}

TEST_F(EventOperandTest, UnifyingForce) {
    EXPECT_EQ(ResolveEventForce(62), -1) << "two forces hold cities";
    // Hand kXinye to a corps of kWei: kWei holds every owned city.
    world.Game().cities[W::kXinye].gundanId = W::kWeiMain;
    EXPECT_EQ(ResolveEventForce(62), W::kWei);
}

TEST_F(EventOperandTest, ItemsAndPlacesFromTheQuestAndTheRequest) {
    CPlayer& player = world.Game().player;
    quest_fields::QuestItem(player) = 12;
    quest_fields::QuestTargetPlace(player) = 2400;
    // The officer-action copy is not what 400 and 2500 read.
    SOfficerActionCopy copy;
    // Quest 12, copy 30 and request 33 all differ, so a resolver that reads the wrong source shows
    // up in the result.
    copy.item = 30;
    copy.place = 40;
    SetOfficerActionCopy(world.Game().state, copy);
    GetOfficerActionRequest().item = 33;
    EXPECT_EQ(ResolveEventItem(400), 12);
    EXPECT_EQ(ResolveEventItem(401), 33);
    EXPECT_EQ(ResolveEventItem(402), -1);
    EXPECT_EQ(ResolveEventItem(399), 399);
    EXPECT_EQ(ResolveEventItem(Word(-1)), -1);
    EXPECT_EQ(ResolveEventPlace(2500), 2400);
    EXPECT_EQ(ResolveEventPlace(2501), -1);
    EXPECT_EQ(ResolveEventPlace(2499), 2499);
    EXPECT_EQ(ResolveEventPlace(Word(-1)), -1);

    GetOfficerActionRequest().item = 400;
    EXPECT_EQ(ResolveEventItem(401), -1) << "a request item of 400 is none";
    GetOfficerActionRequest().item = -1;
    EXPECT_EQ(ResolveEventItem(401), -1);
    // 0xFFFF is far above the last item id, 399, so the field must give -1 and not 65535.
    quest_fields::QuestItem(player) = 0xFFFF;
    quest_fields::QuestTargetPlace(player) = 2500;
    EXPECT_EQ(ResolveEventItem(400), -1);
    EXPECT_EQ(ResolveEventPlace(2500), -1);
}

TEST(StoryFieldsTest, TheCopyKeepsEveryFieldAndTouchesOnlyItsOwnBytes) {
    GameStateBlock s;
    s.miscBytes.fill(0xEE);
    s.miscWords.fill(0xEEEE);
    // Place, officer and item take their highest ids. The money needs more than 16 bits: cut to
    // one word it would come back as 2304.
    const SOfficerActionCopy copy{3, 4, 2499, 1299, 7, 4000000, 399};
    SetOfficerActionCopy(s, copy);
    const SOfficerActionCopy back = GetOfficerActionCopy(s);
    EXPECT_EQ(back.kind, 3);
    EXPECT_EQ(back.second, 4);
    EXPECT_EQ(back.place, 2499);
    EXPECT_EQ(back.officer, 1299);
    EXPECT_EQ(back.secondOfficer, 7);
    EXPECT_EQ(back.money, 4000000u);
    EXPECT_EQ(back.item, 399);
    for (std::size_t i : {0u, 1u, 2u, 3u, 14u}) EXPECT_EQ(s.miscBytes[i], 0xEE) << i;
    for (std::size_t i : {0u, 1u, 2u}) EXPECT_EQ(s.miscWords[i], 0xEEEE) << i;
}

TEST(StoryFieldsTest, StorySetsAreTheirOwnFields) {
    GameStateBlock s;
    // Bit n sits in byte n / 8 at bit n % 8: 99 is byte 12, bit 3, hence 0x08. Set 2 drops bit
    // 100, and set 3 is none of the three arrays, so its write must not reach them.
    SetStoryBit(s, 0, 99, true);
    SetStoryBit(s, 1, 0, true);
    SetStoryBit(s, 2, 9, true);
    SetStoryBit(s, 2, 100, true);
    SetStoryBit(s, 3, 1, true);
    EXPECT_EQ(s.scenarioFlagBits[12], 0x08);
    EXPECT_EQ(s.eventFlagBits[0], 0x01);
    EXPECT_EQ(s.commandLockBits[1], 0x02);
    EXPECT_TRUE(TestStoryBit(s, 2, 9));
    EXPECT_FALSE(TestStoryBit(s, 2, 100));
    SetStoryBit(s, 2, 9, false);
    EXPECT_EQ(s.commandLockBits[1], 0);
    SetStoryValue(s, 65535);
    // 65536 does not fit the field; it is refused and leaves 65535, where a wrapped store would
    // give 0.
    SetStoryValue(s, 65536);
    EXPECT_EQ(GetStoryValue(s), 65535);
    SetStorySwitch(s, true);
    EXPECT_EQ(s.stepByte[0], 1);
    // The text is a view into the block, not a copy, so it can be used only as long as the state
    // lives.
    EXPECT_EQ(StoryText(s, 1).data(), s.eventBlockB.data());
    EXPECT_TRUE(StoryText(s, 2).empty());
}

}  // namespace
