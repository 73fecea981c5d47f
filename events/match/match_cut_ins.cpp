// The cut-ins of the one-on-one scenes (see match_cut_ins.h).
#include "events/match/match_cut_ins.h"

#include "app/frame_services.h"
#include "app/run_frame.h"
#include "events/match/match_entry.h"
#include "events/match/match_windows.h"
#include "rules/bushou_getters.h"
#include "sound/sound_entry.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace event_match {

namespace {

constexpr int kMatchCutInLayer = 15;
constexpr int kMatchCutInFaceSlot = 4;
constexpr int kMatchCutInOfficerLimit = 1300;
constexpr int kMatchCutInExSe = 388;
constexpr int kMatchCutInSupportSe = 387;
// Must stay even: the counter starts at 0 and moves by 2, and the sound plays on an exact match,
// here in the 13th update.
constexpr int kMatchCutInSupportSeTick = 24;
// The bond's effect: its offsets across and up the screen, in screen units.
constexpr float kMatchCutInBondEffectX = 12.9f;
constexpr float kMatchCutInBondEffectY = -7.9f;

template <class Animator>
void MatchCutInArm(Animator& a, int start, int ticks) {
    a.startTime = start;
    a.duration = ticks;
    a.elapsed = 0;
}

void MatchCutInFade(CAnimatorAlpha<CPortraitStill::Portrait>& a, int start, int ticks, float from, float to) {
    MatchCutInArm(a, start, ticks);
    a.from = from;
    a.to = to;
}

// Only x travels; both ends share y 535, so the portrait keeps its height whatever position it was
// started with.
void MatchCutInMove(CAnimatorPos<CPortraitStill::Portrait>& a, int start, int ticks, float fromX, float toX) {
    MatchCutInArm(a, start, ticks);
    a.fromX = fromX;
    a.toX = toX;
    a.fromY = 535.0f;
    a.toY = 535.0f;
}

// The layers are given the control's address, so whoever places one has to remove it before the
// object's life ends.
void MatchCutInPlace(CCmnControl& control) {
    control.layer = kMatchCutInLayer;
    control.SetActive(true);
    GetWindowLayers().AddView(&control);
}

bool MatchCutInClicked() {
    const CMouseState* mouse = GetMouseState();
    return mouse != nullptr && mouse->IsClick(1);
}

// Frames until the counter has reached the end (or the click, when it may end the cut-in); as many
// frames as the end takes at most, should the counter stop moving.
void MatchCutInPump(const int& tick, bool skippable) {
    // The counter is held by reference because it advances elsewhere while frames run; a copy
    // would never reach the end. At 2 ticks a frame, pass 90 notes 180, which is the last pass the
    // bound allows.
    for (int pass = 0; pass <= kMatchCutInTicks / 2; ++pass) {
        GetWindowLayers().UpdateMouse();
        // A click during the pass that still sees tick 0 doesn't count, so the press that led here
        // can't end the cut-in unseen.
        const bool clicked = skippable && tick != 0 && MatchCutInClicked();
        const int noted = tick;
        // The frame runs before the other conditions are tested, so a click or the end still gets
        // one last frame.
        if (RunFrame() != 0 || clicked || noted >= kMatchCutInTicks) return;
    }
}

// Ids outside 0 to 1299 give -1, which keeps the portrait hidden. The variant has to be set before
// the still starts.
int MatchCutInFaceOf(int officer) {
    return officer >= 0 && officer < kMatchCutInOfficerLimit ? GetBushouKaoIdById(static_cast<std::uint32_t>(officer), g_MatchFaceVariant) : -1;
}

}  // namespace

void CPortraitStill::Start(int officer, float x, float y, float size) {
    face = MatchCutInFaceOf(officer);
    prims.portrait.SetBox({x, y}, {size, size});
    SetPrimAlpha(prims.portrait, 0);
    prims.portrait.SetHidden(true);
    // Resetting comes before the Setup methods append their animators, which would otherwise be
    // lost.
    sequence.Reset(&prims.portrait);
    sequence.running = 1;
    sequence.time = 0;
    sequence.loopLength = 0;
    ready = false;
    MatchCutInPlace(*this);
}

void CPortraitStill::Finish() {
    sequence.Clear();
    GetWindowLayers().RemoveView(this);
}

void CPortraitStill::Draw() {
    SPrimPoint at;
    SPrimPoint size;
    prims.portrait.GetPosition(&at.x, &at.y);
    prims.portrait.GetSize(&size.x, &size.y);
    // A negative face skips the call and leaves ready false. The box is read anew each draw, so
    // the sequence's moves carry through.
    ready = face >= 0 && DrawBushouFaceFull(&prims.portrait, face, &at, &size, kMatchCutInFaceSlot);
    prims.portrait.SetBox(at, size);
    prims.portrait.SetHidden(!ready);
    QueueControlPrims(&prims);
}

void CExStill::Setup(int officer) {
    Start(officer, 302.0f, 44.0f, 676.0f);
    // Fades in from 15 to 33 and out from 104 to 120, well before the cut-in's 180 ticks are over.
    MatchCutInFade(in, 15, 18, 0.0f, 1.0f);
    MatchCutInFade(out, 104, 16, 1.0f, 0.0f);
    sequence.Append(&in);
    sequence.Append(&out);
}

void CKizunaStill::Setup(int officer) {
    Start(officer, 0.0f, 0.0f, 430.0f);
    MatchCutInFade(in, 38, 18, 0.0f, 1.0f);
    MatchCutInFade(out, 164, 16, 1.0f, 0.0f);
    MatchCutInMove(slide, 38, 18, 210.0f, 985.0f);
    // Takes over where the slide ends, at time 56 and x 985; change both together or the portrait
    // jumps. It runs to 174, while the fade-out lasts from 164 to 180.
    MatchCutInMove(drift, 56, 118, 985.0f, 1017.0f);
    for (CAnimatorItem* item : {static_cast<CAnimatorItem*>(&in), static_cast<CAnimatorItem*>(&out), static_cast<CAnimatorItem*>(&slide),
                                static_cast<CAnimatorItem*>(&drift)})
        sequence.Append(item);
}

void CExCutIn::Run(int officer, bool duel) {
    tick = 0;
    MatchCutInPlace(*this);
    still.Setup(officer);
    SEffectAttachment effect;
    StartMatchUiEffect(effect, duel ? 226 : 229, kMatchUiEffectLayer, true, 0.0f, 0.0f);
    MatchCutInPump(tick, true);
    StopMatchUiEffect(effect);
    still.Finish();
    GetWindowLayers().RemoveView(this);
}

void CExCutIn::Update() {
    // With steps of 2, only the first update after Run's reset finds the counter below 2, so the
    // sound plays once.
    if (tick < 2 && !frame_services::IsQuitRequested()) (void)PlaySe(kMatchCutInExSe);
    tick += 2;
}

void CKizunaCutIn::Run(int officer) {
    tick = 0;
    MatchCutInPlace(*this);
    still.Setup(officer);
    // The bond's effect stands off the centre, by the portrait's end place.
    SEffectAttachment effect;
    StartMatchUiEffect(effect, 117, kMatchUiEffectLayer, true, kMatchCutInBondEffectX, kMatchCutInBondEffectY);
    MatchCutInPump(tick, false);
    StopMatchUiEffect(effect);
    // Both views go before Run returns: the still's here, the cut-in's own next.
    still.Finish();
    GetWindowLayers().RemoveView(this);
}

void CKizunaCutIn::Update() {
    if (tick == kMatchCutInSupportSeTick && !frame_services::IsQuitRequested()) (void)PlaySe(kMatchCutInSupportSe);
    // Advances even when quitting suppresses the sound, since the pump waits on this counter.
    tick += 2;
}

}  // namespace event_match
