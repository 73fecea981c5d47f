/*
 * Measures council objectives: whether two are the same, how far the cities stand from the goals,
 * and how hard an objective is on a scale of 0 to 4. Goal values and ceilings are read per city
 * and summed over the council's cities, so goals are totals for the whole domain. Domestic and
 * armament difficulty grade the summed shortfall against steps scaled by the number of cities.
 * Military difficulty instead compares the troops of the targets' owners with the council's own.
 */
#include "command/council_objective.h"

#include <algorithm>
#include <cstddef>

#include "command/development_orders.h"
#include "data/game.h"
#include "rules/city_values.h"

namespace {

// Limits what a city's training counts for in the totals; the city record itself is not changed.
constexpr int kJukurenCap = 3000;

bool IsTargetCity(int id) { return id >= 0 && id < CCity::kCount; }

// Sum over the categories of goal minus the present total, counting only goals not below it.
int Shortfall(const std::vector<CCity*>& cities, const CHyoujouMokuhyouParam& o, const EHyoujouGoal* goals, int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        const int cur = SumHyoujouGoalValue(cities, goals[i]);
        const int goal = o.targets[static_cast<std::size_t>(i)];
        // A goal already exceeded does not offset the others: totals 400 and 500 with goals 450
        // and 480 give 50, not 30. An unset goal of -1 adds nothing while the total is not
        // negative.
        if (goal >= cur) sum += goal - cur;
    }
    return sum;
}

// The steps are per city and their upper bounds exclusive. For two cities and steps 300, 500, 900,
// 1300 the bounds are 600, 1000, 1800 and 2600, so a value of 1000 is grade 2. With no cities all
// bounds are 0, and a shortfall of 0 or more gets grade 4.
int Grade(int value, int n, const std::array<int, 4>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (value < steps[i] * n) return static_cast<int>(i);
    }
    return 4;
}

}  // namespace

void CHyoujouMokuhyouParam::Reset() {
    proposer = -1;
    orientation = -1;
    kind = -1;
    // -1 is no valid city id, so a cleared objective lists no target cities.
    targets.fill(-1);
    difficulty = -1;
    votes = 0;
    supporters.clear();
}

int GetHyoujouOrientation(int kind) {
    switch (kind) {
    case hyoujou_kind::kGunji:
    case hyoujou_kind::kGunbi:
    case hyoujou_kind::kDatou: return 1;
    case hyoujou_kind::kNaisei: return 2;
    default: return 0;
    }
}

bool IsSameHyoujouMokuhyou(const CHyoujouMokuhyouParam& a, const CHyoujouMokuhyouParam& b) {
    const auto valid = [](int kind) { return kind >= 0 && kind < hyoujou_kind::kCount; };
    // Two objectives without a valid kind count as the same, whatever else they hold; one valid
    // and one invalid differ by kind below.
    if (!valid(a.kind) && !valid(b.kind)) return true;
    if (a.orientation != b.orientation || a.kind != b.kind) return false;
    switch (a.kind) {
    case hyoujou_kind::kGunji: {
        const auto firstEmpty = [](const std::array<int, 5>& t) {
            return std::find_if(t.begin(), t.end(), [](int id) { return !IsTargetCity(id); }) - t.begin();
        };
        // City order does not matter: 3, 7, -1, -1, -1 equals 7, 3, -1, -1, -1. Equal numbers of
        // leading valid ids are required first, because the search that follows runs from a to b
        // only; it relies on the ids within a list being distinct.
        if (firstEmpty(a.targets) != firstEmpty(b.targets)) return false;
        return std::all_of(a.targets.begin(), a.targets.end(), [&b](int id) {
            return std::find(b.targets.begin(), b.targets.end(), id) != b.targets.end();
        });
    }
    // Only the slots the kind uses are compared, three here and four for armament, so leftovers in
    // the rest make no difference.
    case hyoujou_kind::kNaisei: return std::equal(a.targets.begin(), a.targets.begin() + 3, b.targets.begin());
    case hyoujou_kind::kGunbi: return std::equal(a.targets.begin(), a.targets.begin() + 4, b.targets.begin());
    case hyoujou_kind::kDatou: return a.targets[0] == b.targets[0];
    default: return true;
    }
}

int GetHyoujouGoalValue(const CCity* city, EHyoujouGoal goal) {
    if (city == nullptr) return 0;
    const int id = city->id;
    switch (goal) {
    case EHyoujouGoal::kCommerce: return GetDevelopmentValue(EDevelopmentOrder::kCommerce, id);
    case EHyoujouGoal::kAgriculture: return GetDevelopmentValue(EDevelopmentOrder::kFarming, id);
    case EHyoujouGoal::kCulture: return GetDevelopmentValue(EDevelopmentOrder::kCulture, id);
    case EHyoujouGoal::kSpear: return std::min<int>(city->yariJukuren, kJukurenCap);
    case EHyoujouGoal::kCavalry: return std::min<int>(city->kibaJukuren, kJukurenCap);
    case EHyoujouGoal::kBow: return std::min<int>(city->yumiJukuren, kJukurenCap);
    case EHyoujouGoal::kMinshin: return GetDevelopmentValue(EDevelopmentOrder::kPopularSupport, id);
    }
    return 0;
}

int GetHyoujouGoalCeiling(const CCity* city, EHyoujouGoal goal) {
    if (city == nullptr) return 0;
    const int id = city->id;
    switch (goal) {
    case EHyoujouGoal::kCommerce: return GetDevelopmentCeiling(EDevelopmentOrder::kCommerce, id);
    case EHyoujouGoal::kAgriculture: return GetDevelopmentCeiling(EDevelopmentOrder::kFarming, id);
    case EHyoujouGoal::kCulture: return GetDevelopmentCeiling(EDevelopmentOrder::kCulture, id);
    case EHyoujouGoal::kSpear: return GetCityNaiseiLimit(city, 3, false);
    case EHyoujouGoal::kCavalry: return GetCityNaiseiLimit(city, 4, false);
    case EHyoujouGoal::kBow: return GetCityNaiseiLimit(city, 5, false);
    case EHyoujouGoal::kMinshin: return GetDevelopmentCeiling(EDevelopmentOrder::kPopularSupport, id);
    }
    return 0;
}

// Null entries add 0, as GetHyoujouGoalValue returns 0 for them.
int SumHyoujouGoalValue(const std::vector<CCity*>& cities, EHyoujouGoal goal) {
    int sum = 0;
    for (const CCity* city : cities) sum += GetHyoujouGoalValue(city, goal);
    return sum;
}

int SumHyoujouGoalCeiling(const std::vector<CCity*>& cities, EHyoujouGoal goal) {
    int sum = 0;
    for (const CCity* city : cities) sum += GetHyoujouGoalCeiling(city, goal);
    return sum;
}

int GetNaiseiNanido(const std::vector<CCity*>& cities, const CHyoujouMokuhyouParam& objective) {
    // The order must match the order of the goals in targets, since Shortfall pairs them by index.
    static constexpr EHyoujouGoal kGoals[] = {EHyoujouGoal::kCommerce, EHyoujouGoal::kAgriculture,
                                              EHyoujouGoal::kCulture};
    const int n = static_cast<int>(cities.size());
    // The same shortfall weighs less on a larger domain: 450 is grade 1 for one city but grade 0
    // for three, where the first bound is 900.
    return Grade(Shortfall(cities, objective, kGoals, 3), n, {300, 500, 900, 1300});
}

int GetGunbiNanido(const std::vector<CCity*>& cities, const CHyoujouMokuhyouParam& objective) {
    static constexpr EHyoujouGoal kGoals[] = {EHyoujouGoal::kSpear, EHyoujouGoal::kCavalry, EHyoujouGoal::kBow,
                                              EHyoujouGoal::kMinshin};
    const int n = static_cast<int>(cities.size());
    return Grade(Shortfall(cities, objective, kGoals, 4), n, {150, 300, 500, 700});
}

// Builds the table from the troops in each force's cities. GetGunjiNanidoWith only uses ratios to
// the council's own troops, so it accepts any table indexed by force id.
HyoujouForceStrength GetHyoujouCityTroopStrength() {
    HyoujouForceStrength strength{};
    for (const CCity& city : GetGameData().cities) {
        const int force = GetCityForceIdById(city.id);
        if (force >= 0 && force < CForce::kCount) {
            strength[static_cast<std::size_t>(force)] += GetCityTotalTroops(&city, true);
        }
    }
    return strength;
}

int GetGunjiNanidoWith(const std::vector<CCity*>& cities, const std::vector<CCity*>& targets,
                       const HyoujouForceStrength& strength) {
    long long own = 0;
    for (const CCity* city : cities) {
        if (city != nullptr) own += GetCityTotalTroops(city, true);
    }
    // Keeps the division below defined when the council's cities hold no troops.
    own = std::max(own, 1LL);
    std::array<bool, CForce::kCount> counted{};
    long long total = 0;
    long long most = 0;
    const CGame& game = GetGameData();
    for (const CCity* city : targets) {
        if (city == nullptr || city->gundanId >= CGundan::kCount) continue;
        const int force = game.gundans[city->gundanId].forceId;
        // Each owner counts once with its entire strength, however many of its cities are targets.
        // Cities without a corps were skipped above and add nothing.
        if (force >= CForce::kCount || counted[static_cast<std::size_t>(force)]) continue;
        counted[static_cast<std::size_t>(force)] = true;
        const long long s = strength[static_cast<std::size_t>(force)];
        total += s;
        most = std::max(most, s);
    }
    // The strongest owner counts in full and the others at 80 percent. With 10000 own troops
    // against owners of 8000 and 5000 this is (8000 + 4000) * 100 / 10000 = 120, which is no
    // longer below 120 and gives 3. With no owned targets it is 0, the easiest grade.
    const long long r = (most + (total - most) * 80 / 100) * 100 / own;
    if (r < 20) return 0;
    if (r < 40) return 1;
    if (r < 120) return 2;
    if (r < 160) return 3;
    return 4;
}

int GetGunjiNanidoOfCities(const std::vector<CCity*>& cities, const std::vector<CCity*>& targets) {
    // Goes through all cities again on each call; a caller grading many target lists can build the
    // table once and use GetGunjiNanidoWith.
    return GetGunjiNanidoWith(cities, targets, GetHyoujouCityTroopStrength());
}

void ListHyoujouTargetCities(std::vector<CCity*>& out, const CHyoujouMokuhyouParam& objective) {
    out.clear();
    for (int id : objective.targets) {
        // Invalid ids are skipped rather than ending the list, so a gap does not hide later
        // targets. The pointers refer to the game data and are not owned by the list.
        if (IsTargetCity(id)) out.push_back(&GetGameData().cities[static_cast<std::size_t>(id)]);
    }
}

int GetGunjiNanidoOfMokuhyou(const std::vector<CCity*>& cities, const CHyoujouMokuhyouParam& objective) {
    std::vector<CCity*> targets;
    ListHyoujouTargetCities(targets, objective);
    return GetGunjiNanidoOfCities(cities, targets);
}
