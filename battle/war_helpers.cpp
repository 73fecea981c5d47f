// Small shared routines of the battle (see war_helpers.h).
#include "battle/war_helpers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/war_sub_units.h"
#include "battle/tactic_fields.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr int kHelperGridCells = 256;
constexpr std::int32_t kHelperFixedPerCell = 1024 * 50;

// Origin and cell size lose their fractions before the division, so a size below 1 becomes 0 and
// returns cell 0 instead of dividing by zero. The count check keeps the clamp's upper bound from
// falling to -1, below its lower one. With origin 0, size 100 and 20 cells, 1250 gives cell 12 and
// 2500 gives 19.
std::int32_t HelperCellOnAxis(std::int32_t v, float origin, float size, std::uint32_t count) {
    const std::int32_t s = static_cast<std::int32_t>(size);
    if (s <= 0 || count == 0) return 0;
    const std::int32_t cell = (v - static_cast<std::int32_t>(origin)) / s;
    // The far edge and beyond name the last cell.
    return std::clamp<std::int32_t>(cell, 0, static_cast<std::int32_t>(count) - 1);
}

// Whether slot i of a sub-unit shows in the display mode.
bool HelperSlotShown(const SWarSubUnit& subUnit, int mode, int i) {
    if (mode == 2) return false;
    if (mode != 1) return true;
    return subUnit.singleFigure ? i == 0 : i == 0 || i == 3 || i == 4;
}

}  // namespace

// The member initialisers in the header are the empty values, so a changed default there changes
// what a reset gives.
void SWarGroupOrder::Reset() { *this = SWarGroupOrder{}; }

void SWarGroupOrder::CopyFrom(const SWarGroupOrder& source) { *this = source; }

void ResetWarGroupOrderPair(SWarGroupOrder* first) {
    if (first == nullptr) return;
    first[0].Reset();
    first[1].Reset();
}

void SWarPlanSlot::Reset() {
    // Slot 14 outlives the reset, so it is read before the fill overwrites it.
    const std::int32_t kept = values[14];
    values.fill(-1);
    values[4] = 0;
    values[14] = kept;
    values[18] = 0;
    values[29] = 11;
}

// This also clears next, so a caller walking a chain must read the link before resetting the node.
void SWarPathNode::Reset() { *this = SWarPathNode{}; }

void SWarPathLink::Reset() { *this = SWarPathLink{}; }

SWarPathNode* GetWarPathListHead(const SWarPathList& list) { return list.lists[0].front; }

// Only the pointers and counts are dropped; the nodes themselves are neither reset nor freed.
void ResetWarPathList(SWarPathList& list) { list = SWarPathList{}; }

void SWarDuelSide::Reset() { *this = SWarDuelSide{}; }

void SWarEndEntry::Reset() { *this = SWarEndEntry{}; }

void SWarFigureMarker::Reset() { *this = SWarFigureMarker{}; }

SWarIntPoint WorldToCellInt(SWarIntPoint point) {
    const CStageDesc& desc = GetStageDesc();
    return {HelperCellOnAxis(point.x, desc.originX, desc.cellWidth, desc.cellsX),
            HelperCellOnAxis(point.z, desc.originZ, desc.cellDepth, desc.cellsZ)};
}

// The result is a copy, so it must be fetched again if the stage description changes.
SWarCellCentres GetWarCellCentres() {
    const CStageDesc& desc = GetStageDesc();
    return {desc.originX, desc.originZ, desc.cellWidth, desc.cellDepth, desc.cellsX, desc.cellsZ};
}

SWarIntPoint CellToWorldInt(SWarIntPoint cell) { return GetWarCellCentres().Of(cell); }

// The stage's own cell count still applies after the clamp: with 200 cells on an axis, 300 becomes
// 255, which is off the stage and converts to 0.
SWarIntPoint CellClampToWorldInt(SWarIntPoint cell) {
    return CellToWorldInt({std::clamp(cell.x, 0, kHelperGridCells - 1), std::clamp(cell.z, 0, kHelperGridCells - 1)});
}

// One cell is 51200 fixed-point units, so 120000 falls in cell 2; negative positions end in cell
// 0.
SWarIntPoint GetWarGridCellOfFixedPoint(std::int32_t x, std::int32_t z) {
    return {std::clamp(x / kHelperFixedPerCell, 0, kHelperGridCells - 1), std::clamp(z / kHelperFixedPerCell, 0, kHelperGridCells - 1)};
}

// Contacts are packed from the front, so the first entry alone tells whether there are any.
bool HasWarUnitContacts(const CWarUnit* unit) { return unit != nullptr && unit->contacts[0] != nullptr; }

bool IsWarUnitInContact(const CWarUnit* unit, const CWarUnit* other) {
    if (unit == nullptr || other == nullptr) return false;
    for (const CWarUnit* entry : unit->contacts) {
        // The first null ends the list; an entry behind a gap would not be found.
        if (entry == nullptr) break;
        if (entry == other) return true;
    }
    return false;
}

int CountMeleeOpponents(const CWarUnit* unit) {
    if (unit == nullptr) return 0;
    int n = 0;
    for (const CWarUnit* entry : unit->contacts) {
        if (entry == nullptr) break;
        ++n;
    }
    return n;
}

// Division drops the remainder: 100 root figures give 2 by default, 5 for kind 22 and 6 for kinds
// 23 to 25. Zero or negative counts still give 1.
int GetWarUnitFigureCount(int rootFigures, int thirdKind) {
    int n = rootFigures / 48;
    if (thirdKind == 22) n = rootFigures / 20;
    else if (thirdKind >= 23 && thirdKind <= 25) n = rootFigures / 15;
    return n < 2 ? 1 : n;
}

float GetWarUnitReach(const CWarUnit* unit) {
    if (unit == nullptr) return 0.0f;
    const CBattleButai* record = unit->record;
    float bonus = 0.0f;
    // While the unit operates a siege weapon its tactics add nothing, though the troop kind's
    // range below still counts.
    if (record != nullptr && !IsOperatingSiegeWeapon(unit)) {
        const CGame& game = GetGameData();
        for (unsigned n = 0; n < battle_butai_field::kTactics; ++n) {
            const int tactic = battle_butai_field::GetTacticId(*record, n);
            if (tactic < 0 || tactic >= static_cast<int>(CTactics::kCount)) continue;
            const CTactics& t = game.tactics[static_cast<std::size_t>(tactic)];
            // The parameter is read as a signed byte, so a tactic can shorten the reach: a stored
            // 251 means -5 and takes off 500.
            bonus += static_cast<float>(std::clamp<int>(static_cast<std::int8_t>(t.param[tactic_field::kRangeModifier]), -100, 100) * 100);
        }
    }
    float d = unit->radius;
    if (record != nullptr && battle_butai_field::GetFieldState(*record) == kGarrisonedState) {
        d = 2500.0f + bonus;
    } else {
        const int kind = GetWarUnitTroopKind(unit);
        // A kind outside the table leaves the plain radius, without the tactics' bonus.
        if (kind >= 0 && kind < static_cast<int>(CHeika::kCount))
            d = static_cast<float>(heika_field::GetRange(GetGameData().heikas[static_cast<std::size_t>(kind)]) * 100) + bonus;
    }
    // A negative bonus can push the sum under the footprint: range 3 with -500 gives -200, and the
    // radius is returned.
    return std::max(unit->radius, d);
}

void SetWarUnitsVisible(SWarSubUnit& subUnit, int mode) {
    for (int i = 0; i < kWarSubUnitSlots; ++i) {
        SSubUnitFigure& slot = subUnit.figures[static_cast<std::size_t>(i)];
        SetSubUnitFigureVisible(slot, HelperSlotShown(subUnit, mode, i));
    }
}

int CountWarSubUnits(const SWarSubUnit& subUnit) {
    // Hidden figures count too, since only a mainFigure of -1 marks an empty slot.
    return static_cast<int>(std::count_if(subUnit.figures.begin(), subUnit.figures.end(),
                                          [](const SSubUnitFigure& slot) { return slot.mainFigure != -1; }));
}

void SetWarSubUnitTarget(SWarSubUnit& subUnit, int target) {
    subUnit.motionMode = target;
    // Slot states are cleared even when the target is unchanged, so repeating the call restarts
    // them.
    subUnit.slotStates.fill(0);
}
