// City-work rules: the base points of an officer, the gains of the five city works (market,
// farmland and scholar raise commerce, agriculture and culture; patrol public support; barracks
// the training of a troop kind) with their plan, house, assistant, combination and bond terms
// and their ceilings, the mission-letter reward a gain earns, and the houses and behaviour
// plans a work may use. Every rule only reads the records.
#pragma once

#include <vector>

class CBushou;

// Work kinds (the scheduled-action kinds that carry them).
inline constexpr int kWorkMarket = 0;
inline constexpr int kWorkFarmland = 1;
inline constexpr int kWorkScholar = 2;
inline constexpr int kWorkPatrol = 3;
inline constexpr int kWorkBarracks = 4;

// One market, farmland or scholar work.
struct SNaiseiCandidate {
    int actor = -1;                                   // 1300 or more: the officer list acts
    const std::vector<CBushou*>* officers = nullptr;
    int assistant = -1;
    int combination = -1;                             // 0-29
    int workKind = kWorkMarket;
    int ability = 0;                                  // 0-3, for the base points
    int plan = -1;                                    // 0-49
    bool planChosen = false;
    int city = -1;
    bool capped = false;
    int house = -1;                                   // 0-39
    int scope = 0;                                    // 2 base only; 1 base, plan and house; else all
};

// One barracks work.
struct SHeishaCandidate {
    int actor = -1;
    int assistant = -1;
    int troopKind = 0;                                // 0-2
    int plan = -1;
    bool planChosen = false;
    int house = -1;
    int combination = -1;
    int city = -1;
    bool capped = false;
};

// Post classes: 0 ruler, 1 corps leader, 2 governor, 3 any other post or none.
[[nodiscard]] int GetPostClass(int post);
[[nodiscard]] int GetNaiseiBasePoints(int officerId, int ability);
[[nodiscard]] int GetHelperContribution(int assistant, int workKind, int actor, int ability);
[[nodiscard]] int GetKizunaBonus(int bondIndex, bool patrol, bool barracks);
[[nodiscard]] int GetBehaviorPlanBonus(int base, int plan, bool planChosen, int actor);
[[nodiscard]] int ComputeNaiseiGain(int actor, int basePoints, int workKind, int plan, bool planChosen, int assistant,
                                    int city, int combination, bool capped, int scope, int house);
[[nodiscard]] int ComputeNaiseiCandidateGain(const SNaiseiCandidate& candidate);
[[nodiscard]] int ComputeNaiseiBonusPart(const SNaiseiCandidate& candidate);
[[nodiscard]] int ComputeJunsatsuGain(int actor, int plan, int assistant, int city, int house, bool capped);
[[nodiscard]] int SumJunsatsuGain(const std::vector<CBushou*>& officers, int plan, int assistant, int city, int house,
                                  bool capped);
[[nodiscard]] int ComputeHeishaGain(const SHeishaCandidate& candidate);
// 150 % of the amount when the city has that much room below the ceiling of the work's value;
// -1 when it has not, and for an officer who is his own superior.
[[nodiscard]] int GetNaiseiWorkGain(int amount, int workKind, int city, int officer, int troopKind);
[[nodiscard]] int GetNaiseiNinmujouReward(const SNaiseiCandidate& candidate);
[[nodiscard]] int GetHeishaNinmujouReward(const SHeishaCandidate& candidate);
// House kinds of the facility kind (0 market, 1 farmland, 2 scholar, 3 barracks) that the work
// may use in the city; plans of the work kind the officer may choose. In ascending order.
void ListNaiseiHouses(std::vector<int>& houses, int officer, int city, int facilityKind, bool ignoreRank, int troopKind);
void ListNaiseiBehaviorPlans(std::vector<int>& plans, int officer, int workKind, bool ignoreConditions);
