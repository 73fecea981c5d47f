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

int GetGunzeiTroops(const CGunzei* army) {
    if (army == nullptr) return 0;
    int sum = 0;
    for (unsigned i = 0; i < 10; ++i) {
        const int unit = army->GetButaiId(i);
        if (unit >= 0) sum += GetGameData().butais[static_cast<std::size_t>(unit)].troops;
    }
    return sum;
}

bool IsPlayerInGunzei(const CGunzei* army) {
    const int player = GetPlayerBushouId();
    if (army == nullptr || player < 0) return false;
    if (army->GetLeaderId() == player) return true;
    for (unsigned i = 0; i < 10; ++i) {
        const int unit = army->GetButaiId(i);
        if (unit < 0) continue;
        for (std::int16_t officer : GetGameData().butais[static_cast<std::size_t>(unit)].bushouId) {
            if (officer == player) return true;
        }
    }
    return false;
}

void GrantUnitBattleReward(int unitId, int share) { GetProvisionalMarchRuleCalls().rewards.emplace_back(unitId, share); }

ProvisionalMarchRuleCalls& GetProvisionalMarchRuleCalls() {
    static ProvisionalMarchRuleCalls calls;
    return calls;
}
