/*
 * Builds the id lists that other rules read instead of searching all officers, towns and nodes
 * each time. Each rebuild empties its lists and fills them again from the current records, so it
 * has to run after those records change and before the lists are read. The versions for all cities
 * make one walk over the officers or towns and give what the versions for a single city give. The
 * key retainer skills are kept apart in static storage, indexed by city, and are reached through
 * GetCityJuushinSkillList.
 */
#include "rules/city_lists.h"

#include <array>

#include "data/game.h"
#include "march/road_graph.h"
#include "rules/city_values.h"

namespace {

// Kept beside the game data, never saved: the lists always follow the current posts.
std::array<JuushinSkillList, CCity::kCount>& CityJuushinSkillLists() {
    // Created empty on first use, so until RebuildCityJuushinSkillLists has run every city appears
    // to have no skill.
    static std::array<JuushinSkillList, CCity::kCount> lists{};
    return lists;
}

// The result of Add is dropped on purpose; callers do not learn whether the entry was taken.
void AddId(CityIdList& list, std::uint16_t id) { static_cast<void>(list.Add(id)); }

}  // namespace

void RebuildCityRinsetsuList(CCity* city) {
    if (city == nullptr) return;
    CityIdList& list = city->officerLists[kCityRinsetsuList];
    list.Clear();
    for (const std::uint8_t neighbour : city->neighbourCityId) {
        // Slots holding no valid city id are left out, and the remaining neighbours keep their
        // slot order.
        if (neighbour < CCity::kCount) AddId(list, neighbour);
    }
}

void RebuildCityHomeTownList(CCity* city) {
    if (city == nullptr) return;
    CityIdList& list = city->officerLists[kCityHomeTownList];
    list.Clear();
    const CGame& game = GetGameData();
    for (std::uint16_t t = 0; t < CTown::kCount; ++t) {
        // Only slot 0 names the home city; the near-town list looks at every slot, so a home town
        // appears there too.
        if (game.towns[t].scenarioCityId[0] == city->id) AddId(list, t);
    }
}

void RebuildCityNearTownList(CCity* city) {
    if (city == nullptr) return;
    CityIdList& list = city->officerLists[kCityNearTownList];
    list.Clear();
    const CGame& game = GetGameData();
    for (std::uint16_t t = 0; t < CTown::kCount; ++t) {
        for (const std::uint8_t near : game.towns[t].scenarioCityId) {
            if (near == city->id) AddId(list, t);
        }
    }
}

void RebuildCityLists(CCity* city) {
    if (city == nullptr) return;
    // Clears by index range, so the four officer lists must stay next to each other with serving
    // first and waiting last.
    for (std::size_t n = CCity::kServingOfficers; n <= CCity::kWaitingOfficers; ++n) city->officerLists[n].Clear();
    const CGame& game = GetGameData();
    for (const CBushou& officer : game.bushous) {
        // The city first: whether the record is in use is a lookup of his name.
        if (officer.cityId != city->id || !officer.IsValid()) continue;
        // An officer in any other state is put in no list, even if his record names this city.
        switch (officer.state) {
            case 3: AddId(city->officerLists[CCity::kServingOfficers], officer.id); break;
            case 4: AddId(city->officerLists[CCity::kCaptiveOfficers], officer.id); break;
            case 2: AddId(city->officerLists[CCity::kFreeOfficers], officer.id); break;
            case 1: AddId(city->officerLists[CCity::kWaitingOfficers], officer.id); break;
            default: break;
        }
    }
    // Mirrors the size of the serving list, so it has to be set after the list is filled.
    city->runtimeCount = static_cast<std::uint32_t>(city->officerLists[CCity::kServingOfficers].Size());
}

void RebuildAllCityLists() {
    // One walk over the officers for all the cities, in the officers' order, as each city's own
    // rebuild would add them.
    CGame& game = GetGameData();
    for (CCity& city : game.cities) {
        for (std::size_t n = CCity::kServingOfficers; n <= CCity::kWaitingOfficers; ++n) city.officerLists[n].Clear();
    }
    // The cities by id; an id that two cities share gives both the same lists.
    std::array<std::array<std::uint8_t, CCity::kCount>, 256> citiesById{};
    // There is a row for each value an 8-bit id can take, so even an id that no city uses can be
    // looked up; its count is simply 0.
    std::array<std::uint8_t, 256> cityCount{};
    for (std::size_t c = 0; c < game.cities.size(); ++c) {
        const std::uint8_t id = game.cities[c].id;
        // Each row has room for every city, so it cannot overrun even if all of them carried the
        // same id.
        citiesById[id][cityCount[id]++] = static_cast<std::uint8_t>(c);
    }
    for (const CBushou& officer : game.bushous) {
        // The cheap tests come first and the name lookup in IsValid last, so it is spared for
        // officers who would not be listed anyway.
        if (officer.state < 1 || officer.state > 4 || cityCount[officer.cityId] == 0 || !officer.IsValid()) continue;
        const std::size_t list = officer.state == 3   ? CCity::kServingOfficers
                                 : officer.state == 4 ? CCity::kCaptiveOfficers
                                 : officer.state == 2 ? CCity::kFreeOfficers
                                                      : CCity::kWaitingOfficers;
        for (std::size_t k = 0; k < cityCount[officer.cityId]; ++k) {
            AddId(game.cities[citiesById[officer.cityId][k]].officerLists[list], officer.id);
        }
    }
    // Set for every city, including those that gained no officer, whose count has to fall to 0.
    for (CCity& city : game.cities) {
        city.runtimeCount = static_cast<std::uint32_t>(city.officerLists[CCity::kServingOfficers].Size());
    }
}

void RebuildAllCityTownLists() {
    // One walk over the towns for all the cities, in the towns' order and each town's slot order,
    // as each city's own two rebuilds would add them.
    CGame& game = GetGameData();
    std::array<std::array<std::uint8_t, CCity::kCount>, 256> citiesById{};
    std::array<std::uint8_t, 256> cityCount{};
    for (std::size_t c = 0; c < game.cities.size(); ++c) {
        CCity& city = game.cities[c];
        city.officerLists[kCityHomeTownList].Clear();
        city.officerLists[kCityNearTownList].Clear();
        // Clearing and indexing share one loop, which must finish before any town is added.
        citiesById[city.id][cityCount[city.id]++] = static_cast<std::uint8_t>(c);
    }
    // A slot value that belongs to no city has a count of 0, so it adds nothing and needs no test
    // of its own.
    const auto addTo = [&](std::uint8_t cityId, std::size_t list, std::uint16_t town) {
        for (std::size_t k = 0; k < cityCount[cityId]; ++k) AddId(game.cities[citiesById[cityId][k]].officerLists[list], town);
    };
    for (std::uint16_t t = 0; t < CTown::kCount; ++t) {
        const CTown& town = game.towns[t];
        // Slot 0 goes into both kinds of list: a town with city 3 in slot 0 and city 5 in slot 1
        // joins the home list of 3 and the near lists of both 3 and 5.
        addTo(town.scenarioCityId[0], kCityHomeTownList, t);
        for (const std::uint8_t near : town.scenarioCityId) addTo(near, kCityNearTownList, t);
    }
}

// The node manager must already hold its target nodes, since the lists are drawn from it. Nodes
// that lead to no city are skipped, and the rest are listed in node order.
void RebuildCityNodeLists() {
    CGame& game = GetGameData();
    for (CCity& city : game.cities) city.officerLists[kCityAreaPlaceList].Clear();
    CNodeManager& nodes = GetNodeManager();
    for (std::uint32_t n = 0; n < nodes.GetTargetCount(); ++n) {
        const CTargetNode* node = nodes.GetTargetNodeAt(n);
        CCity* city = GetNodeCity(node);
        if (city != nullptr) AddId(city->officerLists[kCityAreaPlaceList], node->id);
    }
}

// Returns the list inside the city record, not a copy, so a later rebuild changes what the caller
// sees. Take a copy to keep the contents.
const CityIdList* GetCityBushouList(const CCity* city) {
    return city != nullptr ? &city->officerLists[CCity::kServingOfficers] : nullptr;
}

const CityIdList* GetCityRinsetsuList(const CCity* city) {
    return city != nullptr ? &city->officerLists[kCityRinsetsuList] : nullptr;
}

// Looks in the first city's list only; the answer for the swapped pair depends on the other city's
// own slots.
bool IsInCityList(const CCity* city, const CCity* other) {
    if (city == nullptr || other == nullptr) return false;
    for (const std::uint16_t id : city->officerLists[kCityRinsetsuList]) {
        if (id == other->id) return true;
    }
    return false;
}

bool HasNeighbourCityOfForce(const CCity* city, int forceId) {
    if (city == nullptr) return false;
    for (const std::uint16_t id : city->officerLists[kCityRinsetsuList]) {
        // The test for a negative force keeps a search for no force from matching an unowned
        // neighbour.
        if (GetCityForceIdById(id) == forceId && forceId >= 0) return true;
    }
    return false;
}

// Adds the officer's skill if it works from the post he holds. Slots 0 to 2 demand a skill whose
// value equals the slot, so a skill of value 1 counts for the retainer in slot 1 and not for those
// in 0 or 2. Heads pass -1, which skips that demand.
void AddActiveJuushinSkill(std::uint32_t& seen, JuushinSkillList& list, int officerId, int slot) {
    if (static_cast<unsigned>(officerId) >= CBushou::kCount) return;
    const CGame& game = GetGameData();
    const std::uint8_t skill = game.bushous[static_cast<std::size_t>(officerId)].juushinSkillId;
    // Has to come before the skill record is read and before the shift, as both use the id
    // directly.
    if (skill >= CJuushinSkill::kCount) return;
    if (slot >= 0 && slot <= 2 && game.juushinSkills[skill].value != slot) return;
    // One bit for each skill id, so the mask has room for ids 0 to 31; skill 8 is bit 256.
    const std::uint32_t bit = 1u << skill;
    if ((seen & bit) != 0) return;
    seen |= bit;
    static_cast<void>(list.Add(skill));
}

void RebuildCityJuushinSkillLists() {
    std::array<JuushinSkillList, CCity::kCount>& lists = CityJuushinSkillLists();
    const CGame& game = GetGameData();
    for (std::size_t c = 0; c < CCity::kCount; ++c) {
        JuushinSkillList& list = lists[c];
        list.Clear();
        const CCity& city = game.cities[c];
        // The list is already empty at this point, so a city without a corps or a force has no
        // skills at all, not even its governor's.
        if (city.gundanId >= CGundan::kCount) continue;
        const CGundan& gundan = game.gundans[city.gundanId];
        if (gundan.forceId >= CForce::kCount) continue;
        const CForce& force = game.forces[gundan.forceId];

        // The ruler, the corps leader and the governor are heads; their key retainers hold
        // slots 0-2 in post order.
        std::uint32_t seen = 0;
        // The mask starts afresh for each city and is shared by all three levels. A ruler who also
        // leads the corps and governs the city therefore adds his skill once, at the first place
        // it is met.
        AddActiveJuushinSkill(seen, list, force.rulerId, -1);
        for (int k = 0; k < 3; ++k) AddActiveJuushinSkill(seen, list, force.juushinId[static_cast<std::size_t>(k)], k);
        AddActiveJuushinSkill(seen, list, gundan.leaderId, -1);
        for (int k = 0; k < 3; ++k) AddActiveJuushinSkill(seen, list, gundan.juushinId[static_cast<std::size_t>(k)], k);
        AddActiveJuushinSkill(seen, list, city.taishuId, -1);
        for (int k = 0; k < 3; ++k) AddActiveJuushinSkill(seen, list, city.juushinId[static_cast<std::size_t>(k)], k);
    }
}

// Goes through the city's id, while the rebuild stores by position in the city array, so the two
// have to agree.
bool HasCityJuushinSkill(const CCity* city, int skillId) {
    return city != nullptr && HasCityJuushinSkillById(city->id, skillId);
}

bool HasCityJuushinSkillById(int cityId, int skillId) {
    const JuushinSkillList* list = GetCityJuushinSkillList(cityId);
    if (list == nullptr) return false;
    for (const std::uint16_t skill : *list) {
        if (skill == skillId) return true;
    }
    return false;
}

// The pointer stays good for the whole run because the storage is static, but the next rebuild
// replaces the contents.
const JuushinSkillList* GetCityJuushinSkillList(int cityId) {
    if (static_cast<unsigned>(cityId) >= CCity::kCount) return nullptr;
    return &CityJuushinSkillLists()[static_cast<std::size_t>(cityId)];
}
