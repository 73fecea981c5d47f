// What every driver of the development and training orders does alike: a set lock refuses first;
// the same order carried out by the dialog path (the player's officer gives it in the order's own
// dialog, worked by scripted clicks: the candidate's work target, troop kind and officer, then OK)
// and by the computer path (no player's officer) changes the records alike; between computer
// officers the trace is empty but for the letter's notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "command/command_frame.h"
#include "command/command_trace.h"
#include "command/development_commands.h"
#include "command/hyourou_commands.h"
#include "command/training_commands.h"
#include "dialogs/dev_order_dlg.h"
#include "dialogs/kunren_dlg.h"
#include "rules/bushou_relations.h"
#include "rules/ninmujou_posts.h"
#include "app/frame_stack.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "tools/driver/order_dialog_player.h"
#include "ui/computer_control.h"

namespace zorel::test {
namespace {

using W = World;

class CommandPathsTest : public ForceDlgRunTest {
protected:
    CommandPathsTest()
        : ForceDlgRunTest({{10573, 10589}, {10723, 10748}, {10529, 10530}, {12528, 12528}, {10534, 10602},
                           {10712, 10722}, {10753, 10761}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        SetComputerControlOn(false);
        world.AddReservedSpeakers();
        world.City(W::kChenliu).kin = 5000;
        world.SetDay(100);
        // Cao Ren, Chenliu's governor, orders Li; they know each other already, so that meeting
        // in person adds nothing to what the order itself writes.
        MarkBushouPairAcquainted(W::kCaoRen, W::kLi);
        StartCommandTrace();
    }
    void TearDown() override {
        StopCommandTrace();
        SetComputerControlOn(false);
        ForceDlgRunTest::TearDown();
    }

    // Runs the order with the player at its dialog (he walks the candidate's own choices and
    // clicks OK); how many times he clicked OK is in `oks`.
    template <typename RunFn>
    bool RunWithPlayer(RunFn run) {
        COrderDialogPlayer player("y");
        EXPECT_EQ(PushFrame(&player), 0);
        const bool ran = run();
        PopFrame(&player);
        oks += player.oks;
        return ran;
    }

    int oks = 0;

    bool RunFarming() {
        CCmdNougyouParam param;
        param.actor = W::kCaoRen;
        param.city = W::kChenliu;
        param.workCode = 7;
        param.cities.push_back(&world.City(W::kChenliu));
        param.SetChosenOfficer(W::kLi);
        param.level = 0;
        param.Refresh();
        CCmdNougyouExec copy;
        copy.CopyFrom(param);
        copy.Init();
        return RunWithPlayer([&copy] { return copy.Run(); });
    }
    bool RunTraining() {
        CCmdKunrenParam param;
        param.actor = W::kCaoRen;
        param.city = W::kChenliu;
        param.cities.push_back(&world.City(W::kChenliu));
        param.officer = W::kLi;
        param.troopKind = 1;
        param.targetIndex = 2;  // 60 points, the amount below
        param.Refresh();
        param.officer = W::kLi;
        param.amount = 60;
        param.RefreshMode();
        CCmdKunrenExec copy;
        copy.CopyFrom(param);
        return RunWithPlayer([&copy] { return copy.Run(); });
    }
    // Runs the order once by each path from the same start; the deltas of both runs.
    template <typename RunFn>
    void RunBothPaths(RunFn run, std::vector<std::string>* dialog, std::vector<std::string>* computer,
                      std::vector<std::string>* computerTrace) {
        CRecordSnapshot start;
        start.Take();
        world.SetPlayer(W::kCaoRen);
        EXPECT_TRUE(run());
        EXPECT_EQ(oks, 1) << "the player gave the order with the dialog's OK";
        EXPECT_EQ(g_CmdDlgTop, nullptr);
        oks = 0;
        const std::vector<std::string> trace = TakeCommandTrace();
        EXPECT_NE(std::find(trace.begin(), trace.end(), "Layers hidden"), trace.end()) << "the player took part";
        *dialog = start.Delta();
        start.Restore();
        world.SetPlayer(-1);
        EXPECT_TRUE(run());
        EXPECT_EQ(oks, 0) << "no dialog on the computer's path";
        *computerTrace = TakeCommandTrace();
        *computer = start.Delta();
    }
};

TEST_F(CommandPathsTest, TheFarmingOrderByEitherPath) {
    std::vector<std::string> dialog, computer, trace;
    RunBothPaths([this] { return RunFarming(); }, &dialog, &computer, &trace);
    EXPECT_FALSE(computer.empty());
    EXPECT_EQ(dialog, computer);
    EXPECT_TRUE(trace.empty()) << "an order between computer officers shows nothing";
}

TEST_F(CommandPathsTest, TheTrainingOrderByEitherPath) {
    std::vector<std::string> dialog, computer, trace;
    RunBothPaths([this] { return RunTraining(); }, &dialog, &computer, &trace);
    EXPECT_FALSE(computer.empty());
    EXPECT_EQ(dialog, computer);
    // The words before the dialog end with closing the message window, which shows nothing.
    EXPECT_EQ(trace, std::vector<std::string>{"Close"});
}

// Chenliu's food sold with its second preset: the governor's dialog (he clicks the preset the
// candidate holds and OK) and the computer's trade without one change the city alike; the head's
// own trade adds its history entry besides.
TEST_F(CommandPathsTest, TheFoodSaleByEitherPath) {
    world.City(W::kChenliu).hyourou = 4000;
    std::vector<std::string> dialog, computer, trace;
    RunBothPaths(
        [this] {
            CCmdHyourouBaikyakuExec param;
            param.actorId = W::kCaoRen;
            param.cityId = W::kChenliu;
            (void)param.cityList.push_back(&world.City(W::kChenliu));
            param.RefreshBaikyaku();
            param.choice = 1;
            CCmdHyourouBaikyakuExec copy;
            copy.CopyFrom(param);
            return RunWithPlayer([&copy] { return copy.Run(); });
        },
        &dialog, &computer, &trace);
    const std::vector<std::string> sold = {"city 1 kin 5000 -> 5400", "city 1 hyourou 4000 -> 3200"};
    EXPECT_EQ(computer, sold);
    ASSERT_GE(dialog.size(), sold.size());
    EXPECT_EQ(std::vector<std::string>(dialog.begin(), dialog.begin() + 2), sold);
}

// In every driver a set lock refuses before the officer tests: for an officer who takes no
// orders (10530) and for one without a letter to fill (10529) alike.
TEST_F(CommandPathsTest, ASetLockRefusesFirstInEveryDriver) {
    using CanExecuteFn = bool (*)(int, char*);
    const struct {
        const char* name;
        CanExecuteFn canExecute;
        int lock;
    } drivers[] = {
        {"commerce", &CCmdShougyouExec::CanExecute, command_lock::kCommerce},
        {"farming", &CCmdNougyouExec::CanExecute, command_lock::kFarming},
        {"culture", &CCmdBunkaExec::CanExecute, command_lock::kCulture},
        {"popular support", &CCmdMinshinExec::CanExecute, command_lock::kPopularSupport},
        {"training", &CCmdKunrenExec::CanExecute, command_lock::kTraining},
    };
    // Zhang holds no post and carries a letter away from home; Xun's seat has the one letter 543,
    // in use.
    world.Officer(W::kZhang).SetPresentCityId(W::kXinye);
    world.GiveLetter(2900, 20, {W::kZhang});
    world.GiveLetter(543, 1, {W::kXun});
    for (const auto& d : drivers) {
        SCOPED_TRACE(d.name);
        for (const auto& [officer, refusal] : {std::pair{W::kZhang, "M10530"}, std::pair{W::kXun, "M10529"}}) {
            world.SetPlayer(officer);
            char reason[kCommandReasonSize] = "stale";
            EXPECT_FALSE(d.canExecute(officer, reason));
            EXPECT_STREQ(reason, refusal);
            world.SetLock(d.lock, true);
            EXPECT_FALSE(d.canExecute(officer, reason));
            EXPECT_STREQ(reason, "M12528");
            world.SetLock(d.lock, false);
        }
    }
    world.SetPlayer(-1);
    for (const int id : {W::kZhang, W::kXun}) world.Officer(id).ninmujouId = -1;
    for (const int letter : {2900, 543}) world.Game().ninmujous[static_cast<std::size_t>(letter)].Clear();
}

}  // namespace
}  // namespace zorel::test
