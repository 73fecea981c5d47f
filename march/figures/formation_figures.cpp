// What the player sees and hears of a formation: its soldier, rider, boat and flag figures, the
// dust or wake under it, its march and battle sounds, and the pop-up text over it.
#include "march/figures/gunzei_formation.h"

#include "march/gunzei_func.h"
#include "render/render_manager.h"

void CGunzeiFormation::DrawPopupText() {}
void CGunzeiFormation::DrawFigures() {}
void CGunzeiFormation::DrawTravellerFigure(float /*yaw*/, const CGunzei* /*record*/, const vhgl::S_MATRIX& /*matrix*/) {}
void CGunzeiFormation::DrawSquadFigures(float /*yaw*/, const CGunzei* /*record*/) {}
void CGunzeiFormation::UpdateSpecialFigure(float /*yaw*/, float /*scale*/, bool /*leader*/, int /*type*/,
                                           int /*squadNumber*/, int /*soldierNumber*/, const vhgl::S_VECTOR4& /*point*/) {}
void CGunzeiFormation::UpdateGroundEffect(bool /*ticked*/) {}
void CGunzeiFormation::PlayPendingEffect() {
    if (pendingEffect == kNoEffect) return;
    if (army == nullptr || !army->IsActive() || (flags & formation_flag::kHidden) != 0 ||
        (flags & formation_flag::kVisible) == 0)
        return;
    const SIntVector facing = army->Heading();
    if (facing.x == 0 && facing.z == 0) return;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    army->GetWorldPosition(&x, &y, &z);
    float size = scale * 0.5f;
    if (pendingEffect == kDisbandEffect) size *= 0.25f;
    if (CRenderManager* effects = GetRenderManager()) {
        effectSlots[0] = effects->PlayEffectAtPositionScaled(pendingEffect, {x, y + 0.04f, z, 1.0f}, &effectSlots[0], 0, size);
    }
    pendingEffect = kNoEffect;
}
void CGunzeiFormation::UpdateMarchSound() {}
void CGunzeiFormation::CheckIdleSound() {}
void CGunzeiFormation::StopGroundEffect() {}
void CGunzeiFormation::StopSounds() {}
void CGunzeiFormation::PlayBattleSe(int /*seId*/) {}
void CGunzeiFormation::ShowTacticName(int tactic) {
    popup.tactic = tactic;
    popup.text = -1;
    popup.army = army;
    popup.frames = kPopupFrames;
}
void CGunzeiFormation::ShowLabel(int textId) {
    popup.tactic = -1;
    popup.text = textId;
    popup.army = army;
    popup.frames = kPopupFrames;
}
void CGunzeiFormation::StopAll() {}

void ShiftNeighbourFormation(const CGunzeiFormation* /*formation*/, float /*angle*/, vhgl::S_VECTOR4* /*point*/) {}
void StopFormationMarchSound(CGunzeiFormation* /*formation*/) {}
void SetFormationSoundVolume(CGunzeiFormation* /*formation*/, float /*volume*/) {}
void DrawGunzeiPopupText(SFormationPopup* /*popup*/) {}
