#include "rules/sortie_planning.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "command/saibunpai_command.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/target_ref.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/diplomacy_records.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/army_command.h"
#include "rules/bushou_identity.h"
#include "rules/candidate_lists.h"
#include "rules/force_judgements.h"
#include "rules/force_members.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr int kTroopsPerUnitSlot = 3000;
// A source beside a hostile city counts as this much farther.
constexpr int kFrontDistancePenalty = 10;
// The route days that a source without a road to the target counts as: beyond any real route.
constexpr int kNoRouteDistance = 1000000;
// The march plan under which an army the player commands counts as moving against a city.
constexpr int kPlayerArmyAttackPlan = 1;

int CityId(const CCity* c) { return c != nullptr ? ReadCityId(c->id) : -1; }

// The city a sortie target stands for: a place's city, the city of an army's graph node, a node's.
const CCity* TargetCity(const STargetRef& target) {
    const CCity* c = target.GetCity();
    return CityId(c) >= 0 ? c : nullptr;
}

struct SSourceKey {
    SAttackCandidate candidate;
    bool isTarget = false;
    bool isNeighbour = false;
    int distance = 0;
    int spare = 0;
};

SSourceKey MakeSourceKey(const SAttackCandidate& c, const CCity* target) {
    SSourceKey k;
    k.candidate = c;
    if (c.city == nullptr) return k;
    k.isTarget = c.city == target;
    k.isNeighbour = IsInCityList(c.city, target);
    int length = GetRouteLengthBetweenCities(CityId(c.city), CityId(target));
    // A source without a road to the target goes after every source with one, not before them
    // as its 0 days would put it.
    if (!IsRouteFound()) length = kNoRouteDistance;
    if (HasHostileNeighbourCity(c.city, true)) length += kFrontDistancePenalty;
    k.distance = length * 20 / 100;
    k.spare = GetCitySortieTroops(c.city, target, c.officerId, false, -1);
    return k;
}

bool SourceKeyBefore(const SSourceKey& a, const SSourceKey& b) {
    if (a.isTarget != b.isTarget) return a.isTarget;
    if (a.isNeighbour != b.isNeighbour) return a.isNeighbour;
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.spare != b.spare) return a.spare > b.spare;
    return CityId(a.candidate.city) < CityId(b.candidate.city);
}

// A force army of the force moving against the city; one the player commands counts only while
// it marches under the attack plan.
bool IsArmyOfForceBoundForCity(int armyId, const CGunzei& army, int forceId, int cityId) {
    if (IsGunzeiUnused(&army) || GetGunzeiJourneyFlag(&army) != 0) return false;
    if (GetGunzeiForceId(&army) != forceId) return false;
    if (IsGunzeiPlayerControlled(armyId, false, true) && army.stateCode != kPlayerArmyAttackPlan) return false;
    return IsGunzeiBoundForCity(armyId, cityId);
}

constexpr std::int64_t kMaxStock = 1000000;
// Every city holding this much already keeps its stock.
constexpr std::int64_t kFullStock = 990000;
constexpr std::int64_t kShareStep = 100;

// The new amounts of one stock: the city at index t takes as much of the total as it can hold,
// the others share the rest in hundreds, and what is left over goes to them in list order.
std::vector<std::int64_t> ConcentrateStock(const std::vector<std::int64_t>& stock, std::size_t t) {
    if (std::all_of(stock.begin(), stock.end(), [](std::int64_t v) { return v >= kFullStock; })) return stock;
    const auto n = static_cast<std::int64_t>(stock.size());
    std::int64_t total = 0;
    for (const std::int64_t v : stock) total += v;
    std::vector<std::int64_t> out(stock.size());
    out[t] = std::min(total, kMaxStock);
    const std::int64_t share = (total - out[t]) / (n - 1) / kShareStep * kShareStep;
    std::int64_t rest = total - out[t] - share * (n - 1);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == t) continue;
        const std::int64_t extra = std::min(rest, kMaxStock - share);
        out[i] = share + extra;
        rest -= extra;
    }
    return out;
}

}  // namespace

void SortSortieSources(std::vector<SAttackCandidate>* list, const STargetRef& target) {
    const CCity* x = TargetCity(target);
    if (list == nullptr || x == nullptr) return;
    std::vector<SSourceKey> keys;
    keys.reserve(list->size());
    for (const SAttackCandidate& c : *list) keys.push_back(MakeSourceKey(c, x));
    SortRecordList(keys, SourceKeyBefore);
    for (std::size_t i = 0; i < keys.size(); ++i) (*list)[i] = keys[i].candidate;
}

int SelectSortieSources(std::vector<SAttackCandidate>* list, const STargetRef& target, bool incremental) {
    if (list == nullptr || list->empty()) return 0;
    if (list->size() == 1) return 1;
    SortSortieSources(list, target);
    const CCity* x = TargetCity(target);
    const CForce* force = FindForce(GetCityForceId(list->front().city));
    if (x == nullptr || force == nullptr) return 0;
    if (!incremental) return static_cast<int>(list->size());

    const CGunzeiFunc* army = target.Kind() == TargetKind::Army ? target.GetArmy() : nullptr;
    const long long need = army != nullptr ? GetGunzeiTroops(army->GetRecord()) : 0;
    std::vector<SAttackCandidate> taken;
    long long sum = 0;
    // The city's threat does not change while sources are taken: weigh each sum against it once.
    long long threat = 0;
    bool weighed = false;
    for (const SAttackCandidate& c : *list) {
        taken.push_back(c);
        if (target.Kind() == TargetKind::Army) {
            sum += GetCitySortieTroops(c.city, nullptr, c.officerId, false, -1);
            if (sum >= need) break;
            continue;
        }
        const long long strength = GetAttackStrengthOnCity(force, x, &taken, 0);
        if (!weighed) {
            threat = GetCityThreatValue(x, false);
            weighed = true;
        }
        if (IsStrengthOverThreat(strength, threat, x)) break;
    }
    list->swap(taken);
    return static_cast<int>(list->size());
}

void AllocateSortieUnits(std::vector<int>* out, std::vector<SAttackCandidate>* list, const STargetRef& target, int mode) {
    if (out == nullptr || list == nullptr) return;
    out->clear();
    const int n = static_cast<int>(list->size());
    if (n == 0) return;
    if (n >= kArmyUnitSlots) {
        out->assign(list->size(), 1);
        return;
    }
    struct SShare {
        SAttackCandidate candidate;
        int capacity = 0;
    };
    const CCity* x = TargetCity(target);
    std::vector<SShare> shares;
    std::vector<CBushou*> officers;
    for (const SAttackCandidate& c : *list) {
        const int troops = GetCitySortieTroops(c.city, x, c.officerId, false, mode) / kTroopsPerUnitSlot;
        int leaders = ListCitySortieBushou(c.city, &officers, c.officerId, mode);
        if (HasHostileNeighbourCity(c.city, false)) --leaders;
        const int cap = std::max(1, std::min({leaders, kArmyUnitSlots, troops}));
        shares.push_back({c, std::min((n + kArmyUnitSlots - 1) / n, cap)});
    }
    SortRecordList(shares, [](const SShare& a, const SShare& b) {
        if (a.capacity != b.capacity) return a.capacity < b.capacity;
        return CityId(a.candidate.city) < CityId(b.candidate.city);
    });
    int remaining = kArmyUnitSlots;
    int left = n;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const int share = std::min((remaining + left - 1) / left, shares[i].capacity);
        out->push_back(share);
        remaining = std::max(0, remaining - share);
        left = std::max(1, left - 1);
        (*list)[i] = shares[i].candidate;
    }
}

bool IsCityThreatenedByForce(const CCity* city, const CForce* force) {
    if (city == nullptr || force == nullptr) return false;
    const int cityId = CityId(city);
    const int forceId = ReadForceId(force->id);
    if (cityId < 0 || forceId < 0) return false;
    if (!AreForceRecordsHostile(FindForce(GetCityForceId(city)), force, true)) return false;

    // The force itself, then the forces that agreed to support it against this city.
    std::vector<int> forces{forceId};
    for (int j = 0; j < CForce::kCount; ++j) {
        if (j == forceId) continue;
        const CForce* f = FindForce(j);
        if (f == nullptr || !f->HasRuler()) continue;
        if (GetForceSupportForce(*f) == forceId && GetYouseiFirstTarget(*f) == cityId) forces.push_back(j);
    }
    for (int a = 0; a < CGunzei::kCount; ++a) {
        const CGunzei* army = FindGunzei(a);
        if (army == nullptr) continue;
        for (const int f : forces) {
            if (IsArmyOfForceBoundForCity(a, *army, f, cityId)) return true;
        }
    }
    return false;
}

int GetCitySortieCommanderId(const CCity* city) {
    if (city == nullptr) return -1;
    const CForce* force = FindForce(GetCityForceId(city));
    if (force == nullptr) return -1;
    const int ruler = force->GetRulerId();
    const int governor = ReadBushouId(city->taishuId);
    const int leader = GetCityGundanLeaderId(city);
    const int player = GetPlayerBushouId();
    auto isPlayer = [player](int id) { return id >= 0 && id == player; };
    auto atHome = [city](int id) { return FindBushouHomeCity(FindBushou(id)) == city; };
    if (isPlayer(governor)) return ruler;
    if (ruler >= 0 && !isPlayer(ruler) && atHome(ruler)) return ruler;
    if (leader >= 0 && !isPlayer(leader) && atHome(leader)) return leader;
    return governor;
}

void ConcentrateSuppliesInCity(const CCity* city) {
    if (city == nullptr) return;
    const CForce* force = FindForce(GetCityForceId(city));
    if (force == nullptr || FindGundan(ReadGundanId(city->gundanId)) == nullptr) return;
    const int player = GetPlayerBushouId();
    int actor = force->GetRulerId();
    if (actor >= 0 && actor == player) actor = GetCityGundanLeaderId(city);
    if (actor < 0 || actor == player) return;
    const CBushou* officer = FindBushou(actor);
    std::vector<CCity*> cities;
    if (IsBushouRuler(officer)) {
        ListForceCitiesById(ReadForceId(force->id), &cities);
    } else if (IsBushouGundanLeader(officer)) {
        ListGundanCitiesOfBushou(cities, actor);
    } else {
        return;
    }
    if (cities.size() < 2) return;
    const auto at = std::find(cities.begin(), cities.end(), city);
    if (at == cities.end()) return;
    const auto t = static_cast<std::size_t>(at - cities.begin());

    std::vector<std::int64_t> gold;
    std::vector<std::int64_t> food;
    for (const CCity* c : cities) {
        gold.push_back(std::clamp<std::int64_t>(c->kin, 0, kMaxStock));
        food.push_back(std::clamp<std::int64_t>(c->hyourou, 0, kMaxStock));
    }
    const std::vector<std::int64_t> newGold = ConcentrateStock(gold, t);
    const std::vector<std::int64_t> newFood = ConcentrateStock(food, t);
    bool changes = false;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        changes = changes || newGold[i] != cities[i]->kin || newFood[i] != cities[i]->hyourou;
    }
    if (!changes) return;

    // The amounts are typed into the plan as the city windows would: what leaves an entry goes
    // to the pool, what is added comes from it.
    CSaibunpaiCityList& list = GetStrategyWinMgr().m_SaibunpaiList;
    list.SetCities(cities);
    for (std::size_t i = 0; i < list.cities.size(); ++i) {
        SSaibunpaiCityEntry& e = list.cities[i];
        list.poolGold += e.gold - static_cast<std::int32_t>(newGold[i]);
        list.poolFood += e.food - static_cast<std::int32_t>(newFood[i]);
        e.gold = static_cast<std::int32_t>(newGold[i]);
        e.food = static_cast<std::int32_t>(newFood[i]);
        e.goldEdited = 1;
        e.foodEdited = 1;
        list.changed = 1;
    }
    CCmdSaibunpaiExec run;
    run.actorId = actor;
    run.Refresh();
    run.mode = 2;  // the rule's own plan: no dialog
    (void)run.Run();
}

void ConcentrateSuppliesInCityById(int cityId) { ConcentrateSuppliesInCity(FindCity(cityId)); }
