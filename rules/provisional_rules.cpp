#include "rules/provisional_rules.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bonds.h"
#include "rules/ninmujou_rules.h"
#include "rules/record_ids.h"
#include "text/big5_text.h"
#include "text/text_getters.h"

namespace {

ProvisionalStrategyScreenCalls g_strategyScreenCalls;

}  // namespace


void SetBushouNinmujou(CBushou* officer, int letterId, bool notice, bool /*flagA*/, bool /*flagB*/) {
    if (officer == nullptr) return;
    EndBushouNinmujou(officer, notice, false, false);
    if (static_cast<unsigned>(letterId) >= CNinmujou::kCount) return;
    officer->ninmujouId = static_cast<std::int16_t>(letterId);
    GetGameData().ninmujous[static_cast<std::size_t>(letterId)].bushouId[0] =
        static_cast<std::int16_t>(ReadOwnBushouId(officer));
}

void ProvisionalNotifyBehaviorEnded(int /*officerId*/) { ++g_strategyScreenCalls.behaviorEnded; }
void ProvisionalPauseAndRefreshStrategyScreen() { ++g_strategyScreenCalls.pauseAndRefresh; }
ProvisionalStrategyScreenCalls& GetProvisionalStrategyScreenCalls() { return g_strategyScreenCalls; }
