// The relationship screen's context menu changes the world as the map's commands do: a visit of
// an officer in the player's city started from the menu leaves the records the map's visit of a
// preset target leaves, and a recruiting started from the menu writes the letter the map's
// recruiting writes for the same choice.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "command/command_trace.h"
#include "command/officer_actions.h"
#include "command/visit_command.h"
#include "data/game.h"
#include "dialogs/envoy_dlg.h"
#include "library/social/social_menu.h"
#include "library/social/social_wnd.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "screens/commands/player_dispatch.h"
#include "screens/strategy_screen.h"
#include "tests/command/message_log.h"
#include "tests/command/stratagem_fixture.h"
#include "tests/command/visit_clicks.h"
#include "tests/rules/command_fixture.h"
#include "tests/support/social_wnd_script.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

// The menu entry clicked on the screen, with the screen ending through its handler.
void SocialMenuWorldClick(int entry, int officer) {
    // The handler takes no arguments, so the click reaches it through shared state: the officer in
    // menuBushou and the pressed button in the window layers. Both must be in place before
    // OnMenuCommand runs.
    CSocialWnd& wnd = GetSocialWnd();
    wnd.state.hasHandler = 1;
    wnd.menuBushou = officer;
    CSocialMenuButton& button = GetSocialContextMenu().Entry(entry);
    button.SetId(kSocialMenuFirstEntryId + entry);
    GetWindowLayers().activated = &button;
    wnd.OnMenuCommand();
    // The window and the layers outlive this call, so the button, the handler mark and the officer
    // are taken back; otherwise a later click or test would start from this one.
    GetWindowLayers().activated = nullptr;
    wnd.state.hasHandler = 0;
    wnd.menuBushou = -1;
}

// What a visit leaves of the two officers and the map.
struct SVisitOutcome {
    int visitorAction = -1;
    int visitorPlace = -1;
    int hostCloseness = 0;
    bool hostKnows = false;
    int lastVisited = -1;
    int visitTarget = -1;
    bool leaveAsked = false;
    // The defaulted comparison covers each field, so a field added here joins the comparison of
    // the two visits by itself, provided Outcome fills it.
    bool operator==(const SVisitOutcome&) const = default;
};

class SocialMenuVisitTest : public CommandRulesTest {
protected:
    ScopedSocialWndScript socialScript_;
    VisitClicks visitClicks;
    void SetUp() override {
        CommandRulesTest::SetUp();
        visitClicks.Start({});
        std::map<std::uint32_t, std::string> messages;
        // Each text is its own number, so a shown message can be recognised by id: 12561 becomes
        // "M12561", which Outcome looks for.
        for (int id = 11922; id <= 11943; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        for (const int id : {13076, 12561, 12528}) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.AddReservedSpeakers();
        world.SetPlayer(W::kCao);
        // Visitor and host stand in the same city, so the visit needs no march first.
        for (const int id : {W::kCao, W::kXun}) {
            world.Officer(id).SetLocationKind(0);
            world.Officer(id).SetPresentCityId(W::kXuchang);
        }
        world.Officer(W::kXun).SetKnowsBushou(W::kCao, true);
        StartCallLog();
    }
    void TearDown() override {
        StopCallLog();
        visitClicks.Stop();
        // The visit target and the command value are set by the tests and would otherwise carry
        // over into the next one.
        SetPlayerVisitTargetId(-1);
        GetStrategyWinMgr().m_CmdValue = -1;
        CommandRulesTest::TearDown();
    }
    SVisitOutcome Outcome() {
        SVisitOutcome out;
        const CBushou& cao = world.Officer(W::kCao);
        // A negative behaviorId means no behaviour and must not be used as an index; -1 stands for
        // it in the outcome.
        out.visitorAction =
            cao.behaviorId < 0 ? -1 : world.Game().bushouBehaviors[static_cast<std::size_t>(cao.behaviorId)].kind;
        out.visitorPlace = cao.GetLocationKind();
        out.hostCloseness = GetBushouCloseness(W::kXun, W::kCao);
        out.hostKnows = world.Officer(W::kXun).KnowsBushou(W::kCao);
        out.lastVisited = GetStrategyWinMgr().m_LastVisitedBushou;
        out.visitTarget = GetPlayerVisitTargetId();
        // Taking the messages is meant to empty the log, so Outcome is called once after each
        // visit and sees that visit's question alone.
        out.leaveAsked = TakeShownMessages().find("Ask M12561") != std::string::npos;
        return out;
    }
};

TEST_F(SocialMenuVisitTest, AVisitFromTheMenuChangesTheRecordsAsTheMapsVisitDoes) {
    // Copies, not references: the map's visit changes the live tables, and the menu's visit has to
    // begin from the same records.
    const auto officers = world.Game().bushous;
    const auto behaviors = world.Game().bushouBehaviors;
    (void)TakeShownMessages();
    GetStrategyWinMgr().m_CmdValue = W::kXun;
    // The command answers false although the visit happens; the check of lastVisited below is what
    // proves it.
    EXPECT_FALSE(RunPlayerCommand(247));
    const SVisitOutcome fromMap = Outcome();
    // Without this stop, two visits that both did nothing would compare equal and the test would
    // pass.
    ASSERT_EQ(fromMap.lastVisited, W::kXun) << "the map's visit took place";

    world.Game().bushous = officers;
    world.Game().bushouBehaviors = behaviors;
    // These values are not part of the two restored tables. Left alone, lastVisited would still
    // hold Xun from the map's visit and prove nothing about the menu's.
    GetStrategyWinMgr().m_LastVisitedBushou = -1;
    GetStrategyWinMgr().m_CmdValue = -1;
    SetPlayerVisitTargetId(-1);
    visitClicks.Start({});
    SocialMenuWorldClick(2, W::kXun);
    const SVisitOutcome fromMenu = Outcome();
    EXPECT_EQ(fromMenu.visitorAction, fromMap.visitorAction);
    EXPECT_EQ(fromMenu.lastVisited, fromMap.lastVisited);
    // Checked apart from the comparison, which would also hold if neither visit had asked.
    EXPECT_TRUE(fromMenu.leaveAsked);
    EXPECT_EQ(fromMenu, fromMap);
}

class SocialMenuRecruitTest : public StratagemTest {
protected:
    void TearDown() override {
        // The installed double stays in force beyond the test body, so it is removed before the
        // fixture goes down.
        InstallEnvoyDialogDouble(nullptr);
        StratagemTest::TearDown();
    }
};

TEST_F(SocialMenuRecruitTest, ARecruitingFromTheMenuWritesTheLetterTheMapsRecruitingWrites) {
    world.SetPlayer(W::kCao);
    world.Officer(W::kLu).SetGauge(50);
    SetAbilities(W::kLu, 80, 50, 80, 50);
    SetAppraisal(W::kLu, 3, 0, 0);
    SetAppraisal(W::kCao, 3, 3, 3);
    SetAppraisal(W::kXun, 0, 3, 1);
    // The player sends Xun to Lu in the recruiting dialog.
    InstallEnvoyDialogDouble([](std::string_view, void* candidate) {
        // The dialog passes its candidate untyped; the cast holds only while the recruiting
        // command hands over this type. The envoy is written after the prediction, so Xun stands
        // whatever was predicted.
        auto* c = static_cast<CCmdForceOfficerParam*>(candidate);
        c->targetBushouId = W::kLu;
        c->PredictTouyouEnvoys();
        c->envoyId = W::kXun;
        return true;
    });
    const auto officers = world.Game().bushous;
    const auto letters = world.Game().ninmujous;
    // Every letter in use, field by field.
    const auto letterOf = [this] {
        std::vector<std::array<int, 7>> out;
        // Letters are listed in record order with their id, so equal lists mean the same records
        // were used, not just the same contents.
        for (int id = 0; id < CNinmujou::kCount; ++id) {
            const CNinmujou& n = Letter(id);
            if (n.letterKind == 0xFF) continue;
            out.push_back({id, n.letterKind, n.targetWord[0], n.letterValue, n.letterWordA, n.letterWordB, n.bushouId[0]});
        }
        return out;
    };
    const auto blank = letterOf();
    CCmdForceOfficerParam map;
    map.actorId = W::kCao;
    map.targetBushouId = W::kLu;
    map.RefreshTouyou();
    CCmdForceTouyouExec run;
    run.CopyFrom(map);
    run.mode = 0;
    ASSERT_TRUE(run.Run());
    const auto fromMap = letterOf();
    ASSERT_NE(fromMap, blank) << "the map's recruiting wrote Xun's letter";

    // With officers and letters put back, the menu's recruiting finds the same free records as the
    // map's did, which the compared ids depend on.
    world.Game().bushous = officers;
    world.Game().ninmujous = letters;
    ASSERT_EQ(letterOf(), blank);
    SocialMenuWorldClick(3, W::kLu);
    EXPECT_EQ(letterOf(), fromMap);
}

}  // namespace
}  // namespace zorel::test
