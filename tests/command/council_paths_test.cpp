// A council of the player's ruler held through its dialogs: he calls his force's council from
// the office's council menu (the order dialog, worked by scripted clicks: the first officer offered,
// then OK), and holds it in his office, where his proposal (the proposal choice and its objective
// dialog) and his decision (the vote) go through their dialogs too. The
// same meeting with the same choices handed straight to the council's driver writes the same
// records: the objective the force takes and everything else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/frame_stack.h"
#include "command/command_trace.h"
#include "command/council_meeting.h"
#include "command/council_order_commands.h"
#include "command/seichou_commands.h"
#include "data/ninmujou.h"
#include "dialogs/council_objective_show.h"
#include "dialogs/council_proposal_dlg.h"
#include "dialogs/council_select_win.h"
#include "dialogs/council_vote_dlg.h"
#include "rules/force_members.h"
#include "screens/commands/gov_office_win.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "tools/driver/order_dialog_player.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

using W = World;

class CouncilPathsTest : public ForceDlgRunTest {
protected:
    CouncilPathsTest() : ForceDlgRunTest({{10218, 10370}, {11758, 11822}, {12528, 12528}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.AddReservedSpeakers();
        RebuildForceGundanList(&world.Force(W::kWei));
        world.SetPlayer(W::kCao);
        InstallYesNoBoxDouble([](const char*) { return true; });
        InstallHyoujouMokuhyouShowDouble([](const CouncilObjectiveView&) {});
    }
    void TearDown() override {
        StopPlayingCouncilDialogs();
        InstallHyoujouMokuhyouShowDouble(nullptr);
        InstallHyoujouSelectWindowDouble(nullptr);
        InstallYesNoBoxDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    // The force council called through the office's menu, its order dialog worked by the player.
    const CNinmujou* CallCouncil() {
        CCmdHyoujouSeiryokuExec exec;
        exec.param.Reset();
        exec.param.actorId = W::kCao;
        exec.param.cityId = W::kXuchang;
        exec.param.Refresh();
        exec.Init();
        COrderDialogPlayer player("y");
        EXPECT_EQ(PushFrame(&player), 0);
        const bool ran = exec.Run();
        PopFrame(&player);
        EXPECT_TRUE(ran);
        EXPECT_EQ(player.oks, 1) << "the council was called with the order dialog's OK";
        const int id = world.Officer(W::kCao).ninmujouId;
        return id >= 0 && id < CNinmujou::kCount ? &world.Game().ninmujous[static_cast<std::size_t>(id)] : nullptr;
    }

    // The council held in the ruler's office, as its entry holds it; a player stands by for the
    // council's map window.
    void HoldCouncil() {
        EnterSeichou(W::kCao, W::kXuchang);
        COrderDialogPlayer player("y");
        ASSERT_EQ(PushFrame(&player), 0);
        EXPECT_TRUE(RunDueCouncil(true, false, false));
        PopFrame(&player);
    }
};

TEST_F(CouncilPathsTest, TheRulersCouncilThroughItsDialogsWritesWhatTheSameChoicesWriteWithout) {
    const CNinmujou* letter = CallCouncil();
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->letterKind, 40);
    EXPECT_GE(letter->GetBushouId(1), 0) << "an officer was summoned";
    // The summoned come to Xuchang.
    for (int slot = 1; slot < CNinmujou::kSlotCount && letter->GetBushouId(slot) >= 0; ++slot)
        world.Officer(letter->GetBushouId(slot)).SetPresentCityId(W::kXuchang);

    CRecordSnapshot start;
    start.Take();
    SCouncilDialogChoices made;
    PlayCouncilDialogs(&made);
    (void)TakeCallLog();
    HoldCouncil();
    StopPlayingCouncilDialogs();
    EXPECT_EQ(g_CmdDlgTop, nullptr);
    const std::vector<std::string> calls = TakeCallLog();
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "Dialog CCmnSelectHyoujouWinBase"), calls.end())
        << "the host's own council shows no map window (only a member who is not its host sees it)";
    ASSERT_EQ(made.proposals.size(), 1u);
    EXPECT_EQ(made.proposals[0].kind, hyoujou_kind::kNaisei) << "he proposed the force's domestic goals";
    ASSERT_EQ(made.votes.size(), 1u);
    EXPECT_GE(made.votes[0], 0) << "he decided on a proposal";
    const std::vector<std::string> throughDialogs = start.Delta();
    EXPECT_FALSE(throughDialogs.empty());

    // The same choices handed straight to the driver.
    start.Restore();
    std::size_t proposal = 0;
    std::size_t vote = 0;
    InstallHyoujouSelectWindowDouble([] {});
    InstallHyoujouTeianDialogDouble([&](SHyoujouDialogSetting& choice) {
        if (proposal >= made.proposals.size()) return false;
        choice.result = made.proposals[proposal++];
        return choice.result.kind >= 0;
    });
    InstallHyoujouHyouketsuDialogDouble([&](SHyoujouDialogSetting& decision) {
        decision.chosen = vote < made.votes.size() ? made.votes[vote++] : -1;
    });
    EnterSeichou(W::kCao, W::kXuchang);
    EXPECT_TRUE(RunDueCouncil(true, false, false));
    EXPECT_EQ(proposal, 1u);
    EXPECT_EQ(vote, 1u);
    EXPECT_EQ(start.Delta(), throughDialogs);
}

}  // namespace
}  // namespace zorel::test
