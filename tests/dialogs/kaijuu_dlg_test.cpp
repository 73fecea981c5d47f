// The town-winning dialog run by scripted input over the standard world with Cao, Wei's ruler, as
// the player: the one town opens without the map and walks an envoy's card to OK, the back path to
// the map with two towns, an envoy whose home city cannot pay his visits stands unchosen, and the
// town rows; which modes open the dialog at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "command/kaijuu_command.h"
#include "dialogs/envoy_dlg.h"
#include "dialogs/kaijuu_dlg.h"
#include "rules/record_ids.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "tests/rules/town_fixture.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kKaijuuDlgTown = 7;
constexpr int kKaijuuDlgSecondTown = 8;

class KaijuuDlg : public ForceDlgRunTest {
protected:
    KaijuuDlg() : ForceDlgRunTest({{10979, 10999}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        AddTown(kKaijuuDlgTown, 60);
        for (const int c : {W::kXuchang, W::kChenliu, W::kPuyang}) world.City(c).kin = 10000;
        InstallEnvoyDialogDouble(nullptr);
        InstallKaijuuTownChoiceDouble([this](const std::vector<CTown*>& towns, int current) {
            offered.push_back(static_cast<int>(towns.size()));
            currents.push_back(current);
            if (picks.empty()) return -1;
            const int town = picks.front();
            picks.erase(picks.begin());
            return town;
        });
    }
    void TearDown() override {
        InstallKaijuuTownChoiceDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    void AddTown(int id, int weiShare) {
        PlaceTestTown(world.Game(), id, W::kXuchang, W::kLuoyang, W::kLuoyang, {{W::kWei, weiShare}});
    }

    // Cao's town order as the menu hands it to the driver.
    static CCmdKaijuuExec Order() {
        CCmdKaijuuParam first;
        first.actorId = W::kCao;
        first.Refresh();
        CCmdKaijuuExec exec;
        exec.CopyFrom(first);
        exec.Init();
        exec.PickTown();
        return exec;
    }

    // Where the controls stand, from a dialog opened at step 1 over a copy.
    struct SPoints {
        std::vector<PopupPass> firstCard, ok, hoverOk, cancel;
        int firstCardKey = -1;
        CDevOrderOfficerList::EntryList entries;
    };
    SPoints Probe(const CCmdKaijuuExec& c) {
        CCmdKaijuuExec copy;
        copy.CopyFrom(c);
        if (copy.targetTownId < 0) copy.targetTownId = kKaijuuDlgTown;
        copy.step = 1;
        CCmdKaijuuDlgBase probe;
        probe.SetCandidate(&copy);
        probe.Open();
        SPoints s;
        s.firstCard = ClickOn(probe.officerList.buttons[CDevOrderOfficerList::kFirstShown]);
        s.firstCardKey = probe.officerList.GetEntry(0).key;
        s.entries = probe.officerList.entries;
        s.ok = ClickOn(probe.buttonSet.buttons[0]);
        s.hoverOk = Hover(probe.buttonSet.buttons[0]);
        s.cancel = ClickOn(probe.buttonSet.buttons[1]);
        probe.DetachControls();
        probe.Close();
        (void)Recorded("");
        return s;
    }

    bool Run(CCmdKaijuuExec& c, const std::vector<PopupPass>& script) {
        return RunScripted<CCmdKaijuuDlgBase>(c, script, [this](CCmdKaijuuDlgBase& d) {
            steps.push_back(d.Candidate()->step);
            shares.push_back(Shown(d.townRows[2]));
        });
    }

    static std::string Shown(const CKoumokuParamString& row) { return row.value.text != nullptr ? row.value.text : ""; }

    std::vector<int> picks, offered, currents, steps;
    std::vector<std::string> shares;
};

TEST_F(KaijuuDlg, TheOnlyTownOpensWithoutTheMapAndAnEnvoysCardLeadsToOk) {
    CCmdKaijuuExec exec = Order();
    ASSERT_EQ(exec.mode, 8);
    ASSERT_EQ(exec.townCount, 1);
    ASSERT_EQ(exec.targetTownId, kKaijuuDlgTown);
    ASSERT_EQ(exec.step, 1);
    const SPoints at = Probe(exec);
    ASSERT_GE(at.firstCardKey, 0);
    EXPECT_TRUE(Run(exec, Then(Then(at.hoverOk, at.firstCard), Then(at.hoverOk, at.ok))));
    EXPECT_TRUE(offered.empty()) << "one town needs no map";
    EXPECT_EQ(exec.envoyId, at.firstCardKey);
    EXPECT_EQ(exec.visits, exec.GetVisits(at.firstCardKey));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 1);
    EXPECT_EQ(steps.back(), 2);
    EXPECT_EQ(Recorded("CCmdKaijuuDlgBase"),
              (std::vector<std::string>{"CCmdKaijuuDlgBase caption 10989", "CCmdKaijuuDlgBase hint 10987",
                                        "CCmdKaijuuDlgBase caption 10992"}))
        << "OK asks for an envoy until one is chosen; then the order's caption";
    ASSERT_FALSE(shares.empty());
    EXPECT_EQ(shares.back(), "g954" + std::string("40") + "g956") << "the share still to win";
}

TEST_F(KaijuuDlg, WithTwoTownsTheMapComesFirstAndARightClickGoesBackToIt) {
    AddTown(kKaijuuDlgSecondTown, 0);
    CCmdKaijuuExec exec = Order();
    ASSERT_EQ(exec.townCount, 2);
    ASSERT_EQ(exec.step, 0);
    const SPoints at = Probe(exec);
    picks = {kKaijuuDlgTown, kKaijuuDlgSecondTown};
    EXPECT_TRUE(Run(exec, Then(Then(at.firstCard, RightClick()), Then(at.firstCard, at.ok))));
    EXPECT_EQ(offered, (std::vector<int>{2, 2}));
    EXPECT_EQ(currents, (std::vector<int>{-1, kKaijuuDlgTown})) << "back on the map, the town stands chosen";
    EXPECT_EQ(exec.targetTownId, kKaijuuDlgSecondTown);
    EXPECT_EQ(exec.remainingShare, 100);
    EXPECT_GE(exec.envoyId, 0) << "the envoy chosen again for the new town";

    // Leaving the map with nothing ends the dialog.
    CCmdKaijuuExec again = Order();
    picks.clear();
    EXPECT_FALSE(Run(again, {}));
}

// The driver shows the dialog by mode: the player's officer consulted (0) and the modes that need
// nobody's answer (2, 5) go on without it; the player ordering (8) gets it.
TEST_F(KaijuuDlg, OnlyTheModesThatAskThePlayerOpenTheDialog) {
    int opened = 0;
    InstallEnvoyDialogDouble([&opened](std::string_view name, void*) {
        opened += name == "CCmdKaijuuDlgBase" ? 1 : 0;
        return false;
    });
    const struct {
        int mode;
        int dialogs;
    } kCases[] = {{0, 0}, {2, 0}, {5, 0}, {8, 1}};
    for (const auto& k : kCases) {
        CCmdKaijuuExec exec = Order();
        exec.mode = k.mode;
        opened = 0;
        (void)exec.Run();
        EXPECT_EQ(opened, k.dialogs) << "mode " << k.mode;
    }
    InstallEnvoyDialogDouble(nullptr);
}

TEST_F(KaijuuDlg, AnEnvoyWhoseHomeCityCannotPayStandsUnchosen) {
    CCmdKaijuuExec exec = Order();
    // Every envoy of Xuchang's: 5 visits cost 1500 at a gain of 8 and more.
    world.City(W::kXuchang).kin = 299;
    const SPoints at = Probe(exec);
    ASSERT_FALSE(at.entries.empty());
    int disabled = 0;
    for (const auto& e : at.entries) {
        const CBushou* o = FindBushou(e.key);
        ASSERT_NE(o, nullptr);
        const bool poor = ReadCityId(o->cityId) == W::kXuchang;
        EXPECT_EQ(e.enabled, poor ? 0 : 1) << e.key;
        EXPECT_EQ(e.cost, 300 * exec.GetVisits(e.key)) << "the row shows the gold his visits cost";
        disabled += poor ? 1 : 0;
    }
    EXPECT_GT(disabled, 0);
    // Resting on a card writes nothing into the candidate; a card that cannot pay says why.
    const int visits = exec.visits;
    const int envoy = exec.envoyId;
    const std::vector<PopupPass> rest = {at.firstCard.front(), at.firstCard.front(), at.firstCard.front()};
    EXPECT_FALSE(Run(exec, Then(rest, at.cancel)));
    EXPECT_EQ(exec.visits, visits);
    EXPECT_EQ(exec.envoyId, envoy);
    const std::vector<std::string> hints = Recorded("CCmdKaijuuDlgBase hint");
    const bool poorFirst = at.entries.front().enabled == 0;
    EXPECT_EQ(std::count(hints.begin(), hints.end(), "CCmdKaijuuDlgBase hint 10980"), poorFirst ? 1 : 0);
}

}  // namespace
}  // namespace zorel::test
