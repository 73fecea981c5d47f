// The battle mode's controller and the per-battle objects.
//
// The strategy frame's set-up job creates the controller and the battle objects once
// (CreateWarMode); the strategy frame drives the controller once per update (UpdateWarMode)
// through its states; several battles follow one another with the same objects, and
// DestroyWarMode frees them when the frame is left. Every object but the controller comes from
// the game heap; one that found no room stays null, and battle mode then refuses to start.
// Main thread, except CreateWarMode, which the set-up job runs before the frame reads anything.
#pragma once

#include <cstdint>

#include "battle/battle_result.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"

inline constexpr int kWarStateNotPrepared = -1;
inline constexpr int kWarStateIdle = 0;
inline constexpr int kWarStateStart = 1;
inline constexpr int kWarStateRun = 2;
// Being finished by the strategy loop (after FinishWarMode).
inline constexpr int kWarStateLeave = 3;
// The result presentation of a battle won by a side.
inline constexpr int kWarStateEnd = 4;
// Waiting for one update of the battle input control.
inline constexpr int kWarStateWaitInput = 5;
inline constexpr int kWarStateClosed = 6;

// The game clock's tick runs 0..39.
inline constexpr int kWarClockTicks = 40;

class CWarMode {
public:
    CWarMode();
    ~CWarMode();
    CWarMode(const CWarMode&) = delete;
    CWarMode& operator=(const CWarMode&) = delete;

    // Ready for the first update: state -1, next state 0, latches clear, the clock's tick taken.
    bool Prepare();
    // The mouse routing of the battle input control (war_operate.cpp): a button pressed in the
    // client area is latched, its release handed to the battle root while the battle runs, and
    // the order-group keys read.
    void HandleMouse();
    // The end input step: the result presentation starts.
    void EndInput();

    // The result presentation of the battle end (its step number 4 means it is over).
    CBattleResult endSequence;
    int state = kWarStateNotPrepared;
    // Requested for the next update; the strategy loop and the controller write it.
    int nextState = kWarStateNotPrepared;
    // The battle continues from battle records kept in the game data.
    std::uint8_t resumeFlag = 0;
    // Set by the battle input control while the state is 5.
    std::uint8_t doneFlag = 0;
    // The game clock's tick (0..39) seen at the previous update.
    int lastTick = 0;
    // A mouse button went down inside the client area and has not been released yet.
    std::uint8_t leftLatch = 0;
    std::uint8_t rightLatch = 0;
    // The battle stage record (0..89); -1 none.
    int stageIndex = -1;
    // From the end of the start until the reset.
    std::uint8_t active = 0;
    // Raised, and the flag set, while a screen of the strategy side holds the running battle.
    int holdCounter = 0;
    std::uint8_t holdFlag = 0;
};

// Null while there is none.
[[nodiscard]] CWarMode* GetWarMode();
// Builds the controller and the battle objects in their order (the controller once).
void CreateWarMode();
// Frees them in the reverse order; the controller last.
void DestroyWarMode();
// The state machine, once per update of the strategy frame.
void UpdateWarMode();
// One running step; elapsed counts the clock ticks since the previous update.
void StepWarMode(std::uint32_t elapsed);
// The start state's work: the battle objects set up for the stage, next state 2.
void BeginWarMode(int stageIndex);
// The battle objects back to idle after a battle; nothing unless a battle started.
void ResetWarMode();
// The controller exists and runs a battle (state 2).
[[nodiscard]] bool IsWarRunning();
// The controller is closed (state 6) and the unit command window is not open.
[[nodiscard]] bool IsWarModeClosed();
// Clock ticks between two reads of the game clock's tick (a tick above 39 counts as 39).
[[nodiscard]] std::uint32_t WarElapsedTicks(int lastTick, int tick);

// Every object the start and the step of a battle need exists.
[[nodiscard]] bool HasWarModeObjects();
// The game clock's tick as the controller reads it.
[[nodiscard]] int GetWarClockTick();
// For tests: the tick the controller reads (-1: the game clock's own again).
void SetWarClockTickForTest(int tick);

// The running scenario's number (0-99; 50 and above are hero-story ones), -1 when 100 or more.
[[nodiscard]] int GetScenarioNumber();
// The running scenario is one of the guided battles (51 and 53).
[[nodiscard]] bool IsGuidedScenario();
// While a battle runs: one of the units of the two rosters of its battle base belongs to the
// city (the unit's city byte). False otherwise and for a bad city.
[[nodiscard]] bool IsCityInRunningBattle(int cityId);

// The battle advice object's reset, when it exists.
void ResetBattleAdvice();
[[nodiscard]] bool HasBattleAdvice();
// For tests: an advice object exists (outside the game heap) or none.
void SetBattleAdvicePresent(bool present);

// The battle records: without ask, the 20 battle-unit records and the battle record are cleared
// unless a running battle is already decided; with ask (the withdrawal entry of the battle's
// system menu) the player is asked (message 12860) while the battle holds, and on yes the
// player's side withdraws.
void ResetBattleRecords(bool ask);
// Set while the withdrawal question is shown, and while a system button's screen runs over the
// battle.
[[nodiscard]] bool IsBattlePaused();
void SetBattleScreenBusy(bool on);
// The battle root refuses the battle camera's view from straight above; false without a root.
[[nodiscard]] bool IsBattleTopViewForbidden();

// For tests: no controller, no battle objects, no figures, no main-screen layers hidden.
void ResetWarModeState();
