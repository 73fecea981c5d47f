// The visit window: which actions it offers for whom, what a run action leaves of the column, how
// the hint line reads a refused action, and the visited officer's card.
#include "screens/commands/visit_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "command/visit_actions.h"
#include "rules/command_state.h"
#include "rules/ninmujou_rules.h"
#include "tests/support/officer_list_player.h"
#include "screens/mapinfo/visit_card.h"
#include "tests/command/message_log.h"
#include "tests/command/visit_clicks.h"
#include "tests/rules/command_fixture.h"
#include "text/text_getters.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

// Written over Xun's post to see what the window offers in that case.
constexpr int kPostSecluded = 13;

// Cao is the player, and he, Xun and Zhang stand in Xuchang. Tests drive the window in two ways:
// they open a CHoumonMainWin themselves and look at its controls, or they script clicks and
// answers and let RunHoumonWindow play the whole visit.
class VisitWindowTest : public CommandRulesTest {
protected:
    ScopedOfficerListPlayer officerList_;
    VisitClicks visitClicks;

    void SetUp() override {
        CommandRulesTest::SetUp();
        visitClicks.Start({});
        std::map<std::uint32_t, std::string> messages;
        for (const int id : {12561, 12097, 12098, 11936}) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.AddReservedSpeakers();
        world.SetPlayer(W::kCao);
        for (const int id : {W::kCao, W::kXun, W::kZhang}) {
            world.Officer(id).SetLocationKind(0);
            world.Officer(id).SetPresentCityId(W::kXuchang);
        }
    }
    // Clicks, answers and the officer choice are scripted outside the world, so they are emptied
    // before the base class takes the world down.
    void TearDown() override {
        visitClicks.Stop();
        SetQuestionAnswers({});
        officerList_.Choose({});
        CommandRulesTest::TearDown();
    }
    // The refresh comes last because it works from the two ids; the rest of the record is left to
    // it.
    static SHoumonTarget Visit(int target) {
        SHoumonTarget record;
        record.visitor = W::kCao;
        record.target = target;
        RefreshHoumonTarget(&record);
        return record;
    }
    // Keeps the window's own button order, so comparing with a list checks the order as well as
    // the choice.
    static std::vector<int> Shown(const CHoumonMainWinBase& window) {
        std::vector<int> ids;
        for (const CMainCmdButton& button : window.buttons)
            if (button.visible != 0) ids.push_back(button.GetId());
        return ids;
    }
    // Xun knows Dian and thinks well enough of Cao to introduce him.
    void XunMayIntroduceDian() {
        // Acquaintance alone is not all that is set: Xun and Dian also get a mark of 20 towards
        // each other, and Xun one of 50 towards Cao. The first officer named is the one who holds
        // the mark.
        world.Officer(W::kXun).SetKnowsBushou(W::kDian, true);
        world.SetIntimacyMark(W::kDian, W::kXun, 20);
        world.SetIntimacyMark(W::kXun, W::kDian, 20);
        world.SetIntimacyMark(W::kXun, W::kCao, 50);
    }
};

TEST_F(VisitWindowTest, TheActionsOfferedByTheVisitedOfficer) {
    struct Case {
        const char* what;
        int target;
        int post;  // -1 keeps his own
        std::vector<int> shown;
    };
    const std::vector<Case> cases = {
        {"an officer of the player's force", W::kXun, -1, {291, 292, 295, 296, 297, 298}},
        {"an officer in seclusion: only the letters, the invitation and the leave", W::kXun, kPostSecluded, {295, 298}},
        {"the player's own officer serves a force", W::kCao, -1, {291, 292, 295, 296, 297, 298}},
    };
    for (const Case& c : cases) {
        // Xun appears in two rows, so his post is saved here and written back at the end of the
        // pass. A post of -1 is never stored; in the unsigned byte it would become 255.
        const std::uint8_t own = world.Officer(c.target).post;
        if (c.post >= 0) world.Officer(c.target).post = static_cast<std::uint8_t>(c.post);
        CHoumonMainWin window;
        // The record has to be in place before Open, which decides from it what to show.
        window.record = Visit(c.target);
        window.Open();
        EXPECT_EQ(Shown(window), c.shown) << c.what;
        // The shown buttons stand 38 apart from the top, the leave-taking always enabled.
        int y = 0;
        // y advances for shown buttons alone, so a hidden one must leave no gap: in seclusion 295
        // stands at 0 and 298 directly below it at 38.
        for (const int id : c.shown) {
            EXPECT_EQ(window.Button(id)->y, y) << c.what << " " << id;
            y += kVisitButtonStep;
        }
        EXPECT_TRUE(window.Button(298)->IsEnabled()) << c.what;
        // The first shown button takes the focus, which is 295 in seclusion and 291 in the other
        // rows.
        EXPECT_EQ(window.GetFocusedControl(), window.Button(c.shown.front())) << c.what;
        window.Close();
        world.Officer(c.target).post = own;
    }
}

TEST_F(VisitWindowTest, TheTurnsActionAndTheIntroductionVanishOnceGiven) {
    XunMayIntroduceDian();
    // Picks the first row of the officer list that the introduction puts up; XunMayIntroduceDian
    // must have run for there to be someone to introduce.
    officerList_.Choose({0});
    visitClicks.Start({291, 296, 298});
    SetQuestionAnswers({true});
    SHoumonTarget record = Visit(W::kXun);
    RunHoumonWindow(&record);
    ASSERT_EQ(visitClicks.Pressed(), (std::vector<int>{291, 296, 298}));
    // Holds one list per press, recorded as the press comes. Entry 1 therefore shows what the
    // first action left, and entry 2 what the introduction left.
    const auto& shown = visitClicks.ShownAtPress();
    EXPECT_EQ(shown[0], (std::vector<int>{291, 292, 295, 296, 297, 298}));
    EXPECT_EQ(shown[1], (std::vector<int>{292, 295, 296, 297, 298})) << "291 is gone, the visit went on";
    EXPECT_EQ(shown[2], (std::vector<int>{292, 295, 297, 298})) << "296 is gone too";
    EXPECT_EQ(TakeShownMessages().find("Ask M12561"), std::string::npos) << "something was done: leaving asks nothing";
}

// A letter of investigation names the visited officer: the opening offers 294 for anyone, the
// refresh after an action only while he is not of the player's force.
TEST_F(VisitWindowTest, TheInvestigationStaysAfterAnActionOnlyForAnOfficerOfAnotherForce) {
    struct Case {
        const char* what;
        int target;
        std::vector<int> atOpening;
        std::vector<int> afterTheTurnsAction;
    };
    // Both visits open with the same buttons, and 291 goes in both once it is used. The difference
    // is 294: it disappears for Xun, who serves the player, and stays for Guan.
    const std::vector<Case> cases = {
        {"an officer of the player's force", W::kXun, {291, 292, 294, 295, 296, 297, 298}, {292, 295, 296, 297, 298}},
        {"an officer of another force", W::kGuan, {291, 292, 294, 295, 296, 297, 298}, {292, 294, 295, 296, 297, 298}},
    };
    for (const Case& c : cases) {
        // The letter of the case before is given back first.
        SetBushouNinmujou(&world.Officer(W::kCao), -1, false, false, false);
        CNinmujou& letter = world.Game().ninmujous[100];
        letter.id = 100;
        letter.Clear();
        letter.letterKind = 22;
        letter.SetTargetWord(0, c.target);
        SetBushouNinmujou(&world.Officer(W::kCao), 100, false, false, false);
        visitClicks.Start({291, 298});
        SetQuestionAnswers({true});
        SHoumonTarget record = Visit(c.target);
        RunHoumonWindow(&record);
        const auto& shown = visitClicks.ShownAtPress();
        // Guards the two index reads below; a visit that ended at the first press would have left
        // a single list.
        ASSERT_EQ(shown.size(), 2u) << c.what;
        EXPECT_EQ(shown[0], c.atOpening) << c.what;
        EXPECT_EQ(shown[1], c.afterTheTurnsAction) << c.what;
        (void)TakeShownMessages();
    }
}

TEST_F(VisitWindowTest, WhatTheActionsLeaveOfTheVisit) {
    struct Case {
        const char* what;
        std::vector<int> clicks;
        std::vector<bool> answers;
        int pressed;  // how many clicks the visit took
    };
    // In the first row the no keeps the visit open and the second press of 298 gets the yes. The
    // second row needs no answers, because leaving asks nothing once the talk is done. In the
    // third the press of the hidden 290 still counts, so two presses are expected there as well.
    const std::vector<Case> cases = {
        {"leaving with nothing done asks, and a no goes on", {298, 298}, {false, true}, 2},
        {"the turn's action goes on", {291, 298}, {}, 2},
        {"a button not shown does nothing", {290, 298}, {true}, 2},
    };
    for (const Case& c : cases) {
        visitClicks.Start(c.clicks);
        SetQuestionAnswers(c.answers);
        SHoumonTarget record = Visit(W::kXun);
        RunHoumonWindow(&record);
        EXPECT_EQ(static_cast<int>(visitClicks.Pressed().size()), c.pressed) << c.what;
        (void)TakeShownMessages();
    }
}

TEST_F(VisitWindowTest, TheHintReadsTheHoveredActionsReasonButNeverTheTurnsAction) {
    CHoumonMainWin window;
    window.record = Visit(W::kXun);
    window.Open();
    // The reasons are planted after Open so that they replace whatever it worked out. The index is
    // the button's id less 290, so 291 reads entry 1 and 292 entry 2.
    window.reasons[1].message = 12097;  // 291
    window.reasons[2].message = 12098;  // 292
    CWindowLayerSet& layers = GetWindowLayers();
    CFrame& frame = GetActiveFrame();
    // Emptied first, so the null text expected for 291 cannot be mistaken for an older hint, nor
    // can an older hint pass for the one of 292.
    frame.narration.Clear();
    layers.hovered = window.Button(291);
    window.UpdateHoveredHint();
    EXPECT_EQ(frame.narration.Text(), nullptr);
    layers.hovered = window.Button(292);
    window.UpdateHoveredHint();
    ASSERT_NE(frame.narration.Text(), nullptr);
    EXPECT_STREQ(frame.narration.Text(), "M12098");
    // The layer set outlives this window, so the pointer to one of its buttons is dropped before
    // the window goes.
    layers.hovered = nullptr;
    window.Close();
}

// Each action against the mission letter the player's officer holds: which are shown, which of
// those their checks enable, and whether a press lets the visit go on (a no to an action's
// question, a refused button) or ends it (a yes the action carries out, the leave-taking).
TEST_F(VisitWindowTest, EachActionIsShownEnabledAndEndsTheVisitOrLetsItGoOn) {
    constexpr int kFreeOfficer = 905;
    world.AddFree(kFreeOfficer, W::kXuchang);
    world.Officer(kFreeOfficer).SetLocationKind(0);
    world.Officer(kFreeOfficer).SetPresentCityId(W::kXuchang);
    // Any letter from the case before is given back first, and a negative kind stops there,
    // leaving the officer without one. Otherwise record 100 is rebuilt from blank, handed over and
    // the mission put at stage 0, in that order.
    const auto giveLetter = [&](int kind, int word) {
        SetBushouNinmujou(&world.Officer(W::kCao), -1, false, false, false);
        if (kind < 0) return;
        CNinmujou& letter = world.Game().ninmujous[100];
        letter.id = 100;
        letter.Clear();
        letter.letterKind = static_cast<std::uint8_t>(kind);
        letter.SetTargetWord(0, word);
        SetBushouNinmujou(&world.Officer(W::kCao), 100, false, false, false);
        SetBushouMissionStage(world.Officer(W::kCao), 0);
    };
    // yes answers the first question asked. enabled is a subset of shown, and a pressed button
    // missing from it is a refused one. goesOn tells whether the visit is still open after the
    // press.
    struct Case {
        const char* what;
        int target;
        int letterKind;  // -1 none
        int letterWord;
        int press;
        bool yes;
        std::vector<int> shown;
        std::vector<int> enabled;
        bool goesOn;
    };
    // Rows in pairs differ in the answer alone: recruiting the free officer with a no goes on,
    // with a yes it ends the visit. For a refused press, such as 292 at Guan, the button is shown
    // but not enabled, and the visit goes on although the answer would have been yes.
    const std::vector<Case> cases = {
        {"persuasion of an officer of the letter's force, declined", W::kGuan, 31, W::kShu, 290, false,
         {290, 291, 292, 295, 296, 297, 298}, {290, 291, 295, 298}, true},
        {"recruitment of a free officer within reach, declined", kFreeOfficer, 21, kFreeOfficer, 293, false,
         {291, 292, 293, 296, 297, 298}, {291, 293, 298}, true},
        {"recruitment, carried out", kFreeOfficer, 21, kFreeOfficer, 293, true,
         {291, 292, 293, 296, 297, 298}, {291, 293, 298}, false},
        {"recruitment of an officer out of reach is not offered", W::kGuan, 21, W::kGuan, 295, false,
         {291, 292, 295, 296, 297, 298}, {291, 295, 298}, true},
        {"investigation, declined", W::kGuan, 22, W::kGuan, 294, false,
         {291, 292, 294, 295, 296, 297, 298}, {291, 294, 295, 298}, true},
        {"investigation, carried out", W::kGuan, 22, W::kGuan, 294, true,
         {291, 292, 294, 295, 296, 297, 298}, {291, 294, 295, 298}, false},
        {"invitation, carried out", W::kGuan, -1, 0, 295, true, {291, 292, 295, 296, 297, 298}, {291, 295, 298}, false},
        {"the ruler does not invite his own officer", W::kXun, -1, 0, 295, true,
         {291, 292, 295, 296, 297, 298}, {291, 298}, true},
        {"a refused gift does nothing", W::kGuan, -1, 0, 292, true, {291, 292, 295, 296, 297, 298}, {291, 295, 298}, true},
        {"a refused lesson does nothing", W::kGuan, -1, 0, 297, true, {291, 292, 295, 296, 297, 298}, {291, 295, 298}, true},
        {"the turn's talk goes on", W::kGuan, -1, 0, 291, true, {291, 292, 295, 296, 297, 298}, {291, 295, 298}, true},
        {"leaving with nothing done, agreed", W::kGuan, -1, 0, 298, true, {291, 292, 295, 296, 297, 298}, {291, 295, 298}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        giveLetter(c.letterKind, c.letterWord);
        // The press, then the leave-taking (agreed) if the visit went on.
        visitClicks.Start({c.press, 298});
        // Answers are used up by questions, not by presses. After a refused gift, which asks
        // nothing, the leave-taking takes the first answer, and that is a yes in those rows.
        SetQuestionAnswers({c.yes, true});
        SHoumonTarget record = Visit(c.target);
        RunHoumonWindow(&record);
        // The reads of entry 0 below need at least one recorded press.
        ASSERT_FALSE(visitClicks.ShownAtPress().empty());
        EXPECT_EQ(visitClicks.ShownAtPress()[0], c.shown);
        EXPECT_EQ(visitClicks.EnabledAtPress()[0], c.enabled);
        // The closing 298 is pressed only while the visit is still open, so a second press is the
        // sign that the first did not end it.
        EXPECT_EQ(visitClicks.Pressed().size() > 1, c.goesOn);
        (void)TakeShownMessages();
    }
    // Leaves Cao without a letter once the last case is done.
    giveLetter(-1, 0);
}

TEST_F(VisitWindowTest, TheCardSitsBesideTheRightEdgeAndGoesWithTheWindow) {
    CHoumonMainWin window;
    window.record = Visit(W::kXun);
    window.Open();
    const SViewPoint card = GetAbsolutePosition(window.card);
    // The card is 186 wide and starts 202 from the right edge, which leaves a margin of 16.
    EXPECT_EQ(card.x, GetScreenWidth() - 202);
    EXPECT_EQ(card.y, 72);
    EXPECT_EQ(window.card.width, 186);
    EXPECT_EQ(window.card.height, 444);
    EXPECT_EQ(window.card.officer.id, W::kXun);
    window.Close();
    // The relation button is part of the window object, so a pointer left in the layer after Close
    // would dangle once the window is gone.
    const auto& list = GetWindowLayers().Layer(kVisitCardLayer);
    EXPECT_EQ(std::count(list.begin(), list.end(), &window.card.relationButton), 0);
}

// ---------------------------------------------------------------------------------------------
// The card

using VisitCardTest = VisitWindowTest;

TEST_F(VisitCardTest, TheClosenessLinesTurnFromEightyAndHideForThePlayersOwnOfficer) {
    struct Case {
        const char* what;
        int target;
        int towards;  // the visited officer's closeness towards the player's officer
        int back;
        bool shown;
        int colour0, colour1;
    };
    const std::vector<Case> cases = {
        {"79 and 80", W::kXun, 79, 80, true, 7, 1},
        {"80 and 79", W::kXun, 80, 79, true, 1, 7},
        {"the player's own officer", W::kCao, 100, 100, false, 7, 7},
    };
    for (const Case& c : cases) {
        // With Cao as the target both writes would land on his mark towards himself, so that row
        // writes nothing and checks just that the lines are hidden.
        if (c.target != W::kCao) {
            world.Officer(c.target).intimacy[W::kCao] = static_cast<std::int8_t>(c.towards);
            world.Officer(W::kCao).intimacy[static_cast<std::size_t>(c.target)] = static_cast<std::int8_t>(c.back);
        }
        CHoumonBushouInfoWin card;
        card.officer.Update(c.target);
        card.Open();
        card.Draw();
        EXPECT_EQ(card.ClosenessShown(), c.shown) << c.what;
        // Hidden lines have no colour worth checking; the 7 and 7 in the last row are never
        // compared.
        if (c.shown) {
            EXPECT_EQ(card.ClosenessColour(0), c.colour0) << c.what;
            EXPECT_EQ(card.ClosenessColour(1), c.colour1) << c.what;
        }
        card.Close();
    }
}

TEST_F(VisitCardTest, ALevelUpNoticeOfOneOfficerShowsHisSkillBeforeAndAfter) {
    constexpr int kSkill = 3;
    // The item is what gives Xun the skill: he holds it, and it carries skill 3 at level 1. The
    // notice reads that as the level after the rise and shows one less as the level before.
    CItem& item = world.Game().items[7];
    item.id = 7;
    item.Clear();
    item.ownerId = W::kXun;
    item.holdState = 1;
    item.skillId = kSkill;
    item.skillLevel = 1;
    CSkillLvUpWin notice;
    // Officers and skills are matched by position, and -1 marks the second place as empty.
    notice.officers = {W::kXun, -1};
    notice.skills = {kSkill, -1};
    notice.SetVisible(true);
    notice.Draw();
    const std::string name = GetSkillName(kSkill);
    // The markers go in pairs, before and after: 0 and 1 belong to the first officer, 2 and 3 to
    // the second. Level 0 adds no digit to the name, level 1 adds "1".
    ASSERT_TRUE(notice.markers[0].IsVisible());
    EXPECT_EQ(std::string(notice.markers[0].GetText()), name) << "level 0 before the rise: the bare name";
    EXPECT_EQ(std::string(notice.markers[1].GetText()), name + "1");
    EXPECT_EQ(notice.markers[0].level, 0);
    EXPECT_EQ(notice.markers[1].level, 1);
    EXPECT_FALSE(notice.markers[2].IsVisible()) << "no second officer";
    EXPECT_FALSE(notice.markers[3].IsVisible());
    // The empty second place has to hide its face, plate and text as well, not just its markers.
    EXPECT_TRUE(notice.prims.faces[1].IsHidden());
    EXPECT_TRUE(notice.prims.plates[1].IsHidden());
    EXPECT_TRUE(notice.prims.texts[2].IsHidden());
    notice.Clear();
    EXPECT_EQ(notice.officers[0], -1);
    EXPECT_EQ(notice.skills[0], -1);
}

TEST_F(VisitCardTest, TheOfficerReferenceOfABadIdIsNone) {
    BushouInfoRef ref;
    // A valid officer is loaded first, so that the bad ids have something to erase; on a fresh
    // reference the checks could pass without Update doing anything.
    ref.Update(W::kXun);
    EXPECT_EQ(ref.id, W::kXun);
    EXPECT_NE(ref.record, nullptr);
    // One id below the range and two too high. Each must drop the record pointer as well as the id
    // and put the relation at 11.
    for (const int id : {-1, 1300, 5000}) {
        ref.Update(id);
        EXPECT_EQ(ref.id, -1);
        EXPECT_EQ(ref.record, nullptr);
        EXPECT_EQ(ref.relation, 11);
    }
}

}  // namespace
}  // namespace zorel::test
