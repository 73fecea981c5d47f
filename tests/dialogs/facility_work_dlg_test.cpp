// The city-work dialogs run by scripted input: the market walked through its three steps to OK,
// the back button and the right click, a choice made from the summary, a frame that ends, and the
// player's path through the real dialog against the computer's path with the same choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "data/bushou_behavior.h"
#include "dialogs/facility_work_dlg.h"
#include "dialogs/heisha_dlg.h"
#include "dialogs/junsatsu_dlg.h"
#include "text/text_tables.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "screens/commands/player_dispatch.h"
#include "tests/dialogs/city_work_dlg_fixture.h"

namespace zorel::test {
namespace {

using W = World;

class FacilityWorkDlg : public CityWorkDlgRunTest {
protected:
    // Where a dialog's controls stand, read from a dialog opened and closed again.
    struct SWorkDlgPoints {
        std::vector<PopupPass> house0, plan0, plan1, ok, back, planLine;
    };
    template <class Dialog>
    static SWorkDlgPoints ProbePoints(ECityWork work) {
        SCityWorkParams params = CityWorkTestParams(work);
        CCmnAnimeWindowWithFilter<Dialog> probe;
        probe.SetCommand(&params);
        probe.PrepareWork();
        probe.Open();
        SWorkDlgPoints p;
        p.house0 = ClickOn(probe.houseRows[0].button);
        p.plan0 = ClickOn(probe.planRows[0].button);
        p.plan1 = ClickOn(probe.planRows[1].button);
        p.ok = ClickOn(probe.okSet.buttons[0]);
        p.back = ClickOn(probe.backSet.buttons[0]);
        p.planLine = ClickOn(probe.planLine.button);
        probe.Close();
        return p;
    }
    template <class Dialog>
    bool Run(ECityWork work, SCityWorkParams& params, const std::vector<PopupPass>& script, std::vector<int>* steps = nullptr) {
        CCmnAnimeWindowWithFilter<Dialog> dialog;
        dialog.SetCommand(&params);
        dialog.PrepareWork();
        dialog.Open();
        std::vector<PopupPass> passes = script;
        if (steps != nullptr)
            for (PopupPass& pass : passes)
                pass.action = [&dialog, steps] { steps->push_back(dialog.WorkStep()); };
        Script(passes);
        const bool ok = dialog.RunModal();
        dialog.Close();
        EXPECT_EQ(g_CmdDlgTop, nullptr);
        (void)work;
        return ok;
    }
};

TEST_F(FacilityWorkDlg, TheMarketWalksItsThreeStepsAndWritesTheRecordOnOk) {
    GiveCityWorkLetter(world, ECityWork::kMarket, {W::kPi});
    const SWorkDlgPoints p = ProbePoints<CCmdShijouDlgBase>(ECityWork::kMarket);
    SCityWorkParams params = CityWorkTestParams(ECityWork::kMarket);
    std::vector<int> steps;
    (void)TakeCallLog();
    ASSERT_TRUE(Run<CCmdShijouDlgBase>(ECityWork::kMarket, params, Then(Then(p.house0, p.plan0), p.ok), &steps));
    EXPECT_EQ(params.actor, W::kPi);
    EXPECT_EQ(params.helper, -1);
    EXPECT_EQ(params.plan, 0);
    EXPECT_EQ(params.house, 0);
    EXPECT_EQ(params.duration, 20);
    EXPECT_EQ(params.cost, 150);
    EXPECT_EQ(params.combo, -1);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 0);
    EXPECT_NE(std::find(steps.begin(), steps.end(), 1), steps.end()) << "the plan step was shown";
    EXPECT_EQ(steps.back(), 2);
    const std::vector<std::string> log = TakeCallLog();
    for (const char* line : {"WorkDlg guide 29", "WorkDlg caption 11891", "WorkDlg caption 11892", "WorkDlg caption 11887"})
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
}

TEST_F(FacilityWorkDlg, BackAndTheRightClickInTheFirstStep) {
    struct Case {
        const char* name;
        bool rightClick;
        int pendingCombination;
        bool ends;  // the dialog cancels (else the frame ends it)
    };
    for (const Case& c : {Case{"back button", false, -1, true}, Case{"right click", true, -1, true},
                          Case{"right click with a taken-over combination", true, 5, false}}) {
        SCOPED_TRACE(c.name);
        GiveCityWorkLetter(world, ECityWork::kBarracks, {W::kPi});
        const SWorkDlgPoints p = ProbePoints<CCmdHeishaDlgBase>(ECityWork::kBarracks);
        GetOfficerActionRequest().pendingCombination = c.pendingCombination;
        SCityWorkParams params = CityWorkTestParams(ECityWork::kBarracks);
        const SCityWorkParams before = params;
        std::vector<PopupPass> script = c.rightClick ? RightClick() : p.back;
        if (!c.ends) script.push_back({{5, 5, 0}, true});
        (void)TakeSoundLog();
        EXPECT_FALSE(Run<CCmdHeishaDlgBase>(ECityWork::kBarracks, params, script));
        EXPECT_EQ(params.helper, before.helper);
        EXPECT_EQ(params.plan, before.plan);
        EXPECT_EQ(params.duration, before.duration);
        EXPECT_EQ(params.cost, before.cost);
        EXPECT_EQ(params.combo, before.combo) << "nothing is written without OK";
        EXPECT_EQ(ScriptDone(), true);
        if (c.rightClick) {
            const std::vector<std::string> sounds = Sounds();
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Se 2"), sounds.end());
        }
    }
}

TEST_F(FacilityWorkDlg, AChoiceFromTheSummaryReturnsThereAndAnEndedFrameWritesNothing) {
    GiveCityWorkLetter(world, ECityWork::kPatrol, {W::kPi});
    const SWorkDlgPoints p = ProbePoints<CCmdJunsatsuDlgBase>(ECityWork::kPatrol);
    SCityWorkParams params = CityWorkTestParams(ECityWork::kPatrol);
    std::vector<int> steps;
    // Plan 15, then through the plan line back to the plans, plan 16, and OK.
    ASSERT_TRUE(Run<CCmdJunsatsuDlgBase>(ECityWork::kPatrol, params,
                                         Then(Then(Then(p.plan0, p.planLine), p.plan1), p.ok), &steps));
    EXPECT_EQ(params.plan, 16);
    EXPECT_EQ(params.cost, 400);
    EXPECT_EQ(params.house, -1);
    EXPECT_EQ(params.duration, 20);

    // The letter's goal cannot be reached within the ceiling of public support: no room, shown as
    // system text 648.
    world.City(W::kXuchang).minshin = static_cast<std::uint16_t>(GetCityMinshinLimit(&world.City(W::kXuchang)) - 10);
    {
        SCityWorkParams shown = CityWorkTestParams(ECityWork::kPatrol);
        CCmnAnimeWindowWithFilter<CCmdJunsatsuDlgBase> dialog;
        dialog.SetCommand(&shown);
        dialog.PrepareWork();
        dialog.Open();
        EXPECT_EQ(dialog.Model().room, -1);
        EXPECT_STREQ(dialog.rows[2].value.text, GetSystemText(648));
        dialog.Close();
    }

    SCityWorkParams ended = CityWorkTestParams(ECityWork::kPatrol);
    ended.plan = 3;
    std::vector<PopupPass> script = p.plan0;
    script.push_back({{5, 5, 0}, true});
    EXPECT_FALSE(Run<CCmdJunsatsuDlgBase>(ECityWork::kPatrol, ended, script));
    EXPECT_EQ(ended.plan, 3) << "a frame that ends writes nothing";
    EXPECT_EQ(ended.duration, 0);
}

// The helper list takes one check: the chosen helper's row shows it. A click on a row checks it
// and chooses him, a second click takes both back; the player asked to help opens with his own
// row checked, and there the list chooses nothing.
TEST_F(FacilityWorkDlg, TheChosenHelpersRowIsChecked) {
    struct Seen {
        int helper;
        bool checked;
    };
    struct Case {
        const char* name;
        bool asked;  // Xun's work with the player's officer asked to help, else the player's own
        int clicks;  // on the first row, in the summary
        std::vector<Seen> seen;  // at the summary's start and after each click
    };
    const Case cases[] = {
        {"the player's own work, a helper clicked and clicked again", false, 2,
         {{-1, false}, {W::kXun, true}, {-1, false}}},
        {"the player asked to help", true, 1, {{W::kPi, true}, {W::kPi, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SCityWorkParams params = CityWorkTestParams(ECityWork::kMarket);
        if (c.asked) {
            world.GiveLetter(kWorkTestLetter, 0, {W::kXun}).SetTargetWord(1, W::kXuchang);
            params.actor = W::kXun;
            params.isPlayer = 0;
            params.helper = W::kPi;
        } else {
            GiveCityWorkLetter(world, ECityWork::kMarket, {W::kPi});
        }
        CCmnAnimeWindowWithFilter<CCmdShijouDlgBase> dialog;
        dialog.SetCommand(&params);
        dialog.PrepareWork();
        dialog.Open();
        ASSERT_EQ(dialog.helperList.EntryCount(), 1);
        const CListedNaiseiHelpButton& row = dialog.helperList.buttons[CWorkHelperList::kFirstShown];
        const SWorkDlgPoints p = [&] {
            SWorkDlgPoints points;
            points.house0 = ClickOn(dialog.houseRows[0].button);
            points.plan0 = ClickOn(dialog.planRows[0].button);
            points.ok = ClickOn(dialog.okSet.buttons[0]);
            return points;
        }();
        std::vector<Seen> seen;
        const auto look = [&] { seen.push_back({dialog.Model().helper, row.IsMarked()}); };
        std::vector<PopupPass> script = c.asked ? std::vector<PopupPass>{} : Then(p.house0, p.plan0);
        const std::vector<PopupPass> idle{{{5, 5, 0}}, {{5, 5, 0}}};
        script = Then(script, idle);
        script.back().action = look;
        for (int k = 0; k < c.clicks; ++k) {
            // The list reads the press of a row the pointer already stands on.
            const std::vector<PopupPass> click = ClickOn(row);
            script.push_back({{click.front().input.x, click.front().input.y, 0}});
            script = Then(Then(script, click), idle);
            script.back().action = look;
        }
        script = Then(script, p.ok);
        Script(script);
        ASSERT_TRUE(dialog.RunModal());
        dialog.Close();
        ASSERT_EQ(seen.size(), c.seen.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].helper, c.seen[i].helper);
            EXPECT_EQ(seen[i].checked, c.seen[i].checked);
        }
        EXPECT_EQ(params.helper, c.seen.back().helper) << "OK writes the checked helper";
    }
}

// The market work from the bar's market entry to OK, headless, as the call log records it: the
// dialog, its guide, the caption of each step and the hint over a plan the player cannot afford.
TEST_F(FacilityWorkDlg, AScriptedMarketWorkFromTheBarToOkIsRecorded) {
    GiveCityWorkLetter(world, ECityWork::kMarket, {W::kPi});
    SetWorkTestPlan(world, 1, 0, 8, 950);  // the second plan is beyond his 1000 gold with the work's 100
    const SWorkDlgPoints p = ProbePoints<CCmdShijouDlgBase>(ECityWork::kMarket);
    // The pointer rests over the second plan for a few passes.
    const std::vector<PopupPass> hover(3, PopupPass{{p.plan1.front().input.x, p.plan1.front().input.y, 0}});
    Script(Then(Then(Then(p.house0, hover), p.plan0), p.ok));
    (void)TakeCallLog();
    EXPECT_FALSE(RunPlayerCommand(228)) << "the work went ahead";
    const std::vector<std::string> log = TakeCallLog();
    std::vector<std::string> dialog;
    for (const std::string& line : log)
        if (line.rfind("Dialog", 0) == 0 || line.rfind("WorkDlg", 0) == 0) dialog.push_back(line);
    EXPECT_EQ(dialog, (std::vector<std::string>{"Dialog CCmdShijouDlgBase", "WorkDlg guide 29", "WorkDlg caption 11891",
                                                "WorkDlg caption 11892", "WorkDlg hint 11884", "WorkDlg caption 11887"}));
    const CBushou& pi = world.Officer(W::kPi);
    ASSERT_GE(pi.behaviorId, 0);
    const CBushouBehavior& work = world.Game().bushouBehaviors[static_cast<std::size_t>(pi.behaviorId)];
    EXPECT_EQ(work.kind, 0);
    EXPECT_EQ(work.dueDay, 320);
    EXPECT_EQ(world.Game().player.money, 850);
}

// The player's work through the real dialog and the computer's with the same choices schedule the
// same action.
class FacilityWorkPaths : public FacilityWorkDlg {
protected:
    struct SAction {
        int kind, startDay, dueDay, plan, house;
        std::array<int, 3> officers;
        friend bool operator==(const SAction&, const SAction&) = default;
    };
    SAction TakeAction() {
        CBushou& pi = world.Officer(W::kPi);
        EXPECT_GE(pi.behaviorId, 0);
        if (pi.behaviorId < 0) return {};
        CBushouBehavior& r = world.Game().bushouBehaviors[static_cast<std::size_t>(pi.behaviorId)];
        SAction a{r.kind, r.startDay, r.dueDay, r.paramByte[1], r.paramByte[0], {}};
        for (int s = 0; s < 3; ++s) {
            a.officers[static_cast<std::size_t>(s)] = r.GetBushouId(s);
            if (CBushou* o = FindBushou(r.GetBushouId(s))) o->behaviorId = -1;
        }
        r.kind = 255;
        return a;
    }
};

TEST_F(FacilityWorkPaths, AnOkFromTheRealDialogSchedulesWhatTheComputersPathDoes) {
    struct Case {
        ECityWork work;
        int type;
        int plan;
        int house;
    };
    for (const Case& c : {Case{ECityWork::kMarket, 228, 0, 0}, Case{ECityWork::kBarracks, 231, 19, 21},
                          Case{ECityWork::kPatrol, 246, 15, -1}}) {
        SCOPED_TRACE(CityWorkDlgTraits(c.work).name);
        world.SetPlayer(W::kPi);
        GiveCityWorkLetter(world, c.work, {W::kPi});
        SWorkDlgPoints p;
        if (c.work == ECityWork::kMarket) p = ProbePoints<CCmdShijouDlgBase>(c.work);
        if (c.work == ECityWork::kBarracks) p = ProbePoints<CCmdHeishaDlgBase>(c.work);
        if (c.work == ECityWork::kPatrol) p = ProbePoints<CCmdJunsatsuDlgBase>(c.work);
        Script(c.work == ECityWork::kPatrol ? Then(p.plan0, p.ok) : Then(Then(p.house0, p.plan0), p.ok));
        world.Game().state.playerCommandFlag = 0;
        bool ran = false;
        if (c.work == ECityWork::kMarket) {
            CCmdShijouExec market;
            market.Init(1300, -1, -1, -1);
            ran = market.Run() && market.Apply();
        } else if (c.work == ECityWork::kBarracks) {
            CCmdHeishaExec barracks;
            barracks.InitDefault();
            ran = barracks.Run() && barracks.Apply();
        } else {
            CCmdJunsatsuExec patrol;
            patrol.InitDefault();
            ran = patrol.Run() && patrol.Apply();
        }
        ASSERT_TRUE(ran);
        const SAction player = TakeAction();
        EXPECT_EQ(player.plan, c.plan);
        // The computer's officer with the same choices (the player plays someone else).
        world.SetPlayer(W::kCao);
        GiveCityWorkLetter(world, c.work, {W::kPi});
        ASSERT_TRUE(RunOfficerCityWork(c.type, W::kPi, -1, c.plan, c.house, 1));
        EXPECT_EQ(TakeAction(), player);
    }
}

}  // namespace
}  // namespace zorel::test
