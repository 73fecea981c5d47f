// The transfer proposal's dialog run by scripted input over the standard world: Li, Chenliu's
// key retainer, proposes his own move (himself chosen at once), the destination taken on the map
// first when there are two; the right click goes back to the map, where the same city keeps the
// officer; a cancelled first choice ends the command; a single city opens on the officer and a
// right click there cancels; Xiahou, a corps leader, picks among several officers and another
// city takes his choice back; the player deciding a proposal sees the approving buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/transfer_commands.h"
#include "dialogs/idou_teian_dlg.h"
#include "rules/candidate_lists.h"
#include "rules/record_ids.h"
#include "rules/transfer_rules.h"
#include "tests/dialogs/force_dlg_fixture.h"

namespace zorel::test {
namespace {

using W = World;

class IdouTeianDlg : public ForceDlgRunTest {
protected:
    IdouTeianDlg() : ForceDlgRunTest({{11409, 11427}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        InstallIdouTeianDialogDouble(nullptr);
        InstallOrderCityChoiceDouble([this](const std::vector<CCity*>& cities, int current, int, int value, int) {
            offered.push_back(static_cast<int>(cities.size()));
            currents.push_back(current);
            values.push_back(value);
            if (picks.empty()) return -1;
            const int city = picks.front();
            picks.erase(picks.begin());
            return city;
        });
    }
    void TearDown() override {
        InstallOrderCityChoiceDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    // The proposal as the menu hands it to the driver, the player's officer proposing.
    CCmdIdouTeianExec Proposal(int officer) {
        world.SetPlayer(officer);
        CCmdIdouTeianParam a;
        a.actorId = officer;
        std::vector<CCity*> cities;
        ListBushouCommandCities(cities, officer);
        a.cityList.AssignFrom(cities);
        a.targetCityId = cities.empty() ? -1 : ReadCityId(cities.front()->id);
        a.Refresh();
        CCmdIdouTeianExec b;
        b.CopyFrom(a);
        b.Init();
        b.step = b.cityCount == 1 ? 1 : 0;
        return b;
    }

    bool Run(CCmdIdouTeianExec& c, const std::vector<PopupPass>& script) {
        return RunScripted<CCmdIdouTeianDlgBase>(c, script, [this](CCmdIdouTeianDlgBase& d) {
            steps.push_back(d.Candidate()->step);
        });
    }

    std::vector<int> picks, offered, currents, values, steps;
};

TEST_F(IdouTeianDlg, AnOfficerProposesHisOwnMoveAndTheMapKeepsHimForTheSameCity) {
    CCmdIdouTeianExec p = Proposal(W::kLi);
    ASSERT_EQ(p.mode, 0);
    ASSERT_GE(p.cityCount, 2);
    ASSERT_EQ(p.bushouList.size(), 1u);
    const int city = ReadCityId(p.cityList.front()->id);
    CCmdIdouTeianExec probeCopy;
    probeCopy.CopyFrom(p);
    probeCopy.step = 2;
    probeCopy.targetBushouId = W::kLi;
    std::vector<PopupPass> ok;
    {
        CCmdIdouTeianDlgBase probe;
        probe.SetCandidate(&probeCopy);
        probe.Open();
        ok = ClickOn(probe.buttonSet.buttons[0]);
        probe.DetachControls();
        probe.Close();
        (void)Recorded("");
    }
    picks = {city, city};
    EXPECT_TRUE(Run(p, Then(RightClick(), ok)));
    EXPECT_EQ(p.targetCityId, city);
    EXPECT_EQ(p.targetBushouId, W::kLi) << "he proposes himself, chosen at once; the same city keeps him";
    EXPECT_EQ(currents, (std::vector<int>{-1, city}));
    EXPECT_EQ(values, (std::vector<int>{2, 2}));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), 2);
    EXPECT_FALSE(Recorded("CCmdIdouTeianDlgBase caption 11416").empty());
}

TEST_F(IdouTeianDlg, ACancelledFirstChoiceEndsTheCommandAndOneCityOpensOnTheOfficer) {
    CCmdIdouTeianExec p = Proposal(W::kLi);
    picks.clear();
    EXPECT_FALSE(Run(p, {}));
    EXPECT_EQ(p.targetBushouId, -1);

    // One destination: no map; the right click cancels.
    CCmdIdouTeianExec one = Proposal(W::kLi);
    CCity* only = one.cityList.front();
    one.cityList.clear();
    one.cityList.push_back(only);
    one.Refresh();
    one.step = 1;
    offered.clear();
    EXPECT_FALSE(Run(one, RightClick()));
    EXPECT_TRUE(offered.empty()) << "one city needs no map";
    EXPECT_EQ(steps.front(), 2) << "himself, chosen at once";
}

TEST_F(IdouTeianDlg, ACorpsLeaderPicksAnOfficerAndAnotherCityTakesHimBack) {
    // Where the standard world gives his corps too few cities or officers, he is offered more, as
    // a larger corps would offer him.
    CCmdIdouTeianExec p = Proposal(W::kXiahou);
    for (const int id : {W::kDian, W::kXun})
        if (p.bushouList.size() < 2) p.bushouList.push_back(&world.Officer(id));
    for (const int c : {W::kXuchang, W::kChenliu, W::kPuyang})
        if (p.cityList.size() < 2 && (p.cityList.empty() || ReadCityId(p.cityList.front()->id) != c))
            p.cityList.push_back(&world.City(c));
    p.Refresh();
    p.step = 0;
    ASSERT_GE(p.cityCount, 2);
    CCmdIdouTeianExec copy;
    copy.CopyFrom(p);
    copy.step = 1;
    copy.targetCityId = ReadCityId(p.cityList.front()->id);
    std::vector<PopupPass> card;
    int key = -1;
    {
        CCmdIdouTeianDlgBase probe;
        probe.SetCandidate(&copy);
        probe.Open();
        card = ClickOn(probe.officerList.buttons[CDevOrderOfficerList::kFirstShown]);
        key = probe.officerList.GetEntry(0).key;
        probe.DetachControls();
        probe.Close();
        (void)Recorded("");
    }
    const int first = ReadCityId(p.cityList.front()->id);
    const int second = ReadCityId(p.cityList[1]->id);
    picks = {first, second};
    EXPECT_FALSE(Run(p, Then(card, Then(RightClick(), RightClick()))));
    EXPECT_EQ(p.targetCityId, second);
    EXPECT_EQ(p.targetBushouId, -1) << "another city takes the chosen officer back";
    bool chose = false;
    for (const int s : steps) chose = chose || s == 2;
    EXPECT_TRUE(chose) << key;
}

TEST_F(IdouTeianDlg, ThePlayerDecidingSeesTheApprovingButtons) {
    world.SetPlayer(W::kCao);
    CCmdIdouTeianParam a;
    a.actorId = W::kLi;
    a.targetCityId = W::kXuchang;
    a.targetBushouId = W::kLi;
    std::vector<CCity*> cities;
    ListBushouCommandCities(cities, W::kLi);
    a.cityList.AssignFrom(cities);
    a.Refresh();
    a.Init();
    ASSERT_EQ(a.mode, 1);
    CCmdIdouTeianDlgBase d;
    d.SetCandidate(&a);
    d.Open();
    EXPECT_EQ(d.buttonSet.buttons[0].imageKind, 19);
    EXPECT_EQ(d.buttonSet.buttons[1].imageKind, 16);
    EXPECT_TRUE(d.buttonSet.buttons[0].IsEnabled()) << "the fixed officer stands chosen";
    EXPECT_FALSE(d.chooseButton.IsEnabled());
    d.DetachControls();
    d.Close();
}

}  // namespace
}  // namespace zorel::test
