/*
 * Sorts a sortie target into a kind and a matching order type, judged from the side of the
 * officer's force. For places the index decides between city, town, gate and other place, since
 * each has its own range of numbers. Both outputs start at -1 and are overwritten only by the case
 * that fits, so a target that fits none leaves them at -1. Either output pointer may be null.
 */
#include "rules/sortie_target_kind.h"

#include "data/game.h"
#include "march/target_ref.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"

namespace {

constexpr int kCities = 60;
constexpr int kTownsEnd = 360;
constexpr int kGatesEnd = 380;
constexpr int kPlaces = 2500;
constexpr int kArmies = 1000;
constexpr int kFirstOutlawForce = 44;
constexpr int kLastOutlawForce = 49;

void Give(int* kind, int* orderType, int k, int o) {
    if (kind != nullptr) *kind = k;
    if (orderType != nullptr) *orderType = o;
}

// A place owner's force is none or hostile to the officer's.
bool IsOpenTo(int ownerForce, int force) {
    // Unowned counts as open before hostility is asked, so AreForcesHostile is never given a
    // negative owner.
    if (ownerForce < 0) return true;
    return AreForcesHostile(force, ownerForce, false, false);
}

int CityForce(int cityId) {
    if (cityId < 0 || cityId >= kCities) return -1;
    return GetCityForceId(&GetGameData().cities[static_cast<std::size_t>(cityId)]);
}

}  // namespace

void ClassifySortieTarget(const STargetRef& target, const CBushou* officer, int* kind, int* orderType) {
    Give(kind, orderType, -1, -1);
    if (officer == nullptr) return;
    const int force = GetBushouForceId(officer);
    const CGame& game = GetGameData();
    const int index = target.Index();
    if (target.Kind() == TargetKind::GraphNode) {
        Give(kind, orderType, 50, 1);
        return;
    }
    if (target.Kind() == TargetKind::Place) {
        if (index >= kGatesEnd && index < kPlaces) {
            Give(kind, orderType, 50, 1);
        } else if (index >= kCities && index < kTownsEnd) {
            // Town records are numbered from 0: place 60 is towns[0] and place 359 is towns[299].
            const CTown& town = game.towns[static_cast<std::size_t>(index - kCities)];
            if (town.townCode != 1)
                Give(kind, orderType, 50, 1);
            else if (IsOpenTo(CityForce(town.cityId), force))
                Give(kind, orderType, 55, 3);
            else
                Give(kind, orderType, 52, 1);
        } else if (index >= 0 && index < kGatesEnd) {
            // A gate belongs to the force of the city it guards.
            const CCity* city = index < kCities ? &game.cities[static_cast<std::size_t>(index)] : target.GetCity();
            // A gate whose city is not found counts as unowned and so becomes 51 with order 2.
            const int owner = city != nullptr ? GetCityForceId(city) : -1;
            if (IsOpenTo(owner, force))
                Give(kind, orderType, 51, 2);
            else
                Give(kind, orderType, 52, 1);
        }
        return;
    }
    if (target.Kind() == TargetKind::Army && index < kArmies) {
        // The forces 44-49 are tested first, so an army of theirs is 54 even for an officer of the
        // same force. An army of another force that is not hostile keeps -1 and -1.
        const int armyForce = GetGunzeiForceIdById(index);
        if (armyForce >= kFirstOutlawForce && armyForce <= kLastOutlawForce)
            Give(kind, orderType, 54, 2);
        else if (armyForce >= 0 && armyForce == force)
            Give(kind, orderType, 56, 4);
        else if (armyForce >= 0 && AreForcesHostile(force, armyForce, false, false))
            Give(kind, orderType, 53, 2);
    }
}
