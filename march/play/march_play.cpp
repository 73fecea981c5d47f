// What play asks of the march logic over the game's records (provisional; see march_play.h).
#include "march/play/march_play.h"

#include "data/game.h"
#include "march/battlefield.h"
#include "march/target_func.h"

namespace {

constexpr int kBattleStageCount = 90;

CGunzeiManager g_markers;

}  // namespace

CGunzeiManager& GetGunzeiManager() { return g_markers; }

CGunzeiFormation* CGunzeiManager::AcquireFormation(const CGunzeiFunc* /*army*/) { return nullptr; }
void CGunzeiManager::ReleaseFormation(CGunzeiFormation* /*formation*/) {}
void PlaceFormationAtArmy(CGunzeiFormation* formation, const CGunzeiFunc* /*army*/) {
    if (formation != nullptr) formation->flags &= ~0x3u;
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
