// The corps re-organisation over the small strategic map: one table of city clicks on the plan
// (a city moved and moved back, the ruler's seat alone, a leader's seat merging its corps on yes
// and not on no, each refusal, the ruler's corps taking any city); the corps badge cut on a whole
// character; the selection run by scripted picks and buttons through the real dialog, its moves
// applied seat last; a discarded plan giving the
// cities back; the filter and the callbacks idle while no re-organisation runs.
#include "dialogs/gundan_hensei_dlg.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "command/command_trace.h"
#include "data/force.h"
#include "data/gundan.h"
#include "march/target_func.h"
#include "screens/command_plans.h"
#include "tests/screens/commands/select_harness.h"
#include "tests/screens/commands/map_dialog_clicks.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

using W = World;

bool g_HenseiTestYes = true;
int g_HenseiTestAsked = 0;
bool HenseiTestAnswer(const char*) {
    ++g_HenseiTestAsked;
    return g_HenseiTestYes;
}

class GundanHenseiDlgTest : public SelectionHarness {
protected:
    void SetUp() override {
        SelectionHarness::SetUp();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)map_.world.Force(W::kWei).gundanList.Add(corps);
        map_.world.SetPlayer(W::kCao);
        InstallYesNoBoxDouble(&HenseiTestAnswer);
        g_HenseiTestYes = true;
        g_HenseiTestAsked = 0;
    }
    void TearDown() override {
        frames_.Stop();
        InstallYesNoBoxDouble(nullptr);
        InstallGundanHenseiDialogDouble(nullptr);
        Screen().m_HenseiPlan.Clear();
        SelectionHarness::TearDown();
    }

    static CCmdGundanHenseiExec Candidate() {
        CCmdGundanHenseiParam a;
        a.actorId = W::kCao;
        a.Refresh();
        CCmdGundanHenseiExec b;
        b.CopyFrom(a);
        b.Init();
        return b;
    }
    static CGundanHenseiPlan& PlanOf(const CCmdGundanHenseiParam& c) {
        CGundanHenseiPlan& plan = Screen().m_HenseiPlan;
        plan.Build(c.cityList.ToVector(), -1);
        return plan;
    }
    static int Planned(const CGundanHenseiPlan& plan, int city) {
        GundanCityEntry e;
        return plan.FindCity(&e, city) ? e.plannedSlot : -1;
    }
    static STargetRef Place(int city) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(city))); }

    MapDialogClicks frames_{[] { return GetOpenGundanHenseiStage() != nullptr; }};
};

TEST_F(GundanHenseiDlgTest, EachCityClickFollowsTheSeatRules) {
    using E = EHenseiClick;
    struct Click {
        int city;
        int slot;
        bool yes = true;  // the merge question's answer
    };
    const struct {
        const char* name;
        std::vector<Click> before;
        Click click;
        E result;
        bool asked;
        std::array<int, 3> planned;  // Xuchang, Chenliu, Puyang
    } cases[] = {
        {"a city into the east corps", {}, {W::kChenliu, 1}, E::kMoved, false, {0, 1, 1}},
        {"and back to its own", {{W::kChenliu, 1}}, {W::kChenliu, 1}, E::kMoved, false, {0, 0, 1}},
        {"the ruler's seat moves alone", {}, {W::kXuchang, 1}, E::kMoved, false, {1, 0, 1}},
        {"a leader's seat merges its corps on yes", {}, {W::kPuyang, 0, true}, E::kMerged, true, {0, 0, 0}},
        {"and not on no", {}, {W::kPuyang, 0, false}, E::kMergeDeclined, true, {0, 0, 1}},
        {"the seat clicked for its own corps", {}, {W::kPuyang, 1}, E::kNone, false, {0, 0, 1}},
        {"refused: the picked corps has lost its seat", {{W::kPuyang, 0}}, {W::kChenliu, 1}, E::kRefused, false, {0, 0, 0}},
        {"refused: its own corps has lost its seat", {{W::kChenliu, 1}, {W::kXuchang, 1}}, {W::kChenliu, 1},
         E::kRefused, false, {1, 1, 1}},
        {"the ruler's corps takes a city without its seat", {{W::kChenliu, 1}, {W::kXuchang, 1}}, {W::kChenliu, 0},
         E::kMoved, false, {1, 0, 1}},
        {"refused: a city outside the plan", {}, {W::kXinye, 0}, E::kRefused, false, {0, 0, 1}},
        {"refused: no corps picked", {}, {W::kChenliu, kGundanNoSlot}, E::kRefused, false, {0, 0, 1}},
    };
    const CCmdGundanHenseiExec c = Candidate();
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        CGundanHenseiPlan& plan = PlanOf(c);
        ASSERT_EQ(plan.leaders.size(), 2u);
        for (const Click& b : t.before)
            (void)ApplyHenseiClick(plan, b.city, b.slot, [&b](int, int) { return b.yes; });
        bool asked = false;
        const bool yes = t.click.yes;
        EXPECT_EQ(ApplyHenseiClick(plan, t.click.city, t.click.slot,
                                   [&asked, yes](int from, int to) {
                                       EXPECT_EQ(from, W::kXiahou);
                                       EXPECT_EQ(to, W::kCao);
                                       asked = true;
                                       return yes;
                                   }),
                  t.result);
        EXPECT_EQ(asked, t.asked);
        EXPECT_EQ(Planned(plan, W::kXuchang), t.planned[0]);
        EXPECT_EQ(Planned(plan, W::kChenliu), t.planned[1]);
        EXPECT_EQ(Planned(plan, W::kPuyang), t.planned[2]);
    }
}

TEST_F(GundanHenseiDlgTest, TheBadgeIsOneWholeCharacter) {
    const struct {
        const char* name;
        const char* full;
        const char* badge;
    } cases[] = {
        {"a double-byte character", "\xB1\x69\xA4\x40", "\xB1\x69"},
        {"a single byte", "Xiahou", "X"},
        {"a lead byte at the end", "\xB1", "\xB1"},
        {"no name", "", ""},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        char badge[3] = {'?', '?', '?'};
        CopyGundanBadge(badge, t.full);
        EXPECT_STREQ(badge, t.badge);
    }
    char none[3] = {'?', '?', '?'};
    CopyGundanBadge(none, nullptr);
    EXPECT_STREQ(none, "");
}

// The player clicks Puyang with the main corps picked, says yes to the merge and confirms: the
// driver moves Puyang, the east corps' seat, into the main corps. (The world's own check runs
// after the apply in the command tests: this map's towns stand apart from their cities.)
TEST_F(GundanHenseiDlgTest, TheMergeRunsThroughTheDialogAndAppliesSeatsLast) {
    CCmdGundanHenseiExec c = Candidate();
    std::vector<int> shownSlots;
    frames_.onFrame = [&shownSlots] {
        if (CCmnSelectStageGundanHenseiWinBase* stage = GetOpenGundanHenseiStage()) {
            shownSlots.push_back(Screen().m_ScreenMode);
            EXPECT_EQ(stage->switches.count, 2);
        }
    };
    frames_.Start({{Place(W::kPuyang)}, {STargetRef{}, kGundanHenseiOkId}});
    StartCommandTrace();
    ASSERT_TRUE(c.Run());
    std::vector<std::string> moves;
    for (const std::string& line : TakeCommandTrace())
        if (line.rfind("CityGundan", 0) == 0) moves.push_back(line);
    StopCommandTrace();
    EXPECT_EQ(g_HenseiTestAsked, 1) << "the merge question";
    EXPECT_EQ(moves, std::vector<std::string>{"CityGundan 2 0"});
    ASSERT_FALSE(shownSlots.empty());
    EXPECT_EQ(shownSlots.front(), kGundanHenseiSelectKind);
    for (const int city : {W::kXuchang, W::kChenliu, W::kPuyang}) EXPECT_EQ(map_.world.City(city).gundanId, W::kWeiMain);
    EXPECT_TRUE(Screen().m_HenseiPlan.cities.empty()) << "the plan goes with the selection";
    EXPECT_EQ(GetOpenGundanHenseiDlg(), nullptr);
    EXPECT_EQ(GetOpenGundanHenseiStage(), nullptr);
}

// Moves and then cancel: the discard question on yes gives every city back, and nothing is done.
TEST_F(GundanHenseiDlgTest, ACancelledPlanGivesEveryCityBack) {
    CCmdGundanHenseiExec c = Candidate();
    bool okEnabledAfterMove = false;
    frames_.onFrame = [&okEnabledAfterMove] {
        CCmnSelectStageGundanHenseiWinBase* stage = GetOpenGundanHenseiStage();
        // The east corps' switch picked.
        if (stage != nullptr && stage->switches.GetSelectedIndex() == 0) stage->switches.Select(1);
        if (stage != nullptr && Planned(Screen().m_HenseiPlan, W::kChenliu) == 1)
            okEnabledAfterMove = stage->buttonSet.buttons[0].IsEnabled();
    };
    frames_.Start({{Place(W::kChenliu)}, {STargetRef{}, kGundanHenseiCancelId}});
    CRecordSnapshot start;
    start.Take();
    EXPECT_FALSE(c.Run());
    EXPECT_TRUE(okEnabledAfterMove);
    EXPECT_EQ(g_HenseiTestAsked, 1) << "the discard question";
    EXPECT_TRUE(c.moveList.empty());
    EXPECT_EQ(start.Delta(), std::vector<std::string>{});
    EXPECT_EQ(Screen().m_ScreenMode, 0) << "the map is back in its ordinary view";
}

TEST_F(GundanHenseiDlgTest, TheCallbacksIdleWithoutAReorganisation) {
    const std::vector<STargetRef> picks{Place(W::kChenliu)};
    EXPECT_FALSE(HenseiStageAcceptsTargets(picks));
    EXPECT_FALSE(HenseiStageAcceptsTargets({}));
    EXPECT_FALSE(HenseiStageOnPick(picks));
    EXPECT_FALSE(HenseiStageOnButton(kGundanHenseiOkId));
    HenseiStageOnHover(kGundanHenseiOkId);

    // With the dialog open: the force's cities pass the filter, others do not.
    CCmdGundanHenseiExec c = Candidate();
    CCmdGundanHenseiDlgBase dialog;
    dialog.SetCandidate(&c);
    dialog.Open();
    EXPECT_TRUE(HenseiStageAcceptsTargets(picks));
    EXPECT_TRUE(HenseiStageAcceptsTargets({}));
    EXPECT_FALSE(HenseiStageAcceptsTargets({Place(W::kXinye)}));
    EXPECT_EQ(dialog.CaptionMessage(), 11284);
    dialog.Close();
}

}  // namespace
}  // namespace zorel::test
