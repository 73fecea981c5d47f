// The senior-retainer dialog run by scripted input over the standard world: the slots start from
// the present key retainers; one officer per slot; `changed`, the caption and OK follow every
// edit; the three head kinds give posts k + 1, k + 5 and k + 9 and send every displaced holder to
// post 12; the menu's run through the dialog leaves the world as the computer's choice does; a
// right click changes nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "command/command_trace.h"
#include "dialogs/juushin_ninmei_dlg.h"
#include "tests/support/officer_list_player.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

using W = World;
constexpr int kNobody = -1;

class JuushinNinmeiDlg : public ForceDlgRunTest {
protected:
    JuushinNinmeiDlg() : ForceDlgRunTest({{11340, 11384}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.AddReservedSpeakers();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        for (const int o : {W::kXun, W::kBian, W::kPi, W::kDian, W::kLi}) world.Officer(o).merit = 20000;
        InstallMessageWinDouble(&readsOn_);
        officerList_.Arm();
    }
    void TearDown() override {
        InstallJuushinNinmeiDialogDouble(nullptr);
        InstallMessageWinDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    static CCmdJuushinNinmeiParam Menu(int head) {
        CCmdJuushinNinmeiParam c;
        c.actorId = head;
        c.Refresh();
        return c;
    }

    // The driver's dialog is the real one, its input scripted from the moment it opens.
    void ScriptTheDialog(std::vector<PopupPass> script) {
        InstallJuushinNinmeiDialogDouble([this, script](CCmdJuushinNinmeiParam& c) {
            return RunScripted<CCmdJuushinNinmeiDlgBase>(c, script);
        });
    }
    // Where the buttons stand for the head, from a dialog opened over a copy.
    struct SPoints {
        std::array<std::vector<PopupPass>, 3> slot, clear;
        std::vector<PopupPass> ok;
    };
    SPoints Probe(const CCmdJuushinNinmeiParam& p) {
        CCmdJuushinNinmeiParam copy;
        copy.CopyFrom(p);
        CCmnAnimeWindowWithFilter<CCmdJuushinNinmeiDlgBase> probe;
        probe.SetCandidate(&copy);
        probe.Open();
        SPoints s;
        for (std::size_t k = 0; k < 3; ++k) {
            s.slot[k] = ClickOn(probe.slotButtons[k]);
            s.clear[k] = ClickOn(probe.clearButtons[k]);
        }
        s.ok = ClickOn(probe.buttonSet.buttons[0]);
        probe.DetachControls();
        probe.Close();
        (void)Recorded("");
        return s;
    }

    // The list's row of the officer when slot k's button opens it: the list is run once without a
    // choice on the dialog to see its rows.
    int RowFor(CCmdJuushinNinmeiDlgBase& dialog, int slot, int officer) {
        officerList_.Choose({-1});
        dialog.OnSlotButton(kJuushinNinmeiSlotButtonId + slot);
        if (officerList_.runs.empty()) {
            ADD_FAILURE() << "slot " << slot << " opened no officer list";
            return -1;
        }
        // Each slot opens the list on its own tab set.
        const std::vector<int>& tabs = officerList_.runs.back().tabs;
        EXPECT_TRUE(!tabs.empty() && tabs[0] == 33 + slot) << "slot " << slot << " opens on its own tab set";
        const std::vector<int>& rows = officerList_.runs.back().shown;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == officer) return static_cast<int>(i);
        ADD_FAILURE() << "officer " << officer << " is not offered for slot " << slot;
        return -1;
    }
    int RowFor(const CCmdJuushinNinmeiParam& p, int slot, int officer) {
        CCmdJuushinNinmeiParam copy;
        copy.CopyFrom(p);
        CCmnAnimeWindowWithFilter<CCmdJuushinNinmeiDlgBase> probe;
        probe.SetCandidate(&copy);
        probe.Open();
        const int row = RowFor(probe, slot, officer);
        probe.DetachControls();
        probe.Close();
        (void)Recorded("");
        return row;
    }

    ScopedOfficerListPlayer officerList_;

private:
    SMessageWinDouble readsOn_{};
};

TEST_F(JuushinNinmeiDlg, EachEditKeepsOneOfficerPerSlotAndFollowsTheChange) {
    world.SetPlayer(W::kCao);
    CCmdJuushinNinmeiParam p = Menu(W::kCao);
    CCmnAnimeWindowWithFilter<CCmdJuushinNinmeiDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    ASSERT_EQ(dialog.headKind, 0);
    EXPECT_EQ(p.newJuushinIds, (std::array<int, 3>{W::kXun, kNobody, kNobody})) << "the present holders";
    EXPECT_EQ(p.changed, 0);
    EXPECT_FALSE(dialog.buttonSet.buttons[0].IsEnabled());
    EXPECT_EQ(dialog.CaptionMessage(), 11357);

    const struct {
        const char* name;
        int control;
        int chosen;  // the list's answer for a slot button
        std::array<int, 3> slots;
        int changed;
    } edits[] = {
        {"Bian into slot 2", kJuushinNinmeiSlotButtonId + 1, W::kBian, {W::kXun, W::kBian, kNobody}, 1},
        {"Xun from slot 1 into slot 3", kJuushinNinmeiSlotButtonId + 2, W::kXun, {kNobody, W::kBian, W::kXun}, 1},
        {"the list left without a choice", kJuushinNinmeiSlotButtonId + 0, kNobody, {kNobody, W::kBian, W::kXun}, 1},
        {"slot 2 emptied", kJuushinNinmeiClearButtonId + 1, 0, {kNobody, kNobody, W::kXun}, 1},
        {"Xun back into slot 1", kJuushinNinmeiSlotButtonId + 0, W::kXun, {W::kXun, kNobody, kNobody}, 0},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        if (e.control < kJuushinNinmeiClearButtonId) {
            const int slot = e.control - kJuushinNinmeiSlotButtonId;
            officerList_.Choose({e.chosen == kNobody ? -1 : RowFor(dialog, slot, e.chosen)});
        }
        dialog.OnSlotButton(e.control);
        EXPECT_EQ(p.newJuushinIds, e.slots);
        EXPECT_EQ(p.changed, e.changed);
        EXPECT_EQ(dialog.buttonSet.buttons[0].IsEnabled(), e.changed == 1);
        EXPECT_EQ(dialog.CaptionMessage(), e.changed == 1 ? 11358 : 11357);
        EXPECT_EQ(dialog.slotPanels[1].officerId, e.slots[1]);
    }
    dialog.DetachControls();
    dialog.Close();
}

// Each slot's list runs by the ability that slot asks for: ability 2 for the first, 3 for the
// second, 0 for the third.
TEST_F(JuushinNinmeiDlg, EachSlotsListRunsByItsOwnAbility) {
    world.SetPlayer(W::kCao);
    const auto abilities = [this](int id, int a0, int a2, int a3) {
        CBushou& o = world.Officer(id);
        o.ability = {static_cast<std::uint8_t>(a0), 50, static_cast<std::uint8_t>(a2), static_cast<std::uint8_t>(a3)};
        o.baseAbility = o.ability;
    };
    abilities(W::kBian, 80, 40, 70);
    abilities(W::kPi, 40, 80, 30);
    const CCmdJuushinNinmeiParam p = Menu(W::kCao);
    const struct {
        int slot;
        int first, second;
    } cases[] = {{0, W::kPi, W::kBian}, {1, W::kBian, W::kPi}, {2, W::kBian, W::kPi}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_LT(RowFor(p, c.slot, c.first), RowFor(p, c.slot, c.second));
    }
}

// Through the real dialog from the menu: every head kind seats by its own posts, and whoever
// loses his slot goes to post 12.
TEST_F(JuushinNinmeiDlg, EachHeadKindSeatsByItsOwnPosts) {
    const struct {
        const char* name;
        int head;
        int kind;
        int slot;     // the slot button clicked
        int chosen;   // the officer the list gives
        int post;     // his post after
        int ousted;   // the holder he displaces (kNobody none)
    } cases[] = {
        {"ruler", W::kCao, 0, 0, W::kBian, 1, W::kXun},
        {"corps leader", W::kXiahou, 1, 1, W::kDian, 6, kNobody},
        {"governor", W::kCaoRen, 2, 2, W::kLi, 11, kNobody},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordSnapshot start;
        start.Take();
        world.SetPlayer(c.head);
        CCmdJuushinNinmeiParam menu = Menu(c.head);
        ASSERT_EQ(menu.mode, 0);
        ASSERT_EQ(GetJuushinHeadKind(c.head), c.kind);
        const SPoints at = Probe(menu);
        officerList_.Choose({RowFor(menu, c.slot, c.chosen)});
        ScriptTheDialog(Then(at.slot[static_cast<std::size_t>(c.slot)], at.ok));
        CCmdJuushinNinmeiExec exec;
        exec.CopyFrom(menu);
        EXPECT_TRUE(exec.Run());
        EXPECT_EQ(Recorded("Dialog").size(), 1u);
        EXPECT_EQ(world.Officer(c.chosen).GetPost(), c.post);
        if (c.ousted != kNobody) {
            EXPECT_EQ(world.Officer(c.ousted).GetPost(), 12);
        }
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
        start.RestoreWithCorps();
    }
}

// The panels over the slots name the posts and the groups, and each key retainer's marker its
// skill (or none), as soon as the dialog opens.
TEST_F(JuushinNinmeiDlg, TheHeadsPanelsShowTheirPostsAndMarkersWhenTheDialogOpens) {
    world.SetPlayer(W::kCaoRen);
    CCmdJuushinNinmeiParam p = Menu(W::kCaoRen);
    CCmnAnimeWindowWithFilter<CCmdJuushinNinmeiDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    ASSERT_EQ(dialog.headKind, 2);
    EXPECT_STREQ(dialog.headPanel.labels[0].GetText(), "g745");
    const struct {
        const char* name;
        const CCmdForceInfoJuushinPanel& panel;
        const char* headTitle;
    } panels[] = {{"force", dialog.forcePanel, "g770"}, {"corps", dialog.corpsPanel, "g771"}};
    for (const auto& c : panels) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.panel.labels[1].GetText(), c.headTitle);
        EXPECT_STREQ(c.panel.labels[2].GetText(), "g670");
        EXPECT_STRNE(c.panel.labels[0].GetText(), "") << "the group's name";
        ASSERT_GE(c.panel.officers[0], 0);
        EXPECT_STRNE(c.panel.markers[0].GetText(), "") << "the head's marker";
    }
    dialog.DetachControls();
    dialog.Close();
}

TEST_F(JuushinNinmeiDlg, TheMenusRunThroughTheDialogEqualsTheComputersChoice) {
    const std::array<int, 3> seats{W::kXun, W::kBian, W::kPi};
    CRecordSnapshot start;
    start.Take();
    world.SetPlayer(W::kCao);
    CCmdJuushinNinmeiParam menu = Menu(W::kCao);
    const SPoints at = Probe(menu);
    officerList_.Choose({RowFor(menu, 1, W::kBian), RowFor(menu, 2, W::kPi)});
    ScriptTheDialog(Then(Then(at.slot[1], at.slot[2]), at.ok));
    CCmdJuushinNinmeiExec exec;
    exec.CopyFrom(menu);
    ASSERT_TRUE(exec.Run());
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
    std::vector<std::string> dialog;
    for (const std::string& line : start.Delta())
        if (line.find("jishou") == std::string::npos && line.find("knows") == std::string::npos) dialog.push_back(line);
    start.RestoreWithCorps();

    world.SetPlayer(TestWorld::kNone);
    CCmdJuushinNinmeiParam computer;
    computer.actorId = W::kCao;
    computer.newJuushinIds = seats;
    computer.Refresh();
    ASSERT_TRUE(computer.Run());
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
    EXPECT_FALSE(dialog.empty());
    EXPECT_EQ(start.Delta(), dialog);
}

TEST_F(JuushinNinmeiDlg, ARightClickChangesNothing) {
    world.SetPlayer(W::kCao);
    CCmdJuushinNinmeiParam menu = Menu(W::kCao);
    const SPoints at = Probe(menu);
    CRecordSnapshot start;
    start.Take();
    officerList_.Choose({RowFor(menu, 1, W::kBian)});
    ScriptTheDialog(Then(at.slot[1], RightClick()));
    CCmdJuushinNinmeiExec exec;
    exec.CopyFrom(menu);
    EXPECT_FALSE(exec.Run());
    EXPECT_EQ(start.Delta(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zorel::test
