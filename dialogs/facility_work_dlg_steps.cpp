/*
 * Decides which step a city-work dialog shows and holds the per-work constants it is built from.
 * StartWorkSteps sets the opening state, ApplyWorkStepEvent turns a click into a requested step,
 * and SettleWorkStep later makes that request the current step. The walk flag decides what a
 * choice leads to: the next step while walking, otherwise straight to the summary. The state
 * belongs to the caller; only the constant table lives here.
 */
#include "dialogs/facility_work_dlg_steps.h"

#include <cstddef>

namespace {

using K = EWorkStepKind;
constexpr std::array<K, 3> kDlgThreeSteps = {K::kHouse, K::kPlan, K::kSummary};
// The third entry only fills the array: with a stepCount of 2, StepOfKind and KindOfStep stop
// before it.
constexpr std::array<K, 3> kDlgTwoSteps = {K::kPlan, K::kSummary, K::kSummary};

// The rows must keep the order of ECityWork's values, because CityWorkDlgTraits uses the value as
// the index and does not compare the work field.
constexpr std::array<SCityWorkDlgTraits, 5> kDlgTraits = {{
    // work, name, kind, steps, captions, guide, frame, common, list button, hints, scroll, anchor,
    // comparisons, short house, kind-9 cut, tab, worker slots, city word, helper may be player, clipped
    {ECityWork::kMarket, "CCmdShijouDlgBase", ENaiseiWorkKind::kCommerce, ENaiseiPaneKind::kMarket, 3, kDlgThreeSteps, {11891, 11892, 11887}, 29, 882, 891, 896, 899,
     900, 906, 584, 0, 0, 6, 5, 14, 1, 1, true, true},
    {ECityWork::kFarmland, "CCmdNouchiDlgBase", ENaiseiWorkKind::kAgriculture, ENaiseiPaneKind::kFarmland, 3, kDlgThreeSteps, {11891, 11892, 11887}, 30, 910, 911, 912, 913,
     914, 915, 584, 7, 5, 13, 5, 15, 5, 1, true, true},
    {ECityWork::kScholar, "CCmdGakushaDlgBase", ENaiseiWorkKind::kCulture, ENaiseiPaneKind::kScholar, 3, kDlgThreeSteps, {11891, 11892, 11887}, 31, 916, 917, 918, 919,
     920, 921, 584, 14, 10, 20, 5, 16, 1, 1, true, true},
    {ECityWork::kBarracks, "CCmdHeishaDlgBase", ENaiseiWorkKind::kTraining, ENaiseiPaneKind::kBarracksSpear, 3, kDlgThreeSteps, {12180, 12181, 11887}, 32, 880, 881, 866, 856,
     850, 865, 530, 21, 19, 27, 0, 14, 1, 0, false, false},
    {ECityWork::kPatrol, "CCmdJunsatsuDlgBase", ENaiseiWorkKind::kPublicSupport, ENaiseiPaneKind::kPatrol, 2, kDlgTwoSteps, {11892, 11887, 11887}, 3, 922, -1, 924, -1, -1,
     926, 584, -1, 15, -1, 5, 14, 5, 1, false, false},
}};

constexpr int kDlgWorkDays = 20;
constexpr int kDlgShortHouseCut = 3;

}  // namespace

const std::array<SCityWorkDlgTraits, 5>& CityWorkDlgTraitTable() { return kDlgTraits; }

const SCityWorkDlgTraits& CityWorkDlgTraits(ECityWork work) { return kDlgTraits[static_cast<std::size_t>(work)]; }

// The two cuts add up: the market in a city with kind 9 and with facility 6 takes 20 - 5 - 3 = 12
// days. The barracks with facility 27 take 17 either way, as their kind 9 cut is 0.
int CityWorkDays(const SCityWorkDlgTraits& traits, bool cityHasKind9, int house) {
    int days = kDlgWorkDays;
    if (cityHasKind9) days -= traits.kind9Cut;
    // Without the first test an empty house of -1 would equal the patrol's shortHouse of -1 and
    // take 3 days off.
    if (traits.shortHouse >= 0 && house == traits.shortHouse) days -= kDlgShortHouseCut;
    return days;
}

int SummaryStep(const SCityWorkDlgTraits& traits) { return traits.stepCount - 1; }

int StepOfKind(const SCityWorkDlgTraits& traits, EWorkStepKind kind) {
    for (int s = 0; s < traits.stepCount; ++s)
        if (traits.steps[static_cast<std::size_t>(s)] == kind) return s;
    return -1;
}

EWorkStepKind KindOfStep(const SCityWorkDlgTraits& traits, int step) {
    if (step < 0 || step >= traits.stepCount) return EWorkStepKind::kSummary;
    return traits.steps[static_cast<std::size_t>(step)];
}

void StartWorkSteps(const SCityWorkDlgTraits& traits, SWorkStepState& state, bool actorIsPlayer) {
    const bool own = actorIsPlayer || !traits.helperMayBePlayer;
    state.step = own ? 0 : SummaryStep(traits);
    state.walk = own;
    // Equal values keep the first SettleWorkStep from reporting a change.
    state.requested = state.step;
}

EWorkStepOutcome ApplyWorkStepEvent(const SCityWorkDlgTraits& traits, SWorkStepState& state, EWorkStepEvent event) {
    const int summary = SummaryStep(traits);
    // Targets are counted from the settled step, not the requested one, so two choices before the
    // next settle do not skip a step.
    const int s = state.step;
    switch (event) {
    case EWorkStepEvent::kChooseHouse:
    case EWorkStepEvent::kChoosePlan: {
        if (s >= summary) return EWorkStepOutcome::kNone;
        const int next = state.walk ? s + 1 : summary;
        // Reaching the summary by a choice ends the first walk.
        if (next == summary) state.walk = false;
        state.requested = next;
        return EWorkStepOutcome::kNone;
    }
    case EWorkStepEvent::kHouseLine:
    case EWorkStepEvent::kPlanLine: {
        if (s != summary) return EWorkStepOutcome::kNone;
        const int target =
            StepOfKind(traits, event == EWorkStepEvent::kHouseLine ? EWorkStepKind::kHouse : EWorkStepKind::kPlan);
        // The patrol has no facility step, so its target is -1 and the request stays as it was.
        // Walk is not set here, so a choice after the jump returns to the summary.
        if (target >= 0) state.requested = target;
        return EWorkStepOutcome::kNone;
    }
    case EWorkStepEvent::kBack:
        if (s == summary) {
            state.requested = summary - 1;
            // Walking again makes further backs go down one step at a time and lets the first step
            // cancel.
            state.walk = true;
            return EWorkStepOutcome::kNone;
        }
        if (s == 0) {
            // A first step reached from a summary line goes back to the summary instead of
            // cancelling.
            if (!state.walk) {
                state.requested = summary;
                return EWorkStepOutcome::kNone;
            }
            return state.mayCancel ? EWorkStepOutcome::kCancel : EWorkStepOutcome::kNone;
        }
        state.requested = state.walk ? s - 1 : summary;
        return EWorkStepOutcome::kNone;
    }
    return EWorkStepOutcome::kNone;
}

bool SettleWorkStep(SWorkStepState& state) {
    if (state.requested == state.step) return false;
    state.step = state.requested;
    return true;
}
