// The computer forces' sortie steps over the sortie driver.
#include "command/force_ai_sortie_steps.h"

#include <cstdint>

#include "command/force_ai.h"
#include "command/sortie_exec.h"
#include "command/sortie_plan.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/gunzei.h"
#include "march/road_graph.h"
#include "rules/record_ids.h"

namespace {

STargetRef CityRef(const CCity& city) {
    STargetRef ref;
    ref.SetCity(&city);
    return ref;
}

}  // namespace

// Describes one sortie with an army per source city, as far as the plan has room. The result goes
// to RunSortieStep, which fills a command from it and runs it.
SSortieStep MakeCampaignStep(const std::vector<CCity*>& sources, const STargetRef& target,
                             const std::map<int, int>& officerByCity) {
    SSortieStep step;
    step.target = target;
    for (const CCity* city : sources) {
        if (step.baseCities.size() >= static_cast<std::size_t>(kSortiePlanArmies)) break;
        // A null source keeps its place as -1, so the later cities stay at their own army index.
        step.baseCities.push_back(city != nullptr ? ReadCityId(city->id) : -1);
    }
    // The commander comes from the first source city alone. If that city is null or has no entry
    // in the map, the step keeps its default officer.
    if (!sources.empty() && sources.front() != nullptr) {
        const auto it = officerByCity.find(ReadCityId(sources.front()->id));
        if (it != officerByCity.end()) step.officer = it->second;
    }
    step.purpose = kSortiePurposeCampaign;
    // The reference is set only when the target resolves to a city; for other targets it stays at
    // its default.
    if (const CCity* aim = target.GetCity()) step.reference = CityRef(*aim);
    return step;
}

bool MakeReliefStep(const CCity* source, const CCity* target, int officerId, SSortieStep* out) {
    // On refusal *out is left untouched, so the caller must not use the step after a false return.
    if (source == nullptr || target == nullptr || officerId < 0 || officerId >= CBushou::kCount) return false;
    *out = SSortieStep{};
    out->officer = officerId;
    out->target = CityRef(*target);
    out->baseCities = {ReadCityId(source->id)};
    out->purpose = kSortiePurposeRelief;
    out->reference = CityRef(*target);
    return true;
}

bool MakeGuardStep(const CCity* source, const CForce* force, int officerId, int node, SSortieStep* out) {
    // The officer is not checked here, unlike in MakeReliefStep; for a guard sortie CanExecute
    // decides about him in RunSortieStep.
    if (source == nullptr || force == nullptr || node < 0 || node >= CGunzei::kPlaceCount) return false;
    *out = SSortieStep{};
    out->officer = officerId;
    // If no node record is found, the target stays at its default and the step is still returned
    // as made.
    if (const CNode* n = GetNode(static_cast<std::uint32_t>(node))) out->target = STargetRef::Node(n);
    out->baseCities = {ReadCityId(source->id)};
    out->purpose = kSortiePurposeGuard;
    // The reference is the city the army leaves from, not the guarded node.
    out->reference = CityRef(*source);
    return true;
}

// The same city serves as base, target, reference and assigned place, since the garrison fights
// before its own walls.
SSortieStep MakeSallyStep(const CCity& city, int commanderId) {
    SSortieStep step;
    step.officer = commanderId;
    step.target = CityRef(city);
    step.baseCities = {ReadCityId(city.id)};
    step.purpose = kSortiePurposeSally;
    step.reference = CityRef(city);
    step.assignedPlace = ReadCityId(city.id);
    return step;
}

void FillSortieCandidate(CCmdShutsujinParam& candidate, const SSortieStep& step) {
    candidate.target = step.target;
    // Base city and target must be in place before Recalc, which works on the single army; Refresh
    // then brings the whole candidate up to date before the next army is filled. Base cities
    // beyond the candidate's army slots are ignored.
    for (std::size_t k = 0; k < step.baseCities.size() && k < candidate.armies.size(); ++k) {
        CCmdShutsujinArmy& plan = candidate.armies[k];
        plan.baseCity = step.baseCities[k];
        plan.target = step.target;
        plan.Recalc();
        candidate.Refresh();
    }
    candidate.armyMode = step.purpose;
    candidate.SetOriginCity(step.reference.GetCity());
    candidate.assignedPlace = step.assignedPlace;
    candidate.Refresh();
}

// Separates an officer who may not give the command (Refused) from a command that was filled in
// but did not run (NotApplied). The soldier count is zeroed first, so it is nonzero only after
// success.
ESortieStepResult RunSortieStep(const SSortieStep& step, int* soldiers) {
    if (soldiers != nullptr) *soldiers = 0;
    CCmdShutsujinExec candidate;
    if (!CCmdShutsujinExec::CanExecute(step.officer, nullptr, false)) return ESortieStepResult::Refused;
    candidate.Init(step.officer, -1);
    FillSortieCandidate(candidate, step);
    if (!candidate.Run()) return ESortieStepResult::NotApplied;
    if (soldiers != nullptr) *soldiers = candidate.GetTotalSoldiers();
    return ESortieStepResult::Applied;
}

// Returns the soldiers sent, or 0 if the step could not be made or run. PlanSortie subtracts this
// from the need, so a failure leaves the need as it was.
int LaunchReliefSortie(CCity* source, CCity* target, int officerId) {
    SSortieStep step;
    if (!MakeReliefStep(source, target, officerId, &step)) return 0;
    int soldiers = 0;
    (void)RunSortieStep(step, &soldiers);
    return soldiers;
}

int LaunchGuardSortie(CCity* source, CForce* force, int officerId, int node) {
    SSortieStep step;
    if (!MakeGuardStep(source, force, officerId, node, &step)) return 0;
    int soldiers = 0;
    (void)RunSortieStep(step, &soldiers);
    return soldiers;
}

bool LaunchSallySortie(CCity* city, int commanderId) {
    if (city == nullptr) return false;
    // True also when the command was filled in but not applied; only a refusal of the commander or
    // a null city gives false.
    return RunSortieStep(MakeSallyStep(*city, commanderId), nullptr) != ESortieStepResult::Refused;
}

void CForceAi::LaunchCampaignSortie(const std::vector<CCity*>& sources, const STargetRef& target,
                                    const std::map<int, int>& officerByCity) {
    sortieFailed = 0;
    const ESortieStepResult result = RunSortieStep(MakeCampaignStep(sources, target, officerByCity), nullptr);
    // A refused commander leaves sortieFailed at 0; the flag marks only a command that was tried
    // and did not run.
    if (result == ESortieStepResult::NotApplied) sortieFailed = 1;
}
