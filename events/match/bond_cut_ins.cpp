// The bond cut-ins (see bond_cut_ins.h).
#include "events/match/bond_cut_ins.h"

#include <algorithm>

#include "app/frame_services.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "rules/bushou_getters.h"
#include "rules/player_record.h"
#include "sound/bgm_manager.h"
#include "sound/game_sound.h"
#include "sound/sound_entry.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Plays a bond cut-in as a blocking call: Run holds the battle, places the dimming band and the
// portrait view in the window layers, pumps frames until its counter reaches the end, and then
// takes everything down again. Two counters move by 2 per update. The cut-in's own drives the
// effects, the sound and the band through a schedule table; the still's drives the captions, while
// animation sequences move and fade the portraits. The views are registered by address, so the
// objects must stay in place until Run has removed them.
constexpr int kBondCutInLayer = 15;
constexpr int kBondCutInFilterLevel = 4;
constexpr int kBondCutInOfficerLimit = 1300;
constexpr int kBondCutInKindLimit = 100;
// The portraits of a field battle's bonds are the battle faces (variant 0), else the everyday ones.
constexpr int kBondCutInBattleFaceVariant = 0;
constexpr int kBondCutInFaceVariant = 1;
// Both portraits are drawn in the same frame, so each has a face slot of its own.
constexpr int kBondCutInFaceSlotA = 3;
constexpr int kBondCutInFaceSlotB = 4;
constexpr float kBondCutInPortrait = 676.0f;
constexpr float kBondCutInDeepenedBase = 583.0f;
constexpr int kBondCutInCaptionNew = 1453;
constexpr int kBondCutInCaptionDeepened = 1454;
// Bits 8 and 10 match the layer numbers given to the two PlayEffectAt calls; a change to one needs
// the same change in the other.
constexpr std::uint32_t kBondCutInBeforeLayers = 1u << 8;
constexpr std::uint32_t kBondCutInAfterLayers = 1u << 10;

// The new bond's schedule.
constexpr int kBondCutInEffectsTick = 40;
// Schedule ticks are compared for equality with a counter that runs 2, 4, 6 and so on, so each
// must be even: a step set at 61 would never happen.
constexpr int kBondCutInOpenTick = 60;
constexpr int kBondCutInCloseTick = 180;
constexpr int kBondCutInFadeTick = 280;
constexpr int kBondCutInSe = 138;
// The deepened bond's.
constexpr int kBondDeepenedCloseTick = 210;
constexpr int kBondDeepenedFadeTick = 240;
constexpr int kBondDeepenedSe = 11;

// Officer ids 0 to 1299 pass. The kind has only an upper bound; a negative one passes and gives an
// empty bond name in the captions.
bool BondCutInRefused(int officer, int kind) { return officer < 0 || officer >= kBondCutInOfficerLimit || kind >= kBondCutInKindLimit; }

int BondCutInFace(int officer) {
    const bool battle = GetGameData().state.sceneMode == kSceneFieldBattle;
    return GetBushouKaoIdById(static_cast<std::uint32_t>(officer), battle ? kBondCutInBattleFaceVariant : kBondCutInFaceVariant);
}

// A running battle is held and its command windows closed for the cut-in; music that plays is
// paused. The destructor gives both back.
class BondCutInHold {
public:
    BondCutInHold() {
        HoldBattle(true);
        CBgmManager* bgm = GetActiveBgmManager();
        if (bgm != nullptr && IsBgmPlaying()) {
            bgm->Pause();
            // Remembered so that the destructor resumes only music that was paused here and does
            // not start music that was already silent.
            paused_ = true;
        }
    }
    ~BondCutInHold() {
        if (paused_) ResumeBgm();
        HoldBattle(false);
    }
    // A copy would release the battle and resume the music a second time.
    BondCutInHold(const BondCutInHold&) = delete;
    BondCutInHold& operator=(const BondCutInHold&) = delete;

private:
    bool paused_ = false;
};

// Without a render manager the slots stay null and the cut-in runs on without effects. The address
// of each array entry is handed over with its effect, so the array must not move while the effects
// play.
void BondCutInStartEffects(std::array<CEffectSlot*, 2>& slots, int first, int second, float scale) {
    CRenderManager* effects = GetRenderManager();
    if (effects == nullptr) return;
    const vhgl::S_VECTOR4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    const vhgl::S_VECTOR4 facing{0.0f, 0.0f, 1.0f, 1.0f};
    (void)effects->PlayEffectAt(first, origin, facing, scale, scale, &slots[0], 8);
    (void)effects->PlayEffectAt(second, origin, facing, scale, scale, &slots[1], 10);
}

void BondCutInFadeEffects(std::array<CEffectSlot*, 2>& slots) {
    for (CEffectSlot*& slot : slots) {
        // The test uses the same entry address that was given to PlayEffectAt, so a slot that no
        // longer belongs to this entry is not stopped.
        if (slot != nullptr && slot->IsOwnedBy(&slot)) StopEffectSlot(slot, true, true);
        // Nulling the entry makes repeated calls harmless: the fade tick, the end of Run and the
        // destructor all come here.
        slot = nullptr;
    }
}

// What a cut-in does at its ticks: at 40 its two effects (layers 8 and 10) and its sound, at 60
// the band shows and opens over 20 ticks, then it closes, and the effects fade.
struct SBondCutInSchedule {
    int firstEffect;
    int secondEffect;
    float effectScale;
    int se;
    int closeTick;
    int closeTicks;
    int fadeTick;
};
// The new bond's band closes from 180 to 300 and its effects fade at 280, during the closing. The
// deepened bond's closes from 210 to 230 and its effects fade at 240, after it.
constexpr SBondCutInSchedule kBondCutInSchedule{96, 97, 1.0f, kBondCutInSe, kBondCutInCloseTick, 120, kBondCutInFadeTick};
constexpr SBondCutInSchedule kBondDeepenedSchedule{93, 94, 200.0f, kBondDeepenedSe, kBondDeepenedCloseTick, 20, kBondDeepenedFadeTick};

// At most one branch runs per tick, so two steps given the same tick would lose the later one.
void BondCutInScheduleStep(const SBondCutInSchedule& schedule, int tick, std::array<CEffectSlot*, 2>& effects, CFilter& filter,
                           CCmnSetVSTrans2D& open) {
    if (tick == kBondCutInEffectsTick) {
        BondCutInStartEffects(effects, schedule.firstEffect, schedule.secondEffect, schedule.effectScale);
        // Once quitting is requested the sound is left out, though the effects have already been
        // started.
        if (!frame_services::IsQuitRequested()) (void)PlaySe(schedule.se);
    } else if (tick == kBondCutInOpenTick) {
        filter.SetVisible(true);
        open.Start(CCmnSetVSTrans2D::kOpen, 20, 1.0f, 0.0f, {0.0f, 0.0f}, 0);
    } else if (tick == schedule.closeTick) {
        open.Start(CCmnSetVSTrans2D::kClose, schedule.closeTicks, 1.0f, 0.0f, {0.0f, 0.0f}, 0);
    } else if (tick == schedule.fadeTick) {
        BondCutInFadeEffects(effects);
    }
}

// The dimming band between its transform markers; shown later by the schedule.
void BondCutInPlaceBand(CCmnControl& self, CFilter& filter, CCmnSetVSTrans2D& open, CCmnResetVSTrans2D& reset) {
    CWindowLayerSet& layers = GetWindowLayers();
    self.layer = kBondCutInLayer;
    self.SetActive(true);
    layers.AddView(&self);
    open.layer = kBondCutInLayer;
    layers.AddView(&open);
    filter.Show(kBondCutInFilterLevel, kBondCutInLayer);
    filter.SetVisible(false);
    reset.layer = kBondCutInLayer;
    layers.AddView(&reset);
}

// Undoes BondCutInPlaceBand in reverse order.
void BondCutInTakeBand(CCmnControl& self, CFilter& filter, CCmnSetVSTrans2D& open, CCmnResetVSTrans2D& reset) {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&reset);
    filter.Hide();
    // Sets the flag back to true even when the pump stopped before tick 60 had shown the band.
    filter.SetVisible(true);
    layers.RemoveView(&open);
    ResetControlTransform(open);
    layers.RemoveView(&self);
}

// Frames until the cut-in's own counter has reached its end. The counter moves in the cut-in's
// update, which runs only while it stands on the current frame's layer: the pump stops after as
// many frames as the end takes even if it was taken off.
void BondCutInPump(const int& tick, int end) {
    // tick refers to the cut-in's live member, which changes inside RunFrame. An end of 300 allows
    // 150 frames at two ticks each. A non-zero RunFrame also ends the wait, and the caller then
    // goes on to its normal clean-up.
    for (int pass = 0; tick < end && pass < end / 2; ++pass)
        if (RunFrame() != 0) return;
}

template <class Animator>
void BondCutInArm(Animator& a, int start, int ticks) {
    a.startTime = start;
    a.duration = ticks;
    a.elapsed = 0;
}

// Equal y values at both ends keep the movement horizontal.
template <class Portrait>
void BondCutInMove(CAnimatorPos<Portrait>& a, int start, int ticks, float fromX, float toX) {
    BondCutInArm(a, start, ticks);
    a.fromX = fromX;
    a.toX = toX;
    a.fromY = 360.0f;
    a.toY = 360.0f;
}

template <class Portrait>
void BondCutInFade(CAnimatorAlpha<Portrait>& a, int start, int ticks, float from, float to) {
    BondCutInArm(a, start, ticks);
    a.from = from;
    a.to = to;
}

// Must run before the animators are appended, so that Reset does not act on them.
void BondCutInStartSequence(AnimSequence& sequence, CPrim* owner) {
    sequence.Reset(owner);
    sequence.running = 1;
    sequence.time = 0;
    sequence.loopLength = 0;
}

// The portrait starts hidden and transparent. BondCutInDrawFace unhides it once its face is ready,
// and the fade-in animator raises its alpha.
void BondCutInSetupPortrait(CPrimSprt& prim, float x, float y) {
    prim.SetBox({x, y}, {kBondCutInPortrait, kBondCutInPortrait});
    SetPrimAlpha(prim, 0);
    prim.SetHidden(true);
}

void BondCutInSetupPortrait(CKizunaStill::SPortraitAnimators& a, AnimSequence& sequence, CKizunaStill::Portrait& prim,
                            float fromX, float toX, float driftX) {
    BondCutInSetupPortrait(prim, 0.0f, 0.0f);
    BondCutInStartSequence(sequence, &prim);
    // The sweep takes 80 to 110 and the drift starts at 110 from the sweep's end position, so the
    // portrait does not jump. The drift is set to last until 400, so it is still under way when
    // the fade-out ends at 300.
    BondCutInMove(a.sweep, 80, 30, fromX, toX);
    BondCutInMove(a.drift, 110, 290, toX, driftX);
    BondCutInFade(a.in, 80, 30, 0.0f, 1.0f);
    BondCutInFade(a.out, 280, 20, 1.0f, 0.0f);
    BondCutInArm(a.blur, 80, 30);
    a.blur.from = 10.0f;
    a.blur.to = 0.0f;
    // The casts give the list a single element type, which the braced loop needs because the
    // animators are of different classes.
    for (CAnimatorItem* item : {static_cast<CAnimatorItem*>(&a.sweep), static_cast<CAnimatorItem*>(&a.drift),
                                static_cast<CAnimatorItem*>(&a.in), static_cast<CAnimatorItem*>(&a.out),
                                static_cast<CAnimatorItem*>(&a.blur)})
        sequence.Append(item);
}

void BondCutInSetupMarkers(CPrimEffect& before, CPrimEffect& after) {
    before.SetMask(kBondCutInBeforeLayers);
    after.SetMask(kBondCutInAfterLayers);
}

// Both captions at their alphas: the fixed text and, with a kind, the bond's name.
void BondCutInDrawCaptions(SCaptionTitlePrims& first, SCaptionTitlePrims& second, int fixedText, int kind, int alpha1,
                           int alpha2) {
    DrawCaptionTitle(&first, GetSystemText(fixedText), 0, static_cast<float>(alpha1) / 255.0f);
    // A negative kind must not reach the name lookup.
    DrawCaptionTitle(&second, kind >= 0 ? GetKizunaName(kind) : "", 0, static_cast<float>(alpha2) / 255.0f);
}

// Takes the box as the animators left it and passes copies by pointer; what they hold after the
// call becomes the new box. A negative face skips the drawing, leaves the box unchanged and hides
// the portrait.
bool BondCutInDrawFace(CPrimSprt& prim, int face, int slot) {
    SPrimPoint at;
    SPrimPoint size;
    prim.GetPosition(&at.x, &at.y);
    prim.GetSize(&size.x, &size.y);
    const bool ready = face >= 0 && DrawBushouFaceFull(&prim, face, &at, &size, slot);
    prim.SetBox(at, size);
    prim.SetHidden(!ready);
    return ready;
}

}  // namespace

// Alpha from 0 to 255, rising for 20 ticks from in and falling for 20 from out. With in 80 and out
// 180: tick 90 gives 120, 100 gives 255, 190 gives 135 and 200 gives 0.
int BondCaptionAlpha(int tick, int in, int out) {
    if (tick < in || tick >= out + 20) return 0;
    if (tick < in + 20) return 12 * tick - 12 * in;
    if (tick < out) return 255;
    // The 15 makes up for 12 * 20 being only 240, so the fall starts at exactly 255.
    return 12 * (out + 20) + 15 - 12 * tick;
}

// --- the new bond ---

void CKizunaStill::Setup(int officerA, int officerB, int bondKind) {
    faceA = BondCutInFace(officerA);
    faceB = BondCutInFace(officerB);
    kind = bondKind;
    BondCutInSetupMarkers(prims.before, prims.after);
    // Portrait A sweeps from 1280 down to 357.5 and B from 0 up to 922.5, so they cross on the
    // way; then they drift slowly apart, by 20 and 21.
    BondCutInSetupPortrait(animatorsA, sequenceA, prims.portraitA, 1280.0f, 357.5f, 337.5f);
    BondCutInSetupPortrait(animatorsB, sequenceB, prims.portraitB, 0.0f, 922.5f, 943.5f);
    layer = kBondCutInLayer;
    GetWindowLayers().AddView(this);
    tick = 0;
    queued = false;
}

// Must follow every Setup, since the window layers hold this object until it is removed.
void CKizunaStill::Finish() {
    sequenceA.Clear();
    sequenceB.Clear();
    GetWindowLayers().RemoveView(this);
}

void CKizunaStill::Update() {
    sequenceA.Step();
    sequenceB.Step();
    tick += 2;
}

void CKizunaStill::Draw() {
    // Both faces are drawn into variables first. Joined directly with &&, the second would not be
    // requested while the first was not ready.
    const bool a = BondCutInDrawFace(prims.portraitA, faceA, kBondCutInFaceSlotA);
    const bool b = BondCutInDrawFace(prims.portraitB, faceB, kBondCutInFaceSlotB);
    // The first caption fades out over the same ticks (180 to 200) in which the second fades in,
    // and the two alphas add up to 255: at 190 they are 135 and 120.
    BondCutInDrawCaptions(prims.caption1, prims.caption2, kBondCutInCaptionNew, kind, BondCaptionAlpha(tick, 80, 180),
                          BondCaptionAlpha(tick, 180, 280));
    queued = a && b;
    // All or nothing: until both faces are ready neither portraits nor captions are queued, while
    // the band and the effects go on.
    if (queued) QueueControlPrims(&prims);
}

// Has nothing left to stop after a completed Run, which has already nulled the slots.
CKizunaCutIn::~CKizunaCutIn() { BondCutInFadeEffects(effects); }

void CKizunaCutIn::Run(int officerA, int officerB, int bondKind) {
    tick = 0;
    // Refused before anything is held or placed, so there is nothing to undo.
    if (BondCutInRefused(officerA, bondKind) || BondCutInRefused(officerB, bondKind)) return;
    kind = bondKind;
    // Declared before the band is placed, so it is destroyed last: the battle and the music resume
    // only after the views are gone.
    const BondCutInHold hold;
    BondCutInPlaceBand(*this, filter, open, reset);
    still.Setup(officerA, officerB, bondKind);
    BondCutInPump(tick, kBondCutInTicks);
    // Needed when the pump stopped early and the schedule's fade tick was never reached.
    BondCutInFadeEffects(effects);
    still.Finish();
    BondCutInTakeBand(*this, filter, open, reset);
}

void CKizunaCutIn::Update() {
    // The counter moves before the schedule looks at it, so the first tick seen is 2 and a step
    // set at 0 would never run.
    tick += 2;
    BondCutInScheduleStep(kBondCutInSchedule, tick, effects, filter, open);
}

// --- the deepened bond ---

void CKizunaKyoukaStill::Setup(int officer, int bondKind) {
    face = BondCutInFace(officer);
    kind = bondKind;
    BondCutInSetupMarkers(prims.before, prims.after);
    BondCutInSetupPortrait(prims.portrait, 303.0f, 22.0f);
    BondCutInStartSequence(sequence, &prims.portrait);
    // Growing lasts from 110 to 240 and the fade-out from 220 to 240, so both end together.
    BondCutInArm(grow, 110, 130);
    grow.from = 0.8f;
    grow.to = 1.0f;
    // The growth has its own base of 583, not the 676 with which the box was set up.
    grow.baseWidth = kBondCutInDeepenedBase;
    grow.baseHeight = kBondCutInDeepenedBase;
    BondCutInFade(in, 110, 20, 0.0f, 1.0f);
    BondCutInFade(out, 220, 20, 1.0f, 0.0f);
    sequence.Append(&grow);
    sequence.Append(&in);
    sequence.Append(&out);
    layer = kBondCutInLayer;
    GetWindowLayers().AddView(this);
    tick = 0;
    queued = false;
}

void CKizunaKyoukaStill::Finish() {
    sequence.Clear();
    GetWindowLayers().RemoveView(this);
}

void CKizunaKyoukaStill::Update() {
    sequence.Step();
    tick += 2;
}

void CKizunaKyoukaStill::Draw() {
    queued = BondCutInDrawFace(prims.portrait, face, kBondCutInFaceSlotA);
    // The captions start at 40, well before the portrait at 110. They change over from 120 to 140,
    // and the second is gone at 240, together with the portrait.
    BondCutInDrawCaptions(prims.caption1, prims.caption2, kBondCutInCaptionDeepened, kind, BondCaptionAlpha(tick, 40, 120),
                          BondCaptionAlpha(tick, 120, 220));
    if (queued) QueueControlPrims(&prims);
}

CKizunaKyoukaCutIn::~CKizunaKyoukaCutIn() { BondCutInFadeEffects(effects); }

void CKizunaKyoukaCutIn::Run(int officer, int bondKind) {
    tick = 0;
    if (BondCutInRefused(officer, bondKind)) return;
    // As in the new bond's Run, the hold must outlive the band and the still.
    const BondCutInHold hold;
    BondCutInPlaceBand(*this, filter, open, reset);
    still.Setup(officer, bondKind);
    BondCutInPump(tick, kBondDeepenedCutInTicks);
    BondCutInFadeEffects(effects);
    still.Finish();
    BondCutInTakeBand(*this, filter, open, reset);
}

void CKizunaKyoukaCutIn::Update() {
    tick += 2;
    // Differs from the new bond's update only in the table, which has its own effects, scale,
    // sound and closing times.
    BondCutInScheduleStep(kBondDeepenedSchedule, tick, effects, filter, open);
}
