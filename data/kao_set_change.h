// The face-set change table: for each listed officer fourteen candidate face sets and the
// conditions (age, rank or post, lesser standing, appearance, holding the first item) that pick
// one of them as his situation changes. A typed table of 28 columns, one row per officer:
//
//   0 officer id (16)           7 year threshold Y (16; -1 none)   13 holder condition on
//   1 rank-or-post on           8 post threshold P3                14-27 face sets of outcomes
//   2 rank threshold R (16)     9 appearance condition on                0-13 (16)
//   3 post P1                  10 age condition on
//   4 post P2                  11 age threshold A (16)
//   5 lesser standing on       12 age direction: 0 at least A, else below A
//   6 rank threshold R2 (16)
//
// The other columns are bytes. A column whose type code is not the expected one reads as 0.
#pragma once

#include <cstdint>

class CBushou;
class CXLSBinary;

// The archive entry of the table.
inline constexpr int kFaceSetChangeEntry = 646;
inline constexpr int kFaceSetChangeColumns = 28;
inline constexpr int kFaceSetChangeOutcomes = 14;

// Loads and binds the table once; later calls do nothing. Without the entry the view stays
// empty. True when a table is bound.
bool LoadFaceSetChangeTable();
// Frees the table's image and empties the view.
void ReleaseFaceSetChangeTable();
// The bound view (empty before loading).
[[nodiscard]] const CXLSBinary& GetFaceSetChangeTable();

// What the conditions read of the world beyond the officer.
struct FaceSetChangeWorld {
    int year = 0;                 // the current year
    bool faceAgeingLocked = false;  // the scenario keeps faces from changing with age
    bool appearanceFlag = false;  // scenario flag 39
    int firstItemOwnerId = -1;    // the officer holding item 0
};

// The world as the game data gives it now.
[[nodiscard]] FaceSetChangeWorld CurrentFaceSetChangeWorld();

// The outcome 0-13 of the five conditions: age, rank or post, lesser standing, appearance and
// holder.
[[nodiscard]] int FaceSetChangeOutcome(bool age, bool rankOrPost, bool lesser, bool appearance, bool holder);

// The face set the officer should now have, or -1 for no change: also -1 without a table, for
// an id of 1300 or more, or when no row names him.
[[nodiscard]] int EvaluateFaceSetChange(const CXLSBinary& table, int officerId);
// The same for an officer record in a given world.
[[nodiscard]] int EvaluateFaceSetChange(const CXLSBinary& table, const CBushou& officer,
                                        const FaceSetChangeWorld& world);
