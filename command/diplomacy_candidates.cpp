/*
 * Keeps the candidates of the diplomatic orders consistent: who sends the mission, which envoy
 * goes, which force is the target, which mode decides and how many days it takes. Each refresh
 * runs RefreshCommon, which derives superior, mode and target ruler and then either leaves the
 * offered lists for a dialog or narrows them to the one proposal. A false result resets the
 * candidate; otherwise the envoys are sorted last. The day estimates and the mode-only refreshes
 * read the stored fields as they stand, so target, envoy and superior must be set before them.
 */
#include "command/diplomacy_candidates.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/command_advisor.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_missions.h"
#include "rules/force_members.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "stage/routes/map_routes.h"
#include "text/columns/bushou_list_sort.h"
#include "text/text_getters.h"

namespace {

constexpr int kBushouLimit = 1300;
constexpr int kForceLimit = 60;
constexpr int kPlaceLimit = 2500;
// These codes select the rule in GetCommandParamMode; the alliance and truce codes also go to
// EstimateGaikouMissionDays.
constexpr int kCodeAlliance = 32;
constexpr int kCodeGoodwill = 30;
constexpr int kCodeTruce = 34;
constexpr int kAllianceBaseDays = 30;
constexpr int kGoodwillBaseDays = 60;
constexpr int kColumnReading = 6;
constexpr int kColumnStanding = 114;
constexpr int kColumnAbility2 = 28;

bool IsOfficerId(int id) { return id >= 0 && id < kBushouLimit; }
bool IsForceId(int id) { return id >= 0 && id < kForceLimit; }

// The envoy alone: what the approving and no-dialog modes offer.
template <class List>
void NarrowToEnvoy(const SDiplomacyLead& lead, List& envoys) {
    envoys.clear();
    if (CBushou* envoy = IsOfficerId(lead.envoyId) ? FindBushou(lead.envoyId) : nullptr) envoys.push_back(envoy);
}

// The target force alone and the target ruler's home city alone, each empty when its id is none.
void NarrowToTarget(const SDiplomacyLead& lead, CRecordList<CForce, 60>& forces, CRecordList<CCity, 60>& cities) {
    forces.clear();
    cities.clear();
    if (CForce* force = IsForceId(lead.targetForceId) ? FindForce(lead.targetForceId) : nullptr)
        forces.push_back(force);
    if (const CBushou* ruler = IsOfficerId(lead.targetRulerId) ? FindBushou(lead.targetRulerId) : nullptr) {
        if (CCity* home = FindCity(ReadCityId(ruler->cityId))) cities.push_back(home);
    }
}

void NarrowToProposal(const SDiplomacyLead& lead, SDiplomacyChoice& choice) {
    NarrowToEnvoy(lead, choice.envoyList);
    NarrowToTarget(lead, choice.forceList, choice.cityList);
    choice.forceCount = 1;
}

// The decision mode of the candidate for its actor, his superior, the player's officer and the
// envoy as the one involved officer.
int DiplomacyDecisionMode(const SDiplomacyLead& lead, int superior, std::uint8_t missionCommand, int code) {
    // An unknown envoy leaves the involved list empty, and the mode is then decided without one.
    std::vector<CBushou*> involved;
    if (CBushou* envoy = IsOfficerId(lead.envoyId) ? FindBushou(lead.envoyId) : nullptr) involved.push_back(envoy);
    // Any result other than exactly 1 counts as not being head.
    const bool notHead = IsBushouHeadPost(lead.actorId, missionCommand != 0) != 1;
    return GetCommandParamMode(lead.actorId, superior, GetPlayerBushouId(), involved, notHead, code);
}

// Steps 2 to 7 of a refresh that the candidates share; false when the candidate was reset.
// offered is the number of targets a choosing dialog offers; narrow leaves the lists of a
// proposal that only waits for an answer.
template <class Candidate, class Narrow>
bool RefreshCommon(Candidate& c, int code, int givenStep, int offered, Narrow narrow) {
    // The order matters here: the superior is an input of the mode, and the mode decides below
    // whether the lists are kept or narrowed. The target ruler is derived afresh from the target
    // force, so a stale ruler doesn't survive a change of force.
    if (!IsOfficerId(c.actorId)) return false;
    c.superiorId = GetBushouRulerIdById(static_cast<std::uint32_t>(c.actorId));
    c.mode = DiplomacyDecisionMode(c, c.superiorId, c.missionCommand, code);
    const int player = GetPlayerBushouId();
    c.targetRulerId = GetDiplomacyTargetRuler(c.targetForceId);
    // An actor other than the player has no dialog to fill gaps, so envoy and target must both be
    // known already; the candidate then jumps to givenStep. The player's own candidate keeps its
    // current step and may still lack either.
    if (c.actorId != player) {
        if (!IsOfficerId(c.envoyId) || !IsForceId(c.targetForceId)) return false;
        c.step = givenStep;
    }
    const CBushou* actor = FindBushou(c.actorId);
    // When the player acts himself and passes IsBushouPost12, he is the only possible envoy, and a
    // choosing mode replaces the envoy list with him alone.
    c.envoyFixed = c.actorId == player && actor != nullptr && IsBushouPost12(actor) ? 1 : 0;
    if (IsDiplomacyChoosingMode(c.mode)) {
        c.forceCount = offered;
        if (c.envoyFixed != 0) {
            c.envoyId = player;
            c.envoyList.clear();
            c.envoyList.push_back(FindBushou(player));
        }
    } else {
        narrow();
    }
    return true;
}

template <class Candidate>
bool RefreshCommon(Candidate& c, int code, int givenStep) {
    // The candidate is passed to NarrowToProposal twice, once as the lead that holds the ids and
    // once as the choice that holds the lists. The size of forceList is read as an argument,
    // before narrowing can shrink it.
    return RefreshCommon(c, code, givenStep, static_cast<int>(c.forceList.size()), [&c] { NarrowToProposal(c, c); });
}

}  // namespace

// An invalid officer falls back to the envoy. The way runs from that officer's current city to the
// target ruler's location, and homeOnly is handed on to the lookup of that location. If either end
// is outside 0 to 2499 the length is 0, so the day estimates fall back to their other terms.
int SDiplomacyLead::RouteToTargetRuler(int officer, bool homeOnly) const {
    const int o = IsOfficerId(officer) ? officer : envoyId;
    const int from = IsOfficerId(o) ? GetBushouCurrentCityIdById(static_cast<std::uint32_t>(o)) : -1;
    const int to =
        IsOfficerId(targetRulerId) ? GetBushouLocationCityIdById(static_cast<std::uint32_t>(targetRulerId), homeOnly) : -1;
    if (from < 0 || from >= kPlaceLimit || to < 0 || to >= kPlaceLimit) return 0;
    // A missing road counts as none, never as a shorter way.
    return std::max(GetRouteLengthBetweenNodes(from, to, INT_MAX), 0);
}

// Favour is spent from the stock of the actor's force, or of the envoy's force when there is no
// valid actor. An invalid target clears both the favour and the ruler.
void SFavourLead::SetTargetForce(int force) {
    targetForceId = force;
    if (!IsForceId(force)) {
        ongiUsed = 0;
        targetRulerId = -1;
        return;
    }
    const int owner = IsOfficerId(actorId) ? actorId : envoyId;
    if (!IsOfficerId(owner)) return;
    const int f = GetBushouForceIdById(static_cast<std::uint32_t>(owner));
    if (!IsForceId(f)) return;
    // Favour that the new target's stock can't cover is dropped to 0, not cut to the stock: 30
    // chosen against a stock of 20 becomes 0, while 15 stays 15.
    if (ongiUsed > static_cast<std::uint32_t>(GetForceFavourStock(f, force))) ongiUsed = 0;
    targetRulerId = GetDiplomacyTargetRuler(force);
}

void SetDiplomacyTarget(SDiplomacyLead& candidate, int force) {
    candidate.targetForceId = force;
    candidate.targetRulerId = GetDiplomacyTargetRuler(force);
}

int GetDiplomacyTargetRuler(int force) {
    const CForce* f = IsForceId(force) ? FindForce(force) : nullptr;
    if (f == nullptr) return -1;
    const int ruler = f->GetRulerId();
    return IsOfficerId(ruler) ? ruler : -1;
}

// The stock is directed, from forceId toward towardForce. Either id being invalid gives 0, and a
// stored value above kDiploLevelMax is read as that limit.
int GetForceFavourStock(int forceId, int towardForce) {
    const CForce* f = IsForceId(forceId) ? FindForce(forceId) : nullptr;
    if (f == nullptr || !IsForceId(towardForce)) return 0;
    return std::min(f->GetDiploValue3(static_cast<unsigned>(towardForce)), static_cast<int>(CForce::kDiploLevelMax));
}

bool IsDiplomacyChoosingMode(int mode) { return mode == 3 || mode == 6 || mode == 7 || mode == 8; }
bool IsDiplomacyApprovingMode(int mode) { return mode == 1 || mode == 4; }

// The weakest key is sorted first: column 28 decides in the end, column 114 splits its ties and
// column 6 the rest. Changing the order of the calls changes the ranking, and the sort must keep
// equal rows in place.
void SortDiplomacyEnvoys(CRecordList<CBushou, kDiplomacyListCapacity>& envoys) {
    SortBushouListByColumn(envoys, kColumnReading, true);
    SortBushouListByColumn(envoys, kColumnStanding, false);
    SortBushouListByColumn(envoys, kColumnAbility2, false);
}

void SDiplomacyChoice::ResetChoice() {
    envoyList.clear();
    forceList.clear();
    cityList.clear();
    superiorId = -1;
    missionCommand = 0;
    step = 0;
    listsGiven = 0;
    envoyFixed = 0;
    mode = -1;
    forceCount = 0;
    computerActor = 0;
}

void CCmdGaikouParam::Reset() {
    // Assigning through the base reference puts defaults into the shared lead part only; the
    // lists, mode and counters are cleared by ResetChoice.
    static_cast<SFavourLead&>(*this) = SFavourLead{};
    ResetChoice();
}

namespace {

// The days of an alliance or truce mission: 30, twice the road days and the rule's extra days.
int MissionDays(const SFavourLead& lead, int officer, int code) {
    const int o = IsOfficerId(officer) ? officer : lead.envoyId;
    const int extra = EstimateGaikouMissionDays(code, o, lead.targetForceId, static_cast<int>(lead.ongiUsed), -1, -1);
    return extra + 2 * lead.GetEnvoyRouteLength(o) + kAllianceBaseDays;
}

}  // namespace

int CCmdGaikouParam::GetDoumeiDays(int officer) const { return MissionDays(*this, officer, kCodeAlliance); }
int CCmdGaikouParam::GetTeisenDays(int officer) const { return MissionDays(*this, officer, kCodeTruce); }

// Only the mode is renewed, for instance after another envoy was set; superiorId is used as the
// last full refresh left it, and lists and step stay untouched.
void CCmdGaikouParam::RefreshDoumeiMode() {
    mode = DiplomacyDecisionMode(*this, superiorId, missionCommand, kCodeAlliance);
}

void CCmdGaikouParam::RefreshDoumei() {
    if (!RefreshCommon(*this, kCodeAlliance, 3)) {
        Reset();
        return;
    }
    SortEnvoys();
}

void CCmdGaikouParam::RefreshTeisenMode() {
    mode = DiplomacyDecisionMode(*this, superiorId, missionCommand, kCodeTruce);
}

void CCmdGaikouParam::RefreshTeisen() {
    if (!RefreshCommon(*this, kCodeTruce, 3)) {
        Reset();
        return;
    }
    SortEnvoys();
}

// The whole candidate is copied except dialogResult, which stays that of the receiving object; it
// has to be saved first because the assignment overwrites it.
void CCmdGaikouParam::CopyFrom(const CCmdGaikouParam& other) {
    const std::uint8_t result = dialogResult;
    *this = other;
    dialogResult = result;
}

void CCmdShinzenParam::Reset() {
    static_cast<SDiplomacyLead&>(*this) = SDiplomacyLead{};
    ResetChoice();
    cityCount = 0;
}

// Goodwill asks for no extra days from the mission rule and takes no favour into account: a route
// of 15 gives 2 * 15 + 60 = 90.
int CCmdShinzenParam::GetShinzenDays(int officer) const { return 2 * GetEnvoyRouteLength(officer) + kGoodwillBaseDays; }

void CCmdShinzenParam::RefreshShinzenMode() {
    mode = DiplomacyDecisionMode(*this, superiorId, missionCommand, kCodeGoodwill);
}

void CCmdShinzenParam::RefreshShinzen() {
    if (!RefreshCommon(*this, kCodeGoodwill, 2)) {
        Reset();
        return;
    }
    // This must follow RefreshCommon, which settles the mode. A choosing dialog counts every
    // offered city, a fixed proposal counts 1.
    cityCount = IsDiplomacyChoosingMode(mode) ? static_cast<std::int32_t>(cityList.size()) : 1;
    SortEnvoys();
}

void CCmdShinzenParam::CopyFrom(const CCmdShinzenParam& other) {
    const std::uint8_t result = dialogResult;
    *this = other;
    dialogResult = result;
}

namespace {
constexpr int kCodeDemand = 31;
constexpr int kHundred = 100;
}  // namespace

void CCmdYoukyuuParam::Reset() {
    static_cast<SFavourLead&>(*this) = SFavourLead{};
    demandKind = -1;
    demandValue = 0;
    envoyList.clear();
    // Each demand kind has its own force, city and amount list at the same index, so the three are
    // cleared together.
    for (int k = 0; k < kKinds; ++k) {
        forceLists[static_cast<std::size_t>(k)].clear();
        cityLists[static_cast<std::size_t>(k)].clear();
        amountLists[static_cast<std::size_t>(k)].clear();
    }
    superiorId = -1;
    missionCommand = 0;
    step = 0;
    listsGiven = 0;
    envoyFixed = 0;
    mode = -1;
    forceCount = 0;
    computerActor = 0;
}

int CCmdYoukyuuParam::GetDemandFigure() const {
    // Kinds 0 and 1 are carried in hundreds, with the remainder cut off: 2550 becomes 25. The
    // other kinds pass unchanged.
    return demandKind == 0 || demandKind == 1 ? demandValue / kHundred : demandValue;
}

int CCmdYoukyuuParam::GetYoukyuuDays(int officer) const {
    const int o = IsOfficerId(officer) ? officer : envoyId;
    // The estimate reads the demand as the letter carries it.
    const int extra = EstimateGaikouMissionDays(kCodeDemand, o, targetForceId, static_cast<int>(ongiUsed), demandKind,
                                                GetDemandFigure());
    return extra + 2 * GetEnvoyRouteLength(o) + kAllianceBaseDays;
}

void CCmdYoukyuuParam::RefreshYoukyuuMode() {
    mode = DiplomacyDecisionMode(*this, superiorId, missionCommand, kCodeDemand);
}

void CCmdYoukyuuParam::Refresh() {
    int offered = 0;
    // The total is taken before RefreshCommon, whose narrowing empties these lists. A force
    // offered under two kinds counts twice, so lists of 3 and 2 forces give 5.
    for (const auto& list : forceLists) offered += static_cast<int>(list.size());
    const bool kept = RefreshCommon(*this, kCodeDemand, 3, offered, [this] {
        NarrowToEnvoy(*this, envoyList);
        for (int k = 0; k < kKinds; ++k) {
            auto& forces = forceLists[static_cast<std::size_t>(k)];
            auto& cities = cityLists[static_cast<std::size_t>(k)];
            // Only the chosen kind keeps its target; the other kinds are emptied so that the
            // proposal shows a single demand. With demandKind at -1 no kind matches and all the
            // lists end empty.
            if (k == demandKind) {
                NarrowToTarget(*this, forces, cities);
            } else {
                forces.clear();
                cities.clear();
            }
        }
        forceCount = 1;
    });
    if (!kept) {
        Reset();
        return;
    }
    SortEnvoys();
}

void CCmdYoukyuuParam::CopyFrom(const CCmdYoukyuuParam& other) {
    const std::uint8_t result = dialogResult;
    *this = other;
    dialogResult = result;
}

namespace {
// This code serves the day estimate only; the decision mode is asked for with the separate code
// below.
constexpr int kCodeReinforcement = 33;
// The decision mode of the reinforcement request is that of the diplomacy band.
constexpr int kReinforcementModeCode = 32;
constexpr int kCityLimit = 60;
}  // namespace

void CCmdYouseiParam::Reset() {
    static_cast<SFavourLead&>(*this) = SFavourLead{};
    targetCityId = -1;
    cityIsForeign = 0;
    envoyList.clear();
    forceList.clear();
    forceCityList.clear();
    attackCityList.clear();
    defendCityList.clear();
    superiorId = -1;
    missionCommand = 0;
    step = 0;
    listsGiven = 0;
    envoyFixed = 0;
    mode = -1;
    forceCount = 0;
    cityCount = 0;
    computerActor = 0;
}

int CCmdYouseiParam::GetActorForceId() const {
    const int o = IsOfficerId(actorId) ? actorId : envoyId;
    return IsOfficerId(o) ? GetBushouForceIdById(static_cast<std::uint32_t>(o)) : -1;
}

void CCmdYouseiParam::SetTargetCity(int city) {
    targetCityId = city;
    // The comparison is with the force of the actor, or of the envoy without a valid actor, so the
    // actor must be set before the city.
    cityIsForeign = GetCityForceIdById(city) != GetActorForceId() ? 1 : 0;
}

int CCmdYouseiParam::EstimateDays(int officer) const {
    const int o = IsOfficerId(officer) ? officer : envoyId;
    const int extra = EstimateGaikouMissionDays(kCodeReinforcement, o, targetForceId, static_cast<int>(ongiUsed),
                                                AttackCity(), DefenceCity());
    return extra + 2 * GetEnvoyRouteLength(o) + kAllianceBaseDays;
}

void CCmdYouseiParam::RefreshMode() {
    mode = DiplomacyDecisionMode(*this, superiorId, missionCommand, kReinforcementModeCode);
}

// A fixed proposal ends with its one city in the defence or attack list, whereas a choosing dialog
// gets both lists built anew for the chosen ally. The city check comes first, so a request that
// fails it is reset before anything is derived.
void CCmdYouseiParam::Refresh() {
    // A computer's request names its city as well as its ally and envoy.
    if (IsOfficerId(actorId) && actorId != GetPlayerBushouId() && (targetCityId < 0 || targetCityId >= kCityLimit)) {
        Reset();
        return;
    }
    const bool kept = RefreshCommon(*this, kReinforcementModeCode, 3, static_cast<int>(forceList.size()), [this] {
        NarrowToEnvoy(*this, envoyList);
        NarrowToTarget(*this, forceList, forceCityList);
        forceCount = 1;
        attackCityList.clear();
        defendCityList.clear();
        // A city of the actor's own force is one to defend, any other is one to attack.
        if (CCity* city = FindCity(targetCityId))
            (GetCityForceIdById(targetCityId) == GetActorForceId() ? defendCityList : attackCityList).push_back(city);
        cityCount = static_cast<std::int32_t>(attackCityList.size() + defendCityList.size());
    });
    if (!kept) {
        Reset();
        return;
    }
    if (IsDiplomacyChoosingMode(mode)) {
        // The target cities depend on the ally, so without a valid target force the lists stay as
        // they were and are only counted.
        if (IsForceId(targetForceId)) {
            std::array<int, 60> reasons{};
            std::vector<CCity*> cities;
            ListYouseiTargetCitiesForBushou(cities, reasons, actorId, targetForceId, 1);
            attackCityList.AssignFrom(cities);
            ListYouseiTargetCitiesForBushou(cities, reasons, actorId, targetForceId, 0);
            defendCityList.AssignFrom(cities);
            // A single city leaves nothing to choose: it is selected at once, and a dialog
            // standing at step 1 moves on to step 2. With no attack city and one defence city, the
            // defence city is taken.
            if (attackCityList.size() + defendCityList.size() == 1) {
                const CCity* only = attackCityList.empty() ? defendCityList.front() : attackCityList.front();
                targetCityId = ReadCityId(only->id);
                if (step == 1) step = 2;
            }
        }
        cityCount = static_cast<std::int32_t>(attackCityList.size() + defendCityList.size());
    }
    SortEnvoys();
}

void CCmdYouseiParam::CopyFrom(const CCmdYouseiParam& other) {
    const std::uint8_t result = dialogResult;
    *this = other;
    dialogResult = result;
}

namespace {
constexpr int kCodeAdvice = 35;
constexpr int kDiplomacyClass = 3;
constexpr int kSkillEloquence = 7;
constexpr int kRelationLimit = 1000;
}  // namespace

void CCmdKankokuParam::Reset() {
    static_cast<SDiplomacyLead&>(*this) = SDiplomacyLead{};
    advisorId = -1;
    envoyList.clear();
    forceList.clear();
    forceCityList.clear();
    likelyEnvoyList.clear();
    superiorId = -1;
    envoyDraw = 0;
    envoyDrawList.clear();
    missionCommand = 0;
    mode = -1;
    step = 0;
    listsGiven = 0;
    envoyFixed = 0;
    forceCount = 0;
    computerActor = 0;
}

void CCmdKankokuParam::RefreshMode() { mode = DiplomacyDecisionMode(*this, superiorId, missionCommand, kCodeAdvice); }

// The other missions add an estimate from EstimateGaikouMissionDays; here the days come from the
// road alone, so a route of 15 gives 60.
int CCmdKankokuParam::EstimateDays(int officer) const {
    return 2 * RouteToTargetRuler(officer, false) + kAllianceBaseDays;
}

void CCmdKankokuParam::Refresh() {
    const bool kept = RefreshCommon(*this, kCodeAdvice, 2, static_cast<int>(forceList.size()), [this] {
        NarrowToEnvoy(*this, envoyList);
        // NarrowToTarget also yields the ruler's home city, which goes into this local list and is
        // dropped, because the proposal shows the target force's capital instead.
        CRecordList<CCity, 60> home;
        NarrowToTarget(*this, forceList, home);
        forceCount = 1;
        forceCityList.clear();
        if (CCity* capital = IsForceId(targetForceId) ? FindCity(GetForceCapitalIdById(targetForceId)) : nullptr)
            forceCityList.push_back(capital);
    });
    if (!kept) {
        Reset();
        return;
    }
    // A valid advisor is kept, so repeated refreshes don't replace him. Modes 2 and 5 go without
    // one. A newly found advisor other than the player is marked as acquainted with him.
    if (mode != 2 && mode != 5 && !IsOfficerId(advisorId)) {
        advisorId = GetCommandAdvisorId(actorId, superiorId, kDiplomacyClass, mode);
        const int player = GetPlayerBushouId();
        CBushou* pair[2] = {FindBushou(player), FindBushou(advisorId)};
        if (IsOfficerId(advisorId) && advisorId != player && pair[0] != nullptr) MarkBushouListAcquainted(pair);
    }
}

// The flags and draws of the forecast are matched to the envoys by position, so envoyList must not
// be reordered between the forecast and the use of its results, except by SortEnvoys, which moves
// the draws along.
void CCmdKankokuParam::PredictEnvoys() {
    if (!IsForceId(targetForceId)) return;
    std::vector<CBushou*> envoys(envoyList.begin(), envoyList.end());
    std::vector<bool> likely;
    PredictKankokuEnvoys(envoys, likely, envoyDrawList, advisorId, targetForceId);
    likelyEnvoyList.clear();
    for (std::size_t i = 0; i < envoys.size(); ++i)
        if (likely[i]) likelyEnvoyList.push_back(envoys[i]);
    // The first likely envoy supplies the current draw, looked up at his place in the full list.
    // If nobody is likely, envoyDraw keeps its former value.
    if (!likelyEnvoyList.empty()) {
        const auto at = std::find(envoys.begin(), envoys.end(), likelyEnvoyList.front()) - envoys.begin();
        envoyDraw = envoyDrawList[static_cast<std::size_t>(at)];
    }
}

// True means a comes before b. Officers who know the player lead, then the higher ability 2 (80
// before 75), then those with any eloquence at all, then the full reading. Skill values of 1 and 5
// tie, since only being above 0 counts.
bool CompareKankokuEnvoys(const CBushou* a, const CBushou* b) {
    const int player = GetPlayerBushouId();
    if (player >= 0 && player < kRelationLimit) {
        const bool ka = a->KnowsBushou(player);
        const bool kb = b->KnowsBushou(player);
        if (ka != kb) return ka;
    }
    const int aa = GetBushouEffectiveAbility2(a, true);
    const int ab = GetBushouEffectiveAbility2(b, true);
    if (aa != ab) return aa > ab;
    const bool sa = GetBushouSkillValue(a, kSkillEloquence) > 0;
    const bool sb = GetBushouSkillValue(b, kSkillEloquence) > 0;
    if (sa != sb) return sa;
    const char* ra = GetBushouFullReading(ReadBushouId(a->id));
    const char* rb = GetBushouFullReading(ReadBushouId(b->id));
    // strcmp must not receive null, so a missing reading compares as an empty string and sorts
    // first.
    return std::strcmp(ra != nullptr ? ra : "", rb != nullptr ? rb : "") < 0;
}

// Likely envoys come first and the others follow, each group in the order of CompareKankokuEnvoys.
// If A, B and C have draws 10, 20 and 30, sort as C, A, B, and only B is likely, the list becomes
// B, C, A and the draws 20, 30, 10.
void CCmdKankokuParam::SortEnvoys() {
    std::vector<std::pair<CBushou*, int>> drawn;
    // The draws are tied to their officers before any sorting, because afterwards the old
    // positions can't be recovered.
    for (std::size_t i = 0; i < envoyList.size(); ++i)
        drawn.emplace_back(envoyList[i], i < envoyDrawList.size() ? envoyDrawList[i] : 0);
    std::stable_sort(envoyList.begin(), envoyList.end(), CompareKankokuEnvoys);
    std::stable_sort(likelyEnvoyList.begin(), likelyEnvoyList.end(), CompareKankokuEnvoys);
    std::vector<CBushou*> order(likelyEnvoyList.begin(), likelyEnvoyList.end());
    for (CBushou* e : envoyList)
        if (std::find(order.begin(), order.end(), e) == order.end()) order.push_back(e);
    envoyList.AssignFrom(order);
    if (drawn.size() != envoyDrawList.size()) return;  // no forecast yet
    envoyDrawList.clear();
    for (CBushou* e : envoyList)
        for (const auto& [who, draw] : drawn)
            if (who == e) {
                envoyDrawList.push_back(draw);
                break;
            }
}

void CCmdKankokuParam::SelectEnvoy(int officerId) {
    envoyId = officerId;
    // The draw follows the chosen officer. If he isn't in the list, or no forecast has filled the
    // draws, envoyDraw stays unchanged.
    for (std::size_t i = 0; i < envoyList.size() && i < envoyDrawList.size(); ++i)
        if (IsOfficerId(officerId) && envoyList[i] == FindBushou(officerId)) envoyDraw = envoyDrawList[i];
}

void CCmdKankokuParam::CopyFrom(const CCmdKankokuParam& other) {
    const std::uint8_t result = dialogResult;
    *this = other;
    dialogResult = result;
}
