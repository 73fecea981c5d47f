// The new game's set-up: the scenario, the entry officers, the officer to play, the options and a
// last look, each written into the game records the moment it is chosen and undone when the
// player steps back. The working lists below are read by the set-up's dialogs while it runs.
//
// Threads: the scenario's loading and the officers' completion run as background jobs; the main
// thread only runs frames under the loading notice until each has left the job table.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CBushou;
class CPlayRecord;
class CScenario;

// The registered and additional officers that may enter the game.
extern std::vector<CBushou*> EntryList;
// Every officer the player may choose.
extern std::vector<CBushou*> PlayerCandidates;
// Officers lifted from hidden (state 1) or absent (state 0) to free for the choice.
extern std::vector<CBushou*> RaisedHiddenOfficers;
extern std::vector<CBushou*> RaisedAbsentOfficers;
// The chosen officer's id, -1 while none is.
extern int ChosenOfficer;

// What an entry officer's post carries while the set-up runs (his state is then 5).
inline constexpr int kEntryRuler = 0;
inline constexpr int kEntryServing = 12;
inline constexpr int kEntryFree = 14;
inline constexpr int kEntryNotTakingPart = 16;
inline constexpr int kEntryDeadAtStart = 17;
// The new forces' slots: forces 50-53 with corps 116-119.
inline constexpr int kFirstNewForce = 50;
inline constexpr int kFirstNewForceCorps = 116;
inline constexpr int kNewForceSlots = 4;
// The cities and officers of a scenario the set-up screens walk, and the years an entry officer's
// birth and service may take.
inline constexpr int kSetupCities = 60;
inline constexpr int kSetupOfficers = 1300;
inline constexpr int kEntryYearMin = -400;
inline constexpr int kEntryServiceYearMax = 300;

// The scenario header's set-up fields.
[[nodiscard]] bool IsAllAdultScenario(const CScenario& scenario);
[[nodiscard]] bool IgnoresDeathYears(const CScenario& scenario);

// True when the scenario counts every officer as of age, else when the officer is older than 14.
[[nodiscard]] bool IsEntryOfficerOfAge(const CBushou& officer);
// Whether an officer in use comes into the entry list: a registered officer (kind 4) always; an
// additional officer (kind 5, ids 850-899) unless he is one of those the play record unlocks
// (850, 851, 853-859, 865, 866, 896-898) and his flag there is still clear; no other.
[[nodiscard]] bool IsEnteredForNewGame(const CBushou& officer, const CPlayRecord& record);

// Called by the entry dialog when it opens (and to start over) and when the player confirms.
void BuildEntryList();
void PlaceEntryOfficers();
// Back from the officer choice to the entries: every entry officer to state 5, his post kept
// (the dead-at-start rule looked at again for post 17).
void ResetEntryOfficers();

// The steps' parts, each undone by the next one down.
void LoadChosenScenario(int scenario);
void LoadScenarioJob();
void PrepareOfficersForSelection();
void CompleteNewGameOfficersJob();
void BuildPlayerCandidateLists();
void CommitPlayerCandidate(int officer);
void RestorePlayerCandidates();
// The chosen officer's id (stored as the player's), -1 when the player backed out.
int RunPlayerSelection();
// True when the options were confirmed; a cancel puts the scenario's options back.
bool RunNewGameOptions(int officer);
bool RunNewGameConfirm(int scenario, int officer);
void ShowNewGameCaption();
void HideNewGameCaption();

// The entry selection; 1 when the player confirmed (the entries then placed), 0 backed out.
std::uint8_t RunEntrySelect();

// For tests and tools: each set entry answers its step in place of the dialog; the set-up's own
// writes and undos around it run as they do for the player. With inlineJobs the loads run on the
// calling thread without frames.
struct NewGameSetupScript {
    std::function<int()> scenario;
    std::function<bool()> entries;
    std::function<int()> player;
    std::function<bool(int officer)> options;
    std::function<bool(int scenario, int officer)> confirm;
    bool inlineJobs = false;
};
// The script is the caller's and must outlive the set-up; null for the dialogs.
void SetNewGameSetupScript(const NewGameSetupScript* script);
[[nodiscard]] const NewGameSetupScript* GetNewGameSetupScript();
// The plain new game of tools and tests: the set-up's scenario (GetSetupScenario), the entries
// as loaded, the first candidate already in play (free or serving) as the player, the options
// and the confirmation taken.
[[nodiscard]] NewGameSetupScript PlainNewGameScript();
// The plain new game on this thread, without frames: true when it started.
[[nodiscard]] bool RunPlainNewGame();
// The first candidate who was in play before the choice raised anyone; -1 when none.
[[nodiscard]] int FirstCandidateInPlay();

// For tests: the set-up's choices (scenario, key, script) and lists back to their start.
void ResetNewGameSetup();
