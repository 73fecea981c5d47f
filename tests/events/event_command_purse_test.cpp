// The commands over the player's purse, his quest, item holders, the officer-action request and
// the record flags, against the standard world with the player playing kXun.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "data/environment.h"
#include "data/game.h"
#include "data/item.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "rules/achievement.h"
#include "rules/item.h"
#include "rules/player_record.h"
#include "tests/events/command_desk.h"
#include "tests/rules/test_world.h"
#include "turn/officer_action.h"
#include "turn/quest_fields.h"

namespace {

using zorel::test::GamePicture;
using W = zorel::test::World;

class EventCommandPurseTest : public zorel::test::CommandWorldTest {
protected:
    CPlayer& Player() { return world.Game().player; }
    // Writes the quest fields directly, so a case can start from a chosen quest without an
    // officer-action request. Quest and stage are cut to a byte, and fields other than these three
    // keep what they held.
    void StartQuest(int quest, int stage, std::uint32_t amount) {
        quest_fields::QuestId(Player()) = static_cast<std::uint8_t>(quest);
        quest_fields::QuestState(Player()) = static_cast<std::uint8_t>(stage);
        quest_fields::QuestAmount(Player()) = amount;
    }
};

TEST_F(EventCommandPurseTest, PurseStaysWithinItsLimits) {
    struct Case {
        int purse;
        int amount;
        int after;
    };
    // The purse is held within 0..500000 instead of the change being refused: 0 + 600000 gives
    // 500000 and 30 - 100 gives 0. The last row makes sure that a very large negative amount ends
    // at 0 as well.
    const Case cases[] = {{0, 600000, 500000}, {30, -100, 0}, {499990, 5, 499995}, {400, 0, 400}, {0, -2000000000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.purse << " " << c.amount);
        Player().money = c.purse;
        desk.Run({290, c.amount, 1});
        EXPECT_EQ(Player().money, c.after);
    }
}

TEST_F(EventCommandPurseTest, QuestCommands) {
    // The request is filled by hand because 430 copies the quest's details from it; its own
    // operand only has to match questId.
    SOfficerActionRequest& q = GetOfficerActionRequest();
    q.questId = 5;
    q.originPlace = 12;
    q.targetPlace = 2600;  // out of range: none
    q.giver = W::kCao;
    q.targetOfficer = W::kLiu;
    q.item = 7;
    q.amount = 300;
    q.extra = -9;
    q.acceptMark = 4;
    q.placeOverride = 3;
    world.SetDay(40);

    desk.Run({430, 6});
    EXPECT_LT(GetPlayerQuestId(), 0) << "a quest the request does not offer is not taken";
    desk.Run({430, 5});
    ASSERT_EQ(GetPlayerQuestId(), 5);
    EXPECT_EQ(quest_fields::QuestState(Player()), 0);
    EXPECT_EQ(quest_fields::QuestStartDay(Player()), 40);
    EXPECT_EQ(quest_fields::QuestOriginPlace(Player()), 12);
    // Place 2600 is out of range and is stored as 0xFFFF, the 16-bit form of none. The extra count
    // of -9 ends at the same value by another way: it is raised to -1 first.
    EXPECT_EQ(quest_fields::QuestTargetPlace(Player()), 0xFFFF);
    EXPECT_EQ(quest_fields::QuestGiver(Player()), W::kCao);
    EXPECT_EQ(quest_fields::QuestTargetOfficer(Player()), W::kLiu);
    EXPECT_EQ(quest_fields::QuestItem(Player()), 7);
    EXPECT_EQ(quest_fields::QuestAmount(Player()), 300u);
    EXPECT_EQ(quest_fields::QuestExtra(Player()), 0xFFFF) << "the count is at least -1";
    // Taking the quest also resets these two fields of the request, which were set to 4 and 3
    // above.
    EXPECT_EQ(q.acceptMark, 0);
    EXPECT_EQ(q.placeOverride, -1);

    struct Stage {
        int from;
        int quest;
        int stage;
        int after;
    };
    // A stage is stored only for the quest in progress and only when it moves forward: from 3,
    // stage 2 is ignored and 4 is taken. Stage 7 is stored as 255, and from 255 stage 0 is
    // accepted again. Quest 6 changes nothing while quest 5 runs.
    const Stage stages[] = {{3, 5, 2, 3}, {3, 5, 3, 3}, {3, 5, 4, 4}, {1, 5, 7, 255}, {1, 6, 3, 1}, {255, 5, 0, 0}};
    for (const Stage& c : stages) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.quest << " " << c.stage);
        quest_fields::QuestState(Player()) = static_cast<std::uint8_t>(c.from);
        desk.Run({440, c.quest, c.stage});
        EXPECT_EQ(quest_fields::QuestState(Player()), c.after);
    }

    // The same command is run before and after 2530 because its effect depends on the player's
    // state: while quest 5 is in progress it leaves quest 9 unmarked, and once that quest has
    // ended it sets the bit.
    desk.Run({450, 9});
    EXPECT_FALSE(quest_fields::IsQuestFinished(Player(), 9)) << "a quest in progress: no bit";
    desk.Run({2530});
    EXPECT_LT(GetPlayerQuestId(), 0);
    EXPECT_TRUE(quest_fields::IsQuestFinished(Player(), 5)) << "ending marks the quest finished";
    desk.Run({450, 9});
    EXPECT_TRUE(quest_fields::IsQuestFinished(Player(), 9));
    desk.Run({450, 100});
}

TEST_F(EventCommandPurseTest, QuestAmountIsPaidOnlyWhenAboveZero) {
    struct Case {
        bool quest;
        std::uint32_t amount;
        int after;
    };
    // Paying more than the purse holds empties it: 1000 against 9000000 leaves 0, not a debt.
    const Case cases[] = {{true, 0, 1000}, {true, 300, 700}, {true, 9000000, 0}, {false, 300, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        Player().money = 1000;
        if (c.quest) {
            StartQuest(2, 0, c.amount);
        } else {
            // 255 is the quest id for none. The amount is not rewritten here, so 9000000 from the
            // row before is still stored, and the purse stays at 1000 only because the command
            // looks at the id first.
            quest_fields::QuestId(Player()) = 255;
        }
        desk.Run({2370});
        EXPECT_EQ(Player().money, c.after);
    }
}

TEST_F(EventCommandPurseTest, RequestAndRecordFlags) {
    // Only the low byte of the flag is kept, 0x34 of 0x1234, while the value set by 1540 keeps its
    // sign.
    desk.Run({550, 0x1234});
    EXPECT_EQ(GetOfficerActionRequest().eventFlag, 0x34);
    desk.Run({1540, -7});
    EXPECT_EQ(GetOfficerActionRequest().eventValue, -7);

    auto& config = GetEnvironment().playConfig;
    // The play configuration belongs to the global environment and not to the test world, so a
    // copy is taken here and put back at the end; otherwise the flags would stay set for later
    // tests.
    const auto saved = config;
    desk.Run({2050, 3});
    desk.Run({2050, 100});
    EXPECT_EQ(config[CEnvironment::kEventRecordFlags + 3], 1);
    // Entry 100 is past the last one and must not be pulled back onto entry 99.
    EXPECT_EQ(config[CEnvironment::kEventRecordFlags + 99], saved[CEnvironment::kEventRecordFlags + 99]);
    EXPECT_TRUE(SetPlayRecordUnlock(41)) << "entry 3 has set unlock 41 already";
    config = saved;
}

// Three event-record entries bring a play-record unlock of their own; their neighbours none.
TEST_F(EventCommandPurseTest, ThreeRecordEntriesUnlockTheirPlayRecords) {
    auto& config = GetEnvironment().playConfig;
    const auto saved = config;
    struct Case {
        int entry;
        int unlock;  // -1 none
    };
    for (const Case& c : {Case{3, 41}, Case{11, 42}, Case{16, 40}, Case{2, -1}, Case{4, -1}, Case{10, -1}, Case{12, -1},
                          Case{15, -1}, Case{17, -1}, Case{41, -1}}) {
        // Cleared for each entry, so an unlock brought by an earlier one can't be taken for this
        // one's.
        GetPlayRecord().Clear();
        desk.Run({2050, c.entry});
        EXPECT_EQ(config[CEnvironment::kEventRecordFlags + static_cast<std::size_t>(c.entry)], 1) << c.entry;
        // Checks every unlock, not just the expected one. With -1 no number matches, so all of
        // them must be unset.
        for (int n = 0; n < kAchievementCount; ++n)
            EXPECT_EQ(GetPlayRecord().GetUnlocked(static_cast<unsigned>(n)) != 0, n == c.unlock) << "entry " << c.entry << " unlock " << n;
    }
    GetPlayRecord().Clear();
    config = saved;
}

// The command and the rule called directly leave the same game data.
TEST_F(EventCommandPurseTest, CommandsChangeRecordsAsTheirRules) {
    // Looks the item up when the rule runs, which is after Fresh(), so the rule works on the items
    // of the world that is then compared.
    auto item = [this](int n) { return &world.Game().items[static_cast<std::size_t>(n)]; };
    struct Case {
        const char* name;
        std::initializer_list<std::int32_t> record;
        std::function<void()> rule;
    };
    // Each row pairs a record with the rule call it must equal. An officer of -1 in 470 sends the
    // item to the market. In 1060 the force counts only when the officer is none: with Cao given,
    // the rule gets no force at all, although the record names Shu.
    const Case cases[] = {
        {"290", {290, -50, 0}, [] { ChangePlayerKin(-50, true); }},
        {"470 to officer", {470, 3, W::kLiu}, [&] { ChangeItemOwner(item(3), W::kLiu, -1, -1, true, false); }},
        {"470 to market", {470, 3, -1}, [&] { ChangeItemOwner(item(3), -1, -1, -1, true, false); }},
        {"670", {670, 3, W::kShu}, [&] { ChangeItemOwner(item(3), -1, W::kShu, -1, true, false); }},
        {"1060 none gives the force", {1060, 3, -1, W::kShu}, [&] { ChangeItemOwner(item(3), -1, W::kShu, -1, true, false); }},
        {"1060 officer", {1060, 3, W::kCao, W::kShu}, [&] { ChangeItemOwner(item(3), W::kCao, -1, -1, true, false); }},
        {"2530", {2530}, [] { EndPlayerQuest(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        world.Game().items[3].id = 3;
        world.Game().items[3].holdState = 1;
        StartQuest(4, 1, 0);
        Player().money = 20;
        desk.Run(c.record);
        // The picture is taken before Fresh() puts the world back, since the rule's run then
        // overwrites the same game data.
        const auto byCommand = GamePicture();
        Fresh();
        // The start must be the same as for the command, field by field. A value set up for one
        // run only would show as a difference between command and rule.
        world.Game().items[3].id = 3;
        world.Game().items[3].holdState = 1;
        StartQuest(4, 1, 0);
        Player().money = 20;
        c.rule();
        EXPECT_TRUE(byCommand == GamePicture());
    }
}

}  // namespace
