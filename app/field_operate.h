// The strategy loop: the heart of play on the strategic map. It runs inside the strategy frame
// and is the one place that advances the game clock: each pass calls CGame::AdvanceClock at most
// once and runs the month driver and the hour handler of a new hour, lets the player use the
// main command bar, detects the battles of the player's army, starts and finishes battle mode,
// and ends the game when one force holds every owned city. CFieldOperate drives it and owns the
// handlers of the map screen's system buttons. Main thread only.
#pragma once

#include <cstdint>

#include "battle/screen/battle_sys_buttons.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/view.h"

class CBattlefield;

// 0 the clock runs, 1 paused (a menu, a dialog or an event), 2 the end of the game, 3 leave.
extern int StrategyLoopMode;
inline constexpr int kLoopRun = 0;
inline constexpr int kLoopPaused = 1;
inline constexpr int kLoopEnd = 2;
inline constexpr int kLoopLeave = 3;

// 1 once the loop has been entered afresh, 0 when it goes on with a loaded game; the councils
// count the player's officer as present in his city while it is set.
extern std::uint32_t StrategyLoopEntryFlag;

// While 1 the loop does not advance the clock: set while a battle starts and runs (its own speed
// buttons clear and set it), cleared when the loop's control is built and after a battle.
extern std::uint8_t ClockPauseFlag;

// While nonzero story events are held back: the system menu offers no save and the play record
// takes no unlocks. The save and load flows keep it and clear it while they run.
extern std::uint8_t EventsSuppressed;

// The zoom levels up to which the clock runs on the map (5 and 6 show the whole map).
inline constexpr int kClockZoomLimit = 4;

// The control of the bare map: it covers the whole screen on window layer 1 and takes the mouse
// input that no window above it takes.
class CFieldOperate : public CCmnControl {
public:
    // Clears ClockPauseFlag and sets up the screen object.
    static constexpr int kLayer = 1;
    CFieldOperate();
    // Tears the screen object down.
    ~CFieldOperate() override;
    CFieldOperate(const CFieldOperate&) = delete;
    CFieldOperate& operator=(const CFieldOperate&) = delete;

    // The per-frame input: a control the frame's layers hold as captured (clicked in this pass)
    // takes it; else the bare map would (the still backgrounds take none yet).
    void Input() override;

    // The loop, from its start to leaving the map.
    void Run();

    // The loops of modes 0, 1 and 2; each runs passes until quit is requested or the mode
    // changes.
    void StrategyLoopTick();
    void StrategyPausedTick();
    void StrategyEndTick();

    // Battle mode on the stage (id below 90, else -1). False when the stage refuses the battle;
    // the screen and the clock are then as they were before.
    [[nodiscard]] bool StartWarMode(int stage, bool resumed);
    // Battle mode for a battle base (below 500); when the stage refuses it, the battle is
    // fought out on the map as if the player had declined it.
    void StartWarForBattleBase(int battleBase);
    // Back to the map after battle mode has closed; false while the battle root still shows its
    // result.
    bool FinishWarMode();

    // The screen object's handlers and state for play on the map, and those of battle mode.
    void RegisterMapScreenHandlers();
    void RegisterBattleHandlers();

    // Registered on the header's clock (and the system buttons' clock handler): a speed code of
    // 91-93 becomes the game's clock speed; a held clock pauses the loop unless it is already
    // stopped for another reason, a running one runs it.
    void OnClockSpeedChanged();
    // The system menu: the menu run again and again until an entry leaves it for good (a load,
    // the return to the title, leaving the hero-story scenario, quit) or it is closed.
    void RunSystemMenu();
    // The information button: the information menu in a loop, each choice opening its list.
    void RunSelectionMenu();
    void OnToggleMapOverlay();
    void OnScenarioTasks();
    void OnRelationshipScreen();
    void OnBattleEndQuestion();
    void OnBattleDisplayToggle();
    // The relationship screen from the battle's system buttons.
    void OnBattleRelationshipScreen();

    // The battle's system buttons: opened with the loop and shown only while a battle runs.
    CCmnAnimeWindowRight<CBattleSystemButtonWin> battleButtons;

    // 1 from a successful StartWarMode until FinishWarMode.
    bool battleActive = false;
    // The right-side window with the system buttons of battle mode.
    bool rightWindowOpen = false;
    // On its window layer of the current frame.
    bool onLayer = false;

private:
    void DetectPlayerBattle();
    // Asks whether the player takes the battle of the army (by its index); true for yes.
    bool AskToFight(int army, CBattlefield& battlefield);
    // A refused battle stage: the screen and the clock back, and the battle left to the map.
    void RecoverFromRefusedBattle();
};

// Builds the control, runs the loop, stops the music (1000 ms fade) when quit was requested.
void RunFieldOperate();

// The player's officer is in a city (location kind 2) with a scheduled action of his own there.
[[nodiscard]] bool IsPlayerBusyInCity();

// Which of the system menu's nine entries can be chosen now (1) and which are greyed out (0):
// saving is refused while story events are held back, while the player's officer is busy in a city or
// travels (location kinds 5 and 6, or none), and in a battle that shows its view or is a guided
// one; loading needs a slot with a valid save.
void BuildSystemMenuMask(std::uint8_t* mask);

// The player's side of the battle gets a new leader (the best officer leading one of its units of
// the present leader's force); the battle is then fought out on the map by the hourly army update.
void DeclinePlayerBattle(CBattlefield& battlefield);

// The text of message 12574 asking whether the player takes the battle of the army.
[[nodiscard]] const char* BuildBattleQuestion(int army, const CBattlefield& battlefield);

// ---------------------------------------------------------------------------------------------
// Settings for a run without a player (a headless driver)

struct StrategyLoopSettings {
    // 0-2: when the loop starts, the clock runs at this speed, as if the player had pressed the
    // clock's speed button; -1 (the default) leaves it paused, as the game starts it.
    int runClockAtSpeed = -1;
    // 0 or more: quit is requested once hour 0 of this day has been handled (or a later day's).
    int quitAtDay = -1;
    // Called after the handler of every new hour, with the hour (null: none).
    void (*onHour)(int hour) = nullptr;
    // Called at the end of every pass of the running clock, once its frame has run and the
    // battles and the end of the game have been looked at (null: none). What the game holds then
    // is what the player could save from a menu; a leave asked for here ends the loop before the
    // clock moves again.
    void (*afterPass)() = nullptr;
    // The fades of play on the map end at once, without running frames (the headless driver: a
    // resumed game goes on from the pass it was saved in, as the unbroken run does).
    bool instantFades = false;
    // A clock that the game paused by itself (a letter for the player, a command's pause) runs
    // again after one paused frame at runClockAtSpeed, as a player who has read what stopped it
    // presses the clock; a battle of the player's keeps it paused (the headless driver).
    bool resumePausedClock = false;
};

[[nodiscard]] StrategyLoopSettings& GetStrategyLoopSettings();
