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
#include "command/training_commands.h"
#include "dialogs/dev_order_dlg.h"
#include "dialogs/kunren_dlg.h"
#include "rules/bushou_relations.h"
#include "rules/ninmujou_posts.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "ui/computer_control.h"
#include "ui/provisional_dialog_template.h"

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
        SetProvisionalDialogScript([](std::string_view, void*) { return true; });
        StartCommandTrace();
    }
    void TearDown() override {
        StopCommandTrace();
        ClearProvisionalDialogScript();
        SetComputerControlOn(false);
        ForceDlgRunTest::TearDown();
    }

    // The player at the order's dialog, once it stands still: the candidate's own choice at each
    // step (the work target or troop kind it holds, its officer in the list), then OK. The order
    // being given is the one the driver copied into `order`.
    void PlayTheDialog() { Script({Decide()}); }
    PopupPass Decide() {
        PopupPass pass{{5, 5, 0}};
        pass.action = [this] {
            std::vector<PopupPass> next;
            if (auto* dev = dynamic_cast<CCmdDevOrderDlg*>(g_CmdDlgTop); dev != nullptr && devOrder != nullptr) {
                const int step = devOrder->dialogStep;
                if (step == 1) next = ClickOn(*dev->workTarget.row.buttons[static_cast<std::size_t>(std::max(devOrder->level, 0))]);
                if (step == 2) next = ClickOn(OfficerButton(*dev, devOfficer));
                if (step == 3) next = ClickOn(dev->buttonSet.buttons[0]);
                okClicked = okClicked || step == 3;
            } else if (auto* kunren = dynamic_cast<CCmdKunrenDlgBase*>(g_CmdDlgTop); kunren != nullptr && training != nullptr) {
                const int step = training->step;
                if (step == 1) next = ClickOn(*kunren->troopKinds.row.buttons[static_cast<std::size_t>(trainingKind)]);
                if (step == 2) next = ClickOn(*kunren->target.row.buttons[static_cast<std::size_t>(trainingTarget)]);
                if (step == 3) next = ClickOn(OfficerButton(*kunren, trainingOfficer));
                if (step == 4) next = ClickOn(kunren->buttonSet.buttons[0]);
                okClicked = okClicked || step == 4;
            }
            // Before the dialog has come, the player waits for it; once the order has been run,
            // he stops.
            if (devOrder == nullptr && training == nullptr) return;
            next.push_back(Decide());
            Script(next);
        };
        return pass;
    }
    // The shown list card of the officer (the first card when he is not shown).
    static const CCmnControl& OfficerButton(const CCmdForceOrderDlg& dialog, int officer) {
        for (const auto& card : dialog.officerList.buttons)
            if (card.IsVisible() && card.entry.key == officer) return card;
        return dialog.officerList.buttons[CDevOrderOfficerList::kFirstShown];
    }

    bool okClicked = false;
    const CCmdDevelopmentParam* devOrder = nullptr;
    int devOfficer = -1;
    const CCmdKunrenParam* training = nullptr;
    int trainingKind = 0;
    int trainingTarget = 0;
    int trainingOfficer = -1;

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
        devOrder = &copy;
        devOfficer = W::kLi;
        PlayTheDialog();
        const bool ran = copy.Run();
        devOrder = nullptr;
        return ran;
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
        training = &copy;
        trainingKind = param.troopKind;
        trainingTarget = param.targetIndex;
        trainingOfficer = W::kLi;
        PlayTheDialog();
        const bool ran = copy.Run();
        training = nullptr;
        return ran;
    }
    // Runs the order once by each path from the same start; the deltas of both runs.
    template <typename RunFn>
    void RunBothPaths(RunFn run, std::vector<std::string>* dialog, std::vector<std::string>* computer,
                      std::vector<std::string>* computerTrace) {
        CRecordSnapshot start;
        start.Take();
        world.SetPlayer(W::kCaoRen);
        EXPECT_TRUE(run());
        EXPECT_TRUE(okClicked) << "the player gave the order with the dialog's OK";
        EXPECT_EQ(g_CmdDlgTop, nullptr);
        okClicked = false;
        const std::vector<std::string> trace = TakeCommandTrace();
        EXPECT_NE(std::find(trace.begin(), trace.end(), "Layers hidden"), trace.end()) << "the player took part";
        *dialog = start.Delta();
        start.Restore();
        world.SetPlayer(-1);
        EXPECT_TRUE(run());
        EXPECT_FALSE(okClicked) << "no dialog on the computer's path";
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
