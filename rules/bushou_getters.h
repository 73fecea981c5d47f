// The values that the rest of the game asks about one officer: his portrait, age, force with
// its colour and ruler, years of service, rank class by merit, the progress of his scheduled
// action, his best item of a kind, the level of his court rank, his abilities and aptitudes, his
// army and where he is on the map. Id twins take the id unsigned; a bad id gives the none result.
#pragma once

#include <array>
#include <span>
#include <cstdint>

#include "rules/record_ids.h"

class CBushou;

// The portrait id (GetBushouKaoId, data/bushou_kao.h) by officer id; -1 for a bad id.
[[nodiscard]] int GetBushouKaoIdById(std::uint32_t id, int variant);

// Current year - birth year (at most 350) + 1; 0 for null.
[[nodiscard]] int GetBushouAge(const CBushou* officer);

// His force through his corps (0-59), its colour (0-69) and its ruler; -1 for none. The force is
// defined here: the rules filter their scans over every officer by it.
[[nodiscard]] inline int GetBushouForceId(const CBushou* officer) {
    const CForce* force = FindBushouForce(officer);
    return force == nullptr ? -1 : force->id;
}
[[nodiscard]] int GetBushouForceIdById(std::uint32_t id);
[[nodiscard]] int GetBushouForceColor(const CBushou* officer);
[[nodiscard]] int GetBushouForceColorById(std::uint32_t id);
[[nodiscard]] int GetBushouRulerId(const CBushou* officer);
[[nodiscard]] int GetBushouRulerIdById(std::uint32_t id);

// Years since he began to serve (the start year held to -400..300), counting the first; 0 when
// not serving.
[[nodiscard]] int GetBushouServiceYears(const CBushou* officer);

// True when nothing could part him from his ruler: not serving, the player's officer, the ruler
// himself or his parent, child, spouse or sworn brother, or a force without a ruler.
[[nodiscard]] bool IsBushouTiedToRuler(const CBushou* officer);

[[nodiscard]] bool IsBushouAuxId(const CBushou* officer, int value);

// The rank class 0-8 that a merit reaches (the first, from class 0, whose threshold it reaches),
// -1 when none; the merit still missing to the next class, -1 at class 0.
[[nodiscard]] int GetKaikyuuByKouseki(int merit);
[[nodiscard]] int GetMeritToNextKaikyuu(int merit);
// His rank class; -1 without a force or for a ruler.
[[nodiscard]] int GetBushouKaikyuu(const CBushou* officer);

struct BushouBehaviorProgress {
    int behaviorId = -1;  // the scheduled action
    int elapsed = 0;      // days done
    int total = 0;        // days it takes
};
// True with the progress of his scheduled action; false (and the out values at none) without one.
[[nodiscard]] bool GetBushouBehaviorProgress(const CBushou* officer, BushouBehaviorProgress* out);
// The kind (0-49) of his scheduled action; -1 without one, for a free record or for null.
[[nodiscard]] int GetBushouBehaviorKind(const CBushou* officer);

// The first of his six bond slots without a bond; 6 when all hold one or for null.
[[nodiscard]] int GetBushouFreeKizunaSlot(const CBushou* officer);

// The best value (0-10) of the items of effect type 0-3 that he owns; 0 for none.
[[nodiscard]] int GetBushouBestItemValue(const CBushou* officer, int itemType);
// GetBushouBestItemValue of one effect type for each of the officers (ids), into values, from
// one pass over the items.
void GetBushouBestItemValueOf(std::span<const int> officerIds, int itemType, std::span<int> values);
// GetBushouBestItemValue for each of the effect types 0-3, from one pass over the items.
[[nodiscard]] std::array<int, 4> GetBushouBestItemValues(const CBushou* officer);
// The level (0-10) of his court rank for category 0-1 (civil) or 2-3 (military); 0 when his
// rank is of the other kind.
[[nodiscard]] int GetBushouRankLevel(const CBushou* officer, int category);

// Abilities each read 1..100.
[[nodiscard]] int GetBushouMaxAbility(const CBushou* officer);
[[nodiscard]] int GetBushouMaxAbilityById(std::uint32_t id);
[[nodiscard]] int GetBushouAbilitySum(const CBushou* officer);
// Aptitude for troop class 0-2 (0-3), one better where his home city has the class's facility.
[[nodiscard]] int GetBushouAptitude(const CBushou* officer, int troopClass);

// The army he marches in, -1 when none.
[[nodiscard]] int GetBushouGunzeiId(const CBushou* officer);
[[nodiscard]] int GetBushouGunzeiIdById(std::uint32_t id);
// Where the officer is: his present city in a city; with an army or a party, the node the army
// stands on; -1 when none.
[[nodiscard]] int GetBushouPlaceIndex(const CBushou* officer);
// The place where he is now (a city id in a city, else a map place index), -1 when none.
[[nodiscard]] int GetBushouCurrentCityId(const CBushou* officer);
[[nodiscard]] int GetBushouCurrentCityIdById(std::uint32_t id);
// His home city, or in a unit (unless homeOnly) the place of the unit's army; -1 when none.
[[nodiscard]] int GetBushouLocationCityId(const CBushou* officer, bool homeOnly);
[[nodiscard]] int GetBushouLocationCityIdById(std::uint32_t id, bool homeOnly);
// The road route length from where he is to his home city; 0 at home or for null.
[[nodiscard]] int GetBushouRouteLengthToHome(const CBushou* officer);
