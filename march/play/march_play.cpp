// What play asks of the march logic over the game's records (provisional; see march_play.h).
#include "march/play/march_play.h"

#include "data/game.h"
#include "march/battlefield.h"
#include "march/target_func.h"

namespace {

CGunzeiManager g_markers;

}  // namespace

CGunzeiManager& GetGunzeiManager() { return g_markers; }

CGunzeiFormation* CGunzeiManager::AcquireFormation(const CGunzeiFunc* /*army*/) { return nullptr; }
void CGunzeiManager::ReleaseFormation(CGunzeiFormation* /*formation*/) {}
void PlaceFormationAtArmy(CGunzeiFormation* formation, const CGunzeiFunc* /*army*/) {
    if (formation != nullptr) formation->flags &= ~0x3u;
}

void ResetMarchPlay() {
    g_markers = CGunzeiManager{};
    ResetBattleResolutions();
}
