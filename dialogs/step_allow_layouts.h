// The step rows of the multi-step command dialogs' layouts: in each dialog's layout table (dialog
// coordinates, the dialog 850 wide), the rows from the first step's cell on, each 16 wide at x 10.
// Only these rows are typed in here; the other rows of each table belong to its dialog.
#pragma once

#include <array>
#include <cstdint>

// A step row: top and height in dialog coordinates (x 10, width 16).
struct SStepRow {
    // Counted from the origin of the strip that draws it, which adds its own position and its
    // parent's absolute one.
    float y;
    // In every table with more than one row, a row reaches 8 units past the top of the next: 84 +
    // 76 = 160 against 152. A new row should keep this overlap, in which the strip draws the
    // earlier cell on top.
    float height;
};

// Kept out of the rows because every cell of every dialog shares it.
inline constexpr float kStepRowX = 10.0f;
inline constexpr float kStepRowWidth = 16.0f;

// Declared without a body, so a strip made for a layout that has no specialisation below doesn't
// compile.
template <class LayerId>
struct SStepAllowRows;

// The enum has no enumerators; it's a distinct type whose only work here is to pick the table at
// compile time.
enum BUSHOU_25_10_01_00_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<BUSHOU_25_10_01_00_LAYER_ID> {
    // The strip's N counts rows of the dialog's whole layout table, and this is subtracted to
    // index kRows: N 36 gives entry 0, N 37 with M 2 gives entries 1 and 2. The strip's
    // static_assert catches a wrong number only when it leads outside kRows.
    static constexpr int kFirstRow = 36;
    static constexpr std::array<SStepRow, 3> kRows{{{84, 76}, {152, 76}, {220, 302}}};
};

enum BUSHOU_25_10_02_00_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<BUSHOU_25_10_02_00_LAYER_ID> {
    static constexpr int kFirstRow = 36;
    // The same numbers as the table before, but held apart: a change to one dialog's rows doesn't
    // move the other's.
    static constexpr std::array<SStepRow, 3> kRows{{{84, 76}, {152, 76}, {220, 302}}};
};

enum BUSHOU_25_10_04_00_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<BUSHOU_25_10_04_00_LAYER_ID> {
    static constexpr int kFirstRow = 32;
    // The strip spans 84 to 197 + 325 = 522, the same as the three-row tables above, with a single
    // split at 197.
    static constexpr std::array<SStepRow, 2> kRows{{{84, 121}, {197, 325}}};
};

enum BUSHOU_25_20_04_01_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<BUSHOU_25_20_04_01_LAYER_ID> {
    static constexpr int kFirstRow = 9;
    // With one row, a requested step of 1 is placed at 4 + 260 = 264, just under the cell.
    static constexpr std::array<SStepRow, 1> kRows{{{4, 260}}};
};

enum BUSHOU_25_29_09_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<BUSHOU_25_29_09_LAYER_ID> {
    static constexpr int kFirstRow = 92;
    static constexpr std::array<SStepRow, 1> kRows{{{8, 78}}};
};

enum SEIRYOKU_20_10_01_04_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_10_01_04_LAYER_ID> {
    static constexpr int kFirstRow = 26;
    // From step 0 to 1 the bar only moves, as both rows are 138 high. From step 1 to 2 it also
    // grows, to 138 + 116 * 0.5 = 196 halfway.
    static constexpr std::array<SStepRow, 3> kRows{{{8, 138}, {138, 138}, {268, 254}}};
};

enum SEIRYOKU_20_10_02_04_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_10_02_04_LAYER_ID> {
    static constexpr int kFirstRow = 26;
    static constexpr std::array<SStepRow, 3> kRows{{{8, 138}, {138, 138}, {268, 254}}};
};

enum SEIRYOKU_20_10_03_04_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_10_03_04_LAYER_ID> {
    static constexpr int kFirstRow = 26;
    static constexpr std::array<SStepRow, 3> kRows{{{8, 138}, {138, 138}, {268, 254}}};
};

enum SEIRYOKU_20_10_05_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_10_05_LAYER_ID> {
    // One less than in the dialogs above with equal rows, so the N that means step 0 is 25 here
    // and not 26.
    static constexpr int kFirstRow = 25;
    static constexpr std::array<SStepRow, 3> kRows{{{8, 138}, {138, 138}, {268, 254}}};
};

enum SEIRYOKU_20_20_02_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_20_02_LAYER_ID> {
    static constexpr int kFirstRow = 33;
    // Four rows are the most a strip takes, as it asserts M <= 4. The last row equals that of the
    // three-row tables; the stretch above it, 8 to 276, is split in three instead of two.
    static constexpr std::array<SStepRow, 4> kRows{{{8, 96}, {96, 94}, {182, 94}, {268, 254}}};
};

enum SEIRYOKU_20_30_01_03_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_30_01_03_LAYER_ID> {
    static constexpr int kFirstRow = 16;
    static constexpr std::array<SStepRow, 2> kRows{{{8, 143}, {143, 263}}};
};

enum SEIRYOKU_20_30_02_03_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_30_02_03_LAYER_ID> {
    static constexpr int kFirstRow = 22;
    static constexpr std::array<SStepRow, 2> kRows{{{8, 183}, {183, 223}}};
};

enum SEIRYOKU_20_30_03_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_30_03_LAYER_ID> {
    static constexpr int kFirstRow = 22;
    static constexpr std::array<SStepRow, 2> kRows{{{8, 183}, {183, 223}}};
};

enum SEIRYOKU_20_30_04_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_30_04_LAYER_ID> {
    static constexpr int kFirstRow = 22;
    static constexpr std::array<SStepRow, 2> kRows{{{8, 183}, {183, 223}}};
};

enum SEIRYOKU_20_40_01_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_40_01_LAYER_ID> {
    static constexpr int kFirstRow = 17;
    // The split is at 143, as in the table for SEIRYOKU_20_30_01_03, but the strip ends at 143 +
    // 249 = 392 instead of 406.
    static constexpr std::array<SStepRow, 2> kRows{{{8, 143}, {143, 249}}};
};

enum SEIRYOKU_20_40_02_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_40_02_LAYER_ID> {
    static constexpr int kFirstRow = 30;
    static constexpr std::array<SStepRow, 3> kRows{{{8, 138}, {138, 138}, {268, 254}}};
};

enum SEIRYOKU_20_40_03_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_40_03_LAYER_ID> {
    static constexpr int kFirstRow = 31;
    static constexpr std::array<SStepRow, 3> kRows{{{8, 138}, {138, 138}, {268, 254}}};
};

enum SEIRYOKU_20_40_05_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_40_05_LAYER_ID> {
    static constexpr int kFirstRow = 36;
    static constexpr std::array<SStepRow, 4> kRows{{{8, 96}, {96, 94}, {182, 94}, {268, 254}}};
};

enum SEIRYOKU_20_40_06_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_40_06_LAYER_ID> {
    static constexpr int kFirstRow = 33;
    static constexpr std::array<SStepRow, 3> kRows{{{8, 138}, {138, 138}, {268, 254}}};
};

enum SEIRYOKU_20_40_07_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_40_07_LAYER_ID> {
    static constexpr int kFirstRow = 24;
    static constexpr std::array<SStepRow, 2> kRows{{{8, 143}, {143, 263}}};
};

enum SEIRYOKU_20_50_01_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_50_01_LAYER_ID> {
    static constexpr int kFirstRow = 15;
    // The strip begins at 130, not near the dialog's top, and its second row is the shorter one,
    // so the bar shrinks from 260 to 140 on its way down.
    static constexpr std::array<SStepRow, 2> kRows{{{130, 260}, {382, 140}}};
};

enum SEIRYOKU_20_50_03_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_50_03_LAYER_ID> {
    static constexpr int kFirstRow = 18;
    static constexpr std::array<SStepRow, 2> kRows{{{130, 148}, {270, 252}}};
};

enum SEIRYOKU_20_50_04_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_50_04_LAYER_ID> {
    static constexpr int kFirstRow = 18;
    // Starts 18 units lower than the table before, yet ends at the same 273 + 249 = 522.
    static constexpr std::array<SStepRow, 2> kRows{{{148, 133}, {273, 249}}};
};

enum SEIRYOKU_20_50_05_01_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_50_05_01_LAYER_ID> {
    static constexpr int kFirstRow = 18;
    // This row and the single rows of the next two dialogs begin at different heights but end
    // together: 212 + 310, 152 + 370 and 94 + 428 are all 522.
    static constexpr std::array<SStepRow, 1> kRows{{{212, 310}}};
};

enum SEIRYOKU_20_50_05_02_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_50_05_02_LAYER_ID> {
    static constexpr int kFirstRow = 17;
    static constexpr std::array<SStepRow, 1> kRows{{{152, 370}}};
};

enum SEIRYOKU_20_50_05_03_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_50_05_03_LAYER_ID> {
    static constexpr int kFirstRow = 15;
    static constexpr std::array<SStepRow, 1> kRows{{{94, 428}}};
};

enum SEIRYOKU_20_50_07_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_50_07_LAYER_ID> {
    static constexpr int kFirstRow = 14;
    static constexpr std::array<SStepRow, 2> kRows{{{8, 113}, {113, 249}}};
};

enum SEIRYOKU_20_60_02_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_60_02_LAYER_ID> {
    static constexpr int kFirstRow = 18;
    // The second row's top, 198, is the first row's bottom, 8 + 198 = 206, less the shared 8
    // units.
    static constexpr std::array<SStepRow, 2> kRows{{{8, 198}, {198, 222}}};
};

enum SEIRYOKU_20_60_03_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_60_03_LAYER_ID> {
    static constexpr int kFirstRow = 10;
    static constexpr std::array<SStepRow, 1> kRows{{{8, 260}}};
};

enum SEIRYOKU_20_60_04_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_60_04_LAYER_ID> {
    static constexpr int kFirstRow = 28;
    static constexpr std::array<SStepRow, 2> kRows{{{8, 142}, {142, 252}}};
};

enum SEIRYOKU_20_65_02_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_65_02_LAYER_ID> {
    static constexpr int kFirstRow = 22;
    static constexpr std::array<SStepRow, 2> kRows{{{8, 114}, {114, 190}}};
};

enum SEIRYOKU_20_70_02_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_70_02_LAYER_ID> {
    static constexpr int kFirstRow = 9;
    static constexpr std::array<SStepRow, 1> kRows{{{8, 244}}};
};

enum SEIRYOKU_20_80_01_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_80_01_LAYER_ID> {
    static constexpr int kFirstRow = 9;
    static constexpr std::array<SStepRow, 1> kRows{{{8, 252}}};
};

enum SEIRYOKU_20_80_03_LAYER_ID : std::int32_t {};
template <>
struct SStepAllowRows<SEIRYOKU_20_80_03_LAYER_ID> {
    static constexpr int kFirstRow = 13;
    // A step of 2 lies outside this table: the strip puts it at 92 + 252 = 344 with the last row's
    // height of 252.
    static constexpr std::array<SStepRow, 2> kRows{{{8, 92}, {92, 252}}};
};
