// The diplomatic support of a campaign: when a target city is too strong, the force turns to the
// third force it stands best with, and sends its best envoy either with goodwill first (while
// that force's ruler is not yet close enough and a request would likely fail) or with a
// reinforcement request against the city, offering the least favour that makes it certain.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "command/diplomacy_candidates.h"
#include "command/envoy_commands.h"
#include "command/force_ai.h"
#include "command/force_ai_campaign.h"
#include "command/force_ai_personnel.h"
#include "command/ninmu_kaijo.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/city_lists.h"
#include "rules/city_threat.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_missions.h"
#include "rules/diplomacy_records.h"
#include "rules/force_judgements.h"
#include "rules/force_members.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kGoodwillLetter = 30;
constexpr int kSupportRequestLetter = 33;
constexpr int kDiplomacyFamily = 3;
// The points that count as 100 % success; 2800 points are 70 %.
constexpr int kSuccessMax = 4000;
constexpr int kFavourMax = 10;

// An officer serving in the force's cities (those of its corps) holds a goodwill or request
// letter.
bool HasEnvoyLetterOut(const std::vector<CCity*>& cities) {
    // One letter of either kind is enough, whatever force it is meant for, so the force has a
    // single such envoy out at a time.
    for (const CCity* c : cities) {
        const CityIdList* officers = GetCityBushouList(c);
        if (officers == nullptr) continue;
        for (const std::uint16_t o : *officers) {
            const int kind = GetBushouNinmujouKind(o);
            if (kind == kGoodwillLetter || kind == kSupportRequestLetter) return true;
        }
    }
    return false;
}

int SupportAlgoValueA(const CForce& force) {
    const int algo = GetForceAlgoType(force);
    return algo >= 0 && algo < CAlgoType::kCount ? GetGameData().algoTypes[static_cast<std::size_t>(algo)].valueA : -1;
}

}  // namespace

SCampaignForce TakeCampaignForceKeys(const CForce& acting, CForce& force) {
    SCampaignForce f;
    f.force = &force;
    f.id = ReadForceId(force.id);
    // The id is tested first because a negative one would turn into a huge index in the unsigned
    // cast. Favour above 10 counts as 10, which leaves the troops to decide between two very
    // friendly forces.
    f.favour = f.id >= 0 ? std::min(acting.GetDiploValue3(static_cast<unsigned>(f.id)), kFavourMax) : 0;
    f.troops = GetForceTotalTroops(&force, true);
    return f;
}

// Favour outweighs any number of soldiers: a force at favour 6 goes before a much stronger one at
// 5. The id settles full ties.
bool CForceAi::CompareCampaignForces(const SCampaignForce& a, const SCampaignForce& b) {
    if (a.favour != b.favour) return a.favour > b.favour;
    if (a.troops != b.troops) return a.troops > b.troops;
    return a.id < b.id;
}

// The level is a parameter of its own, apart from scene.level, so that ChooseOfferedFavour can
// price lower offers for the same scene. Without both forces the value is 0.
int GetCampaignRequestValue(const SCampaignEnvoyScene& scene, int envoy, int level) {
    if (scene.own < 0 || scene.ally < 0) return 0;
    return static_cast<int>(ComputeGaikouTerms(nullptr, kSupportRequestLetter, scene.own, scene.ally, level, envoy, scene.target, -1));
}

int GetCampaignEnvoyScore(const SCampaignEnvoyScene& scene, const CBushou& officer) {
    // Kept in 64 bits for the multiplication by 100. A value of 3000 adds 75 to the score and 5000
    // adds 100, so points beyond 4000 no longer make up for a lower ability.
    const long long v = GetCampaignRequestValue(scene, officer.id, scene.level);
    return GetBushouEffectiveAbility(&officer, 2, true) + GetBushouSkillValue(&officer, 7, false) +
           static_cast<int>(std::min(100LL, v * 100 / kSuccessMax));
}

SCampaignEnvoy TakeCampaignEnvoyKeys(const SCampaignEnvoyScene& scene, CBushou& officer) {
    SCampaignEnvoy e;
    e.officer = &officer;
    e.id = ReadBushouId(officer.id);
    e.score = GetCampaignEnvoyScore(scene, officer);
    SDiplomacyLead lead;
    // The target ruler has to be set before the route is asked for, because the lead measures the
    // way to him.
    lead.targetRulerId = scene.allyRuler;
    e.cost = static_cast<long long>(lead.RouteToTargetRuler(e.id, false)) +
             EstimateGaikouMissionDays(kSupportRequestLetter, e.id, scene.ally, scene.level, scene.target, -1);
    return e;
}

// Cost matters just between envoys of equal score; a better one is sent however long he travels.
bool CForceAi::CompareGaikouEnvoys(const SCampaignEnvoy& a, const SCampaignEnvoy& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.cost != b.cost) return a.cost < b.cost;
    return a.id < b.id;
}

int ChooseOfferedFavour(const SCampaignEnvoyScene& scene, int envoy) {
    if (scene.level <= 0) return 0;
    // Tries the offers from the lowest up and stops at the first with 4000 points or more. At
    // level 5 with 2500, 3600 and 4100 points for offers 1 to 3 the result is 3. The full level is
    // returned without being priced.
    for (int k = 1; k < scene.level; ++k)
        if (GetCampaignRequestValue(scene, envoy, k) > kSuccessMax - 1) return k;
    return scene.level;
}

// Runs through a chain of early exits: may the force ask, which third force, which envoy, then
// goodwill or request. It takes the best entry of each list and tries no second one, so a failed
// check on that ally ends the attempt. Nothing is reported back; PlanCampaign judges its attack
// without regard to the outcome.
void CForceAi::RequestCampaignSupport(CCity* target, int attack, int defence) {
    if (force == nullptr || target == nullptr) return;
    const int ruler = force->GetRulerId();
    const CBushou* rulerRecord = FindBushou(ruler);
    if (rulerRecord == nullptr) return;
    const int player = GetPlayerBushouId();
    if (ruler == player || SupportAlgoValueA(*force) == 2 || GetForceEffectiveAggression(force) < 3) return;
    // Below 60 % of the defence no help is sought. Against a defence of 50000 an attack of 30000
    // goes on and one of 29999 stops.
    if (static_cast<long long>(attack) < static_cast<long long>(defence) * 60 / 100) return;
    const int own = ReadForceId(force->id);
    const int targetId = ReadCityId(target->id);
    CGame& game = GetGameData();
    // Another force already has this city as its target on this force's behalf, so a second
    // request for it would be redundant.
    for (const CForce& other : game.forces)
        if (other.HasRuler() && ReadForceId(other.id) != own && GetYouseiFirstTarget(other) == targetId &&
            HasYouseiPartner(other) && GetYouseiPartner(other) == own)
            return;
    if (HasEnvoyLetterOut(cities)) return;

    const int playerForce = GetPlayerForceId();
    std::vector<SCampaignForce> allies;
    for (CForce& f : game.forces) {
        const int id = ReadForceId(f.id);
        if (id < 0 || id == own || !f.HasRuler()) continue;
        if (!CanProposeYousei(nullptr, own, id, CBushou::kCount, targetId, -1, false)) continue;
        // The player's force can be asked again from its next diplomacy day on; before that it is
        // left out of the ranking.
        if (playerForce >= 0 && id == playerForce && game.GetDayCount() < GetNextGaikouDay(*force)) continue;
        allies.push_back(TakeCampaignForceKeys(*force, f));
    }
    if (allies.empty()) return;
    SortRecordList(allies, &CForceAi::CompareCampaignForces);
    const int ally = allies.front().id;
    const int allyRuler = allies.front().force->GetRulerId();
    const CBushou* allyRulerRecord = FindBushou(allyRuler);
    if (allyRulerRecord == nullptr) return;
    if (!CanBushouReceiveNinmujou(ruler)) return;

    std::vector<CCity*> scope;
    ListBushouScopeCities(scope, ruler, kDiplomacyFamily, false);
    std::vector<CCity*> safe;
    // Envoys come just from cities at threat level 0, so that a threatened city does not lose an
    // officer to the mission.
    for (CCity* c : scope)
        if (c != nullptr && GetCityThreatLevel(c, nullptr) == 0) safe.push_back(c);
    std::vector<CBushou*> officers;
    ListEligibleBushouInCities(ruler, officers, safe, kDiplomacyFamily, true);
    const int linked = allyRulerRecord->GetLinkedBushouId(4);
    const SCampaignEnvoyScene scene{own, ally, allyRuler, std::min(force->GetDiploValue3(static_cast<unsigned>(ally)), kFavourMax),
                                    targetId};
    std::vector<SCampaignEnvoy> envoys;
    for (CBushou* o : officers) {
        if (o == nullptr) continue;
        const int id = ReadBushouId(o->id);
        // The officer linked to the ally's ruler does not go as envoy, nor does the player's
        // officer while he is away. The test for a negative link keeps "no link" from excluding
        // anyone.
        if ((id == player && IsPlayerBushouAway()) || (linked >= 0 && id == linked)) continue;
        envoys.push_back(TakeCampaignEnvoyKeys(scene, *o));
    }
    if (envoys.empty()) return;
    SortRecordList(envoys, &CForceAi::CompareGaikouEnvoys);
    const int envoy = envoys.front().id;
    if (envoy < 0) return;

    // Closeness is looked up for ruler ids below 1000; a ruler with a higher id counts as 0.
    const int closeness = ruler < 1000 ? allyRulerRecord->GetIntimacy(ruler) : 0;
    const int factor = GetRelationFactor(allyRulerRecord, rulerRecord);
    const long long success = GetYouseiSuccessValue(own, ally, scene.level, envoy, targetId, -1);
    // Goodwill needs both conditions: a ruler not close enough and a chance below 70 %. The
    // division rounds down, so 2799 points give 69 and lead to goodwill, while 2800 give 70 and
    // lead to the request.
    if (closeness < factor && success * 100 / kSuccessMax < 70) {
        CCmdShinzenParam goodwill;
        goodwill.actorId = ruler;
        goodwill.envoyId = envoy;
        SetDiplomacyTarget(goodwill, ally);
        goodwill.RefreshShinzen();
        CCmdShinzenExec run;
        // Copied after the refresh, so that the run works from the completed parameters.
        run.CopyFrom(goodwill);
        (void)run.Run();
        // The visit's diplomacy ends with the goodwill mission; the request itself has to wait for
        // a later campaign visit.
        return;
    }
    CCmdYouseiParam request;
    request.actorId = ruler;
    request.envoyId = envoy;
    request.SetTargetForce(ally);
    request.SetTargetCity(targetId);
    // The envoy is already fixed here, as the points of an offer depend on him. The offer must be
    // in place before the refresh and the copy that follow.
    request.ongiUsed = static_cast<std::uint32_t>(ChooseOfferedFavour(scene, envoy));
    request.Refresh();
    CCmdYouseiExec run;
    run.CopyFrom(request);
    // Init follows the copy and precedes Run, so it finds the ally, the city and the offer already
    // filled in.
    run.Init();
    (void)run.Run();
}
