// The development orders of the computer forces: commerce, farming, culture, training and
// popular support, given for the force's cities by the officers the command rules choose.
#include "command/force_ai.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "command/force_ai_development.h"
#include "command/force_sort_context.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "rules/ai_city_work.h"
#include "rules/ai_development.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/city_economy.h"
#include "rules/city_front.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/list_sort.h"
#include "rules/force_judgements.h"
#include "rules/ninmujou_posts.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace {

// The five orders.
constexpr int kCommerce = 0;
// The numbers are used as array indexes and also as an order: tests such as k <= kCulture and k >=
// kTraining split the city kinds from the military ones. Renumbering would break both.
constexpr int kFarming = 1;
constexpr int kCulture = 2;
constexpr int kTraining = 3;
constexpr int kSupport = 4;
constexpr int kOrderKinds = 5;
// Training of whichever troop kind the city's leading officer prefers.
constexpr int kAnyTroopKind = 3;

constexpr int kSwitchDevelopment = 36;
constexpr int kSwitchCityDevelopment = 35;
constexpr int kSwitchMilitaryDevelopment = 38;
constexpr int kSwitchDevelopmentAll = 37;

// The governor's pass takes only officers whose post reads 12 as workers.
constexpr int kPostFree = 12;
constexpr int kDrawPeriod = 10;
constexpr int kDevelopMax = 9999;
constexpr int kDevelopmentStockMax = 1000000;
constexpr int kTopGrade = 3;
constexpr int kRearFront = 3;
// The limit itself still counts as short: 1499 is urgent, 1500 is not. Support below is compared
// the other way, so 199 is urgent and 200 is not.
constexpr int kUrgentMoney = 1499;
constexpr int kUrgentSupport = 200;

// The actor choice of each order: the work kind of the city-work rules (3 patrol, 4 barracks).
constexpr std::array<int, kOrderKinds> kWorkKind = {0, 1, 2, 4, 3};

// Gives -1 both for no officer and for an officer who holds no letter; callers that mean the
// second must test for null themselves.
int LetterOf(const CBushou* o) { return o == nullptr ? -1 : ReadRecordId(o->ninmujouId, CNinmujou::kCount); }

// Stops at the first serving officer without a letter. It ignores posts and is therefore looser
// than PostFreeWorkers; it only spares the later steps a city where nobody is free.
bool HasFreeServingOfficer(const CCity& city) {
    for (const std::uint16_t id : city.officerLists[CCity::kServingOfficers]) {
        if (const CBushou* o = FindBushou(id); o != nullptr && LetterOf(o) < 0) return true;
    }
    return false;
}

// The outstanding council objectives of a city, order by order; training by troop kind.
struct SNeeds {
    std::array<int, kOrderKinds> kind{};
    // Indexed by troop kind 0 to 2; the training entry of kind holds the largest of these, not
    // their sum.
    std::array<int, 3> training{};
};

SNeeds ReadNeeds(int cityId) {
    SNeeds n;
    n.kind[kCommerce] = GetCityShougyouQuota(cityId);
    n.kind[kFarming] = GetCityNougyouQuota(cityId);
    n.kind[kCulture] = GetCityBunkaQuota(cityId);
    n.kind[kSupport] = GetCityMinshinQuota(cityId);
    for (int t = 0; t < 3; ++t) n.training[static_cast<std::size_t>(t)] = GetCityKunrenQuota(cityId, t);
    // Quotas of 40, 0 and 60 give 60. The entry thus shows that some training is outstanding and
    // how much at most, while the troop kind has to be found from the three values.
    n.kind[kTraining] = *std::max_element(n.training.begin(), n.training.end());
    return n;
}

// The troop kind a training order goes to: the largest outstanding objective, the lower kind on
// a tie; any kind when there is none.
int TrainingTroopKind(const SNeeds& n) {
    int best = kAnyTroopKind;
    int most = 0;
    for (int t = 0; t < 3; ++t) {
        // The strict comparison keeps the lower kind: 40, 60, 60 gives kind 1, and 0, 0, 0 leaves
        // kAnyTroopKind.
        if (n.training[static_cast<std::size_t>(t)] > most) {
            most = n.training[static_cast<std::size_t>(t)];
            best = t;
        }
    }
    return best;
}

// The troop kind matters for training only; left out, it asks about training of any kind.
bool IsOrderPossible(int kind, int cityId, int troopKind = kAnyTroopKind) {
    switch (kind) {
        case kCommerce: return IsCityShougyouDue(cityId);
        case kFarming: return IsCityNougyouDue(cityId);
        case kCulture: return IsCityBunkaDue(cityId);
        case kTraining: return IsCityKunrenDue(cityId, troopKind);
        case kSupport: return IsCityMinshinDue(cityId);
        default: return false;
    }
}

void IssueOrder(int kind, int cityId, int giver, const std::vector<CBushou*>& workers, int troopKind) {
    switch (kind) {
        case kCommerce: RunAiShougyou(giver, cityId, workers); break;
        case kFarming: RunAiNougyou(giver, cityId, workers); break;
        case kCulture: RunAiBunka(giver, cityId, workers); break;
        case kTraining: RunAiKunren(giver, cityId, workers, troopKind); break;
        case kSupport: RunAiMinshin(giver, cityId, workers); break;
        default: break;
    }
}

// The last step before every order: a giver who answers to the player's officer tells him
// instead, unless the order is the mission letter the player handed to the computer.
bool MayIssue(const CForceAi& walk, int giver) {
    // The range test keeps a walk without a letter, whose argument is negative, from matching a
    // giver who has none.
    if (walk.letterArg >= 0 && walk.letterArg < CNinmujou::kCount && FindBushouNinmujou(giver) == walk.letterArg)
        return true;
    // Asking has an effect, since the player's officer is told when the answer is true. Call this
    // only once giver and order are settled, and give no order after false.
    return !NotePlayerBushouTarget(giver, GetBushouSuperiorId(giver, false), true);
}

// The null test must come first, because the chance tests are handed the force.
bool PassesCommonGate(const CForceAi& walk, int switchBit) {
    if (walk.force == nullptr || IsAiSwitchBitSet(switchBit)) return false;
    return PassesForceOptionChance(walk.force) && PassesForceAggressionChance(walk.force);
}

bool IsCityTurn(const CForceAi& walk, const CCity& city) { return PassesForceAlgoChance(walk.force, city.id); }

// The force's cities in the order of the development handlers, by the walk's per-city tables.
void SortCities(const CForceAi& walk, std::vector<CCity*>& cities) {
    // One city needs no sorting, so the shared context is left alone.
    if (cities.size() < 2) return;
    SSortContext& context = GetSortContext();
    // CompareDevelopmentCities takes only two cities, so the walk's tables reach it through the
    // shared sort context.
    context.sortieClass = CSortTable(walk.cityThreat);
    context.frontierClass = CSortTable(walk.cityFront);
    SortRecordList(cities, CompareDevelopmentCities);
    // Emptied again after the sort. Otherwise a later comparison would find these tables published
    // and read this walk's values instead of working out its own.
    context.sortieClass = CSortTable();
    context.frontierClass = CSortTable();
}

// A city outside the table gives -1, which is not the rear class and so earns no rear bonus.
int FrontOf(const CForceAi& walk, int cityId) {
    return cityId >= 0 && static_cast<std::size_t>(cityId) < walk.cityFront.size()
               ? walk.cityFront[static_cast<std::size_t>(cityId)]
               : -1;
}

std::vector<CBushou*> PostFreeWorkers(const CCity& city) {
    std::vector<CBushou*> out;
    for (const std::uint16_t id : city.officerLists[CCity::kServingOfficers]) {
        CBushou* o = FindBushou(id);
        // Post 12 alone is not enough: the officer must also be able to receive a letter now.
        if (o != nullptr && ReadBushouPost(o) == kPostFree && CanBushouReceiveNinmujou(o->id)) out.push_back(o);
    }
    return out;
}

// The officer who gives an order of the kind (with the city-work rules' task row) and the
// worker he sends; -1 when nobody does.
int ChooseGiver(std::vector<CBushou*>& workers, int cityId, int workKind, int task) {
    int gain = 0;
    const int giver = PlanCityWorkAssignment(workers, &gain, cityId, workKind, task);
    // The returned giver counts only if the plan also named workers; the gain it reports is not
    // used.
    return workers.empty() ? -1 : giver;
}

// A candidate order of handlers 22 and 23: its kind, the troop kind of a training order and its
// score.
struct SCandidate {
    int kind;
    int troopKind;
    // Kept apart from kind because the numbers differ: the military pass enters support as kind 4
    // with work kind 3 and task 5.
    int workKind;
    int task;
    long long score;
};

// The best candidate first (the earlier one on equal scores); a candidate without a giver gives
// way to the next. One order at most, none when the giver tells the player's officer instead.
void IssueBestCandidate(const CForceAi& walk, const CCity& city, std::vector<SCandidate> candidates) {
    // Each round either drops a candidate or returns, so the loop ends after at most as many
    // rounds as there are candidates.
    while (!candidates.empty()) {
        auto best = candidates.begin();
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            if (it->score > best->score) best = it;
        }
        // A fresh list for each round, so that workers found for a dropped candidate do not carry
        // over to the next.
        std::vector<CBushou*> workers;
        const int giver = ChooseGiver(workers, city.id, best->workKind, best->task);
        if (giver < 0) {
            candidates.erase(best);
            continue;
        }
        if (MayIssue(walk, giver)) IssueOrder(best->kind, city.id, giver, workers, best->troopKind);
        // Reached also when MayIssue said no, so a refused order is not replaced by the second
        // best.
        return;
    }
}

void RunDevelopmentByGovernor(const CForceAi& walk) {
    if (!PassesCommonGate(walk, kSwitchDevelopment)) return;
    std::vector<CCity*> remaining;
    for (CCity* city : walk.cities) {
        if (IsCityTurn(walk, *city) && !PostFreeWorkers(*city).empty()) remaining.push_back(city);
    }
    SortCities(walk, remaining);
    while (!remaining.empty()) {
        // The group of the first city's governor, in list order.
        const int governor = remaining.front()->GetTaishuId();
        std::vector<CCity*> group;
        std::vector<CCity*> rest;
        for (CCity* c : remaining) (c->GetTaishuId() == governor ? group : rest).push_back(c);
        // The group always holds at least the first city, so remaining shrinks each round and the
        // loop ends. The others keep their sorted order.
        remaining = std::move(rest);

        const int n = static_cast<int>(group.size());
        // A governor gets one order at most, for one city drawn from his group. The draws for
        // city, kind and first worker share the governor and differ by the numbers 1, 2 and 3,
        // which keeps them apart.
        const CCity& city = *group[static_cast<std::size_t>(SeededRandom(n, kDrawPeriod, governor, 1, 0, 0, 0))];
        // Asked again, since orders given to earlier groups may have changed who is free.
        const std::vector<CBushou*> workers = PostFreeWorkers(city);
        if (workers.empty()) continue;
        const SNeeds needs = ReadNeeds(city.id);
        long long total = 0;
        // Training is left out because its entry is only the largest of the three troop kinds,
        // which the next line adds one by one.
        for (int k = 0; k < kOrderKinds; ++k) total += k == kTraining ? 0 : needs.kind[static_cast<std::size_t>(k)];
        for (const int t : needs.training) total += t;

        // Each kind looks for its worker after the one the previous kind found.
        std::vector<int> kinds;
        std::size_t from = 0;
        for (int k = 0; k < kOrderKinds; ++k) {
            if (!IsOrderPossible(k, city.id)) continue;
            // As soon as any objective is outstanding, only kinds with one compete; with a total
            // of 0 every possible kind does.
            if (total != 0 && needs.kind[static_cast<std::size_t>(k)] == 0) continue;
            // With three workers, commerce may find the first and farming the third; from is then
            // 3 and no later kind is listed. A kind that finds nobody leaves from as it was, so
            // the next searches the same officers.
            for (std::size_t w = from; w < workers.size(); ++w) {
                if (CanBushouDoAiTask(workers[w]->id, k, true, false)) {
                    kinds.push_back(k);
                    from = w + 1;
                    break;
                }
            }
        }
        if (kinds.empty()) continue;
        const int count = static_cast<int>(kinds.size());
        const int pick = SeededRandom(count, kDrawPeriod, governor, 2, 0, 0, 0);
        if (pick >= count) continue;
        const int kind = kinds[static_cast<std::size_t>(pick)];

        const int size = static_cast<int>(workers.size());
        const int start = SeededRandom(size, kDrawPeriod, governor, 3, 0, 0, 0);
        const CBushou* giver = nullptr;
        for (int i = 0; i < size && giver == nullptr; ++i) {
            // Goes once round the list from the drawn start: four workers and start 2 are tried as
            // 2, 3, 0, 1. Somebody fits if nothing has changed, since the kind was listed because
            // a worker could do it.
            const CBushou* w = workers[static_cast<std::size_t>((start + i) % size)];
            if (CanBushouDoAiTask(w->id, kind, true, false)) giver = w;
        }
        // The chosen officer is both giver and only worker, so he needs a letter of his own to
        // give. MayIssue stands last because it may tell the player's officer.
        if (giver == nullptr || FindBushouNinmujou(giver->id) < 0 || !MayIssue(walk, giver->id)) continue;
        const std::vector<CBushou*> alone{FindBushou(giver->id)};
        IssueOrder(kind, city.id, giver->id, alone, TrainingTroopKind(needs));
    }
}

void RunCityDevelopment(const CForceAi& walk) {
    if (!PassesCommonGate(walk, kSwitchCityDevelopment)) return;
    std::vector<CCity*> kept;
    for (CCity* city : walk.cities) {
        if (!IsCityTurn(walk, *city)) continue;
        const SNeeds needs = ReadNeeds(city->id);
        // Only commerce, farming and culture count here; training and support belong to
        // RunMilitaryDevelopment.
        const bool short_ = needs.kind[kCommerce] != 0 || needs.kind[kFarming] != 0 || needs.kind[kCulture] != 0;
        if (short_ && HasFreeServingOfficer(*city)) kept.push_back(city);
    }
    SortCities(walk, kept);
    for (const CCity* city : kept) {
        const SNeeds needs = ReadNeeds(city->id);
        std::vector<SCandidate> candidates;
        for (int k = kCommerce; k <= kCulture; ++k) {
            const int need = needs.kind[static_cast<std::size_t>(k)];
            if (need == 0 || !IsOrderPossible(k, city->id)) continue;
            // One point of need is worth 60 and one step of kind only 2, so need decides and the
            // lower kind wins a tie. Commerce with need 10 scores 659, farming with 10 scores 657
            // and farming with 11 scores 717.
            candidates.push_back({k, kAnyTroopKind, k, k, (static_cast<long long>(need) * 30 - k) * 2 + 59});
        }
        IssueBestCandidate(walk, *city, std::move(candidates));
    }
}

void RunMilitaryDevelopment(const CForceAi& walk) {
    if (!PassesCommonGate(walk, kSwitchMilitaryDevelopment)) return;
    std::vector<CCity*> kept;
    for (CCity* city : walk.cities) {
        if (!IsCityTurn(walk, *city)) continue;
        const SNeeds needs = ReadNeeds(city->id);
        const bool short_ = std::any_of(needs.training.begin(), needs.training.end(), [](int t) { return t != 0; }) ||
                            needs.kind[kSupport] != 0;
        if (short_ && HasFreeServingOfficer(*city)) kept.push_back(city);
    }
    SortCities(walk, kept);
    for (const CCity* city : kept) {
        const SNeeds needs = ReadNeeds(city->id);
        std::vector<SCandidate> candidates;
        for (int t = 0; t < 3; ++t) {
            const int need = needs.training[static_cast<std::size_t>(t)];
            if (need == 0 || !IsOrderPossible(kTraining, city->id, t)) continue;
            // Each troop kind is a candidate of its own. A point of need is worth 8 and a step of
            // kind 2: need 5 gives 47 for kind 0 and 43 for kind 2.
            candidates.push_back({kTraining, t, 4, 4, (static_cast<long long>(need) * 4 - t) * 2 + 7});
        }
        if (needs.kind[kSupport] != 0 && IsOrderPossible(kSupport, city->id)) {
            // The 3 places support behind all troop kinds on equal need: need 5 scores 41, just
            // below the 43 of training kind 2, while need 6 scores 49 and beats them all.
            candidates.push_back({kSupport, kAnyTroopKind, 3, 5, (static_cast<long long>(needs.kind[kSupport]) * 4 - 3) * 2 + 7});
        }
        IssueBestCandidate(walk, *city, std::move(candidates));
    }
}

// The room below a ceiling, not below 0.
int Room(long long ceiling, long long value) { return static_cast<int>(std::max(0LL, ceiling - value)); }

// Training and support have no ceiling here and give 0, so their weight rests on the bonuses
// alone.
int RoomOf(int kind, const CCity& city) {
    switch (kind) {
        case kCommerce:
            // Ceiling and present value are capped at 9999 separately, and work under way is added
            // after the cap. With a ceiling of 9999, a value of 9990 and 30 under way, the room is
            // 0, not negative.
            return Room(std::min<long long>(kDevelopMax, GetCityNaiseiLimit(&city, 0, false) + GetCityTechBonus1(&city)),
                        std::min<long long>(kDevelopMax, std::min<int>(city.shougyou, kDevelopMax) +
                                                             GetCityTownShougyouBonus(&city)) +
                            GetCityShougyouUnderWay(city.id));
        case kFarming:
            return Room(std::min<long long>(kDevelopMax, GetCityNaiseiLimit(&city, 1, false) + GetCityTechBonus0(&city)),
                        std::min<long long>(kDevelopMax, std::min<int>(city.nougyou, kDevelopMax) +
                                                             GetCityTownNougyouBonus(&city)) +
                            GetCityNougyouUnderWay(city.id));
        case kCulture:
            return Room(std::min(kDevelopMax, GetCityNaiseiLimit(&city, 2, false)),
                        static_cast<long long>(GetCityBunkaUnderWay(city.id)) + GetCityBunka(&city));
        default: return 0;
    }
}

// The count goes into the seeds of both draws in DevelopmentAllOrders, so they can turn out
// differently once the city has another such letter.
int CountDevelopmentLetters(const CCity& city) {
    int n = 0;
    const CGame& game = GetGameData();
    for (const std::uint16_t id : city.officerLists[CCity::kServingOfficers]) {
        const int letter = LetterOf(FindBushou(id));
        if (letter < 0) continue;
        const int kind = game.ninmujous[static_cast<std::size_t>(letter)].letterKind;
        if (kind <= 2 || kind == 11 || kind == 12) ++n;
    }
    return n;
}

// The order list of one city in handler 27: outstanding objectives first, then the urgent kinds,
// then every other possible kind by its weight.
std::vector<int> DevelopmentAllOrders(const CForceAi& walk, const CCity& city, const SNeeds& needs) {
    std::array<bool, kOrderKinds> open{};
    std::array<int, kOrderKinds> objective{};
    for (int k = 0; k < kOrderKinds; ++k) {
        open[static_cast<std::size_t>(k)] = IsOrderPossible(k, city.id);
        // The objective of a kind that cannot be ordered now is set to 0, which keeps it out of
        // the first group.
        objective[static_cast<std::size_t>(k)] = open[static_cast<std::size_t>(k)] ? needs.kind[static_cast<std::size_t>(k)] : 0;
    }
    std::vector<int> list;
    const auto listed = [&list](int k) { return std::find(list.begin(), list.end(), k) != list.end(); };
    for (int k = 0; k < kOrderKinds; ++k)
        if (open[static_cast<std::size_t>(k)] && objective[static_cast<std::size_t>(k)] > 0) list.push_back(k);
    // A stable sort keeps equal objectives in kind order: commerce 20, culture 50 and support 20
    // become culture, commerce, support.
    std::stable_sort(list.begin(), list.end(), [&objective](int a, int b) {
        return objective[static_cast<std::size_t>(a)] > objective[static_cast<std::size_t>(b)];
    });

    const long long gold = std::clamp<std::int32_t>(city.kin, 0, kDevelopmentStockMax);
    const long long food = std::clamp<std::int32_t>(city.hyourou, 0, kDevelopmentStockMax);
    // A quarter of the gold counts as available. Income 1200, gold 4000 and an officer sum of 800
    // make 1200 + 1000 - 800 = 1400, which is short.
    const bool moneyShort = GetCityKinIncome(&city) + gold / 4 - GetCityBushouScoreSum(&city) <= kUrgentMoney;
    const bool supportShort = GetCityMinshin(&city) < kUrgentSupport;
    // Food is short when stock and income together do not cover the troops; exactly enough is not
    // short.
    const bool foodShort = food + GetCityHyourouIncome(&city) - GetCityTotalTroops(&city, true) < 0;
    // Urgent kinds follow in this fixed order, whatever their shortage. One already listed for its
    // objective keeps its earlier place.
    for (const auto& [k, urgent] : {std::pair{kCommerce, moneyShort}, std::pair{kSupport, supportShort},
                                    std::pair{kFarming, foodShort}}) {
        if (urgent && open[static_cast<std::size_t>(k)] && !listed(k)) list.push_back(k);
    }

    std::vector<std::pair<long long, int>> weighted;
    const bool anyLeft = [&] {
        for (int k = 0; k < kOrderKinds; ++k)
            if (open[static_cast<std::size_t>(k)] && !listed(k)) return true;
        return false;
    }();
    // Nothing is left to weigh, so the draws and city values below are not needed.
    if (!anyLeft) return list;
    const int n = CountDevelopmentLetters(city);
    const bool flagA = SeededRandom(2, kDrawPeriod, city.id, 1, n, 0, 0) == 0;
    const bool flagB = SeededRandom(2, kDrawPeriod, city.id, 2, n, 0, 0) == 0;
    const bool rear = FrontOf(walk, city.id) == kRearFront;
    // True at the top grade, or when culture with the work under way already exceeds its limit;
    // reaching the limit exactly is not enough.
    const bool full = city.hanei == kTopGrade ||
                      std::min(kDevelopMax, GetCityNaiseiLimit(&city, 2, false)) <
                          std::min<int>(kDevelopMax, city.bunka) + GetCityBunkaUnderWay(city.id);
    const bool bold = GetForceThreatClass(walk.force) > 2;
    for (int k = 0; k < kOrderKinds; ++k) {
        if (!open[static_cast<std::size_t>(k)] || listed(k)) continue;
        // A rear city gains 2 for every kind but training. The next bonus requires a city that is
        // not in the rear, so the two never add up.
        long long l = rear && k != kTraining ? 2 : 0;
        if (k >= kCulture && bold && walk.isPlayerForce == 0 && !rear && full) ++l;
        l *= 2;
        // The first draw favours one half: commerce, farming and culture when flagA is set,
        // otherwise training and support. Doubling l beforehand keeps this point below the bonuses
        // above.
        if ((flagA && k <= kCulture) || (!flagA && k >= kTraining)) ++l;
        // The second draw holds back exactly one of training and support; the other kinds always
        // get 1.
        const int e = (k == kTraining && flagB) || (k == kSupport && !flagB) ? 0 : 1;
        // One step of 2 * l + e is worth 9999, the most that room can reach, so room mainly ranks
        // kinds on the same step. Commerce in a rear city with flagA has l = 5 and e = 1: with
        // room 500 that is 11 * 9999 + 500 = 110489.
        const long long m = (2 * l + e) * kDevelopMax + RoomOf(k, city);
        // Subtracting k after the multiplication only breaks ties between equal weights, in favour
        // of the lower kind.
        weighted.emplace_back((m * 30 - k) * 2 + 59, k);
    }
    std::stable_sort(weighted.begin(), weighted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& w : weighted) list.push_back(w.second);
    return list;
}

void RunDevelopmentAll(const CForceAi& walk) {
    if (!PassesCommonGate(walk, kSwitchDevelopmentAll)) return;
    std::vector<CCity*> kept;
    for (CCity* city : walk.cities) {
        if (IsCityTurn(walk, *city) && HasFreeServingOfficer(*city)) kept.push_back(city);
    }
    SortCities(walk, kept);
    for (const CCity* city : kept) {
        const SNeeds needs = ReadNeeds(city->id);
        for (const int k : DevelopmentAllOrders(walk, *city, needs)) {
            std::vector<CBushou*> workers;
            const int giver = ChooseGiver(workers, city->id, kWorkKind[static_cast<std::size_t>(k)], k);
            // A kind without a giver passes the turn to the next in the list. The first kind with
            // one ends the city's turn, even when MayIssue turns the order down.
            if (giver < 0) continue;
            if (MayIssue(walk, giver)) IssueOrder(k, city->id, giver, workers, TrainingTroopKind(needs));
            break;
        }
    }
}

}  // namespace

bool CompareDevelopmentCities(const CCity* a, const CCity* b) {
    // A missing city is never placed before another, and nothing is read from it.
    if (a == nullptr || b == nullptr) return false;
    const SSortContext& context = GetSortContext();
    const auto sortie = [&context](const CCity* c) {
        // Uses the walk's table while SortCities has one published and works the level out from
        // the city otherwise, so the function also serves callers outside a walk.
        return context.sortieClass.IsPublished() ? context.sortieClass.Read(c->id) : GetCityThreatLevel(c, nullptr);
    };
    const auto frontier = [&context](const CCity* c) {
        return context.frontierClass.IsPublished() ? context.frontierClass.Read(c->id) : GetCityFrontLevel(c);
    };
    // Only whether there is a threat counts: levels 1 and 3 are equal here and go on to the next
    // test.
    const bool sa = sortie(a) != 0;
    const bool sb = sortie(b) != 0;
    if (sa != sb) return sa;
    const bool wa = a->hanei != 0;
    const bool wb = b->hanei != 0;
    if (wa != wb) return wa;
    const int fa = frontier(a);
    const int fb = frontier(b);
    if (fa != fb) return fa > fb;
    // The id settles what is left, so two different cities never compare as equal and the order
    // does not depend on the incoming list.
    return a->id < b->id;
}

// Each handler runs its own gate with its own switch bit, so one can be switched off without
// touching the others.
void CForceAi::PlanDevelopment() { RunDevelopmentByGovernor(*this); }
void CForceAi::PlanCityDevelopment() { RunCityDevelopment(*this); }
void CForceAi::PlanMilitaryDevelopment() { RunMilitaryDevelopment(*this); }
void CForceAi::PlanDevelopmentAll() { RunDevelopmentAll(*this); }
