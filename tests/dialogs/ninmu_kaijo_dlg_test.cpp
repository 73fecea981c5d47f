// The release-from-a-mission dialog run by scripted input over the standard world: the days-left
// column (system text 1521 once overdue, the value in the key), Cao as ruler picking Dian's card
// and confirming (the caption follows the choice, confirm waits for it), the strip starting on
// the officer a mission-letter window gave, a right click that
// cancels a release but not an approval, which is refused with its own button.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "dialogs/ninmu_kaijo_dlg.h"
#include "library/social/social_wnd.h"
#include "lists/bushou_list.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"
#include "rules/record_ids.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kKaijoDlgLetter = 5;  // a letter of the force's own block

class NinmuKaijoDlg : public ForceDlgRunTest {
protected:
    NinmuKaijoDlg() : ForceDlgRunTest({{11734, 11753}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.GiveLetter(kKaijoDlgLetter, 0, {W::kDian});
        world.Game().ninmujous[kKaijoDlgLetter].letterValue = 130;  // due on day 130
    }

    static CCmdNinmuKaijoParam Candidate(int actor, int target) {
        CCmdNinmuKaijoParam c;
        c.Reset();
        c.actorId = actor;
        c.targetBushouId = target;
        c.Refresh();
        return c;
    }

    // Runs the dialog under the script, each pass first noting whether confirm was enabled.
    bool Run(CCmdNinmuKaijoParam& p, const std::vector<PopupPass>& script, std::vector<bool>* confirmEnabled = nullptr) {
        return RunScripted<CCmdNinmuKaijoDlgBase>(p, script, [confirmEnabled](CCmdNinmuKaijoDlgBase& dialog) {
            if (confirmEnabled != nullptr) confirmEnabled->push_back(dialog.buttonSet.buttons[0].IsEnabled());
        });
    }
    // Where the first card and the two buttons stand, from a dialog opened over a copy.
    struct SPoints {
        std::vector<PopupPass> firstCard, confirm, cancel;
    };
    SPoints Probe(const CCmdNinmuKaijoParam& p) {
        CCmdNinmuKaijoParam copy = p;
        CCmnAnimeWindowWithFilter<CCmdNinmuKaijoDlgBase> probe;
        probe.SetCandidate(&copy);
        probe.Open();
        SPoints s;
        s.firstCard = ClickOn(probe.strip.buttons[CNinmuKaijoStrip::kFirstShown]);
        s.confirm = ClickOn(probe.buttonSet.buttons[0]);
        s.cancel = ClickOn(probe.buttonSet.buttons[1]);
        probe.DetachControls();
        probe.Close();
        (void)Recorded("");
        return s;
    }
};

TEST_F(NinmuKaijoDlg, TheDaysLeftColumnTurnsOverdue) {
    CCmnAnimeWindowWithFilter<CCmdNinmuKaijoDlgBase> dialog;
    struct Case {
        int day;
        int key;
        const char* text;
    } cases[] = {{100, 30, "30"}, {130, 0, "0"}, {131, -1, "g1521"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        world.SetDay(c.day);
        int key = 99;
        const char* text = dialog.GetParamText(153, &world.Officer(W::kDian), &key);
        EXPECT_EQ(key, c.key);
        EXPECT_STREQ(text, c.text);
        EXPECT_LT(std::strlen(text), 8u);
    }
    int key = 99;
    EXPECT_STREQ(dialog.GetParamText(127, &world.Officer(W::kDian), &key), "");
    EXPECT_EQ(key, 99);
    EXPECT_EQ(GetNinmuKaijoDaysLeft(W::kCao), 0) << "no letter";
}

TEST_F(NinmuKaijoDlg, TheRulersListRunsByKindThenDaysLeftWhileADialogIsOpen) {
    world.SetPlayer(W::kCao);
    world.SetDay(100);
    world.GiveLetter(kKaijoDlgLetter + 1, 0, {W::kXun});
    world.GiveLetter(kKaijoDlgLetter + 2, 1, {W::kCaoRen});
    world.Game().ninmujous[kKaijoDlgLetter + 2].letterValue = 300;  // the most days, a later kind
    const auto order = [](const CCmdNinmuKaijoParam& p) {
        std::vector<int> ids;
        for (const CBushou* o : p.bushouList) ids.push_back(ReadBushouId(o->id));
        return ids;
    };
    // No dialog open: the two of kind 0 by reading, the one of kind 1 after them.
    // The force's corps and the corps' cities, by which the ruler reaches the city's letters.
    CGame& game = world.Game();
    RebuildForceGundanList(&game.forces[W::kWei]);
    for (const int corps : {W::kWeiMain, W::kWeiEast}) RebuildGundanCityList(&game.gundans[static_cast<std::size_t>(corps)]);
    const std::vector<int> byReading = order(Candidate(W::kCao, -1));
    ASSERT_EQ(byReading.size(), 3u);
    ASSERT_EQ(byReading[2], W::kCaoRen);
    const int first = byReading[0];
    const int second = byReading[1];
    // The later in reading keeps his letter longer: with a dialog open he comes first.
    world.Game().ninmujous[static_cast<std::size_t>(world.Officer(first).ninmujouId)].letterValue = 110;
    world.Game().ninmujous[static_cast<std::size_t>(world.Officer(second).ninmujouId)].letterValue = 150;
    EXPECT_EQ(order(Candidate(W::kCao, -1)), byReading) << "no dialog gives the days";
    CCmdNinmuKaijoParam shown = Candidate(W::kCao, -1);
    CCmnAnimeWindowWithFilter<CCmdNinmuKaijoDlgBase> dialog;
    dialog.SetCandidate(&shown);
    dialog.Open();
    EXPECT_EQ(order(Candidate(W::kCao, -1)), (std::vector<int>{second, first, W::kCaoRen}));
    dialog.DetachControls();
    dialog.Close();
}

TEST_F(NinmuKaijoDlg, TheRulerPicksACardAndConfirms) {
    // Dian's card alone, none chosen yet.
    world.SetPlayer(W::kCao);
    CCmdNinmuKaijoParam p = Candidate(W::kCao, W::kDian);
    ASSERT_EQ(p.mode, 0);
    ASSERT_EQ(p.bushouList.size(), 1u);
    p.targetBushouId = -1;
    const SPoints at = Probe(p);
    std::vector<bool> enabled;
    EXPECT_TRUE(Run(p, Then(at.firstCard, at.confirm), &enabled));
    EXPECT_EQ(p.targetBushouId, W::kDian);
    ASSERT_FALSE(enabled.empty());
    EXPECT_FALSE(enabled.front()) << "confirm waits for an officer";
    EXPECT_EQ(Recorded("KaijoDlg caption"),
              (std::vector<std::string>{"KaijoDlg caption 11742", "KaijoDlg caption 11743"}));
}

TEST_F(NinmuKaijoDlg, AGivenOfficerIsChosenFromTheStart) {
    world.SetPlayer(W::kCao);
    CCmdNinmuKaijoParam p = Candidate(W::kCao, W::kDian);
    const SPoints at = Probe(p);
    std::vector<bool> enabled;
    EXPECT_TRUE(Run(p, at.confirm, &enabled));
    EXPECT_EQ(p.targetBushouId, W::kDian);
    ASSERT_FALSE(enabled.empty());
    EXPECT_TRUE(enabled.front());
}

TEST_F(NinmuKaijoDlg, ARightClickCancelsAReleaseButNotAnApproval) {
    world.SetPlayer(W::kCao);
    CCmdNinmuKaijoParam release = Candidate(W::kCao, W::kDian);
    EXPECT_FALSE(Run(release, RightClick()));

    // Dian asks Cao, his superior: the right click does nothing, the refusal button answers.
    world.SetPlayer(W::kXiahou);
    CCmdNinmuKaijoParam approval = Candidate(W::kDian, W::kDian);
    ASSERT_EQ(approval.mode, 2);
    const SPoints at = Probe(approval);
    std::vector<bool> enabled;
    EXPECT_FALSE(Run(approval, Then(RightClick(), at.cancel), &enabled));
    EXPECT_GE(enabled.size(), 4u) << "the right click did not end it";
    EXPECT_TRUE(enabled.front()) << "the officer is given: confirm is open";
}

// As the dialog opens the caption bar shows only its third system button for the player's own
// release, and the second as well when another officer's request is put to him; the one step of
// the choice stands lit on the dialog.
TEST_F(NinmuKaijoDlg, TheSystemButtonsFollowWhoActsAndTheStepIsLit) {
    struct Case {
        const char* name;
        int player;
        int actor;
        bool second;
    };
    const Case cases[] = {
        {"the player releases", W::kCao, W::kCao, false},
        {"the player rules on a request", W::kXiahou, W::kDian, true},
    };
    ASSERT_TRUE(CreateFilterWinMgr());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.SetPlayer(c.player);
        CCmdNinmuKaijoParam p = Candidate(c.actor, W::kDian);
        CCmnAnimeWindowWithFilter<CCmdNinmuKaijoDlgBase> dialog;
        dialog.SetCandidate(&p);
        dialog.Open();
        CFilterWinMgr* manager = GetFilterWinMgr();
        ASSERT_NE(manager, nullptr);
        const CCmnSystemButtonSet& set = manager->SystemButtons();
        EXPECT_FALSE(set.buttons[0].IsVisible());
        EXPECT_EQ(set.buttons[1].IsVisible(), c.second);
        EXPECT_TRUE(set.buttons[2].IsVisible());
        EXPECT_TRUE(set.buttons[2].IsEnabled());
        EXPECT_EQ(manager->Caption().captionImage, 28);
        EXPECT_EQ(dialog.steps.parent, &dialog);
        EXPECT_EQ(dialog.steps.requestedStep, 0);
        dialog.DetachControls();
        EXPECT_EQ(dialog.steps.parent, nullptr) << "taken off with the other controls";
        dialog.Close();
    }
    ReleaseFilterWinMgr();
}

// The officer list over the relationship screen: while it runs the dialog's layer is off and the
// dialog out of sight; both come back after it. Elsewhere the dialog stays as it is.
bool g_kaijoListDialogShown = false;
int g_kaijoListLayerState = -1;
const CCmnView* g_kaijoListDialog = nullptr;
bool KaijoListNotesTheDialog(const SBushouListRequest& request, std::vector<CBushou*>* chosen) {
    g_kaijoListDialogShown = g_kaijoListDialog != nullptr && g_kaijoListDialog->IsVisible();
    g_kaijoListLayerState = GetWindowLayers().LayerState(13);
    return AnswerBushouListAsOpened(request, chosen);
}

TEST_F(NinmuKaijoDlg, OverTheRelationshipScreenTheListTakesTheDialogOutOfSight) {
    world.SetPlayer(W::kCao);
    CCmdNinmuKaijoParam p = Candidate(W::kCao, W::kDian);
    InstallBushouListDouble(&KaijoListNotesTheDialog);
    for (const bool social : {false, true}) {
        SCOPED_TRACE(social);
        GetSocialWnd().SetVisible(social);
        CCmnAnimeWindowWithFilter<CCmdNinmuKaijoDlgBase> dialog;
        dialog.SetCandidate(&p);
        dialog.Open();
        g_kaijoListDialog = &dialog;
        const int before = GetWindowLayers().LayerState(13);
        dialog.ChooseTarget();
        EXPECT_EQ(g_kaijoListDialogShown, !social);
        if (social) {
            EXPECT_NE(g_kaijoListLayerState, before) << "layer 13 switched off";
        } else {
            EXPECT_EQ(g_kaijoListLayerState, before);
        }
        EXPECT_TRUE(dialog.IsVisible()) << "shown again after the list";
        g_kaijoListDialog = nullptr;
        dialog.DetachControls();
        dialog.Close();
    }
    GetSocialWnd().SetVisible(false);
    InstallBushouListDouble(nullptr);
}

// The buttons by mode: release (15) or propose (21) with back (11) for the player's own command,
// approve (19) and refuse (16) on another's request; the officer list only for his own command.
TEST_F(NinmuKaijoDlg, TheButtonsAndTheOfficerListFollowTheMode) {
    struct Case {
        const char* name;
        int player;
        int actor;
        int mode;
        int confirm;
        int cancel;
        bool list;
    };
    const Case cases[] = {
        {"a head releases", W::kCao, W::kCao, 0, 15, 11, true},
        {"an officer proposes", W::kDian, W::kDian, 1, 21, 11, true},
        {"the superior rules on a request", W::kXiahou, W::kDian, 2, 19, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.SetPlayer(c.player);
        CCmdNinmuKaijoParam p = Candidate(c.actor, W::kDian);
        ASSERT_EQ(p.mode, c.mode);
        CCmnAnimeWindowWithFilter<CCmdNinmuKaijoDlgBase> dialog;
        dialog.SetCandidate(&p);
        dialog.Open();
        EXPECT_EQ(dialog.buttonSet.buttons[0].imageKind, c.confirm);
        EXPECT_EQ(dialog.buttonSet.buttons[1].imageKind, c.cancel);
        EXPECT_EQ(dialog.listButton.IsEnabled(), c.list);
        dialog.DetachControls();
        dialog.Close();
    }
}

// While the pointer rests on confirm with nobody chosen, the player's own release names what is
// missing (message 11741); with the officer given there is nothing to tell.
TEST_F(NinmuKaijoDlg, ConfirmWithNobodyChosenTellsWhatIsMissing) {
    world.SetPlayer(W::kCao);
    CGame& game = world.Game();
    RebuildForceGundanList(&game.forces[W::kWei]);
    for (const int corps : {W::kWeiMain, W::kWeiEast}) RebuildGundanCityList(&game.gundans[static_cast<std::size_t>(corps)]);
    struct Case {
        const char* name;
        int target;
        bool hint;
    };
    for (const Case& c : {Case{"nobody chosen", -1, true}, Case{"an officer given", W::kDian, false}}) {
        SCOPED_TRACE(c.name);
        CCmdNinmuKaijoParam p = Candidate(W::kCao, c.target);
        ASSERT_EQ(p.mode, 0);
        ASSERT_FALSE(p.bushouList.empty());
        const SPoints at = Probe(p);
        const std::vector<PopupPass> hover = {at.confirm.front(), at.confirm.front(), at.confirm.front()};
        bool told = false;
        (void)RunScripted<CCmdNinmuKaijoDlgBase>(p, Then(hover, at.cancel), [&told](CCmdNinmuKaijoDlgBase&) {
            const COneNarrationWin& line = GetActiveFrame().narration;
            told = told || (line.IsRequested() && std::string(line.Text() != nullptr ? line.Text() : "") == "M11741");
        });
        EXPECT_EQ(told, c.hint);
    }
}

}  // namespace
}  // namespace zorel::test
