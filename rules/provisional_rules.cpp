#include "rules/provisional_rules.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bonds.h"
#include "rules/record_ids.h"
#include "text/big5_text.h"
#include "text/text_getters.h"

namespace {

ProvisionalStrategyScreenCalls g_strategyScreenCalls;

}  // namespace


void SetBushouNinmujou(CBushou* officer, int letterId, bool /*notice*/, bool /*flagA*/, bool /*flagB*/) {
    if (officer == nullptr) return;
    CGame& game = GetGameData();
    const int own = ReadOwnBushouId(officer);
    const int old = officer->GetNinmujouId();
    if (old >= 0) {
        // He leaves every slot of the letter that names him.
        CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(old)];
        for (std::int16_t& slot : letter.bushouId)
            if (ReadBushouId(slot) == own) slot = -1;
    }
    officer->ninmujouId = -1;
    if (static_cast<unsigned>(letterId) < CNinmujou::kCount) {
        officer->ninmujouId = static_cast<std::int16_t>(letterId);
        game.ninmujous[static_cast<std::size_t>(letterId)].bushouId[0] = static_cast<std::int16_t>(own);
    }
}

void ProvisionalNotifyBehaviorEnded(int /*officerId*/) { ++g_strategyScreenCalls.behaviorEnded; }
void ProvisionalPauseAndRefreshStrategyScreen() { ++g_strategyScreenCalls.pauseAndRefresh; }
void ProvisionalUpdateMainLineNavi() { ++g_strategyScreenCalls.mainLineNavi; }
ProvisionalStrategyScreenCalls& GetProvisionalStrategyScreenCalls() { return g_strategyScreenCalls; }
