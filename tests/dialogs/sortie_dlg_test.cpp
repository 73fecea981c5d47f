// The sortie dialog's steps over Cao's own sortie from his cities: who the player is in the
// sortie, the refused proposal's pause by the proposer's post group (held at the counter's last
// day), a base pick that opens the composition over a copy taken back only on OK, the way back
// to the target step, a removed army closing the gap, the plates' question, and the routes.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <vector>

#include "command/sortie_exec.h"
#include "data/game.h"
#include "dialogs/hensei_dlg.h"
#include "dialogs/sortie_dlg.h"
#include "rules/command_state.h"
#include "march/target_func.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

using W = World;

class SortieDlg : public ForceDlgRunTest {
protected:
    SortieDlg() : ForceDlgRunTest({{10624, 10680}, {13633, 13634}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        exec = std::make_unique<CCmdShutsujinExec>();
        exec->actingOfficer = W::kCao;
        exec->Refresh();
        exec->target.SetCity(&world.City(W::kXinye));
        dialog = std::make_unique<CCmdShutsujinDlgBase>();
        dialog->SetCandidate(exec.get());
        InstallHenseiDialogDouble([this](CCmdShutsujinParam& copy, int army) {
            armiesOpened.push_back(army);
            copy.armies[static_cast<std::size_t>(army)].provisionsDays = 120;
            return answerOk;
        });
    }
    void TearDown() override {
        InstallHenseiDialogDouble(nullptr);
        dialog.reset();
        exec.reset();
        ForceDlgRunTest::TearDown();
    }
    void Plan(int slot, int city) {
        CCmdShutsujinArmy& army = exec->armies[static_cast<std::size_t>(slot)];
        army.baseCity = city;
        army.units[0].bushouId = {static_cast<std::int16_t>(W::kCao + slot), -1, -1};
        army.units[0].troops = 1000;
        army.Recalc();
    }

    std::unique_ptr<CCmdShutsujinExec> exec;
    std::unique_ptr<CCmdShutsujinDlgBase> dialog;
    std::vector<int> armiesOpened;
    bool answerOk = true;
};

TEST_F(SortieDlg, ThePlayersPlaceInTheSortieChoosesTheSituation) {
    EXPECT_EQ(dialog->Situation(), ESortieSituation::kOwnOrder);
    EXPECT_TRUE(dialog->IsEditable());
    exec->actingOfficer = W::kXun;
    exec->superior = exec->decider = W::kCao;
    EXPECT_EQ(dialog->Situation(), ESortieSituation::kProposalFrom);
    exec->actingOfficer = W::kCao;
    exec->superior = exec->decider = W::kXun;
    EXPECT_EQ(dialog->Situation(), ESortieSituation::kProposalUp);
    EXPECT_FALSE(dialog->IsEditable());
    exec->actingOfficer = W::kLiu;
    exec->superior = exec->decider = W::kGuan;
    EXPECT_EQ(dialog->Situation(), ESortieSituation::kView);
    EXPECT_EQ(GetOpenSortieDlg(), dialog.get());
    dialog.reset();
    EXPECT_EQ(GetOpenSortieDlg(), nullptr);
}

// The pause is today + 90 for the post group; near the counter's end it holds at 65535 rather
// than being left unset, so that the officer does not propose again at once.
TEST_F(SortieDlg, ARefusedProposalPausesThePostGroup) {
    struct Case {
        int post;
        int seat;  // -1: no pause
    };
    const Case cases[] = {{1, 0}, {5, 0}, {9, 0}, {2, 1}, {6, 1}, {10, 1}, {3, 2}, {7, 2}, {11, 2}, {12, 3}, {4, -1}, {8, -1}, {0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.post);
        for (int s = 0; s < 4; ++s) SetPlayerNextLetterDay(s, 0);
        StampRefusedSortieProposal(c.post);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(GetPlayerNextLetterDay(s), s == c.seat ? 190 : 0) << s;
    }
    world.SetDay(65500);
    StampRefusedSortieProposal(1);
    EXPECT_EQ(GetPlayerNextLetterDay(0), 65535);
}

TEST_F(SortieDlg, ABasePickComposesOnACopyTakenBackOnlyOnOk) {
    Plan(0, W::kXuchang);
    // A new base takes the first free plan; OK writes the copy back.
    EXPECT_TRUE(dialog->OpenCompositionForCity(W::kChenliu));
    EXPECT_EQ(armiesOpened, (std::vector<int>{1}));
    EXPECT_EQ(exec->armies[1].baseCity, W::kChenliu);
    EXPECT_EQ(exec->armies[1].provisionsDays, 120);
    // The back button leaves the plan as it was.
    answerOk = false;
    EXPECT_FALSE(dialog->OpenCompositionForCity(W::kXuchang));
    EXPECT_EQ(armiesOpened.back(), 0);
    EXPECT_NE(exec->armies[0].provisionsDays, 120);
    EXPECT_FALSE(dialog->OpenCompositionForCity(W::kPuyang));
    EXPECT_LT(exec->armies[2].baseCity, 0);
    // A fixed plan opens its own armies only.
    exec->fixedPlan = true;
    const std::size_t opened = armiesOpened.size();
    EXPECT_FALSE(dialog->OpenCompositionForCity(W::kPuyang));
    EXPECT_EQ(armiesOpened.size(), opened);
    EXPECT_FALSE(dialog->OpenCompositionForCity(70));
}

TEST_F(SortieDlg, BackToTheTargetClearsEveryBaseAndTheWaypoint) {
    Plan(0, W::kXuchang);
    Plan(1, W::kChenliu);
    exec->meetingNode = W::kPuyang;
    EXPECT_TRUE(dialog->OnBackToTarget());
    EXPECT_TRUE(dialog->EndFlag());
    EXPECT_EQ(dialog->PlannedArmies(), 0);
    EXPECT_EQ(exec->meetingNode, -1);
    // Disabled, the button does nothing.
    Plan(0, W::kXuchang);
    dialog->buttonSets[1].buttons[1].SetEnabled(false);
    EXPECT_FALSE(dialog->OnBackToTarget());
    EXPECT_EQ(dialog->PlannedArmies(), 1);
}

TEST_F(SortieDlg, ARemovedArmyLeavesNoGapAndThePlatesAskTheirCity) {
    Plan(0, W::kXuchang);
    Plan(1, W::kChenliu);
    Plan(2, W::kPuyang);
    SSortieCityInfo info;
    bool editable = false;
    ASSERT_TRUE(dialog->GetCityInfo(W::kChenliu, &info, &editable));
    EXPECT_TRUE(editable);
    EXPECT_EQ(info.soldiers, 1000);
    EXPECT_EQ(info.commanderId, W::kXun);
    dialog->RemoveArmy(W::kChenliu);
    EXPECT_EQ(exec->armies[0].baseCity, W::kXuchang);
    EXPECT_EQ(exec->armies[1].baseCity, W::kPuyang);
    EXPECT_LT(exec->armies[2].baseCity, 0);
    EXPECT_FALSE(dialog->GetCityInfo(W::kChenliu, &info, &editable));
    EXPECT_FALSE(editable);
    exec->fixedPlan = true;
    ASSERT_TRUE(dialog->GetCityInfo(W::kXuchang, &info, &editable));
    EXPECT_FALSE(editable);
    dialog->RemoveArmy(W::kXuchang);
    EXPECT_EQ(exec->armies[0].baseCity, W::kXuchang);
}

// The plates reach the plan only through the link the open dialog fills; closed, it is empty.
TEST_F(SortieDlg, TheOpenDialogAnswersThePlatesThroughItsLinkUntilItCloses) {
    Plan(0, W::kXuchang);
    Plan(1, W::kChenliu);
    const SSortieDialogLink& link = GetSortieDialogLink();
    EXPECT_FALSE(link.IsOpen());
    dialog->Open();
    ASSERT_TRUE(link.IsOpen());
    SSortieCityInfo info;
    bool editable = false;
    ASSERT_TRUE(link.cityInfo(W::kChenliu, &info, &editable));
    EXPECT_EQ(info.commanderId, W::kXun);
    EXPECT_EQ(link.citySoldiers(W::kChenliu), 1000);
    EXPECT_EQ(link.citySoldiers(W::kPuyang), 0);
    link.removeArmy(W::kXuchang);
    EXPECT_EQ(exec->armies[0].baseCity, W::kChenliu);
    dialog->Close();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.removeArmy || link.openComposition || link.citySoldiers || link.acceptMusterPoint);
}

TEST_F(SortieDlg, TheRoutesLeaveOutAWaypointThatIsTheArmysOwnBase) {
    Plan(0, W::kXuchang);
    Plan(1, W::kChenliu);
    exec->meetingNode = W::kChenliu;
    const auto place = [](int index) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(index))); };
    CStageArrows& arrows = GetStage().arrows;
    dialog->DrawSortieRoutes();
    ASSERT_EQ(arrows.plannedRoutes.size(), 2u);
    EXPECT_TRUE(arrows.plannedRoutes[0].from == place(W::kXuchang));
    EXPECT_EQ(arrows.plannedRoutes[0].along, (std::vector<STargetRef>{place(W::kChenliu), exec->target}));
    EXPECT_TRUE(arrows.plannedRoutes[1].from == place(W::kChenliu));
    EXPECT_EQ(arrows.plannedRoutes[1].along, (std::vector<STargetRef>{exec->target})) << "its own base is no waypoint";
    // Drawn again, the routes are replaced, not added to.
    dialog->DrawSortieRoutes();
    EXPECT_EQ(arrows.plannedRoutes.size(), 2u);
    exec->target.Clear();
    dialog->DrawSortieRoutes();
    EXPECT_TRUE(arrows.plannedRoutes.empty());
    // The dialog's close takes its routes off the map.
    exec->target.SetCity(&world.City(W::kXinye));
    dialog->Open();
    dialog->DrawSortieRoutes();
    ASSERT_EQ(arrows.plannedRoutes.size(), 2u);
    dialog->Close();
    EXPECT_TRUE(arrows.plannedRoutes.empty());
}

// Run as the player runs it: the map goes to the whole-map overview at once, with the given
// target's marker up, and each step puts the map screen in its own selection kind (9 the target,
// 10 the armies, 11 the waypoint), so that the plates show what that step needs; the picked
// waypoint gets its marker, whose click gives the waypoint up; the dialog leaves the map as it
// found it.
TEST_F(SortieDlg, EachStepSetsTheMapUpForItsPicks) {
    dialog.reset();
    Plan(0, W::kXuchang);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CCmdShutsujinDlgBase* d = nullptr;
    struct Seen {
        int kind = -1;
        int zoom = -1;
        bool targetMarker = false;
        bool musterMarker = false;
        int waypoint = -2;
        bool waypointBack = false;
        bool waypointFirst = true;
    };
    std::vector<Seen> seen;
    const auto look = [&] {
        seen.push_back({screen.m_ScreenMode, GetStage().cameraCtrl.ZoomLevel(), screen.m_SortieTargetWin.IsVisible(),
                         screen.m_MusterTargetWin.IsVisible(), exec->meetingNode, d->buttonSets[2].buttons[1].IsVisible(),
                         d->buttonSets[2].buttons[0].IsVisible()});
    };
    const auto press = [](CCmnControl& control) { GetWindowLayers().activated = &control; };
    int waypoint = -1;
    const PopupPass rest{{5, 5, 0}};
    std::vector<PopupPass> script = {
        // 0: the target step over the overview, the given target marked.
        {rest.input, false, look},
        {rest.input, false, [&] { press(d->buttonSets[0].buttons[0]); }},
        // 2: the army step.
        {rest.input, false, look},
        {rest.input, false, [&] { press(d->outline.buttons[1]); }},
        // 4: the waypoint step; a place offered is picked on the map.
        {rest.input, false, look},
        {rest.input, false, [&] {
             ASSERT_FALSE(GetSortiePlaceList().empty());
             waypoint = GetSortiePlaceList().front().Index();
             screen.AddClickedTarget(GetSortiePlaceList().front());
         }},
        // 6: back in the army step with the waypoint marked; its marker's click gives it up.
        {rest.input, false, look},
        {rest.input, false, [&] { screen.m_MusterTargetWin.Click(); }},
        {rest.input, false, look},
        // The confirm: no officer of the army holds a letter, so nothing is asked.
        {rest.input, false, [&] { press(d->buttonSets[1].buttons[0]); }},
    };
    EXPECT_TRUE(RunScripted<CCmdShutsujinDlgBase>(*exec, script, [&](CCmdShutsujinDlgBase& open) { d = &open; }));
    ASSERT_EQ(seen.size(), 5u);
    const int kinds[] = {kSortieKindTarget, kSortieKindArmies, kSortieKindWaypoint, kSortieKindArmies, kSortieKindArmies};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].kind, kinds[i]);
        EXPECT_EQ(seen[i].zoom, kOverviewZoomLevel);
        EXPECT_TRUE(seen[i].targetMarker);
    }
    ASSERT_GE(waypoint, 0);
    EXPECT_EQ(seen[2].waypoint, -1);
    EXPECT_TRUE(seen[2].waypointBack) << "the waypoint step's back button";
    EXPECT_FALSE(seen[2].waypointFirst);
    EXPECT_FALSE(seen[3].waypointBack) << "gone with the waypoint step";
    EXPECT_EQ(seen[3].waypoint, waypoint);
    EXPECT_TRUE(seen[3].musterMarker);
    EXPECT_EQ(seen[4].waypoint, -1) << "the marker's click gives the waypoint up";
    EXPECT_FALSE(seen[4].musterMarker);
    EXPECT_EQ(screen.m_ScreenMode, 0);
    EXPECT_FALSE(screen.m_SortieTargetWin.IsVisible());
}

int g_lettersAsked = 0;
bool AnswerLettersYes(const char*) {
    ++g_lettersAsked;
    return true;
}

// The confirm asks about mission letters only when an officer of the armies holds one (an id
// below 3160; -1 is none).
TEST_F(SortieDlg, TheConfirmAsksOnlyWhenAnOfficerHoldsALetter) {
    dialog.reset();
    Plan(0, W::kXuchang);
    InstallYesNoBoxDouble(&AnswerLettersYes);
    struct Case {
        int letter;
        int asked;
    };
    for (const Case c : {Case{-1, 0}, Case{0, 1}, Case{3159, 1}, Case{3160, 0}}) {
        SCOPED_TRACE(c.letter);
        world.Officer(W::kCao).ninmujouId = static_cast<std::int16_t>(c.letter);
        g_lettersAsked = 0;
        CCmdShutsujinDlgBase* d = nullptr;
        const PopupPass rest{{5, 5, 0}};
        const std::vector<PopupPass> script = {
            {rest.input, false, [&] { GetWindowLayers().activated = &d->buttonSets[0].buttons[0]; }},
            {rest.input, false, [&] { GetWindowLayers().activated = &d->buttonSets[1].buttons[0]; }},
        };
        EXPECT_TRUE(RunScripted<CCmdShutsujinDlgBase>(*exec, script, [&](CCmdShutsujinDlgBase& open) { d = &open; }));
        EXPECT_EQ(g_lettersAsked, c.asked);
    }
    world.Officer(W::kCao).ninmujouId = -1;
    InstallYesNoBoxDouble(nullptr);
}

// A sortie planned by another officer (Xun) runs his plan: when the player's officer (Cao) leads
// none of its armies the run ends true at once, with no army step and the plan left open; when he
// is in one, the plan becomes fixed and the army step shows it before the run ends. (Xun finds no
// base city of his own here, so the plan is the one given.)
TEST_F(SortieDlg, APlanWithoutThePlayersOfficerEndsTrueWithoutTheArmyStep) {
    dialog.reset();
    const struct {
        const char* name;
        int slot;  // the army given, led by Cao + slot (-1 none)
        bool armyStep;
    } cases[] = {
        {"no army", -1, false},
        {"an army of another officer", 1, false},
        {"an army of the player's officer", 0, true},
    };
    for (const auto& c : cases) {
        for (CCmdShutsujinArmy& army : exec->armies) army.Reset();
        if (c.slot >= 0) Plan(c.slot, W::kXuchang);
        exec->fixedPlan = false;
        exec->actingOfficer = W::kXun;
        exec->superior = exec->decider = W::kXun;
        int passes = 0;
        CCmdShutsujinDlgBase* d = nullptr;
        const PopupPass rest{{5, 5, 0}};
        const std::vector<PopupPass> script = {
            {rest.input, false, [&] {
                 ++passes;
                 GetWindowLayers().activated = &d->buttonSets[1].buttons[0];
             }},
        };
        EXPECT_TRUE(RunScripted<CCmdShutsujinDlgBase>(*exec, script, [&](CCmdShutsujinDlgBase& open) { d = &open; }))
            << c.name;
        EXPECT_EQ(passes, c.armyStep ? 1 : 0) << c.name;
        EXPECT_EQ(exec->fixedPlan, c.armyStep) << c.name;
        EXPECT_EQ(exec->HasPlayerBushou(), c.armyStep) << c.name;
    }
}

TEST_F(SortieDlg, TheOutlineSumsUpThePlannedArmies) {
    CInfoGunzeiGairyakuButtonSet& outline = dialog->outline;
    outline.SetCandidate(exec.get());
    outline.Setup(16, 516);
    EXPECT_EQ(outline.buttons[0].GetId(), 496);
    EXPECT_EQ(outline.buttons[1].GetId(), 497);
    EXPECT_STREQ(outline.LineValue(2), "g648");  // no army yet
    EXPECT_STREQ(outline.LineValue(3), "g648");
    Plan(0, W::kXuchang);
    Plan(1, W::kChenliu);
    exec->Refresh();
    EXPECT_STREQ(outline.LineValue(2), "2");
    EXPECT_STREQ(outline.LineValue(3), "2000");
    exec->target.Clear();
    EXPECT_STREQ(outline.LineValue(0), "g648");
}

// The sixty plan slots: a new base while every slot is taken is refused with the refusal sound and
// opens nothing; the last slot freed, the same pick plans there.
int g_replanAsked = 0;
bool g_replanAnswer = false;
bool AnswerReplan(const char*) {
    ++g_replanAsked;
    return g_replanAnswer;
}

TEST_F(SortieDlg, ANewBaseNeedsAFreeSlotOfTheSixty) {
    for (int slot = 0; slot < 60; ++slot) Plan(slot, W::kXuchang);
    (void)TakeSoundLog();
    EXPECT_FALSE(dialog->OpenCompositionForCity(W::kChenliu));
    EXPECT_TRUE(armiesOpened.empty());
    const std::vector<std::string> refused = Sounds();
    EXPECT_NE(std::find(refused.begin(), refused.end(), "Se 3"), refused.end());
    EXPECT_EQ(std::count_if(exec->armies.begin(), exec->armies.end(),
                            [](const CCmdShutsujinArmy& a) { return a.baseCity == W::kChenliu; }),
              0);
    exec->armies[59].Reset();
    EXPECT_TRUE(dialog->OpenCompositionForCity(W::kChenliu));
    EXPECT_EQ(armiesOpened, (std::vector<int>{59}));
    EXPECT_EQ(exec->armies[59].baseCity, W::kChenliu);
}

// The outline's automatic plan asks first only when armies are planned, and a no keeps them.
TEST_F(SortieDlg, TheAutomaticPlanAsksBeforeReplacingPlannedArmies) {
    InstallYesNoBoxDouble(&AnswerReplan);
    g_replanAsked = 0;
    g_replanAnswer = false;
    (void)dialog->OnAutoPlan();
    EXPECT_EQ(g_replanAsked, 0) << "nothing planned: no question";
    for (CCmdShutsujinArmy& army : exec->armies) army.Reset();
    Plan(0, W::kPuyang);
    (void)dialog->OnAutoPlan();
    EXPECT_EQ(g_replanAsked, 1);
    EXPECT_EQ(exec->armies[0].baseCity, W::kPuyang) << "no: the plan stays";
    EXPECT_LT(exec->armies[1].baseCity, 0);
    InstallYesNoBoxDouble(nullptr);
}

}  // namespace
}  // namespace zorel::test
