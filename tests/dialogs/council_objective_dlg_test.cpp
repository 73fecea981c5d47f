// The domestic and armament objective dialogs: the step tables and the ceiling of a category, the
// refusal of an objective already proposed, OK writing the objective, and the read-only view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/council_objective.h"
#include "dialogs/council_names.h"
#include "dialogs/council_objective_dlg.h"
#include "dialogs/council_order_dlg.h"
#include "dialogs/council_proposal_dlg.h"
#include "dialogs/council_target_dlg.h"
#include "rules/record_ids.h"
#include "tests/dialogs/city_work_dlg_fixture.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

using W = World;

std::string ObjectiveText(const char* text) { return text != nullptr ? text : ""; }

TEST(CouncilObjectiveCategory, StepsFollowTheTablesWithinTheCeiling) {
    // The five increments are those expected at slider positions 0 to 4, for all the cities of the
    // case together.
    struct Case {
        const char* name;
        const CHyoujouMokuhyouCategory::Steps* steps;
        int current;
        unsigned ceiling;
        int cities;
        std::array<int, 5> increments;
    };
    // An increment is the table's step times the number of cities, cut to the room below the
    // ceiling. With four cities at 1000 and a ceiling of 4000 the room is 3000: position 0 gives
    // 50 * 4 = 200, position 3 gives 750 * 4 = 3000, and position 4 would give 4000 but is cut to
    // 3000.
    const Case cases[] = {
        {"domestic", &GetHyoujouNaiseiSteps(), 0, 99999, 1, {50, 250, 500, 750, 1000}},
        {"training", &GetHyoujouGunbiSteps(0), 0, 99999, 1, {50, 100, 200, 300, 400}},
        {"public support", &GetHyoujouGunbiSteps(3), 0, 99999, 1, {20, 50, 100, 150, 200}},
        // Four cities on position 2 add 2000; the room below the ceiling caps the rest.
        {"four cities", &GetHyoujouNaiseiSteps(), 1000, 4000, 4, {200, 1000, 2000, 3000, 3000}},
        {"at the ceiling", &GetHyoujouNaiseiSteps(), 4000, 4000, 4, {0, 0, 0, 0, 0}},
        {"above the ceiling", &GetHyoujouGunbiSteps(1), 1200, 1000, 1, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHyoujouMokuhyouCategory category;
        category.steps = c.steps;
        category.current = c.current;
        category.ceiling = c.ceiling;
        category.cityCount = c.cities;
        for (int p = 0; p < 5; ++p) {
            category.slider.value = p;
            EXPECT_EQ(category.GetIncrement(), c.increments[static_cast<std::size_t>(p)]) << p;
            // The ceiling is unsigned and is cast so that the minimum is taken between signed
            // values. When the current value is already above the ceiling the increment stays 0
            // but the target drops: min(1200 + 0, 1000) = 1000.
            EXPECT_EQ(category.GetTarget(),
                      std::min<int>(c.current + c.increments[static_cast<std::size_t>(p)], static_cast<int>(c.ceiling)));
        }
    }
}

TEST(CouncilObjectiveCategory, AFallenCeilingShowsItsDifferenceWithItsSign) {
    CHyoujouMokuhyouCategory category;
    category.steps = &GetHyoujouGunbiSteps(0);
    category.current = 1200;
    category.ceiling = 1000;
    category.cityCount = 1;
    // With showsTarget set, label 1 holds the capped target and label 2 its distance from the
    // current value: 1000 - 1200 = -200. Without it the labels hold current plus increment and the
    // increment, which is never negative: 1200 and +0.
    category.showsTarget = true;
    category.Draw();
    EXPECT_EQ(ObjectiveText(category.labels[1].text), "1000");
    EXPECT_EQ(ObjectiveText(category.labels[2].text), "(-200)");
    // The domestic form shows the total and what it adds.
    category.showsTarget = false;
    category.Draw();
    EXPECT_EQ(ObjectiveText(category.labels[1].text), "1200");
    EXPECT_EQ(ObjectiveText(category.labels[2].text), "(+0)");
}

TEST(CouncilObjectiveCategory, AFixedTargetSetsTheSliderItReaches) {
    CHyoujouMokuhyouCategory category;
    category.steps = &GetHyoujouNaiseiSteps();
    category.current = 100;
    category.cityCount = 2;
    // The slider goes to the first position whose total reaches the value. With two cities on top
    // of 100 the totals are 200, 600, 1100, 1600 and 2100, so 201 just misses position 0 and
    // selects 1, while 1101 misses position 2 and selects 3.
    const std::pair<int, int> cases[] = {{100, 0}, {201, 1}, {1101, 3}, {1601, 4}};
    for (const auto& [value, position] : cases) {
        category.SetTarget(value);
        EXPECT_EQ(category.slider.value, position) << value;
    }
}

class CouncilObjectiveDlgTest : public CityWorkDlgRunTest {
protected:
    void SetUp() override {
        CityWorkDlgRunTest::SetUp();
        world.SetPlayer(W::kCao);
        // Scope 2 is a council of one city, 1 of a corps and 0 of a force. All three ids are
        // filled in, so a test can switch the scope alone.
        context.scope = 2;
        context.forceId = W::kWei;
        context.gundanId = W::kWeiMain;
        context.cityId = W::kXuchang;
        // The context keeps the address of the list, so a proposal pushed while a dialog is open
        // is seen at its next check.
        context.proposals = &proposals;
    }

    SHyoujouMokuhyouContext context;
    std::vector<CHyoujouMokuhyouParam> proposals;
};

TEST_F(CouncilObjectiveDlgTest, TheSameValuesProposedTwiceAreRefusedUntilASliderMoves) {
    CCmnAnimeWindowWithFilter<CHyoujouGunbiMokuhyouDlgBase> dialog;
    dialog.SetContext(&context);
    dialog.Open();
    // Taking the dialog's own candidate as the earlier proposal makes the values equal whatever
    // the city's figures are. The proposer is then changed to another officer, which must not stop
    // it from counting as a duplicate.
    CHyoujouMokuhyouParam first = dialog.Candidate();
    first.proposer = W::kXun;
    proposals.push_back(first);
    // The refusal and the state of OK are worked out again in Update; pushing to the list alone
    // does not tell the dialog.
    dialog.Update();
    EXPECT_EQ(dialog.Refusal(), EHyoujouRefusal::kDuplicate);
    EXPECT_EQ(dialog.DuplicateProposer(), W::kXun);
    EXPECT_FALSE(dialog.buttonSet.buttons[0].IsEnabled());
    // One differing category is enough to make a new objective. The category needs room below its
    // ceiling for this: if the room cut both positions to the same increment, the candidate would
    // not change.
    dialog.categories[3].slider.value = 1;
    dialog.Update();
    EXPECT_EQ(dialog.Refusal(), EHyoujouRefusal::kNone);
    EXPECT_TRUE(dialog.buttonSet.buttons[0].IsEnabled());
    dialog.Close();
}

TEST_F(CouncilObjectiveDlgTest, OkWritesTheObjectiveAndCancelLeavesItReset) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        CHyoujouMokuhyouParam output;
        // A value no outcome of this test produces, so that -1 after a cancel proves the output
        // was reset and not merely left untouched.
        output.kind = 9;
        CCmnAnimeWindowWithFilter<CHyoujouNaiseiMokuhyouDlgBase> dialog;
        dialog.SetContext(&context);
        dialog.SetOutput(&output);
        dialog.Open();
        dialog.categories[0].slider.value = 2;
        dialog.Update();
        // Taken before the modal run, so the output is compared with what the dialog offered at
        // the moment OK was clicked.
        const CHyoujouMokuhyouParam expected = dialog.Candidate();
        // The click is queued first because RunModal takes its input from the script and returns
        // only once the dialog ends. Button 0 is OK and button 1 is cancel.
        Script(ClickOn(dialog.buttonSet.buttons[ok ? 0 : 1]));
        EXPECT_EQ(dialog.RunModal(), ok);
        dialog.Close();
        if (!ok) {
            EXPECT_EQ(output.kind, -1);
            continue;
        }
        EXPECT_EQ(output.proposer, W::kCao);
        // The orientation written is the scope of the context, here the city council's 2; the
        // proposer is the player's officer.
        EXPECT_EQ(output.orientation, 2);
        EXPECT_EQ(output.kind, 2);
        EXPECT_EQ(output.duration, 360);
        EXPECT_EQ(output.targets, expected.targets);
        // The domestic objective has three values, so the fourth slot keeps -1, the mark of an
        // unused target.
        EXPECT_EQ(output.targets[3], -1);
        EXPECT_EQ(output.targets[0], dialog.categories[0].current + dialog.categories[0].GetIncrement());
    }
}

TEST_F(CouncilObjectiveDlgTest, TheViewShowsAnObjectiveWithoutOkAndChangesNothing) {
    CHyoujouMokuhyouParam shown;
    shown.proposer = W::kXun;
    shown.orientation = 1;
    shown.kind = 3;
    shown.targets = {400, 500, 600, 700, -1};
    shown.difficulty = 4;
    shown.duration = 360;
    // A copy to compare with afterwards, so that a view writing back into the objective it shows
    // would be noticed.
    const CHyoujouMokuhyouParam before = shown;
    CCmnAnimeWindowWithFilter<CHyoujouGunbiMokuhyouDlgBase> dialog;
    dialog.SetContext(&context);
    dialog.Open();
    // OK is hidden in the view, so the script leaves through button 1. ScriptDone then confirms
    // that the click was really used up.
    Script(ClickOn(dialog.buttonSet.buttons[1]));
    dialog.RunDisplay(shown, 120);
    EXPECT_TRUE(ScriptDone());
    EXPECT_TRUE(dialog.ViewMode());
    EXPECT_FALSE(dialog.buttonSet.buttons[0].IsVisible());
    EXPECT_EQ(dialog.nanido.GetNanido(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(dialog.categories[static_cast<std::size_t>(i)].slider.IsEnabled());
        // The candidate has to return the exact values shown. A slider has only five positions and
        // cannot express every value: in the test above, 201 selects a position whose own total is
        // 600. The view therefore cannot rely on the slider positions alone.
        EXPECT_EQ(dialog.Candidate().targets[static_cast<std::size_t>(i)], shown.targets[static_cast<std::size_t>(i)]);
    }
    dialog.Close();
    EXPECT_EQ(shown.targets, before.targets);
    EXPECT_EQ(shown.difficulty, before.difficulty);
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// The military and defeat dialogs choose their targets on the map: a scripted map answers.
class CouncilTargetDlgTest : public CouncilObjectiveDlgTest {
protected:
    void SetUp() override {
        CouncilObjectiveDlgTest::SetUp();
        // One city of each sort: Xinye belongs to Shu, Luoyang has no force, and Puyang belongs to
        // the council's own force. The tests below depend on these differences.
        targets = {&world.City(W::kXinye), &world.City(W::kLuoyang), &world.City(W::kPuyang)};
        context.targetCities = &targets;
        // Stands in for the choice on the map. It notes which cities were offered and hands out
        // the next scripted answer. When the answers run out it returns -1, a choice closed
        // without a city, so a test can leave the last cancel out of its list.
        InstallHyoujouSeatChoiceDouble([this](const std::vector<CCity*>& cities, int kind) {
            EXPECT_EQ(kind, kHyoujouTargetSelectKind);
            // Only the latest choice is kept, so a test reads offered right after the call it is
            // about.
            offered.clear();
            for (const CCity* c : cities) offered.push_back(c->id);
            if (answers.empty()) return -1;
            const int city = answers.front();
            answers.erase(answers.begin());
            return city;
        });
    }
    void TearDown() override {
        // The installed function captures this fixture, so it has to be removed before the fixture
        // is destroyed; a later choice would otherwise call into a dead object.
        InstallHyoujouSeatChoiceDouble(nullptr);
        CouncilObjectiveDlgTest::TearDown();
    }

    std::vector<CCity*> targets;
    std::vector<int> answers;
    std::vector<int> offered;
};

// The military dialog's second line counts the council's own soldiers: its city, its corps'
// cities or its force's cities, each city at most 100000.
TEST_F(CouncilTargetDlgTest, TheCouncilsSoldiersCountItsScopesCitiesEachAtMostAHundredThousand) {
    // The limit applies to each city before adding: 150000 counts as 100000, Chenliu makes it
    // 102000 for the corps and Puyang 102030 for the force. A limit on the sum would show 100000
    // in all three scopes.
    world.City(W::kXuchang).heiJinkou = 150000;
    world.City(W::kChenliu).heiJinkou = 2000;
    world.City(W::kPuyang).heiJinkou = 30;
    const std::pair<int, const char*> scopes[] = {{2, "100000"}, {1, "102000"}, {0, "102030"}};
    for (const auto& [scope, shown] : scopes) {
        SCOPED_TRACE(scope);
        context.scope = scope;
        CCmnAnimeWindowWithFilter<CHyoujouGunjiMokuhyouDlgBase> dialog;
        dialog.SetContext(&context);
        dialog.Open();
        EXPECT_EQ(std::string(dialog.lines[1].value.text != nullptr ? dialog.lines[1].value.text : ""), shown);
        dialog.Close();
    }
}

TEST_F(CouncilTargetDlgTest, MilitaryRowsFillInOrderAndARowIsReplacedInPlace) {
    CCmnAnimeWindowWithFilter<CHyoujouGunjiMokuhyouDlgBase> dialog;
    dialog.SetContext(&context);
    dialog.Open();
    EXPECT_EQ(dialog.Refusal(), EHyoujouRefusal::kNoTarget) << "OK waits for a city";
    // Rows open one after another: a row's button works once the rows before it are filled, so the
    // chosen cities leave no gap.
    for (int r = 0; r < kHyoujouGunjiRows; ++r) EXPECT_EQ(dialog.rows[static_cast<std::size_t>(r)].button.IsEnabled(), r == 0) << r;

    // The three calls below use these up in order: row 0 takes Xinye, row 1 takes Luoyang, and the
    // second visit to row 0 replaces Xinye with Puyang.
    answers = {W::kXinye, W::kLuoyang, W::kPuyang};
    dialog.ChooseRow(0);
    EXPECT_EQ(dialog.Refusal(), EHyoujouRefusal::kNone);
    dialog.ChooseRow(1);
    EXPECT_EQ(offered, (std::vector<int>{W::kLuoyang, W::kPuyang})) << "a chosen city is no candidate";
    // Luoyang has no force: every column says so.
    for (const CKoumokuParamString& column : dialog.rows[1].columns) EXPECT_EQ(ObjectiveText(column.value.text), "g648");
    dialog.ChooseRow(0);
    // While row 0 is being replaced, its own present city is not offered either, and Luoyang is
    // held by row 1. That leaves Puyang alone.
    EXPECT_EQ(offered, std::vector<int>{W::kPuyang});
    ASSERT_EQ(dialog.Chosen().size(), 2u);
    EXPECT_EQ(dialog.Chosen()[0]->id, W::kPuyang);
    EXPECT_EQ(dialog.Chosen()[1]->id, W::kLuoyang);
    // Replacing does not change the number of chosen cities, so row 2 is still the next free one
    // and row 3 stays closed.
    EXPECT_TRUE(dialog.rows[2].button.IsEnabled());
    EXPECT_FALSE(dialog.rows[3].button.IsEnabled());
    dialog.ChooseRow(2);  // closed without a city
    EXPECT_EQ(offered, std::vector<int>{W::kXinye}) << "the replaced city is a candidate again";
    EXPECT_EQ(dialog.Chosen().size(), 2u);

    // The same cities in the other order were proposed already.
    CHyoujouMokuhyouParam earlier;
    earlier.proposer = W::kXun;
    earlier.orientation = 1;
    earlier.kind = 1;
    earlier.targets = {W::kLuoyang, W::kPuyang, -1, -1, -1};
    proposals.push_back(earlier);
    // The proposal was added behind the dialog's back, so the refusal has to be worked out again
    // before it is read.
    dialog.Refresh();
    EXPECT_EQ(dialog.Refusal(), EHyoujouRefusal::kDuplicate);
    EXPECT_EQ(dialog.DuplicateProposer(), W::kXun);
    dialog.RemoveRow(0);
    EXPECT_EQ(dialog.Refusal(), EHyoujouRefusal::kNone);
    // Luoyang moves up from row 1 into the first slot and the rest is -1. One city out of an
    // earlier pair is a different objective, so the refusal is gone as well.
    EXPECT_EQ(dialog.Candidate().targets, (std::array<int, 5>{W::kLuoyang, -1, -1, -1, -1}));
    dialog.Close();
}

TEST_F(CouncilTargetDlgTest, DefeatOffersOnlyHostileCitiesAndAClosedChoiceKeepsTheTarget) {
    CCmnAnimeWindowWithFilter<CHyoujouDatouMokuhyouDlgBase> dialog;
    dialog.SetContext(&context);
    dialog.Open();
    EXPECT_EQ(dialog.Refusal(), EHyoujouRefusal::kNoTarget);
    // Neither the council's own city nor one without a force.
    std::vector<int> ids;
    for (const CCity* c : dialog.TargetCandidates()) ids.push_back(c->id);
    EXPECT_EQ(ids, std::vector<int>{W::kXinye});
    answers = {W::kXinye};
    dialog.ChangeTarget();
    // The choice on the map yields a city, but the objective stores the force that holds it: Xinye
    // gives Shu.
    EXPECT_EQ(dialog.targetForceId, W::kShu);
    EXPECT_EQ(dialog.Refusal(), EHyoujouRefusal::kNone);
    dialog.ChangeTarget();  // closed without a city
    EXPECT_EQ(dialog.targetForceId, W::kShu);
    EXPECT_EQ(dialog.Candidate().targets, (std::array<int, 5>{W::kShu, -1, -1, -1, -1}));
    // The candidates are computed again at each call, so the agreement takes effect without
    // reopening the dialog.
    world.SetAgreement(W::kWei, W::kShu, 12, 0);
    EXPECT_TRUE(dialog.TargetCandidates().empty()) << "an allied force is no target";
    dialog.Close();
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// The proposal choice over the request a council's driver hands it.
class CouncilProposalChoiceTest : public CouncilTargetDlgTest {
protected:
    SHyoujouDialogSetting Request(int council) {
        SHyoujouDialogSetting r;
        r.councilKind = council;
        r.force = W::kWei;
        r.corps = W::kWeiMain;
        r.city = W::kXuchang;
        // The list is handed over unfiltered, with Luoyang and Puyang in it. The defeat choice
        // narrows it down itself, as the last test shows.
        r.hostileNeighbours = &targets;
        r.proposals = &proposals;
        // The order of the kinds is the order of the buttons. A force council puts defeat, kind 4,
        // in front of the four kinds a city council has.
        r.kinds = council == hyoujou_council::kCity ? std::vector<int>{1, 2, 3, 0} : std::vector<int>{4, 1, 2, 3, 0};
        return r;
    }
    // Counts by visibility, because the dialog owns a fixed set of buttons and hides those for
    // which the request has no kind.
    static std::vector<int> Shown(const CHyoujouTeianSentakuDlgBase& d) {
        std::vector<int> ids;
        for (const CStringButton& b : d.buttons)
            if (b.IsVisible()) ids.push_back(b.GetId());
        return ids;
    }
};

TEST_F(CouncilProposalChoiceTest, ACityCouncilShowsFourButtonsAndAForceCouncilFive) {
    for (const int council : {hyoujou_council::kCity, hyoujou_council::kForce}) {
        SCOPED_TRACE(council);
        // Declared before the dialog, which is given only its address, so the request outlives the
        // dialog.
        SHyoujouDialogSetting r = Request(council);
        CCmnAnimeWindowWithFilter<CHyoujouTeianSentakuDlgBase> dialog;
        dialog.SetRequest(&r);
        dialog.Open();
        EXPECT_EQ(Shown(dialog).size(), council == hyoujou_council::kCity ? 4u : 5u);
        EXPECT_EQ(ObjectiveText(dialog.buttons[0].GetText()), GetHyoujouMokuhyouKindName(r.kinds[0]));
        EXPECT_FALSE(dialog.buttonSet.buttons[0].IsVisible()) << "the first proposal cannot be left";
        dialog.Close();
    }
}

TEST_F(CouncilProposalChoiceTest, KindsAreGreyedByTheirRules) {
    SHyoujouDialogSetting r = Request(hyoujou_council::kCity);
    EXPECT_TRUE(IsHyoujouKindProposable(r, hyoujou_kind::kNone));
    CHyoujouMokuhyouParam keep;
    keep.kind = hyoujou_kind::kNone;
    keep.proposer = W::kXun;
    proposals.push_back(keep);
    EXPECT_FALSE(IsHyoujouKindProposable(r, hyoujou_kind::kNone)) << "keeping the course is proposed already";

    // Domestic only when every one of the three values of the city is at its ceiling.
    std::vector<CCity*> mine{&world.City(W::kXuchang)};
    // The expected answer is computed from the same sums and ceilings, so the test holds whatever
    // values the fixture gives the city.
    const bool below = SumHyoujouGoalValue(mine, EHyoujouGoal::kCommerce) < SumHyoujouGoalCeiling(mine, EHyoujouGoal::kCommerce) ||
                       SumHyoujouGoalValue(mine, EHyoujouGoal::kAgriculture) < SumHyoujouGoalCeiling(mine, EHyoujouGoal::kAgriculture) ||
                       SumHyoujouGoalValue(mine, EHyoujouGoal::kCulture) < SumHyoujouGoalCeiling(mine, EHyoujouGoal::kCulture);
    EXPECT_EQ(IsHyoujouKindProposable(r, hyoujou_kind::kNaisei), below);

    EXPECT_TRUE(IsHyoujouKindProposable(r, hyoujou_kind::kGunji));
    EXPECT_TRUE(IsHyoujouKindProposable(r, hyoujou_kind::kDatou));
    // A list without cities, not a null pointer: both kinds that need a target city must be
    // refused for lack of one.
    const std::vector<CCity*> none;
    r.hostileNeighbours = &none;
    EXPECT_FALSE(IsHyoujouKindProposable(r, hyoujou_kind::kGunji));
    EXPECT_FALSE(IsHyoujouKindProposable(r, hyoujou_kind::kDatou));
}

// The armament kind is greyed only once all four sums stand at their ceilings: one training or
// the public support a point below keeps it open.
TEST_F(CouncilProposalChoiceTest, ArmamentIsGreyedOnlyWithEveryFourthSumAtItsCeiling) {
    const SHyoujouDialogSetting r = Request(hyoujou_council::kCity);
    CCity& city = world.City(W::kXuchang);
    const std::vector<CCity*> mine{&city};
    const auto fill = [&] {
        // A training's ceiling is the next step above it, so only the last step is a ceiling reached.
        city.yariJukuren = city.kibaJukuren = city.yumiJukuren = CCity::kJukurenMax;
        city.minshin = static_cast<std::uint16_t>(SumHyoujouGoalCeiling(mine, EHyoujouGoal::kMinshin));
    };
    fill();
    // Without public support at its ceiling the refusals below would prove nothing, so the test
    // stops here if the filling did not get there.
    ASSERT_EQ(SumHyoujouGoalValue(mine, EHyoujouGoal::kMinshin), SumHyoujouGoalCeiling(mine, EHyoujouGoal::kMinshin));
    EXPECT_FALSE(IsHyoujouKindProposable(r, hyoujou_kind::kGunbi)) << "everything at its ceiling";
    // Pointers to members let one loop lower each of the four values in turn.
    std::uint16_t CCity::*const fields[] = {&CCity::yariJukuren, &CCity::kibaJukuren, &CCity::yumiJukuren,
                                            &CCity::minshin};
    for (std::uint16_t CCity::*field : fields) {
        // Filling again restores the field lowered in the previous round, so exactly one of the
        // four sums is below its ceiling.
        fill();
        city.*field = static_cast<std::uint16_t>(city.*field - 1);
        EXPECT_TRUE(IsHyoujouKindProposable(r, hyoujou_kind::kGunbi)) << "one sum a step below";
    }
}

TEST_F(CouncilProposalChoiceTest, NoCityForADefeatBuildsNoDialogAndRecordsNothing) {
    SHyoujouDialogSetting r = Request(hyoujou_council::kForce);
    CCmnAnimeWindowWithFilter<CHyoujouTeianSentakuDlgBase> dialog;
    dialog.SetRequest(&r);
    dialog.Open();
    // Remembered after Open, so this is the choice dialog's own place on top; a further dialog
    // opened by the choice would change it.
    CCmdDlgBase* top = g_CmdDlgTop;
    answers = {-1};
    // The argument is the position of the button, not the kind: position 0 of a force council is
    // kind 4, defeat. Its target is asked for on the map first, and without a city the method
    // returns false before anything is recorded in the request.
    EXPECT_FALSE(dialog.ChooseKind(0));
    EXPECT_EQ(offered, std::vector<int>{W::kXinye}) << "only a hostile force's city";
    EXPECT_EQ(g_CmdDlgTop, top) << "no objective dialog was opened";
    EXPECT_EQ(r.chosen, -1);
    EXPECT_TRUE(dialog.IsVisible()) << "back to the choice";
    dialog.Close();
}

}  // namespace
}  // namespace zorel::test
