#include "rules/provisional_march_rules.h"

#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "rules/player.h"

int ClassifyBushouTarget(int /*officerId*/, int /*aim*/) { return -1; }


void SettleGunzeiButai(CGunzei* army) {
    if (army == nullptr) return;
    CGame& game = GetGameData();
    for (unsigned i = 0; i < 10; ++i) {
        const int unit = army->GetButaiId(i);
        if (unit >= 0) game.butais[static_cast<std::size_t>(unit)].gunzeiId = -1;
    }
}

void GrantUnitBattleReward(int unitId, int share) { GetProvisionalMarchRuleCalls().rewards.emplace_back(unitId, share); }

ProvisionalMarchRuleCalls& GetProvisionalMarchRuleCalls() {
    static ProvisionalMarchRuleCalls calls;
    return calls;
}
