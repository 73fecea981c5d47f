// What play asks of the march logic over the game's records (provisional; see march_play.h).
#include "march/play/march_play.h"

#include "data/game.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"

namespace {

CGunzeiManager g_markers;

}  // namespace

std::uint8_t ArmyMarkersShown = 1;

CGunzeiManager& GetGunzeiManager() { return g_markers; }

CGunzeiFunc* CGunzeiManager::HitTest(int x, int y) const {
    for (auto it = markerRects.rbegin(); it != markerRects.rend(); ++it) {
        if (it->width <= 0 || it->height <= 0) continue;
        if (x < it->x || y < it->y || x >= it->x + it->width || y >= it->y + it->height) continue;
        return it->army >= 0 ? GetGunzeiFunc(static_cast<std::uint32_t>(it->army)) : nullptr;
    }
    return nullptr;
}

CGunzeiFormation* CGunzeiManager::AcquireFormation(const CGunzeiFunc* /*army*/) { return nullptr; }
void CGunzeiManager::ReleaseFormation(CGunzeiFormation* /*formation*/) {}
void PlaceFormationAtArmy(CGunzeiFormation* formation, const CGunzeiFunc* /*army*/) {
    if (formation != nullptr) formation->flags &= ~0x3u;
}

void DismissGunzeiFormation(CGunzeiFunc* army) {
    if (army == nullptr) return;
    army->StopArmyEffects();
    CGunzeiFormation* formation = army->figure;
    if (formation == nullptr) return;
    formation->pendingEffect = CGunzeiFormation::kDisbandEffect;
    formation->PlayPendingEffect();
    if ((formation->flags & (formation_flag::kVisible | formation_flag::kHidden)) == formation_flag::kVisible) {
        formation->flags |= formation_flag::kDismissed;
        formation->StartFadeOut();
        return;
    }
    formation->army = nullptr;
    army->figure = nullptr;
    GetGunzeiManager().ReleaseFormation(formation);
}

void ResetMarchPlay() {
    g_markers = CGunzeiManager{};
    ArmyMarkersShown = 1;
    ResetBattleResolutions();
}
