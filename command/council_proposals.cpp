// The proposal step of a council meeting: which computer members propose, and how each works out
// his objective from the map, the superior's objective, his inclinations and the day's draws.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "command/council_meeting.h"
#include "command/council_orderings.h"
#include "command/force_sort_context.h"
#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_skills.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/force_relations.h"
#include "rules/force_support_need.h"
#include "rules/list_sort.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace {

constexpr int kServing = 3;
// Upper limit for a goal read from the superior's policy, applied before the council's share is
// worked out.
constexpr int kGoalMax = 600000;

// Callers use the result as a list index, so they rely on 0 to n - 1. The keys, such as officer,
// council kind and place, tell one draw from another.
int Draw(int n, int k1, int k2, int k3, int k4, int k5) { return SeededRandom(n, 1, k1, k2, k3, k4, k5); }

// A position index of 20 or more is turned into -1 before it enters the key in CollectProposals.
int PostIndex(const CBushou* o) {
    const int post = GetBushouPositionIndex(o);
    return post >= 20 ? -1 : post;
}
int LinkedOf(const CBushou* o) { return o == nullptr ? -1 : o->GetLinkedBushouId(4); }
// The link grade is the byte after the linked officer.
int LinkGrade(const CBushou* o) { return o == nullptr ? -1 : o->profileCodeE; }
// Inclinations run from 0 to 4; a larger byte means none and becomes -1, which IsCautiousDraw
// takes as a number like the rest.
int Inclination(std::uint8_t v) { return v > 4 ? -1 : v; }
int MilitaryInclination(const CBushou* o) { return Inclination(o->profileCodeG); }
int DomesticInclination(const CBushou* o) { return Inclination(o->profileCodeH); }
int Aptitude(const CBushou* o, int k) {
    const int v = o->aptitude[static_cast<std::size_t>(k)];
    return v > 3 ? -1 : v;
}

// Entries without a city stay -1, and cities beyond the fifth are dropped.
void SetTargets(CHyoujouMokuhyouParam& out, const std::vector<CCity*>& cities) {
    out.targets.fill(-1);
    for (std::size_t i = 0; i < cities.size() && i < out.targets.size(); ++i) out.targets[i] = cities[i]->id;
}

// Call it after the kind is set, because the orientation is derived from it. Targets and
// difficulty remain the caller's work.
void Finalise(CHyoujouMokuhyouParam& out, const CBushou* officer) {
    out.proposer = officer == nullptr ? -1 : officer->id;
    out.duration = kHyoujouDuration;
    out.orientation = GetHyoujouOrientation(out.kind);
}

void KindNone(CHyoujouMokuhyouParam& out, const CBushou* officer) {
    out.Reset();
    out.kind = hyoujou_kind::kNone;
    out.difficulty = 0;
    Finalise(out, officer);
}

std::vector<CCity*> CitiesOfForce(int force) {
    std::vector<CCity*> cities;
    // A negative force id yields an empty list, so callers can pass an unresolved force.
    if (force >= 0) (void)ListForceCitiesById(force, &cities);
    return cities;
}

// The position in these arrays is also the index into the objective's targets. MakeNaiseiGoals
// uses it for the officer's skills 0 to 2 as well.
constexpr EHyoujouGoal kNaiseiGoals[] = {EHyoujouGoal::kCommerce, EHyoujouGoal::kAgriculture, EHyoujouGoal::kCulture};
constexpr EHyoujouGoal kGunbiGoals[] = {EHyoujouGoal::kSpear, EHyoujouGoal::kCavalry, EHyoujouGoal::kBow,
                                        EHyoujouGoal::kMinshin};

// The draw that sets how many steps a goal takes: by the link grade, 1 for grade 0, none above 3.
int StepDraw(const CBushou* officer) {
    const int g = LinkGrade(officer);
    if (g < 0 || g > 3) return 0;
    // Grades 0 and 1 both draw from a single value and so add no step; grade 2 adds 0 or 1 and
    // grade 3 adds 0 to 2.
    return Draw(g == 0 ? 1 : g, officer->id, 0, 0, 4, 0);
}

}  // namespace

// Domestic goals: the categories with room of 500 a city or more climb a ladder of steps, the
// preferred one (his single best of skills 0-2) two steps at once.
bool MakeNaiseiGoals(CHyoujouMokuhyouParam& out, const std::vector<CCity*>& cities, const CBushou* officer) {
    // The gain per city after 0 to 4 steps. A category without steps still aims 50 a city higher,
    // and more than four steps count as four.
    static constexpr int kLadder[] = {50, 250, 500, 750, 1000};
    const int n = static_cast<int>(cities.size());
    if (n == 0 || officer == nullptr) return false;
    int cap[3], cur[3], step[3] = {0, 0, 0};
    bool candidate[3];
    for (int k = 0; k < 3; ++k) {
        cap[k] = SumHyoujouGoalCeiling(cities, kNaiseiGoals[k]);
        cur[k] = SumHyoujouGoalValue(cities, kNaiseiGoals[k]);
        // Whole-number division gives the average room per city; the test above keeps n from being
        // 0.
        candidate[k] = (cap[k] - cur[k]) / n >= 500;
    }
    if (!candidate[0] && !candidate[1] && !candidate[2]) return false;
    const int h = StepDraw(officer);
    int count = h + 3;
    const auto room = [&](int k) { return (cap[k] - cur[k]) / n; };
    const auto stepValue = [](int index) { return kLadder[index < 4 ? index : 4]; };
    int skills[3];
    for (int k = 0; k < 3; ++k) skills[k] = GetBushouSkillValue(officer, k);
    const int top = *std::max_element(skills, skills + 3);
    const int tops = static_cast<int>(std::count(skills, skills + 3, top));
    // A tie for the best skill means no preference, and the full h + 3 single steps are drawn.
    if (tops == 1) {
        const int k = static_cast<int>(std::find(skills, skills + 3, top) - skills);
        if (candidate[k]) {
            step[k] += 2;
            count = h + 1;
            // The category closes once its rung reaches the room. Two steps mean 500 a city, so
            // with an average room of 500 it closes at once.
            if (stepValue(step[k]) >= room(k)) candidate[k] = false;
        }
    }
    for (int made = 0; made < count; ++made) {
        std::vector<int> open;
        for (int k = 0; k < 3; ++k) {
            if (candidate[k]) open.push_back(k);
        }
        if (open.empty()) break;
        // The key counts down with each round, so the rounds do not share one draw. With h at 1
        // and no preference the keys are 4, 3, 2, 1. The result indexes the open categories, not
        // the three fixed ones.
        const int j = open[static_cast<std::size_t>(
            Draw(static_cast<int>(open.size()), officer->id, count - made, 0, 4, 0))];
        ++step[j];
        if (stepValue(step[j]) >= room(j)) candidate[j] = false;
    }
    out.targets.fill(-1);
    // The goal is a total over the cities. Three cities with a value of 900 and two steps aim at
    // 900 + 3 * 500 = 2400, or at the ceiling if that is lower.
    for (int k = 0; k < 3; ++k) out.targets[static_cast<std::size_t>(k)] = std::min(cap[k], cur[k] + n * stepValue(step[k]));
    return true;
}

// Armament goals: training of the three troop kinds (room of 200 a city) and popular support
// (100), the preferred one by his skills and aptitudes three steps at once.
bool MakeGunbiGoals(CHyoujouMokuhyouParam& out, const std::vector<CCity*>& cities, const CBushou* officer) {
    // Gains per city by step count, as in the domestic ladder, with smaller rungs for popular
    // support.
    static constexpr int kTraining[] = {50, 100, 200, 300, 400};
    static constexpr int kSupport[] = {20, 50, 100, 150, 200};
    // The facility tested for spear, cavalry and bow, in the order of the officer's aptitudes.
    static constexpr int kFacility[] = {14, 12, 13};
    const int n = static_cast<int>(cities.size());
    if (n == 0 || officer == nullptr) return false;
    int cap[4], cur[4], step[4] = {0, 0, 0, 0};
    bool candidate[4];
    for (int k = 0; k < 4; ++k) {
        cap[k] = SumHyoujouGoalCeiling(cities, kGunbiGoals[k]);
        cur[k] = SumHyoujouGoalValue(cities, kGunbiGoals[k]);
        candidate[k] = (cap[k] - cur[k]) / n >= (k == 3 ? 100 : 200);
    }
    if (!candidate[0] && !candidate[1] && !candidate[2] && !candidate[3]) return false;
    const auto room = [&](int k) { return (cap[k] - cur[k]) / n; };
    const auto stepValue = [](int k, int index) { return (k == 3 ? kSupport : kTraining)[index < 4 ? index : 4]; };
    const int h = StepDraw(officer);
    int count = 4 + h;
    int preferred = -1;
    const int s3 = GetBushouSkillValue(officer, 3);
    const int s4 = GetBushouSkillValue(officer, 4);
    // Equal skills 3 and 4 leave no preference. A higher skill 4 prefers popular support, a higher
    // skill 3 a troop kind by aptitude.
    if (s3 != s4) {
        if (s4 > s3) {
            preferred = 3;
        } else {
            const CCity* home = FindCity(officer->GetCityId());
            int t[3];
            for (int k = 0; k < 3; ++k) {
                // A matching facility in his home city raises the aptitude by one, within 0 to 3.
                // A 3 stays 3, and a missing aptitude (-1) counts as 0 with or without the
                // facility.
                t[k] = std::clamp(Aptitude(officer, k) + (HasCityFacility(home, kFacility[k]) ? 1 : 0), 0, 3);
            }
            if (t[0] == t[1]) {
                preferred = t[2] > t[0] ? 2 : -1;
            } else {
                const int k = t[0] > t[1] ? 0 : 1;
                const int s2 = GetBushouSkillValue(officer, 2);
                preferred = t[k] == s2 ? 3 : t[k] < s2 ? 2 : k;
            }
        }
    }
    if (preferred >= 0 && candidate[preferred]) {
        // Three steps stand for 300 a city in training or 150 in popular support. Fewer single
        // steps follow, h + 1 instead of h + 4.
        step[preferred] += 3;
        count = h + 1;
        if (room(preferred) <= stepValue(preferred, step[preferred])) candidate[preferred] = false;
    }
    while (count > 0) {
        std::vector<int> open;
        for (int k = 0; k < 4; ++k) {
            if (candidate[k]) open.push_back(k);
        }
        if (open.empty()) break;
        const int j = open[static_cast<std::size_t>(Draw(static_cast<int>(open.size()), officer->id, count, 0, 4, 0))];
        ++step[j];
        // A step that fills its category does not use up the count. The loop still ends, because
        // each round either closes a category or lowers the count.
        if (room(j) <= stepValue(j, step[j])) candidate[j] = false;
        else --count;
    }
    out.targets.fill(-1);
    for (int k = 0; k < 4; ++k) out.targets[static_cast<std::size_t>(k)] = std::min(cap[k], cur[k] + n * stepValue(k, step[k]));
    return true;
}

// Reads the same troops table as SortByStrength, SortByRoute and PickDefeatTarget, so grades and
// orderings rest on the same strengths.
int CHyoujouExec::GetGunjiNanido(const std::vector<CCity*>& cities, const std::vector<CCity*>& targets) const {
    return GetGunjiNanidoWith(cities, targets, troops);
}

int CHyoujouExec::GetGunjiNanidoOfMokuhyou(const CHyoujouMokuhyouParam& objective) const {
    std::vector<CCity*> targets;
    // For this kind the first target is a force id, so it is expanded to that force's cities; for
    // the others the entries are read as city ids.
    if (objective.kind == hyoujou_kind::kDatou) targets = CitiesOfForce(objective.targets[0]);
    else ListHyoujouTargetCities(targets, objective);
    return GetGunjiNanido(councilCities, targets);
}

// Looks at the proposals made so far, which keeps TryProposalKinds from offering a kind that is
// already on the table.
bool CHyoujouExec::HasKind(int kind) const {
    return std::any_of(proposals.begin(), proposals.end(), [kind](const CHyoujouMokuhyouParam& p) { return p.kind == kind; });
}

// Makes at most two proposals. The first comes from the best member with a hostile link, or else
// from a drawn ordinary member; the second is a free proposal by another ordinary member. Linked
// members who are not chosen stay silent, and the player's officer is passed over.
void CHyoujouExec::CollectProposals() {
    proposals.clear();
    CBushou* link = nullptr;
    long long bestKey = LLONG_MIN;
    std::vector<CBushou*> ordinary;
    for (CBushou* m : setting.members) {
        if (IsPlayerBushouRecord(m)) continue;
        if (!HasHostileLink(m)) {
            ordinary.push_back(m);
            continue;
        }
        const int e = std::clamp<int>(m->serviceStartYear, -400, 300);
        // An earlier start year weighs more: year 190 adds 4810 and year 200 adds 4800. A negative
        // year adds nothing.
        const long long s = e >= 0 ? 5000 - e : 0;
        // Ranks by lower post index, then link grade 3 over 2, then start year, then lower id.
        // Post 4, grade 3 and year 200 give 33 * 5000 + 4800 + 1 = 169801 before the id is worked
        // in; post 5 with the same values gives 159801.
        const long long key =
            ((2LL * (20 - PostIndex(m)) + (LinkGrade(m) == 3 ? 1 : 0)) * 5000 + s + 1) * CBushou::kCount - m->id;
        if (link == nullptr || key > bestKey) {
            link = m;
            bestKey = key;
        }
    }
    // Reset leaves the kind at -1, so a maker that found nothing fails this test.
    const auto valid = [](const CHyoujouMokuhyouParam& p) { return p.kind >= 0 && p.kind < hyoujou_kind::kCount; };
    if (link != nullptr) {
        CHyoujouMokuhyouParam out;
        MakeProposal(out, link);
        if (valid(out)) proposals.push_back(out);
    }
    const int kind = setting.kind;
    // Also reached when a linked member was found but his proposal was not valid.
    if (proposals.empty() && !ordinary.empty()) {
        const int n = static_cast<int>(ordinary.size());
        const auto i = static_cast<std::size_t>(Draw(n, kind, placeId, n, 0, 0));
        CHyoujouMokuhyouParam out;
        MakeProposal(out, ordinary[i]);
        // Falls back to keeping the present course, so a council with an ordinary member has at
        // least one proposal.
        if (!valid(out)) KindNone(out, ordinary[i]);
        proposals.push_back(out);
        // Taken off the list so that the second draw cannot pick him again.
        ordinary.erase(ordinary.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (proposals.size() <= 1 && !ordinary.empty()) {
        const int n = static_cast<int>(ordinary.size());
        const auto i = static_cast<std::size_t>(Draw(n, kind, placeId, n, 0, 0));
        CHyoujouMokuhyouParam out;
        MakeFreeProposal(out, ordinary[i]);
        // A repeat of the first proposal is dropped and not drawn again, so the meeting may go on
        // with one.
        const bool same = !proposals.empty() && IsSameHyoujouMokuhyou(out, proposals.front());
        if (!same && valid(out)) proposals.push_back(out);
        ordinary.erase(ordinary.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CHyoujouExec::MakeProposal(CHyoujouMokuhyouParam& out, CBushou* officer) {
    out.Reset();
    if (IsPlayerBushouRecord(officer)) return;
    if (HasHostileLink(officer)) {
        MakeLinkProposal(out, officer);
    } else if (setting.kind != hyoujou_council::kForce) {
        // The flag holds just for this call and bars TryProposalKinds from attack and defeat. It
        // must be cleared afterwards, because CollectProposals calls MakeFreeProposal directly for
        // the second proposal, where those kinds are allowed.
        subordinate = true;
        MakeSubordinateProposal(out, officer);
        subordinate = false;
    } else {
        MakeForceProposal(out, officer);
    }
}

// True when the officer's linked officer is a serving ruler of a hostile force with at least one
// reachable city, the link grade is 2 or 3, and the host or the council's own ruler is linked to
// the same man. City councils are excluded.
bool CHyoujouExec::HasHostileLink(const CBushou* officer) const {
    if (officer == nullptr || setting.kind == hyoujou_council::kCity) return false;
    const CBushou* l = FindBushou(LinkedOf(officer));
    if (l == nullptr || l->state != kServing || !IsBushouRuler(l)) return false;
    const CForce* f = FindBushouForce(l);
    if (f == nullptr || !AreForcesHostile(f->id, setting.force, false, false)) return false;
    bool reached = false;
    for (const CCity* c : CitiesOfForce(f->id)) reached = reached || reachable[c->id] != 0;
    if (!reached) return false;
    const CForce* own = FindForce(setting.force);
    const int ruler = own == nullptr ? -1 : own->GetRulerId();
    if (LinkedOf(FindBushou(setting.host)) != l->id && LinkedOf(FindBushou(ruler)) != l->id) return false;
    const int grade = LinkGrade(officer);
    return grade == 2 || grade == 3;
}

// Counts on HasHostileLink having accepted the officer and checks no more than that the force
// exists. The grade is recorded but does not limit the proposal, unlike the defeat goal in
// MakeForceProposal.
void CHyoujouExec::MakeLinkProposal(CHyoujouMokuhyouParam& out, const CBushou* officer) {
    out.Reset();
    const CForce* f = FindBushouForce(FindBushou(LinkedOf(officer)));
    if (f == nullptr) return;
    out.kind = hyoujou_kind::kDatou;
    out.targets[0] = f->id;
    out.difficulty = GetGunjiNanido(councilCities, CitiesOfForce(f->id));
    Finalise(out, officer);
}

void CHyoujouExec::SortByStrength(std::vector<CCity*>& candidates) const {
    GetSortContext().councilForceTally = CSortTable(troops);
    SortRecordList(candidates, CompareCouncilTargetCities);
    // The sort context is shared, so the table is withdrawn; left in place, it would also
    // influence later sorts that use these comparators.
    GetSortContext().councilForceTally = CSortTable();
}

void CHyoujouExec::SortByRoute(std::vector<CCity*>& candidates) {
    std::array<int, 60> route{};
    std::array<int, 60> adjacent{};
    for (const CCity* c : candidates) {
        int best = INT_MAX;
        // The cheapest way from one of the council's cities counts: costs of 7 and 4 give 4.
        for (const CCity* own : councilCities) best = std::min(best, RouteCost(own->id, c->id));
        route[c->id] = best;
        adjacent[c->id] = std::any_of(councilCities.begin(), councilCities.end(),
                                      [c](const CCity* own) { return IsInCityList(own, c); }) ? 1 : 0;
    }
    SSortContext& context = GetSortContext();
    context.councilForceTally = CSortTable(troops);
    context.councilCityFlag = CSortTable(adjacent);
    context.councilRouteCost = CSortTable(route);
    SortRecordList(candidates, CompareCouncilTargetCitiesFull);
    // The flag and route tables were built from arrays local to this call, so all three tables are
    // withdrawn before it returns.
    context.councilForceTally = CSortTable();
    context.councilCityFlag = CSortTable();
    context.councilRouteCost = CSortTable();
}

// Takes cities from the front of the sorted list while the grade of the whole set stays within the
// bound. It stops at the first city that exceeds it and does not try later ones, so the sort order
// decides what can be chosen.
void CHyoujouExec::SelectTargets(std::vector<CCity*>& out, const std::vector<CCity*>& sorted, int bound, int max) {
    out.clear();
    std::vector<CCity*> trial;
    for (CCity* c : sorted) {
        if (static_cast<int>(out.size()) >= max) break;
        trial.push_back(c);
        if (GetGunjiNanido(councilCities, trial) > bound) break;
        // Asks whether c borders a council city or a hostile neighbour other than itself. A city
        // that does neither is still added, but it ends the selection.
        const bool touches =
            std::any_of(councilCities.begin(), councilCities.end(), [c](const CCity* own) { return IsInCityList(own, c); }) ||
            std::any_of(setting.hostileNeighbours.begin(), setting.hostileNeighbours.end(),
                        [c](const CCity* h) { return h != c && IsInCityList(h, c); });
        out.push_back(c);
        if (!touches) break;
    }
}

// Turns the force's war policy into an objective: policy 0 considers hostile or ownerless cities,
// 1 the cities of one named force, 2 the cities on the policy's list. If nothing suitable remains
// at any stage, the officer makes a free proposal.
void CHyoujouExec::MakeForceProposal(CHyoujouMokuhyouParam& out, const CBushou* officer) {
    out.Reset();
    const CForce* force = FindForce(setting.force);
    if (force == nullptr) {
        MakeFreeProposal(out, officer);
        return;
    }
    const int policy = GetForceWarPolicy(*force);
    const int t = GetForcePolicyForce(*force);
    const bool tHostile = t >= 0 && AreForcesHostile(setting.force, t, false, false);
    if (policy == 1 && tHostile) {
        const std::vector<CCity*> cities = CitiesOfForce(t);
        const int grade = GetGunjiNanido(councilCities, cities);
        const bool reached = std::any_of(cities.begin(), cities.end(), [this](const CCity* c) { return reachable[c->id] != 0; });
        // Defeating the whole force is proposed at grades 0 to 3 with a reachable city. Otherwise
        // the same force's reachable cities become candidates for an attack below.
        if (grade < 4 && reached) {
            out.kind = hyoujou_kind::kDatou;
            out.targets[0] = t;
            out.difficulty = grade;
            Finalise(out, officer);
            return;
        }
    }
    std::vector<CCity*> candidates;
    const auto hostileCity = [this](const CCity& c) {
        const int f = GetCityForceIdById(c.id);
        // A city without a force counts as hostile, so it can be taken under policies 0 and 2.
        return f < 0 || AreForcesHostile(setting.force, f, false, false);
    };
    for (CCity& c : GetGameData().cities) {
        if (reachable[c.id] == 0) continue;
        if (policy == 0 && hostileCity(c)) candidates.push_back(&c);
        if (policy == 1 && tHostile && GetCityForceIdById(c.id) == t) candidates.push_back(&c);
        if (policy == 2 && IsForcePolicyCity(*force, c.id) && hostileCity(c)) candidates.push_back(&c);
    }
    if (candidates.empty()) {
        MakeFreeProposal(out, officer);
        return;
    }
    SortByStrength(candidates);
    std::vector<CCity*> chosen;
    // Accepts sets up to grade 3, and no more than the five cities an objective can hold.
    SelectTargets(chosen, candidates, 3, 5);
    if (chosen.empty()) {
        MakeFreeProposal(out, officer);
        return;
    }
    out.kind = hyoujou_kind::kGunji;
    SetTargets(out, chosen);
    out.difficulty = GetGunjiNanido(councilCities, chosen);
    Finalise(out, officer);
}

namespace {

// The share of the superior's goal that falls to the council's cities, raised to the first rung
// of the ladder (per city) at or above it and held under the ceiling.
int ShareGoal(int cur, int cap, int sup, int goal, int n, int total, const int* ladder) {
    // The gap to the superior's goal is split by number of cities. With 2 of 6 cities, a superior
    // total of 3000 and a goal of 6000, the share is 3000 * 2 / 6 = 1000. If the council stands at
    // 800, g is 1800, and the domestic rung of 500 a city gives exactly 800 + 1000. A goal already
    // met gives a share of 0 and so the lowest rung.
    const long long share = total <= 0 ? 0 : static_cast<long long>(sup > goal ? 0 : goal - sup) * n / total;
    long long g = cur + std::min<long long>(share, cap - cur);
    // The top rung stands when none of the lower four reaches g.
    long long raised = cur + static_cast<long long>(ladder[4]) * n;
    for (int i = 0; i < 4; ++i) {
        if (cur + static_cast<long long>(ladder[i]) * n >= g) {
            raised = cur + static_cast<long long>(ladder[i]) * n;
            break;
        }
    }
    return static_cast<int>(std::min<long long>(raised, cap));
}

}  // namespace

// Derives the objective from the superior's current policy: keeping course is copied, domestic and
// armament goals are scaled down to the council's cities, and attack or defeat becomes a list of
// nearby target cities.
void CHyoujouExec::MakeSubordinateProposal(CHyoujouMokuhyouParam& out, const CBushou* officer) {
    out.Reset();
    // The superior: the force for a corps council, and for a city council the force when the
    // city's corps is led by the ruler, else the corps.
    int kind = -1;
    std::array<int, 5> g{-1, -1, -1, -1, -1};
    std::vector<CCity*> s;
    const auto take = [&](int k, const std::array<std::int32_t, 5>& goals) {
        // A kind above 4 becomes -1 and ends in a free proposal below.
        kind = k > 4 ? -1 : k;
        for (std::size_t i = 0; i < g.size(); ++i) g[i] = std::clamp<int>(goals[i], -1, kGoalMax);
    };
    const CGundan* corps = FindGundan(setting.corps);
    const bool toForce = setting.kind == hyoujou_council::kCorps ||
                         (corps != nullptr && GetBushouPositionIndex(FindBushou(corps->GetLeaderId())) == 0);
    if (toForce) {
        if (const CForce* f = FindForce(setting.force)) {
            take(f->policyKind, f->policyTarget);
            s = CitiesOfForce(f->id);
        }
    } else if (corps != nullptr) {
        take(corps->policyKind, corps->policyTarget);
        for (const std::uint16_t id : corps->cityList) {
            // Ids that resolve to no city are skipped, so the share is divided among the cities
            // that were found.
            if (CCity* c = FindCity(id)) s.push_back(c);
        }
    }
    const int n = static_cast<int>(councilCities.size());
    const int total = static_cast<int>(s.size());
    if (kind == hyoujou_kind::kNone) {
        KindNone(out, officer);
        return;
    }
    if (kind == hyoujou_kind::kNaisei || kind == hyoujou_kind::kGunbi) {
        static constexpr int kNaiseiLadder[] = {50, 250, 500, 750, 1000};
        static constexpr int kTrainingLadder[] = {50, 100, 200, 300, 400};
        static constexpr int kSupportLadder[] = {20, 50, 100, 150, 200};
        const bool naisei = kind == hyoujou_kind::kNaisei;
        const int count = naisei ? 3 : 4;
        // If each goal already lands on its ceiling, the officer proposes to keep the present
        // course; KindNone also clears the targets written here.
        bool allCapped = true;
        out.targets.fill(-1);
        for (int k = 0; k < count; ++k) {
            const EHyoujouGoal goal = naisei ? kNaiseiGoals[k] : kGunbiGoals[k];
            const int cur = SumHyoujouGoalValue(councilCities, goal);
            const int cap = SumHyoujouGoalCeiling(councilCities, goal);
            const int sup = SumHyoujouGoalValue(s, goal);
            const int* ladder = naisei ? kNaiseiLadder : k == 3 ? kSupportLadder : kTrainingLadder;
            const int v = ShareGoal(cur, cap, sup, g[static_cast<std::size_t>(k)], n, total, ladder);
            out.targets[static_cast<std::size_t>(k)] = v;
            allCapped = allCapped && v == cap;
        }
        if (allCapped) {
            KindNone(out, officer);
            return;
        }
        out.kind = kind;
        // The grade reads the targets, so it is taken after the loop has filled them.
        out.difficulty = naisei ? GetNaiseiNanido(councilCities, out) : GetGunbiNanido(councilCities, out);
        Finalise(out, officer);
        return;
    }
    if (kind != hyoujou_kind::kGunji && kind != hyoujou_kind::kDatou) {
        MakeFreeProposal(out, officer);
        return;
    }
    const auto nearCouncil = [this](const CCity* c) {
        return std::any_of(councilCities.begin(), councilCities.end(), [c](const CCity* own) { return IsInCityList(own, c); });
    };
    std::vector<CCity*> candidates;
    if (kind == hyoujou_kind::kGunji) {
        for (const int id : g) {
            CCity* c = id >= 0 && id < CCity::kCount ? FindCity(id) : nullptr;
            // Being reachable is not enough here: the city must also border one of the council's
            // own.
            if (c == nullptr || reachable[c->id] == 0 || !nearCouncil(c)) continue;
            const int f = GetCityForceIdById(c->id);
            // Skips a target that has since come under a force that is not hostile.
            if (f < 0 || AreForcesHostile(setting.force, f, false, false)) candidates.push_back(c);
        }
    } else if (g[0] >= 0 && AreForcesHostile(setting.force, g[0], false, false)) {
        // A superior's order to defeat a force is narrowed to its bordering cities, so the result
        // is an attack objective and not a defeat one.
        for (CCity* c : CitiesOfForce(g[0])) {
            if (reachable[c->id] != 0 && nearCouncil(c)) candidates.push_back(c);
        }
    }
    if (candidates.empty()) {
        MakeFreeProposal(out, officer);
        return;
    }
    SortByRoute(candidates);
    const int d = Draw(3, officer->id, setting.kind, placeId, 0, 0);
    std::vector<CCity*> chosen;
    // The draw of 0 to 2 sets the hardest accepted grade at 1 to 3.
    SelectTargets(chosen, candidates, d + 1, 5);
    if (chosen.empty()) {
        MakeFreeProposal(out, officer);
        return;
    }
    out.kind = hyoujou_kind::kGunji;
    SetTargets(out, chosen);
    out.difficulty = GetGunjiNanido(councilCities, chosen);
    Finalise(out, officer);
}

// Equal inclinations give 50, so draws of 51 to 99 are cautious. Military 3 against domestic 1
// gives 74 and leaves 75 to 99. With 4 against a missing -1 the limit is 110, beyond a draw below
// 100.
bool IsCautiousDraw(int military, int domestic, int draw) { return (military - domestic) * 12 + 50 < draw; }

void CHyoujouExec::MakeFreeProposal(CHyoujouMokuhyouParam& out, const CBushou* officer) {
    out.Reset();
    // Without an officer the kind stays -1, which CollectProposals treats as no proposal.
    if (officer == nullptr) return;
    const int r = Draw(100, officer->id, setting.kind, placeId, 0, 0);
    if (IsCautiousDraw(MilitaryInclination(officer), DomesticInclination(officer), r)) MakeCautiousProposal(out, officer);
    else MakeBoldProposal(out, officer);
}

void CHyoujouExec::MakeBoldProposal(CHyoujouMokuhyouParam& out, const CBushou* officer) {
    static constexpr int kOrder[] = {hyoujou_kind::kDatou, hyoujou_kind::kGunji, hyoujou_kind::kGunbi,
                                     hyoujou_kind::kNaisei};
    TryProposalKinds(out, officer, kOrder);
}

void CHyoujouExec::MakeCautiousProposal(CHyoujouMokuhyouParam& out, const CBushou* officer) {
    // The bold order reversed, so domestic goals come first and defeating a force last.
    static constexpr int kOrder[] = {hyoujou_kind::kNaisei, hyoujou_kind::kGunbi, hyoujou_kind::kGunji,
                                     hyoujou_kind::kDatou};
    TryProposalKinds(out, officer, kOrder);
}

// The first kind that can be worked out wins. A break leaves just the switch and moves on to the
// next kind, and the Reset at the top clears what a failed attempt wrote. If none succeeds, the
// result is to keep the present course.
void CHyoujouExec::TryProposalKinds(CHyoujouMokuhyouParam& out, const CBushou* officer, const int (&order)[4]) {
    for (const int t : order) {
        out.Reset();
        switch (t) {
        case hyoujou_kind::kDatou: {
            if (subordinate || HasKind(hyoujou_kind::kDatou)) break;
            const int f = PickDefeatTarget(officer);
            if (f < 0 || f >= CForce::kCount) break;
            out.kind = hyoujou_kind::kDatou;
            out.targets[0] = f;
            out.difficulty = GetGunjiNanido(councilCities, CitiesOfForce(f));
            Finalise(out, officer);
            return;
        }
        case hyoujou_kind::kGunji: {
            if (subordinate || HasKind(hyoujou_kind::kGunji)) break;
            // A city council attacks one city at most, the others up to 3, 4 or 5 by the draw.
            const int max = setting.kind == hyoujou_council::kCity ? 1 : 3 + Draw(3, officer->id, 3, 0, 0, 0);
            std::vector<CCity*> chosen;
            PickAttackTargets(chosen, max, officer);
            if (chosen.empty()) break;
            out.kind = hyoujou_kind::kGunji;
            SetTargets(out, chosen);
            out.difficulty = GetGunjiNanido(councilCities, chosen);
            Finalise(out, officer);
            return;
        }
        case hyoujou_kind::kGunbi:
            // The goal maker fills the targets but not the kind, which has to be set before
            // Finalise.
            if (HasKind(hyoujou_kind::kGunbi) || !MakeGunbiGoals(out, councilCities, officer)) break;
            out.kind = hyoujou_kind::kGunbi;
            out.difficulty = GetGunbiNanido(councilCities, out);
            Finalise(out, officer);
            return;
        case hyoujou_kind::kNaisei:
            if (HasKind(hyoujou_kind::kNaisei) || !MakeNaiseiGoals(out, councilCities, officer)) break;
            out.kind = hyoujou_kind::kNaisei;
            out.difficulty = GetNaiseiNanido(councilCities, out);
            Finalise(out, officer);
            return;
        default: break;
        }
    }
    KindNone(out, officer);
}

// Picks the hostile force with the best score among those with a ruler, more than one city, a
// grade within 2 or 3 by the draw, and a reachable city bordering the council's. Returns -1 for a
// city council or when none qualifies.
int CHyoujouExec::PickDefeatTarget(const CBushou* officer) {
    if (setting.kind == hyoujou_council::kCity || officer == nullptr) return -1;
    const int bound = 2 + Draw(2, officer->id, 3, 0, 0, 0);
    const CForce* own = FindForce(setting.force);
    int best = -1;
    long long bestScore = 0;
    for (int f = 0; f < CForce::kCount; ++f) {
        const CForce* other = FindForce(f);
        if (other == nullptr || !other->HasRuler() || f == setting.force) continue;
        if (!AreForcesHostile(setting.force, f, false, false)) continue;
        const std::vector<CCity*> cities = CitiesOfForce(f);
        if (cities.size() <= 1 || GetGunjiNanido(councilCities, cities) > bound) continue;
        const bool open = std::any_of(cities.begin(), cities.end(), [this](const CCity* c) {
            return reachable[c->id] != 0 && std::any_of(councilCities.begin(), councilCities.end(),
                                                        [c](const CCity* own) { return IsInCityList(own, c); });
        });
        if (!open) continue;
        const int relation = own == nullptr ? 0 : own->GetDiploValue3(static_cast<unsigned>(f));
        // The lower relation value wins, and troops decide between equal ones. Relation 2 with
        // 50000 troops scores 12050002, below the 18001003 of relation 3 with 1000 troops. Values
        // above 10 count as 10.
        const long long score = std::min(relation, 10) * 6000001LL + troops[static_cast<std::size_t>(f)];
        // The strict comparison keeps the lower force id on equal scores.
        if (best < 0 || score < bestScore) {
            best = f;
            bestScore = score;
        }
    }
    return best;
}

void CHyoujouExec::PickAttackTargets(std::vector<CCity*>& out, int max, const CBushou* officer) {
    out.clear();
    if (officer == nullptr) return;
    std::vector<CCity*> candidates;
    // Starts from the hostile neighbours alone, so a reachable city farther off is not considered.
    for (CCity* c : setting.hostileNeighbours) {
        if (reachable[c->id] != 0) candidates.push_back(c);
    }
    if (candidates.empty()) return;
    SortByRoute(candidates);
    // A free attack accepts grade 0 or 1 at most, where the force policy in MakeForceProposal
    // allows 3. An empty result sends TryProposalKinds on to its next kind.
    const int bound = Draw(2, officer->id, 3, 0, 0, 0);
    SelectTargets(out, candidates, bound, max);
}
