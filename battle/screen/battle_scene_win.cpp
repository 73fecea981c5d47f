/*
 * Runs the battle's banners as a modal loop over one window. A request is stored, dispatched by
 * kind to a timeline, and reset once that timeline has returned; until then Update, Draw, Input
 * and EndRun all read the kind from it. BeginRun, RunLoop and EndRun form one run and belong in
 * that order, since BeginRun registers the views and sets the flag that EndRun takes away again.
 * The shared clock decides when the line voice starts, when the start banners hold for it and when
 * the loop ends. A skip travels from Input through the skip flag to RunLoop, and its sound may be
 * left for a later PlayPending.
 */
#include "battle/screen/battle_scene_win.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "app/frame_services.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "battle/battle_records.h"
#include "battle/war_duels.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/bushou.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "sound/officer_voice.h"
#include "sound/game_sound.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/battle_painters.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSceneOfficers = 1300;
constexpr int kSceneSkipSe = 262;
// Clock values, not frames: Update adds 2 a call, so from BeginRun's 0 the hold at 76 comes with
// the 38th step.
constexpr int kSceneVoiceHoldClock = 76;
constexpr int kSceneSkipVoiceClock = 70;
// Tested with >, and the clock moves 0, 2, 4 and so on, so the sound falls at 102, the 51st step.
constexpr int kSceneStartSeClock = 101;
constexpr int kSceneCloseSteps = 16;
constexpr int kSceneSpaceKey = 44;
constexpr int kScenePortraitSlot = 3;

CBattleSceneWin* g_sceneWindow = nullptr;
bool g_scenePresentationActive = false;
SBattleSceneHooks g_sceneHooks;

// The banner voices by the officer's voice kind (0-42).
constexpr std::array<std::int16_t, 43> kSceneVoiceTableA = {
    718,  779,  832,  877,  949,  988,  1030, 1097, 1147, 1189, 1246, 1288, 1330, 1388, 1417,
    1446, 1481, 1511, 783,  1545, 1609, 1641, 1673, 1701, 816,  754,  1577, 1047, 1051, 1101,
    1105, 1203, 792,  819,  1109, 1207, 894,  1737, 1233, 895,  902,  903,  908};
constexpr std::array<std::int16_t, 43> kSceneVoiceTableB = {
    723,  771,  837,  879,  951,  993,  1035, 1089, 1149, 1191, 1251, 1288, 1335, 1372, 1419,
    1459, 1506, 1515, 784,  1541, 1605, 1637, 1675, 1701, 816,  754,  1579, 1048, 1052, 1102,
    1106, 1204, 792,  796,  1110, 1208, 891,  1733, 1234, 928,  900,  904,  908};

// Gives a pointer into the game data, or null outside 0-1299, so the "no officer" id -1 can be
// passed in unchecked.
[[nodiscard]] const CBushou* SceneOfficer(int id) {
    return id >= 0 && id < kSceneOfficers ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr;
}

// The banner voice of the table for the officer: the line message id, and the voice played.
int PlaySceneBannerVoice(const std::array<std::int16_t, 43>& table, int officer, int* message) {
    // Set before the early returns, so a failed lookup still leaves the caller a valid "no line"
    // id instead of an old one.
    if (message != nullptr) *message = kBattleSceneNoLine;
    const CBushou* record = SceneOfficer(officer);
    if (record == nullptr) return -1;
    const int kind = GetBushouVoiceType(record);
    if (kind < 0 || kind >= static_cast<int>(table.size())) return -1;
    const int voice = table[static_cast<std::size_t>(kind)];
    // Voices 717 to 4014 map onto messages 50001 to 53298, just above the "no line" id 50000. For
    // kind 0 table A holds 718, which gives message 50002. A voice outside that range still plays,
    // but without a text.
    if (message != nullptr) *message = voice >= 717 && voice <= 4014 ? voice + 49284 : kBattleSceneNoLine;
    return PlayVoice(voice);
}

void SceneSe(int number) {
    // Once a quit is requested no further effect is started; callers need not test for it.
    if (frame_services::IsQuitRequested()) return;
    (void)PlaySe(number, 1.0f);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The tracks

template <class T>
void SSceneTrack<T>::Alpha(int start, int duration, float from, float to) {
    // A track has room for two alpha items; a third call is dropped without a sign. The sequence
    // receives the address of the array element, so the track must stay where it is while the
    // sequence is in use.
    if (alphas >= static_cast<int>(alpha.size())) return;
    CAnimatorAlpha<T>& a = alpha[static_cast<std::size_t>(alphas++)];
    // Begin resets the counts but not the items, so a reused slot still holds the values of an
    // earlier presentation until it is cleared here.
    a = CAnimatorAlpha<T>{};
    a.startTime = start;
    a.duration = duration;
    a.from = from;
    a.to = to;
    sequence.Append(&a);
}

// One factor for both axes, applied to the given base size. Scale items have their own count, so
// two of them fit beside two alpha and two ScaleWH items.
template <class T>
void SSceneTrack<T>::Scale(int start, int duration, float from, float to, float baseWidth, float baseHeight) {
    if (scales >= static_cast<int>(scale.size())) return;
    CAnimatorScale<T>& a = scale[static_cast<std::size_t>(scales++)];
    a = CAnimatorScale<T>{};
    a.startTime = start;
    a.duration = duration;
    a.from = from;
    a.to = to;
    a.baseWidth = baseWidth;
    a.baseHeight = baseHeight;
    sequence.Append(&a);
}

// Like Scale, but width and height run from and to their own factors, for a prim that stretches
// along one axis.
template <class T>
void SSceneTrack<T>::ScaleWH(int start, int duration, float fromW, float fromH, float toW, float toH, float baseWidth,
                             float baseHeight) {
    if (scalesWH >= static_cast<int>(scaleWH.size())) return;
    CAnimatorScaleWH<T>& a = scaleWH[static_cast<std::size_t>(scalesWH++)];
    a = CAnimatorScaleWH<T>{};
    a.startTime = start;
    a.duration = duration;
    a.fromX = fromW;
    a.fromY = fromH;
    a.toX = toW;
    a.toY = toH;
    a.baseWidth = baseWidth;
    a.baseHeight = baseHeight;
    sequence.Append(&a);
}

// The member templates are defined in this source, so other sources can link them for these two
// prim types and no others; a track over a third type needs its own line here.
template struct SSceneTrack<CPrimSprt>;
template struct SSceneTrack<CPrimFont>;

// ---------------------------------------------------------------------------------------------
// The flag, the hooks and the window's life

bool IsBattlePresentationActive() { return g_scenePresentationActive; }
// A plain flag, not a count: a single clear ends it however often it was set, so runs must not be
// nested.
void SetBattlePresentationActive(bool on) { g_scenePresentationActive = on; }

// Replaces both hooks at once; installing a default-built struct brings back RunFrame and the
// voice manager.
void InstallBattleSceneHooks(const SBattleSceneHooks& hooks) { g_sceneHooks = hooks; }
int RunBattleSceneFrame() { return g_sceneHooks.runFrame != nullptr ? g_sceneHooks.runFrame() : RunFrame(); }
// With no voice manager nothing counts as busy, so neither the hold in HoldsForVoice nor a pending
// skip sound can wait forever.
bool IsBattleSceneVoiceBusy(int channel) {
    if (g_sceneHooks.voiceBusy != nullptr) return g_sceneHooks.voiceBusy(channel);
    return GetActiveVoiceManager() != nullptr && IsVoiceChannelBusy(channel);
}

// The bound 43 has to match the table size. Negative kinds give -1 as well.
int BannerVoiceA(int voiceKind) {
    return voiceKind >= 0 && voiceKind < 43 ? kSceneVoiceTableA[static_cast<std::size_t>(voiceKind)] : -1;
}
int BannerVoiceB(int voiceKind) {
    return voiceKind >= 0 && voiceKind < 43 ? kSceneVoiceTableB[static_cast<std::size_t>(voiceKind)] : -1;
}
// Reduces the handle to success or failure, so a caller of table A cannot wait for the voice;
// table B passes the handle on.
bool PlayBannerVoiceA(int officer, int* message) { return PlaySceneBannerVoice(kSceneVoiceTableA, officer, message) >= 0; }
int PlayBannerVoiceB(int officer, int* message) { return PlaySceneBannerVoice(kSceneVoiceTableB, officer, message); }

CBattleSceneWin* GetBattleSceneWin() { return g_sceneWindow; }
// Repeated calls give the same window. After a failed allocation the pointer stays null, and the
// next call tries again.
CBattleSceneWin* CreateBattleSceneWin() {
    if (g_sceneWindow == nullptr) g_sceneWindow = new (std::nothrow) CBattleSceneWin();
    return g_sceneWindow;
}
void DestroyBattleSceneWin() {
    if (g_sceneWindow == nullptr) return;
    g_sceneWindow->ClearRequest();
    // No layer of the frame keeps the window or its transforms once they are gone.
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&g_sceneWindow->transformEnd);
    layers.RemoveView(g_sceneWindow);
    layers.RemoveView(&g_sceneWindow->transform);
    delete g_sceneWindow;
    g_sceneWindow = nullptr;
}

// The window and both transform views share one layer, because BeginRun relies on their order
// within it.
CBattleSceneWin::CBattleSceneWin() {
    layer = kBattleSceneLayer;
    transform.layer = kBattleSceneLayer;
    transformEnd.layer = kBattleSceneLayer;
    for (CPrimFont* f : {&start.name, &start.line, &banner.name, &banner.line, &victory.name, &victory.line,
                         &defeat.name, &defeat.line}) {
        f->header = 0x8300004u;
        f->alpha = 255;
    }
    victory.middle.header = 0x830000Eu;
    victory.middle.SetMask(512);
    victory.after.header = 0x830000Eu;
    victory.after.SetMask(1024);
    defeat.after.header = 0x830000Eu;
    defeat.after.SetMask(1024);
}

// Takes the views out here too, so that deleting the window by another way than
// DestroyBattleSceneWin leaves no dangling pointer in the layers.
CBattleSceneWin::~CBattleSceneWin() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&transformEnd);
    layers.RemoveView(this);
    layers.RemoveView(&transform);
}

// ---------------------------------------------------------------------------------------------
// Requests

int CBattleSceneWin::RequestPresentation(const SPresentationRequest& r) {
    ClearRequest();
    request = r;
    // For these kinds the call returns after the whole presentation has played. PlayPending has
    // reset the stored request by then, which is why the kind is returned from r.
    if (r.kind == kSceneUnitRouted || r.kind == kSceneChosenStart || r.kind == kSceneReinforcements) PlayPending();
    return r.kind;
}

// Both lists grow together, so the same index in each means the same arrival. They hold plain
// pointers, not ownership, and the units must live until PlayPending empties the lists.
void CBattleSceneWin::AddArrivedUnit(CWarUnit* unit, int side) {
    if (unit == nullptr || unit->record == nullptr || (side != 0 && side != 1)) return;
    const CBushou* leader = SceneOfficer(GetBattleButaiLeader(unit->record));
    if (leader == nullptr) return;
    // The index is the reverse of the side: side 1 is stored at 0 and side 0 at 1. PlayPending
    // undoes this when it passes 1 for list 0 and 0 for list 1.
    const std::size_t s = side == 1 ? 0 : 1;
    arrivedOfficers[s].push_back(leader);
    arrivedUnits[s].emplace_back(unit, side);
}

void CBattleSceneWin::PlayPending() {
    // Delivers the sound that Skip put off in an earlier start presentation, once its voice is
    // over. It stands before the request test, so a call with nothing pending can still play it.
    // If the voice is still busy, the wait survives an early return but is dropped when a new
    // presentation begins.
    if (waitForVoice != 0 && (voiceHandle == -1 || !IsBattleSceneVoiceBusy(voiceHandle))) {
        SceneSe(kSceneSkipSe);
        waitForVoice = 0;
    }
    const int kind = request.kind;
    // Kinds 6 and 8 may come without an officer; any other kind with officer -1 is discarded
    // unplayed. The arrival lists are kept in that case.
    if (kind == -1 || (request.officer == -1 && kind != kScenePlainBanner && kind != kSceneReinforcements)) {
        ClearRequest();
        return;
    }
    CWarField* root = GetWarField();
    // Stays null without a war field; the button steps are then left out, here and at the end.
    CBattleHeaderInfoWin* header = root != nullptr ? &root->headerWin : nullptr;
    if (header != nullptr) {
        header->speedButtonsEnabled = 0;
        header->otherButtonsEnabled = 0;
    }
    skip = 0;
    quitSeen = 0;
    waitForVoice = 0;
    voiceHandle = -1;
    switch (kind) {
    case kSceneBattleStart:
    case kSceneChosenStart: PlayBattleStartPresentation(); break;
    case kSceneVictory: PlayVictoryPresentation(); break;
    case kSceneDefeat: PlayDefeatPresentation(); break;
    case kSceneUnitRouted: PlayUnitRoutedPresentation(); break;
    case kSceneCampBanner: PlayOfficerBanner(732); break;
    case kSceneGateBanner: PlayOfficerBanner(730); break;
    case kScenePlainBanner: PlayPlainBanner(); break;
    case kSceneReinforcements:
        // Side 1 goes first. With arrivals on both sides its banner is the one played, and both
        // lists are emptied below.
        if (!arrivedOfficers[0].empty()) {
            PlayReinforcementPresentation(1);
        } else if (!arrivedOfficers[1].empty()) {
            PlayReinforcementPresentation(0);
        }
        break;
    default: break;
    }
    // Done after any kind, not just reinforcements, so arrivals noted before another presentation
    // do not carry over to a later one.
    for (auto& list : arrivedOfficers) list.clear();
    for (auto& list : arrivedUnits) list.clear();
    ClearRequest();
    if (header != nullptr) {
        header->otherButtonsEnabled = 1;
        // Applies the header's current speed code again before its speed buttons are turned back
        // on.
        header->SetSpeedMode(header->speedCode);
        header->speedButtonsEnabled = 1;
    }
}

// ---------------------------------------------------------------------------------------------
// The common run

void CBattleSceneWin::BeginRun(int voiceAt, bool withOfficer) {
    SetBattlePresentationActive(true);
    ResetWarFieldWindows(GetWarField());
    // EndRun repeats this test of the kind to undo the hiding, so request.kind must not change
    // during the run.
    const int kind = request.kind;
    if (kind == kSceneBattleStart || kind == kScenePlainBanner || kind == kSceneChosenStart) BeginBattleLayerHide(false, false);
    clock = 0;
    voiceStarted = 0;
    se262Played = 0;
    // A clock value: the voice starts at the first step that reaches it, so 25 would mean clock
    // 26.
    voiceTime = voiceAt;
    SetActive(true);
    CWindowLayerSet& layers = GetWindowLayers();
    // The order matters: the window has to sit between the view that sets the transform and the
    // one that resets it, so that the fold applies to it and not to later views.
    layers.AddView(&transform);
    layers.AddView(this);
    layers.AddView(&transformEnd);
    if (withOfficer && request.officer >= 0 && request.officer < kSceneOfficers) {
        face = GetBushouKaoIdById(static_cast<std::uint32_t>(request.officer), 0);
    } else {
        face = -1;
    }
}

void CBattleSceneWin::RunLoop(int end, void (*beforeFrame)(CBattleSceneWin&)) {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        if (beforeFrame != nullptr) beforeFrame(*this);
        layers.UpdateMouse();
        // Read before the frame moves the clock, so the end state still gets a frame of its own.
        // With end 10 and one Update a frame, the reads are 0, 2, 4, 6, 8, 10: six frames.
        const int read = clock;
        // A quit leaves at once, without waiting for a fold; quitSeen tells the code after the
        // loop why it ended.
        if (RunBattleSceneFrame() != 0) {
            quitSeen = 1;
            break;
        }
        // After a skip the loop goes on until the closing transform has run its steps. This is
        // measured by the transform's own counter because the clock may be standing for the voice.
        const bool folding = transform.kind != CCmnSetVSTrans2D::kNone && transform.counter < transform.duration;
        if (read >= end) break;
        if (skip != 0 && !folding) break;
    }
}

void CBattleSceneWin::EndRun() {
    // Clears the fold a skip left behind; otherwise the next run would begin with a closed window.
    ResetControlTransform(transform);
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&transformEnd);
    layers.RemoveView(this);
    layers.RemoveView(&transform);
    SetActive(false);
    const int kind = request.kind;
    if (kind == kSceneBattleStart || kind == kScenePlainBanner || kind == kSceneChosenStart) EndBattleLayerHide(false);
    SetBattlePresentationActive(false);
}

// ---------------------------------------------------------------------------------------------
// Per frame

bool CBattleSceneWin::HoldsForVoice() const {
    const int kind = request.kind;
    if (kind != kSceneBattleStart && kind != kSceneChosenStart) return false;
    return clock >= kSceneVoiceHoldClock && voiceHandle != -1 && IsBattleSceneVoiceBusy(voiceHandle);
}

void CBattleSceneWin::StepTracks() {
    s0.sequence.Step();
    s1.sequence.Step();
    s2.sequence.Step();
    for (SSpriteTrack& t : s3) t.sequence.Step();
    for (SSpriteTrack* t : {&s4, &s5, &s6, &s7, &s8, &s9}) t->sequence.Step();
    s10.sequence.Step();
    s11.sequence.Step();
}

void CBattleSceneWin::StartLineVoice() {
    const int kind = request.kind;
    const int officer = request.officer;
    switch (kind) {
    case kSceneBattleStart: voiceHandle = PlayOfficerVoice(6, officer, -1, &lineMessage); break;
    case kSceneVictory:
    case kSceneDefeat:
        // Returns with voiceStarted still 0, so Update calls again at each step and the voice
        // begins once the title phase has given way to phase 1.
        if (phase != 1) return;
        voiceHandle = PlayOfficerVoice(14, officer, -1, &lineMessage);
        break;
    case kSceneUnitRouted: voiceHandle = PlayOfficerVoice(11, officer, -1, &lineMessage); break;
    // The handle is not kept, so voiceHandle remains at the -1 set by PlayPending.
    case kSceneCampBanner: (void)PlayBannerVoiceA(officer, &lineMessage); break;
    case kSceneGateBanner: voiceHandle = PlayOfficerVoice(15, officer, -1, &lineMessage); break;
    case kSceneChosenStart:
    case kSceneReinforcements: voiceHandle = PlayBannerVoiceB(officer, &lineMessage); break;
    default: return;
    }
    if (lineMessage < 0) lineMessage = kBattleSceneNoLine;
    // Set even when no voice could be played, so a failure is not tried again at each step.
    voiceStarted = 1;
}

void CBattleSceneWin::Update() {
    if (HoldsForVoice()) return;
    clock += 2;
    StepTracks();
    if (voiceStarted == 0 && clock >= voiceTime) StartLineVoice();
}

// Later calls do nothing, so a second click cannot restart the fold or repeat the sound.
void CBattleSceneWin::Skip() {
    if (skip != 0) return;
    skip = 1;
    const int kind = request.kind;
    if (kind == kSceneBattleStart || kind == kSceneChosenStart) {
        // From clock 70 on, the sound is left to PlayPending, which plays it after the voice;
        // earlier it sounds right away. Kinds other than the two starts skip silently.
        if (clock >= kSceneSkipVoiceClock) {
            waitForVoice = 1;
        } else {
            SceneSe(kSceneSkipSe);
        }
    }
    transform.Start(CCmnSetVSTrans2D::kClose, kSceneCloseSteps, 1.0f, 0.0f, SPrimPoint{0.0f, 0.0f}, 0);
}

// Without a mouse state the key alone can skip.
void CBattleSceneWin::Input() {
    if (skip != 0) return;
    const CMouseState* mouse = FindMouseState();
    const bool click = mouse != nullptr && mouse->IsClick(1);
    if (click || IsPadKeyPressed(kSceneSpaceKey)) Skip();
}

// ---------------------------------------------------------------------------------------------
// Drawing

SSceneRect CBattleSceneWin::MapPortraitRect(float x, float y, float w, float h, int screenW, int screenH) {
    const float sw = static_cast<float>(screenW);
    const float sh = static_cast<float>(screenH);
    float scale = 1.0f;
    float ox = 0.0f;
    float oy = 0.0f;
    // 0.5625 is 720 / 1280. The larger of the two scales is taken, so the 1280 x 720 area covers
    // the screen and the surplus is split between both sides. At 1600 x 1200 the scale is 1.667
    // and ox is -266.7; at 2560 x 1080 the scale is 2 and oy is -180.
    if (sh / sw >= 0.5625f) {
        scale = sh / 720.0f;
        ox = (sw - 1280.0f * scale) / 2.0f;
    } else {
        scale = sw / 1280.0f;
        oy = (sh - 720.0f * scale) / 2.0f;
    }
    SSceneRect r{x * scale + ox, y * scale + oy, w * scale, h * scale};
    // Pushes the portrait back inside the left or right edge. Even at 1280 x 720 the right one
    // needs it: 860 + 422 = 1282, so x becomes 858. The vertical position is left alone, so a
    // portrait may run off the bottom, as 300 + 600 = 900 does there.
    if (r.x < 0.0f) {
        r.x = 0.0f;
    } else if (r.x + r.w > sw) {
        r.x = sw - r.w;
    }
    return r;
}

namespace {

void LaySceneText(CPrimFont* prim, const char* text, float x, float y, bool centred, float spacing) {
    CTextLayout* layout = GetTextLayout();
    // Sets the count to 0 so that the text laid in an earlier frame is not drawn again.
    if (layout == nullptr || text == nullptr || text[0] == '\0') {
        prim->count = 0;
        return;
    }
    layout->Init(x, y, 24.0f, 24.0f, 9, 18);
    layout->lineSpacing = spacing;
    if (centred) layout->anchor = kAnchorTopCentre;
    (void)layout->Draw(prim, text, 0.0f);
}

// Takes a group as one block of bytes from its first member. The dimmer must therefore stay first
// in each group struct, and nothing but prims may be put into one. With no context or a full range
// list the group is left out for that frame.
void QueueScenePrims(CPrim* first, std::size_t bytes) {
    if (g_Prim2DContext == nullptr || g_Prim2DContext->RangeCount() >= kDrawListMaxRanges) return;
    g_Prim2DContext->QueuePrims(first, bytes, kDrawKeyDefault);
}

}  // namespace

// The anchor is the plate's corner. On a 1280 x 720 screen the callers pass 170, 549, which
// centres the name on x 329 and starts the line at x 400, both at y 570. An officer outside 0-1299
// gets an empty name.
void CBattleSceneWin::DrawTexts(CPrimFont* name, CPrimFont* line, float anchorX, float anchorY) {
    const int officer = request.officer >= 0 && request.officer < kSceneOfficers ? request.officer : -1;
    LaySceneText(name, officer >= 0 ? GetBushouName(officer) : "", anchorX + 159.0f, anchorY + 21.0f, true, 0.0f);
    CMessageManager& messages = GetMessageManager();
    // The officer argument must be in place before GetMessage is called, and arguments set by
    // other messages must be gone.
    messages.ClearArgs();
    messages.SetBushouArg(officer, 0);
    LaySceneText(line, GetMessage(static_cast<std::uint32_t>(lineMessage)), anchorX + 230.0f, anchorY + 21.0f, false,
                 6.0f);
}

// Reads position and size back from the prims at each draw, so the face follows whatever the
// animation has done to them.
void CBattleSceneWin::DrawDisc(CPrimSprt* disc, CPrimSprt* flash) {
    SPrimPoint discAt;
    SPrimPoint discSize;
    disc->GetPosition(&discAt.x, &discAt.y);
    disc->GetSize(&discSize.x, &discSize.y);
    SPrimPoint flashAt;
    SPrimPoint flashSize;
    flash->GetPosition(&flashAt.x, &flashAt.y);
    flash->GetSize(&flashSize.x, &flashSize.y);
    // If the disc's face fails, the flash is not tried and both are hidden, so no half-drawn pair
    // appears.
    const bool drawn = DrawBushouFaceFull(disc, face, &discAt, &discSize, kScenePortraitSlot) &&
                       DrawBushouFaceFull(flash, face, &flashAt, &flashSize, kScenePortraitSlot);
    disc->SetHidden(!drawn);
    flash->SetHidden(!drawn);
}

void CBattleSceneWin::DrawStart() {
    DrawDisc(&start.disc, &start.flash);
    const float ax = static_cast<float>((GetScreenWidth() - 940) / 2);
    const float ay = static_cast<float>(GetScreenHeight() - 171);
    DrawTexts(&start.name, &start.line, ax, ay);
    // BeginRun clears the mark, so the sound plays once a run. A voice hold delays it too, as the
    // clock then stands at 76.
    if (se262Played == 0 && clock > kSceneStartSeClock) {
        se262Played = 1;
        SceneSe(kSceneSkipSe);
    }
}

// Side 1 stands at the left edge, any other value at the right. The defeat scene passes 0 and so
// uses the right.
void CBattleSceneWin::DrawSpeakingPortrait(std::array<CPrimSprt, 3>& layers, int sideFlag) {
    const SSceneRect r = MapPortraitRect(sideFlag == 1 ? 0.0f : 860.0f, 300.0f, 422.0f, 600.0f, GetScreenWidth(),
                                         GetScreenHeight());
    // The presentation's own cache slot: slot 0 belongs to the message window's speaker, which
    // would take it back every frame. The layers are drawn plain: with the speaker's blend the
    // portrait does not show over the battle field at all.
    const bool drawn = DrawBushouFaceEx(layers.data(), face, kScenePortraitSlot, false, true, true, r.x, r.y, r.w, r.h);
    for (CPrimSprt& p : layers) p.SetHidden(!drawn);
}

// Prims are filled first and queued last, so the queued range carries this frame's texts and
// faces.
void CBattleSceneWin::Draw() {
    const float ax = static_cast<float>((GetScreenWidth() - 940) / 2);
    const float ay = static_cast<float>(GetScreenHeight() - 171);
    switch (request.kind) {
    case kSceneBattleStart:
    case kSceneChosenStart:
        DrawStart();
        QueueScenePrims(&start.dimmer, sizeof start);
        break;
    case kSceneUnitRouted:
    case kSceneCampBanner:
    case kSceneGateBanner:
    case kSceneReinforcements:
        DrawSpeakingPortrait(banner.portrait, request.side);
        DrawTexts(&banner.name, &banner.line, ax, ay);
        QueueScenePrims(&banner.dimmer, sizeof banner);
        break;
    case kSceneVictory:
    case kSceneDefeat:
        // Phase 0 is the result title, shared by victory and defeat; phase 1 is the scene of its
        // own. In any other phase nothing is queued.
        if (phase == 0) {
            QueueScenePrims(&title.dimmer, sizeof title);
        } else if (phase == 1 && request.kind == kSceneVictory) {
            DrawDisc(&victory.disc, &victory.flash);
            DrawTexts(&victory.name, &victory.line, ax, ay);
            QueueScenePrims(&victory.dimmer, sizeof victory);
        } else if (phase == 1) {
            DrawSpeakingPortrait(defeat.portrait, 0);
            DrawTexts(&defeat.name, &defeat.line, ax, ay);
            QueueScenePrims(&defeat.dimmer, sizeof defeat);
        }
        break;
    case kScenePlainBanner: QueueScenePrims(&plain.dimmer, sizeof plain); break;
    default: break;
    }
}
