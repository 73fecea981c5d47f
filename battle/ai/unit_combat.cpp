// The fighting of battle units in battle ticks (see unit_combat.h).
#include "battle/ai/unit_combat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "battle/ai/unit_ai.h"
#include "battle/ai/war_missions.h"
#include "battle/war_advice.h"
#include "battle/war_effect_slots.h"
#include "battle/war_objects.h"
#include "battle/ai/unit_morale.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/battle_rewards.h"
#include "battle/order_queue.h"
#include "battle/siege_queries.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/side_score.h"
#include "battle/tactic_use.h"
#include "battle/unit_strength.h"
#include "battle/war_field_grid.h"
#include "battle/war_helpers.h"
#include "battle/war_reach.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/heika.h"
#include "data/chikei.h"
#include "march/ground_height.h"
#include "battle/tactic_fields.h"
#include "march/battle_record_fields.h"
#include "rules/butai_values.h"
#include "rules/random.h"
#include "sound/sound_entry.h"

namespace {

namespace combat_field = battle_butai_field;

constexpr int kCombatListMax = 20;
// The most a unit standing in a gate part's cells takes off it in one strike.
constexpr int kCombatGateWhole = 5000;
// A charge's attack point reaches just past the unit's own circle; the state whose unit fights
// whatever lies in its reach.
constexpr float kCombatTouch = 0.01f;
constexpr int kCombatPointState = 18;
// How far about the unit a melee burst strikes.
constexpr float kCombatBurstReach = 840.0f;
constexpr int kCombatStatusConcealed = 1;
constexpr int kCombatBlockSkill = 19;
constexpr int kCombatStrikeSkill = 18;
constexpr int kCombatPowerSkill = 13;
// The AI states of the special strikes, and the terrain on which a unit of type 2 strikes at half.
constexpr int kCombatSpecialFirst = 16;
constexpr int kCombatSpecialLast = 22;
constexpr int kCombatHalvingTerrain = 1;
constexpr int kCombatGuardSkill = 15;
// The terrain on which the defenders of a walled stage stand under the guard skill.
constexpr int kCombatGuardTerrain = 3;
constexpr int kCombatShipSkill = 16;
constexpr int kCombatBlockEffect = 255;
constexpr int kCombatReadyEffect = 254;
constexpr int kCombatBlockSound = 828;
constexpr int kCombatReadySound = 827;
constexpr int kCombatReadyTest = 60;
constexpr int kCombatCampDefencePercent = 120;
constexpr float kCombatFriendlyCampRange = 2000.0f;
// A unit's defence on the cells of the siege works (percent).
constexpr int kCombatRampCover = 90;
constexpr int kCombatEngineCover = 50;
constexpr int kCombatWallWeaponCover = 80;
constexpr int kCombatTroopCap = 30000;
constexpr int kCombatStatCap = 65535;
// A special strike's power stays within this, so that the skill's raise that follows stays an int.
constexpr float kCombatPowerCap = 10000000.0f;

int CombatIndex(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return -1;
    const int index = combat_field::GetIndex(*unit->record);
    return index >= 0 && index < kWarUnitCount ? index : -1;
}
bool CombatHasTroops(const CWarUnit* unit) { return unit != nullptr && unit->record != nullptr && unit->record->GetTroops() > 0; }
bool CombatHoldsCamp(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr && combat_field::GetFieldState(*unit->record) == kGarrisonedState;
}
int CombatButaiId(const CWarUnit* unit) { return unit != nullptr && unit->record != nullptr ? combat_field::GetButaiId(*unit->record) : -1; }
int CombatSkill(const CWarUnit* unit, int skill) {
    const CButai* b = unit != nullptr ? unit->GetButai() : nullptr;
    return b != nullptr ? GetButaiSkillValue(b, skill) : 0;
}
const CHeika* CombatHeika(const CWarUnit* unit) {
    const int kind = GetWarUnitTroopKind(unit);
    if (kind < 0 || kind >= static_cast<int>(CHeika::kCount)) return nullptr;
    return &GetGameData().heikas[static_cast<std::size_t>(kind)];
}
int CombatHeikaClass(const CWarUnit* unit) {
    const CHeika* h = CombatHeika(unit);
    return h != nullptr ? heika_field::GetClass(*h) : -1;
}
// The terrain kind of the stage cell under the unit, -1 off the stage.
int CombatTerrainUnder(const CWarUnit* unit) {
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    const SWarCellXZ c = WorldToCell(p[0], p[2]);
    const CChikei* cell = GetStageCell(c.x, c.z);
    return cell != nullptr ? chikei_field::GetTerrainId(*cell) : -1;
}
float CombatHeight(const CWarUnit* unit) {
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    return p[1];
}
// The first of the striker's tactic statuses to favour it against the target, by the comparison
// flags of its tactic: fewer troops, more troops, lower or higher ability 1, lower or higher
// ability 2, the target of troop type 0, 1 or 2.
bool CombatFavoured(const CWarUnit* striker, const CWarUnit* target) {
    const CBattleButai* a = striker->record;
    const CBattleButai* t = target->record;
    const int type = CombatHeikaClass(target);
    const bool holds[9] = {
        a->GetTroops() < t->GetTroops(), a->GetTroops() > t->GetTroops(),
        GetWarUnitAbility1(a) < GetWarUnitAbility1(t), GetWarUnitAbility1(a) > GetWarUnitAbility1(t),
        GetWarUnitAbility2(a) < GetWarUnitAbility2(t), GetWarUnitAbility2(a) > GetWarUnitAbility2(t),
        type == 0, type == 1, type == 2,
    };
    for (unsigned n = 0; n < combat_field::kTactics; ++n) {
        const CTactics* tactic = GetUsableTacticRecord(combat_field::GetTacticId(*a, n));
        if (tactic == nullptr || combat_field::GetTacticRemaining(*a, n) <= 0) continue;
        for (int f = 0; f < 9; ++f)
            if (tactic_field::GetComparisonFlag(*tactic, f) && holds[f]) return true;
    }
    return false;
}
bool CombatShoots(const CWarUnit* unit) {
    const CHeika* h = CombatHeika(unit);
    return h != nullptr && heika_field::IsRanged(*h);
}
// The full strike cooldown of the troop kind (clock frames, at most 30000).
int CombatKindCooldown(const CWarUnit* unit) {
    const CHeika* h = CombatHeika(unit);
    return h != nullptr ? heika_field::GetStrikeCooldown(*h) : 0;
}
int CombatShipKind(const CWarUnit* unit) { return unit != nullptr && unit->record != nullptr ? unit->record->GetKindId3() : -1; }

// Reports what the unit's strikes did in the battle base: kills for the striker, losses for the
// struck, each capped.
void CombatBookMerit(const CWarUnit* striker, const CWarUnit* struck, int loss) {
    CBattleBase* base = GetCurrentBattleBase();
    if (base == nullptr || loss <= 0) return;
    int side = -1;
    int slot = -1;
    if (FindBattleBaseSlot(base, CombatButaiId(striker), &side, &slot)) {
        RewardBattleKills(base, side, slot, loss);
        battle_base_field::AddKills(*base, side, static_cast<unsigned>(slot), loss);
    }
    if (FindBattleBaseSlot(base, CombatButaiId(struck), &side, &slot)) {
        ChargeBattleLosses(base, side, slot, loss);
        const int total = battle_base_field::GetLosses(*base, side, static_cast<unsigned>(slot)) + loss;
        battle_base_field::SetLosses(*base, side, static_cast<unsigned>(slot), std::min(total, kCombatStatCap));
    }
}

// The cue effects stand at the unit's feet at their own size.
void CombatCueEffect(CWarUnit* unit, int kind) {
    if (CWarEffectSlots* slots = GetWarEffectSlots(); slots != nullptr && unit != nullptr) slots->StartUnitEffect(0.0f, kind, unit, 1.0f, true);
}

void CombatBlockedCue(CWarUnit* target) {
    CombatCueEffect(target, kCombatBlockEffect);
    float p[3];
    GetWarUnitRecordPosition(target, p);
    (void)PlaySe3D(kCombatBlockSound, p[0], p[1], p[2], nullptr, target->viewFade);
}

// A camp hit waits its full time again before it mends.
void CombatCampHit(int camp) {
    if (camp >= 0 && camp < kBattleCamps) battle_field::SetCampTimer(GetBattleRecord(), static_cast<unsigned>(camp), 0);
}

bool CombatUnitStance(int state) {
    if (state == kAiSkirmish || state == kAiEngage || state == kAiClash || (state >= 18 && state <= 22)) return true;
    return IsBattleStageKind27() && (state == kAiMove || state == kAiGotoCell || state == kAiChase);
}
bool CombatPlaceStance(int state) { return state == kAiAssaultPlace || (state >= 17 && state <= 22); }

}  // namespace

// The near test of the field: within the radii and 200, on heights within reach of each other
// (a unit on a wall's walk and one at its foot strike each other from afar).
bool IsNearWithClearLine(const CWarUnit* a, const CWarUnit* b) { return AreUnitsNear(a, b); }

int GetWarUnitSiegeDefence(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? std::max(GetWarUnitDefence(unit->record), 1) : 1;
}

int GetEncirclementDrainRate(int closeAttackers) {
    if (closeAttackers == 2) return 300;
    if (closeAttackers == 3) return 400;
    return closeAttackers >= 5 ? 500 : 0;
}

void CWarUnit::ClearStrikeLists() {
    struckFollowTarget = 0;
    for (unsigned n = 0; record != nullptr && n < combat_field::kOrders; ++n) {
        const BattleButaiTrack* order = combat_field::GetOrder(*record, n);
        if (order == nullptr || battle_order_field::GetKind(*order) != kAiFollow) continue;
        const int followed = battle_order_field::GetTargetUnit(*order);
        for (const CWarUnit* s : struckUnits) {
            if (s == nullptr) break;
            if (CombatIndex(s) == followed) struckFollowTarget = 1;
        }
    }
    struckUnits.fill(nullptr);
    attackers.fill(SWarAttacker{});
    lastStruckPlace = -1;
    struckPlaces.fill(0);
    struckWeapons.fill(0);
}

void CWarUnit::BeginCombatTick() {
    if (!CombatHasTroops(this) || subUnitCount == 0) return;
    combat_field::SetStrikeCooldown(*record, std::max(combat_field::GetStrikeCooldown(*record) - kWarCombatTick, 0));
    combat_field::SetAttackInterval(*record, std::max(combat_field::GetAttackInterval(*record) - 1, 0));
    if (combat_field::GetAttackInterval(*record) != 0) return;
    ClearStrikeLists();
}

int CWarUnit::ChooseStrike(CWarUnit** outTarget, int testValue) const {
    CWarUnit* target = GetCurrentOrderTargetUnit(this);
    if (outTarget != nullptr) *outTarget = target;
    if (record == nullptr) return 0;
    const int cooldown = combat_field::GetStrikeCooldown(*record);
    if (cooldown != 0 && (testValue == 0 || testValue < cooldown || testValue - 4 >= cooldown)) {
        if (combat_field::GetStrikeTarget(*record) != CombatIndex(target) || target == nullptr) return 0;
    }
    if (target == nullptr || target->record == nullptr || CombatHoldsCamp(this) || CombatHoldsCamp(target)) return 0;
    if (HasEffectClass3(record)) return 0;
    const int mine = CombatHeikaClass(this);
    const int theirs = CombatHeikaClass(target);
    if (IsBattleStageKind27()) {
        const int ship = CombatShipKind(this);
        const bool close = IsNearWithClearLine(this, target);
        if (ship == 22 || ship == 25) return close ? 0 : 1;
        if (ship == 23 || ship == 24) return close ? 1 : 0;
        return 0;
    }
    const bool alike = mine >= 0 && mine == theirs;
    if (mine >= 0 && theirs >= 0 && ((mine == 0 && theirs == 1) || (mine == 1 && theirs == 2) || (mine == 2 && theirs == 0))) return 1;
    if (HasEffectClass2(record) || (alike && HasEffectClass1(record))) return 1;
    if (alike && CombatSkill(this, kCombatStrikeSkill) > 0) return 2;
    return 0;
}

void CWarUnit::UpdateStrikeReadiness(int kind) {
    if (record == nullptr) return;
    if (kind == 0) {
        combat_field::SetStrikeTarget(*record, -1);
        if (ChooseStrike(nullptr, kCombatReadyTest) != 0) {
            CombatCueEffect(this, kCombatReadyEffect);
            float p[3];
            GetWarUnitRecordPosition(this, p);
            (void)PlaySe3D(kCombatReadySound, p[0], p[1], p[2]);
        }
        return;
    }
    if (combat_field::GetStrikeCooldown(*record) != 0) {
        combat_field::SetStrikeTarget(*record, -1);
        return;
    }
    combat_field::SetStrikeCooldown(*record, CombatKindCooldown(this));
    const CWarUnit* target = GetCurrentOrderTargetUnit(this);
    const int ship = CombatShipKind(this);
    const bool close = target != nullptr && IsNearWithClearLine(this, target);
    const bool marks = ((ship == 22 || ship == 25) && !close) || ((ship == 23 || ship == 24) && close);
    const int k = CombatSkill(this, kCombatShipSkill);
    if (IsBattleStageKind27() && marks && k > 0 && RollBattleChance(8 * k + 28, CombatIndex(this), 0, 0))
        combat_field::SetStrikeTarget(*record, CombatIndex(target));
}

int CWarUnit::GetAttackPower(const CWarUnit* target, bool close, int kind) const {
    if (CombatButaiId(this) < 0 || CombatButaiId(target) < 0) return 0;
    int p = GetWarUnitAttack(record) * 100;
    if (kind != 0) {
        const float mult = kind == 2 ? static_cast<float>(8 * CombatSkill(this, kCombatStrikeSkill) + 28) * 0.01f : 1.0f;
        const int s0 = GetWarUnitAbility0(record);
        const int s1 = GetWarUnitAbility1(record);
        if (s0 == 0) return 0;
        const float raised = static_cast<float>(p) * static_cast<float>(s1) * mult * 300.0f / static_cast<float>(s0 * 100);
        p = static_cast<int>(std::min(raised, kCombatPowerCap));
    }
    // A unit of type 2 strikes a unit on terrain 1 at half the usual share.
    p = CombatTerrainUnder(target) == kCombatHalvingTerrain && IsHeikaType2(GetWarUnitTroopKind(this)) ? p / 4 : p / 2;
    if (CombatHoldsCamp(this)) p = CombatShoots(this) ? p * 70 / 100 : p * 6300 / 10000;
    if (!close) {
        // Shooting down over a slope between the two.
        const int state = GetOrderKind(this, 0);
        if ((state < kCombatSpecialFirst || state > kCombatSpecialLast) && CombatTerrainUnder(target) >= 0 && LineCrossesSlope(this, target) &&
            CombatHeight(this) > CombatHeight(target))
            p = p * 50 / 100;
        const int troopKind = GetWarUnitTroopKind(this);
        if (troopKind == 23 || troopKind == 24) p = p * 50 / 100;
    }
    if (const int k = CombatSkill(this, kCombatPowerSkill); k > 0) p = static_cast<int>(static_cast<long long>(p) * (k + 23) * 5 / 100);
    if (CombatFavoured(this, target)) p = p * 120 / 100;
    if (const CHeika* h = CombatHeika(this); kind != 0 && h != nullptr && heika_field::GetStrikeEffect(*h) == 0) p = p * 120 / 100;
    // A unit striking every tick strikes weaker.
    if (HasFastStrikeStatus(this)) p = p * 70 / 100;
    return p;
}

// The cover the siege works on a unit's cell give it, as a percent of its defence: a wall ramp of
// its side under it, then a gate ram, a volley weapon or a thrower of its side on the cell, then a
// fixed weapon of the walls; 100 on open ground.
int SiegeCoverPercent(const CWarUnit* unit) {
    const CWarHeikiManager* works = GetWarHeikiManager();
    if (works == nullptr || unit->record == nullptr) return 100;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    const SWarCellXZ c = WorldToCell(p[0], p[2]);
    const int side = unit->side;
    if (works->FindWallRampByFootprint(c.x, c.z, side) >= 0) return kCombatRampCover;
    if (works->FindGateRamAt(c.x, c.z, side, nullptr) || works->IsVolleyWeaponAt(c.x, c.z, side) || works->FindThrowerAt(c.x, c.z, side, nullptr))
        return kCombatEngineCover;
    if (works->IsFixedWeaponAt(c.x, c.z)) return kCombatWallWeaponCover;
    return 100;
}

int CWarUnit::GetDefence() const {
    // A struck unit stands by its troop value (value type 5): the worth of its troop kind with
    // the tactics, formation and skill raises of that value.
    int d = GetWarUnitTroopValue(record) * 100;
    if (GetOrderKind(this, 0) == kAiBuild) d = d * 50 / 100;
    d = d * SiegeCoverPercent(this) / 100;
    bool inCamp = false;
    if (CombatHoldsCamp(this)) {
        d = d * kCombatCampDefencePercent / 100;
        inCamp = true;
    } else {
        float dist = 0.0f;
        if (FindNearestOwnCamp(this, false, &dist) >= 0 && dist < kCombatFriendlyCampRange) d = d * 110 / 100;
    }
    // The guard skill holds a camp, or the defenders' walls on a walled stage.
    const bool onWalls = (IsBattleStageKindBelow16() || IsBattleStageKind28()) && side == 0 && CombatTerrainUnder(this) == kCombatGuardTerrain;
    const int k = CombatSkill(this, kCombatGuardSkill);
    if (k > 0 && (inCamp || onWalls)) d = d * (k + 23) * 5 / 100;
    return std::max(d, 1);
}

int CWarUnit::GetSiegePower() const {
    // The siege work reads the unit's second strength value (value type 4), not its attack.
    int p = GetWarUnitValue(record, kWarValueDefence) * 100;
    if (const int k = CombatSkill(this, kCombatPowerSkill); k > 0) p = p * (k + 23) * 5 / 100;
    return p;
}

int CWarUnit::AddAttacker(CWarUnit* attacker, bool close, int loss) {
    for (std::size_t n = 0; n < attackers.size(); ++n) {
        if (attackers[n].unit == attacker) return static_cast<int>(n);
        if (attackers[n].unit == nullptr) {
            attackers[n] = SWarAttacker{attacker, loss, static_cast<std::uint8_t>(close ? 1 : 0)};
            return static_cast<int>(n);
        }
    }
    return -1;
}

void CWarUnit::StrikeUnit(CWarUnit* target, int shares, int kind) {
    if (target == nullptr || target->record == nullptr || record == nullptr || shares < 1) return;
    const bool close = IsNearWithClearLine(this, target);
    std::size_t free = 0;
    while (free < kContacts && struckUnits[free] != nullptr) ++free;
    if (free >= kContacts) return;
    struckUnits[free] = target;
    if (CWarAdvice* advice = GetWarAdvice()) advice->OnUnitStruck(target);
    const bool special = kind != 0;
    bool blocked = false;
    if (kind != 0) {
        const int s = CombatSkill(target, kCombatBlockSkill);
        if (s > 0 && DrawBattleRandom(100, 2, CombatIndex(target), 0, 0) < 8 * s + 28) {
            kind = 0;
            blocked = true;
        }
    }
    const int power = GetAttackPower(target, close, kind);
    const int defence = target->GetDefence();
    const float base = static_cast<float>((shares - 1 + power) / shares) / static_cast<float>(defence);
    const int m = std::min(target->record->GetThirdCount(), ScoreWarUnit(target));
    int g = 100;
    if (m != 0) {
        g = 30;
        target->moraleHeld = 1;
    }
    target->wasStruck = 1;
    const int loss = static_cast<int>(static_cast<float>(g) * base * 0.01f * 84.0f * 0.01f + 0.999988f);
    const int troops = target->GetButai() != nullptr ? std::max(target->record->GetTroops(), kWarMoraleTroopFloor) : kWarMoraleTroopFloor;
    // The struck unit's low morale softens the blow, unless the striker's status lets nothing
    // soften it; a status of the struck unit may keep all its morale.
    const bool unrelieved = HasNoMoraleReliefStatus(this);
    float morale = base * 100.0f * 0.01f * 5000.0f / static_cast<float>(troops);
    morale = (100.0f - (unrelieved ? 0.0f : GetWarUnitMoralePenalty(target))) * morale * 0.01f;
    if (HasNoMoraleDamageStatus(target)) morale = 0.0f;
    // An ordinary strike's loss is a melee loss, a blocked one books none; a special strike's,
    // and any strike of an unrelieved striker, is a strike loss.
    if (kind == 0 && !unrelieved) {
        if (blocked) {
            target->strikeBlocked = 1;
            CombatBlockedCue(target);
        } else {
            target->meleeLoss += loss;
        }
    } else {
        target->strikeLoss += loss;
        if (kind != 0 || blocked) CombatBlockedCue(target);
    }
    if (IsBattleStageKind27() && close) target->struckOnStage27 = 1;
    if (morale > 0.0f) {
        const int hit = static_cast<int>(morale);
        target->moraleHitFlags |= 1;
        target->moraleHitSum += hit;
        if (close)
            target->closeMoraleHitSum += hit;
        else
            target->largestFarMoraleHit = std::max(target->largestFarMoraleHit, hit);
    }
    const int booked = blocked && kind == 0 && !unrelieved ? 0 : loss;
    (void)target->AddAttacker(this, close, booked);
    if (target->meleeLoss + target->strikeLoss >= std::min(target->record->GetTroops(), kCombatTroopCap) && target->lastAttacker == nullptr)
        target->lastAttacker = this;
    if (special) {
        const CHeika* h = CombatHeika(this);
        const int effect = h != nullptr ? heika_field::GetStrikeEffect(*h) : 0;
        if (effect == 1 && combat_field::GetRoutTimer(*record) == 0) (void)record->RaiseThirdCount(500, ScoreWarUnit(this));
        if (effect == 2) (void)SubWarUnitMorale(target, 500);
    }
    CombatBookMerit(this, target, booked);
    strikeCuePending = 1;
    combat_field::SetIdleCounter(*record, 0);
    combat_field::SetIdleCounter(*target->record, 0);
    if (combat_field::GetFieldState(*record) == kCombatStatusConcealed) combat_field::SetFieldState(*record, 0);
    // A camp fought over through its holders starts again on its wait for repair.
    for (const CWarUnit* u : {static_cast<const CWarUnit*>(this), static_cast<const CWarUnit*>(target)}) {
        int held = -1;
        if (CombatHoldsCamp(u) && FindCampOfUnit(u, &held)) CombatCampHit(held);
    }
    if (!IsHeikaType4(GetWarUnitTroopKind(this))) combat_field::SetStrikeRecovery(*record, kWarStrikeRecovery);
}

void CWarUnit::ResolveAttacks(std::array<int, 8>& campDamage, std::array<int, 4>& gateDamage, std::array<int, 25>& weaponDamage) {
    if (subUnitCount == 0 || !CombatHasTroops(this) || detourActive != 0) return;
    CWarUnit* first = nullptr;
    const int strike = ChooseStrike(&first, 0);
    UpdateStrikeReadiness(strike);
    bool strikeOnly = false;
    if (combat_field::GetAttackInterval(*record) != 0) {
        // Waiting to strike again, the unit keeps its count of ticks in the fight.
        if (strike == 0) return;
        strikeOnly = true;
    }
    const int state = GetOrderKind(this, 0);
    bool unitStance = CombatUnitStance(state);
    bool placeStance = CombatPlaceStance(state);
    const float reach = GetWarUnitReach(this);
    // The attack points of the unit's statuses, slot by slot: a charge strikes whatever it touches
    // (its first moving status only); a ranged volley, for a shooting unit that no enemy touches,
    // whatever lies within its reach, in place of the melee burst of the same status, which
    // strikes whatever stands within 840 about it. A unit in state 18 strikes whatever lies within
    // its reach. Every point fights units and places alike.
    struct SAttackPoint {
        float reach;
        bool close;
    };
    std::array<SAttackPoint, combat_field::kTactics + 2> points{};
    int pointCount = 0;
    const auto addPoint = [&](float pointReach, bool close) { points[static_cast<std::size_t>(pointCount++)] = {pointReach, close}; };
    bool charged = false;
    const bool shoots = CombatShoots(this);
    for (unsigned n = 0; n < combat_field::kTactics; ++n) {
        const CTactics* t = GetRunningStatusTactic(*record, n);
        if (t == nullptr) continue;
        if (!charged && tactic_field::GetFlag(*t, tactic_field::kFacingFlag)) {
            addPoint(radius + kCombatTouch, true);
            charged = true;
        }
        if (t->statusFlags.rangedVolley && shoots && FindWeakestTouchingEnemy(this) == nullptr)
            addPoint(reach, false);
        else if (t->statusFlags.meleeBurst)
            addPoint(kCombatBurstReach, true);
    }
    if (state == kCombatPointState) addPoint(reach, false);
    if (pointCount > 0) unitStance = placeStance = true;
    // The camp whose holders the unit fights.
    int camp = -1;
    if (!strikeOnly && (state < 16 || state > 22)) {
        const int place = GetCurrentOrderCamp(this);
        if (place >= 0 && place < kBattleCamps) {
            camp = place;
        } else if (const CWarUnit* t = GetCurrentOrderTargetUnit(this); t != nullptr && CombatHoldsCamp(t)) {
            int held = -1;
            if (FindCampOfUnit(t, &held)) camp = held;
        }
    }
    std::array<CWarUnit*, kCombatListMax> strikes{};
    std::array<CWarUnit*, kCombatListMax> holders{};
    int strikeCount = 0;
    int holderCount = 0;
    const CWarUnit* target = GetCurrentOrderTargetUnit(this);
    for (SWarContact* c : enemiesNear) {
        if (c == nullptr) break;
        CWarUnit* e = c->unit;
        if (e == nullptr || !CombatHasTroops(e) || (strikeOnly && e != first)) continue;
        if (!CombatHoldsCamp(e) && pointCount > 0) {
            // Struck once for every attack point that reaches it.
            for (int k = 0; k < pointCount; ++k) {
                const SAttackPoint& point = points[static_cast<std::size_t>(k)];
                if (CanEngageUnit(this, e, point.close, point.reach) && strikeCount < kCombatListMax)
                    strikes[static_cast<std::size_t>(strikeCount++)] = e;
            }
        } else if (!CombatHoldsCamp(e)) {
            const bool inReach = CanEngageUnit(this, e, false, reach) || IsNearWithClearLine(this, e);
            if ((e == target || (strikeOnly && e == first)) && inReach && strikeCount < kCombatListMax)
                strikes[static_cast<std::size_t>(strikeCount++)] = e;
        } else if (camp >= 0 && IsWarUnitInCampArea(e, camp) && CanReachCamp(this, camp) && holderCount < kCombatListMax) {
            holders[static_cast<std::size_t>(holderCount++)] = e;
        }
    }
    if (unitStance) {
        for (int n = 0; n < strikeCount; ++n) {
            CWarUnit* t = strikes[static_cast<std::size_t>(n)];
            if (!strikeOnly) StrikeUnit(t, 1, 0);
            if (t == first && strike != 0) StrikeUnit(t, 1, strike);
        }
    }
    for (int n = 0; n < holderCount; ++n) StrikeUnit(holders[static_cast<std::size_t>(n)], holderCount, 0);
    if (holderCount > 0) {
        if (CWarAdvice* advice = GetWarAdvice()) advice->OnCampStruck(camp);
    }
    // The places the unit strikes: its order's camp when no unit holds it, its order's gate
    // part while the gate stands, and its order's siege weapon of the other side, each within
    // reach.
    if (!strikeOnly && placeStance) {
        const int place = GetCurrentOrderCamp(this);
        const BattleButaiTrack* order = battle_butai_field::GetOrder(*record, 0);
        const int weapon = order != nullptr ? battle_order_field::GetTargetSiegeRow(*order) : -1;
        CWarGateManager* gates = GetWarGateManager();
        const CWarHeikiManager* weapons = GetWarHeikiManager();
        std::array<bool, kBattleCamps> camps{};
        std::array<bool, CWarGateManager::kParts> parts{};
        std::array<bool, CWarHeikiManager::kEntries> rows{};
        const auto standing = [](int c) { return !HasGarrisonInCamp(c) && GetCampDurability(c) > 0; };
        if (pointCount == 0) {
            if (place >= 0 && place < kBattleCamps) camps[static_cast<std::size_t>(place)] = standing(place) && CanReachCamp(this, place);
            const int part = place - kBattleCamps;
            if (gates != nullptr && part >= 0 && part < CWarGateManager::kParts)
                parts[static_cast<std::size_t>(part)] = gates->GetDurability(part) > 0 && IsWarUnitAtGatePart(this, part);
            if (weapons != nullptr && weapon >= 0 && weapon < CWarHeikiManager::kEntries)
                rows[static_cast<std::size_t>(weapon)] = IsSiegeWeaponEnemyOf(this, weapon) && weapons->GetDurability(weapon) > 0 && weapons->IsUnitInReach(this, weapon);
        } else {
            // Every place of the other side within any point's reach: camps not the unit's side's
            // own, the gate for the besiegers, the other side's weapons.
            float at[3];
            GetWarUnitRecordPosition(this, at);
            for (int k = 0; k < pointCount; ++k) {
                const SAttackPoint& point = points[static_cast<std::size_t>(k)];
                for (int c = 0; c < kBattleCamps; ++c) {
                    const int campState = GetCampState(c);
                    const bool own = (side == 0 && campState == 1) || (side == 1 && campState == 2) || campState == 3;
                    if (!own && standing(c) && CanReachCampWith(this, point.close, point.reach, c)) camps[static_cast<std::size_t>(c)] = true;
                }
                for (int j = 0; gates != nullptr && side == 1 && j < CWarGateManager::kParts; ++j) {
                    const bool within = point.close ? IsWarUnitTouchingGatePart(this, j) : IsWarUnitAtGatePart(this, j);
                    if (gates->GetDurability(j) > 0 && within) parts[static_cast<std::size_t>(j)] = true;
                }
                for (int w = 0; weapons != nullptr && w < CWarHeikiManager::kEntries; ++w) {
                    if (IsSiegeWeaponEnemyOf(this, w) && weapons->GetDurability(w) > 0 && weapons->IsPointInReach(w, at[0], at[2], point.reach))
                        rows[static_cast<std::size_t>(w)] = true;
                }
            }
        }
        const auto any = [](const auto& marks) { return std::find(marks.begin(), marks.end(), true) != marks.end(); };
        const bool campMarked = any(camps);
        const bool gateMarked = any(parts);
        const bool weaponMarked = any(rows);
        if (campMarked || gateMarked || weaponMarked) {
            const int r = SeededRandom(100, 1, GetWarClock(), 7, CombatIndex(this), 0, 0);
            const int dealt = static_cast<int>(static_cast<float>(r) * 0.01f + static_cast<float>(GetSiegePower()) / 10000.0f * 667.0f * 0.01f);
            const auto book = [this](int damage) {
                if (CBattleBase* base = GetCurrentBattleBase(); base != nullptr) {
                    int side = -1;
                    int slot = -1;
                    if (FindBattleBaseSlot(base, CombatButaiId(this), &side, &slot)) RewardStructureDamage(base, side, slot, damage);
                }
                placeCuePending = 1;
            };
            for (int c = 0; c < kBattleCamps; ++c) {
                if (!camps[static_cast<std::size_t>(c)]) continue;
                campDamage[static_cast<std::size_t>(c)] += dealt;
                CombatCampHit(c);
                book(dealt);
                lastStruckPlace = c;
                struckPlaces[static_cast<std::size_t>(c)] = 1;
                NotifyMissionsCampStruck(c, this);
                if (CWarAdvice* advice = GetWarAdvice()) advice->OnCampStruck(c);
            }
            for (int j = 0; j < CWarGateManager::kParts; ++j) {
                if (!parts[static_cast<std::size_t>(j)]) continue;
                // A unit standing in the gate's own cells breaks what is left of it at once.
                const int damage = IsUnitOnGatePart(this, j) ? std::min(gates->GetDurability(j), kCombatGateWhole) : dealt;
                gateDamage[static_cast<std::size_t>(j)] += damage;
                book(damage);
                lastStruckPlace = kBattleCamps + j;
                struckPlaces[static_cast<std::size_t>(kBattleCamps + j)] = 1;
                if (CWarAdvice* advice = GetWarAdvice()) advice->OnGateStruck();
            }
            for (int w = 0; w < CWarHeikiManager::kEntries; ++w) {
                if (!rows[static_cast<std::size_t>(w)]) continue;
                weaponDamage[static_cast<std::size_t>(w)] += dealt;
                book(dealt);
                struckWeapons[static_cast<std::size_t>(w)] = 1;
            }
        }
    }
    engagedTicks = unitStance ? engagedTicks + 1 : 0;
}

void CWarUnit::ApplyTickLosses(bool drain, bool keepOne) {
    if (subUnitCount == 0 || record == nullptr) return;
    int close = 0;
    for (const SWarAttacker& a : attackers)
        if (a.unit != nullptr && a.close != 0) ++close;
    int drainLoss = 0;
    if (drain && encircled != 0) {
        const int rate = GetEncirclementDrainRate(close);
        drainLoss = (100 - static_cast<int>(GetWarUnitMoralePenalty(this))) * (kWarCombatTick * rate / 60) / 100;
    }
    int loss = meleeLoss + strikeLoss;
    const int troops = record->GetTroops();
    if (keepOne && loss >= troops - 1) loss = std::max(troops - 1, 0);
    const int taken = std::min(loss, troops);
    (void)record->SubTroops(taken);
    // The wounded grow by what was taken, not by what was asked.
    (void)record->AddWounded(3 * taken / 4);
    combat_field::PushLossHistory(*record, loss);
    shownLoss += strikeLoss;
    if (loss > 0) tookLoss = 1;
    meleeLoss = 0;
    strikeLoss = 0;
    (void)SubWarUnitMorale(this, moraleHitSum);
    moraleHitSum = 0;
    moraleHitFlags = 0;
    (void)SubWarUnitMorale(this, drainLoss);
    closeMoraleHitSum = 0;
    largestFarMoraleHit = 0;
}

void CWarUnit::ApplyPendingLosses() {
    if (record == nullptr) return;
    bool applied = false;
    if (pendingTroopLoss > 0 || pendingWounded > 0) {
        (void)record->SubTroops(std::max(pendingTroopLoss, 0));
        (void)record->AddWounded(std::max(pendingWounded, 0));
        applied = true;
    }
    if (pendingMoraleLoss > 0) {
        (void)SubWarUnitMorale(this, pendingMoraleLoss);
        applied = true;
    }
    if (applied && pendingTroopLoss > 0) ChargeUnitLosses(CombatButaiId(this), GetCurrentBattleBase(), pendingTroopLoss);
    pendingTroopLoss = 0;
    pendingWounded = 0;
    pendingMoraleLoss = 0;
}

void CWarUnit::RecordEngagements() const {
    CWarField* root = GetWarField();
    const int me = CombatIndex(this);
    if (root == nullptr || me < 0 || me >= kWarUnitCount) return;
    for (const SWarAttacker& a : attackers) {
        const int other = CombatIndex(a.unit);
        if (a.unit != nullptr && other >= 0 && other < kWarUnitCount)
            root->engagements[static_cast<std::size_t>(me)][static_cast<std::size_t>(other)] = 1;
    }
}
