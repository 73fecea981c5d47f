/*
 * Ranks leftover officers, finds the unit each fits best and writes him into it, and answers
 * questions about the sortie's target and road. The caller sorts with DeputyOrder, then for each
 * officer calls SelectButaiForDeputy, which filters units with CanJoinButaiAsDeputy and compares
 * GetDeputyFitScore, and finally AddButaiDeputy. The units' officer slots are the shared state: an
 * added deputy changes the scores of the officers placed after him, so the order of placing
 * matters. Slot 0 must hold the leader before any of this starts.
 */
#include "rules/sortie_deputies.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <list>

#include "data/game.h"
#include "march/node_path.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/army_command.h"
#include "rules/bonds.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/force_relations.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr std::array<int, 7> kTeamSkills{10, 11, 12, 13, 14, 15, 16};
constexpr std::array<int, 2> kMainSkills{18, 19};
constexpr int kBondWeight = 6;
// Place indexes of the cities and of the gates.
constexpr int kDeputyCityPlaceEnd = 60;
constexpr int kGatePlaceFirst = 360;
constexpr int kGatePlaceEnd = 380;
// The day bound of the sortie's route search.
constexpr int kSortieRouteDays = 60;
// The road node kinds on which a sortie's units need warships.
constexpr int kShipNodeKindA = 3;
constexpr int kShipNodeKindB = 4;

// A negative level counts as 0, so a missing or bad bond never lowers a score.
int BondLevel(const CBushou* a, const CBushou* b) { return std::max(0, GetKizunaLevel(GetBushouKizunaId(a, b))); }

// The leader is whoever stands in slot 0; a null unit or an unreadable id there gives null.
const CBushou* UnitLeader(const CButai* unit) { return unit != nullptr ? FindBushou(ReadBushouId(unit->bushouId[0])) : nullptr; }

struct SSkillGain {
    int added = 0;
    int bettered = 0;
};

// The skills of the list the officer holds: those no officer of the unit has, and those the
// unit's best holder has more weakly.
template <std::size_t N>
SSkillGain SkillGain(const BushouSkillValues& officer, const std::vector<BushouSkillValues>& members,
                     const std::array<int, N>& skills) {
    SSkillGain g;
    for (const int k : skills) {
        const std::size_t n = static_cast<std::size_t>(k);
        const int v = officer[n];
        if (v <= 0) continue;
        // With members at 0 and 1, an officer at 2 betters the skill; at 1 he adds nothing. If
        // nobody in the unit has it, he adds it at any level above 0.
        int best = 0;
        for (const BushouSkillValues& m : members) best = std::max(best, m[n]);
        if (best == 0) {
            ++g.added;
        } else if (best < v) {
            ++g.bettered;
        }
    }
    return g;
}

}  // namespace

// The strongest single bond counts, not the sum over the leaders. Abilities 80, 70 and 60 with a
// bond of level 2 give 210 / 5 + 6 * 2 = 54. The fourth ability is left out. The leaders must be
// filled in before sorting.
int DeputyOrder::Score(const CBushou* officer) const {
    if (officer == nullptr) return 0;
    const std::array<int, 4> e = GetBushouEffectiveAbilities(officer, true);
    const int abilities = e[0] + e[1] + e[2];
    int bond = 0;
    for (const CBushou* leader : leaders) bond = std::max(bond, BondLevel(officer, leader));
    return abilities / 5 + kBondWeight * bond;
}

bool DeputyOrder::operator()(const CBushou* a, const CBushou* b) const {
    const int sa = Score(a);
    const int sb = Score(b);
    if (sa != sb) return sa > sb;
    return (a != nullptr ? a->id : 0) < (b != nullptr ? b->id : 0);
}

bool CanJoinButaiAsDeputy(const CBushou* officer, const CButai* unit) {
    if (officer == nullptr || unit == nullptr) return false;
    // Full means that every slot holds a readable officer id, the leader's included.
    const bool full = std::all_of(unit->bushouId.begin(), unit->bushouId.end(),
                                  [](std::int16_t id) { return ReadBushouId(id) >= 0; });
    const CBushou* leader = UnitLeader(unit);
    if (full || leader == nullptr) return false;
    return IsPositionSuperior(leader, officer);
}

int GetDeputyFitScore(const CBushou* officer, const CButai* unit) {
    const CBushou* leader = UnitLeader(unit);
    if (officer == nullptr || leader == nullptr) return -1;
    // The unit's present officers, leader and earlier deputies alike. A skill that one deputy
    // brought no longer counts as added for the next.
    std::vector<BushouSkillValues> members;
    for (const std::int16_t id : unit->bushouId) {
        if (const CBushou* m = FindBushou(ReadBushouId(id))) members.push_back(GetBushouSkillValues(m, false));
    }
    const std::array<int, 4> e = GetBushouEffectiveAbilities(officer, true);
    const int a0 = e[0];
    const int a1 = e[1];
    const int a2 = e[2];
    const BushouSkillValues own = GetBushouSkillValues(officer, false);
    const SSkillGain team = SkillGain(own, members, kTeamSkills);
    const SSkillGain main = SkillGain(own, members, kMainSkills);
    const int bond = BondLevel(leader, officer);
    // Every five points of the first ability are worth 100, of the second and third 50; an added
    // main skill is worth 20, an added team skill 5, a bettered skill 1 and a bond level 6.
    // Abilities 80, 70 and 60 give 5 * 10 * (32 + 14 + 12) = 2900. The officer's abilities count
    // the same in every unit he may join, so skills and the bond decide between units.
    return 5 * (team.added + 4 * main.added + 10 * (2 * (a0 / 5) + a1 / 5 + a2 / 5)) + main.bettered + team.bettered +
           kBondWeight * bond;
}

int SelectButaiForDeputy(const CBushou* officer, const CButai* units, int count) {
    // The player's officer is never placed automatically as a deputy.
    if (officer == nullptr || units == nullptr || officer->id == GetPlayerBushouId()) return -1;
    // Nothing is chosen until a unit scores above 0; only units below count are read.
    int chosen = -1;
    int best = 0;
    for (int i = 0; i < count; ++i) {
        const CButai* unit = &units[i];
        if (!CanJoinButaiAsDeputy(officer, unit)) continue;
        const int score = GetDeputyFitScore(officer, unit);
        // The first unit has to score above 0 to be taken; after that a unit must beat the best,
        // or tie with a lower leader id.
        if (chosen < 0) {
            if (score > 0) {
                chosen = i;
                best = score;
            }
            continue;
        }
        // Both leaders exist here, because CanJoinButaiAsDeputy has already refused units without
        // one.
        if (score > best || (score == best && UnitLeader(unit)->id < UnitLeader(&units[chosen])->id)) {
            chosen = i;
            best = score;
        }
    }
    return chosen;
}

void AddButaiDeputy(int officerId, CButai* unit) {
    if (unit == nullptr || FindBushou(officerId) == nullptr) return;
    // Fills the slots from the front. In a unit with a leader the officer therefore lands behind
    // him; in an empty one he would become the leader.
    for (std::int16_t& slot : unit->bushouId) {
        if (ReadBushouId(slot) < 0) {
            slot = static_cast<std::int16_t>(officerId);
            return;
        }
    }
}

int GetCityOrGatePlace(const STargetRef& target) {
    if (target.Kind() != TargetKind::Place || !target.IsValid()) return -1;
    const int place = target.Index();
    return place < kDeputyCityPlaceEnd || (place >= kGatePlaceFirst && place < kGatePlaceEnd) ? place : -1;
}

bool IsHostileTargetCity(const CCity* city, const STargetRef& target) {
    if (GetCityOrGatePlace(target) < 0) return false;
    const CTargetFunc* t = target.GetTargetFunc();
    const CForce* owner = t != nullptr ? t->GetForce() : nullptr;
    // The owner may be null here, and the comparison is still made, which is how an unowned city
    // or gate comes to count as hostile.
    return AreForceRecordsHostile(owner, FindForce(GetCityForceId(city)), true);
}

bool SortieRouteUsesSpecialNodes(const CCity* city, const STargetRef& target, int mode) {
    if (city == nullptr) return false;
    STargetRef from;
    from.SetCity(city);
    std::list<STargetRef> avoid;
    // The nodes to avoid depend on the city's force and both ends of the route, so they are
    // collected before the search. An empty list is passed on as null.
    CollectRouteAvoidNodes(FindForce(GetCityForceId(city)), &avoid, from, target);
    CNodePath path;
    // A negative cost means no usable route, and the answer is then that no ships are needed.
    if (FindRouteCost(from, target, kSortieRouteDays, mode == 1 ? 2 : 1, avoid.empty() ? nullptr : &avoid, &path) < 0) {
        return false;
    }
    // One matching node anywhere on the path is enough.
    for (std::uint32_t i = 0; i < path.Count(); ++i) {
        const CNode* node = path.At(i);
        if (node != nullptr && (node->kind == kShipNodeKindA || node->kind == kShipNodeKindB || node->IsPlace380Node())) return true;
    }
    return false;
}
