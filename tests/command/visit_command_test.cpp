// The visit command, the visit window's actions and the personal visit actions.
#include "command/visit_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "command/command_trace.h"
#include "screens/commands/player_dispatch.h"
#include "command/visit_actions.h"
#include "command/visit_personal.h"
#include "tests/support/social_wnd_script.h"
#include "tests/support/record_list_player.h"
#include "tests/support/officer_list_player.h"
#include "command/command_frame.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_lookups.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "tests/command/visit_clicks.h"
#include "tests/command/message_log.h"
#include "tests/rules/command_fixture.h"
#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "march/battle_mode_helpers.h"
#include "screens/commands/gov_office_win.h"
#include "screens/mission_detail_win.h"
#include "screens/quest_confirm_win.h"
#include "screens/strategy_screen.h"
#include "turn/quest_fields.h"

namespace zorel::test {
namespace {

using W = World;

// Both are indexes into the game's item table. The item list shows the lower one first, so with
// both in Cao's hands Choose({0}) takes item 5 and Choose({1}) takes item 6.
constexpr int kItem = 5;
constexpr int kWine = 6;

// The tests run the visit at three depths: the whole player command, the door through Run or
// Enter, or a single action or rule. Officer choices, item choices, answers and window buttons are
// scripted beforehand; afterwards the shown messages, the call log and the world's records tell
// what happened. Much of the state is global, so SetUp and TearDown have to arm and clear it.
class VisitCommandTest : public CommandRulesTest {
protected:
    ScopedSocialWndScript socialScript_;
    ScopedOfficerListPlayer officerList_;
    ScopedItemListPlayer itemList_;
    VisitClicks visitClicks;
    void SetUp() override {
        CommandRulesTest::SetUp();
        // Armed with an empty script for every test, because a test that runs the whole command
        // opens the visit window and needs something to press its leave button. A test with its
        // own buttons calls Start again.
        visitClicks.Start({});
        std::map<std::uint32_t, std::string> messages;
        // Each message's text is its own id, so a test can look for "M11923" in the log and know
        // which message was said.
        for (int id = 11922; id <= 11943; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        for (const int id : {13076, 12561, 12124, 12125, 12126, 12127, 12134, 12135, 12097, 12098, 12099, 12100, 12101,
                             12102, 12119, 12120, 12121, 12528, 12045, 12046, 12047, 12048, 12049})
            messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        // These two keep a number slot in their text, so the number handed to the message shows
        // too: a gain of 21 reads "M12128 21". They must come after the loop above, which has
        // already given 12135 a plain text.
        messages[12128] = "M12128 {i0}";
        messages[12135] = "M12135 {i0}";
        // 99 single bytes and a two-byte character: too long for the greeting record.
        messages[11936] = std::string(99, 'a') + "\xE4\xB8\x80";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        world.SetPlayer(W::kCao);
        for (const int id : {W::kCao, W::kXun}) {
            world.Officer(id).SetLocationKind(0);
            world.Officer(id).SetPresentCityId(W::kXuchang);
        }
        StartCallLog();
    }
    // The choices, the pending visit target and the command value live outside the fixture. Left
    // set, they would send the next test's visit to this test's officer.
    void TearDown() override {
        StopCallLog();
        ScriptSocialWndChoices({});
        visitClicks.Stop();
        itemList_.Choose({});
        officerList_.Choose({});
        SetPlayerVisitTargetId(-1);
        GetStrategyWinMgr().m_CmdValue = -1;
        CommandRulesTest::TearDown();
    }

    // Guan of Shu stands in Xuchang, a stranger to Cao.
    void GuanInXuchang() {
        world.Officer(W::kGuan).SetPresentCityId(W::kXuchang);
        world.Officer(W::kGuan).SetLocationKind(0);
    }
    // The fields are written after Clear so that they survive it. Calling this again with the same
    // id takes a given item back to the named owner, which the tests with several rounds rely on.
    CItem& GiveItem(int id, int owner, int kind, int value) {
        CItem& item = world.Game().items[static_cast<std::size_t>(id)];
        item.id = static_cast<std::uint16_t>(id);
        item.Clear();
        item.itemKind = static_cast<std::uint8_t>(kind);
        item.codeE = static_cast<std::uint8_t>(value);
        item.ownerId = static_cast<std::uint16_t>(owner);
        item.holdState = 1;
        return item;
    }
    // The location kinds used here are 0 for at home or on the map, 1 for inside the government
    // office and 2 for on a visit.
    bool Visiting(int id) { return world.Officer(id).GetLocationKind() == 2; }
    // The officer holds an index into the behaviour table, negative when he has no action, and
    // that case is passed on as -1. Kind 29 is what the tests expect once a visit has taken the
    // officer's day.
    int ActionKind(int id) {
        const int action = world.Officer(id).behaviorId;
        return action < 0 ? -1 : world.Game().bushouBehaviors[static_cast<std::size_t>(action)].kind;
    }
    // This matches plain substrings, so "Speaker 1" would also count "Speaker 10" and "Speaker
    // 11". The search texts therefore carry the message id or the button number as well.
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    // Taking the log empties it. A test that asks several things of one run keeps the returned
    // string, and a loop gets the calls of its own round alone.
    static std::string Calls() {
        std::string all;
        for (const std::string& line : TakeCallLog()) all += line + "\n";
        return all;
    }
    // The frame whose message window the commands speak through.
    static CFrame& MessageFrame() {
        // Without a current frame the messages go through the default frame, so the hold has to be
        // read from there.
        CFrame* frame = GetCurrentFrame();
        return frame != nullptr ? *frame : GetDefaultFrame();
    }
    // Cao in Xun's house, the visit window not yet open.
    CCmdHoumonExec AtTheDoor(int target) {
        // Init comes first, since it would undo the ids set below it, and the refresh comes last
        // because it works from the target id. With a target of -1 Run asks for an officer through
        // the scripted choice; with a real id, Enter can be called without choosing.
        CCmdHoumonExec visit;
        visit.Init();
        visit.record.visitor = W::kCao;
        visit.record.target = target;
        RefreshHoumonTarget(&visit.record);
        return visit;
    }
};

TEST_F(VisitCommandTest, ReasonsZeroToTwoReturnToTheChoiceTheOthersGoToTheDoor) {
    // Xun is Cao's linked officer: reason 0, said, and the choice comes back (nobody chosen then).
    world.Officer(W::kXun).linkedId4 = W::kCao;
    // 1300 is no officer's id and stands for nobody chosen. The refusal of Xun brings the choice
    // back, so a second entry is needed to end it, which gives the two picks counted below.
    ScriptSocialWndChoices({W::kXun, 1300});
    CCmdHoumonExec linked = AtTheDoor(-1);
    EXPECT_FALSE(linked.Run());
    EXPECT_EQ(Count(TakeShownMessages(), "Speaker 10 M11923"), 1);
    EXPECT_EQ(Count(Calls(), "PickBushouOnSocialWnd"), 2);
    world.Officer(W::kXun).linkedId4 = -1;

    // A stranger of another force turns him away at the door (reason 4), with a day lost.
    GuanInXuchang();
    // One choice is enough here: a refusal at the door does not lead back to the choice.
    ScriptSocialWndChoices({W::kGuan});
    CCmdHoumonExec stranger = AtTheDoor(-1);
    EXPECT_FALSE(stranger.Run());
    EXPECT_EQ(stranger.reason, 4);
    const std::string said = TakeShownMessages();
    EXPECT_EQ(Count(said, "Speaker 974 M11940"), 1) << said;
    EXPECT_EQ(Count(said, "Speaker 10 M11941"), 1) << said;
    // Being turned away still books the day's action, yet Cao never gets the location kind of a
    // visitor.
    EXPECT_EQ(ActionKind(W::kCao), 29);
    EXPECT_FALSE(Visiting(W::kCao));
}

TEST_F(VisitCommandTest, TheRefusalsByReasonAtTheChoiceAndAtTheDoor) {
    GuanInXuchang();
    CBushou& xun = world.Officer(W::kXun);
    const int shu = GetBushouForceId(&world.Officer(W::kGuan));
    struct Row {
        const char* what;
        int target;
        std::function<void(bool)> set;
        int reason;
        const char* said;
        bool choiceAgain;
    };
    // Each row's function brings about its cause with true and takes it back with false, so that
    // causes do not mix. The row that costs a day stands last, because the loop does not clear
    // Cao's action and the rows before it expect -1.
    const std::vector<Row> rows = {
        {"he hates the visitor", W::kXun, [&](bool on) { world.SetIntimacyMark(W::kXun, W::kCao, on ? -90 : 0); },
         kVisitReasonHostile, "Speaker 10 M11924", true},
        {"his force stands against the player's", W::kGuan, [&](bool on) { SetPlayerForceState(shu, on ? 2 : 0); },
         kVisitReasonVisitedForce, "Speaker 10 M11925", true},
        {"he holds a grudge", W::kXun, [&](bool on) { xun.memberId[0] = static_cast<std::int16_t>(on ? W::kCao : -1); },
         kVisitReasonGrudge, "Speaker 974 M11943", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.set(true);
        int reason = -1;
        // The rule is asked directly first, then the same cause is run through the whole command,
        // so a failure shows whether the reason or its handling is off.
        EXPECT_FALSE(CanVisitBushou(&reason, W::kCao, row.target));
        EXPECT_EQ(reason, row.reason);
        if (row.choiceAgain)
            ScriptSocialWndChoices({row.target, 1300});
        else
            ScriptSocialWndChoices({row.target});
        CCmdHoumonExec visit = AtTheDoor(-1);
        EXPECT_FALSE(visit.Run());
        const std::string said = TakeShownMessages();
        EXPECT_EQ(Count(said, row.said), 1) << said;
        EXPECT_EQ(Count(Calls(), "PickBushouOnSocialWnd"), row.choiceAgain ? 2 : 1);
        EXPECT_EQ(ActionKind(W::kCao), row.choiceAgain ? -1 : 29) << "only the door costs a day";
        EXPECT_FALSE(Visiting(W::kCao));
        row.set(false);
    }
}

TEST_F(VisitCommandTest, AVisitorOfAForceAgainstThePlayerIsReasonThreeAndTheServantSendsHimAway) {
    GuanInXuchang();
    SetPlayerForceState(GetBushouForceId(&world.Officer(W::kGuan)), 3);
    int reason = -1;
    EXPECT_FALSE(CanVisitBushou(&reason, W::kGuan, W::kCao));
    EXPECT_EQ(reason, kVisitReasonVisitorForce);
    // At the door every reason but 4 has the servant's 11943 alone.
    CCmdHoumonExec visit = AtTheDoor(W::kGuan);
    // The reason was found for Guan visiting Cao, while the door has Cao visiting Guan. Run would
    // work out a reason of its own for that pair, so this one is set by hand and TurnAway is
    // called directly.
    visit.reason = reason;
    visit.TurnAway();
    const std::string said = TakeShownMessages();
    EXPECT_EQ(Count(said, "Speaker 974 M11943"), 1) << said;
    EXPECT_EQ(Count(said, "M11941"), 0) << said;
    EXPECT_EQ(ActionKind(W::kCao), 29);
}

TEST_F(VisitCommandTest, TheStreetsVisitIsOfferedWhileSomeoneInTheCityMayBeVisited) {
    // Whoever could be visited in Luoyang is moved to Xinye, so that the row expecting nobody
    // there does not depend on where the fixture placed its officers.
    for (CBushou& officer : world.Game().bushous)
        if (IsHoumonTarget(&officer, W::kCao, W::kLuoyang)) officer.SetPresentCityId(W::kXinye);
    constexpr int kVisitLock = 6 * 8 + 2;
    struct Row {
        const char* what;
        int visitor;
        int city;
        bool locked;
        bool offered;
        const char* reason;
    };
    // 1300 and 60 lie outside the officers and the cities. Such a call is answered with false and
    // an empty reason, unlike a real refusal, which names its message.
    const Row rows[] = {
        {"Xun is at home in Xuchang", W::kCao, W::kXuchang, false, true, ""},
        {"nobody in Luoyang", W::kCao, W::kLuoyang, false, false, "M11922"},
        {"the visit is locked", W::kCao, W::kXuchang, true, false, "M12528"},
        {"no visitor", 1300, W::kXuchang, false, false, ""},
        {"no city", W::kCao, 60, false, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetCommandLock(kVisitLock, row.locked);
        // The buffer starts with old text, so the rows expecting an empty reason prove that the
        // call clears it and does not merely leave it alone.
        char reason[kCommandReasonSize] = "stale";
        EXPECT_EQ(CanExecuteHoumon(row.visitor, row.city, reason, sizeof reason), row.offered);
        EXPECT_STREQ(reason, row.reason);
    }
    SetCommandLock(kVisitLock, false);
}

TEST_F(VisitCommandTest, AnIntroducedStrangerReceivesHimAndTheSlotIsUsedUp) {
    GuanInXuchang();
    // Slot 1 is used, not slot 0, so that the slot reported and emptied below must really have
    // been looked up by officer.
    SetPlayerIntroducedId(1, W::kGuan);
    SetPlayerIntroducerId(1, W::kXun);
    ScriptSocialWndChoices({W::kGuan});
    CCmdHoumonExec visit = AtTheDoor(-1);
    ASSERT_TRUE(visit.Run());
    EXPECT_EQ(visit.introductionSlot, 1);
    EXPECT_TRUE(Visiting(W::kCao));
    EXPECT_EQ(std::string(visit.record.greeting.data()), "M11928");
    // The officer and the introducer are cleared together. An introduction serves for one visit,
    // after which the two know each other and the slot can take another.
    EXPECT_EQ(GetPlayerIntroducedId(1), -1);
    EXPECT_EQ(GetPlayerIntroducerId(1), -1);
    EXPECT_TRUE(world.Officer(W::kGuan).KnowsBushou(W::kCao));
    EXPECT_TRUE(world.Officer(W::kCao).KnowsBushou(W::kGuan));
    // 11927 names the introducer in officer slot 2.
    SetPlayerIntroducedId(0, W::kZhang);
    SetPlayerIntroducerId(0, W::kXun);
    world.Officer(W::kZhang).SetPresentCityId(W::kXuchang);
    world.Officer(W::kZhang).SetLocationKind(0);
    StartCommandTrace();
    CCmdHoumonExec second = AtTheDoor(W::kZhang);
    // Marked as preset, the target is taken as it stands and no choice is asked; the one scripted
    // above is already spent.
    second.record.preset = 1;
    ASSERT_TRUE(second.Run());
    bool named = false;
    // A find from position 0 that must match at 0 is a test of the line's beginning. The officers
    // come as visitor 10, visited 22 and introducer 11, and the closing comma keeps 11 from
    // matching a longer number.
    for (const std::string& line : TakeCommandTrace()) named |= line.rfind("Slots 11927 o=10,22,11,", 0) == 0;
    StopCommandTrace();
    EXPECT_TRUE(named);
}

TEST_F(VisitCommandTest, APresetTargetWhoKnowsHimIsGreetedOnceWithTheKnockAndLeavingAsks) {
    world.Officer(W::kXun).SetKnowsBushou(W::kCao, true);
    // Command 247 takes its target from the screen's command value, so no officer choice is
    // scripted. The empty click script then presses the leave button on the window's first pass.
    GetStrategyWinMgr().m_CmdValue = W::kXun;
    EXPECT_FALSE(RunPlayerCommand(247));
    const std::string said = TakeShownMessages();
    EXPECT_EQ(Count(said, "Speaker 11 M11937"), 1) << said;
    EXPECT_EQ(Count(said, "Ask M12561"), 1) << "nothing done, so leaving is asked";
    bool knock = false;
    for (const std::string& line : TakeSoundLog()) knock |= line.rfind("Se 7", 0) == 0;
    EXPECT_TRUE(knock);
    EXPECT_EQ(GetStrategyWinMgr().m_LastVisitedBushou, W::kXun);
    EXPECT_EQ(ActionKind(W::kCao), 29);
    const std::string calls = Calls();
    EXPECT_EQ(Count(calls, "VisitWindow open 10 11"), 1) << calls;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    EXPECT_TRUE(screen.m_MainCmdWin.IsVisible()) << "the map's panels are back after the visit";
    // The clock is compared with the loop mode, not with a fixed value: it must be paused exactly
    // when the strategy loop is not running.
    EXPECT_EQ(screen.m_HeaderWin.IsClockPaused(), StrategyLoopMode != kLoopRun) << "the clock held for the visit runs with the loop again";
}

// The greeting holds the frame's message window under the visit window; the hold goes with the
// visit however it ends, so that nothing after it (a battle's sound among them) reads the frame
// as held.
TEST_F(VisitCommandTest, TheGreetingsHoldGoesWithTheVisitHoweverItEnds) {
    struct Case {
        const char* name;
        std::vector<int> clicks;
        std::vector<bool> answers;
    };
    const Case cases[] = {
        {"he takes his leave", {}, {}},
        {"a refused invitation ends the visit", {houmon_button::kKanyuu, houmon_button::kKanyuu}, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuanInXuchang();
        world.Officer(W::kGuan).SetGauge(100);
        // The door is entered by itself first, to show that the greeting really sets the hold.
        // Without these checks the zeros after the whole command could pass although nothing had
        // ever been held.
        CCmdHoumonExec door = AtTheDoor(W::kGuan);
        door.received = 1;
        ASSERT_EQ(door.Enter(), 1);
        EXPECT_EQ(MessageFrame().messageHold, 1) << "the greeting is held on screen";
        EXPECT_TRUE(GetMessageWin().followsLayer7);
        EXPECT_TRUE(IsStrategyFrameHeld()) << "a battle's sound falls while the frame is held";
        visitClicks.Start(c.clicks);
        SetQuestionAnswers(c.answers);
        GetStrategyWinMgr().m_CmdValue = W::kGuan;
        EXPECT_FALSE(RunPlayerCommand(247));
        EXPECT_EQ(Count(Calls(), "VisitWindow open 10 "), 1);
        EXPECT_EQ(MessageFrame().messageHold, 0) << "the visit ended and its greeting's hold with it";
        EXPECT_FALSE(GetMessageWin().followsLayer7);
        EXPECT_FALSE(IsStrategyFrameHeld());
        // Cao is put back at home by hand, so that the second case starts from the same place as
        // the first.
        world.Officer(W::kCao).SetLocationKind(0);
    }
}

TEST_F(VisitCommandTest, APendingTargetWhoLeftTheCityIsNotVisited) {
    SetPlayerVisitTargetId(W::kGuan);  // in Xinye
    // The pending target is used up even though no visit takes place. If it stayed, a later visit
    // would start out for the same absent officer.
    RunHoumonCommand(false);
    EXPECT_EQ(Count(TakeShownMessages(), "Speaker 10 M13076"), 1);
    EXPECT_EQ(GetPlayerVisitTargetId(), -1);
    EXPECT_EQ(Count(Calls(), "VisitWindow open"), 0);
}

TEST_F(VisitCommandTest, TheGreetingIsCutWholeToTheRecord) {
    // The known officer's greeting (11936) ends in a two-byte character that does not fit.
    world.Officer(W::kXun).SetKnowsBushou(W::kCao, true);
    CCmdHoumonExec visit = AtTheDoor(W::kXun);
    // Set by hand because Enter is called without Run, so nothing has decided yet that the visitor
    // is let in.
    visit.received = 1;
    ASSERT_EQ(visit.Enter(), 1);
    // A cut by bytes alone would leave a broken piece of the last character after the 99 letters.
    // The character must go as a whole.
    EXPECT_EQ(std::string(visit.record.greeting.data()), std::string(99, 'a'));
}

// The Visit buttons of a mission letter's details and of the quest window: on the map the visit
// of the letter's (or the quest's) officer runs at once; inside the government office the office
// is asked to close and the visit waits for it with its officer kept.
TEST_F(VisitCommandTest, TheLetterAndQuestVisitButtonsVisitTheirOfficer) {
    constexpr int kLetter = 2900;
    // The letter is held by Cao and its target word 0 names Xun, the officer its Visit button has
    // to find.
    world.GiveLetter(kLetter, 20, {W::kCao}).SetTargetWord(0, W::kXun);
    CPlayer& player = world.Game().player;
    quest_fields::QuestId(player) = 0;
    quest_fields::QuestState(player) = 0;
    quest_fields::QuestTargetOfficer(player) = static_cast<std::uint16_t>(W::kXun);
    // Neither lambda captures anything, as kLetter is a constant, so the plus sign in the table
    // can turn them into plain function pointers.
    const auto pressLetter = [] {
        CDetailNinmujouInfoWinBase details;
        details.ref.id = kLetter;
        details.ref.Resolve();
        details.OnVisit();
    };
    const auto pressQuest = [] {
        CIraiKakuninWinBase quest;
        quest.OnVisit();
    };
    struct Case {
        const char* name;
        void (*press)();
        bool inOffice;
    };
    const Case cases[] = {
        {"letter, on the map", +pressLetter, false},
        {"quest, on the map", +pressQuest, false},
        {"letter, in the office", +pressLetter, true},
        {"quest, in the office", +pressQuest, true},
    };
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, as a visit changes where Cao is. Kind 1 puts him in the office,
        // where the press must leave a request in place of a visit.
        world.Officer(W::kCao).SetLocationKind(c.inOffice ? 1 : 0);
        world.Officer(W::kCao).SetPresentCityId(W::kXuchang);
        (void)TakeCallLog();
        c.press();
        if (c.inOffice) {
            EXPECT_EQ(Count(Calls(), "VisitWindow open"), 0) << "not while the office runs";
            EXPECT_EQ(g_OfficeLeaveRequest, 1);
            EXPECT_TRUE(screen.m_PendingVisit);
            // The two paths treat the target differently: the map's visit has already taken it and
            // left -1, while the office's visit has yet to run and still needs it.
            EXPECT_EQ(GetPlayerVisitTargetId(), W::kXun) << "the office's visit finds its officer";
        } else {
            EXPECT_EQ(Count(Calls(), "VisitWindow open 10 11"), 1);
            EXPECT_EQ(GetPlayerVisitTargetId(), -1) << "the visit took its target";
            EXPECT_FALSE(screen.m_PendingVisit);
        }
        // No office runs here to answer the request, so the test takes back the request, the
        // pending mark and the target itself before the next case.
        g_OfficeLeaveRequest = 0;
        screen.m_PendingVisit = false;
        SetPlayerVisitTargetId(-1);
    }
}

// ---------------------------------------------------------------------------------------------
// The window and the leave-taking

TEST_F(VisitCommandTest, LeavingAfterAGiftAsksNothing) {
    GiveItem(kItem, W::kCao, 3, 40);
    // A second item stays with Cao, so that the refusal of another gift at the end cannot come
    // from having nothing left to offer.
    GiveItem(kWine, W::kCao, 3, 30);
    world.Officer(W::kXun).profileSwitch = {1, 0, 0};
    world.Officer(W::kXun).profileCodeH = 1;
    itemList_.Choose({0});
    visitClicks.Start({houmon_button::kGift, houmon_button::kLeave});
    CCmdHoumonExec visit = AtTheDoor(W::kXun);
    visit.received = 1;
    ASSERT_EQ(visit.Enter(), 1);
    const int before = world.Officer(W::kXun).GetIntimacyRaw(W::kCao);
    RunHoumonWindow(&visit.record);
    const std::string said = TakeShownMessages();
    EXPECT_EQ(Count(said, "Ask M12561"), 0) << said;
    // 40 x 3 / 8 is 15, and with 2, 1 and 3 the gain is 21. The same 21 is the least by which
    // Xun's intimacy must have grown.
    EXPECT_EQ(Count(said, "Speaker 11 M12128 21"), 1) << "2 + 1 + 3 + 40 x 3 / 8 " << said;
    EXPECT_EQ(world.Game().items[kItem].GetOwnerId(), W::kXun);
    EXPECT_GE(world.Officer(W::kXun).GetIntimacyRaw(W::kCao), before + 21) << "the intimacy rule may add its own terms";
    // The gift taken, the visit offers no second item, though he still holds one.
    EXPECT_TRUE(IsHoumonGiftEnded());
    // Cao is marked as visiting, so that the false answer below is not simply due to his being at
    // home.
    world.Officer(W::kCao).SetLocationKind(2);
    int reason = -1;
    EXPECT_FALSE(CanOfferItemOnVisit(&reason));
}

TEST_F(VisitCommandTest, ARefusedInvitationEndsTheVisitWithTheRefusalBooked) {
    GuanInXuchang();
    world.Officer(W::kGuan).SetGauge(100);  // too loyal to be won over: the invitation is refused
    // The invitation is scripted twice but logged once as button 295: the refusal closes the
    // window before a second press can reach it. A visit that went on would show two.
    visitClicks.Start({houmon_button::kKanyuu, houmon_button::kKanyuu});
    SetQuestionAnswers({true});
    CCmdHoumonExec visit = AtTheDoor(W::kGuan);
    RunHoumonWindow(&visit.record);
    const std::string shown = TakeShownMessages();
    EXPECT_EQ(Count(shown, "M12047"), 1);
    EXPECT_EQ(Count(shown, "Ask M12561"), 0) << "the refusal ends the visit";
    EXPECT_EQ(Count(Calls(), "VisitButton 295"), 1);
    EXPECT_EQ(ActionKind(W::kCao), 29) << "he goes home the next day";
}

// ---------------------------------------------------------------------------------------------
// Gifts and introductions

TEST_F(VisitCommandTest, TheGiftsOutcomesByRoomAgeAndLiking) {
    CBushou& xun = world.Officer(W::kXun);
    xun.SetLocationKind(0);
    world.Officer(W::kCao).SetLocationKind(2);
    GiveItem(kItem, W::kCao, 12, 40);   // a kind he has no liking for
    GiveItem(kWine, W::kCao, 22, 30);
    // The relation factor is as far as a gift can raise the intimacy. Setting the mark exactly
    // there leaves a gain of 0, whatever the item's value.
    const int factor = GetRelationFactor(&xun, &world.Officer(W::kCao));
    world.SetIntimacyMark(W::kXun, W::kCao, factor);
    // At the relation factor: nothing to gain, declined, and asked again (nothing chosen then).
    itemList_.Choose({0});
    HoumonGiftAction gift;
    EXPECT_FALSE(gift.Run({W::kCao, W::kXun, -1, 0}));
    EXPECT_EQ(Count(TakeShownMessages(), "Speaker 11 M12127"), 1);
    EXPECT_EQ(world.Game().items[kItem].GetOwnerId(), W::kCao);
    // Wine to an officer of 19: refused.
    xun.birthYear = static_cast<std::int16_t>(world.Game().GetYear() - 18);
    itemList_.Choose({1});
    EXPECT_FALSE(gift.Run({W::kCao, W::kXun, -1, 0}));
    EXPECT_EQ(Count(TakeShownMessages(), "Speaker 11 M12126"), 1);
    // But liked, a gift at the factor is taken all the same.
    xun.profileSwitch = {0, 1, 0};
    itemList_.Choose({0});
    EXPECT_TRUE(gift.Run({W::kCao, W::kXun, -1, 0}));
    EXPECT_EQ(gift.outcome, gift_outcome::kAccepted);
    EXPECT_EQ(gift.gain, 0);
    EXPECT_EQ(world.Game().items[kItem].GetOwnerId(), W::kXun);
}

TEST_F(VisitCommandTest, ARulersGiftRaisesHisOfficersGaugeByTheValueUpTo100) {
    world.Officer(W::kCao).SetLocationKind(2);
    world.Officer(W::kXun).profileSwitch = {1, 1, 1};
    CBushou& xun = world.Officer(W::kXun);
    // The first row adds up plainly, 30 + 40 = 70. The second would come to 130 and is held at
    // 100.
    for (const auto& [gauge, value, after] : {std::tuple{30, 40, 70}, std::tuple{90, 40, 100}}) {
        xun.SetGauge(gauge);
        world.SetIntimacyMark(W::kXun, W::kCao, 0);
        // The first round's gift now belongs to Xun, so the item is made afresh in Cao's hands
        // before each round.
        GiveItem(kItem, W::kCao, 3, value);
        itemList_.Choose({0});
        HoumonGiftAction gift;
        ASSERT_TRUE(gift.Run({W::kCao, W::kXun, -1, 0}));
        EXPECT_EQ(xun.GetGauge(), after) << gauge;
    }
}

TEST_F(VisitCommandTest, ALikedGiftMayTurnAGrownBondIntoSwornBrotherhood) {
    // Guan may swear brotherhood with Cao (his sworn group has room): a liked gift asks it when the
    // two share a bond of grade 2 that Guan's closeness has filled; strangers are asked nothing.
    constexpr int kGrowingBond = 30;
    CBushou& cao = world.Officer(W::kCao);
    CBushou& guan = world.Officer(W::kGuan);
    GuanInXuchang();
    cao.SetLocationKind(2);
    guan.profileSwitch = {1, 1, 1};
    CGame& game = world.Game();
    game.kizunas[kGrowingBond].bondGrade = 2;
    game.kizunas[kGrowingBond].bondState = 0;
    guan.intimacy[W::kCao] = 100;
    for (const bool bonded : {false, true}) {
        SCOPED_TRACE(bonded ? "a grown bond" : "strangers");
        // The bond is recorded in two places besides its own table entry: the player's table by
        // officer and Guan's own bond slot. Both change together here, with 0xFF for no bond, so
        // that the two never disagree.
        game.player.kizunaWithPlayer[W::kGuan] = static_cast<std::uint8_t>(bonded ? kGrowingBond : 0xFF);
        world.SetBond(W::kGuan, 0, bonded ? W::kCao : -1, bonded ? kGrowingBond : 0xFF);
        // The item is worth nothing, so the question hangs on his liking and the bond, not on the
        // size of the gift.
        GiveItem(kItem, W::kCao, 3, 0);
        itemList_.Choose({0});
        // The answer is no, so the bonded round can check that asking alone leaves the bond as it
        // was.
        SetQuestionAnswers({false});
        (void)TakeShownMessages();
        HoumonGiftAction gift;
        ASSERT_TRUE(gift.Run({W::kCao, W::kGuan, -1, 0}));
        ASSERT_TRUE(gift.liked);
        const std::string shown = TakeShownMessages();
        EXPECT_EQ(Count(shown, "YesNo"), bonded ? 1 : 0) << "the question of the sworn brotherhood: " << shown;
        EXPECT_EQ(GetBushouKizunaId(&guan, &cao), bonded ? kGrowingBond : -1) << "declined: the bond stays";
    }
}

TEST_F(VisitCommandTest, TheComputersGiftChangesTheRecordsAsThePlayersDoes) {
    // Xun brings Cao an item on his own visit (type 3): the item changes hands and Xun takes his
    // day; the player's gift of the same item moved it the same way above.
    GiveItem(kItem, W::kXun, 3, 40);
    // The item is passed in directly, so no list is shown and no choice scripted. The last
    // argument is -1 for a type that brings no item.
    RunHoumonVisitType(3, W::kXun, W::kCao, kItem);
    EXPECT_EQ(world.Game().items[kItem].GetOwnerId(), W::kCao);
    EXPECT_EQ(ActionKind(W::kXun), 29);
    EXPECT_EQ(world.Game().player.GetDayStampA(W::kXun), world.Game().GetDayCount());
}

TEST_F(VisitCommandTest, AnIntroductionNeedsClosenessFiftyAndAFreeSlot) {
    CBushou& xun = world.Officer(W::kXun);
    xun.SetKnowsBushou(W::kDian, true);
    // Dian and Xun think well enough of each other for Xun to introduce him.
    world.SetIntimacyMark(W::kDian, W::kXun, 20);
    world.SetIntimacyMark(W::kXun, W::kDian, 20);
    SHoumonActionArgs args;
    args.Fill(W::kCao, W::kXun);
    int reason = -1;
    int data = 0;
    // 49 and 50 stand on either side of the limit. On a refusal, reason holds the id of the
    // message to say and data the number that goes with it, here the closeness needed.
    world.SetIntimacyMark(W::kXun, W::kCao, 49);
    EXPECT_FALSE(HoumonShoukaiCanExecute(args, &reason, &data));
    EXPECT_EQ(reason, 12097);
    EXPECT_EQ(data, 50);
    world.SetIntimacyMark(W::kXun, W::kCao, 50);
    EXPECT_TRUE(HoumonShoukaiCanExecute(args, &reason, &data)) << reason;
    // All three slots are filled, with the closeness still at 50, so the refusal can come from the
    // slots alone. The same officer in each will do, since what counts is that none is -1.
    for (int slot = 0; slot < 3; ++slot) SetPlayerIntroducedId(slot, W::kLiu);
    EXPECT_FALSE(HoumonShoukaiCanExecute(args, &reason, &data));
    EXPECT_EQ(reason, 12098);
    for (int slot = 0; slot < 3; ++slot) SetPlayerIntroducedId(slot, -1);

    officerList_.Choose({0});
    ASSERT_TRUE(RunHoumonShoukai(args));
    // With every slot free again, the first one is taken.
    EXPECT_EQ(GetPlayerIntroducedId(0), W::kDian);
    EXPECT_EQ(GetPlayerIntroducerId(0), W::kXun);
    EXPECT_EQ(args.done, 1);
}

TEST_F(VisitCommandTest, AComputerVisitorIntroducesAnAcquaintanceWhenASlotIsFree) {
    world.Officer(W::kXun).SetKnowsBushou(W::kDian, true);
    world.SetIntimacyMark(W::kDian, W::kXun, 20);
    world.SetIntimacyMark(W::kXun, W::kDian, 20);
    for (int slot = 0; slot < 3; ++slot) SetPlayerIntroducedId(slot, W::kLiu);
    RunHoumonVisitType(2, W::kXun, W::kCao, -1);
    EXPECT_EQ(Count(TakeShownMessages(), "M12119"), 0) << "no free slot: nothing said";
    EXPECT_EQ(ActionKind(W::kXun), 29) << "his day is taken all the same";
    // The middle slot is the one freed, so the introduction has to search for it. The same visit
    // is then run again, and now it goes through.
    SetPlayerIntroducedId(1, -1);
    RunHoumonVisitType(2, W::kXun, W::kCao, -1);
    EXPECT_EQ(GetPlayerIntroducedId(1), W::kDian);
    EXPECT_EQ(GetPlayerIntroducerId(1), W::kXun);
    EXPECT_EQ(world.Game().player.GetDayStampA(W::kXun), world.Game().GetDayCount());
}

}  // namespace
}  // namespace zorel::test
