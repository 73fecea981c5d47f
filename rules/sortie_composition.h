// The automatic composition of a sortie's units: how many units march, who leads each and who
// serves as deputies, how many soldiers each takes, its troop type, siege weapon and warship,
// and the days of provisions it carries, all within the city's officers, soldiers, gold and food.
#pragma once

#include <array>

class CBushou;
class CButai;
class CCity;
class CHeika;
class STargetRef;

// Fills entries 0.. (at most maxUnits, compared as unsigned, and at most ten) with the city,
// officers, soldiers, troop type, siege weapon, warship and provisions of each unit and returns
// how many it filled; 0 when the city has no officer who may march. The caller passes cleared
// entries. mode (0-2) is the sortie mode of the city rules.
int ComposeSortieButai(const CCity* city, const STargetRef& target, CButai* entries, int commanderId, int maxUnits,
                       int mode);

// The troop type a unit of the soldiers led by the leader takes with the gold left: the city's
// basic types it can pay for, by TroopTypeOrder. -1 when none, or without city or leader.
[[nodiscard]] int SelectSortieTroopType(int gold, int soldiers, const CCity* city, const STargetRef& target,
                                        const CBushou* leader);
// The siege weapon of unit unitIndex against a hostile target: the city's weapons it can pay
// for, the one the units before it use least first. -1 when none, without city or against a
// friendly target.
[[nodiscard]] int SelectSortieSiegeWeapon(int gold, const CCity* city, const STargetRef& target, const CButai* entries,
                                          int unitIndex);
// The best warship of the city that the gold pays for; 22 when none.
[[nodiscard]] int SelectSortieWarship(int gold, const CCity* city);

// Troop types: the cavalry first for officer 333, then the leader's aptitude for the kind, the
// dearer, the preferred classes 0-2, bows against a friendly target, the higher id.
struct TroopTypeOrder {
    const CBushou* leader = nullptr;
    bool friendlyTarget = false;
    [[nodiscard]] bool operator()(const CHeika* a, const CHeika* b) const;
};
// Siege weapons: the one fewer earlier units took (counts of types 18, 19 and 20; 21 counts
// none), then 21, 18, 20, 19.
struct SiegeWeaponOrder {
    std::array<int, 3> used{};
    [[nodiscard]] bool operator()(const CHeika* a, const CHeika* b) const;
};
// Warships: the higher id first (25, 24, 23, 22).
struct WarshipOrder {
    [[nodiscard]] bool operator()(const CHeika* a, const CHeika* b) const;
};
