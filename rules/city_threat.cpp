/*
 * Finds the hostile armies bound for a city, grades the danger they pose and tests where they can
 * be met; a separate routine sets an army's plan and target. The threat test, the level and the
 * intercept test start from one army list, handed in by the caller or gathered afresh. The level
 * runs the threat test before it grades distance, and the intercept test uses the level to decide
 * which places it admits.
 */
#include "rules/city_threat.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "data/game.h"
#include "march/army_launch.h"
#include "march/gunzei_func.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/army_command.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/map_distance.h"
#include "rules/record_ids.h"
#include "stage/routes/map_routes.h"

namespace {

// Place numbers run through cities below 60, towns 60-359, gates 360-379 and the fourth range
// 380-459. A record's place is its index plus the base, so town 5 is place 65 and gate 3 is place
// 363.
constexpr int kTownPlaceBase = 60;
constexpr int kGatePlaceBase = 360;
constexpr int kFourthRangeFirst = 380;
constexpr int kFourthRangeEnd = 460;
constexpr int kPlaceCount = 2500;
// The cities whose threat also counts a route through the fourth place range.
constexpr std::array<int, 17> kRouteCities{10, 6, 7, 22, 23, 17, 16, 15, 14, 52, 50, 51, 55, 43, 45, 46, 47};
// The letter kinds that send an army against a city.
constexpr std::array<int, 4> kCityLetterKinds{50, 51, 52, 55};

STargetRef ArmyRef(const CGunzei* army) { return STargetRef::Army(GetGunzeiFunc(static_cast<std::uint32_t>(army->id))); }

bool ComputerCommands(const CGunzei* army) { return IsGunzeiPlayerControlled(ReadGunzeiId(army->id), true, false); }
bool PlayerCommands(const CGunzei* army) { return IsGunzeiPlayerControlled(ReadGunzeiId(army->id), false, false); }

// Not farther than n units from the place and at most n links from it by road.
bool StandsNear(const CGunzei* army, int place, int n) {
    // Both limits must hold: an army one unit away but several links off by road doesn't count as
    // near.
    const STargetRef ref = ArmyRef(army);
    return !IsTargetBeyondReach(ref, place, n) && IsTargetWithinSteps(ref, GetNode(static_cast<std::uint32_t>(place)), n);
}

// The days of the route search of the threat rules, over which an army reaches the city.
constexpr int kRouteSearchDays = 60;

bool IsFourthRange(int place) { return place >= kFourthRangeFirst && place < kFourthRangeEnd; }

// The target nodes of the army's road route to the city's place; empty when none is found.
std::vector<CNode*> RouteToCity(const CGunzei* army, const CCity& city) {
    // The nodes are collected before the path is released, and the release runs whether or not a
    // route was found.
    CNodePath path;
    const STargetRef to = STargetRef::Place(GetPlaceFunc(city.id));
    std::vector<CNode*> nodes;
    if (FindRouteCost(ArmyRef(army), to, kRouteSearchDays, 0, nullptr, &path) >= 0) ListPathTargetNodes(path, &nodes);
    path.Release();
    return nodes;
}

// The army's road route to the city's place passes a place of the fourth range.
bool RoutePassesFourthRange(const CGunzei* army, const CCity& city) {
    const std::vector<CNode*> nodes = RouteToCity(army, city);
    return std::any_of(nodes.begin(), nodes.end(), [](const CNode* n) { return IsFourthRange(n->id); });
}

// Works on a copy of a given list. One that is given but empty means there are no armies and
// starts no search; only a null pointer does.
std::vector<CGunzei*> ArmiesFor(const CCity* city, std::vector<CGunzei*>* given) {
    std::vector<CGunzei*> list;
    if (given != nullptr) {
        list = *given;
    } else {
        (void)ListGunzeiBoundForCity(&list, city->id);
    }
    return list;
}

}  // namespace

bool IsPlaceInCityArea(const CCity* city, int placeIndex) {
    return city != nullptr && placeIndex >= 0 && placeIndex < kPlaceCount && GetCityOfPlace(placeIndex) == city->id;
}

bool IsGunzeiBoundForCity(int armyId, int cityId) {
    const CGunzei* army = FindGunzei(armyId);
    const CCity* city = FindCity(cityId);
    if (army == nullptr || city == nullptr) return false;
    // A goal outside the area doesn't settle the matter: control falls through to the tests for
    // the other side.
    if (IsGunzeiPlayerControlled(armyId, true, false)) {
        const CNode* goal = army->target.IsValid() ? army->target.GetNode() : nullptr;
        if (goal != nullptr && IsPlaceInCityArea(city, goal->id)) return true;
    }
    if (!IsGunzeiPlayerControlled(armyId, false, false)) return false;
    if (IsArmyOnRoadsFromCity(cityId, armyId)) return true;
    const CBushou* leader = FindBushou(army->GetLeaderId());
    // The last way to be bound is by letter: the leader's must be of an attacking kind and name
    // this city. Without a leader the id is -1 and the answer false.
    const int letterId = leader != nullptr ? leader->GetNinmujouId() : -1;
    if (letterId < 0 || letterId >= CNinmujou::kCount) return false;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
    const bool againstCity = std::find(kCityLetterKinds.begin(), kCityLetterKinds.end(), letter.letterKind) != kCityLetterKinds.end();
    return againstCity && std::clamp<int>(letter.targetWord[0], -1, 32767) == cityId;
}

bool ListGunzeiBoundForCity(std::vector<CGunzei*>* list, int cityId) {
    const CCity* city = FindCity(cityId);
    if (list == nullptr || city == nullptr) return false;
    CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(cityId));
    // Matches are appended without a look at what the list already holds, so the result can be
    // true even when this call adds nothing.
    for (CGunzeiFunc* army : GunzeiInPlay()) {
        CGunzei* record = army->GetRecord();
        if (record == nullptr || record->mode != 0 || !AreTargetsHostile(army, place)) continue;
        const int id = ReadGunzeiId(record->id);
        // Being bound isn't enough: an army whose goal lies in the city's area but which isn't on
        // the roads from the city is left out.
        if (IsGunzeiBoundForCity(id, cityId) && IsArmyOnRoadsFromCity(cityId, id)) list->push_back(record);
    }
    return !list->empty();
}

// One army that passes ComputerCommands is enough by itself. Without one, the player's armies must
// stand by a town or gate, the listed troops must reach a set strength, or a route must cross the
// fourth range.
bool IsCityThreatened(const CCity* city, std::vector<CGunzei*>* armies) {
    if (city == nullptr) return false;
    const std::vector<CGunzei*> list = ArmiesFor(city, armies);
    if (list.empty()) return false;
    if (std::any_of(list.begin(), list.end(), ComputerCommands)) return true;
    std::vector<CGunzei*> players;
    std::copy_if(list.begin(), list.end(), std::back_inserter(players), PlayerCommands);
    if (players.empty()) return false;
    CGame& game = GetGameData();
    for (std::size_t t = 0; t < game.towns.size(); ++t) {
        if (ReadCityId(game.towns[t].cityId) != city->id) continue;
        for (const CGunzei* army : players)
            if (StandsNear(army, kTownPlaceBase + static_cast<int>(t), 1)) return true;
    }
    const int force = GetCityForceId(city);
    for (std::size_t g = 0; g < game.gates.size(); ++g) {
        const int place = kGatePlaceBase + static_cast<int>(g);
        if (ReadForceId(game.gates[g].forceId) != force || !IsPlaceInCityArea(city, place)) continue;
        for (const CGunzei* army : players)
            if (StandsNear(army, place, 1)) return true;
    }
    std::int64_t soldiers = 0;
    for (const CGunzei* army : list) soldiers += GetGunzeiTroops(army);
    // Half the city's soldiers is the mark: 9000 give 4500, and armies totalling exactly 4500
    // already count. A city without soldiers has a mark of 0.
    const std::int64_t citySoldiers = std::clamp<std::int64_t>(city->heiJinkou, 0, 100000);
    if (soldiers >= citySoldiers * 50 / 100) return true;
    if (std::find(kRouteCities.begin(), kRouteCities.end(), city->id) != kRouteCities.end()) {
        for (const CGunzei* army : players)
            if (RoutePassesFourthRange(army, *city)) return true;
    }
    return false;
}

int GetCityThreatLevel(const CCity* city, std::vector<CGunzei*>* armies) {
    if (city == nullptr) return 0;
    std::vector<CGunzei*> list = ArmiesFor(city, armies);
    if (armies != nullptr) *armies = list;
    if (list.empty()) return 0;
    const CPlaceFunc* place = GetPlaceFunc(city->id);
    // Either low flag gives the top level without a threat test, but an empty list has already
    // returned 0 by then.
    if (place != nullptr && (place->flags & 0x3u) != 0) return 5;
    if (!IsCityThreatened(city, &list)) return 0;
    for (int level = 4; level >= 2; --level) {
        // Level 4 means an army within 1 unit and 1 link of the city, level 3 within 2, level 2
        // within 3. The nearest ring is tried first, so the highest fitting level wins; a threat
        // from farther off gives 1.
        const int n = 5 - level;
        if (std::any_of(list.begin(), list.end(), [&](const CGunzei* a) { return StandsNear(a, city->id, n); })) return level;
    }
    return 1;
}

// A place is first admitted by position, link and owner; then a listed army must stand close to it
// or, in the fourth range, have it on its route. With an empty list the answer is therefore false.
bool IsCityInterceptPlace(const CCity* city, int placeIndex, bool strict, std::vector<CGunzei*>* armies) {
    if (city == nullptr || placeIndex < 0 || placeIndex >= kPlaceCount) return false;
    const int a = placeIndex;
    const int force = GetCityForceId(city);
    std::vector<CGunzei*> list = ArmiesFor(city, armies);
    const int threat = GetCityThreatLevel(city, &list);
    CGame& game = GetGameData();
    const auto ownPlace = [&] {
        // City places and those from 460 up match no branch and end as false. Fourth-range places
        // have no owner check here.
        if (a >= kGatePlaceBase && a < kFourthRangeFirst)
            return ReadForceId(game.gates[static_cast<std::size_t>(a - kGatePlaceBase)].forceId) == force;
        if (a >= kTownPlaceBase && a < kGatePlaceBase) {
            const int townCity = ReadCityId(game.towns[static_cast<std::size_t>(a - kTownPlaceBase)].cityId);
            return townCity >= 0 && GetCityForceIdById(townCity) == force;
        }
        return IsFourthRange(a);
    };
    const bool near = IsPlaceInCityArea(city, a) && IsTargetWithinReach(STargetRef::Place(GetPlaceFunc(city->id)), a, 2) && ownPlace();
    const bool linked = IsCityNodeLinkedTo(city, a);
    // Unless strict, level 3 or more admits only direct neighbours of the city's node. A gate of
    // its force that is within reach but not linked is thus refused at level 4 and admitted at
    // level 2.
    const bool admitted = strict ? near || linked : (threat >= 3 ? linked : near);
    if (!admitted || a < kTownPlaceBase) return false;
    if (!list.empty()) {
        std::vector<int> present;
        for (const CGunzei* army : list) present.push_back(GetGunzeiForceId(army));
        // Looks for a hostile force without an army in the list that holds a city not linked to
        // the place. One such city is enough, and the place must then lie in the city's own area.
        bool outside = false;
        for (int j = 0; j < static_cast<int>(CForce::kCount) && !outside; ++j) {
            const CForce* other = FindForce(j);
            if (other == nullptr || ReadBushouId(other->rulerId) < 0 || !AreForcesHostile(force, j, false, true)) continue;
            if (std::find(present.begin(), present.end(), j) != present.end()) continue;
            for (std::uint16_t corpsId : other->gundanList) {
                const CGundan* corps = FindGundan(ReadRecordId(static_cast<std::int16_t>(corpsId), CGundan::kCount));
                if (corps == nullptr) continue;
                for (std::uint16_t cityId : corps->cityList) {
                    const CCity* c = FindCity(ReadRecordId(static_cast<std::int16_t>(cityId), CCity::kCount));
                    if (c == nullptr || !IsCityNodeLinkedTo(c, a)) {
                        outside = true;
                        break;
                    }
                }
            }
        }
        if (outside && !IsPlaceInCityArea(city, a)) return false;
    }
    if (IsFourthRange(a) && !list.empty()) {
        // A fourth-range place on the route of a listed army qualifies at once, however far off
        // that army still is.
        for (const CGunzei* army : list) {
            const std::vector<CNode*> nodes = RouteToCity(army, *city);
            if (std::any_of(nodes.begin(), nodes.end(), [a](const CNode* n) { return n->id == a; })) return true;
        }
    }
    if (IsFourthRange(a) && !linked) return false;
    return std::any_of(list.begin(), list.end(), [a](const CGunzei* army) { return StandsNear(army, a, 1); });
}

void SetGunzeiMarchPlan(CGunzei* army, int plan, const STargetRef* goal) {
    if (army == nullptr) return;
    const int force = GetGunzeiForceId(army);
    const int targetArmy = ReadGunzeiId(army->placeWordA);
    const int p = army->placeIndex < kPlaceCount ? army->placeIndex : -1;
    auto hostileOrNone = [&](int owner) { return owner < 0 || AreForcesHostile(force, owner, false, true); };
    CGame& game = GetGameData();
    if (plan >= 0 && plan <= 7) {
        army->stateCode = static_cast<std::uint8_t>(plan);
        if (goal != nullptr) army->target = *goal;
    } else {
        bool set = false;
        auto choose = [&](std::uint8_t chosenPlan, const STargetRef& ref) {
            army->stateCode = chosenPlan;
            army->target = ref;
            set = true;
        };
        // The place is weighed first only when the army has no target army. Cities, gates and
        // towns of state 1 that are unowned or hostile give plan 1 against the place itself.
        if (targetArmy < 0 && p >= 0) {
            CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(p));
            if (p < kTownPlaceBase && hostileOrNone(GetCityForceIdById(p))) {
                choose(1, STargetRef::Place(place));
            } else if (p >= kGatePlaceBase && p < kFourthRangeFirst &&
                       hostileOrNone(ReadForceId(game.gates[static_cast<std::size_t>(p - kGatePlaceBase)].forceId))) {
                choose(1, STargetRef::Place(place));
            } else if (p >= kTownPlaceBase && p < kGatePlaceBase) {
                const CTown& town = game.towns[static_cast<std::size_t>(p - kTownPlaceBase)];
                if (town.townCode == 1 && hostileOrNone(GetCityForceIdById(ReadCityId(town.cityId)))) choose(1, STargetRef::Place(place));
            }
        }
        if (!set) {
            const CForce* own = FindForce(force);
            // Standing in a city of its own force, or in the one cityRefD names, outranks a
            // hostile target army and gives plan 4. With neither, plan 0 goes with an empty
            // target.
            const bool ownCity = p >= 0 && p < kTownPlaceBase &&
                                 ((own != nullptr && own->cityRefD == p) || GetCityForceIdById(p) == force);
            if (ownCity) {
                choose(4, STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(p))));
            } else if (targetArmy >= 0 && IsGunzeiHostileToGunzei(army, targetArmy)) {
                choose(1, STargetRef::Army(GetGunzeiFunc(static_cast<std::uint32_t>(targetArmy))));
            } else {
                choose(0, STargetRef());
            }
        }
    }
    army->flagB = 0;
    army->flagA = plan == 1 ? 2 : 1;
}
