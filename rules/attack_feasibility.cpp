#include "rules/attack_feasibility.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <list>

#include "data/game.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/city_front.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/force_judgements.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "stage/map_routes.h"

namespace {

constexpr std::size_t kCities = CCity::kCount;

// Neither agreement of f toward g runs, and both have a ruler.
bool IsHostileOwner(int f, int g) {
    const CForce* a = FindForce(f);
    const CForce* b = FindForce(g);
    if (a == nullptr || b == nullptr || f == g || !a->HasRuler() || !b->HasRuler()) return false;
    const auto n = static_cast<unsigned>(g);
    return a->GetDiploValue1(n) == 0 && a->GetDiploValue2(n) == 0;
}

bool Reaches(const CCity* source, const CCity* target, int forceId) {
    std::vector<std::uint8_t> reach;
    SpreadFriendlyCityReach(&reach, {source}, forceId);
    return reach[static_cast<std::size_t>(target->id)] != 0;
}

// The officer who orders an attack of the force from the source city when the caller names
// none; -1 when nobody may.
int ChooseCityOrderer(const CCity* source, const CCity* target, const CForce* force) {
    const int ruler = force->GetRulerId();
    const int player = GetPlayerBushouId();
    if (ruler != player) return ruler;
    const int forceId = ReadForceId(force->id);
    const int corps = ReadGundanId(source->gundanId);
    if (corps != GetForceRulerGundanId(force)) return Reaches(source, target, forceId) ? GetCityGundanLeaderId(source) : -1;
    const int governor = ReadBushouId(source->taishuId);
    return governor != player && Reaches(source, target, forceId) ? governor : -1;
}

STargetRef PlaceOf(const CCity* city) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(city->id))); }

}  // namespace

void SpreadFriendlyCityReach(std::vector<std::uint8_t>* reach, const std::vector<const CCity*>& starts, int forceId) {
    if (reach == nullptr) return;
    reach->resize(kCities, 0);
    std::vector<std::uint8_t> done(kCities, 0);
    std::deque<int> queue;
    for (const CCity* c : starts) {
        if (c == nullptr || c->id >= kCities) continue;
        (*reach)[c->id] = 1;
        queue.push_back(c->id);
    }
    const CGame& game = GetGameData();
    while (!queue.empty()) {
        const int c = queue.front();
        if (done[static_cast<std::size_t>(c)] == 0) {
            for (const std::uint8_t n : game.cities[static_cast<std::size_t>(c)].neighbourCityId) {
                if (n >= kCities || done[n] != 0) continue;
                (*reach)[n] = 1;
                const int owner = GetCityForceIdById(n);
                if (owner < 0 || IsHostileOwner(forceId, owner)) {
                    done[n] = 1;
                } else if (std::find(queue.begin(), queue.end(), n) == queue.end()) {
                    queue.push_back(n);
                }
            }
            done[static_cast<std::size_t>(c)] = 1;
        }
        queue.pop_front();
    }
}

bool CanCityAttackCity(const CCity* source, bool check, int* orderer, int* soldiers, int* routeCost, const CCity* target,
                       const CForce* force) {
    if (soldiers != nullptr) *soldiers = 0;
    if (source == nullptr || target == nullptr || force == nullptr) return false;
    const int forceId = ReadForceId(force->id);
    if (forceId < 0 || GetCityForceId(source) != forceId || source->id == target->id) return false;
    int officer = orderer != nullptr ? ReadRecordId(*orderer, CBushou::kCount) : -1;
    if (officer < 0) {
        officer = ChooseCityOrderer(source, target, force);
        if (orderer != nullptr) *orderer = officer;
        if (officer < 0) return false;
    }
    const bool officersLimit = !check || forceId != GetPlayerForceId();
    if (officersLimit) {
        std::vector<CBushou*> officers;
        const int needed = HasHostileNeighbourCity(source, false) ? 1 : 0;
        if (ListCitySortieBushou(source, &officers, officer, -1) <= needed) return false;
    }
    const int troops = GetCitySortieTroops(source, target, officer, !officersLimit, -1);
    if (soldiers != nullptr) *soldiers = troops;
    if (troops <= 0 || GetCityThreatLevel(source, nullptr) != 0) return false;
    const STargetRef from = PlaceOf(source);
    const STargetRef to = PlaceOf(target);
    std::list<STargetRef> avoid;
    CollectRouteAvoidNodes(force, &avoid, from, to);
    const int bound = GetForceAttackRouteBound(force, target, source);
    const int cost = FindRouteCost(from, to, bound, 1, avoid.empty() ? nullptr : &avoid, nullptr);
    if (routeCost != nullptr) *routeCost = cost;
    return cost != -1 && cost <= bound;
}
