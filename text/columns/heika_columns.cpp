// The troop-type and achievement list columns.
//
// Troop-type fields as the columns read them: class `attr[0]`, the five value bytes `attr[1]`-
// `attr[3]`, `codeD` and `attr[6]`, the three 16-bit values `valueE`, `valueC`, `valueF`, the
// technology `attr[4]`, the training `valueB`, the flag `codeA`, the cost `valueD` and the
// durability `valueA` (the weapon's durability that the battle gives it), the 3-valued byte `codeB`. Play record: the duel counter `recordWordA`,
// the debate counter `recordWordB`, an officer met when his byte of `bushouFlag` is 1.
#include "text/columns/heika_columns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/game.h"
#include "data/heika.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "battle/side_score.h"
#include "rules/achievement.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/column_table.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

using columns::C;
using columns::L;
using columns::R;
using columns::TextBefore;
using columns::kNoHeader;

constexpr columns::SColumnRow kHeikaRows[] = {
    {kNoHeader, 4, L, 1}, {572, 4, L, 1},  {573, 8, L, 1},  {1063, 8, L, 1}, {809, 8, L, 1},  {807, 40, L, -1},
    {918, 4, C, 1},       {919, 4, R, 0},  {723, 4, R, 0},  {920, 4, R, 0},  {921, 4, R, 0},  {922, 4, R, 0},
    {kNoHeader, 4, R, 0}, {kNoHeader, 4, R, 0}, {kNoHeader, 4, R, 0}, {924, 16, C, 1}, {1335, 8, R, 0},
    {1336, 8, C, 0},      {503, 4, R, 0},  {833, 4, R, 0},  {958, 10, C, 0}, {1074, 4, C, 1}, {1549, 8, R, 1},
};
// Here each column has a row, so the range test on the sort column and the row lookup accept the
// same columns, 0-22.
static_assert(std::size(kHeikaRows) == kHeikaColumnCount, "one row per troop-type column");

// Column 7's header is a message; its row carries none.
constexpr columns::SColumnRow kJissekiRows[] = {
    {kNoHeader, 4, R, 1}, {1141, 28, L, 1}, {1580, 4, C, 1}, {1665, 4, R, 1},
    {1052, 4, R, 1},      {1666, 8, C, 1},  {807, 52, L, -1}, {kNoHeader, 30, L, -1},
};
// Column 7 needs its row although the header comes from elsewhere: width and anchor are read from
// it, and GetJissekiColumnValue refuses a column without one.
static_assert(std::size(kJissekiRows) == kJissekiColumnCount, "one row per achievement column");

constexpr int kSpecialTechText = 1794;
constexpr int kStanceTexts[] = {1577, 1578, 1579};
// This type shows its name in columns 1-3 and is blank with key 0 in the others, the id column
// included.
constexpr int kPlaceholderType = 39;
constexpr int kTechCount = 100;
constexpr int kAptitudeColumn = 38;  // officer columns 38-40 by class 0-2
constexpr int kRewardHeaderMessage = 10183;
constexpr int kRewardEntryText = 19780;
// The three text blocks lie back to back for achievements 0-42: names 19636 to 19678, kThirdText
// 19679 to 19721, kSecondText from 19722. One more achievement would read into the next block.
constexpr int kNameText = 19636;
constexpr int kSecondText = 19722;
constexpr int kThirdText = 19679;
constexpr int kDuelAchievement = 9;
constexpr int kDebateAchievement = 10;
constexpr int kMetAchievement = 39;
constexpr int kSecondDuelOfficer = 858;
constexpr int kLastWorldKind = 3;

// Each kind has its own buffer, so a printed troop-type cell survives an achievement call and the
// other way round.
SHeikaColumnState g_heika;
SJissekiColumnState g_jisseki;

const char* Print(std::array<char, 128>& buffer, int v) {
    std::snprintf(buffer.data(), buffer.size(), "%d", v);
    return buffer.data();
}

// The record stores these values unsigned, but they are read as signed: 65535 becomes -1. The
// clamps then decide its fate: columns 14, 18 and 19 keep -1, columns 12 and 13 raise it to 0.
int Signed16(std::uint16_t v) { return static_cast<std::int16_t>(v); }

// Expects the key at 0, which GetHeikaColumnValue sets; several branches return without writing
// it.
const char* HeikaValue(int column, const CHeika& h, int* key, const CButai* unit) {
    const int id = h.id < CHeika::kCount ? h.id : -1;
    if (id == kPlaceholderType && column != 1 && column != 2 && column != 3) return EmptyText();
    std::array<char, 128>& buf = g_heika.text;
    switch (column) {
    case 0: *key = id; return Print(buf, id);
    // All three show the same name and carry the id as key, so sorting by them follows the id and
    // not the spelling.
    case 1: case 2: case 3: *key = id; return h.GetName();
    case 4: *key = id; return h.GetText2();
    case 5: *key = id; return h.GetText3();
    case 6:
        *key = h.attr[0];
        return h.attr[0] <= 5 ? GetHeikaClassName(h.attr[0]) : EmptyText();
    case 7: case 8: case 9: case 10: case 11: {
        // Gathers the five bytes in column order, so column 10 reads codeD. Values above 250 are
        // shown and sorted as 250.
        const std::uint8_t bytes[] = {h.attr[1], h.attr[2], h.attr[3], h.codeD, h.attr[6]};
        *key = std::min<int>(bytes[column - 7], 250);
        return Print(buf, *key);
    }
    case 12: *key = std::clamp(Signed16(h.valueE), 0, 30000); return Print(buf, *key);
    case 13: *key = std::clamp(Signed16(h.valueC), 0, 30000); return Print(buf, *key);
    case 14: *key = std::clamp(Signed16(h.valueF), -1, 30000); return Print(buf, *key);
    case 15:
        // Only a technology below 100 sets the key. For the rest, types 24 and 25 show their own
        // text and the others the none text.
        if (h.attr[4] < kTechCount) { *key = h.attr[4]; return GetCityTechName(h.attr[4]); }
        return GetSystemText(id == 24 || id == 25 ? kSpecialTechText : columns::kNoneText);
    case 16: *key = std::min<int>(h.valueB, 3000); return Print(buf, *key);
    case 17:
        if (h.codeA == 0) return EmptyText();
        *key = 1;
        return GetSystemText(columns::kYesText);
    case 18: *key = std::clamp(Signed16(h.valueD), -1, 5000); return Print(buf, *key);
    case 19: *key = std::clamp(Signed16(h.valueA), -1, 5000); return Print(buf, *key);
    // Leaves the key at 0, so CompareHeikaByColumn has to read codeB itself for this column.
    case 20: return h.codeB <= 2 ? GetSystemText(kStanceTexts[h.codeB]) : EmptyText();
    case 21: {
        // Borrows an officer column for the officer in the unit's slot 0: class 1 reads column 38
        // + 1 = 39. The text and key are those of the officer call, not printed into g_heika.
        const int leader = unit != nullptr ? unit->GetBushouId(0) : -1;
        if (leader < 0 || h.attr[0] > 2) return EmptyText();
        return GetBushouColumnValueById(kAptitudeColumn + h.attr[0], leader, key, nullptr);
    }
    case 22:
        if (unit == nullptr) return EmptyText();
        *key = ScoreBattleBaseSide(-1, 0, -1, unit->GetBushouId(0), id) / 100;
        // The key is the score after integer division, so 1250 and 1299 both show 12 and tie.
        return Print(buf, *key);
    default: return EmptyText();
    }
}

// Achievement 7: the reward, through the message manager.
const char* RewardText(int n) {
    // The text comes from the message manager and not from g_jisseki.text, so copy it before
    // asking for another message.
    CMessageManager& m = GetMessageManager();
    switch (GetJissekiConditionKind(n)) {
    case 0: {
        const AchievementReward& reward = GetAchievementTable()[static_cast<std::size_t>(n)];
        const int a = reward.items[0];
        const int b = reward.items[1];
        // An entry outside 0 to kGrantedEntryCount - 1 counts as absent and is passed as empty
        // text. Only two valid entries select message 13311.
        const bool hasA = a >= 0 && a < kGrantedEntryCount;
        const bool hasB = b >= 0 && b < kGrantedEntryCount;
        m.ClearArgs();
        m.SetStringArg(hasA ? GetGameText(kRewardEntryText + a) : EmptyText(), 0);
        m.SetStringArg(hasB ? GetGameText(kRewardEntryText + b) : EmptyText(), 1);
        return GetMessage(hasA && hasB ? 13311 : 13310);
    }
    case 1:
        m.ClearArgs();
        // Achievement 9 names a second officer, 858, and has its own message; the others of this
        // kind pass -1 for that argument.
        m.SetBushouArgs(GetJissekiConditionBushou(n, 0), n == kDuelAchievement ? kSecondDuelOfficer : -1, -1, -1, -1);
        return GetMessage(n == kDuelAchievement ? 13313 : 13312);
    case 2: return GetMessage(13314);
    default: return EmptyText();
    }
}

// Columns 3 and 4: progress and goal, -1 for the achievements without them.
int Progress(int n) {
    const CPlayRecord& r = GetPlayRecord();
    // The duel and debate values are stored counters, while the officers met are counted anew on
    // each call, also for each comparison in a sort that involves achievement 39.
    if (n == kDuelAchievement) return r.recordWordA;
    if (n == kDebateAchievement) return r.recordWordB;
    if (n != kMetAchievement) return -1;
    int met = 0;
    const CGame& game = GetGameData();
    // An officer counts only with a kind up to 3 and a flag of exactly 1; another nonzero flag
    // does not count.
    for (std::size_t id = 0; id < CPlayRecord::kBushouCount; ++id)
        if (game.bushous[id].kind <= kLastWorldKind && r.bushouFlag[id] == 1) ++met;
    return met;
}
// Gives -1 for the same achievements as Progress, so both cells of a row are filled or blank
// together.
int Goal(int n) { return n == kDuelAchievement || n == kDebateAchievement ? 100 : n == kMetAchievement ? 50 : -1; }

// The key is the index in every column. It is no sort value: CompareJissekiByColumn works out its
// own.
const char* JissekiValue(int column, int n, int* key) {
    std::array<char, 128>& buf = g_jisseki.text;
    *key = n;
    switch (column) {
    case 0: return Print(buf, n);
    case 1: return GetGameText(kNameText + n);
    case 2: return GetSystemText(GetPlayRecord().GetUnlocked(static_cast<unsigned>(n)) != 0 ? columns::kYesText : columns::kNoText);
    case 3: case 4: {
        const int v = column == 3 ? Progress(n) : Goal(n);
        // Zero progress prints as 0; only -1, no progress or goal at all, leaves the cell blank.
        return v >= 0 ? Print(buf, v) : EmptyText();
    }
    case 5: return GetGameText(kSecondText + n);
    case 6: return GetGameText(kThirdText + n);
    // Reached only for column 7, since the caller has already refused columns without a row.
    default: return RewardText(n);
    }
}


}  // namespace

void SHeikaColumnState::Reset() { *this = SHeikaColumnState{}; }
void SJissekiColumnState::Reset() { *this = SJissekiColumnState{}; }
SHeikaColumnState& GetHeikaColumnState() { return g_heika; }
SJissekiColumnState& GetJissekiColumnState() { return g_jisseki; }

const char* GetHeikaColumnHeader(int column) { return columns::HeaderOf(columns::RowOf(kHeikaRows, column)); }
int GetHeikaColumnWidth(int column) { return columns::WidthOf(columns::RowOf(kHeikaRows, column)); }
int GetHeikaColumnAlign(int column) { return columns::AnchorOf(columns::RowOf(kHeikaRows, column)); }
int GetHeikaColumnDefaultSort(int column) { return columns::SortOf(columns::RowOf(kHeikaRows, column)); }

const char* GetHeikaColumnValue(int column, const CHeika* heika, int* key, const CButai* unit) {
    int local = 0;
    // Lets the key be null; the value code then writes to the local instead.
    int* out = key != nullptr ? key : &local;
    *out = 0;
    g_heika.text.fill('\0');
    if (heika == nullptr || columns::RowOf(kHeikaRows, column) == nullptr) return EmptyText();
    return HeikaValue(column, *heika, out, unit);
}

bool CompareHeikaByColumn(const CHeika* a, const CHeika* b) {
    const int column = g_heika.sortColumn;
    const bool asc = g_heika.sortAscending != 0;
    // The reset state, column 23, ends here, so no pair is ordered until a sort column is set.
    if (a == nullptr || b == nullptr || column < 0 || column >= kHeikaColumnCount) return false;
    if (column == 4) return TextBefore(a->GetText2(), b->GetText2(), asc);
    if (column == 5) return false;
    if (column == 20) {
        // A codeB above 2, shown as an empty cell, becomes -1 and sorts before 0-2 when ascending.
        const int ka = a->codeB <= 2 ? a->codeB : -1;
        const int kb = b->codeB <= 2 ? b->codeB : -1;
        return asc ? ka < kb : ka > kb;
    }
    // No unit is passed, so columns 21 and 22 give key 0 for both sides and leave the pair
    // unordered.
    int ka = 0;
    int kb = 0;
    (void)GetHeikaColumnValue(column, a, &ka, nullptr);
    (void)GetHeikaColumnValue(column, b, &kb, nullptr);
    return asc ? ka < kb : ka > kb;
}

const char* GetJissekiColumnHeader(int column) {
    if (column == kJissekiColumnCount - 1) return GetMessage(kRewardHeaderMessage);
    return columns::HeaderOf(columns::RowOf(kJissekiRows, column));
}
int GetJissekiColumnWidth(int column) { return columns::WidthOf(columns::RowOf(kJissekiRows, column)); }
int GetJissekiColumnAlign(int column) { return columns::AnchorOf(columns::RowOf(kJissekiRows, column)); }
int GetJissekiColumnDefaultSort(int column) { return columns::SortOf(columns::RowOf(kJissekiRows, column)); }

const char* GetJissekiColumnValue(int column, int index, int* key) {
    int local = 0;
    int* out = key != nullptr ? key : &local;
    *out = 0;
    g_jisseki.text.fill('\0');
    // The index is checked here once for all columns, because JissekiValue adds it to text ids and
    // RewardText indexes the table with it.
    if (index < 0 || index >= kAchievementCount || columns::RowOf(kJissekiRows, column) == nullptr) return EmptyText();
    return JissekiValue(column, index, out);
}

bool CompareJissekiByColumn(int a, int b) {
    const int column = g_jisseki.sortColumn;
    const bool asc = g_jisseki.sortAscending != 0;
    if (a < 0 || b < 0 || a >= kAchievementCount || b >= kAchievementCount) return false;
    switch (column) {
    case 0: case 1: case 5: return asc ? a < b : a > b;
    // Compares the yes and no texts themselves, with the direction reversed. Column 2 prints
    // nothing into g_jisseki.text, so the clearing in the second call does not touch the first
    // text.
    case 2: return TextBefore(GetJissekiColumnValue(2, a, nullptr), GetJissekiColumnValue(2, b, nullptr), !asc);
    case 3: case 4: {
        // Raises -1 to 0, so achievements without progress tie with those that have none yet. By
        // goal, ascending order gives the ones without a goal, then 39 with 50, then 9 and 10 with
        // 100.
        const int na = std::max(0, column == 3 ? Progress(a) : Goal(a));
        const int nb = std::max(0, column == 3 ? Progress(b) : Goal(b));
        return asc ? na < nb : na > nb;
    }
    // Columns 6 and 7 have no order, in line with the default direction of -1 in their rows.
    default: return false;
    }
}
