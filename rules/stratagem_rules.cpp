// Rumour, investigation cities, reach and the small tests the stratagem commands share.
#include "rules/stratagem_rules.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/town.h"
#include "march/gunzei_func.h"
#include "rules/address_forms.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/command_previews.h"
#include "rules/ninmujou_posts.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr int kRumourKey = 23;
constexpr int kDrawPeriod = 30;
constexpr int kReasonComputed = 6;
constexpr int kReasonTooLoyal = 2;
constexpr int kReasonNoApproach = 7;
constexpr int kLoyaltyMax = 100;
constexpr int kCloseToRuler = 7;
constexpr int kFacilityKinds = 40;

void SetReason(int* reason, int code) {
    if (reason != nullptr) *reason = code;
}

bool NextToForce(const CCity& city, int force) {
    for (const std::uint8_t n : city.neighbourCityId)
        if (GetCityForceIdById(ReadCityId(n)) == force) return true;
    return false;
}

}  // namespace

void ListRyuugenTargets(std::vector<CBushou*>& out, int actorId, bool includeBusy) {
    ListTouyouTargetsInForces(out, actorId, includeBusy);
}

int GetRyuugenChance(int* reason, int envoyId, int targetId) {
    // Set first, so that the early exits for an unknown officer or a refused visit leave 7 without
    // setting it again.
    SetReason(reason, kReasonNoApproach);
    const CBushou* envoy = FindBushou(envoyId);
    const CBushou* target = FindBushou(targetId);
    if (envoy == nullptr || target == nullptr) return 0;
    const CBushou* ruler = FindBushou(GetBushouRulerId(target));
    const int loyalty = target->GetGauge();
    // A relation level of 7 or any bond with his ruler bars the target however low his loyalty is.
    // A target who is himself the ruler is judged by loyalty alone.
    if (loyalty >= kLoyaltyMax ||
        (ruler != nullptr && ruler != target &&
         (GetBushouRelationLevel(target, ruler) >= kCloseToRuler || GetBushouKizunaId(target, ruler) >= 0))) {
        SetReason(reason, kReasonTooLoyal);
        return 0;
    }
    int visit = -1;
    if (!CanVisitBushou(&visit, envoyId, targetId)) return 0;
    SetReason(reason, kReasonComputed);
    // The less loyal the target, the better; the envoy's wit carries the rest.
    const int wit = GetBushouEffectiveAbility(envoy, 2, true);
    // Loyalty 70 and wit 80 give 30 * 80 / 100 = 24. Loyalty is below 100 here, so the first
    // factor is at least 1; a wit above 100 could still carry the result past 100, which the clamp
    // cuts.
    return std::clamp((kLoyaltyMax - loyalty) * wit / 100, 0, 100);
}

// The draw is seeded by target and envoy but not by the advisor, so another advisor changes only
// which forecasts are inverted.
void PredictRyuugenOutcomes(int advisorId, int targetId, const std::vector<CBushou*>& envoys,
                            std::vector<bool>& forecasts, std::vector<int>* draws) {
    forecasts.clear();
    if (draws != nullptr) draws->clear();
    const int insight = GetBushouAbilityFloor60(advisorId);
    for (const CBushou* envoy : envoys) {
        // A null envoy still gets a draw and a forecast, so both lists stay in step with envoys.
        const int id = envoy != nullptr ? ReadOwnBushouId(envoy) : -1;
        const int draw = SeededRandom(100, kDrawPeriod, kRumourKey, targetId, id, 0, 0);
        if (draws != nullptr) draws->push_back(draw);
        int reason = -1;
        const int chance = GetRyuugenChance(&reason, id, targetId);
        const bool ok = chance > draw;
        // With chance 24 and insight 75, a draw of 10 gives true, a draw of 50 gives false, and a
        // draw of 90, which fails the test, is inverted to true. A chance of 0 is never inverted.
        forecasts.push_back(chance != 0 && draw > insight ? !ok : ok);
    }
}

void ListChousaCities(std::vector<CCity*>& out, int actorId) {
    out.clear();
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(actorId));
    if (force < 0) return;
    // The first pass marks the cities where the force has an army, so the second can test an
    // unowned city with one lookup and keep the order of the city table. An army in another
    // force's city adds nothing.
    std::array<bool, CCity::kCount> armyAt{};
    const auto& armies = GetGameData().gunzeis;
    for (std::size_t n = 0; n < armies.size(); ++n) {
        if (armies[n].id >= armies.size() || GetGunzeiForceId(&armies[n]) != force) continue;
        const int city = GetCityOfPlace(GetGunzeiCurrentPlace(static_cast<int>(n)));
        if (city >= 0 && city < CCity::kCount) armyAt[static_cast<std::size_t>(city)] = true;
    }
    for (CCity& city : GetGameData().cities) {
        if (city.id >= CCity::kCount) continue;
        const int owner = GetCityForceId(&city);
        if (owner == force || (owner < 0 && armyAt[city.id])) out.push_back(&city);
    }
}

void ListCitiesInReachOfForce(std::vector<CCity*>& out, int officerId) {
    out.clear();
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(officerId));
    // An officer without a force must stop here: his negative force could match unowned neighbours
    // in NextToForce.
    if (force < 0) return;
    for (CCity& city : GetGameData().cities)
        if (city.id < CCity::kCount && GetCityForceId(&city) != force && NextToForce(city, force)) out.push_back(&city);
}

void ListBushouReachableCities(std::vector<CCity*>& out, int officerId) { ListCitiesInReachOfForce(out, officerId); }

bool HasCityFacilityKind(const CCity* city, int kind) {
    // A kind outside 0-39 is refused before any slot is read, so it cannot match whatever a slot
    // holds. The loop then compares four slots in each of four groups, sixteen in all.
    if (city == nullptr || kind < 0 || kind >= kFacilityKinds) return false;
    for (unsigned n = 0; n < 4; ++n) {
        if (city->GetShougyouHouseId(n) == kind || city->GetNougyouHouseId(n) == kind ||
            city->GetBunkaHouseId(n) == kind || city->GetExtraHouseId(n) == kind)
            return true;
    }
    return false;
}

bool HasCityFacilityKindById(int cityId, int kind) { return HasCityFacilityKind(FindCity(cityId), kind); }

int GetTownCityShare(const CTown* town, int forceId) { return GetTownForceShare(town, forceId); }
