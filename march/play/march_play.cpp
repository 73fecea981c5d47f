// What play asks of the march logic over the game's records (provisional; see march_play.h).
#include "march/play/march_play.h"

#include "data/game.h"
#include "march/battlefield.h"
#include "march/target_func.h"
#include "rules/player.h"

namespace {

constexpr int kBattleStageCount = 90;

CGunzeiManager g_markers;

}  // namespace

void StepMarchPerFrame() {}
void StepMarchMarkersLate() {}

CGunzeiManager& GetGunzeiManager() { return g_markers; }

bool IsPlayerArmyInContact(const CGunzeiFunc& army) {
    const std::uint16_t index = army.GetIndex();
    if (index >= CGunzei::kCount) return false;
    CGame& game = GetGameData();
    const CGunzei& record = game.gunzeis[index];
    if (!record.IsValid() || army.HasFlag40Or80() || !army.IsInBattleState()) return false;
    const CBattlefield* battlefield = GetBattlefieldManager().FindBattlefield(&army, false, false);
    if (battlefield == nullptr || (battlefield->flags & CBattlefield::kFlagDecided) != 0) return false;
    const int player = GetPlayerBushouId();
    if (player < 0) return false;
    for (unsigned i = 0; i < 10; ++i) {
        const int butai = record.GetButaiId(i);
        if (butai >= 0 && butai < CButai::kCount && game.butais[static_cast<std::size_t>(butai)].GetBushouId(0) == player) {
            return true;
        }
    }
    return false;
}

void MakePlayerBattlePending(const CGunzeiFunc& army) {
    CBattlefieldManager& manager = GetBattlefieldManager();
    if (CBattlefield* battlefield = manager.FindBattlefield(&army, false, false)) manager.SetPendingPlayerBattle(battlefield);
}

CBattleBase* GetBattleBaseOf(const CBattlefield* battlefield) {
    if (battlefield == nullptr || battlefield->battleBase >= CBattleBase::kCount) return nullptr;
    return &GetGameData().battleBases[battlefield->battleBase];
}

int GetBattleBaseStageId(const CBattleBase& base) { return base.byteA < kBattleStageCount ? base.byteA : -1; }

int GetBattleBaseStrength(const CBattleBase& base, int side) {
    return side == 0 || side == 1 ? base.GetTaikyuu(static_cast<unsigned>(side)) : 0;
}

void ResolveBattleSide(int side, CBattlefield& battlefield, int /*flag*/) { battlefield.resolvedSide = side; }

void ResetMarchPlay() { g_markers = CGunzeiManager{}; }
