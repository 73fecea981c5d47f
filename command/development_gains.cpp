/*
 * Previews how much one unit of city development work would add, for a group of officers or for a
 * single one. The commerce, farming and culture calls pair a work kind with a plan number and end
 * in GroupGain, which fills one request for ComputeNaiseiCandidateGain; the officer forms get
 * there by wrapping the officer in a list of one. Popular support goes to ComputeJunsatsuGain
 * instead. No state is kept between calls.
 */
#include "command/development_gains.h"

#include <cstddef>

#include "data/game.h"
#include "rules/naisei_gain.h"

namespace {

constexpr int kBaseAbility = 3;
constexpr int kNoSingleActor = -1;

// The preview request of one work: the officers together, the work's plan counted, the ceiling
// applied, no assistant, combination or house, every term.
int GroupGain(const std::vector<CBushou*>& officers, int cityId, int workKind, int plan) {
    // A list that holds nothing but null pointers counts as empty and gives 0.
    bool any = false;
    for (const CBushou* officer : officers) any = any || officer != nullptr;
    if (!any) return 0;
    SNaiseiCandidate request;
    request.actor = kNoSingleActor;
    // The request keeps only a pointer to the caller's list, so the list must outlive the
    // computation; OfficerGain's local list does.
    request.officers = &officers;
    request.workKind = workKind;
    request.ability = kBaseAbility;
    request.plan = plan;
    request.planChosen = true;
    request.city = cityId;
    request.capped = true;
    return ComputeNaiseiCandidateGain(request);
}

int OfficerGain(int officerId, int cityId, int workKind, int plan) {
    // The cast turns -1 into 4294967295, so one comparison rejects negative ids and ids past the
    // end before the array is indexed.
    if (static_cast<unsigned>(officerId) >= CBushou::kCount) return 0;
    const std::vector<CBushou*> one{&GetGameData().bushous[static_cast<std::size_t>(officerId)]};
    return GroupGain(one, cityId, workKind, plan);
}

constexpr int kPlanCommerce = 0;
constexpr int kPlanFarming = 5;
constexpr int kPlanCulture = 10;
constexpr int kPlanPopularSupport = 15;

}  // namespace

int GetShougyouGroupGain(const std::vector<CBushou*>& officers, int cityId) {
    return GroupGain(officers, cityId, kWorkMarket, kPlanCommerce);
}
int ComputeBushouListNougyouGain(const std::vector<CBushou*>& officers, int cityId) {
    return GroupGain(officers, cityId, kWorkFarmland, kPlanFarming);
}
int GetBunkaGroupGain(const std::vector<CBushou*>& officers, int cityId) {
    return GroupGain(officers, cityId, kWorkScholar, kPlanCulture);
}
int GetShougyouOfficerGain(int officerId, int cityId) {
    return OfficerGain(officerId, cityId, kWorkMarket, kPlanCommerce);
}
int ComputeBushouNougyouGain(int officerId, int cityId) {
    return OfficerGain(officerId, cityId, kWorkFarmland, kPlanFarming);
}
int GetBunkaOfficerGain(int officerId, int cityId) { return OfficerGain(officerId, cityId, kWorkScholar, kPlanCulture); }
int GetMinshinOfficerGain(int officerId, int cityId) {
    if (static_cast<unsigned>(officerId) >= CBushou::kCount) return 0;
    return ComputeJunsatsuGain(officerId, kPlanPopularSupport, -1, cityId, -1, true);
}
