// The battle mode's controller as play on the strategic map drives it, the battle root, the
// battle input control, the battle advice, and the unit figures' managers.
//
// Provisional: until the battle core is built the controller only takes the state it is given
// (its next state becomes its state on the next update) and no battle root exists. The unit
// figures are the map's army figures (battle/provisional_unit_figures.h), their models read at
// the figure set-up (battle/provisional_unit_figure_models.h). Main thread, except CreateWarMode
// and the figure set-up, which the strategy frame's set-up job runs before the frame reads them.
#pragma once

#include <array>
#include <cstdint>

#include "battle/war_unit.h"

inline constexpr int kWarStateNone = 0;
inline constexpr int kWarStateStart = 1;
inline constexpr int kWarStateRun = 2;
inline constexpr int kWarStateLeave = 3;
inline constexpr int kWarStateClosed = 6;

class CWarMode {
public:
    int state = kWarStateNone;
    int nextState = -1;
    int stage = -1;
    std::uint8_t resumed = 0;
    int resets = 0;
    // The battle base (below 500) whose battle runs; -1 none.
    int battleBase = -1;
    // Raised, and the flag set, while a screen of the strategy side holds the running battle.
    int holdCounter = 0;
    std::uint8_t holdFlag = 0;
};

// Null while there is none.
[[nodiscard]] CWarMode* GetWarMode();
// Builds the controller (once) in its initial state.
void CreateWarMode();
void DestroyWarMode();
// Back to its initial state, keeping the controller; the map's camera module is requested (fresh).
void ResetWarMode();
// The per-frame step: a requested state becomes the state. Entering the start state requests the
// battle's camera module (fresh).
void UpdateWarMode();
// True when the controller exists and has closed its battle.
[[nodiscard]] bool IsWarModeClosed();

// True while the controller exists and a battle runs (state 2).
[[nodiscard]] bool IsWarRunning();
// The running scenario's number (0-99; 50 and above are hero-story ones), -1 when 100 or more.
[[nodiscard]] int GetScenarioNumber();
// While a battle runs: one of the units of the two rosters of its battle base belongs to the
// city (the unit's city byte). False otherwise and for a bad city.
[[nodiscard]] bool IsCityInRunningBattle(int cityId);

// The battle root; none exists until the battle core is built.
class CWarField {
public:
    CWarField() = default;
    // The table points into the object itself: it is reset in place, never copied.
    CWarField(const CWarField&) = delete;
    CWarField& operator=(const CWarField&) = delete;
    void Reset();

    // Set while the system menu is open over the battle.
    bool menuOpen = false;
    bool resultPending = false;
    bool battleView = false;
    // Set while the message window shows a page over the running battle.
    std::uint8_t messagePause = 0;

    // The twenty battle units (the object of index i belongs to battle unit record i) and the
    // table of the units taking part, in the order they joined, ending at the first null.
    std::array<CWarUnit, kWarUnitCount> warUnits{};
    WarUnitList unitTable{};
    // The water level of the field (world height).
    float waterLevel = 0.0f;
    // The battle steps the current update covers.
    int updateSteps = 0;
    // Provisional until the battle core is built: the unit standing for the opposing side of a
    // battle on the map (-1 none).
    int opposingUnit = -1;
    // Provisional: a battle of battle mode is under way (the situation music then leaves it alone).
    bool battleInProgress = false;
    [[nodiscard]] bool IsBattleInProgress() const { return battleInProgress; }
    // Provisional: the battle windows are hidden (the battle screen's own windows then stay off).
    bool hideBattleWindows = false;
    // Provisional: the battle camera may not zoom out from its high view to the view from straight
    // above the field.
    bool topViewForbidden = false;
};
[[nodiscard]] CWarField* GetWarField();
// For tests until the battle core is built: a battle root exists (empty) or none.
void SetWarFieldPresent(bool present);

// The battle advice object's reset.
void ResetBattleAdvice();
// Provisional until the battle core is built: whether the battle advice object exists (never,
// but for tests).
[[nodiscard]] bool HasBattleAdvice();
void SetBattleAdvicePresent(bool present);
// The running scenario is one of the guided battles (51 and 53).
[[nodiscard]] bool IsGuidedScenario();

// The battle input control, on a window layer of the frame while a battle runs.
class CWarOperate {
public:
    bool onLayer = false;
};
[[nodiscard]] CWarOperate& GetWarOperate();

// ---------------------------------------------------------------------------------------------
// The unit figures

// The figure managers; false when their resources cannot be made.
[[nodiscard]] bool CreateUnitModelSystem();
void DestroyUnitModelSystem();
[[nodiscard]] bool IsUnitModelSystemCreated();
void UpdateUnitModels();

// For tests: no controller, no figures, the input control off its layer.
void ResetWarModeState();
