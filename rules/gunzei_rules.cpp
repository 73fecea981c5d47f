/*
 * Answers questions about an army by resolving ids to live records and walking its unit slots in
 * order, passing over a slot without a valid unit. Force, corps, colour and home city are not read
 * from the army itself but through its leader, so they change when the leader does. Food is read
 * from a single unit, while soldiers and wounded are summed over the slots. The ById twins look
 * the army up and hand the result on, so a bad id takes the same path as a null army. Nothing here
 * changes a record.
 */
#include "rules/gunzei_rules.h"

#include <algorithm>
#include <bitset>
#include <cstddef>

#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/state_stack.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/player.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/record_ids.h"

namespace {

constexpr unsigned kGunzeiSlots = 10;
constexpr int kFoodDaysCap = 180;

// Null for a slot that names no valid unit, so each walk tests the result and goes on; empty slots
// may lie between filled ones.
const CButai* UnitAt(const CGunzei& army, unsigned slot) { return FindButai(army.GetButaiId(slot)); }

// Limits from above only. With the limit at 30000, units of 12000 and 31000 soldiers add up to
// 42000.
int Capped(int value) { return std::min(value, static_cast<int>(CButai::kTroopMax)); }

// A negative id is refused before the comparison, so that "no officer" cannot match an empty place
// in the unit.
bool HoldsOfficer(const CButai& unit, int officerId) {
    return officerId >= 0 && std::any_of(unit.bushouId.begin(), unit.bushouId.end(),
                                         [&](std::int16_t o) { return ReadBushouId(o) == officerId; });
}

const CBushou* LeaderOf(const CGunzei* army) { return army != nullptr ? FindBushou(army->GetLeaderId()) : nullptr; }

int FoodDays(const CButai& unit) { return std::min<int>(unit.counter, kFoodDaysCap); }

// The troop type's kind (its first attribute byte; 0-5 take the city discount) and its cost
// (the fourth 16-bit value, signed).
constexpr int kDiscountedKinds = 5;
constexpr int kCostMax = 5000;
int HeikaKind(const CHeika& heika) { return heika.attr[0]; }
// The stored 16 bits are read as signed before the limits apply: 0xFFFF gives -1, 0xFFFE (-2) is
// raised to -1, and 6000 is lowered to 5000.
int HeikaCost(const CHeika& heika) { return std::clamp<int>(static_cast<std::int16_t>(heika.valueD), -1, kCostMax); }

}  // namespace

// Null counts as unused, so a true answer from the ById twin does not prove that the army id
// exists.
bool IsGunzeiUnused(const CGunzei* army) {
    if (army == nullptr) return true;
    const int id = ReadGunzeiId(army->id);
    const CGunzeiFunc* func = id >= 0 ? GetGunzeiFunc(static_cast<std::uint32_t>(id)) : nullptr;
    // A merged or wiped out army stays in use while its mark stands, even without a leader;
    // otherwise FindFreeGunzei could hand out its record too early.
    if (func != nullptr && (func->IsActive() || (func->flags & (gunzei_flag::kMerged | gunzei_flag::kWipedOut)) != 0))
        return false;
    return LeaderOf(army) == nullptr;
}

bool IsGunzeiUnusedById(int armyId) { return IsGunzeiUnused(FindGunzei(armyId)); }

// The mode is passed on as stored; the searches here test it only against zero.
int GetGunzeiJourneyFlag(const CGunzei* army) { return army != nullptr ? army->mode : 0; }
int GetGunzeiJourneyFlagById(int armyId) { return GetGunzeiJourneyFlag(FindGunzei(armyId)); }

// Nothing is reserved: a second call before the found record is put to use returns the same id.
int FindFreeGunzei() {
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < game.gunzeis.size(); ++n)
        if (IsGunzeiUnused(&game.gunzeis[n])) return static_cast<int>(n);
    return -1;
}

bool IsPlayerInGunzei(const CGunzei* army) {
    const int player = GetPlayerBushouId();
    if (army == nullptr || player < 0) return false;
    // The leader is tested by himself first, so he counts even when he stands in none of the
    // units.
    if (army->GetLeaderId() == player) return true;
    for (unsigned i = 0; i < kGunzeiSlots; ++i)
        if (const CButai* unit = UnitAt(*army, i); unit != nullptr && HoldsOfficer(*unit, player)) return true;
    return false;
}

bool IsPlayerInGunzeiById(int armyId) { return IsPlayerInGunzei(FindGunzei(armyId)); }

int FindPlayerGunzei(int wantJourney) {
    CGame& game = GetGameData();
    const int player = GetPlayerBushouId();
    if (player < 0) return -1;
    // The music asks this every frame. One pass over the units marks those the player stands
    // in; an army that neither he leads nor names one of those units cannot hold him and is
    // passed by on its own ids, without the march's state of it or its units' records.
    // (The player's id is a valid one, so a stored id names him exactly when it equals his.)
    std::bitset<CButai::kCount> holding;
    for (std::size_t u = 0; u < game.butais.size(); ++u) {
        const auto& officers = game.butais[u].bushouId;
        if (std::find(officers.begin(), officers.end(), player) != officers.end()) holding.set(u);
    }
    const bool anyHolding = holding.any();
    // A cheap filter that may let too much through but must never drop an army holding the player;
    // the full tests follow in the loop below.
    const auto mayHold = [&](const CGunzei& army) {
        if (army.leaderId == player) return true;
        if (!anyHolding) return false;
        // The range test must come before the bit test, because an empty slot's stored id may lie
        // beyond the set, and bitset::test throws there.
        return std::any_of(army.butaiId.begin(), army.butaiId.end(),
                           [&](std::uint16_t unit) { return unit < CButai::kCount && holding.test(unit); });
    };
    for (std::size_t n = 0; n < game.gunzeis.size(); ++n) {
        const CGunzei& army = game.gunzeis[n];
        if (!mayHold(army) || IsGunzeiUnused(&army) || !IsPlayerInGunzei(&army)) continue;
        const bool journey = army.mode != 0;
        // The first army holding the player decides, and the search ends there. If he is in army 4
        // (mode 0) and army 7 (mode 1), asking for a journey gives -1, not 7.
        return journey == (wantJourney != 0) ? static_cast<int>(n) : -1;
    }
    return -1;
}

int FindJourneyGunzeiOfLeader(int officerId) {
    // The unsigned cast turns a negative id into a huge one, so one comparison refuses both ends
    // of the range.
    if (static_cast<unsigned>(officerId) >= CBushou::kCount) return -1;
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < game.gunzeis.size(); ++n) {
        const CGunzei& army = game.gunzeis[n];
        if (!IsGunzeiUnused(&army) && army.mode != 0 && army.GetLeaderId() == officerId) return static_cast<int>(n);
    }
    return -1;
}

bool IsGunzeiHeld(const CGunzei* army) {
    if (army == nullptr) return false;
    // The battle state is enough by itself; the lock is looked up only afterwards, and an army
    // without a map object counts as not locked.
    if (army->states.CurrentIndex() == kStateInBattle) return true;
    const int id = ReadGunzeiId(army->id);
    const CGunzeiFunc* func = id >= 0 ? GetGunzeiFunc(static_cast<std::uint32_t>(id)) : nullptr;
    return func != nullptr && (func->flags & gunzei_flag::kLocked) != 0;
}

int GetGunzeiForceIdById(int armyId) { return GetGunzeiForceId(FindGunzei(armyId)); }

int GetGunzeiForceColor(const CGunzei* army) {
    const CForce* force = FindForce(GetGunzeiForceId(army));
    // A stored colour of 70 or more, such as 255, is reported as -1, so callers have one failure
    // value to test.
    return force != nullptr && force->colorId < 70 ? force->colorId : -1;
}
int GetGunzeiForceColorById(int armyId) { return GetGunzeiForceColor(FindGunzei(armyId)); }

int GetGunzeiGundanId(const CGunzei* army) {
    const CBushou* leader = LeaderOf(army);
    return leader != nullptr ? ReadGundanId(leader->gundanId) : -1;
}
int GetGunzeiGundanIdById(int armyId) { return GetGunzeiGundanId(FindGunzei(armyId)); }

// Returns the unit's own id, not the slot number in which it was found.
int FindBushouInGunzei(const CGunzei* army, int officerId) {
    if (army == nullptr || static_cast<unsigned>(officerId) >= CBushou::kCount) return -1;
    for (unsigned i = 0; i < kGunzeiSlots; ++i)
        if (const CButai* unit = UnitAt(*army, i); unit != nullptr && HoldsOfficer(*unit, officerId)) return unit->id;
    return -1;
}
int FindBushouInGunzeiById(int armyId, int officerId) { return FindBushouInGunzei(FindGunzei(armyId), officerId); }

// The list is appended to, not emptied, so a caller can gather several forces in one list; the
// return value counts only the armies of this call. The pointers lead to the live game records.
int ListForceGunzei(int forceId, std::vector<CGunzei*>* list) {
    int count = 0;
    for (CGunzei& army : GetGameData().gunzeis) {
        // The negative force id is refused so that armies without a force are not gathered as if
        // they shared one.
        if (army.mode != 0 || forceId < 0 || !army.IsValid() || GetGunzeiForceId(&army) != forceId) continue;
        ++count;
        if (list != nullptr) list->push_back(&army);
    }
    return count;
}

int GetGunzeiTroops(const CGunzei* army) {
    if (army == nullptr) return 0;
    int sum = 0;
    for (unsigned i = 0; i < kGunzeiSlots; ++i)
        if (const CButai* unit = UnitAt(*army, i)) sum += Capped(unit->troops);
    return sum;
}
int GetGunzeiTroopsById(int armyId) { return GetGunzeiTroops(FindGunzei(armyId)); }

int GetGunzeiWounded(const CGunzei* army) {
    if (army == nullptr) return 0;
    int sum = 0;
    for (unsigned i = 0; i < kGunzeiSlots; ++i)
        if (const CButai* unit = UnitAt(*army, i)) sum += Capped(unit->wounded);
    return sum;
}

int GetGunzeiLeaderHomeCityId(const CGunzei* army) {
    const CBushou* leader = LeaderOf(army);
    return leader != nullptr ? ReadCityId(leader->cityId) : -1;
}

// The first valid unit speaks for the whole army: with slot 0 empty, 200 days in slot 1 and 20 in
// slot 2, the answer is 180.
int GetGunzeiHyourouDays(const CGunzei* army) {
    if (army == nullptr) return 0;
    for (unsigned i = 0; i < kGunzeiSlots; ++i)
        if (const CButai* unit = UnitAt(*army, i)) return FoodDays(*unit);
    return 0;
}
int GetGunzeiHyourouDaysById(int armyId) { return GetGunzeiHyourouDays(FindGunzei(armyId)); }

// Gives 0 when the leader stands in no unit, even if the units carry food, so 0 does not prove
// that the army is starving.
int GetGunzeiLeaderHyourouDays(const CGunzei* army) {
    if (army == nullptr) return 0;
    const int leader = army->GetLeaderId();
    for (unsigned i = 0; i < kGunzeiSlots; ++i)
        if (const CButai* unit = UnitAt(*army, i); unit != nullptr && HoldsOfficer(*unit, leader)) return FoodDays(*unit);
    return 0;
}

int CountGunzeiButai(const CGunzei* army) {
    if (army == nullptr) return 0;
    int count = 0;
    for (unsigned i = 0; i < kGunzeiSlots; ++i)
        if (UnitAt(*army, i) != nullptr) ++count;
    return count;
}

int ListGunzeiBushou(const CGunzei* army, std::vector<CBushou*>* list) {
    if (list == nullptr) return 0;
    // Emptied before the army is tested, so a null army leaves an empty list and no entries from
    // an earlier use.
    list->clear();
    if (army == nullptr) return 0;
    for (unsigned i = 0; i < kGunzeiSlots; ++i) {
        const CButai* unit = UnitAt(*army, i);
        if (unit == nullptr) continue;
        // Places without a valid officer are skipped, so the size can be below three per unit.
        for (std::int16_t o : unit->bushouId)
            if (CBushou* officer = FindBushou(ReadBushouId(o))) list->push_back(officer);
    }
    return static_cast<int>(list->size());
}

bool IsGunzeiHostileToForce(const CGunzei* army, int forceId) {
    return AreForcesHostile(GetGunzeiForceId(army), forceId, false, true);
}
bool IsGunzeiHostileToCity(const CGunzei* army, const CCity* city) {
    // A null city is asked about as force -1 and takes the answer for a bad id.
    return IsGunzeiHostileToForce(army, city != nullptr ? GetCityForceId(city) : -1);
}
bool IsGunzeiHostileToGunzei(const CGunzei* army, int otherArmyId) {
    const CGunzei* other = FindGunzei(otherArmyId);
    return IsGunzeiHostileToForce(army, other != nullptr ? GetGunzeiForceId(other) : -1);
}

int GetGunzeiBattleBase(const CGunzei* army, int* side) {
    if (side != nullptr) *side = -1;
    if (army == nullptr) return -1;
    for (unsigned i = 0; i < kGunzeiSlots; ++i) {
        const int unit = army->GetButaiId(i);
        // Only the first valid unit is asked. If it stands in no battle, the later units are not
        // tried.
        if (FindButai(unit) != nullptr) return FindButaiBattle(unit, side);
    }
    return -1;
}

int GetGunzeiBattleBaseById(int armyId, int* side) {
    if (side != nullptr) *side = -1;
    return GetGunzeiBattleBase(FindGunzei(armyId), side);
}

// The discount is taken in whole numbers, cut toward zero: cost 250 with a discount of 15 gives
// 250 * 85 / 100 = 212. A stored cost of -1 stays -1 without a discount but becomes 0 with a
// discount of 1 (-99 / 100).
int GetHeikaCost(const CHeika* heika, int cityId) {
    if (heika == nullptr) return 0;
    const int cost = HeikaCost(*heika);
    if (HeikaKind(*heika) > kDiscountedKinds) return cost;
    // A city id out of range means no discount, so the full cost is returned.
    const int discount = static_cast<unsigned>(cityId) < CCity::kCount ? GetCityTechBonus19ById(cityId) : 0;
    // Any discount outside 0-100, a negative one included, makes the factor 0 and the troop type
    // free.
    const int factor = discount >= 0 && discount <= 100 ? 100 - discount : 0;
    return cost * factor / 100;
}

int GetHeikaCostById(int heikaId, int cityId) {
    // Checked before the index is used. The 0 for a bad id looks the same as a real cost of 0.
    if (static_cast<unsigned>(heikaId) >= CHeika::kCount) return 0;
    return GetHeikaCost(&GetGameData().heikas[static_cast<std::size_t>(heikaId)], cityId);
}
