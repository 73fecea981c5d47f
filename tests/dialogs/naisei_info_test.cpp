// The city-work information controls: the per-mille rate of the displays, what a plan or a
// facility shows against the one it is compared with, what a plan needs, the summary lines, and
// the helping-officer and common panes of the summary step.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/cmd_dlg_base.h"
#include "dialogs/naisei_info_panes.h"
#include "dialogs/naisei_info_plans.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_skills.h"
#include "rules/city_values.h"
#include "rules/naisei_gain.h"
#include "tests/rules/command_fixture.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

std::string T(const char* text) { return text != nullptr ? text : "<none>"; }

// A city-work dialog as far as the rows need one: the two choice hooks count their calls.
class RowOwner : public CCmdNaiseiDlgBase {
public:
    // The two counters show which hook a button reached: plan rows must call this one, while the
    // plan line runs whatever handler it was given.
    void OnSelectPlan() override { ++plans; }
    void OnSelectHouse() override { ++houses; }
    int plans = 0;
    int houses = 0;
};

// The fixture attaches its own text tables, in which a row reads as "g" and its number. An
// expected "g652" therefore names the row a control asked for, without depending on real wording.
class NaiseiInfoTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        ReleaseTextTables();
        std::vector<std::string> tables[3];
        // The order here, game, system and map screen, must match the order in which the tables
        // are passed to the image builder; the replacements below go into table 1, the system
        // texts.
        const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
        for (int t = 0; t < 3; ++t)
            for (int i = 0; i < counts[t]; ++i) tables[t].push_back("g" + std::to_string(i));
        // These rows are used as formats or signs, so they need working text. Row 549 turns 80
        // into "80%", row 1564 writes a plan's base and skill share as "10+n", and row 962 builds
        // the helper's total with its two parts.
        const std::pair<int, const char*> system[] = {
            {549, "%d%%"}, {954, "+"}, {955, "-"}, {936, "!"}, {937, "pt"}, {962, "%s(%d%s+%d%s)"},
            {665, "%s>%s %d"}, {1564, "%d+%d"}};
        for (auto [row, text] : system) tables[1][static_cast<std::size_t>(row)] = text;
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(tables[0], tables[1], tables[2], &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
        world.City(W::kXinye).hanei = 1;  // good condition: rate 1000
        world.Game().player.money = 3000;
    }
    // The global dialog pointer is reset because the dialogs of these tests are locals; no later
    // test may start with a pointer to one of them.
    void TearDown() override {
        g_CmdDlgTop = nullptr;
        CommandRulesTest::TearDown();
    }
    // Writes a plan straight into the world's table. The percentage and the effect are single
    // bytes, so values such as 130 fit and the displays have to cap them at 100. The default skill
    // of 255 means that none is needed.
    CBehaviorPlan& Plan(int p, int kind, int cost, int percent, int effect, int skill = 255) {
        CBehaviorPlan& plan = world.Game().behaviorPlans[static_cast<std::size_t>(p)];
        plan.id = static_cast<std::int16_t>(p);
        plan.planKind = static_cast<std::uint8_t>(kind);
        plan.planValue = static_cast<std::uint16_t>(cost);
        plan.planByte = {static_cast<std::uint8_t>(percent), static_cast<std::uint8_t>(effect)};
        plan.planCode = static_cast<std::uint8_t>(skill);
        return plan;
    }
    // The rank, the bonus and the second bonus go to attr 1, 2 and 3. A rank of 255 means the
    // facility asks for no class.
    CHouse& House(int h, int rank, int bonus, int second) {
        CHouse& house = world.Game().houses[static_cast<std::size_t>(h)];
        house.id = static_cast<std::uint8_t>(h);
        house.attr = {0, static_cast<std::uint8_t>(rank), static_cast<std::uint8_t>(bonus),
                      static_cast<std::uint8_t>(second), 0};
        return house;
    }
    // The bond is entered from both sides, and its grade is written to the bond's own record,
    // which both officers share.
    void Bond(int a, int b, int kizuna, int grade) {
        world.SetBond(a, 0, b, kizuna);
        world.SetBond(b, 0, a, kizuna);
        world.Game().kizunas[static_cast<std::size_t>(kizuna)].id = static_cast<std::uint8_t>(kizuna);
        world.Game().kizunas[static_cast<std::size_t>(kizuna)].bondGrade = static_cast<std::uint8_t>(grade);
    }
};

TEST_F(NaiseiInfoTest, TheDisplayRateIsWholeUnlessTheCitysRateIsAsked) {
    struct Case {
        const char* what;
        bool useCity;
        int city;
        int troopKind;
        int spearTraining;
        int condition;
        int rate;
    };
    const Case cases[] = {
        {"not asked", false, W::kXinye, 0, 0, 3, 1000},
        {"training below 1000", true, W::kXinye, 0, 500, 1, 1000},
        {"training below 2000", true, W::kXinye, 0, 1500, 1, 500},
        {"training above", true, W::kXinye, 0, 2500, 1, 250},
        {"no such city for training", true, 60, 0, 0, 1, 1000},
        {"condition 2", true, W::kXinye, -1, 0, 2, 500},
        {"condition 3", true, W::kXinye, -1, 0, 3, 250},
        {"no such city for the condition", true, 60, -1, 0, 3, 1000},
    };
    for (const Case& c : cases) {
        // Both sources are written for each case, and the one not meant to count is set to a value
        // that would give 1000. A result of 500 or 250 can then come only from the source that the
        // case names.
        world.City(W::kXinye).yariJukuren = static_cast<std::uint16_t>(c.spearTraining);
        world.City(W::kXinye).hanei = static_cast<std::uint8_t>(c.condition);
        EXPECT_EQ(GetNaiseiDisplayRate(c.useCity, c.city, c.troopKind), c.rate) << c.what;
    }
    // A barracks helper on a city the rules do not know scales by 1000, not ten times the "none".
    CNaiseiHelpBushouInfoForHeisha pane;
    pane.SetHelpInfo({W::kZhang, W::kGuan, ENaiseiPaneKind::kBarracksCavalry, 60, 1});
    EXPECT_EQ(pane.rate, 1000);
    EXPECT_EQ(pane.workKind, ENaiseiWorkKind::kTraining);
    // 7 converts to no pane kind, while 6 is a barracks kind whose troop kind is 2.
    EXPECT_EQ(PaneKindFromInt(7), std::nullopt);
    EXPECT_EQ(PaneTroopKind(*PaneKindFromInt(6)), 2);
}

TEST_F(NaiseiInfoTest, TheDetailStripComparesThePlanWithItsComparison) {
    // Plan 3 has the better effect (12 against 8) and plan 5 the better chance (120 against 80),
    // so each can serve as the other's comparison. Plan 6 covers the zero effect and a chance just
    // below 100.
    Plan(3, 0, 200, 80, 12);
    Plan(5, 0, 50, 120, 8);
    Plan(6, 0, 0, 99, 0);
    struct Case {
        const char* what;
        int plan;
        int comparison;
        int money;
        std::vector<std::string> values;  // labels 5-10
        std::vector<int> styles;          // labels 6, 7, 8
    };
    // The expected values come from the 10 and the 100 given to SetPlanInfo. For plan 3 the result
    // is 10 + 12 = 22 and the cost 200 + 100 = 300. The shown money is held to 0-500000, so 600000
    // and -40 appear as the two ends. Colour 1 is the highlight and 7 the plain colour.
    const Case cases[] = {
        {"better than its comparison", 3, 5, 3000, {"22", "+12", "<none>", "80%", "300", "3000"}, {1, 1, 7}},
        {"no comparison highlights nothing", 3, -1, 3000, {"22", "+12", "<none>", "80%", "300", "3000"}, {7, 7, 7}},
        {"success over 100 shows 100, highlighted", 5, 3, 600000, {"18", "+8", "<none>", "100%", "150", "500000"},
         {7, 7, 1}},
        {"zero effect has no sign; 99 is not highlighted", 6, 5, -40, {"10", "0", "<none>", "99%", "100", "0"},
         {7, 7, 7}},
        {"no plan: values empty", 50, 3, 3000, {"<none>", "<none>", "<none>", "<none>", "<none>", "<none>"},
         {7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Game().player.money = c.money;
        CNaiseiInfoDetail detail;
        detail.SetPlanInfo(c.plan, c.comparison, W::kXinye, 10, 100, W::kZhang, true, -1);
        // SetPlanInfo only stores what to show; the labels get their text and colours in Fill.
        detail.Fill();
        for (int i = 0; i < 6; ++i) EXPECT_EQ(T(detail.labels[5 + i].text), c.values[static_cast<std::size_t>(i)]) << i;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(detail.labels[6 + i].colourSlot, c.styles[static_cast<std::size_t>(i)]) << 6 + i;
        // Checked for each case, so the captions must be there even when plan 50 leaves all the
        // values empty.
        EXPECT_EQ(T(detail.labels[0].text), "g652") << "captions always";
    }
}

TEST_F(NaiseiInfoTest, TheDetailShowsTheSkillsShareAndTheCitysRate) {
    Plan(7, 1, 0, 50, 10);
    world.Officer(W::kZhang).skillLevel[1] = 4;
    const int withSkill = GetBehaviorPlanBonus(0, 7, true, W::kZhang);
    // Without a share above the plan's own 10, the next check could not tell the skill's part from
    // the base.
    ASSERT_GT(withSkill, 10);
    CNaiseiInfoDetail detail;
    detail.SetPlanInfo(7, -1, W::kXinye, 0, 0, W::kZhang, true, -1);
    detail.Fill();
    EXPECT_EQ(T(detail.labels[7].text), "10+" + std::to_string(withSkill - 10));
    world.City(W::kXinye).hanei = 3;  // rate 250
    // With the officer set to -1 the skill no longer counts, and the rate of 250 turns 10 into
    // 2.5, which integer division cuts to 2.
    detail.SetPlanInfo(7, -1, W::kXinye, 0, 0, -1, true, -1);
    detail.Fill();
    EXPECT_EQ(T(detail.labels[6].text), "+2") << "10 x 250 / 1000";
    EXPECT_EQ(T(detail.labels[7].text), "<none>") << "no officer, no skill share";
    // The patrol's strip takes no rate and shows the facility-30 bonus only for a plan that can
    // succeed.
    House(30, 255, 14, 0);
    CNaiseiInfoDetailForJunsatsu patrol;
    patrol.plan = 7;
    // The rate is set to 250 to show that the patrol ignores it: the effect stays "+10" where the
    // common strip showed "+2". The facility's bonus is shown by its distance from 10, so 14 reads
    // as "+4!".
    patrol.rate = 250;
    patrol.Fill();
    EXPECT_EQ(T(patrol.labels[5].text), "+10");
    EXPECT_EQ(T(patrol.labels[6].text), "+4!");
    // The same plan with a chance of 0: the facility line falls back to a bare "0" although
    // facility 30 still has its bonus.
    Plan(7, 1, 0, 0, 10);
    patrol.Fill();
    EXPECT_EQ(T(patrol.labels[6].text), "0");
}

TEST_F(NaiseiInfoTest, WhatAPlanNeeds) {
    world.Officer(W::kZhang).skillLevel[5] = 0;
    world.Officer(W::kGuan).skillLevel[5] = 3;
    struct Case {
        const char* what;
        int skill;
        int officer;
        bool enabled;
        const char* name;
        int icon;
        int style;
    };
    // Icon 261 goes with a skill that is held, or with no officer to ask about, and 266 with one
    // that is lacking. Colour 8 marks the disabled control.
    const Case cases[] = {
        {"no skill: only the caption", -1, W::kZhang, true, "<none>", 261, 7},
        {"skill 30 is none", 30, W::kZhang, true, "<none>", 261, 7},
        {"no officer counts as held", 5, -1, true, "g", 261, 7},
        {"lacking it", 5, W::kZhang, true, "g", 266, 7},
        {"holding it, disabled", 5, W::kGuan, false, "g", 261, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNaiseiNeedSkill need;
        need.neededSkill = c.skill;
        need.officer = c.officer;
        need.SetEnabled(c.enabled);
        need.Fill();
        EXPECT_EQ(T(need.caption.text), "g960");
        const std::string name = T(need.skillName.text);
        // Only the beginning of the name is compared. A real skill name is some row of the test's
        // tables and starts with "g", whichever row it is.
        EXPECT_EQ(name.substr(0, std::string(c.name).size()), c.name);
        // The first two cases show no skill, so their icon and colour in the table are never
        // looked at.
        if (need.ShowsSkill()) {
            EXPECT_EQ(need.IconSprite(), c.icon);
            EXPECT_EQ(need.skillName.colourSlot, c.style);
        }
    }
    // Lengths of 0 and -3 both give 40. Scaling straight down from the 80 of length 8 would reach
    // zero and below, so the width has a floor.
    EXPECT_EQ(NaiseiCaptionWidth(20.0f, 0), 40);
    EXPECT_EQ(NaiseiCaptionWidth(20.0f, -3), 40);
    EXPECT_EQ(NaiseiCaptionWidth(20.0f, 8), 80);
}

TEST_F(NaiseiInfoTest, APlanRowTakesItsNeedModeAndAnEmptyRowIsDisabled) {
    Plan(3, 0, 0, 50, 5, 7);
    Plan(4, 0, 0, 50, 5, 7);
    Plan(8, 0, 0, 50, 5);
    struct Case {
        int plan;
        int neededSkill;
        int mode;
        int presence;
    };
    // Plans 4 and 9 take mode 2 and ask for a presence of 1500, whatever the skill: plan 4 carries
    // the same skill 7 as plan 3, which gets mode 1. Plan 8, with no skill, gets mode 0.
    for (const Case c : {Case{4, 7, 2, 1500}, Case{9, -1, 2, 1500}, Case{3, 7, 1, 0}, Case{8, -1, 0, 0}}) {
        CNaiseiBehaviorPlanSimpleInfo row;
        row.SetPlanInfo({c.neededSkill, W::kZhang, W::kXinye, c.plan, 0, 10, 100, 1, -1});
        EXPECT_EQ(row.needMode, c.mode) << c.plan;
        EXPECT_EQ(row.needPresence.neededPresence, c.presence) << c.plan;
    }
    RowOwner dialog;
    CNaiseiBehaviorPlanSimpleInfo rows[2];
    rows[0].SetPlanInfo({-1, W::kZhang, W::kXinye, 8, 0, 10, 100, 1, -1});
    // Plan 50 yields no row. The control stays in place, but its row id becomes -1 and its button
    // is disabled and blank, so it cannot choose anything.
    rows[1].SetPlanInfo({-1, W::kZhang, W::kXinye, 50, 0, 10, 100, 1, -1});
    for (int i = 0; i < 2; ++i) {
        rows[i].SetIdAndRect(kNaiseiFirstPlanRowButton + i, 0, kNaiseiRowPitch * i, 850, 86);
        rows[i].AttachControls(&dialog);
    }
    EXPECT_EQ(rows[0].button.GetId(), 851);
    EXPECT_TRUE(rows[0].button.IsEnabled());
    // The number given to the row goes to its button, which is what the dialog hears from; the row
    // itself keeps -1.
    EXPECT_EQ(rows[0].GetId(), -1) << "the row's own id";
    EXPECT_EQ(rows[1].rowId, -1);
    EXPECT_FALSE(rows[1].button.IsEnabled());
    EXPECT_EQ(T(rows[1].button.GetText()), "");
    EXPECT_EQ(rows[1].button.y, 86 + 92);
    rows[0].button.Click();
    EXPECT_EQ(dialog.plans, 1) << "the row's button chooses a plan";
    // The rows are locals that registered windows with the shared layers, so they must be detached
    // before they go out of scope. The loop after this checks that no layer still holds one.
    for (CNaiseiBehaviorPlanSimpleInfo& row : rows) row.DetachControls();
    for (int layer = 0; layer < kWindowLayerCount; ++layer) EXPECT_TRUE(GetWindowLayers().Layer(layer).empty());
}

TEST_F(NaiseiInfoTest, AFacilityRowShowsItsNeedAndItsBonusAgainstTheComparison) {
    world.Officer(W::kZhang).merit = 1600;  // class 6
    const int own = GetBushouKaikyuu(&world.Officer(W::kZhang));
    // The cases depend on this class. A smaller number is a higher class, so a need of 3 is beyond
    // an officer of class 6 and shows in colour 2, while a need of 6 is met.
    ASSERT_EQ(own, 6);
    struct Case {
        const char* what;
        int officer;
        int rank;
        int style;
    };
    const Case cases[] = {
        {"a need above his class", W::kZhang, 3, 2},
        {"his own class", W::kZhang, 6, 7},
        {"a ruler has no class", W::kCao, 3, 7},
        {"no need", W::kZhang, 255, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        House(5, c.rank, 12, 3);
        CNaiseiHouseSimpleInfo row;
        row.SetHouseInfo({c.officer, 5, 0, W::kXinye, 10, 37, 1, -1});
        row.need.Fill();
        EXPECT_EQ(row.need.value.colourSlot, c.style);
    }
    // Facility 0 is the comparison for facility 5: its first bonus is lower (10 against 12) and
    // its second higher (3 against 2), so one label must be highlighted and the other not.
    House(0, 255, 10, 3);
    House(5, 255, 12, 2);
    world.City(W::kXinye).hanei = 2;  // rate 500
    CNaiseiHouseDetail detail;
    CNaiseiHouseSimpleInfo row;
    row.SetHouseInfo({W::kZhang, 5, 0, W::kXinye, 10, 37, 1, -1});
    row.detail.Fill();
    // At rate 500 the bonus of 12 counts as 6, and 10 + 6 gives 16. The second bonus is shown
    // unscaled as "+2", since the rate would have made it 1.
    EXPECT_EQ(T(row.detail.labels[4].text), "16");
    EXPECT_EQ(T(row.detail.labels[5].text), "+6");
    EXPECT_EQ(row.detail.labels[5].colourSlot, 1) << "12 beats 10";
    EXPECT_EQ(T(row.detail.labels[6].text), "+2");
    EXPECT_EQ(row.detail.labels[6].colourSlot, 7) << "2 does not beat 3";
    RowOwner dialog;
    CNaiseiHouseSimpleInfo empty;
    // Facility 40 gives an empty row in the same way as plan 50 does among the plan rows.
    empty.SetHouseInfo({W::kZhang, 40, 0, W::kXinye, 10, 37, 1, -1});
    empty.SetIdAndRect(857, 0, 0, 850, 86);
    empty.AttachControls(&dialog);
    EXPECT_EQ(empty.rowId, -1);
    EXPECT_FALSE(empty.button.IsEnabled());
    EXPECT_EQ(T(empty.button.GetText()), "");
    empty.DetachControls();
}

TEST_F(NaiseiInfoTest, ThePlanLinesFillTheirRowsAndIgnoreABadPlan) {
    Plan(3, 0, 200, 130, 12);
    Plan(8, 0, 50, 40, 6);
    RowOwner dialog;
    // The handler is bound to the facility hook on purpose. The plan rows call the plan hook by
    // themselves, so a count in houses proves that the line runs the handler passed to it.
    const CControlHandler back(&dialog, &RowOwner::OnSelectHouse);
    CNaiseiBehaviorPlanInfo line;
    line.plan = 3;
    line.city = W::kXinye;
    line.extraCost = 100;
    line.officer = W::kZhang;
    // Set before AttachControls, because that call fills the rows; without the cost shown, both
    // the cost and the money stay without text.
    line.showCost = false;
    line.SetRect(0, 0, 850, 530, &dialog);
    line.AttachControls(&dialog, back);
    EXPECT_EQ(line.button.GetId(), 850);
    EXPECT_EQ(T(line.effect.GetItemText(1)), "+12");
    EXPECT_EQ(T(line.percent.GetItemText(1)), "100%");
    EXPECT_EQ(T(line.cost.GetItemText(1)), "<none>") << "no cost row without the cost shown";
    EXPECT_EQ(T(line.money.GetItemText(1)), "<none>");
    line.button.Click();
    EXPECT_EQ(dialog.houses, 1) << "the line's button runs the handler it was given";
    line.DetachControls();

    CNaiseiBehaviorPlanInfo costed;
    costed.plan = 3;
    costed.extraCost = 100;
    costed.SetRect(0, 0, 850, 530, &dialog);
    costed.AttachControls(&dialog, back);
    EXPECT_EQ(T(costed.cost.GetItemText(1)), "300");
    EXPECT_EQ(T(costed.money.GetItemText(1)), "3000");
    // Changed after the rows were filled. SetPlan rewrites the effect side and the cost (50 + 100
    // = 150) but not the money row, which must still read 3000.
    world.Game().player.money = 10;
    costed.SetPlan(50);
    EXPECT_EQ(costed.plan, 3) << "a plan of 50 is ignored";
    costed.SetPlan(8);
    EXPECT_EQ(T(costed.cost.GetItemText(1)), "150");
    EXPECT_EQ(T(costed.percent.GetItemText(1)), "40%");
    EXPECT_EQ(T(costed.money.GetItemText(1)), "3000") << "the money row stays";
    costed.DetachControls();

    // A bonus below 10 gives a negative distance: 7 - 10 shows as "-3!". The patrol's effect ends
    // in row 937's "pt".
    House(30, 255, 7, 0);
    CNaiseiBehaviorPlanInfoForJunsatsu patrol;
    patrol.plan = 8;
    patrol.SetRect(0, 0, 850, 530, &dialog);
    patrol.AttachControls(&dialog, back);
    EXPECT_EQ(T(patrol.effect.GetItemText(1)), "+6pt");
    EXPECT_EQ(T(patrol.houseLine.GetItemText(1)), "-3!");
    Plan(9, 0, 0, 0, 6);
    patrol.SetPlan(9);
    EXPECT_EQ(T(patrol.houseLine.GetItemText(1)), "0") << "a plan that cannot succeed";
    patrol.DetachControls();
}

TEST_F(NaiseiInfoTest, TheHelperPaneShowsWhatTheHelperBrings) {
    SetAbilities(W::kGuan, 80, 80, 80, 80);
    ASSERT_EQ(world.Officer(W::kGuan).cityId, W::kXinye);
    // At rate 250 the market's bond bonus is 8 x 250 / 1000 = 2 and the barracks' is 6 x 250 /
    // 1000 = 1.5, cut to 1. The patrol takes its 2 unscaled, which gives the last column of the
    // table.
    Bond(W::kZhang, W::kGuan, 20, 1);  // level 2: standard 8, barracks 6, patrol 2
    world.City(W::kXinye).hanei = 3;   // rate 250
    struct Case {
        const char* what;
        bool patrol;
        bool barracks;
        int helper;
        int contribution;
        int bond;
    };
    // The expected contributions come from the rules' own function. The test therefore checks how
    // the pane picks the work, scales the result and lifts it to at least 1, not the formula
    // behind it.
    const int standard = GetHelperContribution(W::kGuan, kWorkMarket, W::kZhang, 3);
    const int training = GetHelperContribution(W::kGuan, kWorkBarracks, W::kZhang, 0);
    const int patrolling = GetHelperContribution(W::kGuan, kWorkPatrol, W::kZhang, 1);
    const Case cases[] = {
        {"market, scaled, at least 1", false, false, W::kGuan, std::max(1, standard * 250 / 1000), 2},
        {"barracks table", false, true, W::kGuan, std::max(1, training * 250 / 1000), 1},
        {"patrol, no rate", true, false, W::kGuan, patrolling, 2},
        {"no helper", false, false, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNaiseiHelpBushouInfo plain;
        CNaiseiHelpBushouInfoForHeisha heisha;
        CNaiseiHelpBushouInfoForJunsatsu junsatsu;
        // A reference to the base lets one loop body drive all three panes while each keeps its
        // own behaviour; a copy would cut the derived part away.
        CNaiseiHelpBushouInfo& pane = c.patrol ? static_cast<CNaiseiHelpBushouInfo&>(junsatsu)
                                     : c.barracks ? static_cast<CNaiseiHelpBushouInfo&>(heisha)
                                                  : plain;
        const ENaiseiPaneKind kind = c.patrol     ? ENaiseiPaneKind::kPatrol
                                     : c.barracks ? ENaiseiPaneKind::kBarracksSpear
                                                  : ENaiseiPaneKind::kMarket;
        world.City(W::kXinye).yariJukuren = 2500;  // the barracks' own rate: 25 x 10
        RowOwner dialog;
        // The order matters to the checks: the row texts are read only after AttachControls, by
        // which time the rectangle and the helper are known.
        pane.SetRect(0, 0, 850, 530, &dialog);
        pane.SetHelpInfo({W::kZhang, c.helper, kind, W::kXinye, 1});
        pane.AttachControls();
        EXPECT_EQ(pane.contribution, c.contribution);
        EXPECT_EQ(pane.bondBonus, c.bond);
        if (c.helper < 0) {
            EXPECT_EQ(T(pane.name.GetText()), "");
            EXPECT_EQ(T(pane.acceptRow.GetItemText(1)), "");
            EXPECT_EQ(T(pane.closenessRow.GetItemText(1)), "");
            // With no helper the total is a plain "0", without the plus sign and without the two
            // parts in brackets.
            EXPECT_EQ(T(pane.contributionRow.GetItemText(1)), "0");
            EXPECT_FALSE(pane.ShowsBond());
        } else {
            EXPECT_TRUE(pane.ShowsBond());
            char want[96];
            // The total comes first, then its two parts, with the bond's share between a colour
            // code and its reset. The literal is split after \x1b because C is a hex digit and
            // would otherwise be read as part of the escape; R is not, so "\x1bR" needs no split.
            std::snprintf(want, sizeof want, "+%d(%d\x1b" "C1+%d\x1bR)", c.contribution + c.bond, c.contribution,
                          c.bond);
            EXPECT_EQ(T(pane.contributionRow.GetItemText(1)), want);
        }
        pane.DetachControls();
    }
    // Without a bond the contribution stands alone and the mark is off.
    SetAbilities(W::kXun, 80, 80, 80, 80);
    // A negative id means that the two share no bond, which the rest of this test depends on.
    ASSERT_LT(GetBushouKizunaIdById(W::kZhang, W::kXun), 0);
    CNaiseiHelpBushouInfo pane;
    RowOwner dialog;
    pane.SetRect(0, 0, 850, 530, &dialog);
    // The last value is 0 here and was 1 in the cases above. The city still stands at rate 250,
    // yet the contribution is expected whole, so this value decides whether the rate is applied.
    pane.SetHelpInfo({W::kZhang, W::kXun, ENaiseiPaneKind::kMarket, W::kXinye, 0});
    pane.AttachControls();
    EXPECT_FALSE(pane.ShowsBond());
    const int alone = std::max(1, GetHelperContribution(W::kXun, kWorkMarket, W::kZhang, 3));
    EXPECT_EQ(T(pane.contributionRow.GetItemText(1)), "+" + std::to_string(alone));
    pane.DetachControls();
}

TEST_F(NaiseiInfoTest, TheCommonPaneGaugesTheCitysValueAgainstItsCeiling) {
    CCity& city = world.City(W::kXinye);
    city.hanei = 1;
    city.shougyou = 500;
    const int value = GetCityShougyouById(W::kXinye);
    const int ceiling = GetCityShougyouLimitById(W::kXinye);
    // Room for the largest gain of 300 is needed; otherwise the gauge's segments would be cut and
    // the plain fractions below would not hold.
    ASSERT_GT(ceiling, value + 300);
    RowOwner dialog;
    CNaiseiCommonInfo pane;
    pane.SetIdAndRect(891, 330, 492, 448, 28, &dialog);
    pane.SetWorkInfo({0, 40, 100, 300, 30, 20, 50, 20, 10, W::kXinye, 0});
    pane.AttachControls();
    EXPECT_FLOAT_EQ(pane.fractions[0], static_cast<float>(value) / ceiling);
    EXPECT_FLOAT_EQ(pane.fractions[1], 100.0f / ceiling);
    // The third part is only the stretch between the smallest and the largest gain, 300 - 100 =
    // 200, because the parts are laid end to end.
    EXPECT_FLOAT_EQ(pane.fractions[2], 200.0f / ceiling);
    EXPECT_FLOAT_EQ(pane.gauge.fractions[2], pane.fractions[2]);
    // The gauge takes its id from the pane's own, 891 + 2.
    EXPECT_EQ(pane.gauge.GetId(), 893);
    EXPECT_EQ(pane.gauge.x, 330 + 58);
    EXPECT_TRUE(pane.sideRow.visible);
    // The gain was cut by the ceiling (30 of 50): the after-work value shows in colour 6.
    EXPECT_EQ(T(pane.valueLabel.text),
              "\x1b" "C6" + std::to_string(value + 30) + "\x1bR>\x1b" "C7" + std::to_string(value) + "\x1bR 30");
    // The box shows the gain that remains after the cut, 30, and not the 50 the work would have
    // brought.
    EXPECT_EQ(T(pane.gainBox.GetItemText(1)), "30");
    pane.DetachControls();

    // At the ceiling the gauge is full with no gain segments; a ruler hides the side value.
    city.shougyou = 9999;
    // Gains of 100 to 300 are still passed in, but there is no room left above the value, so both
    // segments shrink to 0. The side value of -1 is what hides the side row.
    pane.SetWorkInfo({0, -1, 100, 300, 0, 0, 0, 0, 0, W::kXinye, 0});
    pane.Refresh();
    EXPECT_FLOAT_EQ(pane.fractions[0], 1.0f);
    EXPECT_FLOAT_EQ(pane.fractions[1], 0.0f);
    EXPECT_FALSE(pane.sideRow.visible);
    // No such city: nothing read.
    pane.SetWorkInfo({0, 0, 100, 300, 0, 0, 0, 0, 0, 60, 0});
    EXPECT_EQ(pane.currentValue, 0);
    EXPECT_FLOAT_EQ(pane.fractions[0], 0.0f);

    // The patrol's second box carries system text 936 when its plan can succeed.
    CNaiseiCommonInfoForJunsatsu patrol;
    patrol.SetIdAndRect(-1, 330, 488, 448, 28, &dialog);
    // A side value of 5 is passed in to show that the patrol drops it and keeps -1.
    patrol.SetWorkInfo({0, 5, 0, 0, 12, 12, 12, 12, 0, W::kXinye, 1});
    patrol.AttachControls();
    EXPECT_EQ(T(patrol.patrolGainBox.GetItemText(1)), "12!");
    EXPECT_EQ(patrol.sideValue, -1) << "the patrol keeps no side value";
    EXPECT_EQ(T(patrol.kindLabel.text), "g663");
    patrol.DetachControls();
    CNaiseiCommonInfoForHeisha barracks;
    barracks.SetIdAndRect(881, 330, 492, 488, 28, &dialog);
    // The barracks pane has its own caption row, g965, and its gauge starts 98 from the pane's
    // left edge instead of the common pane's 58.
    barracks.SetWorkInfo({2, 5, 0, 0, 12, 12, 12, 12, 0, W::kXinye, 0});
    barracks.AttachControls();
    EXPECT_EQ(T(barracks.kindLabel.text), "g965");
    EXPECT_EQ(barracks.gauge.x, 330 + 98);
    barracks.DetachControls();
}

}  // namespace
}  // namespace zorel::test
