// What a formation plays: the dust or wake under a moving army, the effect it plays once (the
// disbanding ring), the looped march sound, the one-shot battle sounds, and their stops. Effects
// and march sounds are looked at again only every fifth update, and only near the camera.
#include <algorithm>
#include <array>

#include "app/field_operate.h"
#include "battle/battle_records.h"
#include "data/game.h"
#include "engine/system/matrix.h"
#include "march/figures/formation_figures.h"
#include "march/figures/gunzei_formation.h"
#include "march/gunzei_func.h"
#include "render/render_manager.h"
#include "rules/gunzei_rules.h"
#include "sound/game_sound.h"
#include "sound/se_manager.h"
#include "sound/sound_entry.h"
#include "stage/core/stage.h"

namespace {

// The counters in this file go up by 2 a call. This one is tested after the step, so 2, 4, 6, 8,
// 10 makes the fifth call act.
constexpr std::int32_t kSoundEffectCounterCap = 10;
constexpr std::uint8_t kSoundMarchCounterCap = 10;
// Compared with the value before the step: calls that find 0, 2, 4 and 6 only count, and the
// fifth, which finds 8, acts.
constexpr std::uint8_t kSoundMarchCounterAct = 8;
constexpr std::uint8_t kSoundIdleCounterCap = 20;
// Also compared with the value before the step, so the tenth call, which finds 18, acts.
constexpr std::uint8_t kSoundIdleCounterAct = 18;
constexpr float kSoundGroundLift = 0.04f;

bool SoundHeadingIsZero(SIntVector v) { return v.x == 0 && v.z == 0; }

// Both bits are tested at once: kVisible must be set and kHidden clear, so a hidden formation
// counts as not shown even while it is visible.
bool SoundFormationIsShown(std::uint16_t flags) {
    return (flags & (formation_flag::kVisible | formation_flag::kHidden)) == formation_flag::kVisible;
}

// Scaled by the factor, then moved to the point.
vhgl::S_MATRIX SoundPlacement(const vhgl::S_VECTOR4& point, float factor) {
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    m.m[0][0] = factor;
    m.m[1][1] = factor;
    m.m[2][2] = factor;
    m.m[3][0] = point.x;
    m.m[3][1] = point.y;
    m.m[3][2] = point.z;
    return m;
}

int SoundZoomLevel() { return GetStage().cameraCtrl.ZoomLevel(); }

// The troop kind of the unit the army's leader is in; -1 for none.
int SoundLeaderTroopKind(const CGunzeiFunc& army) {
    const CGunzei* record = army.GetRecord();
    if (record == nullptr) return -1;
    // The unit number found here indexes the game's unit table, so it is checked against both ends
    // before use.
    const int unit = FindBushouInGunzei(record, record->leaderId);
    if (unit < 0 || unit >= static_cast<int>(CButai::kCount)) return -1;
    return GetGameData().butais[static_cast<std::size_t>(unit)].heikaId;
}

// A handle of 0 means no sound. Zeroing it after the stop makes a second call do nothing.
void SoundStop(std::uint32_t& handle) {
    if (handle != 0) (void)StopSe(handle, 0);
    handle = 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Effects

void CGunzeiFormation::UpdateGroundEffect(bool ticked) {
    CGunzeiFunc* followed = GetArmy();
    // Leaving here also skips the counter and the matrix, so a running effect stays as it was
    // until another call stops it.
    if (followed == nullptr || SoundHeadingIsZero(followed->Heading())) return;
    const bool shown = SoundFormationIsShown(flags);
    vhgl::S_VECTOR4 at = worldPosition;
    if (shown) at.y += kSoundGroundLift;
    const vhgl::S_MATRIX m = SoundPlacement(at, scale * 0.5f);

    CRenderManager* effects = GetRenderManager();
    // The one-shot effect starts on ticked updates only. Its slot is emptied first, and the
    // request is cleared even without a render manager, so it is dropped then and not tried again.
    if (ticked && pendingEffect != kNoEffect) {
        ReleaseEffectSlot(effectSlots[0]);
        if (effects != nullptr) effectSlots[0] = effects->PlayEffect(pendingEffect, m, &effectSlots[0], 0);
        pendingEffect = kNoEffect;
    }

    effectCounter = std::min(effectCounter + 2, kSoundEffectCounterCap);
    if (effectCounter > 9) {
        effectCounter = 0;
        // displayPosition lies between the last two tick positions, so it differs from
        // previousPosition only while the army is on the move; a standing army raises no dust.
        const bool show = shown && cameraDistance < kFormationSoundReach && displayPosition != previousPosition &&
                          !(followed->IsTravellingParty() && (flags & formation_flag::kNearCity) != 0);
        const int kind = !show ? -1 : (flags & formation_flag::kAfloat) != 0 ? kWakeEffect : kDustEffect;
        // The effect was given the address of this pointer as its owner. A pointer whose effect no
        // longer names that address counts as no effect, and its kind is not read.
        const bool owned = groundEffect != nullptr && groundEffect->IsOwnedBy(&groundEffect);
        const int current = owned ? groundEffect->kind : -1;
        // An effect of the right kind runs on without a restart. An army going from land to water
        // has kind 147 against current 195, so the dust is stopped and the wake started.
        if (kind != current || !show) {
            StopGroundEffect();
            if (kind >= 0 && effects != nullptr) groundEffect = effects->PlayEffect(kind, m, &groundEffect, 0);
        }
    }
    // Done on each update that gets this far, not only on the fifth, so that the effect keeps up
    // with the figures between two looks.
    if (groundEffect != nullptr && groundEffect->IsOwnedBy(&groundEffect)) groundEffect->SetMatrix(m);
}

// Leaves the request pending when there is no army, no heading or nothing shown, so a later call
// can still play it. At scale 1 an ordinary effect gets size 0.5 and the disbanding ring 0.125.
void CGunzeiFormation::PlayPendingEffect() {
    if (pendingEffect == kNoEffect) return;
    const CGunzeiFunc* followed = GetArmy();
    if (followed == nullptr || SoundHeadingIsZero(followed->Heading()) || !SoundFormationIsShown(flags)) return;
    float size = scale * 0.5f;
    if (pendingEffect == kDisbandEffect) size *= 0.25f;
    vhgl::S_VECTOR4 at = worldPosition;
    at.y += kSoundGroundLift;
    ReleaseEffectSlot(effectSlots[0]);
    if (CRenderManager* effects = GetRenderManager()) {
        effectSlots[0] = effects->PlayEffect(pendingEffect, SoundPlacement(at, size), &effectSlots[0], 0);
    }
    pendingEffect = kNoEffect;
}

void CGunzeiFormation::StopGroundEffect() { ReleaseEffectSlot(groundEffect); }

// ---------------------------------------------------------------------------------------------
// Sounds

void CGunzeiFormation::UpdateMarchSound() {
    const CGunzeiFunc* followed = GetArmy();
    // Returns before the counter moves. A march sound still looping when the camera goes too far
    // out is ended by CheckIdleSound.
    if (followed == nullptr || SoundZoomLevel() > kFormationSoundZoom) return;
    const std::uint8_t was = soundCounter;
    soundCounter = static_cast<std::uint8_t>(std::min<int>(was + 2, kSoundMarchCounterCap));
    if (was < kSoundMarchCounterAct) return;
    soundCounter = 0;

    const bool moving = SoundFormationIsShown(flags) && cameraDistance < kFormationSoundReach &&
                        displayPosition != previousPosition;
    const bool afloat = (flags & formation_flag::kAfloat) != 0;
    int se = -1;
    if (followed->IsTravellingParty()) {
        if (moving && !followed->IsEntering()) se = afloat ? kMarchSeWater : kMarchSeParty;
    } else if (moving) {
        se = afloat ? kMarchSeWater : IsHeikaType1(SoundLeaderTroopKind(*followed)) ? kMarchSeHorse : kMarchSeFoot;
    }

    const std::array<float, 4> at{worldPosition.x, worldPosition.y, worldPosition.z, 1.0f};
    // A loop that is already right is only moved, since a restart would be heard. One that has
    // ended by itself fails IsSePlaying and is started again below.
    if (se >= 0 && se == marchSoundId && marchSoundHandle != 0 && IsSePlaying(marchSoundHandle)) {
        (void)SetSePosition(marchSoundHandle, at);
        return;
    }
    // Also reached with se at -1, which is how the loop ends when the army stops, is hidden or
    // gets too far from the camera.
    StopFormationMarchSound(this);
    if (se < 0) return;
    marchSoundId = se;
    (void)PlaySe3D(se, at[0], at[1], at[2], &marchSoundHandle, 1.0f);
}

// Ends loops and ground effects that should no longer run: at once when zoomed out too far,
// otherwise after the position has stayed the same from one look to the next.
void CGunzeiFormation::CheckIdleSound() {
    if (SoundZoomLevel() > kFormationSoundZoom) {
        StopFormationMarchSound(this);
        StopGroundEffect();
        return;
    }
    const std::uint8_t was = idleCounter;
    idleCounter = static_cast<std::uint8_t>(std::min<int>(was + 2, kSoundIdleCounterCap));
    if (was < kSoundIdleCounterAct) return;
    idleCounter = 0;
    // A changed position is only remembered, so an army that has just halted keeps its sound until
    // the following look, ten calls later.
    if (position != lastRestingPosition) {
        lastRestingPosition = position;
        return;
    }
    // A paused map keeps what was playing.
    if (StrategyLoopMode == kLoopPaused) return;
    StopFormationMarchSound(this);
    StopGroundEffect();
}

void CGunzeiFormation::StopSounds() {
    StopFormationMarchSound(this);
    SoundStop(battleSound);
}

void CGunzeiFormation::PlayBattleSe(int seId) {
    if (!SoundFormationIsShown(flags) || seId < 0 || seId >= kFormationSeLimit) return;
    // One battle sound at a time: while the last one plays, a new one is dropped, not queued.
    if (battleSound != 0 && IsSePlaying(battleSound)) return;
    (void)PlaySe3D(seId, worldPosition.x, worldPosition.y, worldPosition.z, &battleSound, 1.0f);
}

// The id is reset with the handle, as UpdateMarchSound compares the id to decide whether the loop
// can simply go on.
void StopFormationMarchSound(CGunzeiFormation* formation) {
    if (formation == nullptr) return;
    SoundStop(formation->marchSoundHandle);
    formation->marchSoundId = -1;
}

// Changes only sounds that are running now; a sound started later begins at volume 1 again.
void SetFormationSoundVolume(CGunzeiFormation* formation, float volume) {
    CSeManager* se = GetActiveSeManager();
    if (formation == nullptr || se == nullptr) return;
    if (formation->marchSoundHandle != 0) (void)se->SetSeVolume(formation->marchSoundHandle, volume);
    if (formation->battleSound != 0) (void)se->SetSeVolume(formation->battleSound, volume);
}
