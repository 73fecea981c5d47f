// Stand-ins for rules that the officer rules call before their own homes exist. Each does the
// least its callers rely on; the work that builds the real rule takes it out of here. Names
// that another rule file will carry are prefixed Provisional so that both can live side by side.
#pragma once

#include <cstddef>
#include <cstdint>

// The hostility test that the callers of these stand-ins use with them.
#include "rules/force_relations.h"

class CBushou;
class CGunzei;

// Hands the letter to the officer as its holder after his present letter ends
// (EndBushouNinmujou, no reward); no letter only ends it.
void SetBushouNinmujou(CBushou* officer, int letterId, bool notice, bool flagA, bool flagB);

// The strategy screen's answers to an ended scheduled action: the main command bar is told,
// the loop pauses and the city information is refreshed.
// Until the screen exists these are counted for the tests.
void ProvisionalNotifyBehaviorEnded(int officerId);
void ProvisionalPauseAndRefreshStrategyScreen();
struct ProvisionalStrategyScreenCalls {
    int behaviorEnded = 0;
    int pauseAndRefresh = 0;
};
[[nodiscard]] ProvisionalStrategyScreenCalls& GetProvisionalStrategyScreenCalls();
