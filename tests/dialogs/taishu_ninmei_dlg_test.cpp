// The governor appointment's dialog run by scripted input over the standard world: the city picked
// on the map, then the officer from the list or the strip; the present governor of the city is
// never offered and the ruler always is; a corps of one city opens on the officer choice with the
// city button off; cancelling the first city choice cancels, a later one keeps the city; OK waits
// for an officer; the menu's run through the dialog leaves the world as the computer's choice does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "command/command_trace.h"
#include "dialogs/force_order_dlg.h"
#include "dialogs/taishu_ninmei_dlg.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "tests/support/officer_list_player.h"
#include "rules/gundan_rules.h"
#include "rules/record_ids.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

using W = World;

class TaishuDlg : public ForceDlgRunTest {
protected:
    TaishuDlg() : ForceDlgRunTest({{11290, 11340}, {11811, 11811}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.AddReservedSpeakers();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        for (const int corps : {W::kWeiMain, W::kWeiEast}) RebuildGundanCityList(&world.Corps(corps));
        // Of rank to govern; Bian is not (and Cao is the ruler).
        for (const int o : {W::kXun, W::kLi, W::kCaoRen, W::kDian}) world.Officer(o).merit = 20000;
        InstallMessageWinDouble(&readsOn_);
        InstallOrderCityChoiceDouble([this](const std::vector<CCity*>& cities, int, int kind, int, int title) {
            offered.push_back(static_cast<int>(cities.size()));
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
        InstallTaishuNinmeiDialogDouble(nullptr);
        InstallOrderCityChoiceDouble(nullptr);
        InstallMessageWinDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    // The menu's candidate handed to the driver, as the Ninmen menu builds it.
    static CCmdTaishuNinmeiExec Menu(int appointer) {
        CCmdTaishuNinmeiParam a;
        a.actorId = appointer;
        a.Refresh();
        CCmdTaishuNinmeiExec b;
        b.CopyFrom(a);
        b.Init();
        b.Refresh();
        return b;
    }
    // The officers the strip offers.
    static std::vector<int> Offered(const CCmdTaishuNinmeiDlgBase& dialog) {
        std::vector<int> out;
        if (!dialog.StripShown()) return out;
        for (const auto& e : dialog.strip.entries) out.push_back(e.key);
        return out;
    }
    static bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
    // The officer's row in the candidate list for the city.
    static int RowOf(CCmdTaishuNinmeiExec probe, int city, int officer) {
        probe.targetCityId = city;
        probe.step = 1;
        CCmnAnimeWindowWithFilter<CCmdTaishuNinmeiDlgBase> dialog;
        dialog.SetCandidate(&probe);
        dialog.Open();
        const std::vector<CBushou*> list = probe.bushouList.ToVector();
        dialog.DetachControls();
        dialog.Close();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] != nullptr && ReadBushouId(list[i]->id) == officer) return static_cast<int>(i);
        ADD_FAILURE() << "officer " << officer << " is not offered";
        return -1;
    }
    // Where the list button, OK and the city button stand, from a dialog opened over a copy.
    struct SPoints {
        std::vector<PopupPass> list, ok, cancel, city;
    };
    static SPoints Probe(CCmdTaishuNinmeiExec copy, int city) {
        copy.targetCityId = city;
        copy.step = 1;
        CCmnAnimeWindowWithFilter<CCmdTaishuNinmeiDlgBase> dialog;
        dialog.SetCandidate(&copy);
        dialog.Open();
        SPoints s{ClickOn(dialog.listButton), ClickOn(dialog.buttonSet.buttons[0]), ClickOn(dialog.buttonSet.buttons[1]),
                  ClickOn(dialog.cityButton)};
        dialog.DetachControls();
        dialog.Close();
        (void)Recorded("");
        return s;
    }
    void ScriptTheDialog(std::vector<PopupPass> script, std::vector<std::vector<int>>* offeredSeen = nullptr,
                         std::vector<bool>* okEnabled = nullptr) {
        InstallTaishuNinmeiDialogDouble([this, script, offeredSeen, okEnabled](CCmdTaishuNinmeiParam& c) {
            return RunScripted<CCmdTaishuNinmeiDlgBase>(c, script, [offeredSeen, okEnabled](CCmdTaishuNinmeiDlgBase& d) {
                if (offeredSeen != nullptr) offeredSeen->push_back(Offered(d));
                if (okEnabled != nullptr) okEnabled->push_back(d.buttonSet.buttons[0].IsEnabled());
            });
        });
    }

    std::vector<int> picks, offered, kinds, titles;
    ScopedOfficerListPlayer officerList_;

private:
    SMessageWinDouble readsOn_{};
};

// Cao picks Chenliu, then Li from the list, and confirms; the same choice by the computer writes
// the same records.
TEST_F(TaishuDlg, TheMenusRunThroughTheDialogEqualsTheComputersChoice) {
    world.SetPlayer(W::kCao);
    CRecordSnapshot start;
    start.Take();
    CCmdTaishuNinmeiExec menu = Menu(W::kCao);
    ASSERT_EQ(menu.mode, 0);
    ASSERT_EQ(menu.cityCount, 2);
    const SPoints at = Probe(menu, W::kChenliu);
    officerList_.Choose({RowOf(menu, W::kChenliu, W::kLi)});
    picks = {W::kChenliu};
    std::vector<std::vector<int>> seen;
    std::vector<bool> ok;
    ScriptTheDialog(Then(at.list, at.ok), &seen, &ok);
    ASSERT_TRUE(menu.Run());
    EXPECT_EQ(offered, std::vector<int>{2});
    EXPECT_EQ(kinds, std::vector<int>{26});
    EXPECT_EQ(titles, std::vector<int>{11811});
    ASSERT_FALSE(seen.empty());
    EXPECT_FALSE(Has(seen.front(), W::kCaoRen)) << "Chenliu's present governor";
    EXPECT_TRUE(Has(seen.front(), W::kCao)) << "the ruler";
    EXPECT_TRUE(Has(seen.front(), W::kXun));
    EXPECT_FALSE(Has(seen.front(), W::kBian)) << "of too low a rank";
    EXPECT_FALSE(ok.front()) << "OK waits for an officer";
    EXPECT_TRUE(ok.back());
    EXPECT_EQ(world.City(W::kChenliu).taishuId, W::kLi);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
    std::vector<std::string> dialog;
    for (const std::string& line : start.Delta())
        if (line.find("jishou") == std::string::npos && line.find("knows") == std::string::npos) dialog.push_back(line);
    start.RestoreWithCorps();

    world.SetPlayer(TestWorld::kNone);
    CCmdTaishuNinmeiParam a;
    a.actorId = W::kCao;
    a.targetCityId = W::kChenliu;
    a.targetBushouId = W::kLi;
    a.Refresh();
    CCmdTaishuNinmeiExec computer;
    computer.CopyFrom(a);
    computer.Init();
    ASSERT_TRUE(computer.Run());
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
    EXPECT_FALSE(dialog.empty());
    EXPECT_EQ(start.Delta(), dialog);
}

// Xiahou's corps holds Puyang alone: the dialog opens on its officers, the city button off, and
// Xiahou, its governor, is not offered.
TEST_F(TaishuDlg, ACorpsOfOneCityOpensOnTheOfficerChoice) {
    world.Officer(W::kXiahou).merit = 20000;  // of rank to govern, but governing Puyang already
    world.SetPlayer(W::kXiahou);
    CCmdTaishuNinmeiExec menu = Menu(W::kXiahou);
    ASSERT_EQ(menu.mode, 0);
    ASSERT_EQ(menu.cityCount, 1);
    CRecordSnapshot start;
    start.Take();
    std::vector<std::vector<int>> seen;
    bool cityButtonOn = true;
    InstallTaishuNinmeiDialogDouble([&](CCmdTaishuNinmeiParam& c) {
        EXPECT_EQ(c.step, 1);
        EXPECT_EQ(c.targetCityId, W::kPuyang);
        return RunScripted<CCmdTaishuNinmeiDlgBase>(c, RightClick(), [&](CCmdTaishuNinmeiDlgBase& d) {
            seen.push_back(Offered(d));
            cityButtonOn = d.cityButton.IsEnabled();
        });
    });
    EXPECT_FALSE(menu.Run()) << "a right click cancels";
    EXPECT_TRUE(offered.empty()) << "no map choice";
    EXPECT_FALSE(cityButtonOn);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(Has(seen.front(), W::kDian));
    EXPECT_FALSE(Has(seen.front(), W::kXiahou));
    EXPECT_EQ(start.Delta(), std::vector<std::string>{});
}

// The first city choice cancelled ends the command; the city button's later choice cancelled keeps
// the city; a city changed clears the officer chosen for the last one.
TEST_F(TaishuDlg, TheCityChoicesAndTheirCancels) {
    world.SetPlayer(W::kCao);
    {
        CCmdTaishuNinmeiExec menu = Menu(W::kCao);
        CRecordSnapshot start;
        start.Take();
        ScriptTheDialog({});
        EXPECT_FALSE(menu.Run());
        EXPECT_EQ(offered.size(), 1u);
        EXPECT_EQ(start.Delta(), std::vector<std::string>{});
    }
    offered.clear();
    CCmdTaishuNinmeiExec menu = Menu(W::kCao);
    const SPoints at = Probe(menu, W::kChenliu);
    officerList_.Choose({RowOf(menu, W::kChenliu, W::kLi)});
    picks = {W::kChenliu, -1, W::kXuchang};
    std::vector<std::vector<int>> seen;
    std::vector<int> cities, officers;
    InstallTaishuNinmeiDialogDouble([&](CCmdTaishuNinmeiParam& c) {
        return RunScripted<CCmdTaishuNinmeiDlgBase>(
            c, Then(Then(Then(at.list, at.city), at.city), at.cancel), [&](CCmdTaishuNinmeiDlgBase& d) {
                seen.push_back(Offered(d));
                cities.push_back(c.targetCityId);
                officers.push_back(c.targetBushouId);
            });
    });
    CRecordSnapshot start;
    start.Take();
    EXPECT_FALSE(menu.Run());
    EXPECT_EQ(offered.size(), 3u);
    EXPECT_TRUE(std::find(officers.begin(), officers.end(), W::kLi) != officers.end());
    EXPECT_EQ(cities.back(), W::kXuchang);
    EXPECT_EQ(officers.back(), -1) << "the new city's choice starts empty";
    EXPECT_TRUE(Has(seen.back(), W::kCaoRen)) << "Chenliu's governor may govern Xuchang";
    EXPECT_FALSE(Has(seen.back(), W::kCao)) << "Xuchang's present governor";
    EXPECT_EQ(start.Delta(), std::vector<std::string>{}) << "cancelled";
}

}  // namespace
}  // namespace zorel::test
