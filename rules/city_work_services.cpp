/*
 * Closes a city work by passing it on to the house reward and assistant favour rules, and answers
 * the duel question from two profile bytes of the officer.
 */
#include "rules/city_work_services.h"

#include "data/bushou.h"
#include "rules/bushou_identity.h"
#include "rules/house_rewards.h"
#include "rules/kizuna_rules.h"
#include "rules/record_ids.h"

bool IsBushouDuelExempt(int officerId) {
    // A negative id is exempt too, as is one for which no record is found.
    const CBushou* officer = officerId >= 0 && officerId < 1300 ? FindBushou(officerId) : nullptr;
    if (officer == nullptr) return true;
    return officer->profileCodeG == 0 || officer->profileCodeH == 0;
}

void RunNaiseiHouseStep(const CBushouBehavior* record) { RunHouseReward(record); }

void RunPlayerHelperFollowUp(bool isPlayer, int assistant, int leader, bool show, int mode) {
    if (!isPlayer) return;
    CBushou* helper = FindBushou(assistant);
    CBushou* worker = FindBushou(leader);
    if (helper == nullptr || worker == nullptr) return;
    (void)RollAssistantFavour(worker, helper, show, mode);
}
