// The battle reward formulas (see battle_rewards.h).
#include "battle/battle_rewards.h"

#include <algorithm>
#include <cstdint>

#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "rules/bushou_merit.h"
#include "rules/bushou_skills.h"
#include "rules/record_ids.h"

namespace {


constexpr int kRewardRenownKind = 1;
constexpr unsigned kRewardSlots = 10;
constexpr int kRewardOfficers = 3;
// Unit ids must lie below this, so 0 to 999 are searchable.
constexpr int kRewardNoUnit = 1000;

using u32 = std::uint32_t;

// The cast turns a negative slot into a huge value, so one comparison rejects both ends of the
// range. The null test is here too, which lets callers use `base` as soon as this returns true.
bool IsRewardSlot(const CBattleBase* base, int side, int slot) {
    return base != nullptr && (side == 0 || side == 1) && static_cast<unsigned>(slot) < kRewardSlots;
}

unsigned SlotOf(int slot) { return static_cast<unsigned>(slot); }

// One officer's pay: renown (kind 1, lowered when negative), merit and experience in abilities
// 0 and 1. Zero parts change nothing.
void PayOfficer(CBushou* officer, int renown, int merit, int experience) {
    if (officer == nullptr) return;
    if (renown > 0) (void)officer->AddRepute(kRewardRenownKind, renown);
    // SubRepute is handed the size of the loss as a positive number. Merit needs no such split:
    // gains and losses go through the same call with their sign.
    if (renown < 0) (void)officer->SubRepute(kRewardRenownKind, -renown);
    if (merit != 0) AddBushouKouseki(officer, merit, false, false, false, false, false);
    if (experience > 0) {
        ApplyAbilityExperience(officer, 0, experience, false);
        ApplyAbilityExperience(officer, 1, experience, false);
    }
}

// Officer 0 is paid as the leader throughout, 1 and 2 as his companions. A null unit gives a null
// officer, which PayOfficer ignores, so callers need not check for gaps.
CBushou* UnitOfficer(const CButai* unit, int n) {
    return unit != nullptr ? FindBushou(unit->GetBushouId(static_cast<unsigned>(n))) : nullptr;
}

// TODO mapping
bool BreakthroughDone(const CBattleBase& base) { return base.flagByte[0] == 1; }

// Capping at the largest int keeps a big unsigned amount from turning negative, and makes it
// possible to negate the result for charges without overflow.
int AsInt(u32 v) { return static_cast<int>(std::min<u32>(v, 0x7FFFFFFFu)); }

}  // namespace

CBushou* GetBattleSlotOfficer(const CBattleBase* base, int side, int slot, int officer) {
    if (!IsRewardSlot(base, side, slot) || officer < 0 || officer >= kRewardOfficers) return nullptr;
    return UnitOfficer(FindButai(base->GetSideButaiId(side, SlotOf(slot))), officer);
}

// Both outputs are -1 on failure and either pointer may be null. Slots are searched pairwise, slot
// 0 of side 0, then slot 0 of side 1, and so on.
bool FindBattleBaseSlot(const CBattleBase* base, int unitId, int* side, int* slot) {
    if (side != nullptr) *side = -1;
    if (slot != nullptr) *slot = -1;
    // A negative id must be refused here, since cleared slots hold -1 and would otherwise match.
    if (base == nullptr || static_cast<unsigned>(unitId) >= static_cast<unsigned>(kRewardNoUnit)) return false;
    for (unsigned n = 0; n < kRewardSlots; ++n) {
        for (int s = 0; s < 2; ++s) {
            if (base->GetSideButaiId(s, n) != unitId) continue;
            if (side != nullptr) *side = s;
            if (slot != nullptr) *slot = static_cast<int>(n);
            return true;
        }
    }
    return false;
}

void RewardBattleKills(CBattleBase* base, int side, int slot, int kills) {
    if (!IsRewardSlot(base, side, slot) || kills <= 0) return;
    const u32 e = static_cast<u32>(base->GetSideAmount(1 - side));
    if (e == 0) return;
    const u32 f = static_cast<u32>(std::max(base->GetTallyTotal(side, SlotOf(slot)), 0));
    const u32 k = static_cast<u32>(kills);
    // Merit is the difference between two rounded-down running totals, so rounding losses do not
    // pile up over many small calls, provided the tally total grows by the kills in between. With
    // e = 1000, f = 100 and k = 50 it is 270 - 180 = 90; the leader also gets 9 renown and 15 - 10
    // = 5 experience. The product fits 32 bits while f + k is at most 2,386,092.
    const u32 g = (f + k) * 1800u / e - f * 1800u / e;
    const u32 x = ((f + k) * 100u / e - f * 100u / e) * 100u;
    PayOfficer(GetBattleSlotOfficer(base, side, slot, 0), AsInt(g * 11u / 100u), AsInt(g), AsInt(x / 100u));
    for (int n = 1; n < kRewardOfficers; ++n)
        PayOfficer(GetBattleSlotOfficer(base, side, slot, n), AsInt((g * 50u / 100u) * 50u / 100u), AsInt(g * 50u / 100u),
                   AsInt((x / 100u) * 50u / 100u));
    (void)base->AddTallyAmount(side, SlotOf(slot), AsInt(g));
}

void ChargeBattleLosses(CBattleBase* base, int side, int slot, int losses) {
    if (!IsRewardSlot(base, side, slot) || losses <= 0) return;
    const u32 e = static_cast<u32>(base->GetSideAmount(1 - side));
    if (e == 0) return;
    const u32 f = static_cast<u32>(base->GetTallyCountC(side, SlotOf(slot)));
    const u32 k = static_cast<u32>(losses);
    // Same running difference as for kills, at half the rate: e = 1000, f = 100 and k = 50 give
    // 135 - 90 = 45. The leader loses 45 merit and 4 renown, the others 22 and 2 each.
    const u32 p = (f + k) * 1800u / e * 50u / 100u - (f * 1800u / e) * 50u / 100u;
    PayOfficer(GetBattleSlotOfficer(base, side, slot, 0), -AsInt(p * 11u / 100u), -AsInt(p), 0);
    for (int n = 1; n < kRewardOfficers; ++n)
        PayOfficer(GetBattleSlotOfficer(base, side, slot, n), -AsInt((p * 11u / 100u) * 50u / 100u), -AsInt(p * 50u / 100u), 0);
    (void)base->SubTallyAmount(side, SlotOf(slot), AsInt(p));
}

void ChargeUnitLosses(int unitId, CBattleBase* base, int losses) {
    int side = -1;
    int slot = -1;
    // Losses of a unit that stands in no slot cost nothing. Negative losses pass this test but are
    // dropped by ChargeBattleLosses.
    if (losses == 0 || !FindBattleBaseSlot(base, unitId, &side, &slot)) return;
    ChargeBattleLosses(base, side, slot, losses);
}

void RewardStructureDamage(CBattleBase* base, int side, int slot, int damage) {
    if (!IsRewardSlot(base, side, slot) || damage <= 0) return;
    const u32 e = static_cast<u32>(base->GetTallyCountA(side, SlotOf(slot))) + static_cast<u32>(base->GetTallyCountB(side, SlotOf(slot)));
    const u32 k = static_cast<u32>(damage);
    // The minimum of 1 makes every hit pay, so splitting damage matters: from a zero tally, one
    // hit of 10 earns 5 merit, ten hits of 1 earn 10.
    const u32 g = std::max<u32>(1, (e + k) * 50u / 100u - e * 50u / 100u);
    const u32 l = std::max<u32>(1, (e + k) * 2u / 100u - e * 2u / 100u);
    const u32 r = std::max<u32>(1, g * 11u / 100u);
    PayOfficer(GetBattleSlotOfficer(base, side, slot, 0), AsInt(r), AsInt(g), AsInt(l));
    for (int n = 1; n < kRewardOfficers; ++n)
        PayOfficer(GetBattleSlotOfficer(base, side, slot, n), AsInt(std::max<u32>(1, r * 50u / 100u)),
                   AsInt(std::max<u32>(1, g * 50u / 100u)), AsInt(l * 50u / 100u));
    (void)base->AddTallyAmount(side, SlotOf(slot), AsInt(g));
}

void RewardBattleBreakthrough(CBattleBase* base, int side, int slot) {
    if (!IsRewardSlot(base, side, slot)) return;
    // Either mark blocks the payment. They are only read here, so a repeat call pays again until
    // one of them is set.
    if (BreakthroughDone(*base) || base->GetTallyMark(side, SlotOf(slot)) == 1) return;
    PayOfficer(GetBattleSlotOfficer(base, side, slot, 0), 1, 10, 0);
    for (int n = 1; n < kRewardOfficers; ++n) PayOfficer(GetBattleSlotOfficer(base, side, slot, n), 0, 5, 0);
    (void)base->AddTallyAmount(side, SlotOf(slot), 10);
}

void RewardBattleVictory(CBattleBase* base, int side, int slot) {
    if (!IsRewardSlot(base, side, slot)) return;
    // The unit is looked up before its slot may be cleared below, so officers 1 and 2 of a
    // leaderless unit are still paid. Each call pays anew.
    const CButai* unit = FindButai(base->GetSideButaiId(side, SlotOf(slot)));
    CBushou* leader = UnitOfficer(unit, 0);
    if (leader != nullptr) PayOfficer(leader, 1, 10, 0);
    else if (unit != nullptr) base->butaiId[static_cast<std::size_t>(side)][SlotOf(slot)] = -1;
    for (int n = 1; n < kRewardOfficers; ++n) PayOfficer(UnitOfficer(unit, n), 1, 10, 0);
    (void)base->AddTallyAmount(side, SlotOf(slot), 10);
}

void RewardBattleWinners(CBattleBase* base) {
    if (base == nullptr) return;
    const int d0 = base->GetTaikyuu(0);
    const int d1 = base->GetTaikyuu(1);
    auto hasUnits = [base](int side) {
        for (unsigned n = 0; n < kRewardSlots; ++n)
            if (base->GetSideButaiId(side, n) >= 0) return true;
        return false;
    };
    int winner = -1;
    // Side 0 is tested first, so side 1 wins if both values are 0. If neither is 0, a side wins
    // only when it alone has units left; otherwise nobody is paid.
    if (d0 == 0) winner = 1;
    else if (d1 == 0) winner = 0;
    else if (hasUnits(0) != hasUnits(1)) winner = hasUnits(0) ? 0 : 1;
    if (winner < 0) return;
    for (unsigned n = 0; n < kRewardSlots; ++n)
        if (base->GetSideButaiId(winner, n) >= 0) RewardBattleVictory(base, winner, static_cast<int>(n));
}

void RewardBattleMission(CBattleBase* base, int unitId, int grade) {
    if (base == nullptr || grade < 1 || grade > 3) return;
    const int m = grade * 5;
    // Only the leader is paid, even when the unit holds no slot; the tally needs one. Grades 1, 2
    // and 3 give 5, 10 and 15 merit with 0, 1 and 1 renown.
    if (CBushou* leader = UnitOfficer(FindButai(unitId), 0)) PayOfficer(leader, m * 11 / 100, m, 0);
    int side = -1;
    int slot = -1;
    if (FindBattleBaseSlot(base, unitId, &side, &slot)) (void)base->AddTallyAmount(side, SlotOf(slot), m);
}

void RewardArmyUnitBattle(CButai* unit, int amount) {
    if (unit == nullptr || amount <= 0) return;
    const u32 a = static_cast<u32>(amount);
    // An amount of 100 gives the leader 50 merit, 5 renown and 2 experience, the others 25, 2 and
    // 1. An amount of 1 still gives everyone 1 merit and 1 renown, but experience only to the
    // leader. No battle base is involved, so no tally changes.
    const u32 b = std::max<u32>(1, a * 50u / 100u);
    const u32 c = std::max<u32>(1, b * 11u / 100u);
    const u32 e = std::max<u32>(1, a * 2u / 100u);
    PayOfficer(UnitOfficer(unit, 0), AsInt(c), AsInt(b), AsInt(e));
    for (int n = 1; n < kRewardOfficers; ++n)
        PayOfficer(UnitOfficer(unit, n), AsInt(std::max<u32>(1, c * 50u / 100u)), AsInt(std::max<u32>(1, b * 50u / 100u)),
                   AsInt(e * 50u / 100u));
}

void RewardArmyUnitMerit(CButai* unit, int amount) {
    if (unit == nullptr || amount <= 0) return;
    // The leader earns twice the amount and the others the amount itself: 30 gives 60 and 30.
    const u32 m = static_cast<u32>(amount) * 200u / 100u;
    PayOfficer(UnitOfficer(unit, 0), 2, AsInt(m), 0);
    for (int n = 1; n < kRewardOfficers; ++n) PayOfficer(UnitOfficer(unit, n), 1, AsInt(m * 50u / 100u), 0);
}
