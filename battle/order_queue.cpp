// The order queue of a battle unit (see order_queue.h).
#include "battle/order_queue.h"

#include <algorithm>
#include <array>

#include "battle/ai/unit_paths.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/siege_queries.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"

namespace {

namespace oqf = battle_order_field;
namespace oqb = battle_butai_field;

using Entry = BattleButaiTrack;

// Kinds from here on count as free, just as 0 does: 29 is a used entry, 30 is not.
constexpr int kOrderFreeKind = 30;
constexpr int kOrderCamps = 8;
constexpr int kOrderCampsAndGates = 12;
constexpr int kOrderSiegeRows = 25;

bool IsOrderUsed(const Entry& e) {
    const int kind = oqf::GetKind(e);
    return kind != 0 && kind < kOrderFreeKind;
}

// The record's twelve entries, or null.
Entry* OrderEntries(CBattleButai* record) { return record != nullptr ? oqb::GetOrder(*record, 0) : nullptr; }
const Entry* OrderEntries(const CBattleButai* record) { return record != nullptr ? oqb::GetOrder(*record, 0) : nullptr; }

CBattleButai* OrderRecordOf(const CWarUnit* unit) { return unit != nullptr ? unit->record : nullptr; }

// Entry slot of the unit's queue, entry 0 for a slot above 11; null without a record.
const Entry* OrderEntryOf(const CWarUnit* unit, int slot) {
    // A slot of 12 or more falls back to the current order, while a negative slot gives null.
    const Entry* e = OrderEntries(OrderRecordOf(unit));
    if (e == nullptr || slot < 0) return nullptr;
    return &e[slot < kOrderQueueLength ? slot : 0];
}

// The first free entry, emptied; null when the queue is full.
Entry* PushEntry(CBattleButai* record) {
    Entry* e = OrderEntries(record);
    if (e == nullptr) return nullptr;
    for (int n = 0; n < kOrderQueueLength; ++n) {
        if (IsOrderUsed(e[n])) continue;
        // The callers fill in just the fields their order needs, so whatever an old entry of kind
        // 30 or more left behind has to go first.
        oqf::Empty(e[n]);
        return &e[n];
    }
    return nullptr;
}

// Entry 0 after the others moved one down.
Entry* InsertEntry(CBattleButai* record) {
    // With a null record the insertion does nothing and the null returned here makes the caller
    // skip its filling. Otherwise the caller must set a kind, or entry 0 stays a free entry in
    // front of used ones.
    InsertFrontOrder(record);
    return OrderEntries(record);
}

void SetCellIndex(Entry& e, int index) {
    // A negative index leaves the cell as Empty set it; the order itself is still in the queue.
    if (index < 0) return;
    const SWarCellXZ c = CellIndexToCell(index);
    oqf::SetCell(e, c.x, c.z);
}

void SetCellOf(Entry& e, float x, float z) {
    const SWarCellXZ c = WorldToCell(x, z);
    oqf::SetCell(e, c.x, c.z);
}

// Kind and camp; for a camp with a place or a gate part with a position, that cell.
void FillCamp(Entry& e, int kind, int camp) {
    oqf::SetKind(e, kind);
    oqf::SetTargetCamp(e, camp);
    SWarVec4 p;
    // Gate parts are counted from 8 in an order but from 0 in the query: camp 9 asks for gate part
    // 1. A camp outside 0-11, or one without a position, keeps its number in the entry but gets no
    // cell.
    if (camp >= 0 && camp < kOrderCamps && GetBattleCampPosition(camp, &p)) SetCellOf(e, p.x, p.z);
    else if (camp >= kOrderCamps && camp < kOrderCampsAndGates && HasGatePartPosition(camp - kOrderCamps, &p)) SetCellOf(e, p.x, p.z);
}

// Kind and row; for a weapon in use and placed, the cell it stands on.
void FillSiegeWeapon(Entry& e, int kind, int row) {
    oqf::SetKind(e, kind);
    oqf::SetTargetSiegeRow(e, row);
    SWarVec4 p;
    // The row is stored even when it is out of range or the weapon is not placed; only the cell is
    // then missing.
    if (row >= 0 && row < kOrderSiegeRows && GetPlacedSiegeWeaponPosition(row, &p)) SetCellOf(e, p.x, p.z);
}

int EntryCellIndex(const Entry* e) {
    if (e == nullptr) return -1;
    const int cx = oqf::GetCellX(*e);
    const int cz = oqf::GetCellZ(*e);
    if (cx < 0 || cz < 0) return -1;
    return CellIndexOf(cx, cz);
}

// The kinds for which GetCurrentOrderTargetIndex answers the target unit. The set is wider than
// IgnoresCamp: kinds 18-22, 24 and 27 follow a unit here, yet GetCurrentOrderCamp still answers
// their camp field.
bool FollowsUnit(int kind) {
    switch (kind) {
    case 3: case 6: case 7: case 8: case 10: case 18: case 19: case 20: case 21: case 22: case 24: case 27: return true;
    default: return false;
    }
}

// Kinds 3, 6, 7, 8 and 10. Used both to hide the camp and, in GetOrderTargetIndex, to allow the
// target unit, so a change here shifts both answers.
bool IgnoresCamp(int kind) { return kind == 3 || (kind >= 6 && kind <= 8) || kind == 10; }

}  // namespace

void PushOrder(CBattleButai* record, int kind) {
    if (Entry* e = PushEntry(record)) oqf::SetKind(*e, kind);
}

void InsertFrontOrder(CBattleButai* record) {
    Entry* e = OrderEntries(record);
    if (e == nullptr) return;
    // The ranges overlap and the target lies higher, so the copy has to run from the back; a
    // forward copy would spread entry 0 over the whole queue. Entry 0 still holds its old order
    // afterwards, hence the Empty.
    std::move_backward(e, e + kOrderQueueLength - 1, e + kOrderQueueLength);
    oqf::Empty(e[0]);
}

void PopFrontOrder(CBattleButai* record) { RemoveOrderAt(record, 0); }

void RemoveOrderAt(CBattleButai* record, int slot) {
    Entry* e = OrderEntries(record);
    if (e == nullptr || slot < 0 || slot >= kOrderQueueLength) return;
    // For slot 3, entries 4-11 land in 3-10 and entry 11 is emptied. For slot 11 the range is
    // empty and only the emptying takes effect.
    std::move(e + slot + 1, e + kOrderQueueLength, e + slot);
    oqf::Empty(e[kOrderQueueLength - 1]);
}

void ClearWarUnitOrders(CBattleButai* record) {
    Entry* e = OrderEntries(record);
    if (e == nullptr) return;
    for (int n = 0; n < kOrderQueueLength; ++n) oqf::Empty(e[n]);
}

void ResetOrdersKeepingKind24(CBattleButai* record) {
    Entry* e = OrderEntries(record);
    if (e == nullptr) return;
    int target = -1;
    bool found = false;
    // The target is read out before the queue is cleared, since clearing wipes it. Without the
    // rampage flag an order of kind 24 is dropped like the others.
    if (oqb::GetRampage(*record) != 0) {
        for (int n = 0; n < kOrderQueueLength && !found; ++n) {
            if (oqf::GetKind(e[n]) != kOrderKindRampage) continue;
            found = true;
            target = oqf::GetTargetUnit(e[n]);
        }
    }
    ClearWarUnitOrders(record);
    if (!found) return;
    // Rebuilt from kind and target alone; a cell or value the old entry carried is not kept.
    oqf::SetKind(e[0], kOrderKindRampage);
    oqf::SetTargetUnit(e[0], target);
}

int FindOrderOfKind14(const CBattleButai* record) {
    const Entry* e = OrderEntries(record);
    if (e == nullptr) return -1;
    for (int n = 0; n < kOrderQueueLength; ++n)
        if (oqf::GetKind(e[n]) == 14) return n;
    return -1;
}

int CountOrders(const CBattleButai* record) {
    const Entry* e = OrderEntries(record);
    if (e == nullptr) return 0;
    // Counts used entries wherever they stand, which equals the length of the front run only while
    // the queue has no gaps.
    return static_cast<int>(std::count_if(e, e + kOrderQueueLength, IsOrderUsed));
}

void PushCellOrder(CWarUnit* unit, int kind, int cellX, int cellZ) {
    if (Entry* e = PushEntry(OrderRecordOf(unit))) {
        oqf::SetKind(*e, kind);
        oqf::SetCell(*e, cellX, cellZ);
    }
}

void PushCellIndexOrder(CWarUnit* unit, int kind, int cellIndex) {
    if (Entry* e = PushEntry(OrderRecordOf(unit))) {
        oqf::SetKind(*e, kind);
        SetCellIndex(*e, cellIndex);
    }
}

void PushUnitOrder(CWarUnit* unit, int kind, int targetIndex, const CWarUnit* target) {
    if (Entry* e = PushEntry(OrderRecordOf(unit))) {
        oqf::SetKind(*e, kind);
        oqf::SetTargetUnit(*e, targetIndex);
        // The order value names the target's battle unit record, separately from targetIndex.
        // Without a target or its record the value stays empty.
        if (target != nullptr && target->record != nullptr) oqf::SetValueUnit(*e, oqb::GetIndex(*target->record));
    }
}

void PushCampOrder(CWarUnit* unit, int kind, int camp) {
    if (Entry* e = PushEntry(OrderRecordOf(unit))) FillCamp(*e, kind, camp);
}

void PushSiegeWeaponOrder(int row, CWarUnit* unit) {
    if (Entry* e = PushEntry(OrderRecordOf(unit))) FillSiegeWeapon(*e, kOrderKindSiegeWeapon, row);
}

void InsertCellOrder(CWarUnit* unit, int cellIndex) {
    // On a full queue an insertion loses the last order, whereas a push loses the new one.
    if (Entry* e = InsertEntry(OrderRecordOf(unit))) {
        oqf::SetKind(*e, kOrderKindCell);
        SetCellIndex(*e, cellIndex);
    }
}

void InsertUnitOrder(CWarUnit* unit, int kind, int targetIndex) { InsertUnitOrderWithValue(unit, kind, targetIndex, nullptr); }

void InsertUnitOrderWithValue(CWarUnit* unit, int kind, int targetIndex, const float* value) {
    CBattleButai* record = OrderRecordOf(unit);
    const Entry* first = OrderEntries(record);
    if (first == nullptr) return;
    // Repeating the current order changes nothing, so a caller may ask again and again without
    // pushing the other orders off the end. Only entry 0 is compared, and a new value for the same
    // kind and target is not written.
    if (oqf::GetKind(*first) == kind && oqf::GetTargetUnit(*first) == targetIndex) return;
    Entry* e = InsertEntry(record);
    oqf::SetKind(*e, kind);
    oqf::SetTargetUnit(*e, targetIndex);
    if (value != nullptr) oqf::SetValue(*e, *value);
}

void InsertCampOrder(CWarUnit* unit, int kind, int camp) {
    if (Entry* e = InsertEntry(OrderRecordOf(unit))) FillCamp(*e, kind, camp);
}

void InsertSiegeWeaponOrder(int row, CWarUnit* unit, int kind) {
    if (Entry* e = InsertEntry(OrderRecordOf(unit))) FillSiegeWeapon(*e, kind, row);
}

int AdvanceOrders(CWarUnit* unit) {
    CBattleButai* record = OrderRecordOf(unit);
    const Entry* e = OrderEntries(record);
    if (e == nullptr) return 0;
    const auto idle = [](int kind) { return kind == 0 || kind == kOrderKindIdle; };
    // An idle order is dropped only when another order waits. With kinds 1, 5 the count is 2,
    // entry 0 goes and the order of kind 5 is started below; a single idle order stays.
    if (CountOrders(record) > 1 && idle(oqf::GetKind(e[0]))) PopFrontOrder(record);
    if (CountOrders(record) > 0) {
        const int kind = oqf::GetKind(e[0]);
        // A lone idle order answers its kind, 1, the same number as a successful start, so the
        // answer alone does not tell the two apart.
        if (!idle(kind)) return ReplanWarUnitPath(unit) ? 1 : 0;
        return kind;
    }
    // This call answers 0; the next one finds the idle order and answers 1.
    PushOrder(record, kOrderKindIdle);
    ClearWarUnitPath(unit);
    return 0;
}

int GetOrderKind(const CWarUnit* unit, int slot) {
    const Entry* e = OrderEntryOf(unit, slot);
    // 0 stands both for a free entry and for a missing unit, record or negative slot.
    return e != nullptr ? oqf::GetKind(*e) : 0;
}

bool IsCurrentOrderKind7To10(const CWarUnit* unit) {
    const int kind = GetOrderKind(unit, 0);
    // Kind 9 is left out, in spite of the name.
    return kind == 7 || kind == 8 || kind == 10;
}

bool IsOperatingSiegeWeapon(const CWarUnit* unit) {
    const int kind = GetOrderKind(unit, 0);
    return kind >= 16 && kind <= 22;
}

int GetCurrentOrderCellIndex(const CWarUnit* unit) { return EntryCellIndex(OrderEntryOf(unit, 0)); }
int GetOrderCellIndex(const CWarUnit* unit, int slot) { return EntryCellIndex(OrderEntryOf(unit, slot)); }

int GetCurrentOrderTargetIndex(const CWarUnit* unit) {
    const Entry* e = OrderEntryOf(unit, 0);
    return e != nullptr && FollowsUnit(oqf::GetKind(*e)) ? oqf::GetTargetUnit(*e) : -1;
}

CWarUnit* GetCurrentOrderTargetUnit(const CWarUnit* unit) {
    const int index = GetCurrentOrderTargetIndex(unit);
    // -1, the answer for orders that follow no unit, is stopped here before the lookup.
    return index >= 0 && index < kWarUnitCount ? FindWarUnitByIndex(index) : nullptr;
}

int GetCurrentOrderCamp(const CWarUnit* unit) {
    const Entry* e = OrderEntryOf(unit, 0);
    return e != nullptr && !IgnoresCamp(oqf::GetKind(*e)) ? oqf::GetTargetCamp(*e) : -1;
}

int GetOrderTargetIndex(const CWarUnit* unit, int slot) {
    const Entry* e = OrderEntryOf(unit, slot);
    if (e == nullptr) return -1;
    const int kind = oqf::GetKind(*e);
    // Not the same set as FollowsUnit: kind 12 has a target here but not in
    // GetCurrentOrderTargetIndex, while kinds 18-22 and 27 answer -1 here.
    return IgnoresCamp(kind) || kind == 12 || kind == kOrderKindRampage ? oqf::GetTargetUnit(*e) : -1;
}

int GetWarUnitTroopKind(const CWarUnit* unit) {
    const CBattleButai* record = OrderRecordOf(unit);
    if (record == nullptr) return -1;
    static constexpr std::array<int, 6> kWorked = {19, 20, 21, 26, 27, 28};
    const int own = IsBattleStageKind27() ? record->GetKindId3() : record->GetHeikaId();
    const int kind = GetOrderKind(unit, 0);
    // A unit without a troop kind of its own answers -1 even while it works a weapon.
    if (own < 0) return -1;
    // Order kind 17 gives 19, kind 20 gives 26 and kind 22 gives 28. Kind 16 counts as operating a
    // weapon in IsOperatingSiegeWeapon but keeps the unit's own troop kind here.
    return kind >= 17 && kind <= 22 ? kWorked[static_cast<std::size_t>(kind - 17)] : own;
}
