// The redistribution of gold and food between the cities under the ruler and each corps leader:
// four times a year, and whenever an army has been formed, each of them evens out his cities.
#include "command/force_ai_saibunpai.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "command/force_ai.h"
#include "command/force_ai_orderings.h"
#include "command/saibunpai_command.h"
#include "data/game.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/command_plans.h"
#include "screens/strategy_screen.h"

namespace {

constexpr int kSwitchBit = 33;
constexpr int kFirstDay = 90;
constexpr int kDaysPerMonth = 30;
constexpr int kLastDayOfMonth = 2;
// Ceiling for one city's gold or food when the stocks are read, and for its planned food.
constexpr std::int32_t kMaxAmount = 1000000;
constexpr std::int32_t kRichGold = 100000;
constexpr std::int32_t kBaseGold = 3000;
constexpr int kOnTheMove = 1;
constexpr int kFrontDistance = 2;

std::size_t At(const CCity* city) { return static_cast<std::size_t>(city->id); }
bool Listed(const CCity* city) { return city != nullptr && city->id < CCity::kCount; }

// Returns -1 both for an officer without a record and for a city id out of range, so callers need
// only test for a negative value before indexing with it.
int SaibunpaiHomeCity(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    const int home = officer != nullptr ? officer->GetCityId() : -1;
    return home >= 0 && home < CCity::kCount ? home : -1;
}

bool IsAmongCities(const std::vector<CCity*>& cities, int cityId) {
    return std::any_of(cities.begin(), cities.end(), [cityId](const CCity* c) { return Listed(c) && c->id == cityId; });
}

// The redistribution's month: January, April, July and October, the first three days of the month.
bool IsRedistributionDay() {
    const CGame& game = GetGameData();
    const int day = game.state.dayCount;
    if (day < kFirstDay) return false;
    const int month = game.GetMonth();
    // The month counts from 0, so 0, 3, 6 and 9 pass. Within such a month, day count 92 leaves 2
    // and passes, while 93 leaves 3 and fails.
    if (month % 3 != 0 || day % kDaysPerMonth > kLastDayOfMonth) return false;
    const CBushou* player = GetPlayerBushou();
    // A player officer who is on the move holds the redistribution back; without a player officer
    // the date alone decides.
    return player == nullptr || player->GetLocationKind() != kOnTheMove;
}

// The cities under an acting officer: the force's for its ruler, his corps' for a corps leader.
std::vector<CCity*> CitiesOf(const CForceAi& ai, const CBushou* officer) {
    // The ruler is tested first and gets the whole force's list, even if he also leads a corps.
    // For others the first corps they lead counts, and an officer who leads none gets an empty
    // list.
    if (ai.force != nullptr && officer->id == ai.force->GetRulerId()) return ai.cities;
    std::vector<CCity*> cities;
    for (const CGundan* corps : ai.corps) {
        if (corps->leaderId != officer->id) continue;
        for (std::size_t n = 0; n < corps->cityList.Size(); ++n)
            if (CCity* city = FindCity(corps->cityList.At(n)); city != nullptr) cities.push_back(city);
        break;
    }
    return cities;
}

}  // namespace

// Splits the total by one of two schemes. Very rich or very poor groups share evenly; otherwise
// each city gets a base of 3000 and the front cities are served before the rear. It returns false
// when no city is listed or when all of them already hold 100000 or more.
bool PlanGoldRedistribution(int officerId, const std::vector<CCity*>& cities, const SaibunpaiAmounts& present,
                            SaibunpaiAmounts& planned, std::int32_t total, const std::vector<int>& fronts) {
    std::vector<const CCity*> listed;
    for (const CCity* city : cities)
        if (Listed(city)) listed.push_back(city);
    for (const CCity* city : listed) planned[At(city)] = present[At(city)];
    if (listed.empty()) return false;
    if (std::all_of(listed.begin(), listed.end(), [&](const CCity* c) { return present[At(c)] >= kRichGold; })) return false;

    const auto n = static_cast<std::int64_t>(listed.size());
    const std::int64_t t = total;
    const int home = SaibunpaiHomeCity(officerId);
    // Takes the remainder that rounding leaves. When the officer has no valid home city, the
    // remainder stays out of the plan.
    const auto giveHome = [&](std::int64_t more) {
        if (home >= 0 && more > 0) planned[static_cast<std::size_t>(home)] += static_cast<std::int32_t>(more);
    };
    // Even shares apply from an average of 100000 upward or below 3000, where the base could not
    // be paid. With 8000 gold in 3 cities the average is 2666, so each gets 2600 and the home city
    // the remaining 200.
    if (t >= n * kRichGold || t / n < kBaseGold) {
        const std::int64_t share = t / n / 100 * 100;
        for (const CCity* city : listed) planned[At(city)] = static_cast<std::int32_t>(share);
        giveHome(t - share * n);
        return true;
    }

    for (const CCity* city : listed) planned[At(city)] = kBaseGold;
    std::int64_t left = std::max<std::int64_t>(t - kBaseGold * n, 0);
    std::vector<const CCity*> front;
    std::vector<const CCity*> rear;
    for (const CCity* city : listed) {
        // A city without an entry in fronts, or with a negative distance, counts as rear.
        const int distance = At(city) < fronts.size() ? fronts[At(city)] : -1;
        (distance >= 0 && distance <= kFrontDistance ? front : rear).push_back(city);
    }
    if (!front.empty()) {
        const auto i = static_cast<std::int64_t>(front.size());
        // Front shares are rounded down to hundreds and capped at 100000 above the base. Take
        // 50000 gold and 4 cities, 2 of them at the front: after the base 38000 is left, so each
        // front city gets 3000 + 19000 = 22000 and the rear keeps 3000.
        const std::int64_t share = left / i / 100 < 1000 ? left / i / 100 * 100 : kRichGold;
        for (const CCity* city : front) planned[At(city)] = static_cast<std::int32_t>(kBaseGold + share);
        left -= share * i;
        // Below the cap, rounding leaves less than 100 per front city, so the plan ends here. The
        // rear gets more than the base only if the front shares were capped or there is no front.
        if (left < i * 100) {
            giveHome(left);
            return true;
        }
    }
    if (!rear.empty()) {
        const auto m = static_cast<std::int64_t>(rear.size());
        const std::int64_t share = left / m / 100 * 100;
        for (const CCity* city : rear) planned[At(city)] = static_cast<std::int32_t>(kBaseGold + share);
        left -= share * m;
    }
    giveHome(left);
    return true;
}

// Acts only if some listed city has less food than twice its troops; otherwise the stocks stay as
// they are. The total is then dealt out by troops, what rounding leaves goes to the home city, and
// anything beyond its room is spread over the others.
bool PlanFoodRedistribution(int officerId, const std::vector<CCity*>& cities, const SaibunpaiAmounts& present,
                            SaibunpaiAmounts& planned, std::int32_t total) {
    std::vector<CCity*> listed;
    for (CCity* city : cities)
        if (Listed(city)) listed.push_back(city);
    for (const CCity* city : listed) planned[At(city)] = present[At(city)];
    SaibunpaiAmounts troops{};
    for (const CCity* city : listed) troops[At(city)] = GetCityTotalTroops(city, true);
    if (std::none_of(listed.begin(), listed.end(),
                     [&](const CCity* c) { return present[At(c)] < 2LL * troops[At(c)]; }))
        return false;

    std::vector<CCity*> byTroops = listed;
    SortRecordList(byTroops, CompareSaibunpaiCitiesByTroops);
    std::int64_t left = total;
    std::int64_t sum = 0;
    for (const CCity* city : byTroops) sum += troops[At(city)];
    // Keeps the divisor at 1 or more when none of the cities has troops.
    sum = std::max<std::int64_t>(sum, 1);
    for (const CCity* city : byTroops) {
        const std::int64_t own = troops[At(city)];
        // Works in units of 100 food. With 50000 food for troops of 6000 and 4000, the rate is
        // 50000 * 100 / 10000 = 500, and the larger city gets 6000 * 500 / 10000 = 300 units, or
        // 30000. The other 20000 then goes to the smaller one.
        const std::int64_t u = own * (left * 100 / sum) / 10000;
        const std::int64_t food = u <= 10000 ? u * 100 : kMaxAmount;
        planned[At(city)] = static_cast<std::int32_t>(food);
        left = std::max<std::int64_t>(left - food, 0);
        // The served city's troops leave the sum just as its food leaves the remainder, so the
        // next rate concerns only the cities still waiting. The floor of 1 protects the next
        // division.
        sum = sum - own <= 0 || sum == own ? 1 : sum - own;
    }

    // The home city takes what it has room for; a home outside the cities takes nothing, so that
    // nothing planned is lost.
    const int home = SaibunpaiHomeCity(officerId);
    if (home >= 0 && IsAmongCities(listed, home)) {
        std::int32_t& own = planned[static_cast<std::size_t>(home)];
        // Limited both by the room below the ceiling and by what is left. Food still left after
        // this means that the home city is full.
        const std::int64_t more = std::clamp<std::int64_t>(kMaxAmount - own, 0, left);
        own += static_cast<std::int32_t>(more);
        left -= more;
    }
    if (listed.size() < 2 || left == 0) return true;

    // The rest in passes, each city up to the ceiling.
    std::int64_t takers = static_cast<std::int64_t>(listed.size()) - 1;
    while (left > 0 && takers > 0) {
        // Rounded up, so a pass hands out at least 1 while a city has room. With 250 left and 2
        // takers the share is 125. The loop ends when the food is gone or all the cities are full.
        const std::int64_t share = (left + takers - 1) / takers;
        takers = 0;
        for (const CCity* city : listed) {
            std::int32_t& own = planned[At(city)];
            if (own >= kMaxAmount) continue;
            const std::int64_t more = std::min({static_cast<std::int64_t>(kMaxAmount - own), share, left});
            own += static_cast<std::int32_t>(more);
            left -= more;
            if (own < kMaxAmount) ++takers;
        }
    }
    return true;
}

// Runs the redistribution once per acting officer: collect his cities' stocks, plan gold and food,
// write the plan into the strategy window's list, then run the command. A nonzero direct skips the
// date check.
void CForceAi::PlanSaibunpai() {
    if (IsAiSwitchBitSet(kSwitchBit) || force == nullptr) return;
    if (direct == 0 && !IsRedistributionDay()) return;

    const int player = GetPlayerBushouId();
    std::vector<CBushou*> actors;
    // Skips the player and an officer already chosen, such as a ruler who also leads a corps. A
    // valid targetOfficer limits the plan to that one man.
    const auto consider = [&](int officerId) {
        CBushou* officer = FindBushou(officerId);
        if (officer == nullptr || officerId == player) return;
        if (std::find(actors.begin(), actors.end(), officer) != actors.end()) return;
        if (targetOfficer >= 0 && targetOfficer < CBushou::kCount && officerId != targetOfficer) return;
        actors.push_back(officer);
    };
    for (const CGundan* c : corps) consider(c->leaderId < CBushou::kCount ? c->leaderId : -1);
    consider(force->GetRulerId());
    // The lower post value acts first.
    SortRecordList(actors, [](const CBushou* a, const CBushou* b) { return a->GetPost() < b->GetPost(); });

    CSaibunpaiCityList& list = GetStrategyWinMgr().m_SaibunpaiList;
    for (const CBushou* actor : actors) {
        const std::vector<CCity*> own = CitiesOf(*this, actor);
        // With fewer than two cities there is nothing to move between.
        if (own.size() < 2) continue;
        SaibunpaiAmounts gold{};
        SaibunpaiAmounts food{};
        std::int32_t goldTotal = 0;
        std::int32_t foodTotal = 0;
        for (const CCity* city : own) {
            if (!Listed(city)) continue;
            // Clamping before adding keeps the totals in range: 60 cities at the ceiling make
            // 60000000, well within 32 bits.
            gold[At(city)] = std::clamp(city->kin, 0, kMaxAmount);
            food[At(city)] = std::clamp(city->hyourou, 0, kMaxAmount);
            goldTotal += gold[At(city)];
            foodTotal += food[At(city)];
        }
        // The plans start as copies of the stocks, so if only one of the two is made, the other
        // writes back unchanged amounts.
        SaibunpaiAmounts plannedGold = gold;
        SaibunpaiAmounts plannedFood = food;
        // Both plans are made before the test, so a successful gold plan does not keep the food
        // plan from being tried.
        const bool goldPlanned = PlanGoldRedistribution(actor->id, own, gold, plannedGold, goldTotal, cityFront);
        const bool foodPlanned = PlanFoodRedistribution(actor->id, own, food, plannedFood, foodTotal);
        if (!goldPlanned && !foodPlanned) continue;

        CCmdSaibunpaiParam candidate;
        candidate.actorId = actor->id;
        candidate.SetCities(own);
        candidate.Refresh();
        // This one list serves all the actors in turn, so it is given the current actor's cities
        // before any entry is edited.
        list.SetCities(own);
        for (SSaibunpaiCityEntry& e : list.cities) {
            if (e.city < 0 || e.city >= CCity::kCount) continue;
            const auto id = static_cast<std::size_t>(e.city);
            // The pool must take the difference before the entry is overwritten. Going from 12000
            // to 9000 adds 3000 to the pool, and going from 5000 to 8000 takes 3000 out.
            list.poolGold += e.gold - plannedGold[id];
            e.gold = plannedGold[id];
            e.goldEdited = 1;
            list.poolFood += e.food - plannedFood[id];
            e.food = plannedFood[id];
            e.foodEdited = 1;
            list.changed = 1;
        }
        CCmdSaibunpaiParam run;
        run.CopyFrom(candidate);
        (void)run.Run();
    }
}
