// How close officers feel to each other. Each officer keeps a raw intimacy toward every other
// officer (moved by meetings, gifts, battles and events) and the relation mark that the rest of
// the game reads: the raw value with the weight of the other's reputation, fixed at 100 for kin
// and sworn brothers and -100 for a hated foe, held at 70 or more by a bond and at most at the
// bond's relation factor (80 without a bond). Beside them the officer's standing total and the
// player's per-officer timers.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CBushou;

// Kinds of intimacy change: 0 a plain meeting, 1-4 growing rises, 5-8 growing falls.
enum IntimacyChangeKind : int {
    kIntimacyPlain = 0,
    kIntimacyRise1 = 1,
    kIntimacyRise3 = 2,
    kIntimacyRise5 = 3,
    kIntimacyRise10 = 4,
    kIntimacyFall1 = 5,
    kIntimacyFall3 = 6,
    kIntimacyFall5 = 7,
    kIntimacyFall10 = 8,
};

// The extra of an intimacy change: on a rise (1) or on a fall (2).
inline constexpr int kIntimacyBonusRise = 1;
inline constexpr int kIntimacyBonusFall = 2;

// 1 or 2, the same for the pair all day.
[[nodiscard]] int GetIntimacyDraw(const CBushou* p, const CBushou* q);
// The distance 0-74 of the two officers on the circle of compatibility; 0 for a null record.
[[nodiscard]] int GetCompatibilityDistance(const CBushou* p, const CBushou* q);

// How strongly the land feels about each officer (the sum that RecalcBushouIntimacySums takes of
// the others' raw intimacy toward him), summed once and then kept up to date by the changes made
// through it: for a run of changes in which nothing else moves raw intimacy or officers' states.
class IntimacyFeltSums {
public:
    // Sums the game as it stands.
    IntimacyFeltSums();
    // The sum toward the officer of this id (0-999).
    [[nodiscard]] long Toward(int id) const { return felt_[static_cast<std::size_t>(id)]; }
    // The raw intimacy of the officer at this index of the game's records changed from old to now.
    void Moved(int row, int id, int old, int now);

private:
    std::vector<long> felt_;
};

// Moves a's raw intimacy toward b (and with both, b's toward a) by a kind of change; a nonzero
// amount replaces the kind's base. The marks follow and the player hears of what concerns him.
// Given sums, the standing totals are taken from them (and the change kept in them).
void ChangeBushouIntimacy(CBushou* a, CBushou* b, int kind, bool both, bool notice, int bonusKind, int amount,
                          bool capNotice, IntimacyFeltSums* sums = nullptr);

// Recomputes p's relation mark toward q; tells the player when q is his officer.
void UpdateBushouRelationEvents(CBushou* p, const CBushou* q, bool notice, int bonusKind, int extra, bool capNotice);

// The relation pass of a whole set of officers: every officer's mark toward every other officer
// of the set, as UpdateBushouRelationEvents (without notices) gives it pair by pair, worked out a
// row of marks at a time over tables of the set (rules/relation_marks.cpp).
void UpdateRelationMarksAmong(std::span<CBushou* const> officers);
// Every officer's marks as zeroing all of them and then UpdateRelationMarksAmong would leave them,
// for officers in the game's records: 0 but those the pass sets among the set.
void SetRelationMarksAmongOnly(std::span<CBushou* const> officers);
// The same marks worked out one ordered pair after another over facts read once per officer:
// many times slower, and kept as the measure that UpdateRelationMarksAmong is held to.
void UpdateRelationMarksPairByPair(std::span<CBushou* const> officers);

// The highest relation mark the two can reach: 80, 90 or 100 by the bond between them.
[[nodiscard]] int GetRelationFactor(const CBushou* a, const CBushou* b);

// The officer's standing total (0-65535): his reputations, how strongly the land feels about
// him, his skill 9 and, for a ruler, his cities and treasures.
void RecalcBushouIntimacySums(CBushou* officer);
// RecalcBushouIntimacySums for each of the officers, with the land's feeling toward each officer
// summed in one walk over the officers.
void RecalcBushouIntimacySumsOf(std::span<CBushou* const> officers);
// What RecalcBushouIntimacySums adds for each point of skill 9.
inline constexpr int kIntimacySkill9Factor = 100;

// True while the player's officer may still see the officer's timer running: another officer
// below 1300, not a foe of his either way, whose day stamp A (or B) is still ahead of today.
[[nodiscard]] bool IsPlayerTimerActiveA(const CBushou* officer);
[[nodiscard]] bool IsPlayerTimerActiveAById(std::uint32_t id);
[[nodiscard]] bool IsPlayerTimerActiveB(const CBushou* officer);
[[nodiscard]] bool IsPlayerTimerActiveBById(std::uint32_t id);
