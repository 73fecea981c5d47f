// The item list columns.
#include "text/columns/item_columns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/item.h"
#include "rules/record_ids.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/column_table.h"
#include "text/columns/order_cells.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

using columns::C;
using columns::L;
using columns::R;
using columns::kNoHeader;

// The position of a row is its column number, so a row put in the middle would shift the later
// columns away from their cases in Value. Columns 20 to 24 carry no header.
constexpr columns::SColumnRow kItemRows[] = {
    {1022, 4, R, 1},  {914, 12, L, 1},      {809, 14, L, 1},      {925, 4, C, 1},       {918, 4, C, 1},
    {546, 10, C, 1},  {1004, 6, R, 0},      {546, 10, C, 1},      {800, 8, C, 1},       {926, 4, R, 0},
    {927, 5, R, 0},   {928, 4, C, 0},       {929, 4, C, 0},       {930, 4, C, 0},       {1036, 4, R, 1},
    {931, 8, C, 1},   {932, 8, C, 1},       {933, 10, C, 1},      {781, 4, C, 1},       {799, 10, C, 1},
    {kNoHeader, 8, C, 1}, {kNoHeader, 8, C, 1}, {kNoHeader, 8, C, 1}, {kNoHeader, 4, L, 0}, {kNoHeader, 4, L, 0},
    {888, 8, C, 0},   {889, 8, C, 0},       {890, 8, C, 0},       {891, 6, C, 0},
};
static_assert(std::size(kItemRows) == kItemColumnCount, "one row per item column");

constexpr int kHalfText = 1435;
constexpr int kBoundText = 1057;
constexpr int kFreeText = 1025;
// Kinds 0-23 have a name. The count itself is the sort key of any other kind, which places those
// after the named ones in ascending order.
constexpr int kKindCount = 24;
constexpr int kTypeCount = 7;
constexpr int kPlainType = 5;

// Formatted cells share the text buffer here, and the comparator reads the sort fields, so a
// caller must copy a cell text it wants to keep past the next value call.
SItemColumnState g_itemState;

const columns::SColumnRow* Row(int column) { return columns::RowOf(kItemRows, column); }

const char* Print(const char* format, int v) {
    std::snprintf(g_itemState.text.data(), g_itemState.text.size(), format, v);
    return g_itemState.text.data();
}

// The force that holds the item: its treasury's, else its serving owner's; -1 none.
int ItemForce(const CItem* item) {
    const int force = ReadForceId(item->holderPlace);
    if (force >= 0) return force;
    // The owner decides only when no treasury holds the item, and only while he is serving.
    const int owner = ReadBushouId(item->ownerId);
    const CBushou* o = owner >= 0 ? &GetGameData().bushous[static_cast<std::size_t>(owner)] : nullptr;
    return o != nullptr && o->IsServing() ? GetBushouForceId(o) : -1;
}

// The id must be checked before the call: -1 cast to an unsigned index would point far outside the
// array.
const char* ForceName(int force) { return columns::ForceShortName(GetGameData().forces[static_cast<std::size_t>(force)]); }

const char* OfficerName(int id, int* key) {
    *key = id;
    return id >= 0 ? GetBushouName(id) : EmptyText();
}

// Columns 25-27: whether the reference officer may use items of the kinds by his flag byte.
const char* Usable(const CItem* item, int* key, int first, int last, int flag) {
    *key = 1;
    const int officer = g_itemState.sortOfficer;
    // Key 1 stands until every test passes, so usable items come first in ascending order. In
    // column 26 a kind 12 item lies within 11-18, and profileSwitch[1] of the officer decides.
    if (officer < 0 || officer >= CBushou::kCount || item->itemKind < first || item->itemKind > last) return EmptyText();
    if (GetGameData().bushous[static_cast<std::size_t>(officer)].profileSwitch[static_cast<std::size_t>(flag)] == 0)
        return EmptyText();
    *key = 0;
    return GetSystemText(columns::kYesText);
}

// Relies on GetItemColumnValue having checked the item and column and set the key to 0, since some
// cases return without writing it.
const char* Value(int column, const CItem* item, int* key) {
    const int id = item->id < CItem::kCount ? item->id : -1;
    const int type = item->itemType;
    switch (column) {
    case 0: *key = id; return Print("%d", id);
    case 1: *key = id; return item->GetName();
    case 2: *key = id; return item->GetText2();
    case 3:
        if (item->itemKind >= kKindCount) { *key = kKindCount; return GetSystemText(columns::kNoneText); }
        *key = item->itemKind;
        return GetItemKindName(*key);
    case 4: *key = item->codeD != 0 ? 1 : 0; return GetSystemText(*key != 0 ? kBoundText : kFreeText);
    case 5:
        if (type >= kTypeCount) { *key = kTypeCount; return GetSystemText(columns::kNoneText); }
        *key = type;
        return GetItemValueName7(type);
    case 6: *key = std::clamp<int>(item->itemValue, -1, 9999); return Print("%d", *key);
    case 7: {
        if (type >= kTypeCount) { *key = kTypeCount; return EmptyText(); }
        *key = type;
        const int value = std::clamp<int>(item->itemValue, -1, 9999);
        // Type 2 with value 15 shows the type name and "+15". A value of 0 or -1, or type 5, shows
        // the name alone.
        if (value < 1 || type == kPlainType) return GetItemValueName7(type);
        FormatDataText(g_itemState.text.data(), g_itemState.text.size(), "%s+%d", {GetItemValueName7(type), value});
        return g_itemState.text.data();
    }
    case 8:
        // Skill ids from 30 up mean no skill here, and key -1 puts them before skill 0 in
        // ascending order.
        if (item->skillId >= 30) { *key = -1; return EmptyText(); }
        *key = item->skillId;
        // Only the shown level is capped, so level 12 reads 9. The key is the skill id, so items
        // with the same skill tie whatever their level.
        FormatDataText(g_itemState.text.data(), g_itemState.text.size(), "%sLV+%d",
                       {GetSkillName(item->skillId), std::min<int>(item->skillLevel, 9)});
        return g_itemState.text.data();
    case 9: *key = GetItemValue(*item); return Print("%d", *key);
    case 10: *key = GetItemPrice(*item); return Print("%d", *key);
    case 11: case 12: case 13: {
        const std::uint8_t flags[] = {item->codeF, item->codeG, item->codeH};
        // Column 12 reads flags[1], which is codeG. A clear flag leaves the key at 0, below the 1
        // of a set flag.
        if (flags[column - 11] == 0) return EmptyText();
        *key = 1;
        return GetSystemText(columns::kYesText);
    }
    case 14: *key = item->valueB <= 255 ? item->valueB : -1; return Print("%d", *key);
    case 15: case 21: {
        // Both columns sort by force id and differ only in how the name is drawn. The negative
        // case must return before the id is used as an index.
        const int force = ItemForce(item);
        *key = force;
        if (force < 0) return EmptyText();
        return column == 15 ? ForceName(force) : GetGameData().forces[static_cast<std::size_t>(force)].GetColoredName();
    }
    case 16: return OfficerName(ReadBushouId(item->ownerId), key);
    case 17: return OfficerName(ReadBushouId(item->prevOwnerId), key);
    case 18: {
        const int city = ReadCityId(item->codeI);
        *key = city;
        return city >= 0 ? GetGameData().cities[static_cast<std::size_t>(city)].GetName() : EmptyText();
    }
    case 19:
        *key = item->holdState;
        return item->holdState < 3 ? GetItemValueName3(item->holdState) : GetSystemText(columns::kNoneText);
    case 20:
        *key = id;
        // This cell has its own buffer, which the clearing in GetItemColumnValue does not touch.
        FormatDataText(g_itemState.markup.data(), g_itemState.markup.size(), "\033CL\033EM%s\033R", {item->GetName()});
        return g_itemState.markup.data();
    case 22: {
        const int owner = ReadBushouId(item->ownerId);
        *key = owner;
        if (owner < 0) return EmptyText();
        // The officer list's text is copied into the item buffer, so the result follows the same
        // lifetime as the other item cells.
        FormatDataText(g_itemState.text.data(), g_itemState.text.size(), "%s", {GetBushouColumnValueById(162, owner, nullptr, nullptr)});
        return g_itemState.text.data();
    }
    case 25: return Usable(item, key, 0, 10, 0);
    case 26: return Usable(item, key, 11, 18, 1);
    case 27: return Usable(item, key, 19, 20, 2);
    case 28: {
        *key = 3;
        const int officer = g_itemState.sortOfficer;
        // Only kind 22 is judged by profileCodeG. Other kinds, or a missing reference officer,
        // keep key 3 and so come last in ascending order.
        if (officer < 0 || officer >= CBushou::kCount || item->itemKind != 22) return EmptyText();
        const int v = GetGameData().bushous[static_cast<std::size_t>(officer)].profileCodeG;
        *key = v == 0 || v == 2 ? 2 : 1;
        return v == 0 ? EmptyText() : GetSystemText(v == 2 ? columns::kYesText : kHalfText);
    }
    default: return EmptyText();  // 23, 24
    }
}

// Equal texts answer false in both directions, as a sort predicate must.
bool ItemTextBefore(const char* a, const char* b, bool ascending) {
    const int order = std::strcmp(a, b);
    return ascending ? order < 0 : order > 0;
}

}  // namespace

// The start column 29 lies outside the table, so until a column is chosen CompareItemByColumn
// answers false for every pair.
void SItemColumnState::Reset() { *this = SItemColumnState{}; }
SItemColumnState& GetItemColumnState() { return g_itemState; }

const char* GetItemColumnHeader(int column) { return columns::HeaderOf(Row(column)); }
int GetItemColumnWidth(int column) { return columns::WidthOf(Row(column)); }
int GetItemColumnAlign(int column) { return columns::AnchorOf(Row(column)); }
int GetItemColumnDefaultSort(int column) { return columns::SortOf(Row(column)); }

const char* GetItemColumnValue(int column, const CItem* item, int* key) {
    int local = 0;
    // The cases in Value write through the key without a null check, so a caller that wants no key
    // gets a local one.
    int* out = key != nullptr ? key : &local;
    *out = 0;
    // The clearing comes before the checks, so even a call with a null item wipes the text
    // returned earlier.
    g_itemState.text.fill('\0');
    if (item == nullptr || Row(column) == nullptr) return EmptyText();
    return Value(column, item, out);
}

const char* GetItemColumnValueById(int column, int id, int* key) {
    // A bad id becomes a null item and ends as the empty text with key 0, without touching the
    // item array.
    const CItem* item = id >= 0 && id < CItem::kCount ? &GetGameData().items[static_cast<std::size_t>(id)] : nullptr;
    return GetItemColumnValue(column, item, key);
}

bool CompareItemByColumn(const CItem* a, const CItem* b) {
    const int column = g_itemState.sortColumn;
    const bool ascending = g_itemState.sortAscending != 0;
    if (a == nullptr || b == nullptr || column < 0 || column >= kItemColumnCount) return false;
    if (column == 2) {
        char first[128];
        // The first text is copied before the second is fetched, so the comparison holds even if
        // the getter reuses its storage.
        std::snprintf(first, sizeof first, "%s", a->GetText2());
        return ItemTextBefore(first, b->GetText2(), ascending);
    }
    // Only the keys matter here, but both calls still rewrite the cell buffer, so a cell text kept
    // across a sort is lost.
    int ka = 0;
    int kb = 0;
    (void)GetItemColumnValue(column, a, &ka);
    (void)GetItemColumnValue(column, b, &kb);
    // Column 7's key is the type alone. Within a type the value from column 6 decides, and
    // ascending order puts the larger first: +8 comes before +5.
    if (column == 7 && ka == kb) {
        int va = 0;
        int vb = 0;
        (void)GetItemColumnValue(6, a, &va);
        (void)GetItemColumnValue(6, b, &vb);
        return ascending ? va > vb : va < vb;
    }
    if (column == 16 || column == 17 || column == 22) {
        // The cast turns -1 into a huge unsigned number, so one comparison rejects both negative
        // and too large ids.
        const bool valid = static_cast<unsigned>(ka) < CBushou::kCount && static_cast<unsigned>(kb) < CBushou::kCount;
        // With an officer missing on either side the ids decide, the other way round from usual:
        // ascending puts officer 5 before -1, so items without an officer end up last.
        if (!valid) return ascending ? ka > kb : ka < kb;
        char first[128];
        std::snprintf(first, sizeof first, "%s", GetBushouFullReading(ka));
        return ItemTextBefore(first, GetBushouFullReading(kb), ascending);
    }
    return ascending ? ka < kb : ka > kb;
}
