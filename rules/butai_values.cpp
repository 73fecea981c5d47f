// The read-only unit rules (see butai_values.h).
#include "rules/butai_values.h"

#include <algorithm>
#include <cstdint>

#include "battle/battle_records.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "rules/army_command.h"
#include "rules/bonds.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kSides = 2;
constexpr unsigned kValueSideSlots = 10;
constexpr int kStrengthMax = 250;
constexpr int kTacticValueMax = 200;
// Lies above the tactic cap of 200, so a caller can tell it from each real tactic value.
constexpr int kNotUsable = 255;
constexpr int kCombinedMax = 200;
constexpr int kPowerMax = 999;
constexpr int kSkillCount = 30;
constexpr int kSubstituteTactic = 250;
// The key-retainer skills that better a troop class's aptitude (classes 0-2), and the two that
// raise and lower the troop kind's value.
constexpr int kAptitudeSkill[3] = {14, 12, 13};
constexpr int kHeikaValueUpSkill = 15;
constexpr int kHeikaValueDownSkill = 16;

// The cast turns a negative kind into a huge number, so one comparison rejects both ends of the
// range.
const CHeika* Heika(int kind) {
    if (static_cast<unsigned>(kind) >= CHeika::kCount) return nullptr;
    return &GetGameData().heikas[static_cast<std::size_t>(kind)];
}

const CBushou* Officer(const CButai& unit, unsigned n) {
    return FindBushou(unit.GetBushouId(n));
}

// The leader counts in full, the other two with a fifth of their ability plus a bonus for their
// bond with him. Leader 80, second officer 63 with bond level 2, third 50 without a bond: 80 + 18
// + 10 = 108. Without a leader the others still add their fifths.
int CombinedAbility(const CButai* unit, int ability) {
    if (unit == nullptr) return 0;
    const int leader = unit->GetBushouId(0);
    double sum = 0.0;
    for (unsigned n = 0; n < 3; ++n) {
        const int id = unit->GetBushouId(n);
        if (id < 0) continue;
        const int v = GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(id), ability);
        if (n == 0) {
            sum += v;
            continue;
        }
        double x = 0.0;
        if (leader >= 0) {
            const int level = GetKizunaLevel(GetBushouKizunaIdById(static_cast<std::uint32_t>(id),
                                                                   static_cast<std::uint32_t>(leader)));
            // Bond level 0 already gives 2 points and each further level 2 more; a negative level
            // gives none.
            if (level >= 0) x = 2.0 * (level + 1);
        }
        // Each officer's share is cut to a whole number before it is added: 63 / 5 + 6 = 18.6
        // counts as 18.
        sum += static_cast<int>(v / 5.0 + x);
    }
    return std::clamp(static_cast<int>(sum), 0, kCombinedMax);
}

// The second flag swaps just the troop kind whose strength is read; the aptitude still comes from
// the main kind, as GetButaiLeaderAptitude looks at that one.
int Power(const CButai* unit, int second, int strength) {
    if (unit == nullptr) return 0;
    const int kind = second != 0 ? unit->kindId3 : unit->heikaId;
    const int v = GetHeikaStrength(kind, strength);
    const int a = GetButaiLeaderAptitude(unit);
    const int c = GetButaiAbility0(unit);
    // The bonus needs more than 10000; exactly 10000 gives none.
    const int bonus = unit->thirdCount > 10000 ? 20 : 0;
    // Aptitude 2, strength 70 and ability 108 give 12 * 70 * 108 * 10 / 10000 = 90, and 108 with
    // the bonus. The inputs are capped at 3, 250 and 200, so the product stays far inside an int;
    // multiplying before dividing keeps the precision.
    const int value = ((a + 10) * v * c * 10 / 10000) * (100 + bonus) / 100;
    return std::clamp(value, 0, kPowerMax);
}

}  // namespace

// Field readings of the troop kind: class `attr[0]`, strength bytes `attr[1]`-`attr[3]` and
// `codeD` (the mobility that orders a battle's units) (the price is GetHeikaCost's); of the tactic: value
// `tacticCost`, flag `codeA`.
int GetHeikaClass(int kind) {
    // A class above 5 is treated like a missing kind.
    const CHeika* heika = Heika(kind);
    return heika != nullptr && heika->attr[0] <= 5 ? heika->attr[0] : -1;
}

int GetHeikaStrength(int kind, int n) {
    const CHeika* heika = Heika(kind);
    if (heika == nullptr || n < 0 || n > 3) return 0;
    // Index 3 leaves the attr row and reads codeD; that is the value GetButaiHeikaFourthValue asks
    // for.
    const std::uint8_t bytes[4] = {heika->attr[1], heika->attr[2], heika->attr[3], heika->codeD};
    return std::min<int>(bytes[n], kStrengthMax);
}

int GetTacticValue(int tacticId) {
    if (static_cast<unsigned>(tacticId) >= CTactics::kCount) return 0;
    return std::min<int>(GetGameData().tactics[static_cast<std::size_t>(tacticId)].tacticCost, kTacticValueMax);
}

bool HasTacticFlag(int tacticId) {
    if (static_cast<unsigned>(tacticId) >= CTactics::kCount) return false;
    const std::uint8_t flag = GetGameData().tactics[static_cast<std::size_t>(tacticId)].codeA;
    // Zero and the no-id byte both mean that the flag is not set.
    return flag != 0 && flag != kNoId8;
}

// Belonging to an army is the sole mark of a unit in use: a record with officers or soldiers but
// no army counts as free, and so does null.
bool IsButaiFree(const CButai* unit) {
    return unit == nullptr || ReadGunzeiId(unit->gunzeiId) < 0;
}

int FindFreeButai() {
    // Returns the lowest free id without reserving it; until the caller gives that unit an army, a
    // second call returns the same id.
    const CGame& game = GetGameData();
    for (int id = 0; id < CButai::kCount; ++id)
        if (IsButaiFree(&game.butais[static_cast<std::size_t>(id)])) return id;
    return -1;
}

bool IsPlayerBushouInButai(const CButai* unit) {
    const int player = GetPlayerBushouId();
    // Without a player officer the id is -1, which would match each empty officer slot.
    if (unit == nullptr || player < 0) return false;
    for (unsigned n = 0; n < 3; ++n)
        if (unit->GetBushouId(n) == player) return true;
    return false;
}

bool IsPlayerBushouInButaiById(int unitId) { return IsPlayerBushouInButai(FindButai(unitId)); }

bool HasButaiLeader(const CButai* unit) { return unit != nullptr && unit->GetBushouId(0) >= 0; }

int FindButaiBattle(int unitId, int* outSide, int* outSlot) {
    if (outSide != nullptr) *outSide = -1;
    if (outSlot != nullptr) *outSlot = -1;
    // The range test also keeps -1 from being found in an empty battle slot. The outputs are reset
    // before it, so they read -1 on failure.
    if (static_cast<unsigned>(unitId) >= CButai::kCount) return -1;
    const CGame& game = GetGameData();
    for (std::size_t base = 0; base < game.battleBases.size(); ++base) {
        for (int side = 0; side < kSides; ++side) {
            for (unsigned n = 0; n < kValueSideSlots; ++n) {
                if (game.battleBases[base].GetSideButaiId(side, n) != unitId) continue;
                if (outSide != nullptr) *outSide = side;
                if (outSlot != nullptr) *outSlot = static_cast<int>(n);
                return static_cast<int>(base);
            }
        }
    }
    return -1;
}

// Depends on the leader alone; a unit without one can hold no soldiers, whatever its other
// officers are.
int GetButaiTroopCapacity(const CButai* unit) {
    if (unit == nullptr || unit->GetBushouId(0) < 0) return 0;
    return GetBushouTroopCapacityById(static_cast<std::uint32_t>(unit->GetBushouId(0)));
}

int ListCityButai(std::vector<CButai*>* list, const CCity* city) {
    if (list != nullptr) list->clear();
    // A null list is allowed and gives just the count; the units come in id order.
    if (city == nullptr) return 0;
    int found = 0;
    for (CButai& unit : GetGameData().butais) {
        if (IsButaiFree(&unit) || unit.cityId != city->id) continue;
        if (list != nullptr) list->push_back(&unit);
        ++found;
    }
    return found;
}

int GetButaiHeikaFourthValue(const CButai* unit) {
    return unit == nullptr ? 0 : GetHeikaStrength(unit->heikaId, 3);
}

int GetButaiForceId(const CButai* unit) {
    // The force follows the unit's home city, not its officers, so a city that changes hands takes
    // its units' allegiance with it.
    return unit == nullptr ? -1 : GetCityForceIdById(ReadCityId(unit->cityId));
}

int GetButaiForceIdById(int unitId) { return GetButaiForceId(FindButai(unitId)); }

bool IsBushouInGunzeiOfButai(const CButai* unit, int officerId) {
    // Rejecting -1 here matters, because the comparison below would find it in an empty officer
    // slot.
    if (unit == nullptr || static_cast<unsigned>(officerId) >= CBushou::kCount) return false;
    const CGunzei* army = FindGunzei(ReadGunzeiId(unit->gunzeiId));
    if (army == nullptr) return false;
    for (const std::uint16_t slot : army->butaiId) {
        const CButai* other = FindButai(ReadGunzeiId(slot));
        if (other == nullptr) continue;
        for (unsigned n = 0; n < 3; ++n)
            if (other->GetBushouId(n) == officerId) return true;
    }
    return false;
}

bool IsBushouInGunzeiOfButaiById(int unitId, int officerId) {
    return IsBushouInGunzeiOfButai(FindButai(unitId), officerId);
}

bool IsOtherButaiInBattleWithTroops(const CBattleBase* battle, int unitId) {
    if (battle == nullptr) return false;
    for (int side = 0; side < kSides; ++side) {
        for (unsigned n = 0; n < kValueSideSlots; ++n) {
            const int id = battle->GetSideButaiId(side, n);
            // Both sides are searched, so an enemy unit counts as well as a friend. Wounded do not
            // count: a unit with no fit soldiers is passed over.
            if (id == unitId) continue;
            const CButai* other = FindButai(id);
            if (other != nullptr && other->troops > 0) return true;
        }
    }
    return false;
}

int GetButaiAbility0(const CButai* unit) { return CombinedAbility(unit, 0); }
int GetButaiAbility1(const CButai* unit) { return CombinedAbility(unit, 1); }
int GetButaiAbility2(const CButai* unit) { return CombinedAbility(unit, 2); }

int GetButaiAttackPower(const CButai* unit, int second) { return Power(unit, second, 0); }
int GetButaiSecondPower(const CButai* unit, int second) { return Power(unit, second, 1); }

int GetButaiHeikaValue(const CButai* unit, int second) {
    if (unit == nullptr) return 0;
    const int kind = second != 0 ? unit->kindId3 : unit->heikaId;
    const int v = GetHeikaStrength(kind, 2);
    const int city = ReadCityId(unit->cityId);
    const bool up = city >= 0 && HasCityJuushinSkillById(city, kHeikaValueUpSkill);
    const bool down = city >= 0 && HasCityJuushinSkillById(city, kHeikaValueDownSkill);
    // With both skills present they cancel out. The result is cut to a whole number: a value of 75
    // becomes 82 with the raising skill and 71 with the lowering one.
    const double factor = up && !down ? 1.1 : down && !up ? 0.95 : 1.0;
    return std::clamp(static_cast<int>(v * factor), 0, kPowerMax);
}

int GetButaiLeaderAptitude(const CButai* unit) {
    if (unit == nullptr) return 0;
    const CBushou* leader = Officer(*unit, 0);
    const int troopClass = GetHeikaClass(unit->heikaId);
    // Classes 3 to 5 are valid troop classes but have no aptitude entry here, so they give 0.
    if (leader == nullptr || troopClass < 0 || troopClass > 2) return 0;
    const std::uint8_t stored = leader->aptitude[static_cast<std::size_t>(troopClass)];
    // A stored value above 3 becomes -1, which the skill can lift no further than 0. A stored 2
    // becomes 3 with the skill, and a stored 3 stays 3 through the clamp.
    int value = stored < 4 ? stored : -1;
    // The skill is looked up in the leader's own city, which need not be the unit's home city.
    const int city = ReadCityId(leader->cityId);
    if (city >= 0 && HasCityJuushinSkillById(city, kAptitudeSkill[troopClass])) ++value;
    return std::clamp(value, 0, 3);
}

int ListButaiTactics(const CButai* unit, std::vector<const CTactics*>* list, bool substitute) {
    if (list != nullptr) list->clear();
    if (unit == nullptr) return 0;
    const CBushou* leader = Officer(*unit, 0);
    if (leader == nullptr || static_cast<unsigned>(leader->auxId) >= CTactics::kCount) return 0;
    // The leader's tactic is replaced when the caller allows it and the tactic carries the flag.
    // The list receives a pointer into the game's tactic table, so a change made there shows
    // through it.
    const int tactic = substitute && HasTacticFlag(leader->auxId) ? kSubstituteTactic : leader->auxId;
    if (list != nullptr) list->push_back(&GetGameData().tactics[static_cast<std::size_t>(tactic)]);
    return 1;
}

int ListButaiTacticsById(int unitId, std::vector<const CTactics*>* list, bool substitute) {
    return ListButaiTactics(FindButai(unitId), list, substitute);
}

int GetButaiTacticValue(const CButai* unit, int tacticId) {
    const int m = GetTacticValue(tacticId);
    int troopClass = -1;
    if (tacticId == 10) troopClass = 1;
    if (tacticId == 11) troopClass = 0;
    if (tacticId == 12) troopClass = 2;
    // Tactics other than 10, 11 and 12 are bound to no troop class and give their value even for a
    // null unit.
    if (troopClass < 0) return m;
    const CBushou* leader = unit != nullptr ? Officer(*unit, 0) : nullptr;
    if (leader == nullptr) return kNotUsable;
    // Reads the stored aptitude, not GetButaiLeaderAptitude, so the city's skill does not help: a
    // stored 0 makes the tactic unusable even when the skill would raise it to 1.
    const int aptitude = leader->aptitude[static_cast<std::size_t>(troopClass)];
    return aptitude >= 1 && aptitude <= 3 ? m : kNotUsable;
}

int GetButaiSkillValue(const CButai* unit, int skill) {
    if (unit == nullptr || skill < 0 || skill >= kSkillCount) return 0;
    // The best officer decides; the values are not added up, and the result cannot fall below 0.
    int best = 0;
    for (unsigned n = 0; n < 3; ++n) {
        const CBushou* officer = Officer(*unit, n);
        if (officer != nullptr) best = std::max(best, GetBushouSkillValue(officer, skill));
    }
    return best;
}

int GetButaiSkillValueById(int unitId, int skill) { return GetButaiSkillValue(FindButai(unitId), skill); }

int FindButaiBattleUnit(int unitId) {
    if (static_cast<unsigned>(unitId) >= CButai::kCount) return -1;
    const CGame& game = GetGameData();
    for (std::size_t n = 0; n < game.battleButais.size(); ++n) {
        const CBattleButai& record = game.battleButais[n];
        // The validity test comes first, so the unit id left in an unused record cannot match.
        if (record.IsValid() && record.butaiId == unitId) return static_cast<int>(n);
    }
    return -1;
}

// Answers 0 or 2. A unit without a battle record gets 0; the player's own unit, or one whose side
// no other officer commands, gets 2; for the rest the battle record decides.
int GetButaiControlMode(const CButai* unit) {
    if (unit == nullptr) return 0;
    const int battleUnit = FindButaiBattleUnit(unit->id);
    if (battleUnit < 0) return 0;
    const int player = GetPlayerBushouId();
    bool byAnother = false;
    int side = -1;
    const int base = FindButaiBattle(unit->id, &side);
    if (base >= 0) {
        const CBattleBase& battle = GetGameData().battleBases[static_cast<std::size_t>(base)];
        int leader = ReadBushouId(battle.commanderId[static_cast<std::size_t>(side)]);
        // With no commander stored, one is worked out as the top leader among the side's units of
        // the same force that still have soldiers.
        if (leader < 0) {
            std::vector<CBushou*> leaders;
            const int force = GetButaiForceId(unit);
            for (unsigned n = 0; n < kValueSideSlots; ++n) {
                const CButai* other = FindButai(battle.GetSideButaiId(side, n));
                if (other == nullptr || other->troops == 0 || GetButaiForceId(other) != force) continue;
                if (CBushou* head = FindBushou(other->GetBushouId(0)); head != nullptr) leaders.push_back(head);
            }
            leader = SelectTopBushou(leaders);
        }
        // If no leader can be found the unit does not count as commanded by another, and the
        // answer is 2.
        byAnother = leader >= 0 && leader != player;
    }
    if (IsPlayerBushouInButai(unit) || !byAnother) return 2;
    if (GetWarField() == nullptr) return 0;
    const CBattleButai& record = GetGameData().battleButais[static_cast<std::size_t>(battleUnit)];
    const int control = battle_butai_field::GetControl(record);
    // Under another commander, say officer 40 while the player is 12, the record must show control
    // 1 or 2, no move lock and no tactic that blocks orders; failing one of these gives 0.
    if ((control == 1 || control == 2) && battle_butai_field::GetMoveLock(record) == 0 && !HasOrderBlockingTactic(record))
        return 2;
    return 0;
}
