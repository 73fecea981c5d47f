// The coalition participation selection over the small map and the coalition confirmation's
// record: the told-only window ends on its one button without a question, a no to either question
// keeps the window and a yes writes the answer, the member list shown from its button, both sides
// lit on the stage and put back at close, the record's ruler taken from the target force, and the
// driver's player declining an invitation and acknowledging a notice through the real dialog.
#include "screens/commands/rengou_sanka_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "app/ui_colors.h"
#include "data/force.h"
#include "data/force_color.h"
#include "data/game.h"
#include "lists/force_list.h"
#include "lists/list_window.h"
#include "screens/mapinfo/rengou_confirm_dlg.h"
#include "stage/core/stage.h"
#include "stage/overlay/selection_display.h"
#include "text/message_manager.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/screens/commands/select_harness.h"
#include "tools/driver/coalition_player.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

std::vector<std::string>& RengouQuestions() {
    static std::vector<std::string> asked;
    return asked;
}
bool& RengouAnswer() {
    static bool yes = true;
    return yes;
}
bool RengouYesNo(const char* text) {
    RengouQuestions().emplace_back(text != nullptr ? text : "");
    return RengouAnswer();
}

class RengouSankaTest : public SelectionHarness {
protected:
    void SetUp() override {
        SelectionHarness::SetUp();
        RengouQuestions().clear();
        RengouAnswer() = true;
        InstallYesNoBoxDouble(&RengouYesNo);
    }
    void TearDown() override {
        InstallYesNoBoxDouble(nullptr);
        SelectionHarness::TearDown();
    }
    static std::vector<PopupPass> ClickOnControl(const CCmnControl& control) {
        const SViewRect r = control.GetAbsoluteRect();
        return LeftClick(r.x + r.width / 2, r.y + r.height / 2);
    }
    void Settle() { UpdateInput({5, 5, 0}); }
    const std::vector<int> members_{World::kShu};
};

TEST_F(RengouSankaTest, ToldOnlyTheOneButtonEndsTheRunWithoutAQuestion) {
    CCmnSelectStageRengouSankaWinBase window;
    window.SetCoalition(members_, World::kWei, true);
    window.Open();
    window.SetCandidates({}, 14);
    const CDlgButton& ok = window.coalitionButtons.buttons[0];
    ASSERT_EQ(ok.GetId(), kRengouSankaJoinId);
    EXPECT_EQ(ok.imageKind, 22);
    EXPECT_FALSE(window.coalitionButtons.buttons[1].IsVisible()) << "no second button";
    EXPECT_FALSE(window.decideButtons.IsVisible());
    EXPECT_EQ(Screen().m_SelectionButtons, &window.coalitionButtons);
    Settle();
    Script(ClickOnControl(ok));
    (void)window.Run();
    EXPECT_TRUE(ScriptDone());
    EXPECT_TRUE(RengouQuestions().empty());
    EXPECT_EQ(window.joined, 0);
    window.Close();
    EXPECT_EQ(Screen().m_SelectionButtons, nullptr);
}

TEST_F(RengouSankaTest, ANoKeepsTheWindowAndAYesWritesTheAnswer) {
    const struct {
        const char* name;
        int control;
        bool yes;
        bool ends;
        int joined;
    } cases[] = {
        {"join, yes", kRengouSankaJoinId, true, true, 1},
        {"join, no", kRengouSankaJoinId, false, false, 0},
        {"decline, no", kRengouSankaDeclineId, false, false, 1},
        {"decline, yes", kRengouSankaDeclineId, true, true, 0},
        {"another control", 391, true, false, 1},
    };
    CCmnSelectStageRengouSankaWinBase window;
    window.SetCoalition(members_, World::kWei, false);
    window.Open();
    EXPECT_EQ(window.coalitionButtons.buttons[0].imageKind, 26);
    EXPECT_EQ(window.coalitionButtons.buttons[1].GetId(), 981);
    EXPECT_EQ(window.coalitionButtons.buttons[1].imageKind, 27) << "a right click does not end it";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.joined = c.control == kRengouSankaJoinId ? 0 : 1;
        RengouAnswer() = c.yes;
        RengouQuestions().clear();
        EXPECT_EQ(window.OnControlClick(c.control), c.ends);
        EXPECT_EQ(window.joined, c.joined);
        EXPECT_EQ(RengouQuestions().size(), c.control == 391 ? 0u : 1u);
    }
    window.Close();
}

TEST_F(RengouSankaTest, TheMemberButtonListsTheMembersAndTheRunGoesOn) {
    CCmnSelectStageRengouSankaWinBase window;
    const std::vector<int> members{World::kShu, 5, 7};
    window.SetCoalition(members, World::kWei, false);
    window.Open();
    EXPECT_EQ(window.pane.memberButton.GetId(), 983);
    // The force list shows the members, only to be read, until a right click closes it.
    std::vector<int> shown;
    int mode = -1;
    PopupPass look{{5, 5, 0}};
    look.action = [&] {
        for (CCmnControl* control : GetWindowLayers().Layer(kIchiranWindowLayer)) {
            const auto* list = dynamic_cast<const CIchiranForceList*>(control);
            if (list == nullptr) continue;
            mode = list->mode;
            for (const auto& row : list->rows) shown.push_back(row.record->id);
        }
    };
    std::vector<PopupPass> script{look};
    const std::vector<PopupPass> close = RightClick();
    script.insert(script.end(), close.begin(), close.end());
    Script(script);
    EXPECT_FALSE(window.OnControlClick(kRengouSankaMembersId));
    EXPECT_TRUE(ScriptDone());
    std::vector<int> expected = members;
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(mode, kIchiranModeView);
    window.Close();
}

TEST_F(RengouSankaTest, BothSidesAreLitWhileOpenAndTheViewIsGivenBack) {
    CStageResource& map = GetStage().resources;
    const auto ids = [](const std::list<CForce*>& forces) {
        std::vector<int> out;
        for (const CForce* force : forces) out.push_back(force->id);
        return out;
    };
    for (const int target : {World::kWei, 60}) {
        SCOPED_TRACE(target);
        GetStage().mapOverlay = 0;
        CCmnSelectStageRengouSankaWinBase window;
        window.SetCoalition(members_, target, false);
        window.Open();
        // The territory map tints the members steady and the target pulsing, no other force.
        EXPECT_TRUE(map.forceHighlight);
        EXPECT_EQ(ids(map.forceListA), members_);
        EXPECT_EQ(ids(map.forceListB), target == World::kWei ? std::vector<int>{World::kWei} : std::vector<int>{});
        EXPECT_FALSE(map.pulseForceA);
        EXPECT_TRUE(map.pulseForceB);
        // A colour is switched on only when its red, blue and alpha bytes are all above 0.
        const UiColor wei = GetForceColor(GetGameData().forces[World::kWei].colorId, 255);
        EXPECT_EQ(map.useForceColorB, target == World::kWei && wei.r != 0 && wei.b != 0);
        EXPECT_EQ(GetStage().mapOverlay, 1) << "the diplomacy view";
        window.Close();
        EXPECT_FALSE(map.forceHighlight);
        EXPECT_TRUE(map.forceListA.empty());
        EXPECT_EQ(GetStage().mapOverlay, 0);
    }
}

TEST_F(RengouSankaTest, TheRecordTakesTheTargetsRulerOrIsClearedForABadTarget) {
    SRengouConfirmParam param;
    param.Init();
    param.targetForce = World::kWei;
    param.members = {World::kShu};
    param.SetTargetRuler();
    EXPECT_EQ(param.targetRuler, World::kCao);
    EXPECT_EQ(GetRengouConfirmFocusCity(param.targetRuler), World::kXuchang);
    EXPECT_EQ(GetRengouConfirmFocusCity(-1), -1);
    param.targetForce = 60;
    param.SetTargetRuler();
    EXPECT_EQ(param.targetForce, -1);
    EXPECT_EQ(param.targetRuler, -1);
    EXPECT_TRUE(param.members.empty());
}

// The question's caption is cut to 43 bytes for the dialog and 64 for the filter's caption bar,
// each between characters: the text puts a double-byte character across each limit.
TEST_F(RengouSankaTest, TheConfirmationsCaptionsAreCutBetweenCharactersAtTheirLimits) {
    std::string source = "AB";
    for (int i = 0; i < 21; ++i) source += "聯";  // bytes 2-43: the last one across byte 43
    source += "C";                                   // byte 44
    for (int i = 0; i < 15; ++i) source += "軍";  // bytes 45-74: one across byte 64
    // The message set lives on a game heap of the test's own.
    constexpr std::size_t kHeap = 1u << 20;
    void* region = std::aligned_alloc(4096, kHeap);
    ASSERT_NE(region, nullptr);
    ASSERT_TRUE(GetGameHeap().Init(region, kHeap));
    LoadTestMessages({{kRengouConfirmAskMessage, source}});
    const std::string whole = GetMessage(kRengouConfirmAskMessage);

    SRengouConfirmParam param;
    param.Init();
    param.targetForce = World::kWei;
    param.members = members_;
    param.mode = 0;
    param.SetTargetRuler();
    std::string filterCaption;
    Script({{{5, 5, 0}, false, [&] {
                 if (const CFilterWinMgr* manager = GetFilterWinMgr()) filterCaption = manager->Caption().caption;
             }},
            {{5, 5, 0}, true}});
    CRengouConfirmDlgBase dialog;
    dialog.param = &param;
    dialog.Run();
    ReleaseMessageSet();
    GetGameHeap().Detach();
    std::free(region);
    ASSERT_EQ(whole.size(), 75u);
    EXPECT_EQ(std::string(dialog.caption), whole.substr(0, 42));
    ASSERT_NE(GetFilterWinMgr(), nullptr);
    EXPECT_EQ(filterCaption, whole.substr(0, 63));
}

TEST_F(RengouSankaTest, TheConfirmationsRunCaptionsTheSelectionAndHandsBackItsAnswer) {
    SRengouConfirmParam param;
    param.Init();
    param.targetForce = World::kWei;
    param.members = members_;
    param.mode = 0;
    param.joined = 1;
    param.SetTargetRuler();
    bool inSelection = false;
    int shownMembers = -1;
    // The selection is looked at while it takes the map, then the frames end.
    Script({{{5, 5, 0}, false, [&] {
                 inSelection = Screen().m_InSelection;
                 if (g_SelectInfoWin != nullptr)
                     shownMembers = static_cast<int>(
                         static_cast<CCmnSelectStageRengouSankaWinBase*>(g_SelectInfoWin)->members.size());
             }},
            {{5, 5, 0}, true}});
    // The dialog's run over the map (its open, which holds the main layers off, is the command
    // dialogs' own).
    CRengouConfirmDlgBase dialog;
    dialog.param = &param;
    dialog.Run();
    GetMessageManager().SetBushouArg(World::kCao, 0);
    EXPECT_STREQ(dialog.caption, GetMessage(kRengouConfirmAskMessage));
    EXPECT_TRUE(inSelection);
    EXPECT_EQ(shownMembers, 1);
    EXPECT_EQ(param.joined, 0) << "the selection's answer, none given";
    EXPECT_FALSE(Screen().m_InSelection);
    EXPECT_EQ(g_SelectInfoWin, nullptr);
}

TEST_F(RengouSankaTest, TheDriversPlayerDeclinesAnInvitationAndAcknowledgesANoticeInTheDialog) {
    DeclineCoalitionsThroughTheirDialog();
    const int before = CoalitionDialogsAnswered();
    struct Case {
        std::uint8_t mode;
        int questions;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}}) {
        SRengouConfirmParam param;
        param.Init();
        param.targetForce = World::kWei;
        param.members = members_;
        param.mode = c.mode;
        param.joined = 1;
        param.SetTargetRuler();
        ASSERT_TRUE(RunRengouConfirmDlg(param));
        EXPECT_EQ(param.joined, 0) << "mode " << int{c.mode};
        EXPECT_EQ(g_SelectInfoWin, nullptr) << "the selection ran to its end";
        EXPECT_TRUE(RengouQuestions().empty()) << "the dialog's own box was clicked, not the questions' stand-in";
        EXPECT_EQ(GetYesNoBoxDouble(), &RengouYesNo) << "the questions' stand-in is put back";
    }
    EXPECT_EQ(CoalitionDialogsAnswered(), before + 2);
    InstallRengouConfirmDouble(nullptr);
}

}  // namespace
}  // namespace zorel::test
