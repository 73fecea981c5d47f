// The computer forces' campaigns (handler 10): every city the force may attack is ranked, its
// own cities are asked what each can send, and the attack goes out in up to five sorties grouped
// by the rank of the officers who lead them.
#include "command/force_ai_campaign.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "command/force_ai.h"
#include "command/force_ai_army_orders.h"
#include "command/force_ai_military_rules.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "march/gunzei_func.h"
#include "march/target_ref.h"
#include "rules/attack_feasibility.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_economy.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/coalition.h"
#include "rules/command_state.h"
#include "rules/diplomacy_records.h"
#include "rules/force_judgements.h"
#include "rules/force_members.h"
#include "rules/force_support_need.h"
#include "rules/history_course.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/force_command_open.h"
#include "rules/sortie_planning.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "stage/routes/map_routes.h"

namespace {

// Objective kinds as policyKind holds them for a city, a corps or the force itself. A record of
// another kind adds nothing to the campaign lists.
constexpr int kObjectiveCities = 1;
constexpr int kObjectiveForces = 4;
constexpr int kRequestLetter = 33;
constexpr int kCampaignDays = 150;
// Food and soldier counts are clamped to these limits before they are compared, so a negative
// count weighs as 0.
constexpr int kStockMax = 1000000;
constexpr int kSoldierMax = 100000;
// Must stay equal to the array size that GroupCampaignSources returns, and to its highest group
// number plus one.
constexpr int kGroups = 5;

// Drops ids outside the city table as well as repeats, so callers may pass unused target slots or
// a failed id read without testing them first.
void AddOnce(std::vector<int>& list, int city) {
    if (city >= 0 && city < CCity::kCount && std::find(list.begin(), list.end(), city) == list.end()) list.push_back(city);
}

bool Contains(const std::vector<int>& list, int city) { return std::find(list.begin(), list.end(), city) != list.end(); }

// The objective's city targets (kind 1) go to cities; for kind 4 every city of the forces named.
void AddObjective(int kind, const std::array<std::int32_t, 5>& targets, std::vector<int>* cities,
                  std::vector<int>* forceCities) {
    // A null list means that the caller has no use for this kind. City objectives rely on it: they
    // pass no list for force cities, so a city's kind 4 objective is ignored.
    if (kind == kObjectiveCities && cities != nullptr) {
        for (const std::int32_t t : targets) AddOnce(*cities, t);
    } else if (kind == kObjectiveForces && forceCities != nullptr) {
        for (const std::int32_t t : targets) {
            if (t < 0 || t >= CForce::kCount) continue;
            for (int c = 0; c < CCity::kCount; ++c)
                if (GetCityForceIdById(c) == t) AddOnce(*forceCities, c);
        }
    }
}

// A negative value is refused before the search; otherwise an owner of -1 would match a target
// slot that also holds a negative number.
bool Names(const std::array<std::int32_t, 5>& targets, int value) {
    return value >= 0 && std::find(targets.begin(), targets.end(), value) != targets.end();
}

STargetRef PlaceOf(const CCity& city) {
    STargetRef ref;
    ref.SetCity(&city);
    return ref;
}

// An officer serving in the force's cities (those of its corps) holds a reinforcement request
// about the city.
bool HasRequestLetterAbout(const std::vector<CCity*>& cities, int cityId) {
    const CGame& game = GetGameData();
    for (const CCity* c : cities) {
        const CityIdList* officers = GetCityBushouList(c);
        if (officers == nullptr) continue;
        for (const std::uint16_t o : *officers) {
            const CBushou* officer = FindBushou(o);
            // An officer without a record counts as one without a letter. The negative case has to
            // be left before the value serves as an index into the letters.
            const int letter = officer != nullptr ? officer->GetNinmujouId() : -1;
            if (letter < 0) continue;
            const CNinmujou& n = game.ninmujous[static_cast<std::size_t>(letter)];
            if (n.letterKind == kRequestLetter && n.targetWord[2] == cityId) return true;
        }
    }
    return false;
}

// Looks through the armies of the whole game, not just those from the campaign's sources, and
// stops at the first one in service on an attack mission.
bool AnyForceArmyAttacking(int forceId) {
    const CGame& game = GetGameData();
    return std::any_of(game.gunzeis.begin(), game.gunzeis.end(), [forceId](const CGunzei& a) {
        return IsGunzeiInService(&a) && GetGunzeiForceId(&a) == forceId && a.stateCode == kGunzeiMissionAttack;
    });
}

// Gives -1 when the type lies outside the table. Callers compare the result with 1 and 2, so such
// a force gets neither special treatment.
int AlgoValueA(const CForce& force) {
    const int algo = GetForceAlgoType(force);
    return algo >= 0 && algo < CAlgoType::kCount ? GetGameData().algoTypes[static_cast<std::size_t>(algo)].valueA : -1;
}

int CountCities(int forceId) {
    int n = 0;
    for (int c = 0; c < CCity::kCount; ++c)
        if (GetCityForceIdById(c) == forceId) ++n;
    return n;
}

}  // namespace

// The day counter is cut into blocks of three days, and forces with even and odd ids take turns.
// Force 2 may plan on days 0-2 and 6-8, force 3 on days 3-5 and 9-11.
bool IsCampaignDay(int forceId, int day) { return (forceId + day / 3) % 2 == 0; }

SCampaignLists BuildCampaignLists(const CForce& force, const std::vector<CCity*>& cities,
                                  const std::vector<CGundan*>& corps) {
    SCampaignLists out;
    const int own = ReadForceId(force.id);
    const int asked = ReadCityId(static_cast<std::uint8_t>(GetYouseiFirstTarget(force)));
    // All three conditions are needed: a partner, a readable target city and a request that is
    // still open. Otherwise requested stays -1, which TakeCampaignTargetKeys treats as no match.
    if (HasYouseiPartner(force) && asked >= 0 && IsYouseiRequestOpen(force)) out.requested = asked;
    const CGame& game = GetGameData();
    if (IsCoalitionMember(force) && !HasCoalitionVictory(force)) {
        const int target = GetCoalitionTarget(game);
        for (int c = 0; c < CCity::kCount; ++c)
            if (target < CForce::kCount && GetCityForceIdById(c) == target) AddOnce(out.lists[kCampaignCoalitionList], c);
    }
    for (const CCity* c : cities)
        if (c != nullptr) AddObjective(c->policyKind, c->policyTarget, &out.lists[1], nullptr);
    for (const CGundan* g : corps)
        if (g != nullptr) AddObjective(g->policyKind, g->policyTarget, &out.lists[2], &out.lists[3]);
    AddObjective(force.policyKind, force.policyTarget, &out.lists[4], &out.lists[5]);
    // The opposite direction of requested: here the other force has the request open and names
    // this force as its partner. These cities do not affect the target order; they lower the
    // required strength to 60 %.
    for (const CForce& other : game.forces) {
        if (!other.HasRuler() || !HasYouseiPartner(other) || GetYouseiPartner(other) != own || !IsYouseiRequestOpen(other))
            continue;
        AddOnce(out.supported, ReadCityId(static_cast<std::uint8_t>(GetYouseiFirstTarget(other))));
    }
    return out;
}

bool IsCampaignObjective(const SCampaignLists& lists, int cityId) {
    // Starts at 1 to leave out the coalition list. A city listed just there ranks high as a target
    // but does not get the 20 points off in GetCampaignStrengthPercent.
    for (std::size_t n = 1; n < lists.lists.size(); ++n)
        if (Contains(lists.lists[n], cityId)) return true;
    return false;
}

int CountOwnNeighbourCities(const CCity& city, int forceId) {
    int n = 0;
    for (const std::uint8_t id : city.neighbourCityId) {
        const int c = ReadCityId(id);
        if (c >= 0 && GetCityForceIdById(c) == forceId) ++n;
    }
    return n;
}

// Averages the nearest sources so that distant cities of a large force do not push a target back.
// Routes of 9, 3, 4, 12, 5 and 7 days use 3, 4, 5, 7 and 9, which gives 28 / 5 = 5.6.
double GetMeanSourceRouteDays(const CCity& city, const std::vector<CCity*>& cities) {
    // A source without a road to the city takes no part: its 0 days would make the city look the
    // nearest of all. A city that none of the sources can reach comes after every other.
    constexpr double kUnreachable = 1e9;
    std::vector<int> days;
    bool any = false;
    for (const CCity* c : cities) {
        if (c == nullptr) continue;
        any = true;
        const int d = GetRouteLengthBetweenCities(ReadCityId(c->id), ReadCityId(city.id));
        // IsRouteFound takes no arguments and refers to the route just measured, so no other route
        // query may come between the two calls.
        if (IsRouteFound()) days.push_back(d);
    }
    // Two empty cases differ: no source at all gives 0, while sources that all lack a road give
    // the unreachable value.
    if (days.empty()) return any ? kUnreachable : 0;
    std::sort(days.begin(), days.end());
    const std::size_t n = std::min<std::size_t>(5, days.size());
    double sum = 0;
    for (std::size_t k = 0; k < n; ++k) sum += days[k];
    return sum / static_cast<double>(n);
}

SCampaignTarget TakeCampaignTargetKeys(const SCampaignLists& lists, const CForce& force,
                                       const std::vector<CCity*>& cities, CCity& city) {
    SCampaignTarget t;
    t.city = &city;
    t.id = ReadCityId(city.id);
    // The test for a negative request keeps "no request" from matching a city whose id could not
    // be read.
    t.listed[0] = lists.requested >= 0 && lists.requested == t.id;
    // Shifted by one because slot 0 belongs to the requested city. The slot order is the priority
    // order that CompareCampaignTargets reads.
    for (std::size_t n = 0; n < lists.lists.size(); ++n) t.listed[n + 1] = Contains(lists.lists[n], t.id);
    t.ownNeighbours = CountOwnNeighbourCities(city, ReadForceId(force.id));
    t.meanDays = GetMeanSourceRouteDays(city, cities);
    return t;
}

// The flags are compared like digits, the first difference deciding: a city in the coalition list
// alone goes before one in all five objective lists. Then come more own neighbours, fewer route
// days and the lower id, which settles ties so the order does not depend on the input.
bool CForceAi::CompareCampaignTargets(const SCampaignTarget& a, const SCampaignTarget& b) {
    for (std::size_t n = 0; n < a.listed.size(); ++n)
        if (a.listed[n] != b.listed[n]) return a.listed[n];
    if (a.ownNeighbours != b.ownNeighbours) return a.ownNeighbours > b.ownNeighbours;
    if (a.meanDays != b.meanDays) return a.meanDays < b.meanDays;
    return a.id < b.id;
}

bool PassesCampaignGates(const CForce& force) {
    const int own = ReadForceId(force.id);
    if (!IsForceCommandOpen(own, kCampaignCommandKind, nullptr)) return false;
    const CGame& game = GetGameData();
    const int level = GetGameLevel();
    const int playerForce = GetPlayerForceId();
    // This stops a force just when everything is against it: option 6 is not 1, the level is below
    // 2, its algorithm type is valid with parameter A 1, and it is not the player's force.
    const bool algoAllows = game.state.option[6] == 1 || level >= 2 || GetForceAlgoType(force) < 0 ||
                            AlgoValueA(force) != 1 || (playerForce >= 0 && own == playerForce);
    if (!algoAllows) return false;
    // Applies at level 0 while the history has not diverged. With 3 cities for the player's force,
    // a force with 4 may go on and one with 5 is held back.
    if (level == 0 && GetPlayerBushouId() >= 0 && FindForce(playerForce) != nullptr && !HasHistoryDiverged(0) &&
        CountCities(own) >= CountCities(playerForce) + 2)
        return false;
    return true;
}

// An empty list passes, so the caller has to sort out targets without sources beforehand.
bool HaveCampaignProvisions(const std::vector<CCity*>& sources) {
    return std::all_of(sources.begin(), sources.end(), [](const CCity* c) {
        const int need = GetCostWithFacilityDiscount(GetCityTotalTroops(c, false), 0, kCampaignDays, ReadCityId(c->id));
        return std::clamp(c->hyourou, 0, kStockMax) >= need;
    });
}

bool IsCityGarrisonFull(const CCity& city, int pct) {
    // Both sides are multiplied rather than divided, so no rounding shifts the limit. With 9000
    // soldiers and 10000 total troops, 90 % passes (900000 against 900000) and 95 % fails. A city
    // with total troops of 0 passes at any percentage.
    return static_cast<long long>(std::clamp(city.heiJinkou, 0, kSoldierMax)) * 100 >=
           static_cast<long long>(GetCityTotalTroops(&city, true)) * pct;
}

int GetCampaignStrengthPercent(const CForce& force, const CCity& target, const SCampaignLists& lists,
                               const std::vector<CCity*>& sources) {
    const int id = ReadCityId(target.id);
    // Returns before the additions, so standing, garrisons and objectives have no effect on the 60
    // %.
    if (AlgoValueA(force) == 2 || Contains(lists.supported, id)) return 60;
    const CForce* owner = FindForce(GetCityForceId(&target));
    // The lower of the two standings counts, and a target without an owner record adds nothing.
    const int lower = owner != nullptr ? std::min(GetForceThreatClass(owner), GetForceThreatClass(&force)) : 0;
    const bool short90 = std::any_of(sources.begin(), sources.end(), [](const CCity* c) { return !IsCityGarrisonFull(*c, 90); });
    // Example: a lower standing of 2, one source below 90 % and a target among the objectives give
    // 100 + 20 + 20 - 20 = 120. Several short sources still add 20 once.
    return 100 + 10 * lower + (short90 ? 20 : 0) - (IsCampaignObjective(lists, id) ? 20 : 0);
}

// Each source lands in at most one group and keeps its relative order there. A city without an
// entry in the map, or whose officer has no record, is dropped without notice, so all groups can
// come back empty.
std::array<std::vector<CCity*>, 5> GroupCampaignSources(const std::vector<CCity*>& sources,
                                                        const std::map<int, int>& officerByCity) {
    std::array<std::vector<CCity*>, kGroups> groups;
    for (CCity* c : sources) {
        const auto it = officerByCity.find(ReadCityId(c->id));
        const CBushou* o = it != officerByCity.end() ? FindBushou(it->second) : nullptr;
        if (o == nullptr) continue;
        const int position = GetBushouPositionIndex(o);
        int group = -1;
        // The order of the tests decides for an officer who fits several ranks: a key retainer who
        // also leads a corps goes out with group 1 or 2, not with group 3.
        if (IsBushouRuler(o)) group = 0;
        else if (IsBushouForceJuushin0(o)) group = 1;
        else if (IsBushouForceJuushin2(o)) group = 2;
        else if (position == 4) group = 3;
        else if (position == 8) group = 4;
        if (group >= 0) groups[static_cast<std::size_t>(group)].push_back(c);
    }
    return groups;
}

// Level 0 adds another 180 days to the base of 180. The sum is held at 65535, so close to that day
// the grace period becomes shorter.
int NextPlayerGraceDay(int day, int level) {
    const int ahead = SeededRandom(30, 1, 0, 0, 0, 0, 0) + 180 + (level == 0 ? 180 : 0);
    return std::clamp(day + ahead, 0, 65535);
}

// Ranks the attackable cities once, then works down the list: collect sources, check food, decide
// on the attack, launch by rank. A launch does not end the loop, so one visit can open campaigns
// against several cities. Inside the loop, continue gives up one target, while return ends the
// whole visit and the lower-ranked targets with it.
void CForceAi::PlanCampaign() {
    if (IsAiSwitchBitSet(kCampaignSwitchBit) || force == nullptr) return;
    CGame& game = GetGameData();
    const int own = ReadForceId(force->id);
    const int day = game.GetDayCount();
    if (!IsCampaignDay(own, day)) return;

    const SCampaignLists lists = BuildCampaignLists(*force, cities, corps);
    const int level = GetGameLevel();
    const int player = GetPlayerBushouId();
    const int playerForce = GetPlayerForceId();
    const int coalitionTarget = GetCoalitionTarget(game);
    const bool member = IsCoalitionMember(*force);
    // At level 2 a member stays active after the coalition's victory as long as the coalition's
    // target is the player's force.
    const bool coalition =
        member && (!HasCoalitionVictory(*force) || (level == 2 && playerForce >= 0 && coalitionTarget == playerForce));
    bool playerRank = false;
    if (player >= 0 && GetBushouForceIdById(static_cast<std::uint32_t>(player)) == own) {
        const CBushou* me = FindBushou(player);
        playerRank = IsBushouRuler(me) || GetBushouPositionIndex(me) == 4;
    }
    // Any one of an open request, an active coalition or a high rank of the player's officer in
    // this force skips the timing gates.
    if (lists.requested < 0 && !coalition && !playerRank && !PassesCampaignGates(*force)) return;

    std::vector<SCampaignTarget> targets;
    // The keys are taken here once per city, so that sorting does not measure the routes again at
    // each comparison.
    for (CCity& city : game.cities)
        if (CanForceAttackCity(force, &city, 0)) targets.push_back(TakeCampaignTargetKeys(lists, *force, cities, city));
    if (targets.empty()) return;
    SortRecordList(targets, &CForceAi::CompareCampaignTargets);

    const int algoA = AlgoValueA(*force);
    for (const SCampaignTarget& candidate : targets) {
        CCity& target = *candidate.city;
        const int targetId = candidate.id;
        const int owner = GetCityForceId(&target);
        const STargetRef place = PlaceOf(target);
        std::vector<CCity*> sources;
        std::map<int, int> officerByCity;
        int sum = 0;
        // Sources are found anew for each target, since reach, contribution and leading officer
        // depend on the place attacked. The officer found here later decides the sortie group.
        for (CCity* c : cities) {
            int contribution = 0;
            int officer = -1;
            if (!CanForceAttackFromCity(force, place, c, &contribution, &officer)) continue;
            // Added in 64 bits and held at INT32_MAX, so a very large force cannot overflow into a
            // negative strength.
            sum = static_cast<int>(std::min<long long>(static_cast<long long>(sum) + contribution, INT32_MAX));
            officerByCity[ReadCityId(c->id)] = officer;
            sources.push_back(c);
        }
        if (sources.empty()) continue;
        // One source short of provisions stops the campaigns for this visit.
        if (!HaveCampaignProvisions(sources)) return;

        // An ownerless city or the requested one goes straight to the launch, without the grace
        // day, garrison or strength tests.
        const bool favoured = owner < 0 || targetId == lists.requested;
        // Lacks the level 2 exception made above: after the coalition's victory the force still
        // passes the gates, but the target must go through the ordinary tests.
        const bool coalitionCase = owner >= 0 && owner == coalitionTarget && member && !HasCoalitionVictory(*force);
        if (!favoured && !coalitionCase) {
            // Below level 2 the player's cities are passed over until the grace day. Favoured and
            // coalition targets do not reach this test.
            if (level < 2 && playerForce >= 0 && owner == playerForce && day < GetPlayerGraceDay()) continue;
            bool attack = false;
            // An objective the player gave as corps leader: a city in his corps that names the
            // target launches the attack without a strength comparison once its own garrison
            // reaches 90 %.
            for (const CCity* d : cities) {
                if (attack) break;
                if (GetCityGundanLeaderId(d) != player || player < 0 || d->policyKind != kObjectiveCities) continue;
                attack = Names(d->policyTarget, targetId) && d->policyByte == 0 && IsCityGarrisonFull(*d, 90);
            }
            // With the player as ruler, corps objectives count too, first those naming the city,
            // then those naming its owner. Every city of that corps among the force's cities must
            // reach 90 %; a corps with none of them passes.
            if (!attack && player >= 0 && force->GetRulerId() == player) {
                auto corpsReady = [this](const CGundan& g) {
                    return std::all_of(cities.begin(), cities.end(), [&g](const CCity* c) {
                        return c->gundanId != g.id || IsCityGarrisonFull(*c, 90);
                    });
                };
                for (const CGundan* g : corps)
                    if (!attack && g != nullptr && g->policyKind == kObjectiveCities && g->miscCode == 0 &&
                        Names(g->policyTarget, targetId))
                        attack = corpsReady(*g);
                for (const CGundan* g : corps)
                    if (!attack && g != nullptr && g->policyKind == kObjectiveForces && g->miscCode == 0 &&
                        Names(g->policyTarget, owner))
                        attack = corpsReady(*g);
            }
            // A target that threatens the force is attacked without weighing strength. A computer
            // force with parameter A 2 is the exception: unless the level is 2 and the target is
            // the player's, it ends its visit here.
            if (!attack && IsCityThreatenedByForce(&target, force)) {
                if ((playerForce >= 0 && own == playerForce) || algoA != 2 ||
                    (level == 2 && playerForce >= 0 && owner == playerForce))
                    attack = true;
                else
                    return;
            }
            if (!attack) {
                // While a request about this city is still in an officer's hands, the whole visit
                // ends, so lower-ranked targets wait too.
                if (HasRequestLetterAbout(cities, targetId)) return;
                const int defence = GetCityDefenceStrength(&target, false);
                const int strength = GetAttackStrengthOnCity(force, &target, nullptr, sum);
                const int pct = GetCampaignStrengthPercent(*force, target, lists, sources);
                // With a defence of 50000 and 120 %, the attack needs a strength of 60000. The
                // product is formed in 64 bits because it can exceed an int.
                if (static_cast<long long>(strength) >= static_cast<long long>(defence) * pct / 100) {
                    attack = true;
                } else {
                    // Support is asked for before the fallback is judged, so a force may both send
                    // an envoy and attack. The fallback needs a strength of 300000, ten sources at
                    // 95 % and no army of the force already attacking.
                    RequestCampaignSupport(&target, strength, defence);
                    attack = strength >= 300000 && sources.size() >= 10 && !AnyForceArmyAttacking(own) &&
                             std::all_of(sources.begin(), sources.end(), [](const CCity* c) { return IsCityGarrisonFull(*c, 95); });
                }
            }
            if (!attack) continue;
        }

        const std::array<std::vector<CCity*>, 5> groups = GroupCampaignSources(sources, officerByCity);
        // Cleared once per target and not between groups in this loop; the tests below read it
        // after the launches.
        sortieFailed = 0;
        bool launched = false;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (groups[g].empty()) continue;
            LaunchCampaignSortie(groups[g], place, officerByCity);
            launched = true;
            // A failure seen after the sorties of the key retainers ends the visit: groups 3 and
            // 4, later targets and the grace day are all skipped. A failure in another group lets
            // the remaining groups go out.
            if ((g == 1 || g == 2) && sortieFailed != 0) return;
        }
        // The grace day moves when at least one sortie went out and no failure is marked. It then
        // holds back ordinary campaigns of other forces as well, since the day is not stored per
        // force.
        if (launched && sortieFailed == 0 && level < 2 && playerForce >= 0 && owner == playerForce)
            SetPlayerGraceDay(NextPlayerGraceDay(day, level));
    }
}
