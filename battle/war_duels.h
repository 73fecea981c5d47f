// Duels and bonds in battle: whether two touching units' officers meet in a duel, the request
// readied for the duel, the stored outcome and what it does to the battle; the bond partner of
// a unit and the intimacy a shared fight brings. Main thread only.
#pragma once

#include <array>
#include <cstddef>

struct SWarDuelRequest;

// The request's flag bytes.
inline constexpr std::size_t kWarDuelPending = 0;
inline constexpr std::size_t kWarDuelHandled = 1;
inline constexpr std::size_t kWarDuelPlayerInvolved = 2;
inline constexpr std::size_t kWarDuelWatch = 3;

// The messages of the duel: the question whether to watch, and the outcome told by its kind.
inline constexpr unsigned kWarDuelAskMessage = 12583;
inline constexpr unsigned kWarDuelSlainMessage = 12941;
inline constexpr unsigned kWarDuelCapturedMessage = 12942;
inline constexpr unsigned kWarDuelDecisiveMessage = 12943;
inline constexpr unsigned kWarDuelWonMessage = 12944;

// The officer takes no part in duels: an id above 1299, a stage above 89, no record, duel grade or
// duel flag 0, or a stage of kind 27.
[[nodiscard]] bool IsOfficerOutOfDuels(int officer, int stageId);
// The officer slot a draw picks from the three weights, by their running sum (0 .. w0 - 1 the
// first, w0 .. w0 + w1 - 1 the second, ...); -1 when the draw lies beyond the total.
[[nodiscard]] int PickWarDuelSlot(const std::array<int, 3>& weights, int draw);

// The terms of the duel chance between the stronger officer S and the weaker W.
struct SWarDuelTerms {
    int abilityS = 1;   // clamped abilities (1-100)
    int abilityW = 1;
    int troopsS = 0;    // the troops of their units
    int troopsW = 0;
    int gradeS = -1;    // duel grades (0-3, -1 other)
    int gradeW = -1;
    int relation = 0;   // 0, 10 or 20: the two relation levels of 0 or 1
    bool weakIsRuler = false;
};
[[nodiscard]] int WarDuelTermN(const SWarDuelTerms& t);
[[nodiscard]] int WarDuelTermO(const SWarDuelTerms& t);
// The duel starts when a draw below 3000 falls under this threshold (never below 0).
[[nodiscard]] int WarDuelThreshold(const SWarDuelTerms& t);

// Decides whether the officers of units a and b duel; on true the request is pending and names
// them, the stronger first. Fails, leaving the request alone, on any range, record or contact test.
bool CheckWarDuel(SWarDuelRequest& request, int battleBase, int unitA, int unitB);
// Readies a pending request for the duel: watch or not, the base's one duel held, the player's
// officer (or his force's) first, the positions. Answers the handled flag.
bool PrepareWarDuel(SWarDuelRequest& request, int battleBase);
// The duel's outcome kept in the battle root until the battle applies it.
void SetWarDuelResult(int battleBase, int winner, int loser, int margin, bool decisive, bool slain, bool captured,
                      int winnerTally, int loserTally);
// The kept outcome applied: the duel tally, the message, the loser side's third counts, the
// win and loss counters, the winner's renown and merit; then the outcome is emptied.
void ApplyWarDuelResult();

// The bond record between the leaders of the two battle units, -1 for none.
[[nodiscard]] int GetUnitsKizunaId(int unitA, int unitB);
// The unit of the same side within 2000 with the highest bond level to the unit (nearer on a
// tie), -1 for none.
[[nodiscard]] int FindBondPartnerUnit(int unitIndex);
// Each officer's intimacy toward the other rises by the smallest step.
void RaiseOfficersIntimacy(int officerA, int officerB);

// The main screen's window layers hidden while the battle covers them: one more level of hiding
// (the first switches layers 1, 2, 3, 8, 7 and 9 off unless skipHide), one less (the last shows
// them again unless skipShow). The depth can be set back.
void BeginBattleLayerHide(bool instant, bool skipHide);
void EndBattleLayerHide(bool skipShow);
void SetBattleLayerHideDepth(int depth);
[[nodiscard]] int GetBattleLayerHideDepth();
[[nodiscard]] bool AreBattleLayersHidden();
// The flag alone, as a story event that hides the main layers itself sets and clears it.
void SetBattleLayersHidden(bool hidden);
