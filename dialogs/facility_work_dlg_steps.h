// The step machine of the player officer's city-work dialogs (scholar, farmland, market,
// barracks, patrol) and the table of what tells the five apart. The facility dialogs and the
// barracks walk three steps (facility, plan, summary); the patrol walks two (plan, summary).
// The handlers only request a step; the dialog's per-frame update applies it. Plain data, no
// drawing; main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "command/city_works.h"
#include "dialogs/naisei_kinds.h"

// What a step shows.
enum class EWorkStepKind : std::uint8_t { kHouse = 0, kPlan = 1, kSummary = 2 };

// Everything the five dialogs do differently.
struct SCityWorkDlgTraits {
    ECityWork work;
    const char* name;           // the dialog's class name (the call log's "Dialog <name>")
    ENaiseiWorkKind workKind;
    ENaiseiPaneKind paneKind;   // the barracks' is that of its troop kind
    int stepCount;              // 3 or 2
    std::array<EWorkStepKind, 3> steps;
    std::array<int, 3> captions;  // message per step
    int guideText;
    int frameId;
    int commonPaneId;           // -1 none
    int listButtonId;
    int houseHintId;            // -1 none
    int planHintId;
    int scrollListId;
    int anchorHeight;           // the height the dialog is anchored with (it stays 850 x 530)
    int compareHouse;           // comparison facility of the facility rows, -1 none
    int comparePlan;            // comparison plan of the plan rows
    int shortHouse;             // the facility that takes 3 days off, -1 none
    int kind9Cut;               // days a city facility of kind 9 takes off
    int helperTab;              // the officer list's tab set
    int workerSlots;            // letter officer slots taken as workers
    int cityWord;               // the letter's target word that names the city
    bool helperMayBePlayer;     // the player's officer offered as helper opens at the summary
    bool helperRowClipped;      // the help rows' gain difference is clipped at 0
};

[[nodiscard]] const SCityWorkDlgTraits& CityWorkDlgTraits(ECityWork work);
// The whole table in the order market, farmland, scholar, barracks, patrol (ECityWork's).
[[nodiscard]] const std::array<SCityWorkDlgTraits, 5>& CityWorkDlgTraitTable();

// Days of the work: 20, less kind9Cut in a city with a facility of kind 9, less 3 with the
// shortening facility.
[[nodiscard]] int CityWorkDays(const SCityWorkDlgTraits& traits, bool cityHasKind9, int house);

// The step state of one dialog.
struct SWorkStepState {
    int step = 0;
    int requested = 0;
    bool walk = true;       // the steps are walked in order from the first
    bool mayCancel = true;  // back in the first step may cancel (cleared by a taken-over combination)
};

enum class EWorkStepEvent : std::uint8_t {
    kChooseHouse,  // a facility row
    kChoosePlan,   // a plan row
    kHouseLine,    // the facility line's button in the summary
    kPlanLine,     // the plan line's button in the summary
    kBack,         // the back button or a right click
};

// What an event asks of the dialog beyond the requested step.
enum class EWorkStepOutcome : std::uint8_t { kNone, kCancel };

[[nodiscard]] int SummaryStep(const SCityWorkDlgTraits& traits);
[[nodiscard]] int StepOfKind(const SCityWorkDlgTraits& traits, EWorkStepKind kind);
[[nodiscard]] EWorkStepKind KindOfStep(const SCityWorkDlgTraits& traits, int step);

// The start: the first step, walking, for the player's own work; the summary, not walking, when
// the player's officer is the helper offered.
void StartWorkSteps(const SCityWorkDlgTraits& traits, SWorkStepState& state, bool actorIsPlayer);
// Applies one event to the requested step (from the current step).
EWorkStepOutcome ApplyWorkStepEvent(const SCityWorkDlgTraits& traits, SWorkStepState& state, EWorkStepEvent event);
// The per-frame switch: true when the step changed.
bool SettleWorkStep(SWorkStepState& state);
