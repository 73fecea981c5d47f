// The step machine of the five city-work dialogs, through their trait table: one table of
// transitions for the three-step works (facility, plan, summary) and the two-step patrol (plan,
// summary), and the start of a dialog whose player's officer is the one asked to help.
#include "dialogs/facility_work_dlg_steps.h"

#include <gtest/gtest.h>

#include <string>

namespace zorel::test {
namespace {

constexpr int kNa = -2;  // the row does not apply to that form

struct StepCase {
    const char* name;
    int from;
    bool walk;
    bool mayCancel;
    EWorkStepEvent event;
    // Three steps: the requested step, walk after, cancelled; then the same for two steps.
    int to3;
    bool walk3;
    bool cancel3;
    int to2;
    bool walk2;
    bool cancel2;
};

using E = EWorkStepEvent;

// The first step's own choice is a facility for three steps and a plan for two.
EWorkStepEvent ChoiceOf(const SCityWorkDlgTraits& traits, int step) {
    return KindOfStep(traits, step) == EWorkStepKind::kHouse ? E::kChooseHouse : E::kChoosePlan;
}

constexpr StepCase kStepCases[] = {
    {"first choice while walking", 0, true, true, E::kChoosePlan, 1, true, false, 1, false, false},
    {"first choice from the summary returns there", 0, false, true, E::kChoosePlan, 2, false, false, 1, false, false},
    {"plan chosen while walking ends the walk", 1, true, true, E::kChoosePlan, 2, false, false, kNa, false, false},
    {"plan chosen from the summary", 1, false, true, E::kChoosePlan, 2, false, false, kNa, false, false},
    {"back in the first step cancels", 0, true, true, E::kBack, 0, true, true, 0, true, true},
    {"back in the first step after a taken-over combination", 0, true, false, E::kBack, 0, true, false, 0, true,
     false},
    {"back in the first step reached from the summary", 0, false, true, E::kBack, 2, false, false, 1, false, false},
    {"back in the second step while walking", 1, true, true, E::kBack, 0, true, false, 0, true, false},
    {"back in the second step reached from the summary", 1, false, true, E::kBack, 2, false, false, 0, true, false},
    {"back in the summary", 2, false, true, E::kBack, 1, true, false, kNa, false, false},
    {"the facility line", 2, false, true, E::kHouseLine, 0, false, false, kNa, false, false},
    {"the plan line", 2, false, true, E::kPlanLine, 1, false, false, kNa, false, false},
    {"the patrol's plan line", 1, false, true, E::kPlanLine, kNa, false, false, 0, false, false},
    {"no facility line in the patrol", 1, false, true, E::kHouseLine, kNa, false, false, 1, false, false},
};

TEST(FacilityWorkSteps, OneTransitionTableServesTheFiveDialogs) {
    for (const SCityWorkDlgTraits& traits : CityWorkDlgTraitTable()) {
        for (const StepCase& c : kStepCases) {
            const bool three = traits.stepCount == 3;
            const int to = three ? c.to3 : c.to2;
            if (to == kNa || c.from >= traits.stepCount) continue;
            SCOPED_TRACE(std::string(traits.name) + ": " + c.name);
            SWorkStepState state;
            state.step = state.requested = c.from;
            state.walk = c.walk;
            state.mayCancel = c.mayCancel;
            // A choice event stands for the step's own choice.
            const E event = c.event == E::kChoosePlan ? ChoiceOf(traits, c.from) : c.event;
            const EWorkStepOutcome outcome = ApplyWorkStepEvent(traits, state, event);
            EXPECT_EQ(state.requested, to);
            EXPECT_EQ(state.walk, three ? c.walk3 : c.walk2);
            EXPECT_EQ(outcome == EWorkStepOutcome::kCancel, three ? c.cancel3 : c.cancel2);
            EXPECT_EQ(state.step, c.from) << "a handler only requests";
            EXPECT_EQ(SettleWorkStep(state), to != c.from);
            EXPECT_EQ(state.step, to);
        }
    }
}

TEST(FacilityWorkSteps, ThePlayerOfferedAsHelperOpensAtTheSummaryWithBackToThePlans) {
    for (const SCityWorkDlgTraits& traits : CityWorkDlgTraitTable()) {
        SCOPED_TRACE(traits.name);
        SWorkStepState state;
        StartWorkSteps(traits, state, false);
        if (!traits.helperMayBePlayer) {
            // The barracks and the patrol open only for the player's own work.
            EXPECT_EQ(state.step, 0);
            EXPECT_TRUE(state.walk);
            continue;
        }
        EXPECT_EQ(state.step, 2);
        EXPECT_FALSE(state.walk);
        (void)ApplyWorkStepEvent(traits, state, E::kBack);
        EXPECT_EQ(state.requested, 1);
        EXPECT_TRUE(state.walk) << "from the summary the steps are walked again";
        ASSERT_TRUE(SettleWorkStep(state));
        (void)ApplyWorkStepEvent(traits, state, E::kBack);
        EXPECT_EQ(state.requested, 0);
        ASSERT_TRUE(SettleWorkStep(state));
        EXPECT_EQ(ApplyWorkStepEvent(traits, state, E::kBack), EWorkStepOutcome::kCancel);
    }
}

TEST(FacilityWorkSteps, TheTraitsKeepTheStatedDifferences) {
    struct Case {
        ECityWork work;
        int cityWord;
        int workerSlots;
        int guide;
        bool clipped;
    };
    // The letter's second target word names the city of a facility work and the patrol, the
    // first the barracks'.
    for (const Case& c : {Case{ECityWork::kMarket, 1, 1, 29, true}, Case{ECityWork::kFarmland, 1, 5, 30, true},
                          Case{ECityWork::kScholar, 1, 1, 31, true}, Case{ECityWork::kBarracks, 0, 1, 32, false},
                          Case{ECityWork::kPatrol, 1, 5, 3, false}}) {
        const SCityWorkDlgTraits& t = CityWorkDlgTraits(c.work);
        EXPECT_EQ(t.work, c.work);
        EXPECT_EQ(t.cityWord, c.cityWord) << t.name;
        EXPECT_EQ(t.workerSlots, c.workerSlots) << t.name;
        EXPECT_EQ(t.guideText, c.guide) << t.name;
        EXPECT_EQ(t.helperRowClipped, c.clipped) << t.name;
    }
}

TEST(FacilityWorkSteps, DaysByTheCityAndTheFacility) {
    struct Case {
        ECityWork work;
        bool kind9;
        int house;
        int days;
    };
    for (const Case& c : {Case{ECityWork::kMarket, true, 6, 12}, Case{ECityWork::kMarket, false, 0, 20},
                          Case{ECityWork::kFarmland, false, 13, 17}, Case{ECityWork::kScholar, true, 14, 15},
                          Case{ECityWork::kBarracks, false, 27, 17}, Case{ECityWork::kBarracks, true, 21, 20},
                          Case{ECityWork::kPatrol, true, -1, 15}, Case{ECityWork::kPatrol, false, -1, 20}}) {
        EXPECT_EQ(CityWorkDays(CityWorkDlgTraits(c.work), c.kind9, c.house), c.days)
            << CityWorkDlgTraits(c.work).name << " " << c.kind9 << " " << c.house;
    }
}

}  // namespace
}  // namespace zorel::test
