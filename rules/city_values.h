// What a city's raw fields mean to the rest of the game: its owner and heads, its development
// values and their ceilings, training ceilings, population and troops, the weakest wall, the
// technology and town sums, the facility and technology tests, and the land-wide figures behind
// the monthly soldier growth. Every field is taken into its range when read; nothing here
// changes a record. Record twins give the neutral result for a null city, id twins for an id of
// 60 or more. The wall and gate count and their ceiling are in data/city_taikyuu.h.
#pragma once

#include <cstdint>
#include <vector>

#include "data/game.h"

class CCity;

// Owner and heads: -1 for bad input. The owner is defined here: scans over the map ask it for
// every city and its neighbours.
[[nodiscard]] inline int GetCityForceId(const CCity* city) {
    if (city == nullptr || city->gundanId >= CGundan::kCount) return -1;
    const std::uint8_t force = GetGameData().gundans[city->gundanId].forceId;
    return force < CForce::kCount ? force : -1;
}
[[nodiscard]] int GetCityForceIdById(int cityId);
[[nodiscard]] int GetCityForceColor(const CCity* city);
[[nodiscard]] int GetCityForceColorById(int cityId);
[[nodiscard]] int GetCityRulerId(const CCity* city);
[[nodiscard]] int GetCityGundanLeaderId(const CCity* city);
[[nodiscard]] int GetCityGundanLeaderIdById(int cityId);
// True also for a bad id.
[[nodiscard]] bool IsCityUnownedById(int cityId);

// Development values with the towns' shares, and their ceilings (0 for bad input).
[[nodiscard]] int GetCityShougyou(const CCity* city);
[[nodiscard]] int GetCityShougyouById(int cityId);
[[nodiscard]] int GetCityNougyou(const CCity* city);
[[nodiscard]] int GetCityNougyouById(int cityId);
[[nodiscard]] int GetCityBunka(const CCity* city);
[[nodiscard]] int GetCityBunkaById(int cityId);
[[nodiscard]] int GetCityMinshin(const CCity* city);
[[nodiscard]] int GetCityMinshinById(int cityId);
[[nodiscard]] int GetCityShougyouLimit(const CCity* city);
[[nodiscard]] int GetCityShougyouLimitById(int cityId);
[[nodiscard]] int GetCityNougyouLimit(const CCity* city);
[[nodiscard]] int GetCityNougyouLimitById(int cityId);
[[nodiscard]] int GetCityBunkaLimit(const CCity* city);
[[nodiscard]] int GetCityBunkaLimitById(int cityId);
[[nodiscard]] int GetCityMinshinLimit(const CCity* city);
[[nodiscard]] int GetCityMinshinLimitById(int cityId);
// Kind 0 commerce, 1 agriculture, 2 culture.
[[nodiscard]] int GetCityNaiseiValueById(int cityId, int kind);
[[nodiscard]] int GetCityNaiseiMaxById(int cityId, int kind);
// The ceiling of value kind 0-2 by prosperity level (with the towns' share for commerce and
// agriculture unless tableOnly), or of the training of troop kind (kind - 3) for kinds 3-5.
[[nodiscard]] int GetCityNaiseiLimit(const CCity* city, int kind, bool tableOnly);
[[nodiscard]] int GetCityNaiseiLimitById(int cityId, int kind, bool tableOnly);
// Training of troop kind 0 spear, 1 cavalry, 2 bow, at most 3000.
[[nodiscard]] int GetCityJukuren(const CCity* city, int troopKind);
[[nodiscard]] int GetCityJukurenById(int cityId, int troopKind);
[[nodiscard]] int GetCityJukurenLimit(const CCity* city, int troopKind);
[[nodiscard]] int GetCityJukurenLimitById(int cityId, int troopKind);
// The first training step (1000, 2000, 3000) above the current training, 3000 when none is.
[[nodiscard]] int GetJukurenStepLimit(int troopKind, int training);

// Population and troops (0 for bad input).
[[nodiscard]] int GetCityTamiJinkou(const CCity* city);
[[nodiscard]] int GetCityHeiJinkou(const CCity* city);
[[nodiscard]] int GetCityJinkou(const CCity* city);
// Soldiers, wounded and the twenty returning pools; with units also the soldiers and wounded
// of the city's units that march in an army.
[[nodiscard]] int GetCityTotalTroops(const CCity* city, bool withUnits);
[[nodiscard]] int SumCityListTotalTroops(std::vector<CCity*> list, bool withUnits);

// The durability of the weakest existing wall or gate; 0 without any.
[[nodiscard]] int GetCityMinTaikyuu(const CCity* city);
[[nodiscard]] int GetCityMinTaikyuuById(int cityId);

// Technology sums by effect kind.
[[nodiscard]] int GetCityTechBonus0(const CCity* city);
[[nodiscard]] int GetCityTechBonus1(const CCity* city);
[[nodiscard]] int GetCityTechBonus2(const CCity* city);
[[nodiscard]] int GetCityTechBonus12(const CCity* city);
[[nodiscard]] int GetCityTechBonus13(const CCity* city);
[[nodiscard]] int GetCityTechBonus19(const CCity* city);
[[nodiscard]] int GetCityTechBonus19ById(int cityId);
// Effect kinds 26-28 only, at most 6.
[[nodiscard]] int GetCityTechLevel(const CCity* city, int effectKind);
[[nodiscard]] int GetCityTechLevelById(int cityId, int effectKind);

// The shares of the towns that the city owns.
[[nodiscard]] int GetCityTownShougyouBonus(const CCity* city);
[[nodiscard]] int GetCityTownNougyouBonus(const CCity* city);
[[nodiscard]] int GetCityTownJinkouBonus(const CCity* city);

[[nodiscard]] bool HasCityFacility(const CCity* city, int facilityKind);
[[nodiscard]] bool HasCityTech(const CCity* city, int techId);
[[nodiscard]] bool IsCityNodeLinkedTo(const CCity* city, int nodeIndex);

// Over all cities: the public support sum (1 when it is 0), and the bases of the monthly
// population and soldier growth from the civil population.
void GetLandJinkouTotals(std::uint32_t* supportSum, std::uint32_t* growthBase, std::uint32_t* soldierBase);
// The monthly soldier growth of a city; it slows as the land's troops pass 2, 3 and 4 million.
[[nodiscard]] int GetCityHeiJinkouGrowth(const CCity* city);
