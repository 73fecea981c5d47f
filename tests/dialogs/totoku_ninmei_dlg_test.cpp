// The viceroy appointment's dialog run by scripted input over the standard world: with one other
// corps the dialog opens on its leader choice, its single candidate chosen at once, the corps
// button off and a right click cancelling; with two the corps is picked on the map through its
// seat, a right click goes back to the map and a cancelled map keeps the corps; a corps without a
// candidate is not offered; the menu's run through the dialog leaves the world as the computer's
// choice does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/command_trace.h"
#include "dialogs/force_order_dlg.h"
#include "dialogs/totoku_ninmei_dlg.h"
#include "rules/gundan_rules.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "tests/support/officer_list_player.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

using W = World;
constexpr int kTotokuDlgWestCorps = 3;
constexpr int kTotokuDlgWestSeat = 10;
constexpr int kTotokuDlgWestLeader = 60;
constexpr int kTotokuDlgWestOfficer = 61;

class TotokuDlg : public ForceDlgRunTest {
protected:
    TotokuDlg() : ForceDlgRunTest({{11290, 11313}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.AddReservedSpeakers();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        for (const int corps : {W::kWeiMain, W::kWeiEast}) RebuildGundanCityList(&world.Corps(corps));
        world.Officer(W::kDian).merit = 20000;
        world.Officer(W::kDian).SetPresentCityId(W::kPuyang);
        InstallMessageWinDouble(&readsOn_);
        InstallOrderCityChoiceDouble([this](const std::vector<CCity*>& cities, int current, int kind, int, int title) {
            offered.push_back(static_cast<int>(cities.size()));
            currents.push_back(current);
            kinds.push_back(kind);
            titles.push_back(title);
            if (picks.empty()) return -1;
            const int city = picks.front();
            picks.erase(picks.begin());
            return city;
        });
        officerList_.Arm();
    }
    void TearDown() override {
        InstallTotokuNinmeiDialogDouble(nullptr);
        InstallOrderCityChoiceDouble(nullptr);
        InstallMessageWinDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    // A third corps of Wei in a seat of its own, its leader and one officer of rank to lead.
    void AddWestCorps() {
        world.AddCorps(kTotokuDlgWestCorps, W::kWei);
        world.AddCity(kTotokuDlgWestSeat, kTotokuDlgWestCorps);
        world.AddServing(kTotokuDlgWestLeader, kTotokuDlgWestCorps, kTotokuDlgWestSeat);
        world.AddServing(kTotokuDlgWestOfficer, kTotokuDlgWestCorps, kTotokuDlgWestSeat);
        world.MakeGundanLeader(kTotokuDlgWestCorps, kTotokuDlgWestLeader);
        world.MakeTaishu(kTotokuDlgWestSeat, kTotokuDlgWestLeader);
        world.Officer(kTotokuDlgWestOfficer).merit = 20000;
        (void)world.Force(W::kWei).gundanList.Add(kTotokuDlgWestCorps);
        RebuildGundanCityList(&world.Corps(kTotokuDlgWestCorps));
    }
    static CCmdTotokuNinmeiExec Menu() {
        CCmdTotokuNinmeiParam a;
        a.actorId = W::kCao;
        a.Refresh();
        CCmdTotokuNinmeiExec b;
        b.CopyFrom(a);
        b.Init();
        return b;
    }
    struct SPoints {
        std::vector<PopupPass> ok, cancel;
    };
    static SPoints Probe(CCmdTotokuNinmeiExec copy, int corps) {
        copy.targetGundanId = corps;
        copy.step = 1;
        CCmnAnimeWindowWithFilter<CCmdTotokuNinmeiDlgBase> dialog;
        dialog.SetCandidate(&copy);
        dialog.Open();
        SPoints s{ClickOn(dialog.buttonSet.buttons[0]), ClickOn(dialog.buttonSet.buttons[1])};
        dialog.DetachControls();
        dialog.Close();
        (void)Recorded("");
        return s;
    }
    struct SSeen {
        bool ok = false;
        bool corpsButton = false;
        bool listButton = false;
        int corps = -1;
        int officer = -1;
        int step = -1;
    };
    void ScriptTheDialog(std::vector<PopupPass> script, std::vector<SSeen>* seen) {
        InstallTotokuNinmeiDialogDouble([this, script, seen](CCmdTotokuNinmeiParam& c) {
            return RunScripted<CCmdTotokuNinmeiDlgBase>(c, script, [seen, &c](CCmdTotokuNinmeiDlgBase& d) {
                seen->push_back({d.buttonSet.buttons[0].IsEnabled(), d.corpsButton.IsEnabled(), d.listButton.IsEnabled(),
                                 c.targetGundanId, c.targetBushouId, c.step});
            });
        });
    }

    std::vector<int> picks, offered, currents, kinds, titles;
    ScopedOfficerListPlayer officerList_;

private:
    SMessageWinDouble readsOn_{};
};

// Xiahou's corps is the one offered, Dian its one candidate: chosen at once, OK; the computer's
// same choice writes the same records.
TEST_F(TotokuDlg, TheOneCorpsOpensOnItsOnlyCandidateAndEqualsTheComputersChoice) {
    world.SetPlayer(W::kCao);
    CRecordSnapshot start;
    start.Take();
    CCmdTotokuNinmeiExec menu = Menu();
    ASSERT_EQ(menu.mode, 0);
    ASSERT_EQ(menu.step, 1);
    ASSERT_EQ(menu.targetGundanId, W::kWeiEast);
    const SPoints at = Probe(menu, W::kWeiEast);
    std::vector<SSeen> seen;
    ScriptTheDialog(at.ok, &seen);
    ASSERT_TRUE(menu.Run());
    EXPECT_TRUE(offered.empty()) << "no map choice";
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.front().ok) << "the single candidate is chosen at once";
    EXPECT_EQ(seen.front().officer, W::kDian);
    EXPECT_FALSE(seen.front().corpsButton);
    EXPECT_FALSE(seen.front().listButton);
    EXPECT_EQ(world.Corps(W::kWeiEast).GetLeaderId(), W::kDian);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
    std::vector<std::string> dialog;
    for (const std::string& line : start.Delta())
        if (line.find("jishou") == std::string::npos && line.find("knows") == std::string::npos) dialog.push_back(line);
    start.RestoreWithCorps();

    world.SetPlayer(TestWorld::kNone);
    CCmdTotokuNinmeiParam computer;
    computer.actorId = W::kCao;
    computer.Refresh();
    computer.targetGundanId = W::kWeiEast;
    computer.targetBushouId = W::kDian;
    ASSERT_TRUE(computer.Run());
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
    EXPECT_FALSE(dialog.empty());
    EXPECT_EQ(start.Delta(), dialog);
}

TEST_F(TotokuDlg, WithOneCorpsARightClickCancels) {
    world.SetPlayer(W::kCao);
    CCmdTotokuNinmeiExec menu = Menu();
    CRecordSnapshot start;
    start.Take();
    std::vector<SSeen> seen;
    ScriptTheDialog(RightClick(), &seen);
    EXPECT_FALSE(menu.Run());
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(start.Delta(), std::vector<std::string>{});
}

// Two corps: the west one picked through its seat; a right click goes back to the map, which,
// cancelled, keeps it; then the map again gives Xiahou's corps, which clears the choice.
TEST_F(TotokuDlg, TwoCorpsArePickedOnTheMapThroughTheirSeats) {
    AddWestCorps();
    world.SetPlayer(W::kCao);
    CCmdTotokuNinmeiExec menu = Menu();
    ASSERT_EQ(menu.seatCityList.size(), 2u);
    ASSERT_EQ(menu.step, 0);
    const SPoints at = Probe(menu, kTotokuDlgWestCorps);
    picks = {kTotokuDlgWestSeat, -1, W::kPuyang};
    std::vector<SSeen> seen;
    ScriptTheDialog(Then(Then(RightClick(), RightClick()), at.cancel), &seen);
    CRecordSnapshot start;
    start.Take();
    EXPECT_FALSE(menu.Run());
    EXPECT_EQ(offered, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(kinds, (std::vector<int>{25, 25, 25}));
    EXPECT_EQ(titles, (std::vector<int>{11292, 11292, 11292}));
    EXPECT_EQ(currents, (std::vector<int>{-1, kTotokuDlgWestSeat, kTotokuDlgWestSeat}));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().corps, kTotokuDlgWestCorps);
    EXPECT_EQ(seen.front().officer, kTotokuDlgWestOfficer) << "its single candidate";
    EXPECT_TRUE(seen.front().corpsButton);
    EXPECT_EQ(seen.back().corps, W::kWeiEast);
    EXPECT_EQ(seen.back().officer, W::kDian);
    EXPECT_EQ(start.Delta(), std::vector<std::string>{}) << "cancelled";
}

TEST_F(TotokuDlg, ACorpsWithoutACandidateIsNotOffered) {
    AddWestCorps();
    world.Officer(W::kDian).merit = 0;
    world.SetPlayer(W::kCao);
    CCmdTotokuNinmeiExec menu = Menu();
    ASSERT_EQ(menu.seatCityList.size(), 1u);
    EXPECT_EQ(menu.targetGundanId, kTotokuDlgWestCorps);
    EXPECT_EQ(menu.step, 1);
}

}  // namespace
}  // namespace zorel::test
