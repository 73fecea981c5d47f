// The officers' monthly steps, also run once when a new game is set up: every living officer
// takes the face set that his situation calls for, and the bonds that history prescribes form
// between fixed groups of historical officers. Beside them the change of an officer's court rank.
#pragma once

#include <array>
#include <cstdint>

class CXLSBinary;

// Gives every officer who is not dead the face set the face-set change table names for him now.
void RefreshBushouKaoSets();
// The same over a given table (the loaded one above).
void RefreshBushouKaoSetsFrom(const CXLSBinary& table);

// Forms the historical bonds; setup is true at the new-game set-up, false in the month step.
// Nothing in a scenario whose mode byte is 1.
void UpdateMonthlyKizuna(bool setup);

// Stores the court rank (82 or more: none) and refreshes his face set; nothing for an id of
// 1300 or more.
void SetBushouRank(std::uint32_t id, int rank);

// What a month step asks of a historical pair before its bond forms.
enum MonthlyKizunaNeed : std::uint8_t {
    kKizunaNeedNothing = 0,
    kKizunaNeedUnplayed = 1,    // neither is the player's officer
    kKizunaNeedSameForce = 2,   // both serve one force
    kKizunaNeedFirstRuler = 4,  // the first rules that force
    kKizunaNeedSecondRuler = 8,
    kKizunaNeedYear = 16,       // the month rule's year has come
    kKizunaNeverMonthly = 32,   // only the scenario option or the set-up forms it
};

// A bond of history between two or three officers (third -1 for a pair).
struct HistoricKizunaRow {
    std::int16_t first;
    std::int16_t second;
    std::int16_t third;
    std::uint8_t kizunaId;
    bool always;            // forms whenever its officers are active and related
    std::uint8_t monthNeeds;  // MonthlyKizunaNeed bits
    std::int16_t monthYear;
    std::int8_t storyFlag;    // at the set-up: this story flag is set (-1 none)
    std::int16_t setupYear;   // at the set-up: the year has come (0 none)
};

constexpr std::uint8_t kNeedPair = kKizunaNeedUnplayed | kKizunaNeedSameForce;

inline constexpr std::array<HistoricKizunaRow, 17> kHistoricKizunaRows = {{
    {610, 94, 418, 20, true, kKizunaNeverMonthly, 0, -1, 0},
    {283, 610, -1, 21, false, kNeedPair | kKizunaNeedSecondRuler, 0, 7, 0},
    {610, 380, -1, 22, false, kKizunaNeverMonthly, 0, 23, 0},
    {610, 286, -1, 23, false, kNeedPair | kKizunaNeedFirstRuler, 0, -1, 208},
    {283, 129, -1, 24, false, kNeedPair, 0, -1, 228},
    {94, 426, -1, 25, false, kKizunaNeverMonthly, 0, 39, 0},
    {359, 241, -1, 26, false, kNeedPair, 0, -1, 196},
    {359, 374, -1, 27, false, kNeedPair, 0, -1, 196},
    {333, 83, -1, 28, false, kNeedPair | kKizunaNeedFirstRuler, 0, -1, 196},
    {333, 250, -1, 29, false, kNeedPair | kKizunaNeedFirstRuler, 0, -1, 191},
    {83, 76, -1, 30, false, kNeedPair, 0, -1, 191},
    {118, 527, -1, 31, false, kNeedPair, 0, -1, 191},
    {404, 396, -1, 32, false, kNeedPair, 0, -1, 191},
    {94, 236, -1, 33, false, kKizunaNeverMonthly, 0, 46, 0},
    {283, 496, -1, 34, false, kNeedPair | kKizunaNeedYear, 228, -1, 228},
    {241, 158, -1, 35, false, kKizunaNeverMonthly, 0, 10, 0},
    {137, 333, -1, 36, false, kNeedPair | kKizunaNeedFirstRuler, 0, -1, 196},
}};

// A marriage of history (bond 4): from a year on (0 none), or at the set-up by a story flag.
struct HistoricMarriageRow {
    std::int16_t first;
    std::int16_t second;
    std::int16_t year;
    std::int8_t storyFlag;
};
inline constexpr int kMarriageKizuna = 4;
inline constexpr std::array<HistoricMarriageRow, 9> kHistoricMarriageRows = {{
    {648, 418, 0, 46},
    {651, 103, 226, -1},
    {653, 610, 0, 36},
    {658, 241, 199, -1},
    {666, 243, 229, -1},
    {668, 359, 199, -1},
    {672, 380, 214, -1},
    {674, 610, 0, 36},
    {677, 356, 200, -1},
}};

// A sworn group of history (bond 5) from a year on.
struct HistoricGroupRow {
    std::int16_t first;
    std::int16_t second;
    std::int16_t year;
};
inline constexpr int kGroupKizuna = 5;
inline constexpr std::array<HistoricGroupRow, 3> kHistoricGroupRows = {{
    {102, 421, 222},
    {104, 500, 194},
    {241, 359, 184},
}};
