/*
 * Keeps the assist preview in four fields of the units themselves. ApplyTacticAssistMark first
 * wipes them across the unit table and then fills them for at most one ally, and GetAssistMark
 * reads them back. A call with a tactic outside 0 to 299 or with a null unit therefore just clears
 * the preview.
 */
#include "battle/ai/tactic_assist.h"

#include "battle/tactic_bonds.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"
#include "rules/bonds.h"

namespace {
constexpr int kAssistTactics = 300;
}  // namespace

void ApplyTacticAssistMark(int tactic, const CWarUnit* unit) {
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (CWarUnit* u : *table) {
            // The first empty entry ends the table.
            if (u == nullptr) break;
            u->assistMarked = 0;
            u->assistKind = -1;
            u->assistBondLevel = -1;
            u->assistBonus = 0;
        }
    }
    if (tactic < 0 || tactic >= kAssistTactics || unit == nullptr || unit->record == nullptr) return;
    CWarUnit* ally = FindWarUnitByIndex(FindBondedAssistUnit(battle_butai_field::GetIndex(*unit->record)));
    if (ally == nullptr) return;
    const int kind = GetTacticAssistKind(tactic);
    // The tests from here on leave before anything is written, so a failed one leaves the ally
    // unmarked.
    if (kind == 0) return;
    const int bond = GetBondBetweenUnits(unit, ally);
    if (bond < 0) return;
    const int level = GetKizunaLevel(bond);
    ally->assistMarked = 1;
    ally->assistKind = kind;
    ally->assistBondLevel = level;
    ally->assistBonus = GetAssistBonusPercent(tactic, level);
}

// An unmarked unit gives -1, -1 and 0. Each out pointer may be null when the caller does not need
// that value.
bool CWarUnit::GetAssistMark(int* outBondLevel, int* outKind, int* outBonus) const {
    const bool marked = assistMarked != 0;
    if (outBondLevel != nullptr) *outBondLevel = marked ? assistBondLevel : -1;
    if (outKind != nullptr) *outKind = marked ? assistKind : -1;
    if (outBonus != nullptr) *outBonus = marked ? assistBonus : 0;
    return marked;
}
