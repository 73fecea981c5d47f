// The domestic and armament objective dialogs: the step tables and the ceiling of a category, the
// refusal of an objective already proposed, OK writing the objective, and the read-only view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/council_objective_dlg.h"
#include "rules/record_ids.h"
#include "tests/dialogs/city_work_dlg_fixture.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

using W = World;

std::string ObjectiveText(const char* text) { return text != nullptr ? text : ""; }

TEST(CouncilObjectiveCategory, StepsFollowTheTablesWithinTheCeiling) {
    struct Case {
        const char* name;
        const CHyoujouMokuhyouCategory::Steps* steps;
        int current;
        unsigned ceiling;
        int cities;
        std::array<int, 5> increments;
    };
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
        context.scope = 2;
        context.forceId = W::kWei;
        context.gundanId = W::kWeiMain;
        context.cityId = W::kXuchang;
        context.proposals = &proposals;
    }

    SHyoujouMokuhyouContext context;
    std::vector<CHyoujouMokuhyouParam> proposals;
};

TEST_F(CouncilObjectiveDlgTest, TheSameValuesProposedTwiceAreRefusedUntilASliderMoves) {
    CCmnAnimeWindowWithFilter<CHyoujouGunbiMokuhyouDlgBase> dialog;
    dialog.SetContext(&context);
    dialog.Open();
    CHyoujouMokuhyouParam first = dialog.Candidate();
    first.proposer = W::kXun;
    proposals.push_back(first);
    dialog.Update();
    EXPECT_EQ(dialog.Refusal(), EHyoujouRefusal::kDuplicate);
    EXPECT_EQ(dialog.DuplicateProposer(), W::kXun);
    EXPECT_FALSE(dialog.buttonSet.buttons[0].IsEnabled());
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
        output.kind = 9;
        CCmnAnimeWindowWithFilter<CHyoujouNaiseiMokuhyouDlgBase> dialog;
        dialog.SetContext(&context);
        dialog.SetOutput(&output);
        dialog.Open();
        dialog.categories[0].slider.value = 2;
        dialog.Update();
        const CHyoujouMokuhyouParam expected = dialog.Candidate();
        Script(ClickOn(dialog.buttonSet.buttons[ok ? 0 : 1]));
        EXPECT_EQ(dialog.RunModal(), ok);
        dialog.Close();
        if (!ok) {
            EXPECT_EQ(output.kind, -1);
            continue;
        }
        EXPECT_EQ(output.proposer, W::kCao);
        EXPECT_EQ(output.orientation, 2);
        EXPECT_EQ(output.kind, 2);
        EXPECT_EQ(output.duration, 360);
        EXPECT_EQ(output.targets, expected.targets);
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
    const CHyoujouMokuhyouParam before = shown;
    CCmnAnimeWindowWithFilter<CHyoujouGunbiMokuhyouDlgBase> dialog;
    dialog.SetContext(&context);
    dialog.Open();
    Script(ClickOn(dialog.buttonSet.buttons[1]));
    dialog.RunDisplay(shown, 120);
    EXPECT_TRUE(ScriptDone());
    EXPECT_TRUE(dialog.ViewMode());
    EXPECT_FALSE(dialog.buttonSet.buttons[0].IsVisible());
    EXPECT_EQ(dialog.nanido.GetNanido(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(dialog.categories[static_cast<std::size_t>(i)].slider.IsEnabled());
        EXPECT_EQ(dialog.Candidate().targets[static_cast<std::size_t>(i)], shown.targets[static_cast<std::size_t>(i)]);
    }
    dialog.Close();
    EXPECT_EQ(shown.targets, before.targets);
    EXPECT_EQ(shown.difficulty, before.difficulty);
}

}  // namespace
}  // namespace zorel::test
