// The runtime lists of each city (its neighbour cities, its officers by state, the towns near
// it and the places of the road graph that belong to it), rebuilt after a load or a new game,
// and the key-retainer skills active in each city, rebuilt every frame from the posts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/record_id_list.h"

class CCity;

// Where the lists beside the four officer lists lie in the city's runtime lists.
inline constexpr std::size_t kCityRinsetsuList = 4;   // neighbour city ids, in slot order
inline constexpr std::size_t kCityHomeTownList = 5;   // towns whose first near city it is
inline constexpr std::size_t kCityNearTownList = 6;   // towns naming it, once per naming slot
inline constexpr std::size_t kCityAreaPlaceList = 7;  // place indexes of its road-graph nodes

using CityIdList = RecordIdList<1300>;
// The active key-retainer skill ids of one city, each at most once.
using JuushinSkillList = RecordIdList<20>;

void RebuildCityRinsetsuList(CCity* city);
void RebuildCityHomeTownList(CCity* city);
void RebuildCityNearTownList(CCity* city);
// The four officer lists: officers in states 3, 4, 2 and 1 whose home city it is, in id order.
void RebuildCityLists(CCity* city);
void RebuildAllCityLists();
// RebuildCityHomeTownList and RebuildCityNearTownList for all 60 cities in one walk over the towns.
void RebuildAllCityTownLists();
// The area-place lists of all 60 cities from the road graph's node table.
void RebuildCityNodeLists();

// The serving officers (state 3) and the neighbour cities; null for a null city.
[[nodiscard]] const CityIdList* GetCityBushouList(const CCity* city);
[[nodiscard]] const CityIdList* GetCityRinsetsuList(const CCity* city);
[[nodiscard]] bool IsInCityList(const CCity* city, const CCity* other);
[[nodiscard]] bool HasNeighbourCityOfForce(const CCity* city, int forceId);

void RebuildCityJuushinSkillLists();
// Appends the officer's skill to the list unless the id is 1300 or more, he has none, a key
// retainer's slot (0-2) is not the skill's slot, or the seen set already holds it. A head
// passes the slot -1: his skill always counts.
void AddActiveJuushinSkill(std::uint32_t& seen, JuushinSkillList& list, int officerId, int slot);
[[nodiscard]] bool HasCityJuushinSkill(const CCity* city, int skillId);
[[nodiscard]] bool HasCityJuushinSkillById(int cityId, int skillId);
// The active skills of a city id; null for an id of 60 or more.
[[nodiscard]] const JuushinSkillList* GetCityJuushinSkillList(int cityId);
