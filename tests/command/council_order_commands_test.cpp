/*
 * Runs the force, corps and city council orders and reads back what they leave behind: the mission
 * letter, the officers' links to it, the spoken lines and the refusal texts. A test fills a
 * command's parameters, calls Refresh to work out mode and days, then calls Run or a single step.
 * The fixture gives the messages texts built from their ids, so a log line shows which one was
 * used. Loops that issue letters unlink the officers and clear the letter before the next round.
 */
#include "command/council_order_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/field_operate.h"
#include "command/command_frame.h"
#include "data/ninmujou.h"
#include "rules/force_members.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_rules.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "tests/rules/rules_message_fixture.h"
#include "dialogs/council_order_dlg.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

using W = World;

class CouncilOrderTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        // Two ids are fixed; the rest are read from the order table, so a new id in an existing
        // field gets its text without a change here.
        std::map<std::uint32_t, std::string> messages = {{12528, "LOCKED"}, {10529, "NOLETTER"}};
        for (const SHyoujouOrder& o : kHyoujouOrders) {
            for (int id : {o.notHead, o.atCouncil, o.onMission, o.nothingToOrder, o.summonHere, o.summonInPerson,
                           o.summonApart1, o.summonApart2, o.yesInPerson, o.yesApart, o.noInPerson, o.noReply,
                           o.noApart, o.answerInPerson, o.answerReply, o.answerApart, o.nobodySummoned}) {
                messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
            }
            // The question has a slot for inserted text, so the tests match just its "YesNo Q"
            // beginning.
            messages[static_cast<std::uint32_t>(o.question)] = "Q{s0}";
        }
        LoadMessages(messages);
        RebuildForceGundanList(&world.Force(W::kWei));
        // A running loop and a hidden city window are the opposite of what the player's yes
        // leaves, so the change can be seen.
        StrategyLoopMode = kLoopRun;
        GetStrategyWinMgr().SetClockSpeed(kClockCodeFirst);
        FocusMapScreenCity(W::kXuchang);
        GetStrategyWinMgr().m_CityInfoWin.SetVisible(false);
    }
    void TearDown() override {
        // The dialog double is not held by the fixture, so it is removed here; otherwise it would
        // answer for the dialog in a later test.
        InstallHyoujouOrderDialogDouble(nullptr);
        RulesMessageTest::TearDown();
    }
    // Keeps the spoken lines and the questions and drops other log entries. Taking the log also
    // empties it, so a call returns what was said since the last one, and loops can compare whole
    // lists.
    std::vector<std::string> Said() {
        std::vector<std::string> out;
        for (const std::string& line : TakeMessageLog()) {
            if (line.rfind("Speaker", 0) == 0 || line.rfind("YesNo", 0) == 0) out.push_back(line);
        }
        return out;
    }
    // Reads up to the first negative slot, so the result is the seated officers in order, head
    // first.
    static std::vector<int> Slots(const CNinmujou& letter) {
        std::vector<int> out;
        for (int i = 0; i < CNinmujou::kSlotCount && letter.GetBushouId(i) >= 0; ++i) out.push_back(letter.GetBushouId(i));
        return out;
    }
    CNinmujou& Letter(int id) { return world.Game().ninmujous[static_cast<std::size_t>(id)]; }
};

TEST_F(CouncilOrderTest, EachOrderWritesItsCouncilLetter) {
    world.SetDay(100);
    struct Case {
        EHyoujouOrder order;
        int actor, venue, value;
        std::vector<int> members;
        std::vector<int> seated;  // the members in the letter's slots
    };
    // The members are seated in the officer-list order: with equal readings of the other columns,
    // the higher post (column 112, Dian over Xiahou over Xun) first.
    const Case cases[] = {
        {EHyoujouOrder::kForce, W::kCao, W::kXuchang, W::kWei, {W::kXun, W::kXiahou}, {W::kXiahou, W::kXun}},
        {EHyoujouOrder::kCorps, W::kCao, W::kXuchang, W::kWeiEast, {W::kXiahou, W::kDian}, {W::kDian, W::kXiahou}},
        {EHyoujouOrder::kCity, W::kXiahou, W::kPuyang, W::kPuyang, {W::kDian}, {W::kDian}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.order));
        CCmdHyoujouSeiryokuExec force;
        CCmdHyoujouGundanExec corps;
        CCmdHyoujouToshiExec city;
        // The three commands are unrelated pointer types to the conditional operator, so the casts
        // give it the common base. Shared fields are then filled once through that base.
        CCmdHyoujouExecBase* exec = c.order == EHyoujouOrder::kForce   ? static_cast<CCmdHyoujouExecBase*>(&force)
                                    : c.order == EHyoujouOrder::kCorps ? static_cast<CCmdHyoujouExecBase*>(&corps)
                                                                       : &city;
        CCmdHyoujouParamBase& p = exec->Base();
        p.actorId = c.actor;
        force.param.cityId = W::kXuchang;
        corps.param.gundanId = W::kWeiEast;
        city.param.cityId = W::kPuyang;
        for (int id : c.members) p.participants.push_back(Rec(id));
        // Refresh comes after the ids and members are set, because it works from them.
        if (c.order == EHyoujouOrder::kForce) force.param.Refresh();
        if (c.order == EHyoujouOrder::kCorps) corps.param.Refresh();
        if (c.order == EHyoujouOrder::kCity) city.param.Refresh();
        ASSERT_EQ(p.mode, hyoujou_mode::kComputer);
        // Set after Refresh, which works out its own number of days and would replace this one.
        p.days = 15;
        // The letter is looked up before Run, since the search passes over letters in use and
        // would no longer find this one afterwards.
        const int letterId = FindBushouNinmujou(c.actor);
        ASSERT_GE(letterId, 0);
        EXPECT_TRUE(exec->Run());
        const CNinmujou& letter = Letter(letterId);
        EXPECT_EQ(letter.letterKind, exec->Order().letterKind);
        // Word 0 holds the city where the council meets and word 1 the force, corps or city it is
        // about; for the city order both are Puyang.
        EXPECT_EQ(letter.GetTargetWord(0), c.venue);
        EXPECT_EQ(letter.GetTargetWord(1), c.value);
        EXPECT_EQ(letter.GetTargetWord(2), 0);
        EXPECT_EQ(letter.GetTargetWord(3), 0);
        // The deadline is an absolute day, 100 + 15, while the word below keeps the length of 15
        // days.
        EXPECT_EQ(letter.letterValue, 115);
        EXPECT_EQ(letter.letterWordA, 15);
        EXPECT_EQ(letter.letterWordB, c.actor);
        std::vector<int> slots{c.actor};
        slots.insert(slots.end(), c.seated.begin(), c.seated.end());
        EXPECT_EQ(Slots(letter), slots);
        for (int id : slots) EXPECT_EQ(world.Officer(id).ninmujouId, letterId) << id;
        EXPECT_TRUE(Said().empty()) << "a computer head orders silently";
        for (int id : slots) SetBushouNinmujou(Rec(id), -1, false, false, false);
        Letter(letterId).Clear();
        // The id is written back after Clear so that it matches the letter's place in the array
        // again.
        Letter(letterId).id = static_cast<std::uint16_t>(letterId);
    }
}

TEST_F(CouncilOrderTest, ThePlayersOrderOnTheRoadAtHourTwentyThreeIsDueADayLater) {
    world.SetPlayer(W::kCao);
    world.SetDay(100);
    // The double confirms the dialog without touching the parameters, so the days set below reach
    // the letter as they are.
    InstallHyoujouOrderDialogDouble([](std::string_view, CCmdHyoujouParamBase&) { return true; });
    for (const bool onRoad : {false, true}) {
        world.Game().state.hour = 23;
        // Location kind 0 puts him on the road and 1 in a city.
        world.Officer(W::kCao).locationKind = onRoad ? 0 : 1;
        CCmdHyoujouGundanExec exec;
        exec.param.actorId = W::kCao;
        exec.param.Refresh();
        // Emptied after Refresh so that the head sits alone in the letter.
        exec.param.participants.clear();
        exec.param.days = 20;
        const int letterId = FindBushouNinmujou(W::kCao);
        ASSERT_GE(letterId, 0);
        EXPECT_TRUE(exec.Run());
        // In a city the council is due on 100 + 20 = 120. On the road at hour 23 one day is added
        // to both deadline and length, giving 121 and 21, so the two still agree.
        EXPECT_EQ(Letter(letterId).letterValue, onRoad ? 121 : 120);
        EXPECT_EQ(Letter(letterId).letterWordA, onRoad ? 21 : 20);
        EXPECT_EQ(Slots(Letter(letterId)), std::vector<int>{W::kCao});
        EXPECT_EQ(Said(), std::vector<std::string>{"Speaker 10 M11799"}) << "nobody summoned";
        SetBushouNinmujou(Rec(W::kCao), -1, false, false, false);
        Letter(letterId).Clear();
        Letter(letterId).id = static_cast<std::uint16_t>(letterId);
    }
    world.Officer(W::kCao).locationKind = 1;
    InstallHyoujouOrderDialogDouble([](std::string_view, CCmdHyoujouParamBase&) { return false; });
    CCmdHyoujouGundanExec cancelled;
    cancelled.param.actorId = W::kCao;
    cancelled.param.Refresh();
    const int letterId = FindBushouNinmujou(W::kCao);
    EXPECT_FALSE(cancelled.Run());
    // 0xFF is the kind of a letter not in use.
    EXPECT_EQ(Letter(letterId).letterKind, 0xFF) << "a cancelled dialog issues nothing";
    InstallHyoujouOrderDialogDouble(nullptr);
}

TEST_F(CouncilOrderTest, TheSummonedPlayerAnswersYesOrNo) {
    world.SetPlayer(W::kXun);
    world.Officer(W::kXun).presentCityId = W::kChenliu;
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        SetQuestionAnswers({yes});
        // The round answered with yes leaves the loop paused and the city window open, so the
        // starting state is set again for the next answer.
        StrategyLoopMode = kLoopRun;
        GetStrategyWinMgr().SetClockSpeed(kClockCodeFirst);
        GetStrategyWinMgr().m_CityInfoWin.SetVisible(false);
        CCmdHyoujouSeiryokuExec exec;
        exec.param.actorId = W::kCao;
        exec.param.cityId = W::kXuchang;
        exec.param.participants = {Rec(W::kXiahou), Rec(W::kXun)};
        exec.param.Refresh();
        // Init is called separately so that the mode can be checked before Run asks the player
        // anything.
        exec.Init();
        ASSERT_EQ(exec.param.mode, hyoujou_mode::kPlayerSummoned);
        EXPECT_TRUE(exec.param.playerJoins);
        // The same order built without the player gives the days expected after a refusal.
        CCmdHyoujouSeiryokuParam without;
        without.actorId = W::kCao;
        without.cityId = W::kXuchang;
        without.participants = {Rec(W::kXiahou)};
        without.Refresh();
        const int letterId = FindBushouNinmujou(W::kCao);
        EXPECT_TRUE(exec.Run());
        const std::vector<std::string> said = Said();
        ASSERT_GE(said.size(), 4u);
        EXPECT_EQ(said[0], "Speaker 971 M11763");
        EXPECT_EQ(said[1], "Speaker 971 M11764");
        EXPECT_EQ(said[2].rfind("YesNo Q", 0), 0u) << said[2];
        // The head is 10 and the player 11, so this line is the player's own answer; the lines
        // before it come from speaker 971, because head and player are in different cities.
        EXPECT_EQ(said[3], yes ? "Speaker 11 M11769" : "Speaker 11 M11771");
        const std::vector<int> slots = Slots(Letter(letterId));
        if (yes) {
            EXPECT_EQ(slots, (std::vector<int>{W::kCao, W::kXiahou, W::kXun}));
            EXPECT_EQ(StrategyLoopMode, kLoopPaused);
            EXPECT_TRUE(GetStrategyWinMgr().m_HeaderWin.IsClockPaused());
            EXPECT_TRUE(GetStrategyWinMgr().m_CityInfoWin.IsVisible());
        } else {
            // A refusal takes him out of the order but does not stop it: the letter is still
            // issued for the others, and the order goes on as a computer head's.
            EXPECT_EQ(slots, (std::vector<int>{W::kCao, W::kXiahou}));
            EXPECT_EQ(exec.param.mode, hyoujou_mode::kComputer);
            EXPECT_EQ(exec.param.days, without.days) << "worked out again without him";
            EXPECT_EQ(world.Officer(W::kXun).ninmujouId, -1);
            EXPECT_EQ(StrategyLoopMode, kLoopRun);
        }
        for (int id : slots) SetBushouNinmujou(Rec(id), -1, false, false, false);
        Letter(letterId).Clear();
        Letter(letterId).id = static_cast<std::uint16_t>(letterId);
    }
    // Both in the venue: one line, no question.
    world.Officer(W::kXun).presentCityId = W::kXuchang;
    world.Officer(W::kXun).locationKind = 1;
    CCmdHyoujouGundanExec here;
    here.param.actorId = W::kCao;
    here.param.gundanId = W::kWeiEast;
    here.param.participants = {Rec(W::kXun)};
    here.param.Refresh();
    EXPECT_TRUE(here.Run());
    EXPECT_EQ(Said(), std::vector<std::string>{"Speaker 10 M11783"});
    // Being seated without a question means sharing the head's letter.
    EXPECT_EQ(world.Officer(W::kXun).ninmujouId, world.Officer(W::kCao).ninmujouId);
    for (int id : {W::kCao, W::kXun}) SetBushouNinmujou(Rec(id), -1, false, false, false);
}

TEST_F(CouncilOrderTest, TheSummonsInPersonIsAnsweredToTheHead) {
    // The head and the player meet in Chenliu, away from the seat: no messenger.
    world.SetPlayer(W::kXun);
    world.Officer(W::kXun).presentCityId = W::kChenliu;
    world.Officer(W::kCao).presentCityId = W::kChenliu;
    const SHyoujouOrder& o = kHyoujouOrders[static_cast<std::size_t>(EHyoujouOrder::kForce)];
    const auto m = [](int speaker, int message) { return "Speaker " + std::to_string(speaker) + " M" + std::to_string(message); };
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        SetQuestionAnswers({yes});
        StartSoundLog();
        CCmdHyoujouSeiryokuExec exec;
        exec.param.actorId = W::kCao;
        exec.param.cityId = W::kXuchang;
        exec.param.participants = {Rec(W::kXiahou), Rec(W::kXun)};
        exec.param.Refresh();
        exec.Init();
        // Just the summons is driven here, not Run, so the log ends with the answer and the loop
        // has no letter to clear.
        exec.SummonPlayer();
        std::vector<std::string> said = Said();
        // A yes gives the summons, the question and the head's reply. A no gives four lines,
        // because the player speaks his refusal before the head replies.
        ASSERT_EQ(said.size(), yes ? 3u : 4u) << ::testing::PrintToString(said);
        EXPECT_EQ(said[0], m(W::kCao, o.summonInPerson));
        EXPECT_EQ(said[1].rfind("YesNo Q", 0), 0u) << said[1];
        if (yes) {
            EXPECT_EQ(said[2], m(W::kCao, o.yesInPerson));
        } else {
            EXPECT_EQ(said[2], m(W::kXun, o.noInPerson));
            EXPECT_EQ(said[3], m(W::kCao, o.noReply));
            EXPECT_EQ(exec.param.participants.size(), 1u);
        }
        const std::vector<std::string> sounds = TakeSoundLog();
        ASSERT_EQ(sounds.size(), 2u) << ::testing::PrintToString(sounds);
        // The two numbers after the voice are the officers, head then player; they swap places in
        // the answer.
        EXPECT_EQ(sounds[0], "Voice 124 10 11");
        EXPECT_EQ(sounds[1], yes ? "Voice 128 11 10" : "Voice " + std::to_string(command_voice::kRefuses) + " 11 10");
    }
}

TEST_F(CouncilOrderTest, TheRulerAwayFromHomeAnswersTheOrder) {
    // His score is below 0 and compared unsigned, so he wins over the corps key retainer at home.
    world.SetPlayer(W::kXiahou);
    world.Officer(W::kCao).presentCityId = W::kPuyang;
    world.Officer(W::kDian).presentCityId = W::kPuyang;
    CCmdHyoujouToshiExec exec;
    exec.param.actorId = W::kXiahou;
    exec.param.cityId = W::kPuyang;
    // The ruler stands second, so taking the first member would not pick him. A negative score
    // read as unsigned becomes a very large number, which puts him in front.
    exec.param.participants = {Rec(W::kDian), Rec(W::kCao)};
    exec.AnnounceOrder();
    const SHyoujouOrder& o = kHyoujouOrders[static_cast<std::size_t>(EHyoujouOrder::kCity)];
    const std::vector<std::string> said = Said();
    ASSERT_EQ(said.size(), 2u) << ::testing::PrintToString(said);
    EXPECT_EQ(said[0], "Speaker 12 M" + std::to_string(o.answerInPerson));
    EXPECT_EQ(said[1], "Speaker 10 M" + std::to_string(o.answerReply));
}

TEST_F(CouncilOrderTest, WithoutAFreeLetterNothingChanges) {
    const int held = FindBushouNinmujou(W::kXiahou);
    ASSERT_GE(held, 0);
    // The member already sits in another letter, so an order that moved members before finding a
    // letter for the head would be caught.
    world.GiveLetter(held, 5, {W::kXiahou});
    // Marking the found letter as used makes the next search move on; without that the loop would
    // not end.
    for (int l = FindBushouNinmujou(W::kCao); l >= 0; l = FindBushouNinmujou(W::kCao)) Letter(l).letterKind = 5;
    // This is a copy, not a reference, so it keeps the state from before the run for the
    // comparison below.
    const auto letters = world.Game().ninmujous;
    const int headLetter = world.Officer(W::kCao).ninmujouId;
    CCmdHyoujouGundanExec exec;
    exec.param.actorId = W::kCao;
    exec.param.gundanId = W::kWeiEast;
    exec.param.participants = {Rec(W::kXiahou)};
    exec.param.Refresh();
    EXPECT_FALSE(exec.Run());
    EXPECT_EQ(world.Officer(W::kXiahou).ninmujouId, held);
    EXPECT_EQ(world.Officer(W::kCao).ninmujouId, headLetter);
    for (int l = 0; l < CNinmujou::kCount; ++l) {
        EXPECT_EQ(Slots(Letter(l)), Slots(letters[static_cast<std::size_t>(l)])) << l;
        EXPECT_EQ(Letter(l).letterKind, letters[static_cast<std::size_t>(l)].letterKind) << l;
    }
    char reason[kCommandReasonSize];
    // The check made before an order refuses for the same lack of a letter and gives the reason as
    // text.
    EXPECT_FALSE(CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kCorps, W::kCao, reason));
    EXPECT_STREQ(reason, "NOLETTER");
}

TEST_F(CouncilOrderTest, TheRefusalsComeInTheirOrder) {
    char reason[kCommandReasonSize];
    EXPECT_TRUE(CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kCorps, W::kCao, reason)) << reason;
    EXPECT_FALSE(CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kCorps, W::kXun, reason));
    EXPECT_STREQ(reason, "M11779");
    // This id is refused with an empty reason, so a caller cannot count on having a text to show.
    EXPECT_FALSE(CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kCorps, 1300, reason));
    EXPECT_STREQ(reason, "");
    world.SetLock(20, true);
    EXPECT_FALSE(CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kCorps, W::kCao, reason));
    EXPECT_STREQ(reason, "LOCKED");
    world.SetLock(20, false);
    world.SetDay(10);
    // With today at 10, a policy due on day 11 is still running and blocks a new council for the
    // force. The corps has its own due day and its own text.
    world.Force(W::kWei).policyDueDay = 11;
    EXPECT_FALSE(CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kForce, W::kCao, reason));
    EXPECT_STREQ(reason, "M11760") << "the same text as a current mission letter";
    world.Corps(W::kWeiEast).policyDueDay = 11;
    EXPECT_FALSE(CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kCorps, W::kCao, reason));
    EXPECT_STREQ(reason, "M11782");
    // Either permission or M11805 passes. The call on the left runs first and fills the reason
    // that the right side reads.
    EXPECT_TRUE(CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kCity, W::kXiahou, reason) ||
                std::string(reason) == "M11805");
    const int letter = FindBushouNinmujou(W::kCao);
    // The force's policy is still running, yet the text changes from M11760 to M11759, so the
    // letter he holds is checked before the due day.
    world.GiveLetter(letter, 41, {W::kCao});
    EXPECT_FALSE(CCmdHyoujouExecBase::CanExecute(EHyoujouOrder::kForce, W::kCao, reason));
    EXPECT_STREQ(reason, "M11759");
    SetBushouNinmujou(Rec(W::kCao), -1, false, false, false);
}


TEST_F(CouncilOrderTest, TheLetterHoldsTheHeadAndFiftyNineMembers) {
    CCmdHyoujouSeiryokuParam param;
    param.actorId = W::kCao;
    param.cityId = W::kXuchang;
    // The same officer is added 65 times. Refresh cuts the list to the limit and does not merge
    // duplicates, leaving one slot for the head.
    for (int i = 0; i < 65; ++i) param.participants.push_back(Rec(W::kXun));
    param.Refresh();
    EXPECT_EQ(param.participants.size(), kHyoujouMaxMembers);
}

TEST_F(CouncilOrderTest, ADeadlinePastTheCalendarIsWrittenAtItsLimit) {
    struct Case {
        int today, days;
        int deadline, duration;
    };
    // The two limits work separately. 65530 + 20 = 65550 is held at 65535 while the length stays
    // 20; in 16 bits it would wrap to day 14. With 40000 days the deadline 40100 fits, but the
    // length is held at 32767.
    const Case cases[] = {{65530, 20, 65535, 20}, {100, 40000, 40100, 32767}, {65535, 0, 65535, 0}};
    for (const Case& c : cases) {
        world.SetDay(c.today);
        CCmdHyoujouGundanExec exec;
        exec.param.actorId = W::kCao;
        exec.param.gundanId = W::kWeiEast;
        exec.param.Refresh();
        exec.param.days = c.days;
        const int letterId = FindBushouNinmujou(W::kCao);
        ASSERT_GE(letterId, 0);
        // Issuing the letter directly leaves out the dialog and the spoken lines, so just the
        // stored numbers are tested.
        EXPECT_TRUE(exec.IssueLetter());
        EXPECT_EQ(Letter(letterId).letterValue, c.deadline) << c.today << " " << c.days;
        EXPECT_EQ(Letter(letterId).letterWordA, c.duration) << c.today << " " << c.days;
        SetBushouNinmujou(Rec(W::kCao), -1, false, false, false);
        Letter(letterId).Clear();
        Letter(letterId).id = static_cast<std::uint16_t>(letterId);
    }
}

}  // namespace
}  // namespace zorel::test
