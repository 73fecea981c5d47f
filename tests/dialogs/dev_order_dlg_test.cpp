// The development-order dialogs run by scripted input over the standard world, with Cao (the
// ruler, governing Xuchang) giving the order: the farming order walked from the city choice to OK,
// a single city and the right click, a city picked again or another one, a fixed candidate, the
// figures' rule, the list columns, and popular support's amounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "dialogs/dev_order_dlg.h"
#include "tests/support/officer_list_player.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "tests/dialogs/force_dlg_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Fixture for the development orders. A test fills a candidate with Prepare, learns where the
// controls stand and who the first card is from Probe, loads picks with the cities the map is to
// answer, and then runs the real dialog with Run. Prepare comes first because Probe copies the
// candidate it is given. Probe opens a dialog of its own, so a test that reads the call log
// empties it between Probe and Run.
class DevelopmentDlg : public ForceDlgRunTest {
protected:
    ScopedOfficerListPlayer officerList_;
    // The caption and hint numbers checked in these tests, such as 10567, 10598 and 10757, fall
    // inside these two ranges.
    DevelopmentDlg() : ForceDlgRunTest({{10534, 10602}, {10753, 10761}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        for (const int c : {W::kXuchang, W::kChenliu}) {
            world.City(c).kin = 5000;
            world.City(c).nougyou = 100;
            world.City(c).minshin = 100;
        }
        // Stands in for the map. Each call notes what it was offered and answers with the next
        // entry of picks; with none left it answers -1, which the dialog takes as a choice given
        // up. The test for empty comes before front(), which may not be called on an empty vector.
        InstallOrderCityChoiceDouble([this](const std::vector<CCity*>& cities, int current, int, int, int title) {
            offered.push_back(static_cast<int>(cities.size()));
            currents.push_back(current);
            titles.push_back(title);
            if (picks.empty()) return -1;
            const int city = picks.front();
            picks.erase(picks.begin());
            return city;
        });
    }
    void TearDown() override {
        // The double holds this fixture's pointer, so it is taken out before the fixture goes away
        // and before the base tears the world down.
        InstallOrderCityChoiceDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    // Cao's order over the given candidate cities, refreshed as the menu leaves it.
    void Prepare(CCmdDevelopmentParam& p, std::vector<int> cities) {
        // Expects a fresh candidate, since the cities are appended. The city is set only when
        // there is no choice to make, and the step is written last, from the count that stands
        // after Refresh: Xuchang alone starts at step 1, Xuchang and Chenliu at step 0. A test
        // that wants another step must set it after this call.
        p.actor = W::kCao;
        for (const int c : cities) p.cities.push_back(FindCity(c));
        if (cities.size() == 1) p.city = cities.front();
        p.Refresh();
        p.dialogStep = p.cityCount == 1 ? 1 : 0;
    }

    // Runs the dialog under the script; the steps it stood at before each pass.
    template <class Dialog>
    bool Run(CCmdDevelopmentParam& p, const std::vector<PopupPass>& script, std::vector<int>* steps = nullptr) {
        CCmnAnimeWindowWithFilter<Dialog> dialog;
        dialog.SetCandidate(&p);
        dialog.Open();
        // The caller's script is const and may be used again, so the wrapping below is done on a
        // copy.
        std::vector<PopupPass> passes = script;
        for (PopupPass& pass : passes) {
            // The pass's own action is copied out before the member is overwritten, and the new
            // action calls that copy after noting the step. The dialog is held by reference, which
            // holds good because the passes run inside RunModal while the dialog is still alive.
            auto before = pass.action;
            pass.action = [&dialog, steps, before] {
                if (steps != nullptr) steps->push_back(dialog.DialogStep());
                if (before) before();
            };
        }
        Script(passes);
        const bool ok = dialog.RunModal();
        dialog.DetachControls();
        dialog.Close();
        // A closed dialog must no longer be the top command dialog; one left there would be asked
        // for list columns after its life has ended.
        EXPECT_EQ(g_CmdDlgTop, nullptr);
        return ok;
    }

    // Where the controls stand, from a dialog opened at step 3 over a copy.
    struct SPoints {
        std::vector<PopupPass> level0, firstOfficer, ok, hoverOk, cityButton;
        // Stays -1 until Probe fills it, so a test can assert that a real officer was found.
        int firstOfficerKey = -1;
    };
    template <class Dialog>
    SPoints Probe(const CCmdDevelopmentParam& p) {
        // Works on a copy so that the caller's candidate keeps its step, level and city for the
        // real run.
        CCmdDevelopmentParam copy(p.Order());
        copy.CopyFrom(p);
        // A candidate still at the city choice has no city yet, so Xuchang is put in to give the
        // dialog something to lay out. The figures and the first officer found are therefore
        // Xuchang's, which fits tests that pick Xuchang on the map.
        if (FindCity(copy.city) == nullptr) copy.city = W::kXuchang;
        // Step 2 with a level already set opens the dialog at the choice of an officer. Refresh
        // follows once city and level are settled, so that the candidate is worked out from them
        // before the dialog reads it.
        copy.dialogStep = 2;
        copy.level = 0;
        copy.Refresh();
        CCmnAnimeWindowWithFilter<Dialog> probe;
        probe.SetCandidate(&copy);
        probe.Open();
        SPoints s;
        s.level0 = ClickOn(*probe.workTarget.row.buttons[0]);
        const auto& shown = probe.officerList.buttons[CDevOrderOfficerList::kFirstShown];
        s.firstOfficer = ClickOn(shown);
        s.firstOfficerKey = probe.officerList.GetEntry(0).key;
        s.ok = ClickOn(probe.buttonSet.buttons[0]);
        const SViewRect r = probe.buttonSet.buttons[0].GetAbsoluteRect();
        // Two passes at the middle of OK with no button pressed. A button at x 100 with width 40
        // is hovered at x 120.
        s.hoverOk = {{{r.x + r.width / 2, r.y + r.height / 2, 0}}, {{r.x + r.width / 2, r.y + r.height / 2, 0}}};
        s.cityButton = ClickOn(probe.cityButton);
        probe.DetachControls();
        probe.Close();
        return s;
    }
    // Answers for the map, used from the front, one for each time it is asked. The three lists
    // below gain one entry for each of those calls, so their length also tells how often the map
    // was shown.
    std::vector<int> picks;
    std::vector<int> offered;
    std::vector<int> currents;
    std::vector<int> titles;
};

TEST_F(DevelopmentDlg, AFarmingOrderWalksFromTheCityChoiceToOk) {
    CCmdNougyouParam p;
    Prepare(p, {W::kXuchang, W::kChenliu});
    ASSERT_EQ(p.dialogStep, 0);
    const SPoints at = Probe<CCmdNougyouDlgBase>(p);
    ASSERT_GE(at.firstOfficerKey, 0);
    (void)TakeCallLog();
    // The log has just been emptied, so the captions and hints read at the end come from the run
    // alone and not from the probe.
    picks = {W::kXuchang};
    std::vector<int> steps;
    // OK is hovered twice, once with a level but no officer and once with both chosen. Only the
    // first hover is expected to leave a hint.
    const bool ok = Run<CCmdNougyouDlgBase>(p, Then(Then(Then(at.level0, at.hoverOk), at.firstOfficer), Then(at.hoverOk, at.ok)), &steps);
    ASSERT_TRUE(ok);
    EXPECT_EQ(titles, std::vector<int>{10567});
    EXPECT_EQ(currents, std::vector<int>{-1}) << "nothing preselected from step 0";
    EXPECT_EQ(offered, std::vector<int>{2});

    // The amount is 40 unless the city is closer than that to its ceiling: with 100 now and a
    // limit of 130 the room is 30, and both the amount and the figures would be for 30.
    const int room = GetCityNougyouLimitById(W::kXuchang) - GetCityNougyouById(W::kXuchang);
    const SDevOrderFigures f = ComputeDevOrderFigures(EDevelopmentOrder::kFarming, at.firstOfficerKey, W::kXuchang,
                                                      std::min(40, room));
    struct Field {
        const char* name;
        int got;
        int want;
    };
    // The candidate's own fields are set against figures worked out apart from the dialog for the
    // same officer, city and amount. The name is printed on a mismatch, since all rows share one
    // expectation.
    for (const Field& field : {Field{"city", p.city, W::kXuchang}, Field{"step", p.dialogStep, 3},
                               Field{"level", p.level, 0}, Field{"amount", p.amount, std::min(40, room)},
                               Field{"worker", p.Worker(), at.firstOfficerKey}, Field{"steps", p.steps, f.steps},
                               Field{"cost", p.cost, f.cost}, Field{"duration", p.duration, f.days}})
        EXPECT_EQ(field.got, field.want) << field.name;
    // Steps are noted before each pass, so the first is already 1: the map was answered before any
    // scripted input was taken. The last is 3 because the officer had been chosen before the click
    // on OK.
    EXPECT_EQ(steps.front(), 1);
    EXPECT_NE(std::find(steps.begin(), steps.end(), 2), steps.end());
    EXPECT_EQ(steps.back(), 3);
    const std::vector<std::string> log = TakeCallLog();
    std::vector<std::string> captions;
    std::vector<std::string> hints;
    for (const std::string& line : log) {
        // rfind with position 0 can match only at the start of the line, so this is a test for a
        // prefix.
        if (line.rfind("DevDlg caption", 0) == 0) captions.push_back(line);
        if (line.rfind("DevDlg hint", 0) == 0) hints.push_back(line);
    }
    // One caption for each step from 0 to 3, in order and without repeats. The first is the number
    // the map was given as its title.
    EXPECT_EQ(captions, (std::vector<std::string>{"DevDlg caption 10567", "DevDlg caption 10568",
                                                  "DevDlg caption 10569", "DevDlg caption 10572"}));
    // Cao heads the force: his order is no proposal, so the last step's caption and the hint
    // with no officer marked are those of an order given to another.
    EXPECT_EQ(p.postKind, 1);
    EXPECT_EQ(hints, std::vector<std::string>{"DevDlg hint 10564"});
}

TEST_F(DevelopmentDlg, ShortGoldLeavesOkOffWithItsHint) {
    CCmdNougyouParam p;
    Prepare(p, {W::kXuchang});
    const SPoints at = Probe<CCmdNougyouDlgBase>(p);
    const int room = GetCityNougyouLimitById(W::kXuchang) - GetCityNougyouById(W::kXuchang);
    const SDevOrderFigures f = ComputeDevOrderFigures(EDevelopmentOrder::kFarming, at.firstOfficerKey, W::kXuchang,
                                                      std::min(40, room));
    // The gold below is set to the cost less 100, so a cost of 300 leaves 200 in the city. At a
    // cost of 100 the city would have no gold at all, which is another case than falling short.
    ASSERT_GE(f.cost, 200) << "the test needs an officer who takes two units or more";
    // The gold is cut only now, after Prepare and Probe have run with 5000, so the shortage is met
    // by the real run alone.
    world.City(W::kXuchang).kin = f.cost - 100;
    (void)TakeCallLog();
    // OK does nothing; a right click with one city cancels.
    EXPECT_FALSE(Run<CCmdNougyouDlgBase>(p, Then(Then(Then(at.level0, at.firstOfficer), Then(at.hoverOk, at.ok)), RightClick())));
    // Cancelling does not wind the candidate back: the level and the officer were both taken, and
    // only OK was refused.
    EXPECT_EQ(p.dialogStep, 3);
    EXPECT_EQ(Recorded("DevDlg hint"), std::vector<std::string>{"DevDlg hint 10565"});
    EXPECT_TRUE(titles.empty()) << "one city: no city choice";
}

TEST_F(DevelopmentDlg, ASingleCityOpensAtTheWorkTargetWithTheCityButtonOff) {
    CCmdBunkaParam p;
    Prepare(p, {W::kChenliu});
    ASSERT_EQ(p.dialogStep, 1);
    CCmnAnimeWindowWithFilter<CCmdBunkaDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    // With one candidate city there is no other to change to, so the button back to the map is off
    // from the start.
    EXPECT_FALSE(dialog.cityButton.IsEnabled());
    EXPECT_TRUE(dialog.workTarget.IsVisible());
    EXPECT_FALSE(dialog.buttonSet.buttons[0].IsEnabled());
    EXPECT_EQ(dialog.CaptionMessage(), 10598);
    EXPECT_EQ(dialog.GetId(), 447);
    EXPECT_EQ(dialog.workTarget.GetId(), 450);
    // The next-stage value stands middle right.
    EXPECT_EQ(dialog.values[0].value.anchor, 7);
    Script(RightClick());
    EXPECT_FALSE(dialog.RunModal());
    dialog.DetachControls();
    dialog.Close();
}

TEST_F(DevelopmentDlg, TheSameCityAgainKeepsTheChoicesAndAnotherResetsThem) {
    CCmdNougyouParam p;
    Prepare(p, {W::kXuchang, W::kChenliu});
    const SPoints at = Probe<CCmdNougyouDlgBase>(p);
    // The map is asked twice, once as the dialog starts and once after the right click, so two
    // answers are needed.
    picks = {W::kXuchang, W::kXuchang};
    std::vector<int> steps;
    // City, level, officer; a right click back to the map, the same city again; then cancel.
    int keptLevel = -2;
    int keptWorker = -2;
    std::vector<PopupPass> script = Then(Then(at.level0, at.firstOfficer), RightClick());
    PopupPass look;
    look.input = ScriptPass{5, 5, 0};
    script.push_back(look);
    // Copied before the looking pass is given its action, so this closing pass does nothing but
    // end the loop.
    PopupPass end = look;
    end.endFrame = true;
    script.push_back(end);
    CCmnAnimeWindowWithFilter<CCmdNougyouDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    // The last two passes are the look and the end, so size() - 2 is the look. It reads the
    // candidate while the loop is still running, after the same city has come back from the map.
    script[script.size() - 2].action = [&] {
        keptLevel = p.level;
        keptWorker = p.Worker();
        steps.push_back(p.dialogStep);
    };
    Script(script);
    EXPECT_FALSE(dialog.RunModal());
    EXPECT_EQ(currents, (std::vector<int>{-1, W::kXuchang})) << "the city preselected after the right click";
    // One entry shows that the looking pass ran once, and its value that the return to the same
    // city went straight back to step 3.
    EXPECT_EQ(steps, std::vector<int>{3});
    EXPECT_EQ(keptLevel, 0);
    EXPECT_EQ(keptWorker, at.firstOfficerKey);

    // Another city: level none, amount 0, nobody chosen, step 1.
    dialog.SetCity(W::kChenliu);
    // The loop has ended, but the dialog is still open, so the change of city is made by a direct
    // call and its effect on the candidate is read at once.
    EXPECT_EQ(p.city, W::kChenliu);
    EXPECT_EQ(p.level, -1);
    EXPECT_EQ(p.amount, 0);
    EXPECT_EQ(p.Worker(), -1);
    EXPECT_EQ(p.dialogStep, 1);
    EXPECT_EQ(dialog.MarkedOfficer(), -1);
    dialog.DetachControls();
    dialog.Close();
}

TEST_F(DevelopmentDlg, AFixedCandidateOpensAtItsLastStepWithItsOfficer) {
    CCmdShougyouParam p;
    Prepare(p, {W::kXuchang});
    // These fields are written after Prepare, which would otherwise put the step back to 1 for a
    // single city.
    p.SetChosenOfficer(W::kXun);
    p.fixed = 1;
    p.dialogStep = 3;
    p.level = -1;
    CCmnAnimeWindowWithFilter<CCmdShougyouDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    EXPECT_EQ(dialog.MarkedOfficer(), W::kXun);
    ASSERT_EQ(dialog.officerList.EntryCount(), 1);
    EXPECT_EQ(dialog.officerList.GetEntry(0).enabled, 0) << "the items are locked";
    EXPECT_FALSE(dialog.workTarget.IsVisible()) << "no level: the work target hides";
    // An update with no level set must not send a fixed candidate back to an earlier step or drop
    // its officer.
    dialog.Update();
    EXPECT_EQ(p.dialogStep, 3);
    EXPECT_EQ(p.Worker(), W::kXun);
    dialog.DetachControls();
    dialog.Close();
}

TEST_F(DevelopmentDlg, TheOfficerListWindowMarksItsChoiceAndKeepsAMarkedOne) {
    CCmdNougyouParam p;
    Prepare(p, {W::kXuchang});
    p.level = 0;
    p.dialogStep = 2;
    // The list of eligible officers is read below, so the candidate is refreshed after the level
    // is set.
    p.Refresh();
    CCmnAnimeWindowWithFilter<CCmdNougyouDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    ASSERT_FALSE(p.eligible.empty());
    const int first = ReadBushouId(p.eligible.front()->id);
    // Runs left from earlier use are dropped, so that runs[0] below is the window opened by the
    // next call.
    officerList_.runs.clear();
    officerList_.Choose({0});
    dialog.ChooseOfficerFromList();
    EXPECT_EQ(dialog.MarkedOfficer(), first);
    // The window only marks the officer in the dialog. The candidate's step and worker are checked
    // after this update has passed the mark on.
    dialog.Update();
    EXPECT_EQ(p.dialogStep, 3);
    EXPECT_EQ(p.Worker(), first);
    // The list window asked the dialog for its columns.
    ASSERT_FALSE(officerList_.runs.empty());
    EXPECT_FALSE(officerList_.runs[0].cells.empty());
    ASSERT_FALSE(officerList_.runs[0].tabs.empty());
    EXPECT_EQ(officerList_.runs[0].tabs[0], 23) << "the development orders' own tab first";
    // Choosing him again in the window leaves him chosen.
    officerList_.Choose({0});
    dialog.ChooseOfficerFromList();
    dialog.Update();
    // Choosing from the window is not a toggle: the officer already marked stays marked, and the
    // step does not fall back to 2.
    EXPECT_EQ(dialog.MarkedOfficer(), first);
    EXPECT_EQ(p.dialogStep, 3);
    dialog.DetachControls();
    dialog.Close();
}

TEST_F(DevelopmentDlg, TheFiguresFollowTheCandidatesRule) {
    struct Case {
        EDevelopmentOrder order;
        int gain;
        int amount;
        int steps;
        int cost;
        int days;
    };
    // The steps are the amount divided by the gain, rounded up: 10 at a gain of 4 takes 3. A gain
    // of 0 still gives one step, with no division by zero. In these rows the cost is 100 a step
    // and the days are 30 and 20 more a step, so 3 steps cost 300 and take 90 days.
    for (const Case c : {Case{EDevelopmentOrder::kFarming, 0, 40, 1, 100, 50},
                         Case{EDevelopmentOrder::kPopularSupport, 4, 10, 3, 300, 90},
                         Case{EDevelopmentOrder::kCommerce, 10, 40, 4, 400, 110},
                         Case{EDevelopmentOrder::kCulture, 50, 40, 1, 100, 50}}) {
        const SDevOrderFigures f = ComputeDevOrderFiguresForGain(c.order, c.gain, W::kXuchang, c.amount);
        EXPECT_EQ(f.steps, c.steps) << c.gain;
        EXPECT_EQ(f.cost, c.cost) << c.gain;
        EXPECT_EQ(f.days, c.days) << c.gain;
        EXPECT_EQ(f.steps, DevelopmentStepsFor(c.amount, c.gain)) << "one rule with the candidate";
    }
}

TEST_F(DevelopmentDlg, ListColumnsTheDialogDoesNotComputeAreEmpty) {
    CCmdNougyouParam p;
    Prepare(p, {W::kXuchang});
    // The figures depend on the amount, so it is given by hand; the dialog is never opened here
    // and still answers for its columns.
    p.amount = 40;
    CCmnAnimeWindowWithFilter<CCmdNougyouDlgBase> dialog;
    dialog.SetCandidate(&p);
    const CBushou* xun = FindBushou(W::kXun);
    const SDevOrderFigures f = ComputeDevOrderFigures(EDevelopmentOrder::kFarming, W::kXun, W::kXuchang, 40);
    int key = -7;
    // Column 152 is the cost, 153 the days and 154 the total. Each sets the key to the number its
    // text shows.
    EXPECT_EQ(std::string(dialog.GetParamText(152, xun, &key)), std::to_string(f.cost));
    EXPECT_EQ(key, f.cost);
    EXPECT_EQ(std::string(dialog.GetParamText(153, xun, &key)), std::to_string(f.days));
    EXPECT_EQ(std::string(dialog.GetParamText(154, xun, &key)), std::to_string(f.total));
    // The key is put back to a value that no column gives, so the check below can tell that an
    // empty column leaves it alone.
    key = -7;
    EXPECT_STREQ(dialog.GetParamText(150, xun, &key), "") << "not the previous call's text";
    EXPECT_EQ(key, -7);
}

TEST_F(DevelopmentDlg, PopularSupportOffersTensAndHasNoNextStage) {
    CCmdMinshinParam p;
    Prepare(p, {W::kXuchang});
    CCity& c = world.City(W::kXuchang);
    // Five short of the ceiling, so the first amount is 5 where the full step would be 10. The
    // city is changed after Prepare, which shows that the dialog reads the city and not a figure
    // kept from then.
    c.minshin = static_cast<std::uint16_t>(GetCityMinshinLimitById(W::kXuchang) - 5);
    CCmnAnimeWindowWithFilter<CCmdForceMinshinDlgBase> dialog;
    dialog.SetCandidate(&p);
    dialog.Open();
    EXPECT_EQ(dialog.GetId(), 459);
    EXPECT_EQ(dialog.workTarget.GetId(), 462);
    EXPECT_EQ(dialog.workTarget.Value(0), 5) << "within 10 of the ceiling";
    EXPECT_FALSE(dialog.values[0].visible) << "no next-stage value";
    EXPECT_TRUE(dialog.values[1].visible);
    EXPECT_TRUE(dialog.infoBar.visible);
    EXPECT_FALSE(dialog.facilityBar.visible);
    EXPECT_EQ(dialog.CaptionMessage(), 10757);
    dialog.DetachControls();
    dialog.Close();
}

}  // namespace
}  // namespace zorel::test
