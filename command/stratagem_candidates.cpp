/*
 * Prepares who can be targeted, who can be sent and who is likely to succeed for the commands that
 * send one officer out. A refresh takes one of three paths: a letter supplies the ids, a player's
 * actor gets full lists to choose from, and for the others the ids already set become lists of at
 * most one entry. The forecast then works in a fixed order, since the mode decides the advisor,
 * the advisor makes the forecast, and the forecast yields the suggested envoy and his draw.
 * envoyList and envoyDrawList run in parallel by index, so a reordering has to go through
 * SortAndRegroup.
 */
#include "command/stratagem_candidates.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "data/game.h"
#include "command/command_frame.h"
#include "data/ninmujou.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/city_values.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/recruit_targets.h"
#include "rules/record_ids.h"
#include "rules/stratagem_rules.h"
#include "text/columns/bushou_list_sort.h"
#include "text/text_getters.h"

namespace {

constexpr int kStratagemPost12 = 12;
constexpr int kStratagemFamily = 2;
constexpr int kScoutingFacility = 2;
constexpr int kStratagemEnvoySkill = 8;
constexpr int kKnownOfficers = 1000;
constexpr int kStratagemWordMax = 32767;

bool IsStratagemOfficer(int id) { return FindBushou(id) != nullptr; }
int Ability2(const CBushou* o) { return GetBushouEffectiveAbility(o, 2, true); }

// The command code for the mode and the advisor choice; touyou wins if both flags are set.
// Investigation passes 20 directly.
int Code(bool touyou, bool sakuteki) { return touyou ? 21 : sakuteki ? 22 : 23; }

// An id that finds no officer gives an empty list, so no null entry gets into the candidate lists.
std::vector<CBushou*> One(int id) {
    std::vector<CBushou*> list;
    if (CBushou* o = FindBushou(id)) list.push_back(o);
    return list;
}

// Null for an id outside the table. The refreshers rely on this: ninmujouId -1 means there is no
// letter and sends them down the other paths.
const CNinmujou* Letter(int id) {
    if (id < 0 || id >= CNinmujou::kCount) return nullptr;
    return &GetGameData().ninmujous[static_cast<std::size_t>(id)];
}

// The envoy goes in as a list of one, or an empty one while none is chosen, so the result can
// change with the envoy.
int Mode(int actor, int superior, int envoy, int code) {
    return GetCommandParamMode(actor, superior, GetPlayerBushouId(), One(envoy), IsBushouHeadPost(actor, false) != 1,
                               code);
}

// The player's officer and the advisor come to know each other when the player takes part.
void MeetAdvisor(int advisor, int mode) {
    const int player = GetPlayerBushouId();
    // Modes 2 and 5 leave the acquaintance alone, as does an advisor who is the player's own
    // officer.
    if (mode == 2 || mode == 5 || !IsStratagemOfficer(player) || !IsStratagemOfficer(advisor) || advisor == player) return;
    CBushou* pair[] = {FindBushou(player), FindBushou(advisor)};
    MarkBushouListAcquainted(pair);
}

bool IsPost12(int officer) { return ReadBushouPost(FindBushou(officer)) == kStratagemPost12; }

template <class Less>
void StableSort(CBushouRecordList& list, Less less) {
    std::stable_sort(list.begin(), list.end(), less);
}

// Compares bytes and gives false for equal readings, so officers with the same reading keep their
// earlier order in a stable sort.
bool ReadingBefore(const CBushou* a, const CBushou* b) {
    return std::strcmp(GetBushouFullReading(ReadOwnBushouId(a)), GetBushouFullReading(ReadOwnBushouId(b))) < 0;
}

// Adds abilities 0 to 3: 80, 70, 60 and 50 give 260.
int AbilitySum(const CBushou* o) {
    int sum = 0;
    for (int k = 0; k < 4; ++k) sum += GetBushouEffectiveAbility(o, k, true);
    return sum;
}

}  // namespace

void SortBushouRecordsByColumn(CBushouRecordList& list, int column, bool ascending) {
    SortBushouListByColumn(list, column, ascending);
}

void SStratagemEnvoys::ResetEnvoys() {
    advisorId = envoyId = suggestedEnvoyId = -1;
    envoyList.clear();
    likelyEnvoyList.clear();
    envoyDraw = -1;
    envoyDrawList.clear();
    mode = -1;
    listsGiven = envoyFixed = 0;
}

void SStratagemEnvoys::CopyEnvoys(const SStratagemEnvoys& o) {
    advisorId = o.advisorId;
    envoyId = o.envoyId;
    suggestedEnvoyId = o.suggestedEnvoyId;
    envoyList.CopyFrom(o.envoyList);
    likelyEnvoyList.CopyFrom(o.likelyEnvoyList);
    envoyDraw = o.envoyDraw;
    envoyDrawList = o.envoyDrawList;
    mode = o.mode;
    listsGiven = o.listsGiven;
    envoyFixed = o.envoyFixed;
}

// Stops at the shorter list. With envoys 7 and 9 but the single draw 40, envoy 7 gives 40 and
// envoy 9 gives -1.
int SStratagemEnvoys::DrawOf(int envoy) const {
    for (std::size_t n = 0; n < envoyList.size() && n < envoyDrawList.size(); ++n)
        if (envoyList[n] != nullptr && ReadOwnBushouId(envoyList[n]) == envoy) return envoyDrawList[n];
    return -1;
}

void SStratagemEnvoys::TakeForecast(const std::vector<CBushou*>& likely) {
    likelyEnvoyList.AssignFrom(likely);
    if (likelyEnvoyList.empty()) {
        suggestedEnvoyId = -1;
        return;
    }
    // The likely envoys come in envoy order, so the first one is also the best placed in the last
    // sort. DrawOf needs envoyDrawList already filled for the present envoyList.
    suggestedEnvoyId = ReadOwnBushouId(likelyEnvoyList[0]);
    envoyDraw = DrawOf(suggestedEnvoyId);
}

template <class Sort>
void SStratagemEnvoys::SortAndRegroup(Sort sort) {
    // The old order and draws must be kept before sorting, because the sort moves only the
    // officers and the draws are matched up again from these copies.
    const std::vector<CBushou*> before = envoyList.ToVector();
    const std::vector<int> draws = envoyDrawList;
    // A callable that accepts a whole list sorts it in place; anything else is taken as an officer
    // comparator.
    if constexpr (std::is_invocable_v<Sort&, CBushouRecordList&>) {
        sort(envoyList);
        sort(likelyEnvoyList);
    } else {
        StableSort(envoyList, sort);
        StableSort(likelyEnvoyList, sort);
    }
    std::vector<CBushou*> order(likelyEnvoyList.begin(), likelyEnvoyList.end());
    for (CBushou* o : envoyList)
        if (std::find(order.begin(), order.end(), o) == order.end()) order.push_back(o);
    envoyList.AssignFrom(order);
    envoyDrawList.clear();
    for (CBushou* o : envoyList) {
        const auto at = std::find(before.begin(), before.end(), o);
        const auto n = static_cast<std::size_t>(at - before.begin());
        // An envoy without a draw, as before the first forecast, gets -1, so both lists end up
        // equally long.
        envoyDrawList.push_back(at != before.end() && n < draws.size() ? draws[n] : -1);
    }
}

int GetStratagemRouteLength(int targetId, int envoyId) {
    const CBushou* target = FindBushou(targetId);
    if (target == nullptr || !IsStratagemOfficer(envoyId)) return 0;
    // Measured to the city in the target's own record, whichever command asks.
    return GetChousaRouteLength(ReadCityId(target->cityId), envoyId);
}

int GetChousaRouteLength(int cityId, int envoyId) {
    if (FindCity(cityId) == nullptr || !IsStratagemOfficer(envoyId)) return 0;
    // A negative length from the route lookup becomes 0, the same answer as for a missing city or
    // envoy.
    return std::max(0, GetBushouRouteLengthToCity(envoyId, cityId));
}

SChousaChances GetChousaChances(int envoyId, int cityId) {
    const CBushou* envoy = FindBushou(envoyId);
    if (envoy == nullptr || FindCity(cityId) == nullptr) return {};
    const int owner = GetCityForceIdById(cityId);
    // A city without an owner accepts an envoy of any force; an owned one only gives chances to
    // its own force's officers.
    if (owner >= 0 && GetBushouForceId(envoy) != owner) return {};
    return {GetChousaBushouValue(envoyId, cityId), GetChousaTownValue(envoyId, cityId)};
}

// ---- CCmdForceOfficerParam ----

void CCmdForceOfficerParam::Reset() {
    ninmujouId = actorId = superiorId = targetBushouId = -1;
    targetList.clear();
    ResetEnvoys();
    routeLength = 0;
}

void CCmdForceOfficerParam::CopyFrom(const CCmdForceOfficerParam& o) {
    if (this == &o) return;
    ninmujouId = o.ninmujouId;
    actorId = o.actorId;
    superiorId = o.superiorId;
    targetBushouId = o.targetBushouId;
    targetList.CopyFrom(o.targetList);
    CopyEnvoys(o);
    routeLength = o.routeLength;
}

void CCmdForceOfficerParam::RefreshRyuugen() { RefreshFor(EKind::kRyuugen); }
void CCmdForceOfficerParam::RefreshSakuteki() { RefreshFor(EKind::kSakuteki); }
void CCmdForceOfficerParam::RefreshTouyou() { RefreshFor(EKind::kTouyou); }
void CCmdForceOfficerParam::RefreshRyuugenMode() { RefreshModeFor(EKind::kRyuugen); }
void CCmdForceOfficerParam::RefreshSakutekiMode() { RefreshModeFor(EKind::kSakuteki); }
void CCmdForceOfficerParam::RefreshTouyouMode() { RefreshModeFor(EKind::kTouyou); }
void CCmdForceOfficerParam::PredictRyuugenEnvoys() { PredictFor(EKind::kRyuugen); }
void CCmdForceOfficerParam::PredictSakutekiEnvoys() { PredictFor(EKind::kSakuteki); }
void CCmdForceOfficerParam::PredictTouyouEnvoys() { PredictFor(EKind::kTouyou); }

// Reads the actor, superior and envoy as they stand, so it has to run again after the envoy
// changes.
void CCmdForceOfficerParam::RefreshModeFor(EKind kind) {
    mode = Mode(actorId, superiorId, envoyId, Code(kind == EKind::kTouyou, kind == EKind::kSakuteki));
}

// Expects actorId or ninmujouId to be set beforehand. For an actor who is not the player's,
// targetBushouId and envoyId must be set as well, since the lists are built from them.
void CCmdForceOfficerParam::RefreshFor(EKind kind) {
    listsGiven = envoyFixed = 0;
    // The letter overrides the actor, target and envoy. This path ends before the advisor and the
    // forecast, so advisorId, likelyEnvoyList and the draws keep what they held.
    if (const CNinmujou* letter = Letter(ninmujouId)) {
        actorId = ReadBushouId(letter->letterWordB);
        superiorId = GetBushouSuperiorId(actorId, false);
        // Negative words all become -1, for which no target is listed.
        targetBushouId = std::clamp(letter->GetTargetWord(0), -1, kStratagemWordMax);
        targetList.AssignFrom(One(targetBushouId));
        envoyId = ReadBushouId(letter->bushouId[0]);
        envoyList.AssignFrom(One(envoyId));
        listsGiven = 1;
        RefreshModeFor(kind);
        routeLength = GetStratagemRouteLength(targetBushouId, envoyId);
        return;
    }
    // Without a valid actor nothing can be derived, so the whole candidate is emptied, including a
    // target or envoy the caller had set.
    if (!IsStratagemOfficer(actorId)) {
        Reset();
        return;
    }
    superiorId = GetBushouSuperiorId(actorId, false);
    if (IsCommandPlayer(actorId)) {
        std::vector<CBushou*> targets;
        if (kind == EKind::kTouyou) ListTouyouTargets(targets, actorId, true);
        else if (kind == EKind::kSakuteki) ListSakutekiTargets(targets, actorId, true);
        else ListRyuugenTargets(targets, actorId, true);
        std::stable_sort(targets.begin(), targets.end(), CompareTargetCandidates);
        targetList.AssignFrom(targets);
        std::vector<CCity*> cities;
        ListBushouScopeCities(cities, actorId, kStratagemFamily, false);
        // Scouting drops the cities without facility kind 2 before the envoys are gathered, so
        // only officers from the remaining cities can be listed.
        if (kind == EKind::kSakuteki)
            std::erase_if(cities, [](const CCity* c) { return !HasCityFacilityKind(c, kScoutingFacility); });
        std::vector<CBushou*> envoys;
        ListEligibleBushouInCities(actorId, envoys, cities, kStratagemFamily, true);
        envoyList.AssignFrom(envoys);
        // The player picks the envoy himself. A target set earlier stays and is used for the
        // forecast below.
        envoyId = -1;
        if (IsPost12(actorId)) envoyFixed = 1;
    } else {
        targetList.AssignFrom(One(targetBushouId));
        envoyList.AssignFrom(One(envoyId));
        listsGiven = 1;
    }
    const int code = Code(kind == EKind::kTouyou, kind == EKind::kSakuteki);
    // The order matters: the mode is an input to the advisor choice, the advisor to the forecast,
    // and only the forecast fills the draws that DrawOf reads.
    RefreshModeFor(kind);
    advisorId = ChooseSpeakingBushou(actorId, superiorId, code, mode);
    MeetAdvisor(advisorId, mode);
    PredictFor(kind);
    // The forecast has just set envoyDraw to the suggested envoy's draw; an envoy already chosen
    // gets his own draw instead.
    if (IsStratagemOfficer(envoyId)) envoyDraw = DrawOf(envoyId);
    routeLength = GetStratagemRouteLength(targetBushouId, envoyId);
}

// Without a target it returns at once and the previous forecast stays. Otherwise the flags match
// the envoys by index: false, true, true makes the second and third likely and suggests the
// second.
void CCmdForceOfficerParam::PredictFor(EKind kind) {
    if (!IsStratagemOfficer(targetBushouId)) return;
    const std::vector<CBushou*> envoys = envoyList.ToVector();
    std::vector<bool> forecasts;
    if (kind == EKind::kTouyou) ForecastTouyou(advisorId, targetBushouId, envoys, forecasts, &envoyDrawList);
    else if (kind == EKind::kSakuteki) ForecastSakuteki(advisorId, targetBushouId, envoys, forecasts, &envoyDrawList);
    else PredictRyuugenOutcomes(advisorId, targetBushouId, envoys, forecasts, &envoyDrawList);
    std::vector<CBushou*> likely;
    for (std::size_t n = 0; n < envoys.size() && n < forecasts.size(); ++n)
        if (forecasts[n]) likely.push_back(envoys[n]);
    TakeForecast(likely);
}

void CCmdForceOfficerParam::SortEnvoys() { SortAndRegroup(CompareEnvoyCandidates); }

void CCmdForceOfficerParam::SortTouyouEnvoys() {
    // By the list columns, column 51 deciding first, then the envoy order; the forecast envoys
    // then lead.
    // Each stable sort keeps the order of the one before among officers it does not separate, so
    // the last sort decides first.
    // Column 104 reads whether the target knows the envoy.
    const int target = targetBushouId >= 0 && targetBushouId < CBushou::kCount ? targetBushouId : -1;
    // Taking a list instead of two officers selects the in-place branch of SortAndRegroup, so the
    // same chain of sorts runs on both lists.
    SortAndRegroup([target](CBushouRecordList& list) {
        StableSort(list, CompareEnvoyCandidates);
        SortBushouListByColumn(list, 161, true);
        SortBushouListByColumn(list, 28, false);
        SortBushouListByColumn(list, 104, false, target);
        SortBushouListByColumn(list, 51, false);
    });
}

bool CCmdForceOfficerParam::CompareTargetCandidates(const CBushou* a, const CBushou* b) {
    // A gauge of 40 goes before 60 whatever the abilities; at equal gauge a sum of 300 goes before
    // 260. Both pointers must be valid.
    if (a->gauge != b->gauge) return a->gauge < b->gauge;
    const int sa = AbilitySum(a);
    const int sb = AbilitySum(b);
    if (sa != sb) return sa > sb;
    return ReadingBefore(a, b);
}

bool CCmdForceOfficerParam::CompareEnvoyCandidates(const CBushou* a, const CBushou* b) {
    const int player = GetPlayerBushouId();
    // Acquaintance is only asked for player ids 0 to 999; otherwise this step is skipped and
    // ability 2 decides first.
    if (player >= 0 && player < kKnownOfficers) {
        const bool ka = a->KnowsBushou(player);
        const bool kb = b->KnowsBushou(player);
        if (ka != kb) return ka;
    }
    const int wa = Ability2(a);
    const int wb = Ability2(b);
    if (wa != wb) return wa > wb;
    // Only having the skill counts, not its value: 1 and 3 tie here and the reading decides.
    const bool sa = GetBushouSkillValue(a, kStratagemEnvoySkill) != 0;
    const bool sb = GetBushouSkillValue(b, kStratagemEnvoySkill) != 0;
    if (sa != sb) return sa;
    return ReadingBefore(a, b);
}

// ---- CCmdForceChousaParam ----

void CCmdForceChousaParam::Reset() {
    ninmujouId = actorId = superiorId = targetCityId = -1;
    targetCityList.clear();
    commandCityList.clear();
    ResetEnvoys();
    // An empty investigation starts with route length 1, while the other candidate starts with 0.
    routeLength = 1;
}

void CCmdForceChousaParam::CopyFrom(const CCmdForceChousaParam& o) {
    if (this == &o) return;
    ninmujouId = o.ninmujouId;
    actorId = o.actorId;
    superiorId = o.superiorId;
    targetCityId = o.targetCityId;
    targetCityList.CopyFrom(o.targetCityList);
    commandCityList.CopyFrom(o.commandCityList);
    CopyEnvoys(o);
    routeLength = o.routeLength;
}

void CCmdForceChousaParam::RefreshMode() { mode = Mode(actorId, superiorId, envoyId, 20); }

// Unlike the refresh of the other candidate, the player's path here ends without advisor or
// forecast; those come from AdviseAndPredict once a city is chosen.
void CCmdForceChousaParam::Refresh() {
    listsGiven = envoyFixed = 0;
    if (const CNinmujou* letter = Letter(ninmujouId)) {
        actorId = ReadBushouId(letter->letterWordB);
        superiorId = GetBushouSuperiorId(actorId, false);
        // A target word that finds no city leaves the target city and its list as they were.
        if (CCity* city = FindCity(letter->GetTargetWord(0))) {
            targetCityId = ReadCityId(city->id);
            targetCityList.clear();
            targetCityList.push_back(city);
        }
        envoyId = ReadBushouId(letter->bushouId[0]);
        envoyList.AssignFrom(One(envoyId));
        listsGiven = 1;
        RefreshMode();
        routeLength = GetChousaRouteLength(targetCityId, envoyId);
        return;
    }
    if (!IsStratagemOfficer(actorId)) {
        Reset();
        return;
    }
    superiorId = GetBushouSuperiorId(actorId, false);
    if (IsCommandPlayer(actorId)) {
        std::vector<CCity*> cities;
        ListChousaCities(cities, actorId);
        targetCityList.AssignFrom(cities);
        // The vector is reused for the command cities, which also supply the envoys, so the target
        // cities must be stored before this call.
        ListBushouScopeCities(cities, actorId, kStratagemFamily, false);
        commandCityList.AssignFrom(cities);
        std::vector<CBushou*> envoys;
        ListEligibleBushouInCities(actorId, envoys, cities, kStratagemFamily, true);
        envoyList.AssignFrom(envoys);
        if (IsPost12(actorId)) envoyFixed = 1;
        // A single possible city is chosen at once; with none or several, targetCityId stays as it
        // was.
        if (targetCityList.size() == 1) targetCityId = ReadCityId(targetCityList[0]->id);
        RefreshMode();
    } else {
        // An actor who is not the player's falls back to the city in his own record when no valid
        // target was set.
        if (FindCity(targetCityId) == nullptr) targetCityId = ReadCityId(FindBushou(actorId)->cityId);
        targetCityList.clear();
        if (CCity* city = FindCity(targetCityId)) targetCityList.push_back(city);
        envoyList.AssignFrom(One(envoyId));
        RefreshMode();
        AdviseAndPredict();
        // AdviseAndPredict returns early in modes 2, 5 and above 8, so this call is what fills the
        // draws in those modes. The list holds at most one envoy, so the first draw is his.
        Predict();
        envoyDraw = envoyDrawList.empty() ? -1 : envoyDrawList.front();
        listsGiven = 1;
    }
    routeLength = GetChousaRouteLength(targetCityId, envoyId);
}

void CCmdForceChousaParam::AdviseAndPredict() {
    if (mode == 2 || mode == 5 || mode > 8) return;
    // The advisor is passed on to the forecast, so he must be chosen before Predict runs.
    advisorId = ChooseSpeakingBushou(actorId, superiorId, 20, mode);
    MeetAdvisor(advisorId, mode);
    Predict();
}

// The forecast returns the succeeding officers themselves rather than flags, so they go straight
// to TakeForecast. With no target city the old forecast stays.
void CCmdForceChousaParam::Predict() {
    if (targetCityId == -1) return;
    std::vector<CBushou*> succeeding;
    ForecastChousa(advisorId, targetCityId, envoyList.ToVector(), succeeding, nullptr, &envoyDrawList);
    TakeForecast(succeeding);
}

void CCmdForceChousaParam::SortEnvoys() {
    // Only ability 2 counts; envoys who tie keep the order they had.
    SortAndRegroup([](const CBushou* a, const CBushou* b) { return Ability2(a) > Ability2(b); });
}
