/*
 * Judges a city by its neighbours and by the officers, soldiers and food it holds.
 * ListCitySortieBushou is the common base: its officers' rank scores limit both what a city may
 * send out and how much of its garrison counts in defence. GetCityThreatValue sits at the top,
 * adding help from the force's other cities to the defence strength and capping that help by the
 * force's resources. The front levels read the stored neighbour lists, so those have to be rebuilt
 * before the levels are asked for. Apart from the lists handed back to the caller, nothing is
 * written.
 */
#include "rules/city_front.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "march/state_stack.h"
#include "march/gunzei_func.h"
#include "rules/attack_feasibility.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_proposals.h"
#include "rules/bushou_seniority.h"
#include "rules/city_economy.h"
#include "rules/city_lists.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

// The keep-back rule: a city beside a hostile city (other than the target) sends at most this
// share of its soldiers.
constexpr int kKeepBesideHostile = 75;
// Below these a computer sortie is not worth sending.
constexpr int kMinComputerSortie = 3000;
// A percentage of the city's total troops, applied together with the fixed minimum above.
constexpr int kMinComputerSortieShare = 50;
// The food left behind, and the soldiers and days an army needs to leave at all.
constexpr int kFoodLeftBehind = 89;
constexpr int kSortieMinSoldiers = 1000;
constexpr int kSortieFoodDays = 30;

// Stored soldiers and food are clamped on reading, so a negative or oversized record cannot
// distort the minimums and sums below.
int Soldiers(const CCity& city) { return std::clamp<int>(city.heiJinkou, 0, CCity::kSoldierMax); }
int Food(const CCity& city) { return std::clamp<int>(city.hyourou, 0, CCity::kStockMax); }

// The kind of the officer's mission letter; -1 without a letter in use.
int LetterKind(const CBushou& officer) {
    const int id = officer.GetNinmujouId();
    if (id < 0 || id >= CNinmujou::kCount) return -1;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(id)];
    // Both kind tests below fail for -1, so an officer without a letter is treated as free to
    // march.
    return letter.letterKind == 0xFF ? -1 : letter.letterKind;
}

bool IsArmyOrderKind(int kind) { return kind >= 50 && kind <= 56; }
bool IsDiplomacyKind(int kind) { return kind >= 30 && kind <= 35; }

// The posts beneath whose holders an officer is held back: corps heads (4, 5, 7) keep the
// force's heads (0-3) out, city heads (8, 9, 11) everyone from 0 to 7. Slot 2 of each rank of
// key retainers (posts 6 and 10) holds nobody back.
int HighestPostKeptOut(int commanderPost) {
    switch (commanderPost) {
    case 4: case 5: case 7: return 3;
    case 8: case 9: case 11: return 7;
    // With -1 the caller's test against the highest kept-out post fails for every post from 0 up,
    // so nobody is held back.
    default: return -1;
    }
}

// The callback returns true to stop the walk. Neighbours come from the city's raw slots, not from
// the rebuilt list, and slots without a valid city id are skipped.
template <typename F>
void ForEachNeighbour(const CCity& city, F&& f) {
    for (const std::uint8_t n : city.neighbourCityId) {
        if (n >= CCity::kCount) continue;
        if (f(GetGameData().cities[n])) return;
    }
}

// Uses mode 0, so officers serving the city but staying elsewhere add to the sum too.
int RankScoreSum(const CCity* city, int commanderId) {
    std::vector<CBushou*> list;
    (void)ListCitySortieBushou(city, &list, commanderId, 0);
    int sum = 0;
    for (const CBushou* officer : list) sum += GetBushouRankScore(officer);
    return sum;
}

// An army in use and not on its own leader's journey.
bool IsForceArmyInUse(const CGunzei& army) { return !IsGunzeiUnused(&army) && GetGunzeiJourneyFlag(&army) == 0; }

// A friendly army bound for the city counts in its defence: the city's own force, a force with
// an agreement byte toward it, or either force without a ruler.
bool DefendsCity(int armyForce, int cityForce) {
    // Without two force records there is no friendship to find, so an army of no force never
    // counts, not even for an unowned city. The agreement bytes are read from the army's side
    // only.
    const CForce* a = FindForce(armyForce);
    const CForce* c = FindForce(cityForce);
    if (a == nullptr || c == nullptr) return false;
    if (armyForce == cityForce || !a->HasRuler() || !c->HasRuler()) return true;
    const auto n = static_cast<unsigned>(cityForce);
    return a->GetDiploValue1(n) != 0 || a->GetDiploValue2(n) != 0;
}

// What the force could put into the field: its armies, twice its gold and positive net income,
// its food and food income, over every city of every corps.
long long ForceResources(const CForce& force) {
    const CGame& game = GetGameData();
    // Summed in 64 bits, because many cities at full stock could pass the range of int.
    long long gold = 0, net = 0, food = 0, foodIncome = 0;
    for (const std::uint16_t corpsId : force.gundanList) {
        const CGundan* corps = FindGundan(corpsId);
        if (corps == nullptr) continue;
        for (const std::uint16_t cityId : corps->cityList) {
            const CCity* c = FindCity(cityId);
            if (c == nullptr) continue;
            gold += std::clamp<int>(c->kin, 0, CCity::kStockMax);
            net += GetCityKinIncome(c) - GetCityBushouScoreSum(c);
            food += Food(*c);
            foodIncome += GetCityHyourouIncome(c);
        }
    }
    long long armies = 0;
    const int forceId = ReadForceId(force.id);
    for (const CGunzei& army : game.gunzeis)
        if (IsForceArmyInUse(army) && GetGunzeiForceId(&army) == forceId) armies += GetGunzeiTroops(&army);
    // The net income is floored once, after the sum over all cities, so a losing city eats into a
    // winning one: +300 and -500 count as 0, not 300. Armies 5000, gold 2000, that net of 0, food
    // income 3000 and food 10000 make 5000 + 4000 + 3000 + 10000 = 22000.
    return armies + 2 * (std::max(net, 0LL) + gold) + foodIncome + food;
}

}  // namespace

bool HasHostileNeighbourCity(const CCity* city, bool flag) {
    if (city == nullptr) return false;
    const int force = GetCityForceId(city);
    bool hostile = false;
    // The assignment inside the return both keeps the answer and ends the walk at the first
    // hostile neighbour.
    ForEachNeighbour(*city, [&](const CCity& n) { return hostile = AreForcesHostile(force, GetCityForceId(&n), flag, true); });
    return hostile;
}

bool IsCityNearFront1(const CCity* city) {
    if (city == nullptr || HasHostileNeighbourCity(city, true)) return false;
    const CityIdList* near = GetCityRinsetsuList(city);
    // FindCity may give null for a listed id; HasHostileNeighbourCity answers false for it, so no
    // check is needed here.
    return std::any_of(near->begin(), near->end(), [](std::uint16_t id) { return HasHostileNeighbourCity(FindCity(id), true); });
}

bool IsCityNearFront2(const CCity* city) {
    // Ruling out the two nearer levels first keeps the levels apart, so a city belongs to one of
    // them at most.
    if (city == nullptr || HasHostileNeighbourCity(city, true) || IsCityNearFront1(city)) return false;
    const CityIdList* near = GetCityRinsetsuList(city);
    return std::any_of(near->begin(), near->end(), [](std::uint16_t id) { return IsCityNearFront1(FindCity(id)); });
}

int GetCityFrontLevel(const CCity* city) {
    if (city == nullptr) return -1;
    if (HasHostileNeighbourCity(city, true)) return 0;
    if (IsCityNearFront1(city)) return 1;
    return IsCityNearFront2(city) ? 2 : 3;
}

int ListCitySortieBushou(const CCity* city, std::vector<CBushou*>* list, int commanderId, int mode) {
    if (list == nullptr) return 0;
    list->clear();
    const CityIdList* serving = GetCityBushouList(city);
    if (serving == nullptr) return 0;
    const CBushou* commander = FindBushou(commanderId);
    // An unknown commander keeps nobody out by post, but he is not the player either, so officers
    // on diplomacy letters are still left out.
    const int keptOut = commander != nullptr ? HighestPostKeptOut(GetBushouPositionIndex(commander)) : -1;
    const bool playerCommands = commander != nullptr && ReadOwnBushouId(commander) == GetPlayerBushouId();
    const CityIdList copy = *serving;
    for (const std::uint16_t id : copy) {
        CBushou* officer = FindBushou(id);
        if (officer == nullptr) continue;
        const int kind = LetterKind(*officer);
        if (IsArmyOrderKind(kind)) continue;
        const int post = GetBushouPositionIndex(officer);
        if (post >= 0 && post <= keptOut) continue;
        if (!playerCommands && IsDiplomacyKind(kind)) continue;
        // An officer can serve this city and be somewhere else; only this mode looks at where he
        // stands.
        if (mode == kSortiePresentOnly && ReadCityId(officer->presentCityId) != city->id) continue;
        list->push_back(officer);
    }
    return static_cast<int>(list->size());
}

// Takes the smallest of three limits: what the officers can lead, the food, and the share of
// soldiers that may leave. With capacity 7000, food 6000 and 10000 soldiers beside a hostile city,
// these are 7000, 5911 and 7500, so 5900 march.
int GetCitySortieTroops(const CCity* city, const CCity* target, int commanderId, bool noLimit, int mode) {
    if (city == nullptr) return 0;
    const bool againstSelf = target == city;
    int keep = 100;
    if (!againstSelf) {
        const int force = GetCityForceId(city);
        ForEachNeighbour(*city, [&](const CCity& n) {
            // Compares addresses, so the target has to be the record in the game data and not a
            // copy. The target is passed over because the army is marching against it anyway.
            if (&n == target || !AreForcesHostile(GetCityForceId(&n), force, true, true)) return false;
            keep = kKeepBesideHostile;
            return true;
        });
    }
    std::vector<CBushou*> list;
    (void)ListCitySortieBushou(city, &list, commanderId, mode);
    int capacity = 0;
    for (const CBushou* officer : list) capacity += GetBushouRankScore(officer);
    int t = noLimit ? INT_MAX : capacity;
    // Counts one food per soldier after the reserve is set aside.
    t = std::min(t, Food(*city) - kFoodLeftBehind);
    t = std::min(t, Soldiers(*city) * keep / 100);
    // Rounds down to full hundreds. Division truncates toward zero, so a city without food, at 0 -
    // 89 = -89, comes out as 0.
    const int result = t / 100 * 100;
    if (result < 0) return 0;
    const CBushou* commander = FindBushou(commanderId);
    if (commander != nullptr && commanderId == GetPlayerBushouId()) return result;
    // When the officers' capacity is the limit and is met in full, the minimums are waived:
    // officers able to lead 1500 send 1500, although that is below 3000.
    if (againstSelf || result == capacity) return result;
    const long long half = static_cast<long long>(GetCityTotalTroops(city, true)) * kMinComputerSortieShare / 100;
    // With 12000 troops in total the half is 6000, so a possible sortie of 5900 is given up and 0
    // returned.
    return result < kMinComputerSortie || result < half ? 0 : result;
}

bool CanCitySortie(const CCity* city, int commanderId) {
    if (city == nullptr) return false;
    std::vector<CBushou*> list;
    if (ListCitySortieBushou(city, &list, commanderId, 0) == 0) return false;
    // For 1000 soldiers this is 1089 / 90 = 12 units x 30 = 360 food, or 288 with the skill
    // discount.
    return Soldiers(*city) >= kSortieMinSoldiers &&
           Food(*city) >= GetFoodCostWithSkillDiscount(kSortieMinSoldiers, 0, kSortieFoodDays, city->id);
}

int ListSortieCities(int commanderId, std::vector<CCity*>* list, bool /*flag*/) {
    if (list == nullptr) return 0;
    list->clear();
    const CBushou* commander = FindBushou(commanderId);
    if (commander == nullptr) return 0;
    std::vector<CCity*> cities;
    (void)ListBushouPostCities(commander, &cities);
    // Filtering through a separate vector keeps the order of the post cities and leaves the
    // caller's list with the matches alone.
    std::copy_if(cities.begin(), cities.end(), std::back_inserter(*list), [&](const CCity* c) { return CanCitySortie(c, commanderId); });
    return static_cast<int>(list->size());
}

int GetCityDefenceStrength(const CCity* city, bool withArmies) {
    if (city == nullptr) return 0;
    const int ruler = GetCityRulerId(city);
    const int leader = GetCityGundanLeaderId(city);
    long long garrison = Soldiers(*city);
    for (unsigned n = 0; n < CCity::kPoolCount; ++n) garrison += std::clamp(city->GetTroopPool(n), 0, CCity::kSoldierMax);
    const int capacity = RankScoreSum(city, ruler);
    const int player = GetPlayerBushouId();
    // The cap falls on the garrison before any army is added, so armies in the field are not
    // limited by the officers at home. Without a player officer it applies to every city.
    if (player < 0 || (player != ruler && player != leader)) garrison = std::min<long long>(garrison, capacity);
    const int cityForce = GetCityForceId(city);
    long long armies = 0;
    for (const CGunzei& army : GetGameData().gunzeis) {
        if (!IsForceArmyInUse(army)) continue;
        const int id = ReadGunzeiId(army.id);
        const bool bound = IsGunzeiBoundForCity(id, city->id);
        // An army bound for the city is left to the test below, so none is counted twice. Bound
        // armies count even when withArmies is false. A garrison of 8000 capped at 6000, a home
        // army of 2000 and a bound one of 3000 give 11000 with armies and 9000 without.
        if (withArmies && !bound && GetGunzeiLeaderHomeCityId(&army) == city->id && army.states.CurrentIndex() != kStateInBattle)
            armies += GetGunzeiTroops(&army);
        if (bound && DefendsCity(GetGunzeiForceId(&army), cityForce)) armies += GetGunzeiTroops(&army);
    }
    return static_cast<int>(std::min<long long>(garrison + armies, INT_MAX));
}

// The output is emptied before the source is copied, so the two must be different vectors. The
// caller keeps the filled list as well as the sum.
int SumCityListGunzeiTroops(const CCity* city, std::vector<CGunzei*>* out, const std::vector<CGunzei*>* source) {
    if (city == nullptr || out == nullptr) return 0;
    out->clear();
    if (source != nullptr) {
        *out = *source;
    } else {
        (void)ListGunzeiBoundForCity(out, city->id);
    }
    int sum = 0;
    for (const CGunzei* army : *out) sum += GetGunzeiTroops(army);
    return sum;
}

int GetCityThreatValue(const CCity* city, bool skipReinforcement) {
    if (city == nullptr) return 0;
    const CForce* force = FindForce(GetCityForceId(city));
    long long support = 0;
    if (force != nullptr) {
        if (!skipReinforcement) {
            for (const CCity& other : GetGameData().cities) {
                if (&other == city) continue;
                // Both values are passed by address, so they are set again for each city and
                // nothing carries over from the one before.
                int orderer = force->GetRulerId();
                int soldiers = 0;
                if (CanCityAttackCity(&other, true, &orderer, &soldiers, nullptr, city, force)) support += soldiers;
            }
        }
        // Only the help is capped, not the city's own defence: support of 40000 against resources
        // of 22000 counts as 22000, and a defence of 11000 brings the value to 33000.
        support = std::min(support, ForceResources(*force));
    }
    return static_cast<int>(std::min<long long>(GetCityDefenceStrength(city, true) + support, INT_MAX));
}
