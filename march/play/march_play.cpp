// What play asks of the march logic over the game's records (provisional; see march_play.h).
#include "march/play/march_play.h"

#include "data/game.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "render/render_manager.h"

void PlaceFormationAtArmy(CGunzeiFormation* formation, const CGunzeiFunc* /*army*/) {
    if (formation != nullptr) formation->flags &= ~0x3u;
}

void CGunzeiFormation::PlayPendingEffect() {
    if (pendingEffect == kNoEffect) return;
    if (army == nullptr || !army->IsActive() || (flags & formation_flag::kHidden) != 0 ||
        (flags & formation_flag::kVisible) == 0)
        return;
    const SIntVector heading = army->Heading();
    if (heading.x == 0 && heading.z == 0) return;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    army->GetWorldPosition(&x, &y, &z);
    float size = scale * 0.5f;
    if (pendingEffect == kDisbandEffect) size *= 0.25f;
    if (CRenderManager* effects = GetRenderManager()) {
        effectHandle = effects->PlayEffectAtPositionScaled(pendingEffect, {x, y + 0.04f, z, 1.0f}, &effectHandle, 0, size);
    }
    pendingEffect = kNoEffect;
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
    ResetGunzeiManager();
    ResetBattleResolutions();
}
