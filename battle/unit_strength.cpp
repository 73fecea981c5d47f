// A battle unit's fighting values (see unit_strength.h).
#include "battle/unit_strength.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/tactic_fields.h"
#include "battle/war_field_grid.h"
#include "battle/war_formations.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "rules/bushou_skills.h"
#include "rules/butai_values.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "rules/stratagem_rules.h"
#include "rules/town.h"

namespace {

namespace ubf = battle_butai_field;

// Works out what a battle unit is worth in a fight and how far it moves in one update, from its
// battle record, its unit record and the tactics in the record's slots. The effect tests, the
// modifier sums and the speed all look a slot up through StrengthSlotTactic, so an empty slot is
// skipped the same way everywhere. GetWarUnitValue builds the values, and the named getters only
// pass it a type. Nothing is stored here: each call reads the current records, so a result holds
// only until they change.
constexpr int kStrengthTactics = 300;
constexpr int kStrengthUnits = 1000;
constexpr int kStrengthSpeedCap = 250;
constexpr int kStrengthTroopKinds = 40;
constexpr int kStrengthFormationBonus = 50;
constexpr int kStrengthRampageBonus = 50;
constexpr int kStrengthTownBonus = 50;
constexpr int kStrengthSkillPower = 11;
constexpr int kStrengthSkillPace = 10;
constexpr int kStrengthSmallUnit = 3000;
constexpr int kStrengthHillTech = 27;
constexpr int kStrengthFacilitySlow = 15;
constexpr int kStrengthFacilityFast = 16;
constexpr int kStrengthCities = 60;

// The tactic of slot n while it counts; null otherwise.
const CTactics* StrengthSlotTactic(const CBattleButai& record, unsigned n) {
    const int id = ubf::GetTacticId(record, n);
    if (id < 0 || id >= kStrengthTactics) return nullptr;
    const CTactics& t = GetGameData().tactics[static_cast<std::size_t>(id)];
    // An index in range is not enough: an entry whose own id is 300 or more counts as an empty
    // slot.
    return t.id < kStrengthTactics ? &t : nullptr;
}

// Walks the slots in order and stops at the first tactic that passes the test, so the answer tells
// that some tactic has the effect, not how many do.
template <typename Test>
bool AnyTacticEffect(const CBattleButai* record, Test&& test) {
    if (record == nullptr) return false;
    for (unsigned n = 0; n < ubf::kTactics; ++n)
        if (const CTactics* t = StrengthSlotTactic(*record, n); t != nullptr && test(*t)) return true;
    return false;
}

int TacticParam(const CTactics& t, tactic_field::Byte b) { return t.param[b]; }
// The byte is read as signed and then held within 100 either way: a stored 236 gives -20, and a
// stored 128 gives -128, which becomes -100.
int TacticModifier(const CTactics& t, tactic_field::Byte b) { return std::clamp<int>(static_cast<std::int8_t>(t.param[b]), -100, 100); }
// A selector byte above 3 becomes -1, which matches none of the selectors 0 to 3, so neither level
// nor ability scales such a tactic.
int TacticSelector(const CTactics& t) { return t.param[tactic_field::kScalingSelector] <= 3 ? t.param[tactic_field::kScalingSelector] : -1; }

const CButai* StrengthUnitOf(const CBattleButai* record) { return record != nullptr ? record->GetButai() : nullptr; }

// The highest value of the skill among the unit's three officers.
int StrengthBestSkill(const CButai* unit, int skill) {
    if (unit == nullptr) return 0;
    // Starting from 0 makes a unit without the skill answer 0, which the callers take as no bonus.
    int best = 0;
    for (unsigned n = 0; n < 3; ++n) best = std::max(best, GetBushouSkillValue(FindBushou(unit->GetBushouId(n)), skill));
    return best;
}

// A unit flagged as in formation gains nothing until its wait is 0. The attack, defence and troop
// bonuses and the shared pace all hang on this test.
bool HoldsFormation(const CBattleButai& record) { return ubf::GetFormationFlag(record) != 0 && ubf::GetFormationWait(record) == 0; }

int TroopSpeed(int kind) {
    // An unknown troop kind yields 0 instead of reading outside the table.
    if (kind < 0 || kind >= kStrengthTroopKinds) return 0;
    return std::min<int>(GetGameData().heikas[static_cast<std::size_t>(kind)].codeD, kStrengthSpeedCap);
}

}  // namespace

bool HasBlocksOrdersEffect(const CBattleButai* record) { return AnyTacticEffect(record, [](const CTactics& t) { return TacticParam(t, tactic_field::kBlocksOrders) != 0; }); }
bool HasHoldsUnitEffect(const CBattleButai* record) { return AnyTacticEffect(record, [](const CTactics& t) { return TacticParam(t, tactic_field::kHoldsUnit) != 0; }); }
bool HasEffectFlagA(const CBattleButai* record) { return AnyTacticEffect(record, [](const CTactics& t) { return TacticParam(t, tactic_field::kFlagA) != 0; }); }
bool HasEffectFlagB(const CBattleButai* record) { return AnyTacticEffect(record, [](const CTactics& t) { return TacticParam(t, tactic_field::kFlagB) != 0; }); }
bool HasEffectFlagC(const CBattleButai* record) { return AnyTacticEffect(record, [](const CTactics& t) { return TacticParam(t, tactic_field::kFlagC) != 0; }); }
bool HasEffectFlagD(const CBattleButai* record) { return AnyTacticEffect(record, [](const CTactics& t) { return TacticParam(t, tactic_field::kFlagD) != 0; }); }
// A tactic has one effect class, but tactics in different slots can make two or all three class
// tests true at once.
bool HasEffectClass1(const CBattleButai* record) { return AnyTacticEffect(record, [](const CTactics& t) { return TacticParam(t, tactic_field::kEffectClass) == 1; }); }
bool HasEffectClass2(const CBattleButai* record) { return AnyTacticEffect(record, [](const CTactics& t) { return TacticParam(t, tactic_field::kEffectClass) == 2; }); }
bool HasEffectClass3(const CBattleButai* record) { return AnyTacticEffect(record, [](const CTactics& t) { return TacticParam(t, tactic_field::kEffectClass) == 3; }); }

float GetTacticLevelFactor(int tactic, int selector, int level) {
    // An unknown tactic gives the neutral factor, so the result can be multiplied in without a
    // check. A tactic of selector 1 at level 50 gives 1.5 when asked for selector 1 and 1.0 for
    // the others.
    if (tactic < 0 || tactic >= kStrengthTactics) return 1.0f;
    if (TacticSelector(GetGameData().tactics[static_cast<std::size_t>(tactic)]) != selector) return 1.0f;
    return static_cast<float>(level) / 100.0f + 1.0f;
}

float GetTacticAbilityFactor(int tactic, const CWarUnit* user, const CWarUnit* target) {
    if (tactic < 0 || tactic >= kStrengthTactics || user == nullptr || target == nullptr) return 1.0f;
    // Only selectors 0 and 1 compare officers; a tactic of selector 2 or 3 keeps the factor 1.0.
    const int selector = TacticSelector(GetGameData().tactics[static_cast<std::size_t>(tactic)]);
    int d = 0;
    if (selector == 0) d = GetBattleButaiBestAbility2(user->record) - GetBattleButaiBestAbility2(target->record);
    else if (selector == 1) d = GetBattleButaiBestAbility1(user->record) - GetBattleButaiBestAbility1(target->record);
    else return 1.0f;
    // Each point of difference is worth 2.5 percent, up to 20 points: 8 points ahead gives 1.2,
    // and 30 points behind is held to -20 and gives 0.5.
    return (static_cast<float>(std::clamp(d, -20, 20)) * 2.5f + 100.0f) * 0.01f;
}

int GetTacticComboValue(int tactic, int index) {
    static constexpr int kCombo[5] = {10, 12, 15, 20, 20};
    if (tactic < 0 || tactic >= kStrengthTactics || index < 0 || index > 4) return 0;
    const int combo = TacticParam(GetGameData().tactics[static_cast<std::size_t>(tactic)], tactic_field::kComboClass);
    // Classes 1 to 3 share one row of values; the class only decides whether the tactic has a
    // combination value at all.
    return combo >= 1 && combo <= 3 ? kCombo[index] : 0;
}

int GetWarUnitTacticPart(const CBattleButai* record, int type) {
    if (record == nullptr) return 0;
    // Any type other than attack and defence reads the troop modifier, so a new value type needs
    // its own case here.
    const tactic_field::Byte field = type == kWarValueAttack    ? tactic_field::kAttackModifier
                                     : type == kWarValueDefence ? tactic_field::kDefenceModifier
                                                                : tactic_field::kTroopModifier;
    int sum = 0;
    int high = 0;
    int low = 0;
    for (unsigned n = 0; n < ubf::kTactics; ++n) {
        const CTactics* t = StrengthSlotTactic(*record, n);
        if (t == nullptr) continue;
        const int id = ubf::GetTacticId(*record, n);
        const int level = ubf::GetTacticLevel(*record, n);
        // Each effect is scaled and cut to a whole number before it is added, so fractions never
        // build up across slots. A tactic has a single selector, so at most one of the two level
        // factors differs from 1: a modifier of 30 at level 50 becomes 45.
        float scaled = static_cast<float>(TacticModifier(*t, field)) * GetTacticLevelFactor(id, 1, level);
        if (type != kWarValueTroops) scaled *= GetTacticLevelFactor(id, 3, level);
        const int v = static_cast<int>(scaled);
        sum += v;
        high = std::max(high, v);
        low = std::min(low, v);
    }
    // Effects of 30, 20 and -10 sum to 40 and are held to 30; -20 and -15 sum to -35 and are held
    // to -20; 30 and -20 simply give 10. Both limits start at 0, so with no tactics the result is
    // 0.
    return std::min(high, std::max(sum, low));
}

int GetWarUnitValue(const CBattleButai* record, int type) {
    const CButai* unit = StrengthUnitOf(record);
    if (unit == nullptr || unit->id >= kStrengthUnits) return 0;
    const bool hill = IsBattleStageKind27();
    switch (type) {
    case kWarValueAbility0: return GetButaiAbility0(unit);
    case kWarValueAbility1: return GetButaiAbility1(unit);
    case kWarValueAbility2: return GetButaiAbility2(unit);
    case kWarValueAptitude: return GetButaiLeaderAptitude(unit);
    case kWarValueAttack:
    case kWarValueDefence: {
        // On a kind-27 stage the power functions are asked for their other variant; the additions
        // below are the same for both stages.
        int total = type == kWarValueAttack ? GetButaiAttackPower(unit, hill ? 1 : 0) : GetButaiSecondPower(unit, hill ? 1 : 0);
        total += GetWarUnitTacticPart(record, type);
        if (HoldsFormation(*record)) total += kStrengthFormationBonus;
        const int s = StrengthBestSkill(unit, kStrengthSkillPower);
        // The bonus needs both the skill and at most 3000 troops, so a unit can gain it in
        // mid-battle as it shrinks. A skill value of 3 adds 50.
        if (s > 0 && unit->troops <= kStrengthSmallUnit) total += 5 * s + 35;
        if (type == kWarValueAttack && ubf::GetRampage(*record) != 0) total += kStrengthRampageBonus;
        // The floor of 1 is only for a valid unit; a missing one has already answered 0 above.
        return std::clamp(total, 1, 999);
    }
    case kWarValueTroops: {
        int total = GetButaiHeikaValue(unit, hill ? 1 : 0) + GetWarUnitTacticPart(record, type);
        if (HoldsFormation(*record)) total += kStrengthFormationBonus;
        const int s = StrengthBestSkill(unit, kStrengthSkillPower);
        if (s > 0 && unit->troops <= kStrengthSmallUnit) total += 2 * s + 18;
        const CBattleBase* base = GetCurrentBattleBase();
        const int place = base != nullptr ? battle_base_field::GetPlaceIndex(*base) : -1;
        // Places 60 to 359 stand for towns 0 to 299. The test for a force id of at least 0 comes
        // first so that an unowned town and a unit without a force do not count as a match.
        if (place >= 60 && place < 360 && GetTownForceIdById(place - 60) >= 0 && GetTownForceIdById(place - 60) == GetButaiForceIdById(unit->id))
            total += kStrengthTownBonus;
        if (hill) {
            const int level = GetCityTechLevelById(ReadCityId(unit->cityId), kStrengthHillTech);
            total += level >= 3 ? 50 : level == 2 ? 30 : level == 1 ? 10 : 0;
        }
        // Halving comes after all the bonuses, so it cuts them too, and it happens once even when
        // both countdowns run: 181 becomes 90.
        if (ubf::GetStruckCountdown(*record) != 0 || ubf::GetCollapseCountdown(*record) != 0) total = total * 50 / 100;
        return std::clamp(total, 1, 999);
    }
    default: return 0;
    }
}

int GetWarUnitAbility0(const CBattleButai* record) { return GetWarUnitValue(record, kWarValueAbility0); }
int GetWarUnitAbility1(const CBattleButai* record) { return GetWarUnitValue(record, kWarValueAbility1); }
int GetWarUnitAbility2(const CBattleButai* record) { return GetWarUnitValue(record, kWarValueAbility2); }
int GetWarUnitAttack(const CBattleButai* record) { return GetWarUnitValue(record, kWarValueAttack); }
int GetWarUnitDefence(const CBattleButai* record) { return GetWarUnitValue(record, kWarValueDefence); }
int GetWarUnitTroopValue(const CBattleButai* record) { return GetWarUnitValue(record, kWarValueTroops); }
int GetWarUnitLeaderAptitude(const CBattleButai* record) { return GetWarUnitValue(record, kWarValueAptitude); }

int GetPeriodicAmount(int window, float amount, float period) {
    // A period near 0 would divide by almost nothing, so it means that no amount falls due.
    if (std::fabs(period) <= kWarEpsilon || std::fabs(amount) <= kWarEpsilon) return 0;
    const float e = static_cast<float>(battle_field::GetBattleTime(GetBattleRecord()));
    const float w = static_cast<float>(window);
    // Taking the difference of two running totals keeps the rounding from drifting, as long as
    // successive windows meet without gap or overlap. With amount 5, period 20 and window 3, time
    // 21 gives 5 - 4 = 1. The battle time must already include the window.
    return static_cast<int>(std::trunc(e * amount / period)) - static_cast<int>(std::trunc((e - w) * amount / period));
}

namespace {

// A unit with troops among the unit's nearby units, friend or enemy, touches it on the ground
// and carries a flag-A effect.
bool TouchesFlagANeighbour(const CWarUnit* unit, const float p[3]) {
    for (const auto* list : {&unit->friendsNear, &unit->enemiesNear}) {
        for (const SWarContact* c : *list) {
            // The contact lists end at their first null entry; an unused entry is only skipped.
            if (c == nullptr) break;
            const CWarUnit* other = c->unit;
            if (c->used == 0 || other == nullptr || other->record == nullptr || other->GetButai() == nullptr ||
                other->GetButai()->troops == 0 || !HasEffectFlagA(other->record))
                continue;
            float q[3];
            GetWarUnitRecordPosition(other, q);
            // The margin of 0.01 lets circles that just meet count as touching: radii of 40 and 30
            // touch at any distance below 70.01.
            if (GetGroundDistance(p[0], p[2], q[0], q[2]) < unit->radius + other->radius + 0.01f) return true;
        }
    }
    return false;
}

}  // namespace

// Starts from a troop speed, adds the speed tactic, takes off the terrain cost and then multiplies
// by footing, skill and the number of update steps. The later slowdowns multiply what is left, so
// they stack: two cuts to 0.2 leave 0.04 of the distance.
float GetWarUnitMoveDistance(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return 0.0f;
    const CBattleButai& record = *unit->record;
    const CButai* butai = unit->GetButai();
    const bool hill = IsBattleStageKind27();
    int base = TroopSpeed(hill ? record.GetKindId3() : record.GetHeikaId());
    if (HoldsFormation(record)) {
        WarUnitList members{};
        const int count = CollectFormationMembers(ubf::GetFormationLeader(record), members);
        // The minimum starts from the unit's own kind, so an empty member list still gives a
        // usable speed.
        int slowest = TroopSpeed(record.GetKindId3());
        for (int n = 0; n < count; ++n) {
            const CWarUnit* m = members[static_cast<std::size_t>(n)];
            if (m == nullptr || m->record == nullptr || ubf::GetButaiId(*m->record) == 0) continue;
            slowest = std::min(slowest, TroopSpeed(m->record->GetKindId3()));
        }
        // Members with speeds of 120, 90 and 150 all start from 60, which keeps the formation
        // together.
        base = slowest - 30;
    }
    int t = 0;
    for (unsigned n = 0; n < ubf::kTactics; ++n)
        if (const CTactics* tactic = StrengthSlotTactic(record, n)) t = TacticModifier(*tactic, tactic_field::kSpeedModifier);
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    // A terrain costs at most the whole pace: a cost byte above 100 must not drive a unit backwards.
    const float u = static_cast<float>(base + t) * static_cast<float>(100 - std::min(GetTerrainMoveCostAt(p[0], p[2]), 100)) * 0.01f;
    float w = 1.0f;
    // A lock above 7 stops the unit whatever its footing, so it is tested before the field state.
    if (ubf::GetMoveLock(record) > 7) {
        w = 0.0f;
    } else if (ubf::GetFieldState(record) == 1) {
        const int footing = GetFootingClass(WorldToCellIndex(p[0], p[2]));
        w = footing == 0 ? 0.20f : footing == 2 ? 0.80f : 0.40f;
    }
    const int s = StrengthBestSkill(butai, kStrengthSkillPace);
    const float skill = s > 0 ? static_cast<float>(3 * s + 116) * 0.01f : 1.0f;
    const CWarField* root = GetWarField();
    // With no battle field there are no steps, and the distance is 0. A pace of 88 over 2 steps
    // gives 17.6 when footing and skill are both 1.
    float d = w * u * skill * 0.1f * static_cast<float>(root != nullptr ? root->UpdateSteps() : 0);
    if (TouchesFlagANeighbour(unit, p)) d *= 0.2f;
    if (HasEffectFlagA(&record)) {
        // Slowed while it touches an enemy in contact on about its own height.
        const int level = GetHeightLevel(p[0], p[2]);
        for (const SWarContact* c : unit->enemiesTouching) {
            if (c == nullptr) break;
            const CWarUnit* other = c->unit;
            if (c->used == 0 || other == nullptr || other->record == nullptr || other->GetButai() == nullptr || other->GetButai()->troops == 0)
                continue;
            float q[3];
            GetWarUnitRecordPosition(other, q);
            if (GetGroundDistance(p[0], p[2], q[0], q[2]) < unit->radius + other->radius + 0.01f && std::abs(GetHeightLevel(q[0], q[2]) - level) <= 2) {
                d *= 0.2f;
                // One such enemy is enough; going on would apply the cut again for each further
                // contact.
                break;
            }
        }
    }
    if (ubf::GetOrderBlockCount(record) != 0) d *= 0.2f;
    const int city = butai != nullptr ? ReadCityId(butai->cityId) : -1;
    if (city >= 0 && city < kStrengthCities) {
        if (HasCityFacilityKindById(city, kStrengthFacilitySlow)) d -= d * 0.05f;
        // This works on the distance already reduced above, so a city with both facilities gives
        // 0.95 * 1.10 = 1.045 of the pace.
        if (HasCityFacilityKindById(city, kStrengthFacilityFast)) d += d * 0.10f;
    }
    // A small blocked area of a kind-27 stage halves the pace.
    if (const CWarBlockAreas* areas = hill ? GetWarBlockAreas() : nullptr) {
        const SWarCellXZ c = WorldToCell(p[0], p[2]);
        if (areas->IsInSmallArea(c.x, c.z)) d *= 0.5f;
    }
    return d;
}
