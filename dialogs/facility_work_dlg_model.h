// What the player officer's city-work dialogs know and preview: the work prepared from the
// command's record (plans, facilities, workers, helper candidates, the letter's goal and room,
// days and cost), the gains of a choice through the work rules, the rows' enabled states and
// hints, the helper list's columns, and the record written on OK. One body for the five works;
// the trait table holds their differences. Reads the records, changes none (only the pending
// combination of the officer-action request is taken over). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dialogs/facility_work_dlg_steps.h"

class CBushou;

inline constexpr int kWorkDlgPlaces = 5;

// One entry of the helper scroll list.
struct SWorkHelpRow {
    int officer = -1;
    int mark = -1;        // 3 a shared bond, 2 the player's first timer runs for him, 0 unavailable, -1 none
    std::uint8_t shown = 1;
    int difference = 0;   // what he adds (clipped at 0 where the work's rows clip)
    int actor = -1;
};

// The four previews of a choice and its letter reward (-1 for a ruler).
struct SWorkGains {
    int gain = 0;
    int gainUncapped = 0;
    int base = 0;
    int baseUncapped = 0;
    int reward = 0;
};

struct SCityWorkDlgModel {
    const SCityWorkDlgTraits* traits = nullptr;
    SCityWorkParams* params = nullptr;
    int actor = -1;
    bool actorIsPlayer = false;
    int letter = -1;
    int city = -1;
    int troopKind = 0;
    std::array<int, kWorkDlgPlaces> plans{-1, -1, -1, -1, -1};
    int planChoice = 0;
    std::array<int, kWorkDlgPlaces> houses{-1, -1, -1, -1, -1};
    int houseChoice = 0;
    int cost = 0;
    int helper = -1;
    int acceptRate = 0;
    int contribution = 0;
    SWorkGains gains;
    // The base string's value from the preparation (the actor's own work).
    int preparedBase = 0;
    int combination = -1;
    int goalLeft = 0;
    int room = -1;  // what the work may still add toward the letter, -1 none
    int daysLeft = 0;
    int days = 20;
    bool affordable = false;
    bool helpersExist = false;
    int hoveredHelper = -1;
    std::vector<CBushou*> workers;
    std::vector<CBushou*> candidates;
    std::vector<SWorkHelpRow> rows;
    SWorkStepState steps;
};

// The player's money as the dialogs read it (0..500000).
[[nodiscard]] int WorkDlgPlayerMoney();
// The plan's cost word, 0 for none.
[[nodiscard]] int WorkDlgPlanCost(int plan);

void PrepareCityWorkModel(SCityWorkDlgModel& model, const SCityWorkDlgTraits& traits, SCityWorkParams& params);

// The gains with that helper, plan and facility (the base ones without plan and facility).
[[nodiscard]] SWorkGains ComputeWorkGains(const SCityWorkDlgModel& model, int helper, int plan, int house);
// The chosen plan and facility (-1 for an empty place).
[[nodiscard]] int ChosenWorkPlan(const SCityWorkDlgModel& model);
[[nodiscard]] int ChosenWorkHouse(const SCityWorkDlgModel& model);

// The handlers' state changes (the step event is the caller's).
void SelectWorkPlan(SCityWorkDlgModel& model, int index);
void SelectWorkHouse(SCityWorkDlgModel& model, int index);
// Stores the helper (an invalid one clears him) with his accept rate and contribution.
void SetWorkHelper(SCityWorkDlgModel& model, int officer);
// SetWorkHelper and the gains again, when he differs from the helper.
void ChooseWorkHelper(SCityWorkDlgModel& model, int officer);
// The gains as if that officer helped (1300 or more: the chosen helper); nothing stored.
[[nodiscard]] SWorkGains PreviewWorkHelper(const SCityWorkDlgModel& model, int officer);

[[nodiscard]] bool IsWorkPlanRowEnabled(const SCityWorkDlgModel& model, int index);
[[nodiscard]] bool IsWorkHouseRowEnabled(const SCityWorkDlgModel& model, int index);
// The hint message over a row, -1 none.
[[nodiscard]] int WorkPlanRowHint(const SCityWorkDlgModel& model, int index);
[[nodiscard]] int WorkHouseRowHint(const SCityWorkDlgModel& model, int index);
// The summary's hint over the facility line (house true) or the plan line: when the player
// cannot afford the first plan and there is no second candidate to turn to; -1 none.
[[nodiscard]] int WorkSummaryLineHint(const SCityWorkDlgModel& model, bool house);

// The helper list's dialog columns: 148 the accept rate, 149 what he adds. False for another
// column or no officer.
[[nodiscard]] bool WorkHelperColumn(const SCityWorkDlgModel& model, int column, const CBushou* officer, int* value);

// OK: the choices into the command's record.
void WriteCityWorkResult(const SCityWorkDlgModel& model);

// The dialog answered by a script, as a player answers it: prepared from the record, the facility
// and the plan at those places (0-4) chosen, then OK. False (nothing written but the acting
// officer) when the plan's place is empty.
bool AnswerCityWorkDialog(ECityWork work, SCityWorkParams& params, int planPlace, int housePlace);
