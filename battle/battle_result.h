// The result of a field battle the player's army fought: the battle base settled, the officers of
// the player's force ranked by the merit they earned in the winning side's units, rewards for the
// first three, the ranking window and the officers' words in the result message window, until
// the player closes the ranking. The battle mode's controller holds one and steps it once per
// frame in its end state. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/field_battle_capture.h"

class CBushou;
class CButai;
class CWarMode;

struct SMeritEntry {
    int officer = -1;
    std::uint32_t merit = 0;
    int reward = 0;
    std::uint8_t unitFlag = 0;
    std::uint8_t oneOnOneFlag = 0;
};

// The states of the sequence.
inline constexpr int kBattleResultIdle = -1;
inline constexpr int kBattleResultArmed = 0;
inline constexpr int kBattleResultDone = 4;
inline constexpr int kResultIdle = -1;
inline constexpr int kResultArmed = 0;
inline constexpr int kResultStart = 1;
inline constexpr int kResultMessages = 2;
inline constexpr int kResultOfficerList = 3;
inline constexpr int kResultDone = 4;

// The ranking window's buttons.
inline constexpr int kResultListButton = 1511;
inline constexpr int kResultCloseButton = 1512;

// What the player does in a frame of the result (the battle input fills it).
struct SResultInput {
    bool click = false;
    bool confirm = false;
    bool cancel = false;
    bool rightClick = false;
    int button = 0;   // a ranking window button pressed this frame, 0 none
};

class CBattleResult {
public:
    void Init();
    void Destroy();
    void Arm();
    void Start();
    void Step(const SResultInput& input = {});
    // Ends the sequence. The caption parts' closing waits at most `maxFrames` frames; a part that
    // does not animate counts as finished.
    void Close(int maxFrames = 120);

    [[nodiscard]] int GetEndState() const { return endState; }

    // ---- the helpers, public for the screens that show them ----
    [[nodiscard]] static int GetWinningSide();
    void BuildMeritRanking();
    void FindLeadingOfficer();
    [[nodiscard]] int GetTopRankedOfficer() const;
    [[nodiscard]] int FindPraisingOfficer() const;
    [[nodiscard]] int GetPlayerReward() const;
    // 1-based; 0 when the player is not ranked.
    [[nodiscard]] int GetPlayerRank() const;
    [[nodiscard]] bool IsPlayerSecondOrThird() const;
    [[nodiscard]] bool IsPlayerOutsideTopThree() const;
    [[nodiscard]] bool IsPlayerInTopThree() const;
    bool WaitResultPause(const SResultInput& input);
    [[nodiscard]] bool IsOfPlayerForce(int officer) const;
    // The officers the ranking's list shows: those in the winning units' member slots (the
    // captives they took) and the ranked officers, each once.
    [[nodiscard]] std::vector<CBushou*> ListResultOfficers() const;

    int endState = kResultIdle;
    int endNextState = kResultIdle;
    int resultStep = -1;
    std::vector<SMeritEntry> rankingList;
    std::vector<CButai*> winnerUnitList;
    std::vector<int> forceOfficerList;
    int leadingOfficer = -1;
    int playerOfficer = -1;
    bool addressFlag = false;
    bool jinglePlaying = false;
    int jingleHandle = 0;
    int waitCounter = 0;
    bool inProgress = false;
    // The battle base has been settled for this result.
    bool baseSettled = false;
    // The still background was pushed for the ranking (popped when the result closes).
    bool backgroundShown = false;
    // The filter manager's caption bar was slid in for the result.
    bool captionShown = false;

    // The officers of beaten units whom the capture rule took or who fell, in the order the
    // units were beaten (an officer who escaped is not kept). Emptied when a battle begins.
    std::vector<SBeatenOfficerFate> beatenOfficers;
    [[nodiscard]] std::vector<int> ListBeatenOfficers(int fate) const;

    // The windows as far as the sequence drives them.
    bool rankingOpen = false;
    bool rankingButtonsEnabled = false;
    bool messageOpen = false;
    // Set by the message window when the current message has been read.
    bool messageDone = false;
    int messageKind = -1;
    int messageOfficerA = -1;
    int messageOfficerB = -1;
    int messageValue = 0;
    // The messages shown, in order (their kinds), and how many frames the close waited.
    std::vector<int> shownKinds;
    int closeFrames = 0;
    // The two caption parts of the dimming filter: whether each animates when asked.
    bool captionAnimates[2] = {true, true};
    int captionFramesLeft[2] = {0, 0};

private:
    bool StepResultMessages(const SResultInput& input);
    void ShowResultOfficerList();
    void ShowMessage(int kind, int a, int b, int value = 0);
    void EnableRankingButtons();
    [[nodiscard]] bool PlayerUnitOnPlayerSide() const;
    // The player's unit stands on his side and that side won the battle.
    [[nodiscard]] bool PlayerUnitWon() const;
    void StopJingle();
};

// The controller's result sequence (its `endSequence`): part of its construction and
// destruction; armed when the battle is decided; started by the battle input control every frame
// of the end state (it acts once armed); stepped every update of the end state; closed once done.
void InitBattleResult(CWarMode& mode);
void DestroyBattleResult(CWarMode& mode);
void ArmBattleResult(CWarMode& mode);
void StartBattleResult(CWarMode& mode);
void StepBattleResult(CWarMode& mode);
void CloseBattleResult(CWarMode& mode);
// The capture rule decided the fate of a beaten unit's officer: the result keeps those taken or
// fallen. Forget them when a new battle begins.
void RecordBeatenOfficer(const SBeatenOfficerFate& fate);
void ForgetBeatenOfficers();
// The battle base's settlement at the battle's end: the winning side's units are paid their
// victory (`RewardBattleVictory`), a unit without a leader leaving its slot.
void FinishBattleBase();
// A result is armed and not closed yet (the strategy loop does not finish the battle then).
[[nodiscard]] bool IsBattleResultInProgress();
