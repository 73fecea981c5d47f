// The envoy dialogs (alliance, goodwill) run by scripted input over the standard world with Cao,
// Wei's ruler, as the player: the merit and chance rules, the alliance walked from the map through
// the favours and an envoy's card to OK, the back path to the map (the same city keeps the step
// and the envoy, another takes the envoy back), a single target force, the approving modes'
// buttons, the favour previews, and goodwill's merit and its guide against its hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/call_log.h"
#include "command/agreement_break.h"
#include "command/command_trace.h"
#include "command/envoy_commands.h"
#include "dialogs/envoy_dlg.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/caption_bar.h"
#include "rules/diplomacy_demands.h"
#include "rules/record_ids.h"
#include "rules/force_members.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "tests/rules/city_links.h"

namespace zorel::test {
namespace {

using W = World;

// These ids are for Wu alone and are added to the standard world by AddWu. The tests that want a
// single target leave them out.
constexpr int kEnvoyDlgWu = 2;         // a third force, for the back path
constexpr int kEnvoyDlgWuCorps = 3;
constexpr int kEnvoyDlgJianye = 5;
constexpr int kEnvoyDlgSun = 50;

TEST(DoumeiDlgRules, MeritFallsWithTheValueAndTheChanceStopsAtCertain) {
    struct Case {
        int kind;
        // The merit falls in a straight line to 0 at a bound that differs by kind: 10000 for 32,
        // 6000 for 34. It goes through a whole percentage: for kind 33, 4500 of 8000 is 56
        // percent, 44 remain, and 1100 gives 484, where an exact division would give 481.
        int value;
        int merit;
    } merits[] = {{32, 0, 4400},   {32, 5000, 2200}, {32, 10000, 0}, {32, 20000, 0},  {34, 0, 2200},
                  {34, 3000, 1100}, {34, 6000, 0},    {33, 0, 1100},  {33, 4000, 550}, {33, 4500, 484},
                  {30, 0, 660},     {30, 1000, 330},  {29, 0, 0}};
    for (const Case& c : merits) EXPECT_EQ(GetGaikouMerit(c.kind, c.value), c.merit) << c.kind << " at " << c.value;
    struct Chance {
        int value;
        // The chance is the value as a whole percentage of 5000, rounded down and held between 0
        // and 100: 4999 gives 99, 9000 gives 100 and -5 gives 0.
        int chance;
    } chances[] = {{0, 0}, {2500, 50}, {4999, 99}, {5000, 100}, {9000, 100}, {-5, 0}};
    for (const Chance& c : chances) EXPECT_EQ(GetEnvoyChance(c.value, 5000), c.chance) << c.value;
    EXPECT_EQ(GetEnvoyMissionValue(32, 60, W::kShu, 0, -1), 0) << "no force";
}

// Fixture for the envoy commands. A test builds a command with its actor set and Init called, lets
// Probe find the controls on a copy, loads picks with the city the map is to answer, and runs the
// real dialog under a script. The map's double notes each call, and Run notes the step and the
// favour style before each pass, so the path taken can be checked as well as the end. Commands
// that ask more of the map add doubles of their own in the fixtures derived from this one.
class EnvoyDlg : public ForceDlgRunTest {
protected:
    EnvoyDlg() : ForceDlgRunTest({{11016, 11263}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        // Works as a queue: each call takes the first of picks, and an empty queue answers -1, a
        // choice given up. Tests rely on that to end a dialog which goes back to the map.
        InstallOrderCityChoiceDouble([this](const std::vector<CCity*>& cities, int current, int kind, int, int) {
            offered.push_back(static_cast<int>(cities.size()));
            currents.push_back(current);
            kinds.push_back(kind);
            if (picks.empty()) return -1;
            const int city = picks.front();
            picks.erase(picks.begin());
            return city;
        });
    }
    void TearDown() override {
        // The double points into this fixture, so it is removed before the rest is torn down.
        InstallOrderCityChoiceDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    // A third force, Wu, in Jianye under Sun.
    void AddWu() {
        // Built from the force downwards, since each record names one made before it: the corps
        // its force, the city its corps, Sun his corps and city. The offices come last, when he is
        // there to hold them.
        world.AddForce(kEnvoyDlgWu);
        world.AddCorps(kEnvoyDlgWuCorps, kEnvoyDlgWu);
        world.AddCity(kEnvoyDlgJianye, kEnvoyDlgWuCorps);
        world.AddServing(kEnvoyDlgSun, kEnvoyDlgWuCorps, kEnvoyDlgJianye);
        world.MakeRuler(kEnvoyDlgWu, kEnvoyDlgSun);
        world.MakeGundanLeader(kEnvoyDlgWuCorps, kEnvoyDlgSun);
        world.MakeTaishu(kEnvoyDlgJianye, kEnvoyDlgSun);
    }

    // Cao's alliance as the menu hands it to the driver.
    static CCmdDoumeiExec Alliance() {
        CCmdDoumeiExec exec;
        // The actor is set before Init, which settles the mode and the first step by who acts:
        // Cao's own alliance gets mode 8 and step 0, while Xun's proposal further down gets mode 1
        // and step 3.
        exec.actorId = W::kCao;
        exec.Init();
        return exec;
    }
    static CCmdShinzenExec Goodwill(int actor) {
        CCmdShinzenExec exec;
        exec.actorId = actor;
        exec.Init();
        return exec;
    }

    // Where the controls stand, from a dialog opened on Shu at the envoy step over a copy.
    struct SPoints {
        std::vector<PopupPass> firstCard, ok, hoverOk, cancel, favour1, hoverFavour3;
        // Left at -1 until Probe has read the first card.
        int firstCardKey = -1;
    };
    template <class Dialog, class Candidate>
    SPoints Probe(const Candidate& c, int step) {
        // The copy is moved to the asked step with Shu as its target, so the caller's command
        // still starts from the map. The step is a parameter because the envoy is chosen at step 2
        // in the alliance and truce but at step 1 in goodwill.
        Candidate copy;
        copy.CopyFrom(c);
        copy.step = step;
        SetDiplomacyTarget(copy, W::kShu);
        Dialog probe;
        probe.SetCandidate(&copy);
        probe.Open();
        SPoints s;
        s.firstCard = ClickOn(probe.officerList.buttons[CDevOrderOfficerList::kFirstShown]);
        s.firstCardKey = probe.officerList.GetEntry(0).key;
        s.ok = ClickOn(probe.buttonSet.buttons[0]);
        s.hoverOk = Hover(probe.buttonSet.buttons[0]);
        s.cancel = ClickOn(probe.buttonSet.buttons[1]);
        // Only some commands take favours. For the others favour1 stays empty, which
        // ExpectTheComputersLetter uses to leave that click out.
        if (probe.traits.favours) {
            s.favour1 = ClickOn(*probe.favour.row.buttons[1]);
            s.hoverFavour3 = Hover(*probe.favour.row.buttons[3]);
        }
        // After the probe is closed the log is read once and thrown away, so its captions do not
        // stand before those of the real run.
        probe.DetachControls();
        probe.Close();
        (void)Recorded("");
        return s;
    }

    // Runs the dialog; before each pass the candidate's step and the favour rows' style are noted.
    template <class Dialog, class Candidate>
    bool Run(Candidate& c, const std::vector<PopupPass>& script) {
        return RunScripted<Dialog>(c, script, [this](Dialog& d) {
            steps.push_back(d.Step());
            // The style of the first favour row is noted with the step because a preview under the
            // pointer changes it and then puts it back, leaving no trace at the end.
            styles.push_back(d.favourRows[0].value.colourSlot);
        });
    }

    // The command from the menu run through its dialog by clicks, then a computer force's run of
    // it with the envoy, favours and the rest the clicks chose: both write the same letter.
    template <class Dialog, class Exec, class Param>
    void ExpectTheComputersLetter(Exec exec, int probeStep, void (Param::*refresh)(),
                                  const std::function<void(Exec& computer, const Exec& menu)>& prepare = nullptr) {
        // The failure trace names the command, since one test calls this for several.
        SCOPED_TRACE(EnvoyDlgTraits(Dialog().traits.letterKind).name);
        // Keeps the lines of the world's changes that are a letter or touch ninmujouId. Other
        // changes may differ between a menu order and a computer's without failing the comparison.
        const auto letters = [](const CRecordSnapshot& start) {
            std::vector<std::string> out;
            for (const std::string& line : start.Delta())
                if (line.rfind("letter ", 0) == 0 || line.find("ninmujouId") != std::string::npos) out.push_back(line);
            return out;
        };
        const SPoints at = Probe<Dialog>(exec, probeStep);
        picks = {W::kXinye};
        CRecordSnapshot start;
        // Taken before the command runs, so the difference afterwards is what the command wrote.
        start.Take();
        const std::vector<PopupPass> choose = at.favour1.empty() ? at.firstCard : Then(at.favour1, at.firstCard);
        Script(Then(choose, Then(at.hoverOk, at.ok)));
        // The command opens the dialog itself, so the script has to be in place before Run is
        // called.
        ASSERT_TRUE(exec.Run());
        EXPECT_EQ(exec.envoyId, at.firstCardKey);
        const std::vector<std::string> menu = letters(start);
        // The records go back to where the menu's order began, so that the computer's order starts
        // from the same world and its letter can be compared line by line.
        start.Restore();

        // With no player, Cao's order counts as a computer's, which computerActor confirms below.
        // He is made the player again at the end, so the helper can be called several times in one
        // test.
        world.SetPlayer(-1);
        Exec computer;
        computer.actorId = W::kCao;
        computer.envoyId = exec.envoyId;
        computer.targetForceId = W::kShu;
        computer.targetRulerId = W::kLiu;
        // The favours are copied only for commands that are built on SFavourLead; for the others
        // this line is not compiled in.
        if constexpr (std::is_base_of_v<SFavourLead, Exec>) computer.ongiUsed = exec.ongiUsed;
        // Lets a command hand over choices of its own, such as what is demanded, before the
        // refresh that works from them.
        if (prepare) prepare(computer, exec);
        (computer.*refresh)();
        computer.Init();
        EXPECT_EQ(computer.computerActor, 1);
        start.Take();
        EXPECT_TRUE(computer.Run());
        // Two empty lists would compare equal, so the menu's must hold something for the
        // comparison to mean anything.
        EXPECT_FALSE(menu.empty());
        EXPECT_EQ(menu, letters(start));
        start.Restore();
        world.SetPlayer(W::kCao);
    }

    // A row that has not been given a text holds null, from which a std::string may not be built.
    static std::string Shown(const CKoumokuParamString& row) { return row.value.text != nullptr ? row.value.text : ""; }

    std::vector<int> picks, offered, currents, kinds, steps, styles;
};

// These add nothing to the fixture; they give each command a test suite name of its own.
class DoumeiDlg : public EnvoyDlg {};
class ShinzenDlg : public EnvoyDlg {};
class TeisenDlg : public EnvoyDlg {};

TEST_F(DoumeiDlg, TheAllianceWalksFromTheMapThroughTheFavoursAndAnEnvoyToOk) {
    world.SetFavourStock(W::kWei, W::kShu, 2);
    CCmdDoumeiExec exec = Alliance();
    ASSERT_EQ(exec.mode, 8);
    ASSERT_EQ(exec.step, 0);
    ASSERT_FALSE(exec.envoyList.empty());
    // Step 2 is where both the favours and the envoys can be clicked, so one probe finds all the
    // points the script needs.
    const SPoints at = Probe<CCmdDoumeiDlgBase>(exec, 2);
    picks = {W::kXinye};
    EXPECT_TRUE(Run<CCmdDoumeiDlgBase>(exec, Then(Then(at.favour1, at.firstCard), Then(at.hoverOk, at.ok))));
    EXPECT_EQ(kinds, std::vector<int>{17}) << "the alliance's screen mode";
    EXPECT_EQ(currents, std::vector<int>{-1});
    EXPECT_EQ(exec.targetForceId, W::kShu);
    EXPECT_EQ(exec.targetRulerId, W::kLiu);
    EXPECT_EQ(exec.ongiUsed, 1u);
    EXPECT_EQ(exec.envoyId, at.firstCardKey);
    ASSERT_FALSE(steps.empty());
    // The map was answered before the first pass, so the first step noted is already 2. It becomes
    // 3 once the envoy is chosen.
    EXPECT_EQ(steps.front(), 2);
    EXPECT_EQ(steps.back(), 3);
    // The order is the map, the favours asked for, the envoy asked for once a favour is spent, and
    // the order ready to be given. A caption is noted once for each change and not for each pass.
    EXPECT_EQ(Recorded("CCmdDoumeiDlgBase caption"),
              (std::vector<std::string>{"CCmdDoumeiDlgBase caption 11099", "CCmdDoumeiDlgBase caption 11102",
                                        "CCmdDoumeiDlgBase caption 11103", "CCmdDoumeiDlgBase caption 11106"}))
        << "owed favours are asked for until one is spent";
}

// The alliance, goodwill and truce from the menu through their real dialogs, walked by clicks (the
// target on the map, a favour where the command takes them, the first envoy's card, OK), write the
// very letters a computer force writes with the same choices (the demand's below).
TEST_F(DoumeiDlg, TheMenuThroughTheDialogWritesTheLetterTheComputerWrites) {
    // A stock of two lets the click on one favour through. The records are restored inside each
    // call, so the three commands all start with this stock.
    world.SetFavourStock(W::kWei, W::kShu, 2);
    ExpectTheComputersLetter<CCmdDoumeiDlgBase>(Alliance(), 2, &CCmdGaikouParam::RefreshDoumei);
    // Goodwill is probed at step 1, one step earlier than the alliance and the truce.
    ExpectTheComputersLetter<CCmdShinzenDlgBase>(Goodwill(W::kCao), 1, &CCmdShinzenParam::RefreshShinzen);
    CCmdTeisenExec truce;
    truce.actorId = W::kCao;
    truce.Init();
    ExpectTheComputersLetter<CCmdTeisenDlgBase>(truce, 2, &CCmdGaikouParam::RefreshTeisen);
}

TEST_F(DoumeiDlg, TheGuideAsksForFavoursWhileSomeAreOwedAndNoneSpent) {
    world.SetFavourStock(W::kWei, W::kShu, 2);
    CCmdDoumeiExec exec = Alliance();
    const SPoints at = Probe<CCmdDoumeiDlgBase>(exec, 2);
    (void)Recorded("");
    picks = {W::kXinye};
    // OK is hovered with no envoy and no favour chosen, and the hint shown is the same message as
    // the caption. The click on cancel then ends the run.
    EXPECT_FALSE(Run<CCmdDoumeiDlgBase>(exec, Then(at.hoverOk, at.cancel)));
    const std::vector<std::string> seen = Recorded("CCmdDoumeiDlgBase");
    EXPECT_EQ(seen, (std::vector<std::string>{"CCmdDoumeiDlgBase caption 11099", "CCmdDoumeiDlgBase caption 11102",
                                              "CCmdDoumeiDlgBase hint 11102"}));
}

TEST_F(DoumeiDlg, AFavourPastTheStockPreviewsInTheWarningStyle) {
    world.SetFavourStock(W::kWei, W::kShu, 2);
    CCmdDoumeiExec exec = Alliance();
    const SPoints at = Probe<CCmdDoumeiDlgBase>(exec, 2);
    picks = {W::kXinye};
    // The pointer rests on the button for three favours without a click, so nothing is spent and
    // only the preview changes.
    std::vector<PopupPass> script = Then(at.hoverFavour3, at.cancel);
    EXPECT_FALSE(Run<CCmdDoumeiDlgBase>(exec, script));
    // At least three passes are needed to see the style before, under and after the pointer.
    ASSERT_GE(styles.size(), 3u);
    EXPECT_EQ(styles.front(), 7) << "no favour under the pointer";
    EXPECT_NE(std::find(styles.begin(), styles.end(), 2), styles.end()) << "three favours against a stock of two";
    EXPECT_EQ(styles.back(), 7) << "the pointer gone from the favours";
}

TEST_F(DoumeiDlg, TheSameCityAgainKeepsTheEnvoyAndAnotherTakesHimBack) {
    // Wu is added before the command is built, as Init counts the possible targets.
    AddWu();
    CCmdDoumeiExec exec = Alliance();
    ASSERT_EQ(exec.forceCount, 2) << "Shu and Wu";
    const SPoints at = Probe<CCmdDoumeiDlgBase>(exec, 2);
    // Shu, an envoy, back to the map and Shu again; back once more and Wu; then cancel.
    picks = {W::kXinye, W::kXinye, kEnvoyDlgJianye};
    // -2 is neither an envoy nor none, so these show whether the looking pass ran at all.
    int keptEnvoy = -2;
    int keptStep = -2;
    std::vector<PopupPass> script = Then(at.firstCard, RightClick());
    PopupPass look;
    look.input = ScriptPass{5, 5, 0};
    // Reads the command between the two right clicks, when the map has just given Shu for the
    // second time. By the end of the run the envoy has been taken back, so this cannot be checked
    // later.
    look.action = [&] {
        keptEnvoy = exec.envoyId;
        keptStep = exec.step;
    };
    script.push_back(look);
    script = Then(script, RightClick());
    // A pass without a button after the second right click, so that the choice of Wu stands before
    // cancel is clicked.
    PopupPass rest;
    rest.input = ScriptPass{5, 5, 0};
    script.push_back(rest);
    script = Then(script, at.cancel);
    EXPECT_FALSE(RunScripted<CCmdDoumeiDlgBase>(exec, script));
    // Each return to the map starts from the target as it stood, so the third call still has
    // Xinye, Shu's city, although Jianye is what it answers.
    EXPECT_EQ(currents, (std::vector<int>{-1, W::kXinye, W::kXinye})) << "the target's capital preselected";
    EXPECT_EQ(keptStep, 3);
    EXPECT_EQ(keptEnvoy, at.firstCardKey);
    EXPECT_EQ(exec.targetForceId, kEnvoyDlgWu);
    // Cancelling leaves the command as the last choice made it: Wu as the target, nobody as envoy
    // and the step back at 2.
    EXPECT_EQ(exec.envoyId, -1);
    EXPECT_EQ(exec.step, 2);
}

TEST_F(DoumeiDlg, ARightClickEndsTheDialogWithOneTargetAndWithTwoOnceTheMapIsLeft) {
    CCmdDoumeiExec exec = Alliance();
    ASSERT_EQ(exec.forceCount, 1);
    picks = {W::kXinye};
    EXPECT_FALSE(RunScripted<CCmdDoumeiDlgBase>(exec, RightClick()));
    EXPECT_EQ(offered, std::vector<int>{1}) << "the map is never offered again";
    picks.clear();
    CCmdDoumeiExec again = Alliance();
    // No answer is left and the script is empty: the dialog ends on the refused map before it
    // needs any input.
    EXPECT_FALSE(RunScripted<CCmdDoumeiDlgBase>(again, {})) << "a target choice cancelled ends at once";

    // With two targets the right click goes back to the map, and leaving the map ends the dialog.
    AddWu();
    CCmdDoumeiExec two = Alliance();
    ASSERT_EQ(two.forceCount, 2);
    offered.clear();
    // Only one answer is given, so the second visit to the map, after the right click, gets -1 and
    // ends the dialog with the step at 0.
    picks = {W::kXinye};
    EXPECT_FALSE(RunScripted<CCmdDoumeiDlgBase>(two, RightClick()));
    EXPECT_EQ(offered, (std::vector<int>{2, 2})) << "the map offered again after the right click";
    EXPECT_EQ(two.step, 0);
}

// A right click that comes in the pass of the OK click is a back request, and it wins: with one
// target it ends the dialog false, as a right click alone does.
TEST_F(TeisenDlg, ABackRequestInThePassOfAnOkEndsTheDialogFalse) {
    CCmdTeisenExec exec;
    exec.actorId = W::kCao;
    exec.Init();
    ASSERT_EQ(exec.forceCount, 1);
    const SPoints at = Probe<CCmdTeisenDlgBase>(exec, 2);
    std::vector<PopupPass> both = at.ok;
    // The right button is added to the very passes that press the left one on OK, so both arrive
    // in the same pass.
    for (PopupPass& pass : both)
        if ((pass.input.buttons & kMouseLeft) != 0) pass.input.buttons |= kMouseRight;
    picks = {W::kXinye};
    EXPECT_FALSE(Run<CCmdTeisenDlgBase>(exec, Then(at.firstCard, both)));
    EXPECT_EQ(offered, std::vector<int>{1}) << "one target: the map is not offered again";
    picks = {W::kXinye};
    CCmdTeisenExec plain;
    plain.actorId = W::kCao;
    plain.Init();
    // The same clicks without the right button are run as a check that the script does reach OK;
    // otherwise the false above would prove nothing.
    EXPECT_TRUE(Run<CCmdTeisenDlgBase>(plain, Then(at.firstCard, at.ok))) << "the OK alone accepts";
}

TEST_F(DoumeiDlg, AProposalShowsItsEnvoyChosenAndIgnoresTheRightClick) {
    // Xun proposes the alliance to the player as his ruler (mode 1).
    CCmdDoumeiExec exec;
    // Actor, target and envoy are all set before the refresh and Init, since a proposal comes with
    // them already decided. That is why it opens at step 3 and never at the map.
    exec.actorId = W::kXun;
    exec.SetTargetForce(W::kShu);
    exec.envoyId = W::kXun;
    exec.RefreshDoumei();
    exec.Init();
    ASSERT_EQ(exec.mode, 1);
    ASSERT_EQ(exec.step, 3);
    CCmdDoumeiDlgBase dialog;
    dialog.SetCandidate(&exec);
    dialog.Open();
    // 19 and 16 are the pair that the table of button faces gives for mode 1.
    EXPECT_EQ(dialog.buttonSet.buttons[0].imageKind, 19);
    EXPECT_EQ(dialog.buttonSet.buttons[1].imageKind, 16);
    // Someone else's proposal can be taken or turned down but not altered, so the favours and the
    // change of envoy are off while OK is on.
    EXPECT_FALSE(dialog.favour.IsEnabled());
    EXPECT_FALSE(dialog.chooseButton.IsEnabled());
    EXPECT_EQ(dialog.MarkedOfficer(), W::kXun);
    EXPECT_TRUE(dialog.buttonSet.buttons[0].IsEnabled());
    // The place of OK is read here and not through Probe, which would change the step and the
    // target of its copy.
    const std::vector<PopupPass> ok = ClickOn(dialog.buttonSet.buttons[0]);
    dialog.DetachControls();
    dialog.Close();
    // With one target a right click that was heeded would end the dialog false, so true shows that
    // it was passed over and OK decided.
    EXPECT_TRUE(RunScripted<CCmdDoumeiDlgBase>(exec, Then(RightClick(), ok)));
    EXPECT_EQ(exec.envoyId, W::kXun);
}

// The envoy an adviser names: the player's officer wherever he stands in the list, else the
// first, the adviser himself passed over unless he is the only one.
TEST(DoumeiDlgRules, TheAdviserNamesThePlayerElseTheFirstButHimself) {
    std::array<CBushou, 4> officers{};
    // The ids run from 10 to 13, so in the table 10 is the first officer and 13 the last.
    for (std::size_t i = 0; i < officers.size(); ++i) officers[i].id = static_cast<std::uint16_t>(10 + i);
    CBushou* const a = &officers[0];
    CBushou* const b = &officers[1];
    CBushou* const c = &officers[2];
    CBushou* const p = &officers[3];
    const struct {
        const char* what;
        std::vector<CBushou*> list;
        int advisor, player, named;
    } cases[] = {
        {"the first", {a, b, c}, 99, -1, 10},
        {"the adviser first is passed over", {a, b, c}, 10, -1, 11},
        {"the adviser alone is named", {a}, 10, -1, 10},
        {"the player's officer wherever he stands", {a, b, p}, 10, 13, 13},
        {"nobody", {}, 10, 13, -1},
    };
    // With officers 10, 11 and 13 listed, adviser 10 and player 13, the answer is 13 and not 11:
    // the player goes before the order of the list. An empty list gives -1 even when a player is
    // named.
    for (const auto& k : cases) EXPECT_EQ(FindAdvisedEnvoy(k.list, k.advisor, k.player), k.named) << k.what;
}

// The OK and cancel faces follow the decision mode; modes 2 and 5 show none.
TEST(DoumeiDlgRules, TheButtonFacesFollowTheMode) {
    const std::pair<int, int> faces[9] = {{18, 12}, {19, 16}, {-1, -1}, {21, 11}, {19, 16},
                                          {-1, -1}, {15, 11}, {15, 11}, {15, 11}};
    for (int mode = 0; mode < 9; ++mode) EXPECT_EQ(EnvoyDlgButtonKinds(mode), faces[mode]) << mode;
    // A mode below the table's range gets the same pair as the modes without buttons.
    EXPECT_EQ(EnvoyDlgButtonKinds(-1), (std::pair<int, int>{-1, -1}));
}

TEST_F(DoumeiDlg, TheDaysColumnIsTheMissionsDays) {
    CCmdDoumeiExec exec = Alliance();
    // The days are those of a mission to a certain force, so the target is set before the column
    // is asked for. The dialog need not be open.
    SetDiplomacyTarget(exec, W::kShu);
    CCmdDoumeiDlgBase dialog;
    dialog.SetCandidate(&exec);
    int key = -1;
    EXPECT_EQ(std::string(dialog.GetParamText(153, &world.Officer(W::kXun), &key)),
              std::to_string(exec.GetDoumeiDays(W::kXun)));
    EXPECT_EQ(key, exec.GetDoumeiDays(W::kXun));
    // The key is given a value of its own first, to show that a column this dialog does not fill
    // leaves it untouched. Column 152 is the cost in the development orders and is empty here.
    key = 7;
    EXPECT_STREQ(dialog.GetParamText(152, &world.Officer(W::kXun), &key), "");
    EXPECT_EQ(key, 7);
}

TEST_F(DoumeiDlg, TheEnvoyTheTargetsRulerHatesCarriesTheMarkOnHisCard) {
    CCmdDoumeiExec exec = Alliance();
    SetDiplomacyTarget(exec, W::kShu);
    // Two envoys at least, so that there is one without the mark to compare with.
    ASSERT_GE(exec.envoyList.size(), 2u);
    const int hated = ReadBushouId(exec.envoyList.front()->id);
    // Set after the command has built its list and before the dialog opens, so the mark on the
    // card comes from the ruler's record as the dialog fills its cards.
    world.Officer(W::kLiu).linkedId4 = static_cast<std::int16_t>(hated);
    exec.step = 3;
    CCmdDoumeiDlgBase dialog;
    dialog.SetCandidate(&exec);
    dialog.Open();
    ASSERT_EQ(dialog.officerList.entries.size(), exec.envoyList.size());
    // The mark is 8 on the hated envoy's card and -1 on the others, so a mark given to everyone
    // would fail too.
    for (const auto& e : dialog.officerList.entries) EXPECT_EQ(e.mark, e.key == hated ? 8 : -1) << e.key;
    dialog.DetachControls();
    dialog.Close();
}

// The dimming filter's system buttons over an envoy dialog, for the player's own command and for
// a proposal by another officer: the third always, the second for another officer, and the first
// with the target ruler's home city only where the command names it.
TEST_F(DoumeiDlg, TheSystemButtonsFollowWhoActsAndTheCommand) {
    ASSERT_TRUE(CreateFilterWinMgr());
    // A reference into the manager, good until the manager is released at the end of the test.
    CCmnSystemButtonSet& set = GetFilterWinMgr()->SystemButtons();
    // Writes the buttons as one digit each, first button first: "011" means that the first is
    // hidden and the other two show.
    const auto shown = [&set] {
        std::string s;
        for (const CImageButton& b : set.buttons) s += b.IsVisible() ? '1' : '0';
        return s;
    };
    struct Case {
        int actor;
        bool truce;
        const char* buttons;
        int city;
    } cases[] = {{W::kCao, false, "001", -1}, {W::kXun, false, "011", -1}, {W::kCao, true, "001", -1},
                 {W::kXun, true, "111", W::kXinye}};
    // The player's own command, or another officer's proposal to him (with himself as envoy),
    // both at the envoy step with Shu as the target.
    const auto Propose = [](auto& exec, int actor) {
        // The target is given before Init, so that Init works with it, and again afterwards, so
        // that the dialog has Shu whatever Init leaves. The envoy is set only for a proposal,
        // where the officer names himself.
        exec.actorId = actor;
        exec.SetTargetForce(W::kShu);
        if (actor != W::kCao) exec.envoyId = actor;
        exec.Init();
        exec.SetTargetForce(W::kShu);
        exec.step = 3;
    };
    for (const Case& c : cases) {
        // The set outlives each dialog, so what the case before left visible, enabled or
        // remembered is cleared first.
        set.ClearState();
        for (CImageButton& b : set.buttons) b.SetEnabled(false);
        // This is the city the first button is to remember, seen only in the last case, where
        // another officer proposes a truce.
        world.Officer(W::kLiu).cityId = W::kXinye;
        CCmdDoumeiExec alliance;
        CCmdTeisenExec truce;
        CCmdDoumeiDlgBase allianceDlg;
        CCmdTeisenDlgBase truceDlg;
        // Both commands and both dialogs are made for each case and the pointer takes the one
        // wanted. The commands are declared before the dialogs, so they outlive the dialogs that
        // point to them.
        CCmdEnvoyDlg* dialog = nullptr;
        if (c.truce) {
            Propose(truce, c.actor);
            truceDlg.SetCandidate(&truce);
            dialog = &truceDlg;
        } else {
            Propose(alliance, c.actor);
            allianceDlg.SetCandidate(&alliance);
            dialog = &allianceDlg;
        }
        dialog->Open();
        EXPECT_EQ(shown(), c.buttons) << c.actor << (c.truce ? " truce" : " alliance");
        EXPECT_TRUE(set.buttons[2].IsEnabled());
        // Where the first button is not shown, its remembered city must stay -1.
        EXPECT_EQ(set.remembered[0], c.city);
        dialog->DetachControls();
        dialog->Close();
    }
    ReleaseFilterWinMgr();
}

TEST_F(ShinzenDlg, GoodwillShowsTheEnvoysMeritAndItsOwnGuideAgainstTheHint) {
    // Xun, Wei's key retainer, proposes goodwill to his ruler: mode 3.
    world.SetPlayer(W::kXun);
    CCmdShinzenExec exec = Goodwill(W::kXun);
    ASSERT_EQ(exec.mode, 3);
    const SPoints at = Probe<CCmdShinzenDlgBase>(exec, 1);
    picks = {W::kXinye};
    std::vector<std::string> merits;
    // The merit row is read before each pass, so the list runs from the figure with no envoy to
    // the one with the envoy chosen.
    const bool ok = RunScripted<CCmdShinzenDlgBase>(exec, Then(at.firstCard, Then(at.hoverOk, at.ok)),
                                                   [&merits](CCmdShinzenDlgBase& d) {
                                                       merits.emplace_back(Shown(d.targetRows[3]));
                                                   });
    EXPECT_TRUE(ok);
    EXPECT_EQ(exec.envoyId, at.firstCardKey);
    EXPECT_EQ(exec.step, 2);
    EXPECT_EQ(kinds, std::vector<int>{15});
    ASSERT_FALSE(merits.empty());
    // With no envoy, -1 is passed and the row still shows a merit. Choosing the first card must
    // bring it to that envoy's own figure.
    EXPECT_EQ(merits.front(), std::to_string(GetEnvoyMerit(30, W::kWei, W::kShu, -1)));
    EXPECT_EQ(merits.back(), std::to_string(GetEnvoyMerit(30, W::kWei, W::kShu, at.firstCardKey)));
    // The envoy is already chosen when OK is hovered, and a hint still comes, with another number
    // than the caption standing at that moment.
    EXPECT_EQ(Recorded("CCmdShinzenDlgBase"),
              (std::vector<std::string>{"CCmdShinzenDlgBase caption 11022", "CCmdShinzenDlgBase caption 11025",
                                        "CCmdShinzenDlgBase caption 11026", "CCmdShinzenDlgBase hint 11028"}));
}

// The goodwill dialog's second target row is the favour stock toward the target force, shown
// capped at 10.
TEST_F(ShinzenDlg, TheFavourStockRowStopsAtTen) {
    world.SetPlayer(W::kXun);
    // The values stand on both sides of the cap: 9 and 10 show as they are, 11 and 200 both show
    // 10.
    for (const int stock : {0, 9, 10, 11, 200}) {
        world.SetFavourStock(W::kWei, W::kShu, stock);
        CCmdShinzenExec exec = Goodwill(W::kXun);
        const SPoints at = Probe<CCmdShinzenDlgBase>(exec, 1);
        picks = {W::kXinye};
        std::vector<std::string> shown;
        (void)RunScripted<CCmdShinzenDlgBase>(exec, Then(at.firstCard, Then(at.hoverOk, at.ok)),
                                             [&shown](CCmdShinzenDlgBase& d) {
                                                 shown.emplace_back(Shown(d.targetRows[1]));
                                             });
        ASSERT_FALSE(shown.empty()) << stock;
        // The last reading is taken, as the row is noted before each pass, the first of which
        // comes before the envoy is chosen.
        EXPECT_EQ(shown.back(), std::to_string(std::min(stock, 10))) << stock;
    }
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

TEST_F(TeisenDlg, TwoFavoursMakeTheTruceCertainAndTheHeadEndsInTheModeOfHisChoice) {
    world.SetFavourStock(W::kWei, W::kShu, 2);
    CCmdTeisenExec exec;
    exec.actorId = W::kCao;
    exec.Init();
    ASSERT_EQ(exec.mode, 8);
    ASSERT_FALSE(exec.forceList.empty()) << "Shu may be asked for a truce";
    // The probe is opened by hand because this test needs the button for two favours, which Probe
    // does not look up.
    CCmdGaikouParam copy;
    copy.CopyFrom(exec);
    SetDiplomacyTarget(copy, W::kShu);
    copy.step = 2;
    CCmdTeisenDlgBase probe;
    probe.SetCandidate(&copy);
    probe.Open();
    EXPECT_EQ(probe.traits.valueCap, 3000);
    EXPECT_TRUE(probe.relationMarkers[1].IsVisible()) << "the truce byte beside the alliance byte";
    // Two favours with no envoy named already bring the value to the cap of 3000, and a value at
    // the cap is a chance of 100.
    EXPECT_EQ(GetEnvoyChance(probe.Value(2, -1), probe.traits.valueCap), 100);
    EXPECT_FALSE(probe.favour.IsButtonEnabled(3)) << "past the stock of two";
    // The index of a favour button is the number of favours it spends, so button 2 matches the two
    // expected in ongiUsed.
    const std::vector<PopupPass> favour2 = ClickOn(*probe.favour.row.buttons[2]);
    const int first = probe.officerList.GetEntry(0).key;
    const std::vector<PopupPass> firstCard = ClickOn(probe.officerList.buttons[CDevOrderOfficerList::kFirstShown]);
    const std::vector<PopupPass> ok = ClickOn(probe.buttonSet.buttons[0]);
    probe.DetachControls();
    probe.Close();
    picks = {W::kXinye};
    EXPECT_TRUE(RunScripted<CCmdTeisenDlgBase>(exec, Then(Then(favour2, firstCard), ok)));
    EXPECT_EQ(kinds, std::vector<int>{21}) << "the truce's screen mode";
    EXPECT_EQ(exec.ongiUsed, 2u);
    EXPECT_EQ(exec.envoyId, first);
    // The mode starts at 8 and is settled by who goes: 7 when Cao is his own envoy, 6 when he
    // sends another. The three modes share one pair of button faces, so the change does not show
    // on the buttons.
    EXPECT_EQ(exec.mode, first == W::kCao ? 7 : 6) << "refreshed as the loop ends";
    // The dialog's value for two favours and this envoy must give the same merit as the rule asked
    // directly, so the dialog adds nothing of its own.
    EXPECT_EQ(GetGaikouMerit(34, probe.Value(2, first)), GetGaikouMerit(34, GetEnvoyMissionValue(34, W::kWei, W::kShu, 2, first)));
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

class HakiDlg : public EnvoyDlg {
protected:
    static CCmdHakiExec Breaking() {
        CCmdHakiExec exec;
        exec.actorId = W::kCao;
        // The target is left open here; a test that wants it given sets it after Init.
        exec.Init();
        return exec;
    }
};

TEST_F(HakiDlg, ItIsTheMapsChoiceUnlessTheTargetIsGiven) {
    // Wei and Shu must be bound by something before the command has a force to offer.
    world.SetAgreement(W::kWei, W::kShu, 6, 6);
    struct Case {
        const char* name;
        int preset;
        std::vector<int> picks;
        bool result;
        int target;
        std::size_t offers;
    } cases[] = {{"a city of the bound force", -1, {W::kXinye}, true, W::kShu, 1},
                 {"the choice cancelled", -1, {}, false, -1, 1},
                 {"a target given", W::kShu, {}, true, W::kShu, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        offered.clear();
        kinds.clear();
        picks = c.picks;
        CCmdHakiExec exec = Breaking();
        ASSERT_EQ(exec.mode, 0);
        exec.targetForceId = c.preset;
        // The script is empty because the map's answer, or the target given, decides the whole
        // dialog without any pass.
        EXPECT_EQ(RunScripted<CCmdHakiDlgBase>(exec, {}), c.result);
        EXPECT_EQ(exec.targetForceId, c.target);
        EXPECT_EQ(offered.size(), c.offers);
        // The kind is noted only when the map is asked, so there is none to compare when the
        // target was given.
        if (c.offers > 0) {
            EXPECT_EQ(kinds, std::vector<int>{18});
        }
    }
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// Shu allied with Wei and able to march: Xinye linked to Puyang, troops and food.
class YouseiDlg : public EnvoyDlg {
protected:
    void SetUp() override {
        EnvoyDlg::SetUp();
        // The road, the agreement, the troops and the food are put in before a test builds its
        // request, because Init counts the allies and cities from the world as it then stands.
        LinkCities(world.City(W::kXinye), world.City(W::kPuyang));
        world.SetAgreement(W::kWei, W::kShu, 6, 0);
        world.City(W::kXinye).heiJinkou = 20000;
        world.City(W::kXinye).hyourou = 100000;
        // This map gets the cities to attack and those to defend as two lists. Only their sum is
        // noted, and the answer comes from cityPicks, apart from the picks that choose the ally.
        InstallYouseiCityChoiceDouble([this](const std::vector<CCity*>& attack, const std::vector<CCity*>& defend,
                                             int current) {
            cityOffers.push_back(static_cast<int>(attack.size() + defend.size()));
            cityCurrents.push_back(current);
            if (cityPicks.empty()) return -1;
            const int city = cityPicks.front();
            cityPicks.erase(cityPicks.begin());
            return city;
        });
    }
    void TearDown() override {
        // Removed in the reverse order of SetUp, this double first and then the base's.
        InstallYouseiCityChoiceDouble(nullptr);
        EnvoyDlg::TearDown();
    }
    static CCmdYouseiExec Request() {
        CCmdYouseiExec exec;
        exec.actorId = W::kCao;
        exec.Init();
        return exec;
    }
    std::vector<int> cityPicks, cityOffers, cityCurrents;
};

TEST_F(YouseiDlg, OneAllyAndOneCityOpenAtTheEnvoyStep) {
    CCmdYouseiExec exec = Request();
    ASSERT_EQ(exec.forceCount, 1);
    ASSERT_EQ(exec.cityCount, 1) << "Puyang alone, to defend";
    // A single ally and a single city leave nothing to ask on either map, so both steps are passed
    // over and the request begins at the envoy.
    ASSERT_EQ(exec.step, 2);
    // Opened by hand on a copy that keeps the ally and city Init found, as Probe would set the
    // target anew.
    CCmdYouseiParam copy;
    copy.CopyFrom(exec);
    CCmdYouseiDlgBase probe;
    probe.SetCandidate(&copy);
    probe.Open();
    EXPECT_TRUE(probe.IsVisible());
    EXPECT_FALSE(probe.buttonSet.buttons[0].IsEnabled());
    EXPECT_FALSE(probe.targetCityButton.IsEnabled()) << "one city";
    const std::vector<PopupPass> firstCard = ClickOn(probe.officerList.buttons[CDevOrderOfficerList::kFirstShown]);
    const int first = probe.officerList.GetEntry(0).key;
    const std::vector<PopupPass> ok = ClickOn(probe.buttonSet.buttons[0]);
    probe.DetachControls();
    probe.Close();
    EXPECT_TRUE(RunScripted<CCmdYouseiDlgBase>(exec, Then(firstCard, ok)));
    EXPECT_TRUE(offered.empty()) << "no map for the ally";
    EXPECT_TRUE(cityOffers.empty()) << "no map for the city";
    EXPECT_EQ(exec.step, 4);
    EXPECT_EQ(exec.envoyId, first);
    EXPECT_EQ(exec.targetCityId, W::kPuyang);
    // Puyang is the acting force's own city, so the ally is asked to defend it.
    EXPECT_EQ(exec.cityIsForeign, 0);
}

TEST_F(YouseiDlg, TheMapIsAskedAgainUntilTheAllyAndTheCityAreKnown) {
    // Shu's ally chosen, the city refused: with one ally the request ends.
    CCmdYouseiExec exec = Request();
    // Init has already settled the one city, so it is taken away and the step put back to make the
    // dialog ask for it.
    exec.SetTargetCity(-1);
    exec.step = 1;
    EXPECT_FALSE(RunScripted<CCmdYouseiDlgBase>(exec, {}));
    EXPECT_EQ(cityOffers, std::vector<int>{1});
    EXPECT_EQ(cityCurrents, std::vector<int>{-1}) << "nothing preselected from the city step";
    // With only one ally there is no earlier choice to go back to, so a refused city ends the
    // request and clears the ally too.
    EXPECT_EQ(exec.targetForceId, -1) << "the ally is let go with the city";
    // Given again, the city is taken and the dialog goes on to the envoy.
    cityOffers.clear();
    CCmdYouseiExec again = Request();
    again.SetTargetCity(-1);
    again.step = 1;
    cityPicks = {W::kPuyang};
    // The right click ends the run once the city is in. The single entry in cityOffers shows that
    // the city map was not opened a second time.
    EXPECT_FALSE(RunScripted<CCmdYouseiDlgBase>(again, RightClick()));
    EXPECT_EQ(cityOffers, std::vector<int>{1});
    EXPECT_EQ(again.targetCityId, W::kPuyang);
    EXPECT_EQ(again.step, 3) << "a city picked from the map's step";
}

// A city that is not the acting force's is attacked in every row, whoever owns it.
TEST_F(YouseiDlg, EveryRowReadsTheCityByWhoOwnsIt) {
    CCmdYouseiExec exec = Request();
    for (const int city : {W::kPuyang, W::kLuoyang}) {
        SCOPED_TRACE(city);
        exec.SetTargetCity(city);
        CCmdYouseiDlgBase dialog;
        dialog.SetCandidate(&exec);
        // Exactly one of the two is a city and the other -1. Puyang belongs to Wei and is passed
        // as the one to defend; Luoyang does not and is passed as the one to attack.
        const int attack = city == W::kPuyang ? -1 : city;
        const int defence = city == W::kPuyang ? city : -1;
        EXPECT_EQ(exec.cityIsForeign, city == W::kPuyang ? 0 : 1);
        // One row is read without an envoy and one with Xun, so the choice between attack and
        // defence is checked for both.
        EXPECT_EQ(dialog.Value(0, -1), GetEnvoyMissionValue(33, W::kWei, W::kShu, 0, -1, attack, defence));
        EXPECT_EQ(dialog.Value(1, W::kXun), GetEnvoyMissionValue(33, W::kWei, W::kShu, 1, W::kXun, attack, defence));
    }
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// Cao demands of Shu, whose Xinye holds gold and food and, in the second case, one or two of
// Wei's officers.
class YoukyuuDlg : public EnvoyDlg {
protected:
    void SetUp() override {
        EnvoyDlg::SetUp();
        world.City(W::kXinye).kin = 5000;
        world.City(W::kXinye).hyourou = 8000;
        // The three lists are the cities that can give gold, food and officers, in that order.
        // With no picks left, a default pick is returned to stand for a choice given up.
        InstallYoukyuuCityChoiceDouble([this](const std::array<std::vector<CCity*>, 3>& lists, int current) {
            std::vector<int> sizes;
            for (const auto& l : lists) sizes.push_back(static_cast<int>(l.size()));
            kindSizes.push_back(sizes);
            currents.push_back(current);
            if (demandPicks.empty()) return SDemandPick{};
            const SDemandPick pick = demandPicks.front();
            demandPicks.erase(demandPicks.begin());
            return pick;
        });
        // Answers with the last officer listed, so a dialog that simply took the first would be
        // caught. The length of the list is noted to show whether the window was opened.
        InstallDemandedOfficerChoiceDouble([this](const std::vector<CBushou*>& officers) {
            listed.push_back(static_cast<int>(officers.size()));
            return officers.empty() ? -1 : ReadBushouId(officers.back()->id);
        });
    }
    void TearDown() override {
        InstallYoukyuuCityChoiceDouble(nullptr);
        InstallDemandedOfficerChoiceDouble(nullptr);
        EnvoyDlg::TearDown();
    }
    static CCmdYoukyuuExec Demand() {
        CCmdYoukyuuExec exec;
        exec.actorId = W::kCao;
        exec.Init();
        return exec;
    }
    // Wei's officer held in Xinye.
    void Hold(int officer) {
        // Only where the officer stands is changed; he still serves Wei, which is what makes him
        // someone to demand back.
        world.Officer(officer).presentCityId = static_cast<std::uint8_t>(W::kXinye);
        world.Officer(officer).locationKind = 0;
    }
    std::vector<SDemandPick> demandPicks;
    std::vector<std::vector<int>> kindSizes;
    std::vector<int> listed;
};

TEST_F(YoukyuuDlg, TheMapOffersGoldFoodAndOfficersAndThePickNamesTheDemand) {
    struct Case {
        const char* name;
        std::vector<int> held;
        SDemandPick pick;
        int kind;
        int value;
        std::vector<int> listed;
    } cases[] = {
        {"gold", {}, {W::kXinye, 0}, 0, GetYoukyuuKinAmount(W::kWei, W::kShu), {}},
        {"food", {}, {W::kXinye, 1}, 1, GetYoukyuuHyourouAmount(W::kWei, W::kShu), {}},
        {"the one officer held, without the list", {W::kDian}, {W::kXinye, 2}, 2, W::kDian, {}},
        {"one of two officers, from the list", {W::kDian, W::kLi}, {W::kXinye, 2}, 2, W::kLi, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int o : c.held) Hold(o);
        kindSizes.clear();
        listed.clear();
        demandPicks = {c.pick};
        CCmdYoukyuuExec exec = Demand();
        ASSERT_EQ(exec.step, 0);
        // The pick is made on the map before the first pass. The right click then ends the run,
        // and what was demanded stays in the command to be read.
        EXPECT_FALSE(RunScripted<CCmdYoukyuuDlgBase>(exec, RightClick()));
        ASSERT_FALSE(kindSizes.empty());
        // These count cities and not officers, so two officers held in Xinye still make 1. Only
        // the first offer is checked, whatever follows the right click.
        EXPECT_EQ(kindSizes.front(), (std::vector<int>{1, 1, c.held.empty() ? 0 : 1})) << "gold, food, officers";
        EXPECT_EQ(exec.targetForceId, W::kShu);
        EXPECT_EQ(exec.demandKind, c.kind);
        EXPECT_EQ(exec.demandValue, c.value);
        // A single officer is taken without opening the list, so nothing is noted; two open it
        // once with both names.
        EXPECT_EQ(listed, c.listed);
    }
}

TEST_F(YoukyuuDlg, TheMenuThroughTheDialogWritesTheLetterTheComputerWrites) {
    // The demand has a map of its own, which reads from here and not from picks. Kind 0 asks for
    // gold.
    demandPicks = {{W::kXinye, 0}};
    // The function type is written out because a bare lambda would not let the compiler work out
    // the command's type from this argument.
    ExpectTheComputersLetter<CCmdYoukyuuDlgBase>(Demand(), 2, &CCmdYoukyuuParam::Refresh,
                                                 std::function<void(CCmdYoukyuuExec&, const CCmdYoukyuuExec&)>(
                                                     [](CCmdYoukyuuExec& c, const CCmdYoukyuuExec& menu) {
                                                         // The kind and the amount were settled on the map in
                                                         // the menu's run, so they are handed to the computer
                                                         // before its refresh.
                                                         c.demandKind = menu.demandKind;
                                                         c.demandValue = menu.demandValue;
                                                     }));
}

TEST_F(YoukyuuDlg, TheValueReadsTheAmountInHundreds) {
    CCmdYoukyuuExec exec = Demand();
    SetDiplomacyTarget(exec, W::kShu);
    exec.demandKind = 0;
    exec.demandValue = GetYoukyuuKinAmount(W::kWei, W::kShu);
    CCmdYoukyuuDlgBase dialog;
    dialog.SetCandidate(&exec);
    // The rule takes the amount in whole hundreds, so 1250 would be passed as 12 and the rest
    // dropped.
    EXPECT_EQ(dialog.Value(1, -1), GetEnvoyMissionValue(31, W::kWei, W::kShu, 1, -1, 0, exec.demandValue / 100));
    EXPECT_EQ(dialog.traits.valueCap, 3000);
}

}  // namespace
}  // namespace zorel::test
