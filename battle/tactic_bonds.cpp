/*
 * Finds which ally backs a unit's tactic and turns their bond into a multiplier. Units are reduced
 * to the officer in slot 0 of their butai, and the bond of two such officers gives a level. That
 * level picks a percentage, which becomes a factor for amounts of the matching assist kind.
 * Nothing is stored between calls: the unit table and tactic records are read afresh.
 */
#include "battle/tactic_bonds.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "battle/ai/unit_contacts.h"
#include "battle/tactic_fields.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "rules/bonds.h"

namespace {

constexpr int kBondTactics = 300;
constexpr std::array<int, 5> kBondBonusByLevel{10, 12, 15, 20, 20};

// Gives -1 for a null unit, one without troops or one without a butai, so such units end up with
// no bond.
[[nodiscard]] int BondLeaderOf(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr && !IsWarUnitWithoutTroops(unit) ? unit->GetButai() : nullptr;
    return butai != nullptr ? butai->GetBushouId(0) : -1;
}

}  // namespace

int GetBondBetweenUnits(const CWarUnit* a, const CWarUnit* b) {
    const int la = BondLeaderOf(a);
    const int lb = BondLeaderOf(b);
    // Must precede the unsigned casts, which would turn -1 into a huge id.
    if (la < 0 || lb < 0) return -1;
    return GetBushouKizunaIdById(static_cast<std::uint32_t>(la), static_cast<std::uint32_t>(lb));
}

int FindBondedAssistUnit(int unitIndex) {
    const CWarUnit* user = FindWarUnitByIndex(unitIndex);
    const WarUnitList* table = GetWarUnitTable();
    if (user == nullptr || table == nullptr || IsWarUnitWithoutTroops(user)) return -1;
    float p[3];
    GetWarUnitRecordPosition(user, p);
    int best = -1;
    int bestLevel = -1;
    float bestDistance = 0.0f;
    for (const CWarUnit* other : *table) {
        if (other == nullptr) break;
        if (other == user || other->side != user->side || IsWarUnitWithoutTroops(other)) continue;
        float q[3];
        GetWarUnitRecordPosition(other, q);
        const float d = std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) + (q[2] - p[2]) * (q[2] - p[2]));
        if (d > kTacticAssistReach) continue;
        const int level = GetKizunaLevel(GetBondBetweenUnits(user, other));
        if (level < 0) continue;
        // Level outranks distance: level 3 at 1500 units beats level 2 at 100.
        if (level > bestLevel || (level == bestLevel && d < bestDistance)) {
            best = battle_butai_field::GetIndex(*other->record);
            bestLevel = level;
            bestDistance = d;
        }
    }
    return best;
}

int GetTacticAssistKind(int tactic) {
    if (tactic < 0 || tactic >= kBondTactics) return 0;
    // Read as signed, so a stored 255 becomes -1 and ends as 0, no assist.
    const int kind = static_cast<std::int8_t>(tactic_field::GetByte(GetGameData().tactics[static_cast<std::size_t>(tactic)], tactic_field::kComboKind));
    return kind >= 1 && kind <= 3 ? kind : 0;
}

int GetAssistBonusPercent(int tactic, int bondLevel) {
    if (GetTacticAssistKind(tactic) == 0 || bondLevel < 0 || bondLevel >= static_cast<int>(kBondBonusByLevel.size())) return 0;
    return kBondBonusByLevel[static_cast<std::size_t>(bondLevel)];
}

float GetTacticAssistFactor(int tactic, int kind, int bonus) {
    // The test against 0 keeps a tactic without assist from matching a kind of 0. A bonus of 15
    // gives 1.15.
    return GetTacticAssistKind(tactic) == kind && kind != 0 ? 1.0f + static_cast<float>(bonus) / 100.0f : 1.0f;
}
