// The army composition dialog over a copy of Cao's sortie from Xuchang: the even share of the
// soldiers, the army-wide buttons closed when the city cannot give each unit 1000, a new leader
// capping his unit, the siege list's none entry, a unit left without officers, a view that
// changes nothing, the warnings of the plan's checks and OK only while every army passes. The
// choosers' lists are answered by a script.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "command/sortie_plan.h"
#include "dialogs/hensei_dlg.h"
#include "lists/hensei_choosers.h"
#include "rules/bonds.h"
#include "rules/bushou_values.h"
#include "rules/city_troop_types.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "tests/support/record_list_player.h"

namespace zorel::test {
namespace {

using W = World;

class HenseiDlg : public ForceDlgRunTest {
protected:
    HenseiDlg() : ForceDlgRunTest({{10624, 10670}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        for (const int c : {W::kXuchang, W::kChenliu}) {
            CCity& city = world.City(c);
            city.kin = 100000;
            city.hyourou = 100000;
            city.heiJinkou = 10000;
        }
        CHeika& spear = world.Game().heikas[0];
        spear.id = 0;
        spear.attr[0] = 9;  // a kind the cities' discount leaves alone
        spear.valueD = 10;  // gold per hundred soldiers
        plan = std::make_unique<CCmdShutsujinParam>();
        plan->actingOfficer = W::kCao;
        plan->Refresh();
        ASSERT_EQ(plan->decider, W::kCao);
        Army(0).baseCity = W::kXuchang;
        savedAnswer_ = GetHenseiChooserAnswer();
        InstallHenseiChooserAnswer([this](const SHenseiChooserRequest& request, std::vector<int>* chosen) {
            requests.push_back(request);
            if (answers.empty()) return false;
            *chosen = answers.front();
            answers.erase(answers.begin());
            return true;
        });
    }
    void TearDown() override {
        if (open) dialog.Close();
        InstallHenseiChooserAnswer(savedAnswer_);
        ForceDlgRunTest::TearDown();
    }

    CCmdShutsujinArmy& Army(int i) { return plan->armies[static_cast<std::size_t>(i)]; }
    void PutUnit(int army, int slot, int leader, int troops) {
        CButai& u = Army(army).units[static_cast<std::size_t>(slot)];
        u.bushouId = {static_cast<std::int16_t>(leader), -1, -1};
        u.troops = static_cast<std::uint16_t>(troops);
        u.heikaId = 0;
        u.cityId = static_cast<std::uint8_t>(Army(army).baseCity);
    }
    void OpenDialog(int army = 0) {
        dialog.SetCandidate(plan.get());
        dialog.SetArmyIndex(army);
        dialog.Open();
        open = true;
    }
    int Troops(int army, int slot) { return Army(army).units[static_cast<std::size_t>(slot)].troops; }

    std::unique_ptr<CCmdShutsujinParam> plan;
    CCmdHenseiDlgBase dialog;
    bool open = false;
    std::vector<SHenseiChooserRequest> requests;
    HenseiChooserAnswer savedAnswer_;
    std::vector<std::vector<int>> answers;
};

TEST_F(HenseiDlg, TheEvenShareGivesTheLastUnitWhatIsLeft) {
    for (int i = 0; i < 3; ++i) {
        PutUnit(0, i, W::kCao + i, 1000);
        ASSERT_GE(GetBushouTroopCapacityById(static_cast<std::uint32_t>(W::kCao + i)), 3400);
    }
    OpenDialog();
    dialog.OnDistributeSoldiers();
    std::vector<int> troops;
    for (int i = 0; i < 3; ++i) troops.push_back(Troops(0, i));
    std::sort(troops.begin(), troops.end());
    EXPECT_EQ(troops, (std::vector<int>{3300, 3300, 3400}));
}

TEST_F(HenseiDlg, TooFewSoldiersForAThousandEachCloseTheSoldierButtons) {
    world.City(W::kXuchang).heiJinkou = 4000;
    for (int i = 0; i < 5; ++i) PutUnit(0, i, W::kCao + i, 500);
    OpenDialog();
    for (const int b : {CCmdHenseiDlgBase::kSoldiersAll, CCmdHenseiDlgBase::kDistribute}) {
        EXPECT_FALSE(dialog.armyButtons[static_cast<std::size_t>(b)].IsEnabled()) << b;
        EXPECT_EQ(dialog.reasons[static_cast<std::size_t>(b)], 10660) << b;
    }
    EXPECT_TRUE(dialog.armyButtons[CCmdHenseiDlgBase::kTroopTypeAll].IsEnabled());
    // With no unit every army-wide button names the missing unit.
    for (int i = 0; i < 5; ++i) Army(0).units[static_cast<std::size_t>(i)].bushouId[0] = -1;
    dialog.Refresh(5);
    EXPECT_FALSE(dialog.armyButtons[CCmdHenseiDlgBase::kLeaders].IsEnabled());
    EXPECT_EQ(dialog.reasons[CCmdHenseiDlgBase::kLeaders], 10659);
}

TEST_F(HenseiDlg, ANewLeaderCapsHisUnitAndTheSameLeaderLeavesItAlone) {
    const int cap = GetBushouTroopCapacityById(W::kXun);
    ASSERT_GT(cap, 0);
    ASSERT_LT(cap + 2000, 30000);
    PutUnit(0, 0, W::kCao, cap + 2000);
    OpenDialog();
    answers = {{W::kCao, W::kXun}};
    dialog.ChooseUnitOfficersAt(0);
    EXPECT_EQ(Troops(0, 0), cap + 2000);
    EXPECT_EQ(Army(0).units[0].bushouId[1], W::kXun);
    answers = {{W::kXun}};
    dialog.ChooseUnitOfficersAt(0);
    EXPECT_EQ(Army(0).units[0].bushouId[0], W::kXun);
    EXPECT_EQ(Troops(0, 0), cap);
    // The unit's own officers lead the rows, ticked.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().rows.front(), W::kCao);
    EXPECT_EQ(requests.back().ticked, (std::vector<int>{W::kCao, W::kXun}));
    EXPECT_EQ(requests.back().maxTicks, 3);
}

TEST_F(HenseiDlg, NoOfficersLeftClearsTheUnitAndTheNoneWeaponIsStoredAsNone) {
    PutUnit(0, 0, W::kCao, 2000);
    PutUnit(0, 1, W::kXun, 2000);
    Army(0).units[0].heikaId2 = 5;
    OpenDialog();
    answers = {{39}};
    dialog.ChooseUnitSiegeAt(0);
    EXPECT_EQ(Army(0).units[0].heikaId2, 0xFF);
    EXPECT_EQ(requests.back().rows.back(), 39);
    answers = {{}};
    dialog.ChooseUnitOfficersAt(0);
    // The cleared unit goes; the other moves up.
    EXPECT_EQ(plan->CountArmyUnits(0), 1);
    EXPECT_EQ(Army(0).units[0].bushouId[0], W::kXun);
}

TEST_F(HenseiDlg, AViewShowsTheUnitsOwnValuesAndChangesNothing) {
    PutUnit(0, 0, W::kCao, 2000);
    Army(0).units[0].heikaId2 = 5;
    plan->fixedPlan = true;
    OpenDialog();
    EXPECT_FALSE(dialog.okButton.IsVisible());
    EXPECT_FALSE(dialog.armyButtons[CCmdHenseiDlgBase::kLeaders].IsVisible());
    answers = {{39}, {W::kXun}, {7}};
    dialog.ChooseUnitSiegeAt(0);
    dialog.ChooseUnitOfficersAt(0);
    dialog.ChooseUnitTroopTypeAt(0);
    dialog.DismissUnitAt(0);
    dialog.OnDistributeSoldiers();
    EXPECT_EQ(Army(0).units[0].heikaId2, 5);
    EXPECT_EQ(Army(0).units[0].bushouId[0], W::kCao);
    EXPECT_EQ(Army(0).units[0].heikaId, 0);
    EXPECT_EQ(Troops(0, 0), 2000);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[0].view);
    EXPECT_EQ(requests[0].rows, (std::vector<int>{5}));
    EXPECT_EQ(requests[1].rows, (std::vector<int>{W::kCao}));
}

// The first failing army names its reason on OK, and OK opens only once every army passes.
TEST_F(HenseiDlg, TheWarningsFollowTheChecksAndOkWaitsForEveryArmy) {
    enum Spoil { kNoDays, kNoFood, kNoGold, kNoUnit, kNoSoldiers };
    struct Case {
        const char* name;
        Spoil spoil;
        const char* warning;
    };
    const Case cases[] = {
        {"no days", kNoDays, "M10663"},   {"no food", kNoFood, "M10667"},         {"no gold", kNoGold, "M10666"},
        {"no unit", kNoUnit, "M10664"},   {"no soldiers", kNoSoldiers, "M10665"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int city : {W::kXuchang, W::kChenliu}) {
            world.City(city).kin = 100000;
            world.City(city).hyourou = 100000;
        }
        for (int a = 0; a < 2; ++a) {
            Army(a).Reset();
            Army(a).baseCity = a == 0 ? W::kXuchang : W::kChenliu;
            PutUnit(a, 0, a == 0 ? W::kCao : W::kCaoRen, 2000);
            Army(a).provisionsDays = 60;
        }
        Army(0).units[0].heikaId2 = 0xFF;
        Army(1).units[0].heikaId2 = 0xFF;
        if (!open) OpenDialog();
        dialog.Refresh(5);
        EXPECT_TRUE(dialog.okButton.IsEnabled());
        EXPECT_STREQ(dialog.Warning(), "");
        switch (c.spoil) {
            case kNoDays: Army(1).provisionsDays = 0; break;
            case kNoFood: world.City(W::kChenliu).hyourou = 0; break;
            case kNoGold: world.City(W::kChenliu).kin = 0; break;
            case kNoUnit: Army(1).units[0].bushouId[0] = -1; break;
            case kNoSoldiers: Army(1).units[0].troops = 0; break;
        }
        dialog.Refresh(5);
        EXPECT_FALSE(dialog.okButton.IsEnabled());
        EXPECT_STREQ(dialog.Warning(), c.warning);
    }
}

// The soldiers button opens only on more than 999 spare soldiers (the base city's, the unit's own
// and none of the army's others): 999 closes it with message 10660.
TEST_F(HenseiDlg, TheSoldiersButtonNeedsMoreThan999SpareSoldiers) {
    PutUnit(0, 0, W::kCao, 2000);
    world.City(W::kXuchang).heiJinkou = 0;
    OpenDialog();
    const int base = GetHenseiUnitSpare(*plan, 0, Army(0).units[0]);
    for (const int spare : {998, 999, 1000, 5000}) {
        SCOPED_TRACE(spare);
        world.City(W::kXuchang).heiJinkou = spare - base;
        dialog.Refresh(5);
        ASSERT_EQ(GetHenseiUnitSpare(*plan, 0, Army(0).units[0]), spare);
        EXPECT_EQ(dialog.panels[0].buttons[CHenseiUnitPanel::kSoldiers].IsEnabled(), spare > 999);
        EXPECT_EQ(dialog.panels[0].reasons[CHenseiUnitPanel::kSoldiers], spare > 999 ? 0 : 10660);
    }
}

// The panel's marks: a deputy's ring only for a bond below 100 and only once the counter has passed
// his face's delay (2 for the first deputy, 4 for the second), the commander's mark only for the
// army's commander from counter 2 on, growing from twice its size to its own, and the away mark on
// each officer who stands outside the base city.
TEST_F(HenseiDlg, TheUnitPanelsMarksFollowTheBondsTheCommandAndTheBaseCity) {
    PutUnit(0, 0, W::kCao, 2000);
    PutUnit(0, 1, W::kXun, 2000);
    CButai& unit = Army(0).units[1];
    unit.bushouId[1] = static_cast<std::int16_t>(W::kLi);
    unit.bushouId[2] = static_cast<std::int16_t>(W::kBian);
    ASSERT_EQ(GetBushouKizunaIdById(W::kXun, W::kLi), -1);
    ASSERT_EQ(GetBushouKizunaIdById(W::kXun, W::kBian), -1);
    CBushou& leader = world.Officer(W::kXun);
    leader.kizunaPartnerId[0] = static_cast<std::int16_t>(W::kBian);
    leader.kizunaId[0] = 10;
    OpenDialog();
    CHenseiUnitPanel& panel = dialog.panels[1];
    ASSERT_EQ(panel.unit, &unit);
    struct Case {
        int counter;
        bool firstRing;
        bool secondRing;
    };
    // Only the second deputy has a bond with the leader.
    for (const Case c : {Case{2, false, false}, Case{3, false, false}, Case{4, false, false}, Case{5, false, true},
                         Case{40, false, true}}) {
        SCOPED_TRACE(c.counter);
        panel.counter = c.counter;
        EXPECT_EQ(panel.ShowsBondRing(1), c.firstRing);
        EXPECT_EQ(panel.ShowsBondRing(2), c.secondRing);
    }
    // The first deputy's ring comes after his delay of 2.
    leader.kizunaPartnerId[1] = static_cast<std::int16_t>(W::kLi);
    leader.kizunaId[1] = 99;
    for (const int counter : {2, 3}) {
        panel.counter = counter;
        EXPECT_EQ(panel.ShowsBondRing(1), counter > 2) << counter;
    }
    // A bond of 100 or more is no bond.
    leader.kizunaId[1] = 100;
    EXPECT_FALSE(panel.ShowsBondRing(1));
    EXPECT_FALSE(panel.ShowsBondRing(0));

    // The commander's mark: the first panel's leader commands the army.
    CHenseiUnitPanel& first = dialog.panels[0];
    EXPECT_TRUE(first.leaderIsCommander);
    EXPECT_FALSE(panel.leaderIsCommander);
    for (const int counter : {0, 1, 2, 9, 16, 30}) {
        SCOPED_TRACE(counter);
        first.counter = panel.counter = counter;
        EXPECT_EQ(first.ShowsCommanderMark(), counter > 1);
        EXPECT_FALSE(panel.ShowsCommanderMark());
        if (counter < 2) continue;
        const float grown = std::min(counter - 2, 14) / 14.0f;
        EXPECT_FLOAT_EQ(first.CommanderMarkAlpha(), grown);
        EXPECT_FLOAT_EQ(first.CommanderMarkScale(), 2.0f - grown);
    }

    // The away mark: Li stands in Chenliu, away from the army's base in Xuchang.
    world.Officer(W::kLi).presentCityId = static_cast<decltype(CBushou::presentCityId)>(W::kChenliu);
    EXPECT_FALSE(panel.IsOfficerAway(0));
    EXPECT_TRUE(panel.IsOfficerAway(1));
    EXPECT_FALSE(panel.IsOfficerAway(2));
    Army(0).baseCity = W::kChenliu;
    EXPECT_TRUE(panel.IsOfficerAway(0));
    EXPECT_FALSE(panel.IsOfficerAway(1));
}

// A leader who can lead fewer than 1000 would give the pad a top below its bottom: the button is
// closed instead.
TEST_F(HenseiDlg, ALimitBelowAThousandClosesTheSoldierButton) {
    PutUnit(0, 0, W::kCao, 2000);
    PutUnit(0, 1, W::kWander, 0);
    ASSERT_LT(GetBushouTroopCapacityById(W::kWander), 1000);
    OpenDialog();
    const CHenseiButton& soldiers = dialog.panels[1].buttons[CHenseiUnitPanel::kSoldiers];
    EXPECT_FALSE(soldiers.IsEnabled());
    EXPECT_EQ(dialog.panels[1].reasons[CHenseiUnitPanel::kSoldiers], 10660);
    EXPECT_TRUE(dialog.panels[0].buttons[CHenseiUnitPanel::kSoldiers].IsEnabled());
    // A panel without a unit shows its buttons closed with the missing unit as their reason.
    const CHenseiUnitPanel& empty = dialog.panels[3];
    EXPECT_EQ(empty.unit, nullptr);
    EXPECT_EQ(empty.reasons[CHenseiUnitPanel::kTroopType], 10659);
}

// With no answer installed the choosers run the real lists: the organisation list shows the rows,
// ticks and locks the dialog built (as its answer saw them) and confirming the ticks as they stand
// keeps the unit; the troop-type list opens on its tabs 2, 0 and 1 and the clicked row becomes the
// unit's type.
TEST_F(HenseiDlg, TheChoosersRunTheRealListsAndTakeWhatIsClickedThere) {
    CGame& game = world.Game();
    for (const int id : {3, 4}) {
        CHeika& type = game.heikas[static_cast<std::size_t>(id)];
        type.id = static_cast<std::uint8_t>(id);
        type.attr[0] = 0;
        type.valueB = 0;
        type.codeA = 0;
        type.codeB = 0;
    }
    PutUnit(0, 0, W::kCao, 2000);
    OpenDialog();
    dialog.ChooseUnitOfficersAt(0);
    ASSERT_EQ(requests.size(), 1u);
    const SHenseiChooserRequest asked = requests[0];
    InstallHenseiChooserAnswer(nullptr);
    {
        ScopedRecordListPlayer<CIchiranHenseiList> player;
        player.Check({{true, {0}}});
        dialog.ChooseUnitOfficersAt(0);
        ASSERT_EQ(player.runs.size(), 1u);
        const RecordListRun& run = player.runs[0];
        EXPECT_EQ(run.mode, kIchiranModeCheck);
        EXPECT_EQ(run.shown, asked.rows);
        EXPECT_EQ(run.ticked, asked.ticked);
        EXPECT_EQ(run.locked, asked.unselectable);
    }
    EXPECT_EQ(Army(0).units[0].bushouId[0], W::kCao);

    std::vector<const CHeika*> types;
    (void)ListCityHeika(&world.City(W::kXuchang), &types);
    ASSERT_GE(types.size(), 2u);
    {
        ScopedRecordListPlayer<CIchiranHeikaList> player;
        player.Choose({static_cast<int>(types.size()) - 1});
        dialog.ChooseUnitTroopTypeAt(0);
        ASSERT_EQ(player.runs.size(), 1u);
        EXPECT_EQ(player.runs[0].mode, kIchiranModeSingle);
        EXPECT_EQ(player.runs[0].tabs, (std::vector<int>{2, 0, 1}));
        ASSERT_FALSE(player.runs[0].shown.empty());
        EXPECT_NE(player.runs[0].shown.back(), 0);
        EXPECT_EQ(Army(0).units[0].heikaId, player.runs[0].shown.back());
    }
}

TEST_F(HenseiDlg, TheControlIdsNameTheirPanel) {
    EXPECT_EQ(HenseiPanelOfControl(556 + 13), 0);
    EXPECT_EQ(HenseiPanelOfControl(579 + 19), 1);
    EXPECT_EQ(HenseiPanelOfControl(648 + 16), 4);
    EXPECT_EQ(HenseiPanelOfControl(671), -1);
    EXPECT_EQ(HenseiPanelOfControl(500), -1);
    // Each panel draws its leader's wide face from a medium-face slot of its own (8-13), so five
    // leaders on screen never take each other's picture.
    std::set<int> slots;
    for (int k = 0; k < kHenseiPanelCount; ++k) {
        CHenseiUnitPanel panel;
        panel.index = k;
        const int slot = panel.LeaderFaceSlot();
        EXPECT_GE(slot, 8) << k;
        EXPECT_LE(slot, 13) << k;
        slots.insert(slot);
    }
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(kHenseiPanelCount));
}

TEST_F(HenseiDlg, TheArrowsStepThroughThePlannedArmiesAndTheSliderSetsTheirDays) {
    Army(1).baseCity = W::kChenliu;
    Army(2).baseCity = W::kXuchang;
    for (int a = 0; a < 3; ++a) PutUnit(a, 0, W::kCao + a, 1000);
    Army(1).provisionsDays = 60;
    OpenDialog();
    struct Case {
        int army;
        bool prev;
        bool next;
    };
    for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
        SCOPED_TRACE(c.army);
        ASSERT_EQ(dialog.ArmyIndex(), c.army);
        EXPECT_EQ(dialog.prevButton.IsEnabled(), c.prev);
        EXPECT_EQ(dialog.nextButton.IsEnabled(), c.next);
        if (c.army == 1) {
            EXPECT_EQ(dialog.daysSlider.value, 1) << "60 days: the second position";
        }
        dialog.OnNextArmy();
    }
    EXPECT_EQ(dialog.ArmyIndex(), 2) << "not beyond the last planned army";
    dialog.OnPrevArmy();
    EXPECT_EQ(dialog.ArmyIndex(), 1);

    // Positions 0 to 3 give 30, 60, 90 and 120 days to the army shown.
    for (const int position : {0, 1, 2, 3}) {
        dialog.daysSlider.value = position;
        dialog.Update();
        EXPECT_EQ(Army(1).provisionsDays, (position + 1) * 30) << position;
    }
    dialog.Close();
    open = false;

    // One army, fresh from a reset: both arrows off, and its 90 days stand at the third place.
    Army(0).Reset();
    Army(0).baseCity = W::kXuchang;
    PutUnit(0, 0, W::kCao, 1000);
    Army(1).Reset();
    Army(2).Reset();
    OpenDialog();
    EXPECT_FALSE(dialog.prevButton.IsEnabled());
    EXPECT_FALSE(dialog.nextButton.IsEnabled());
    EXPECT_EQ(Army(0).provisionsDays, 90);
    EXPECT_EQ(dialog.daysSlider.value, 2);
}

}  // namespace
}  // namespace zorel::test
