// What play asks of the march logic over the game's records (provisional; see march_play.h).
#include "march/play/march_play.h"

#include "data/game.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"

// Clearing bit 0x1 is enough to make IsFormationShown answer false; the army is not read.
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
    // A formation that is visible and not hidden stays linked to its army while it fades. Any
    // other state has nothing to fade, so it goes back to the manager at once.
    if ((formation->flags & (formation_flag::kVisible | formation_flag::kHidden)) == formation_flag::kVisible) {
        formation->flags |= formation_flag::kDismissed;
        formation->StartFadeOut();
        return;
    }
    // Both directions of the link are cut before the release, so the army keeps no pointer to a
    // released formation.
    formation->army = nullptr;
    army->figure = nullptr;
    GetGunzeiManager().ReleaseFormation(formation);
}

void ResetMarchPlay() {
    ResetGunzeiManager();
    ResetBattleResolutions();
}
