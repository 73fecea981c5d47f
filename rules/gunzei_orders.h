// The small army procedures of the army commands and the hourly turn: settling officers into a
// newly formed army, dissolving every unit, ordering an army to a new target, halting it, and
// changing its units' troop types with the city's gold and food.
#pragma once

#include <vector>

class STargetRef;

// Dissolves each unit of the army's slots in slot order.
void DisbandAllGunzeiButai(int armyId);
// Once a day: the officers of each army still forming (mode 1) who wait in its origin city join
// their units; an army whose officers all stand in their units is formed (mode 0).
void SettleGunzeiBoarding();
// The army heads for the target. With announce, and the player's officer in the army, its
// commander tells him of the order; without, the leader's voice line is said when voice is set.
void OrderGunzeiTarget(int armyId, const STargetRef& target, bool announce, bool voice);
// The army stops at the graph node it stands on.
void HaltGunzei(int armyId, bool voice);
// The units in slot order take the troop types of the three lists' entries of their slot (main,
// second, third) and carry amount more days of food; the city takes back each old type's cost
// and pays each new one's, then pays the food.
void ReequipGunzei(int armyId, int cityId, const std::vector<int>& mainTypes, const std::vector<int>& secondTypes,
                   const std::vector<int>& thirdTypes, int amount);
// The same, with entry j of the lists for the unit unitIds[j] (one of the army's own units; any
// other id, and a unit named twice after its first entry, is skipped), so an army with an empty
// slot between its units is re-equipped unit by unit.
void ReequipGunzeiButai(int armyId, int cityId, const std::vector<int>& unitIds, const std::vector<int>& mainTypes,
                        const std::vector<int>& secondTypes, const std::vector<int>& thirdTypes, int amount);
// The food the city pays for amount more days of provisions for the soldiers: what the
// re-equipping charges, and what the re-organisation checks and shows before it.
[[nodiscard]] int GetReequipFoodCost(int soldiers, int days, int cityId);
