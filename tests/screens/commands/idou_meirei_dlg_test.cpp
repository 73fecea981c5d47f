// The transfer order over the small strategic map, through the real dialog: an officer ticked for
// one city and then for another is planned for the second only and goes there; a plan that takes
// a city's key retainer away from his governor asks 11397, no going back to the map with the plan
// kept and yes giving the order, the retainer losing his post; back with a plan asks 11398 and
// drops it; the callbacks idle while no order runs.
#include "dialogs/idou_meirei_dlg.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "command/personnel_scenes.h"
#include "march/target_func.h"
#include "tests/support/officer_list_player.h"
#include "screens/command_plans.h"
#include "tests/screens/commands/map_dialog_clicks.h"
#include "tests/screens/commands/select_harness.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

using W = World;

// Answers are taken from the front, one per question; once the queue is empty the reply is yes.
// These are globals because the double is installed as a plain function pointer, which can carry
// no state.
std::deque<bool> g_IdouTestAnswers;
std::vector<std::string> g_IdouTestAsked;
bool IdouTestAnswer(const char* text) {
    // Recorded before the answer is chosen, so the record also counts questions that fall through
    // to the default yes. A null text becomes an empty string, since a std::string can't be built
    // from null.
    g_IdouTestAsked.emplace_back(text != nullptr ? text : "");
    if (g_IdouTestAnswers.empty()) return true;
    const bool yes = g_IdouTestAnswers.front();
    g_IdouTestAnswers.pop_front();
    return yes;
}

class IdouMeireiDlgTest : public SelectionHarness {
protected:
    void SetUp() override {
        SelectionHarness::SetUp();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)map_.world.Force(W::kWei).gundanList.Add(corps);
        map_.world.SetPlayer(W::kCao);
        map_.world.AddReservedSpeakers();
        InstallYesNoBoxDouble(&IdouTestAnswer);
        InstallMessageWinDouble(&readsOn_);
        // Globals outlive the fixture, so answers or questions left by one test would leak into
        // the next.
        g_IdouTestAnswers.clear();
        g_IdouTestAsked.clear();
        // Each pick ticks its officers in the list, found in the order the dialog sorts it.
        frames_.beforeStep = [this](const SelectionStep& step) {
            // A step with a control is a button press and uses up no ticks, so ticks_ holds one
            // entry per city pick, in click order.
            if (step.control >= 0 || ticks_.empty()) return;
            // Copied, not referenced: pop_front destroys the element.
            const std::vector<int> officers = ticks_.front();
            ticks_.pop_front();
            CCmdIdouMeireiDlgBase* dialog = GetOpenIdouMeireiDlg();
            ASSERT_NE(dialog, nullptr);
            CRecordList<CBushou, CBushou::kCount> rows;
            rows.CopyFrom(dialog->Candidate()->bushouList);
            // Ticks are given as row numbers, so these sort keys must match the dialog's own; a
            // different order would tick another officer. Sorting works on a copy and leaves the
            // candidate's list as it was.
            SortBushouByColumns(rows, {{128, true}, {112, true}, {124, true}});
            OfficerChecklistAnswer answer;
            const std::vector<CBushou*> shown = rows.ToVector();
            for (std::size_t i = 0; i < shown.size(); ++i)
                for (const int o : officers)
                    if (shown[i]->id == o) answer.rows.push_back(static_cast<int>(i));
            // An officer who isn't listed matches no row and leaves the count short; the assertion
            // then leaves the hook before any ticks are handed over.
            ASSERT_EQ(answer.rows.size(), officers.size()) << "every officer is offered";
            officerList_.Check({answer});
        };
        officerList_.Arm();
    }
    void TearDown() override {
        // Playback stops first, while the doubles its steps rely on are still installed.
        frames_.Stop();
        InstallYesNoBoxDouble(nullptr);
        InstallMessageWinDouble(nullptr);
        SelectionHarness::TearDown();
    }

    static CCmdIdouMeireiExec Candidate() {
        CCmdIdouMeireiParam a;
        a.SetActor(W::kCao);
        a.Refresh();
        CCmdIdouMeireiExec b;
        b.CopyFrom(a);
        return b;
    }
    static STargetRef Place(int city) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(city))); }
    // Reads the shared plan on the screen. An officer without an entry gives -2, so he can't be
    // mistaken for one planned for a city.
    static int Destination(int officer) {
        for (const IdouBushouEntry& e : Screen().m_IdouPlan.bushou)
            if (e.bushou == officer) return e.destination;
        return -2;
    }

    std::deque<std::vector<int>> ticks_;
    ScopedOfficerListPlayer officerList_;
    MapDialogClicks frames_{[] { return GetOpenIdouMeireiStage() != nullptr; }};

private:
    // Installed by address, so it has to live until TearDown uninstalls it.
    SMessageWinDouble readsOn_{};
};

TEST_F(IdouMeireiDlgTest, AnOfficerTickedForTwoCitiesGoesToTheSecond) {
    CCmdIdouMeireiExec c = Candidate();
    ASSERT_EQ(c.mode, 0);
    std::vector<int> chenliuPlan;
    // The first plan is overwritten by the second pick, so it can only be seen while the dialog
    // runs. The empty() check records it once, however many frames show it.
    frames_.onFrame = [&chenliuPlan] {
        if (GetOpenIdouMeireiStage() != nullptr && chenliuPlan.empty() && Destination(W::kPi) == W::kChenliu)
            chenliuPlan.push_back(W::kChenliu);
    };
    // Two entries for three steps: the picks of Chenliu and Puyang take one each, the decide
    // button none.
    ticks_ = {{W::kPi}, {W::kPi}};
    frames_.Start({{Place(W::kChenliu)}, {Place(W::kPuyang)}, {STargetRef{}, kIdouMeireiDecideId}});
    ASSERT_TRUE(c.Run());
    EXPECT_EQ(chenliuPlan, std::vector<int>{W::kChenliu}) << "planned for Chenliu first";
    EXPECT_EQ(map_.world.Officer(W::kPi).GetCityId(), W::kPuyang);
    // An unexpected question would be answered yes and the order would still go through; only this
    // check would show it.
    EXPECT_TRUE(g_IdouTestAsked.empty()) << "nobody loses a post";
}

TEST_F(IdouMeireiDlgTest, TakingAKeyRetainerFromHisGovernorAsksFirst) {
    CCmdIdouMeireiExec c = Candidate();
    ASSERT_EQ(map_.world.Officer(W::kLi).GetPost(), 9);
    // The first decide gets no and returns to the map, the second gets yes and gives the order.
    // There is one pick and one set of ticks, so Li can only reach Xuchang if the plan survives
    // the no.
    g_IdouTestAnswers = {false, true};
    ticks_ = {{W::kLi}};
    frames_.Start({{Place(W::kXuchang)}, {STargetRef{}, kIdouMeireiDecideId}, {STargetRef{}, kIdouMeireiDecideId}});
    ASSERT_TRUE(c.Run());
    EXPECT_EQ(g_IdouTestAsked.size(), 2u) << "asked at each decide: no went back to the map";
    EXPECT_EQ(map_.world.Officer(W::kLi).GetCityId(), W::kXuchang);
    EXPECT_EQ(map_.world.Officer(W::kLi).GetPost(), 12);
}

TEST_F(IdouMeireiDlgTest, BackWithAPlanAsksAndDropsIt) {
    CCmdIdouMeireiExec c = Candidate();
    // No answer is scripted, so the discard question gets the default yes.
    ticks_ = {{W::kPi}};
    frames_.Start({{Place(W::kChenliu)}, {STargetRef{}, kIdouMeireiBackId}});
    EXPECT_FALSE(c.Run());
    EXPECT_EQ(g_IdouTestAsked.size(), 1u) << "the discard question";
    EXPECT_EQ(map_.world.Officer(W::kPi).GetCityId(), W::kXuchang);
    // The entry is still there after the run, pointing at the city he is already in; a missing
    // entry would give -2.
    EXPECT_EQ(Destination(W::kPi), W::kXuchang) << "the plan is dropped";
}

TEST_F(IdouMeireiDlgTest, TheCallbacksIdleWithoutAnOrder) {
    const std::vector<STargetRef> picks{Place(W::kChenliu)};
    EXPECT_FALSE(IdouMeireiCanSelect(picks));
    EXPECT_FALSE(IdouMeireiOnPick(picks));
    EXPECT_FALSE(IdouMeireiOnButton(kIdouMeireiDecideId));
    // Returns nothing to check; the test only needs the call to come back with no dialog open.
    IdouMeireiOnHover(kIdouMeireiDecideId);
    // Opened directly, without Run, so no steps are needed. The candidate is declared before the
    // dialog that holds its address, and so outlives it.
    CCmdIdouMeireiExec c = Candidate();
    CCmdIdouMeireiDlgBase dialog;
    dialog.SetCandidate(&c);
    dialog.Open();
    // The same pick was refused above; the open dialog is what makes the difference.
    EXPECT_TRUE(IdouMeireiCanSelect(picks));
    EXPECT_FALSE(IdouMeireiCanSelect({Place(W::kXinye)}));
    EXPECT_EQ(dialog.CaptionMessage(), 11392);
    dialog.Close();
}

}  // namespace
}  // namespace zorel::test
