#include "rules/force_support_need.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "march/gunzei_func.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/council_order_names.h"
#include "rules/diplomacy_records.h"
#include "rules/force_judgements.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/history_course.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kWarPolicyFree = 0;
constexpr int kWarPolicyForce = 1;
constexpr int kWarPolicyCities = 2;
constexpr std::uint8_t kNoForce = 0xFF;
constexpr int kFreeHistoryOption = 6;
constexpr int kDaysInYear = 360;
// Mission letters that seek goodwill or an alliance with a force.
constexpr int kGoodwillLetter = 30;
constexpr int kAllianceLetter = 32;
// The coalition against this force holds back while the story has it spared.
constexpr int kSparedForce = 5;
constexpr int kSparedFlag = 15;
constexpr int kSparedEndFlag = 32;
// The flag of an attack by an army already in the field (0: a campaign).
constexpr int kAttackByArmy = 1;

int Option0() { return std::min<int>(GetGameData().GetOption0(), 2); }
bool FreeHistory() { return GetGameData().state.option[kFreeHistoryOption] == 1; }

int CityCount(int forceId) {
    if (forceId < 0) return 0;
    const auto& cities = GetGameData().cities;
    return static_cast<int>(std::count_if(cities.begin(), cities.end(), [forceId](const CCity& c) { return GetCityForceId(&c) == forceId; }));
}

// A force army in use (journey flag 0) of the force, bound for the city.
bool HasArmyBoundFor(int forceId, int cityId) {
    for (const CGunzei& army : GetGameData().gunzeis) {
        if (IsGunzeiUnused(&army) || GetGunzeiJourneyFlag(&army) != 0 || GetGunzeiForceId(&army) != forceId) continue;
        if (IsGunzeiBoundForCity(ReadGunzeiId(army.id), cityId)) return true;
    }
    return false;
}

// Some force agreed to support the force against the city.
bool IsSupportedAgainst(int forceId, int cityId) {
    for (const CForce& g : GetGameData().forces) {
        if (GetForceSupportForce(g) == forceId && GetYouseiFirstTarget(g) == cityId) return true;
    }
    return false;
}

// An officer of one of the force's cities carries a letter of goodwill or alliance to the owner.
bool IsCourtingOwner(int forceId, int ownerId) {
    if (ownerId < 0) return false;
    const CGame& game = GetGameData();
    for (const CBushou& officer : game.bushous) {
        if (GetCityForceId(FindBushouHomeCity(&officer)) != forceId) continue;
        if (officer.ninmujouId < 0 || officer.ninmujouId >= static_cast<int>(game.ninmujous.size())) continue;
        const CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(officer.ninmujouId)];
        if ((letter.letterKind == kGoodwillLetter || letter.letterKind == kAllianceLetter) && letter.targetWord[0] == ownerId)
            return true;
    }
    return false;
}

// A council order of the player's force names the owner or the city: a corps order, a city order
// in a city of its corps, or the force's own order.
bool PlayerOrdersName(const CForce& player, int ownerId, int cityId) {
    const CGame& game = GetGameData();
    const int p = ReadForceId(player.id);
    if (OrderNames(player, kOrderForces, ownerId) || OrderNames(player, kOrderCities, cityId)) return true;
    for (const CGundan& g : game.gundans) {
        if (ReadForceId(g.forceId) != p) continue;
        if (OrderNames(g, kOrderForces, ownerId) || OrderNames(g, kOrderCities, cityId)) return true;
    }
    for (const CCity& c : game.cities) {
        if (GetCityForceId(&c) == p && OrderNames(c, kOrderCities, cityId)) return true;
    }
    return false;
}

// The goal of the force's war policy is reached: the policy force has lost its ruler, or every
// policy city is the force's.
bool IsWarPolicyDone(const CForce& force) {
    const int id = ReadForceId(force.id);
    switch (GetForceWarPolicy(force)) {
        case kWarPolicyForce: {
            const CForce* target = FindForce(GetForcePolicyForce(force));
            return target == nullptr || !target->HasRuler();
        }
        case kWarPolicyCities:
            for (int c = 0; c < CCity::kCount; ++c) {
                if (IsForcePolicyCity(force, c) && GetCityForceIdById(c) != id) return false;
            }
            return true;
        default: return true;
    }
}

bool IsMostAggressive(const CForce& force, int playerForce) {
    const int level = GetForceThreatClass(&force);
    for (const CForce& other : GetGameData().forces) {
        const int id = ReadForceId(other.id);
        if (id < 0 || id == ReadForceId(force.id) || id == playerForce) continue;
        if (GetForceThreatClass(&other) > level) return false;
    }
    return true;
}

// The war policy of a computer force allows the attack on the city of the owner.
bool WarPolicyAllows(const CForce& force, int ownerId, int cityId, int playerForce) {
    const int policy = GetForceWarPolicy(force);
    if (FreeHistory() || policy == kWarPolicyFree) return true;
    if (policy == kWarPolicyForce && GetForcePolicyForce(force) == ownerId) return true;
    if (policy == kWarPolicyCities && IsForcePolicyCity(force, cityId)) return true;
    const bool lateEnough = GetGameData().GetDayCount() >= kDaysInYear;
    if (playerForce >= 0 && ownerId == playerForce) {
        return Option0() > 0 && lateEnough && (Option0() != 1 || IsWarPolicyDone(force));
    }
    return lateEnough && HasHistoryDiverged(0) && IsMostAggressive(force, playerForce);
}

// A third force (neither side; with a ruler; bound to the owner by no agreement) has a force
// army on its way to the city.
bool ThirdForceMarchesOn(int forceId, int ownerId, int cityId) {
    const CForce* owner = FindForce(ownerId);
    for (const CForce& g : GetGameData().forces) {
        const int id = ReadForceId(g.id);
        if (id < 0 || id == forceId || id == ownerId || !g.HasRuler()) continue;
        if (owner != nullptr && (owner->GetDiploValue1(static_cast<unsigned>(id)) != 0 ||
                                 owner->GetDiploValue2(static_cast<unsigned>(id)) != 0))
            continue;
        if (HasArmyBoundFor(id, cityId)) return true;
    }
    return false;
}

// The force wants the city and may attack it: hostile to its owner (an unowned city needs a
// hostile neighbour), next to the force or named by its support pact or the coalition, not the
// player's last city on the gentlest setting, no letter of goodwill or alliance on its way to the
// owner, and a reason to go ahead (the pact, the coalition, the player's orders or the war policy).
bool WantsAndMayAttack(const CForce& force, const CCity& city) {
    const int a = ReadForceId(force.id);
    const int x = ReadCityId(city.id);
    const int owner = GetCityForceId(&city);
    const int p = GetPlayerForceId();
    const bool ownerIsPlayer = p >= 0 && owner == p;
    const CGame& game = GetGameData();

    if (!AreForcesHostile(a, owner, false, true)) return false;
    if (owner < 0 && !HasHostileNeighbourCity(&city, false)) return false;

    const bool pactCity = GetYouseiFirstTarget(force) == x;
    const bool coalition = IsCoalitionMember(force) && owner >= 0 && owner == GetCoalitionTarget(game);
    if (!HasNeighbourCityOfForce(&city, a) && !pactCity && !coalition) return false;
    if (Option0() == 0 && GetPlayerBushouId() >= 0 && ownerIsPlayer && CityCount(p) == 1) return false;
    if (IsCourtingOwner(a, owner)) return false;

    if (pactCity && GetForceSupportState(force) == 0) return true;
    if (coalition && (!HasForceCoalitionVictory(force) || (Option0() == 2 && ownerIsPlayer))) {
        const bool spared = owner == kSparedForce && IsGameRuleFlagSet(kSparedFlag) && !IsGameRuleFlagSet(kSparedEndFlag) &&
                            !HasHistoryDiverged(0);
        if (!spared) return true;
    }
    return a == p ? PlayerOrdersName(force, owner, x) : WarPolicyAllows(force, owner, x, p);
}

}  // namespace

int GetForceWarPolicy(const CForce& f) { return f.miscCodeE <= kWarPolicyCities ? f.miscCodeE : kWarPolicyFree; }
void SetForceWarPolicy(CForce& f, int policy) { f.miscCodeE = static_cast<std::uint8_t>(policy); }
int GetForcePolicyForce(const CForce& f) { return f.cityRefA < CForce::kCount ? f.cityRefA : -1; }
void SetForcePolicyForce(CForce& f, int forceId) {
    f.cityRefA = forceId >= 0 && forceId < CForce::kCount ? static_cast<std::uint8_t>(forceId) : kNoForce;
}
bool IsForcePolicyCity(const CForce& f, int cityId) {
    return cityId >= 0 && cityId < CCity::kCount && f.perForceCode[static_cast<std::size_t>(cityId)] != 0;
}
void SetForcePolicyCity(CForce& f, int cityId, bool goal) {
    if (cityId >= 0 && cityId < CCity::kCount) f.perForceCode[static_cast<std::size_t>(cityId)] = goal ? 1 : 0;
}
bool HasForceCoalitionVictory(const CForce& f) { return f.runtimeCode != 0; }
void SetForceCoalitionVictory(CForce& f, bool won) { f.runtimeCode = won ? 1 : 0; }

bool CanForceAttackCity(const CForce* force, const CCity* city, int flag) {
    if (force == nullptr || city == nullptr || ReadForceId(force->id) < 0 || ReadCityId(city->id) < 0) return false;
    if (!WantsAndMayAttack(*force, *city)) return false;
    if (flag != kAttackByArmy) return true;
    // A campaign weighs the player's grace day itself (a coalition or a favoured target passes
    // it); an army already in the field never marches on the player's city before it.
    const int p = GetPlayerForceId();
    const bool graceHolds = Option0() < 2 && p >= 0 && GetCityForceId(city) == p && GetGameData().GetDayCount() < GetPlayerGraceDay();
    return !graceHolds;
}

bool NeedsSupportAgainstCity(const CForce* force, const CCity* city, bool strict) {
    const int a = force != nullptr ? ReadForceId(force->id) : -1;
    const int x = city != nullptr ? ReadCityId(city->id) : -1;
    if (a < 0 || x < 0) return false;
    const int owner = GetCityForceId(city);
    const int p = GetPlayerForceId();
    const bool ownerIsPlayer = p >= 0 && owner == p;
    const CGame& game = GetGameData();

    if (strict) {
        const CAlgoType* algo = GetForceAlgoType(*force) >= 0
                                    ? &game.algoTypes[static_cast<std::size_t>(GetForceAlgoType(*force))]
                                    : nullptr;
        const bool planning = FreeHistory() || Option0() == 2 || (algo != nullptr && algo->valueA != 1) || a == p;
        const bool noLead = GetPlayerBushouId() < 0 || p < 0 || Option0() > 0 || CityCount(a) < CityCount(p) + 2 ||
                            !HasHistoryDiverged(0);
        if (!planning || !noLead || !HasNeighbourCityOfForce(city, a)) return false;
    }
    if (!WantsAndMayAttack(*force, *city)) return false;

    const bool pactCity = GetYouseiFirstTarget(*force) == x;
    const bool coalition = IsCoalitionMember(*force) && owner >= 0 && owner == GetCoalitionTarget(game);
    const bool bound = (Option0() == 2 && ownerIsPlayer) || pactCity || IsSupportedAgainst(a, x) || coalition ||
                       !ThirdForceMarchesOn(a, owner, x);
    if (!bound) return false;
    return !IsAttackStrongEnough(force, city, nullptr, true);
}
