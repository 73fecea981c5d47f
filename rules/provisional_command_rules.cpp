/*
 * Measures how far a city, corps or force falls short of its policy target, and rates a force's AI
 * level. Both shortfall queries check their category, which later indexes the targets, then share
 * one routine that reads the owner's policy and sums the values of the cities in scope. Nothing is
 * cached, so each call scans the current game data.
 */
#include "rules/provisional_command_rules.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "app/call_log.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/council_policy.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kDomestic = 2;
constexpr int kArmament = 3;
constexpr int kAiLevelMax = 3;

// A negative corps or force id matches no city, so cities without an owner are not summed for one.
bool CityInScope(const CCity& city, int ownerKind, int ownerId) {
    if (ownerKind == kPolicyOwnerCity) return city.id == ownerId;
    if (ownerKind == kPolicyOwnerCorps) return ReadGundanId(city.gundanId) == ownerId && ownerId >= 0;
    return ownerKind == kPolicyOwnerForce && ownerId >= 0 && GetCityForceId(&city) == ownerId;
}

using CityValue = int (*)(const CCity&, int);

// A policy of another kind, a negative target or a surplus all give 0. A target of 500 against two
// cities worth 200 and 180 gives 120.
int Shortfall(int kind, int category, int ownerKind, int ownerId, CityValue value) {
    const CouncilPolicy policy = ReadOwnerPolicy(ownerKind, ownerId);
    if (policy.kind != kind) return 0;
    const long long target = policy.targets[static_cast<std::size_t>(category)];
    if (target < 0) return 0;
    long long total = 0;
    for (const CCity& city : GetGameData().cities)
        if (CityInScope(city, ownerKind, ownerId)) total += value(city, category);
    return static_cast<int>(std::max(0LL, target - total));
}

int NaiseiValue(const CCity& city, int category) {
    return category == 0 ? GetCityShougyou(&city) : category == 1 ? GetCityNougyou(&city) : GetCityBunka(&city);
}
int GunbiValue(const CCity& city, int category) {
    return category == 3 ? GetCityMinshin(&city) : GetCityJukuren(&city, category);
}

}  // namespace

int GetNaiseiMokuhyouShortfall(int category, int ownerKind, int ownerId) {
    if (category < 0 || category > 2) return 0;
    return Shortfall(kDomestic, category, ownerKind, ownerId, NaiseiValue);
}

int GetGunbiMokuhyouShortfall(int category, int ownerKind, int ownerId) {
    if (category < 0 || category > 3) return 0;
    return Shortfall(kArmament, category, ownerKind, ownerId, GunbiValue);
}

// The player's own force gets 3, as does every valid force once two or fewer have rulers.
// Otherwise the ruler's profile code decides; a code above 3 or a ruler not found gives 0.
int GetForceAiLevel(const CForce* force) {
    if (force == nullptr || force->id >= CForce::kCount) return 0;
    const CGame& game = GetGameData();
    int remaining = 0;
    for (const CForce& f : game.forces)
        if (f.HasRuler()) ++remaining;
    if (remaining <= 2 || force->id == GetPlayerForceId()) return kAiLevelMax;
    const CBushou* ruler = FindBushou(force->GetRulerId());
    return ruler != nullptr && ruler->profileCodeE <= kAiLevelMax ? ruler->profileCodeE : 0;
}

