// Recruitment, investigation, scouting and town targets.
#include "rules/recruit_targets.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/town.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_recruit.h"
#include "rules/candidate_lists.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/force_relations.h"
#include "rules/gundan_rules.h"
#include "rules/ninmujou_posts.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town.h"

namespace {

constexpr int kDrawPeriod = 30;
constexpr int kTouyouKey = 21;
constexpr int kChousaKey = 20;
constexpr int kSakutekiKey = 22;
constexpr int kBusyActionKind = 30;

// Whether a neighbour of the city belongs to the force: asked for every city of the map by each
// recruiting letter's daily check, so it looks at the neighbours in place, their owners read
// once for the whole map by the caller.
using CityOwners = std::array<int, CCity::kCount>;

// The snapshot is indexed by the city's place in the array and holds only as long as no city
// changes hands, so each walk reads a new one.
CityOwners ReadCityOwners() {
    CityOwners owners{};
    const auto& cities = GetGameData().cities;
    for (std::size_t c = 0; c < owners.size(); ++c) owners[c] = GetCityForceId(&cities[c]);
    return owners;
}

// A negative force is refused first; otherwise it would match ownerless neighbours, whose owner is
// negative too. Unused neighbour slots read as -1 and are skipped.
bool NextToForce(const CCity& city, int force, const CityOwners& owners) {
    if (ReadRecordId(force, CForce::kCount) < 0) return false;
    for (const std::uint8_t n : city.neighbourCityId) {
        const int c = ReadCityId(n);
        if (c >= 0 && owners[static_cast<std::size_t>(c)] == force) return true;
    }
    return false;
}

// An officer is busy at location kind 4, whatever his action, or while his scheduled action has
// kind 30. An action id out of range counts as no action.
bool IsBusy(const CBushou& o) {
    if (o.GetLocationKind() == 4) return true;
    const int action = o.behaviorId;
    if (action < 0 || action >= CBushouBehavior::kCount) return false;
    return GetGameData().bushouBehaviors[static_cast<std::size_t>(action)].kind == kBusyActionKind;
}

bool IsActive(const CBushou& o) { return o.state != 6 && o.state != 7 && !(o.kind >= 6 && o.kind <= 10); }

// Recruiting and scouting share their rule; only the keys and the outcome list differ.
void Forecast(int key, int forecasterId, int targetId, const std::vector<CBushou*>& agents,
              std::vector<bool>& forecasts, std::vector<int>* draws, std::vector<bool>* outcomes) {
    forecasts.clear();
    if (draws != nullptr) draws->clear();
    if (outcomes != nullptr) outcomes->clear();
    // The forecaster's insight is the limit up to which his forecast tells the truth; draws above
    // it are misread.
    const int insight = GetBushouAbilityFloor60(forecasterId);
    for (const CBushou* agent : agents) {
        const int agentId = agent != nullptr ? static_cast<int>(agent->id) : -1;
        // The draw depends on the key, the target and the agent but not on the forecaster, so two
        // forecasters see the same number and differ only in how they read it. It stays the same
        // within a 30-day period.
        const int r = SeededRandom(100, kDrawPeriod, key, targetId, agentId, 0, 0);
        if (draws != nullptr) draws->push_back(r);
        int reason = -1;
        const int p = GetTouyouChance(&reason, agentId, targetId);
        const bool ok = p > r;
        if (outcomes != nullptr) outcomes->push_back(ok);
        // A draw above the insight turns the forecast round. With chance 40, draw 80 and insight
        // 70 the attempt fails but is forecast as a success; with insight 80 the failure is shown.
        // A chance of 0 is not turned round, so a hopeless attempt is not promised.
        forecasts.push_back(p != 0 && r > insight ? !ok : ok);
    }
}

// The force that owns the longest run of the cities sorted by owner (ownerless last); the
// earlier run wins a tie; -1 when the ownerless run is longest.
int DominantForce(const std::vector<CCity*>& cities) {
    std::vector<int> owners;
    for (const CCity* c : cities) {
        const int owner = c != nullptr ? GetCityForceId(c) : -1;
        // Ownerless cities take the number just past the last force, which sorts them behind the
        // real owners. Owners 5, 2, none, 2 become the runs 2 2, 5 and none, and force 2 wins.
        owners.push_back(owner >= 0 ? owner : CForce::kCount);
    }
    std::stable_sort(owners.begin(), owners.end());
    int best = -1;
    std::size_t bestLength = 0;
    for (std::size_t n = 0; n < owners.size();) {
        std::size_t end = n;
        while (end < owners.size() && owners[end] == owners[n]) ++end;
        // The strict comparison keeps the earlier run on a tie, which after sorting is the lower
        // force id, and any force before the ownerless run.
        if (end - n > bestLength) {
            bestLength = end - n;
            best = owners[n];
        }
        n = end;
    }
    return best >= 0 && best < CForce::kCount ? best : -1;
}

// Reads only the first force's record toward the second. Neither id is checked here, so both must
// be valid; the town list makes sure of it by testing HasRuler on both beforehand.
bool BoundTo(int m, int o) {
    const CForce& f = GetGameData().forces[static_cast<std::size_t>(m)];
    return f.GetDiploValue1(static_cast<unsigned>(o)) != 0 || f.GetDiploValue2(static_cast<unsigned>(o)) != 0;
}

// An officer without a force skips the hostility test, while one who serves must belong to a force
// hostile to the recruiter's. The barred force is compared only for a valid recruiter, so that a
// missing bar does not match a missing force. Post 0 is refused.
bool IsRecruitable(const CBushou* o, int forceId, bool includeBusy) {
    if (o == nullptr) return false;
    if (!includeBusy && IsBusy(*o)) return false;
    if (!IsActive(*o)) return false;
    const int g = GetBushouForceId(o);
    if (g >= 0 && !AreForcesHostile(forceId, g, false, true)) return false;
    if (GetBushouBarredForce(*o) == forceId && forceId >= 0) return false;
    return o->post != 0;
}

// The officers of a city's list that pass the test, appended in list order without a copy of
// the list.
template <typename Test>
void AppendPassing(std::vector<CBushou*>& out, const CCity& city, std::size_t list, const Test& test) {
    // The stored id is sign-extended first, so an empty entry of 0xFFFF reads as -1, finds no
    // record and is passed over.
    for (const std::uint16_t id : city.officerLists[list])
        if (CBushou* o = FindBushou(ReadBushouId(static_cast<std::int16_t>(id))); o != nullptr && test(o)) out.push_back(o);
}

// The range is tested before the array is indexed, so -1 for no force gives false.
bool HasRuler(int force) { return force >= 0 && force < CForce::kCount && GetGameData().forces[static_cast<std::size_t>(force)].HasRuler(); }

}  // namespace

// Appends without emptying the output, unlike the target lists below, so results of several lists
// can be gathered in one.
void AppendRecruitableBushou(std::vector<CBushou*>& out, int forceId, const std::vector<CBushou*>& list,
                             bool includeBusy) {
    for (CBushou* o : list)
        if (IsRecruitable(o, forceId, includeBusy)) out.push_back(o);
}

void AppendActiveBushou(std::vector<CBushou*>& out, const std::vector<CBushou*>& list) {
    for (CBushou* o : list)
        if (o != nullptr && IsActive(*o)) out.push_back(o);
}

namespace {

// The recruiting targets in walk order: take(officer, test) is offered every officer of the
// lists walked with the test he must pass, and ends the walk by returning true.
template <typename Take>
void WalkTouyouTargets(int officerId, bool includeBusy, const Take& take) {
    // Visits the cities in array order and gives each officer to the taker together with his test.
    // The taker decides whether to run the test, which lets the full list and the single-target
    // question share one walk and so agree on who is a target.
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(officerId));
    if (force < 0) return;
    const CityOwners owners = ReadCityOwners();
    // Both tests may rely on a non-null officer, because the walk below drops missing records
    // before it offers them.
    const auto active = [](const CBushou* o) { return IsActive(*o); };
    const auto recruitable = [force, includeBusy](const CBushou* o) { return IsRecruitable(o, force, includeBusy); };
    const auto walk = [&take](const CCity& city, std::size_t list, const auto& test) {
        for (const std::uint16_t id : city.officerLists[list])
            if (CBushou* o = FindBushou(ReadBushouId(static_cast<std::int16_t>(id))); o != nullptr && take(o, test)) return true;
        return false;
    };
    const auto& cities = GetGameData().cities;
    for (std::size_t c = 0; c < cities.size(); ++c) {
        const CCity& city = cities[c];
        if (city.id >= CCity::kCount) continue;
        const int owner = owners[c];
        if (owner == force) {
            // In the force's own cities free officers and captives need only be active; the busy
            // setting, hostility and the barred force play no part here.
            if (walk(city, CCity::kFreeOfficers, active) || walk(city, CCity::kCaptiveOfficers, active)) return;
        } else if (NextToForce(city, force, owners)) {
            // Next to the force's cities the serving officers must pass the full recruiting test.
            // Free officers are added only where the neighbouring city has no owner.
            if (walk(city, CCity::kServingOfficers, recruitable)) return;
            if (owner < 0 && walk(city, CCity::kFreeOfficers, active)) return;
        }
    }
}

}  // namespace

void ListTouyouTargets(std::vector<CBushou*>& out, int officerId, bool includeBusy) {
    out.clear();
    // Returning false each time keeps the walk going to its end.
    WalkTouyouTargets(officerId, includeBusy, [&out](CBushou* o, const auto& test) {
        if (test(o)) out.push_back(o);
        return false;
    });
}

bool IsTouyouTarget(int officerId, bool includeBusy, int targetId, bool servingOnly) {
    // Only the target's own entries are tested: the answer of a search of the whole list.
    bool found = false;
    WalkTouyouTargets(officerId, includeBusy, [&](CBushou* o, const auto& test) {
        // The id is compared before the test is run, so the costlier rules are asked only about
        // the target.
        if (ReadOwnBushouId(o) != targetId || !test(o)) return false;
        // With servingOnly the target must also belong to a corps that has a force. If he does
        // not, the walk goes on, since a later entry could still answer.
        found = !servingOnly || GetGundanForceIdById(ReadGundanId(o->gundanId)) >= 0;
        return found;
    });
    return found;
}

void ListSakutekiTargets(std::vector<CBushou*>& out, int officerId, bool includeBusy) {
    out.clear();
    const int force = GetBushouForceIdById(static_cast<std::uint32_t>(officerId));
    if (force < 0) return;
    const CityOwners owners = ReadCityOwners();
    const auto& cities = GetGameData().cities;
    for (std::size_t c = 0; c < cities.size(); ++c) {
        const CCity& city = cities[c];
        if (city.id >= CCity::kCount) continue;
        const int owner = owners[c];
        // Unlike recruiting, scouting leaves out the force's own and ownerless cities, and asks
        // for hostility toward the city's owner before any officer is looked at.
        if (owner < 0 || owner == force || !AreForcesHostile(force, owner, false, true)) continue;
        // The city must also be held by a valid corps and border one of the force's cities.
        if (ReadGundanId(city.gundanId) < 0 || !NextToForce(city, force, owners)) continue;
        AppendPassing(out, city, CCity::kServingOfficers,
                      [force, includeBusy](const CBushou* o) { return IsRecruitable(o, force, includeBusy); });
    }
}

void ForecastTouyou(int forecasterId, int targetId, const std::vector<CBushou*>& agents, std::vector<bool>& forecasts,
                    std::vector<int>* draws, std::vector<bool>* outcomes) {
    // Recruiting and scouting pass different keys, so the same agent and target get a separate
    // draw for each.
    Forecast(kTouyouKey, forecasterId, targetId, agents, forecasts, draws, outcomes);
}

void ForecastSakuteki(int forecasterId, int targetId, const std::vector<CBushou*>& agents,
                      std::vector<bool>& forecasts, std::vector<int>* draws) {
    Forecast(kSakutekiKey, forecasterId, targetId, agents, forecasts, draws, nullptr);
}

void ForecastChousa(int forecasterId, int cityId, const std::vector<CBushou*>& candidates,
                    std::vector<CBushou*>& succeeding, std::vector<bool>* forecasts, std::vector<int>* draws,
                    std::vector<bool>* reliable) {
    // With no city the function returns before clearing, so the caller's lists keep their former
    // contents.
    if (cityId == -1) return;
    succeeding.clear();
    if (forecasts != nullptr) forecasts->clear();
    if (draws != nullptr) draws->clear();
    const int insight = GetBushouAbilityFloor60(forecasterId);
    const int owner = GetCityForceIdById(cityId);
    for (CBushou* p : candidates) {
        const int id = p != nullptr ? static_cast<int>(p->id) : -1;
        const int r = SeededRandom(100, kDrawPeriod, kChousaKey, cityId, id, 0, 0);
        if (draws != nullptr) draws->push_back(r);
        int m = 0;
        int l = 0;
        bool success = false;
        // Only officers of the city's owner can succeed; in an ownerless city anyone can. For the
        // others both values stay 0, which makes the forecast a failure below.
        if (p != nullptr && (owner < 0 || GetBushouForceId(p) == owner)) {
            m = GetChousaBushouValue(id, cityId);
            success = m > r;
            if (!success) {
                // The town value is a second chance against the same draw, asked only when the
                // city value did not beat it. With values 30 and 60 and a draw of 50, the town
                // value brings success.
                l = GetChousaTownValue(id, cityId);
                success = l > r;
            }
        }
        bool forecast = success;
        // A draw at or above the insight is misread. With insight 70 and draw 75, a value of 80
        // succeeds but is forecast as a failure, and values of 40 and 20 fail but are forecast as
        // a success. Here a draw equal to the insight already misleads, while in Forecast it does
        // not.
        if (success && r >= insight) forecast = false;
        if (!success && r >= insight && r > m && r > l && (m != 0 || l != 0)) forecast = true;
        // With both values at 0 success is impossible, and the forecast says so whatever the
        // insight.
        if (m == 0 && l == 0) forecast = false;
        if (forecast && p != nullptr) succeeding.push_back(p);
        if (forecasts != nullptr) forecasts->push_back(forecast);
        // Below the insight neither misreading applies, so the forecast equals the real outcome.
        if (reliable != nullptr) reliable->push_back(r < insight);
    }
}

void ListKaijuuTargets(std::vector<CTown*>& out, const std::vector<CCity*>& cities, bool ownSide) {
    CGame& game = GetGameData();
    const int today = game.state.dayCount;
    // The side that asks is taken from the cities themselves: the force that owns most of them, or
    // -1 when ownerless cities form the longest run.
    const int m = DominantForce(cities);
    out.clear();
    for (const CCity* city : cities) {
        if (city == nullptr) continue;
        for (const std::uint16_t townId : city->officerLists[kCityNearTownList]) {
            if (townId >= CTown::kCount) continue;
            CTown& town = game.towns[townId];
            if (town.townCode != 1) continue;
            const int o = GetCityForceIdById(ReadCityId(town.cityId));
            bool ok = ownSide && o == m;
            // Another force's town passes when both forces have a ruler and the asking force's
            // record holds no tie toward the other. The ruler tests must stay ahead of BoundTo,
            // which indexes by both ids.
            if (HasRuler(m) && HasRuler(o) && m != o && !BoundTo(m, o)) ok = true;
            // A town whose city has no owner passes without either condition.
            if (o >= 0 && !ok) continue;
            // A town where the asking force already holds a share of 100 or more has nothing left
            // to gain and is skipped.
            if (m >= 0 && GetTownForceShare(&town, m) >= 100) continue;
            // The stored day bars the town until it arrives: with 120 stored, the town is skipped
            // on day 119 and listed on day 120.
            if (GetTownKaijuuDay(town) > today) continue;
            // A town may stand in the lists of several cities, so it is added only if not there
            // yet; the first appearance sets its place.
            if (std::find(out.begin(), out.end(), &town) == out.end()) out.push_back(&town);
        }
    }
}

// The town's general value field is read here as a day count, comparable with the game's dayCount.
int GetTownKaijuuDay(const CTown& town) { return town.townValue; }
