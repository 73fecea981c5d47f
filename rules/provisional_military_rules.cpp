/*
 * Answers two questions about marching on a city from the army's target, the map and the relations
 * between forces. Nothing is changed, and a record that is not found gives false.
 */
#include "rules/provisional_military_rules.h"

#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/army_command.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/record_ids.h"

bool IsGunzeiHeadingForCity(int armyId, int cityId) {
    const CGunzei* army = FindGunzei(armyId);
    const CCity* city = FindCity(cityId);
    if (army == nullptr || city == nullptr || army->target.IsNone()) return false;
    // The two kinds of command are compared differently: a player's army by the city its target
    // resolves to, others by the target node, which may be the city's own or one in its area list.
    if (IsGunzeiPlayerControlled(armyId, false, false)) return army->target.GetCity() == city;
    const CNode* node = army->target.GetNode();
    if (node == nullptr) return false;
    return static_cast<int>(node->id) == cityId || city->officerLists[kCityAreaPlaceList].Contains(node->id);
}

bool CanForceAttackCity(const CForce* force, const CCity* city, int /*flag*/) {
    if (force == nullptr || city == nullptr || !city->IsValid()) return false;
    // A city record that the map does not show is no city to march on.
    const CPlaceFunc* place = GetPlaceFunc(city->id);
    if (place == nullptr || place->nodeIndex < 0) return false;
    const int own = ReadForceId(force->id);
    const int owner = GetCityForceId(city);
    // The force's own city is refused first. An ownerless one is accepted before the hostility
    // test, which therefore never receives a negative owner.
    return owner != own && (owner < 0 || AreForcesHostile(own, owner, false, true));
}
