// The result cut-ins of the one-on-one scenes (see result_cut_ins.h).
#include "events/match/result_cut_ins.h"

#include <cstdint>
#include <initializer_list>

#include "ui/system/message_win.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "events/match/match_entry.h"
#include "events/match/match_windows.h"
#include "rules/bushou_getters.h"
#include "sound/officer_voice.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace event_match {

namespace {

constexpr int kResultLayer = 15;
constexpr int kResultFaceSlot = 4;
// Ids from here up get no face from ResultFaceOf, and the win and lose Run methods return before
// placing anything for them.
constexpr int kResultOfficerLimit = 1300;
constexpr float kResultBannerWidth = 400.0f;
constexpr float kResultBannerHeight = 128.0f;

// While set, this answers in place of the mouse; null means real input.
ResultCutInClickDouble g_resultClickDouble = nullptr;

// The double gets only the tick, so under it every mask gives the same answer. Without a mouse
// state nothing counts as clicked.
bool ResultClicked(int tick, int mask) {
    if (g_resultClickDouble != nullptr) return g_resultClickDouble(tick);
    const CMouseState* mouse = GetMouseState();
    return mouse != nullptr && mouse->IsClick(mask);
}

float ResultScreenW() { return static_cast<float>(GetScreenWidth()); }
float ResultScreenH() { return static_cast<float>(GetScreenHeight()); }

// Each placing needs its RemoveView: the stills do it in Finish, the cut-ins at the end of Run.
void ResultPlace(CCmnControl& control) {
    control.layer = kResultLayer;
    control.SetActive(true);
    GetWindowLayers().AddView(&control);
}

// The sheet over the whole screen, black and clear.
void ResultSheet(CPrimSprt& sheet) {
    sheet.SetHidden(false);
    sheet.SetBox({0.0f, 0.0f}, {ResultScreenW(), ResultScreenH()});
    sheet.colour = 0x00000000u;
}

// A sprite of the atlas in the box, clear (hidden without the atlas).
void ResultSprite(CPrimSprt& prim, RSC_SPRITE_ID id, const SPrimPoint& at, const SPrimPoint& size, bool additive) {
    if (FindSpriteRow(id) == nullptr) return prim.SetHidden(true);
    prim.SetHidden(false);
    SetPrimSpriteRect(g_RscStationTable, &prim, id, at, size);
    // Alpha starts at 0 so that a sprite whose first track begins late, such as the win banner at
    // 30, does not show before it.
    prim.colour = WithAlpha(prim.colour, 0);
    if (additive) prim.SetBlendIndex(1);
}

template <class A>
A& ResultTrack(A& a, int start, int ticks) {
    // A track covers start to start + ticks on its sequence's clock: 10 and 10 run from 10 to 20.
    // Clearing elapsed lets the same member be set up again for a later showing.
    a.startTime = start;
    a.duration = ticks;
    a.elapsed = 0;
    return a;
}

template <class P>
void ResultFadeOf(CAnimatorAlpha<P>& a, int start, int ticks, float from, float to) {
    ResultTrack(a, start, ticks);
    a.from = from;
    a.to = to;
}

template <class P>
void ResultScaleOf(CAnimatorScale<P>& a, int start, int ticks, float from, float to, float w, float h) {
    ResultTrack(a, start, ticks);
    a.from = from;
    a.to = to;
    a.baseWidth = w;
    a.baseHeight = h;
}

// The tracks go in by pointer and are stepped later from Update, so callers pass members of the
// still, not locals.
void ResultStart(ResultSeq& sequence, CPrim* prim, std::initializer_list<CAnimatorItem*> items, int loop = 0) {
    sequence.Reset(prim);
    for (CAnimatorItem* item : items) sequence.Append(item);
    sequence.running = 1;
    sequence.time = 0;
    sequence.loopLength = loop;
}

// The range is checked before the cast, since a negative id would turn into a huge unsigned one.
// The stills' Draw methods take -1 as no portrait.
int ResultFaceOf(int officer) {
    return officer >= 0 && officer < kResultOfficerLimit
               ? GetBushouKaoIdById(static_cast<std::uint32_t>(officer), g_MatchFaceVariant)
               : -1;
}

// Centred across, with the top edge 289 pixels above the screen's bottom: at 1280 x 720 that is
// (440, 431).
SPrimPoint ResultBannerAt() {
    return {(ResultScreenW() - kResultBannerWidth) / 2.0f, ResultScreenH() - 289.0f};
}

}  // namespace

void InstallResultCutInClickDouble(ResultCutInClickDouble answer) { g_resultClickDouble = answer; }

ResultCutInClickDouble GetResultCutInClickDouble() { return g_resultClickDouble; }

// --- the stills ---

void CResultStill::Finish() {
    for (ResultSeq& sequence : Sequences()) sequence.Clear();
    GetWindowLayers().RemoveView(this);
}

void CResultStill::Update() {
    for (ResultSeq& sequence : Sequences()) sequence.Step();
}

// --- the even still ---

void CResultEvenStill::Setup() {
    ResultSheet(prims.sheet);
    const SPrimPoint size{512.0f, 112.0f};
    const SPrimPoint at{(ResultScreenW() - size.x) / 2.0f, (ResultScreenH() - size.y) / 2.0f};
    // The same sprite is stacked three times: the plain banner, an additive copy that brightens
    // it, and an additive flash that swells away.
    ResultSprite(prims.banner, 1808, at, size, false);
    ResultSprite(prims.copy, 1808, at, size, true);
    ResultSprite(prims.flash, 1808, at, size, true);
    ResultFadeOf(sheetIn, 0, 10, 0.0f, 0.5f);
    ResultFadeOf(bannerIn, 10, 10, 0.0f, 1.0f);
    // The banner comes in wide and flat and settles to its size: 1536 x 22.4 at tick 10, 512 x 112
    // at tick 20.
    ResultTrack(bannerGrow, 10, 10);
    bannerGrow.fromX = 3.0f;
    bannerGrow.toX = 1.0f;
    bannerGrow.fromY = 0.2f;
    bannerGrow.toY = 1.0f;
    bannerGrow.baseWidth = size.x;
    bannerGrow.baseHeight = size.y;
    ResultFadeOf(copyIn, 20, 10, 0.0f, 1.0f);
    // One tick lifts the flash from clear to full just before flashOut and flashGrow take over at
    // 20.
    ResultFadeOf(flashOn, 19, 1, 0.0f, 1.0f);
    ResultFadeOf(flashOut, 20, 10, 1.0f, 0.0f);
    ResultScaleOf(flashGrow, 20, 10, 1.0f, 1.6f, size.x, size.y);
    ResultStart(sequences[0], &prims.sheet, {&sheetIn});
    ResultStart(sequences[1], &prims.banner, {&bannerIn, &bannerGrow});
    ResultStart(sequences[2], &prims.copy, {&copyIn});
    ResultStart(sequences[3], &prims.flash, {&flashOn, &flashOut, &flashGrow});
    ResultPlace(*this);
}

void CResultEvenStill::Draw() { QueueControlPrims(&prims); }

// --- the lose still ---

void CResultLoseStill::Setup(int officer) {
    ResultSheet(prims.sheet);
    face = ResultFaceOf(officer);
    for (CPrimSprt& layerPrim : prims.portrait) {
        // Only a starting box in design coordinates; Draw works out the scaled place each frame.
        layerPrim.SetBox({860.0f, 300.0f}, {422.0f, 600.0f});
        layerPrim.colour = WithAlpha(layerPrim.colour, 0);
    }
    const SPrimPoint banner = ResultBannerAt();
    ResultSprite(prims.banner, 1809, banner, {kResultBannerWidth, kResultBannerHeight}, false);
    ResultFadeOf(sheetIn, 0, 10, 0.0f, 0.5f);
    ResultStart(sequences[0], &prims.sheet, {&sheetIn});
    // Each portrait layer has its own sequence from index 1 on. The banner holds index 4, so no
    // more than three layers fit without a clash.
    for (std::size_t i = 0; i < prims.portrait.size(); ++i) {
        ResultFadeOf(portraitIn[i], 90, 20, 0.0f, 1.0f);
        ResultStart(sequences[1 + i], &prims.portrait[i], {&portraitIn[i]});
    }
    ResultFadeOf(bannerIn, 10, 30, 0.0f, 1.0f);
    ResultStart(sequences[4], &prims.banner, {&bannerIn});
    ResultPlace(*this);
}

// Fits the 1280 x 720 design to the screen by height when the screen is 16:9 or taller, else by
// width, centring the other axis. The offset is negative when the scaled design overhangs the
// screen.
void CResultLoseStill::Draw() {
    const float w = ResultScreenW();
    const float h = ResultScreenH();
    float k = h / 720.0f;
    float dx = 0.0f;
    float dy = 0.0f;
    if (h / w >= 0.5625f) {
        dx = (w - 1280.0f * k) / 2.0f;
    } else {
        k = w / 1280.0f;
        dy = (h - 720.0f * k) / 2.0f;
    }
    float left = 860.0f * k + dx;
    // The design box ends at 860 + 422 = 1282, past the 1280 edge, so this applies even at 16:9:
    // at 1920 x 1080, k is 1.5 and left goes from 1290 to 1287. On a screen narrower than the
    // portrait the next line lets the left edge win.
    if (left > w - 422.0f * k) left = w - 422.0f * k;
    if (left < 0.0f) left = 0.0f;
    // A face of -1 skips the draw call, and a failed call hides all the layers whatever their fade
    // has reached.
    const bool ready = face >= 0 && DrawBushouFaceEx(prims.portrait.data(), face, 0, false, false, true, left,
                                                     300.0f * k + dy, 422.0f * k, 600.0f * k);
    for (CPrimSprt& layerPrim : prims.portrait) layerPrim.SetHidden(!ready);
    QueueControlPrims(&prims);
}

// --- the win still ---

void CResultWinStill::Setup(int officer) {
    ResultSheet(prims.sheet);
    face = ResultFaceOf(officer);
    for (Portrait* p : {&prims.portrait, &prims.flash}) {
        p->SetBox({302.0f, 44.0f}, {676.0f, 676.0f});
        p->colour = WithAlpha(p->colour, 0);
        // Both stay hidden until Draw has obtained the face.
        p->SetHidden(true);
    }
    prims.flash.SetBlendIndex(1);
    const SPrimPoint banner = ResultBannerAt();
    const SPrimPoint bannerSize{kResultBannerWidth, kResultBannerHeight};
    ResultSprite(prims.banner, 1810, banner, bannerSize, false);
    for (CPrimSprt& glow : prims.glows) ResultSprite(glow, 1811, banner, bannerSize, true);

    ResultFadeOf(sheetIn, 0, 10, 0.0f, 0.5f);
    ResultFadeOf(portraitIn, 10, 10, 0.0f, 1.0f);
    ResultScaleOf(portraitGrow, 10, 10, 0.0f, 1.0f, 676.0f, 676.0f);
    // The flash takes over as the portrait reaches full size at 20, swelling from 676 to 1014
    // pixels while it fades.
    ResultFadeOf(flashOut, 20, 20, 1.0f, 0.0f);
    ResultScaleOf(flashGrow, 20, 20, 1.0f, 1.5f, 676.0f, 676.0f);
    ResultFadeOf(bannerIn, 30, 10, 0.0f, 1.0f);
    ResultTrack(bannerGrow, 30, 10);
    bannerGrow.fromX = 4.0f;
    bannerGrow.toX = 1.0f;
    bannerGrow.fromY = 1.0f;
    bannerGrow.toY = 1.0f;
    bannerGrow.baseWidth = kResultBannerWidth;
    bannerGrow.baseHeight = kResultBannerHeight;
    ResultFadeOf(glowOut[0], 40, 30, 1.0f, 0.0f);
    ResultFadeOf(glowOut[1], 40, 30, 1.0f, 0.0f);
    // glowGrow is one index behind the glows: the first glow only fades, so entry 0 belongs to
    // glows[1] and entry 1 to glows[2].
    ResultScaleOf(glowGrow[0], 40, 30, 1.0f, 2.0f, kResultBannerWidth, kResultBannerHeight);
    // These tracks end at 120, the loop length given to their sequence below, so a pass waits 90
    // ticks and pulses during the last 30.
    ResultFadeOf(glowOut[2], 90, 30, 1.0f, 0.0f);
    ResultScaleOf(glowGrow[1], 90, 30, 1.0f, 1.2f, kResultBannerWidth, kResultBannerHeight);

    ResultStart(sequences[0], &prims.sheet, {&sheetIn});
    ResultStart(sequences[1], &prims.portrait, {&portraitIn, &portraitGrow});
    ResultStart(sequences[2], &prims.flash, {&flashOut, &flashGrow});
    ResultStart(sequences[3], &prims.banner, {&bannerIn, &bannerGrow});
    ResultStart(sequences[4], &prims.glows[0], {&glowOut[0]});
    ResultStart(sequences[5], &prims.glows[1], {&glowOut[1], &glowGrow[0]});
    // The third glow keeps pulsing for as long as the player waits.
    ResultStart(sequences[6], &prims.glows[2], {&glowOut[2], &glowGrow[1]}, 120);
    ResultPlace(*this);
}

void CResultWinStill::Draw() {
    bool ready = face >= 0;
    for (Portrait* p : {&prims.portrait, &prims.flash}) {
        if (!ready) break;
        SPrimPoint at;
        SPrimPoint size;
        // The box is read back because the grow tracks change it. The face call gets it by
        // pointer, and the result is stored again. If the portrait fails, the flash is not tried
        // and both are hidden.
        p->GetPosition(&at.x, &at.y);
        p->GetSize(&size.x, &size.y);
        ready = DrawBushouFaceFull(p, face, &at, &size, kResultFaceSlot);
        p->SetBox(at, size);
    }
    prims.portrait.SetHidden(!ready);
    prims.flash.SetHidden(!ready);
    QueueControlPrims(&prims);
}

// --- the win and lose cut-ins ---

void CResultSpeakerCutIn::Update() {
    // The tick starts at 0 and moves by 2, so it meets exactly one of these two values, whether
    // the constant is even or odd, and the line starts once.
    if (tick == kResultLineTick || tick == kResultLineTick + 1) {
        int message = -1;
        voice = PlayOfficerVoiceOver(situation, officer, -1, &message);
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(officer < kResultOfficerLimit ? officer : -1, 0);
        CMessageWin& window = GetMessageWin();
        window.speaker = officer;
        window.UpdateNamePlate();
        // With no message found the window still opens, with empty text.
        window.SetTextOnly(message >= 0 ? GetMessage(static_cast<std::uint32_t>(message)) : "");
        window.OpenMessage(false, false, false);
        lineOpen = true;
    }
    // Past the close tick, activating the message window ends the line and, through running, the
    // whole loop.
    if (tick > kResultCloseTick && lineOpen && GetWindowLayers().activated == &GetMessageWin()) {
        EndLine();
        running = false;
    }
    tick += 2;
}

// May run twice, from Update and again after the loop: lineOpen and voice are reset, so the second
// call does nothing. StopVoice takes a bit mask, so voice 1 becomes 2.
void CResultSpeakerCutIn::EndLine() {
    if (lineOpen) {
        GetMessageWin().CloseMessage(false);
        lineOpen = false;
    }
    if (voice == 0 || voice == 1) StopVoice(1u << static_cast<unsigned>(voice), 100);
    voice = -1;
}

// Blocks until a click, the closed line or a non-zero RunFrame clears running; Update clears it
// from outside this body.
void CResultSpeakerCutIn::Loop(int effectTick, bool win) {
    running = true;
    bool effectsStarted = false;
    // Keeps the effect with the banner, which is anchored to the bottom edge. At height 1080 this
    // is -(360 x 0.0365 x 0.5) = -6.57, or 180 pixels down; at 720 it is 0.
    const float lift = -(ResultScreenH() - 720.0f) * kMatchEffectUnit * 0.5f;
    while (running) {
        GetWindowLayers().UpdateMouse();
        if (tick > kResultClickTick && ResultClicked(tick, 1)) running = false;
        if (!effectsStarted && tick > effectTick) {
            effectsStarted = true;
            StartMatchUiEffect(effects[0], win ? 251 : 253, kMatchResultEffectLayer, false, 0.0f, lift);
            // The win's second effect goes on layer 9, beneath the first on layer 10.
            if (win) StartMatchUiEffect(effects[1], 252, kMatchUiEffectLayer, true, 0.0f, 0.0f);
        }
        if (RunFrame() != 0) running = false;
    }
    // However the run ended, the line does not outlive it.
    EndLine();
    for (SEffectAttachment& e : effects) StopMatchUiEffectAtOnce(e);
}

void CResultWinCutIn::Run(int winner, int kind) {
    tick = 0;
    // A negative id passes this test and plays without a portrait.
    if (winner >= kResultOfficerLimit) return;
    officer = winner;
    situation = kind;
    ResultPlace(*this);
    still.Setup(winner);
    Loop(kResultClickTick, true);
    still.Finish();
    GetWindowLayers().RemoveView(this);
}

void CResultLoseCutIn::Run(int loser, int kind) {
    tick = 0;
    if (loser >= kResultOfficerLimit) return;
    officer = loser;
    situation = kind;
    ResultPlace(*this);
    still.Setup(loser);
    // The effect starts after tick 70, ahead of the portrait's fade at 90.
    Loop(70, false);
    still.Finish();
    GetWindowLayers().RemoveView(this);
}

// --- the even cut-in ---

void CResultEvenCutIn::Run() {
    tick = 0;
    ResultPlace(*this);
    still.Setup();
    running = true;
    while (running) {
        GetWindowLayers().UpdateMouse();
        // Only the double is polled here; real clicks arrive through Input, which clears running.
        if (g_resultClickDouble != nullptr && tick > kResultEvenClickTick && g_resultClickDouble(tick)) running = false;
        if (RunFrame() != 0) running = false;
    }
    still.Finish();
    GetWindowLayers().RemoveView(this);
}

void CResultEvenCutIn::Input() {
    // Either mask ends this cut-in, while the win and lose loop accepts only mask 1.
    if (tick > kResultEvenClickTick && (ResultClicked(tick, 1) || ResultClicked(tick, 2))) running = false;
}

}  // namespace event_match
