#include "rules/provisional_command_rules.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kDomestic = 2;
constexpr int kArmament = 3;
constexpr int kScopeForce = 0;
constexpr int kScopeCorps = 1;
constexpr int kScopeCity = 2;
constexpr int kPlayerScoreBonus = 3000;
constexpr int kAiLevelMax = 3;

// The policy record of a scope: kind and targets.
struct Scope {
    int kind = 0;
    const std::int32_t* targets = nullptr;
};

Scope ScopeOf(int scope, int scopeId) {
    Scope s;
    if (scope == kScopeForce) {
        if (const CForce* f = FindForce(scopeId)) s = {f->policyKind, f->policyTarget.data()};
    } else if (scope == kScopeCorps) {
        if (const CGundan* k = FindGundan(scopeId)) s = {k->policyKind, k->policyTarget.data()};
    } else if (scope == kScopeCity) {
        if (const CCity* c = FindCity(scopeId)) s = {c->policyKind, c->policyTarget.data()};
    }
    return s;
}

bool CityInScope(const CCity& city, int scope, int scopeId) {
    if (scope == kScopeCity) return city.id == scopeId;
    if (scope == kScopeCorps) return ReadGundanId(city.gundanId) == scopeId && scopeId >= 0;
    return scope == kScopeForce && scopeId >= 0 && GetCityForceId(&city) == scopeId;
}

using CityValue = int (*)(const CCity&, int);

int Shortfall(int kind, int category, int scope, int scopeId, CityValue value) {
    const Scope s = ScopeOf(scope, scopeId);
    if (s.targets == nullptr || s.kind != kind) return 0;
    const long long target = s.targets[category];
    if (target < 0) return 0;
    long long total = 0;
    for (const CCity& city : GetGameData().cities)
        if (CityInScope(city, scope, scopeId)) total += value(city, category);
    return static_cast<int>(std::max(0LL, target - total));
}

int NaiseiValue(const CCity& city, int category) {
    return category == 0 ? GetCityShougyou(&city) : category == 1 ? GetCityNougyou(&city) : GetCityBunka(&city);
}
int GunbiValue(const CCity& city, int category) {
    return category == 3 ? GetCityMinshin(&city) : GetCityJukuren(&city, category);
}

}  // namespace

SBushouMokuhyou GetBushouMokuhyou(const CBushou* officer) {
    SBushouMokuhyou m;
    const int post = ReadBushouPost(officer);
    if (post < 0 || post > 12) return m;
    if (post <= 3) {
        m.scope = kScopeForce;
        m.scopeId = GetBushouForceId(officer);
    } else if (post <= 7) {
        m.scope = kScopeCorps;
        m.scopeId = ReadGundanId(officer->gundanId);
    } else {
        m.scope = kScopeCity;
        m.scopeId = ReadCityId(officer->cityId);
    }
    if (m.scopeId < 0) return {};
    m.kind = ScopeOf(m.scope, m.scopeId).kind;
    return m;
}

int GetNaiseiMokuhyouShortfall(int category, int scope, int scopeId) {
    if (category < 0 || category > 2) return 0;
    return Shortfall(kDomestic, category, scope, scopeId, NaiseiValue);
}

int GetGunbiMokuhyouShortfall(int category, int scope, int scopeId) {
    if (category < 0 || category > 3) return 0;
    return Shortfall(kArmament, category, scope, scopeId, GunbiValue);
}

int GetBushouCityCommandScore(int officerId, int cityId) {
    const CBushou* officer = FindBushou(officerId);
    const CCity* city = FindCity(cityId);
    if (officer == nullptr || city == nullptr) return 0;
    int score = officer->GetAbility(0) * 2 + officer->GetAbility(1);
    for (int k = 0; k < 3; ++k) score += std::max(0, GetBushouAptitude(officer, k)) * 10;
    const std::size_t present = city->officerLists[CCity::kServingOfficers].Size();
    if (present > 0) score += static_cast<int>(GetCityHeiJinkou(city) / static_cast<int>(present));
    if (IsPlayerBushouRecord(officer)) score += kPlayerScoreBonus;
    return score;
}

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

void ProvisionalAddBushouKouseki(CBushou* officer, int amount, int /*option*/, bool, bool, bool, bool) {
    if (officer != nullptr) officer->AddMerit(amount);
}
