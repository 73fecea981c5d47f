/*
 * Plays a tactic's cut-in as one blocking call. Run swings the camera to the unit, shows
 * portraits, name plate, effects and sounds, tears them down and moves the camera back, running
 * the battle scene frame by frame meanwhile. The cut-in's clock, advanced in Update, times the
 * events, and Run only watches for its end. The portraits move by animation sequences that Setup
 * builds and Update steps. A quit ends the loops early but still passes through the teardown.
 */
#include "battle/screen/tactic_cut_in.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/frame_services.h"
#include "battle/ai/unit_contacts.h"
#include "battle/tactic_fields.h"
#include "battle/unit_passes.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/environment.h"
#include "data/game.h"
#include "data/tactics.h"
#include "engine/system/math_types.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "ui/toolkit/input_state.h"
#include "rules/bushou_getters.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/battle_painters.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kCutInOfficers = 1300;
// Counted in clock ticks, two to an Update, so the cut-in lasts 90 updates unless it is skipped.
constexpr int kCutInEnd = 180;
constexpr int kCutInLayer = 16;
constexpr int kCutInFilterLayer = 15;
// Must agree with the tenths in Run: ten steps of one tenth cover the whole way.
constexpr int kCutInCameraSteps = 10;
constexpr int kCutInWaitFrames = 50;
constexpr float kCutInUnitEffectHeight = 300.0f;
// Both portraits can be on screen together, so each has a picture slot of its own.
constexpr int kCutInPortraitSlot = 3;
constexpr int kCutInAssistSlot = 4;

// Set and cleared only by Run, around the whole sequence including both camera moves.
bool g_cutInActive = false;

// The sound effects of the cut-in: number, start, and when it plays (0 always, 1 without an
// assist, 2 with one).
struct SCutInSound {
    int number;
    int start;
    int when;
};
constexpr std::array<SCutInSound, 8> kCutInSounds = {{
    {257, 0, 1}, {258, 0, 2}, {268, 0, 0}, {269, 15, 0}, {270, 30, 0}, {271, 5, 2}, {272, 10, 2}, {273, 20, 2},
}};

void CutInQueue(CPrim* first, std::size_t bytes) {
    // Without a drawing context, or with its range list full, the prims are skipped for this
    // frame.
    if (g_Prim2DContext == nullptr || g_Prim2DContext->RangeCount() >= kDrawListMaxRanges) return;
    g_Prim2DContext->QueuePrims(first, bytes, kDrawKeyDefault);
}

// One tenth of the way a frame, for the camera's approach and return.
struct SCutInCameraSteps {
    vhgl::S_VECTOR4 target{};
    vhgl::S_VECTOR4 eye{};
    float fov = 0.0f;
};

// The sign is 1 on the approach and -1 on the return. The same steps are added and taken away, so
// equal numbers of both bring the view back to where it began.
void CutInMoveCamera(const SCutInCameraSteps& s, float sign) {
    CView& view = GetMainView();
    view.target.x += s.target.x * sign;
    view.target.y += s.target.y * sign;
    view.target.z += s.target.z * sign;
    view.eye.x += s.eye.x * sign;
    view.eye.y += s.eye.y * sign;
    view.eye.z += s.eye.z * sign;
    view.fovDegrees += s.fov * sign;
    view.UpdateMatrices();
}

}  // namespace

bool IsTacticCutInActive() { return g_cutInActive; }

bool AreTacticCutInsOff() { return GetEnvironment().playConfig[CEnvironment::kTacticCutInsOff] != 0; }

// Effects 0 and 1 are the same for every tactic, 2 and 3 are started only with an assist. Number 3
// depends on the tactic's class: class 2 gives 119, and a class outside 1 to 3 gives -1, which
// callers take as no effect.
int GetTacticCutInEffect(int n, int tactic) {
    if (tactic < 0 || tactic >= CTactics::kCount) return -1;
    switch (n) {
    case 0: return 99;
    case 1: return 100;
    case 2: return 117;
    case 3: {
        const int c = tactic_field::GetByte(GetGameData().tactics[static_cast<std::size_t>(tactic)], tactic_field::kEffectClass);
        return c >= 1 && c <= 3 ? 117 + c : -1;
    }
    default: return -1;
    }
}

// ---------------------------------------------------------------------------------------------
// The name plate

CBattleTacticsName::CBattleTacticsName() {
    layer = kCutInLayer;
    text.header = 0x8300004u;
    text.alpha = 255;
    SetVisible(false);
}

// A tactic out of range leaves the name empty, but the plate itself is still shown.
void CBattleTacticsName::Setup(int t) {
    clock = 0;
    fading = 0;
    SetName(t >= 0 && t < CTactics::kCount ? GetGameData().tactics[static_cast<std::size_t>(t)].GetName() : nullptr);
    SetVisible(true);
}

void CBattleTacticsName::SetName(const char* source) {
    name[0] = '\0';
    // A name too long for the plate is cut on a whole character.
    if (source != nullptr) (void)CopyBig5Text(name, sizeof name, source, sizeof name - 1);
}

void CBattleTacticsName::Update() { clock += 2; }

// Fading in, clock 10 gives 80 and clock 32 reaches the cap of 255. Fading out, clock 28 gives 31,
// and from 30 on the result is 0; without that limit clock 32 would give -1, which turns into 255
// in the text's alpha byte.
int CBattleTacticsName::Alpha() const {
    if (fading != 0) return clock >= 30 ? 0 : 255 - 8 * clock;
    return std::min(8 * clock, 255);
}

void CBattleTacticsName::Draw() {
    if (!IsVisible()) return;
    const int a = Alpha();
    SetBattleSerifuPlate(&plate, {340.0f, 560.0f}, 600.0f, 1);
    // Applied after the painter has run, so nothing it does to the colour can undo the fade.
    plate.colour = WithAlpha(plate.colour, static_cast<std::uint32_t>(a));
    text.alpha = static_cast<std::uint8_t>(a);
    if (CTextLayout* layout = GetTextLayout(); layout != nullptr && name[0] != '\0') {
        layout->Init(640.0f, 590.0f, 32.0f, 32.0f, 7, 18);
        layout->anchor = kAnchorTopCentre;
        (void)layout->Draw(&text, name, 0.0f);
    }
    // The range runs from plate to the end of mark, so these members and those between them must
    // stay together in this order in the class.
    CutInQueue(&plate, reinterpret_cast<std::byte*>(&mark + 1) - reinterpret_cast<std::byte*>(&plate));
}

// ---------------------------------------------------------------------------------------------
// The acting officer's portrait

CBattleTacticsBushouStill::CBattleTacticsBushouStill() {
    layer = kCutInLayer;
    before.SetMask(256);
    middle.SetMask(512);
}

void CBattleTacticsBushouStill::Setup(int officer, const SPrimPoint& position) {
    face = officer >= 0 && officer < kCutInOfficers ? GetBushouKaoIdById(static_cast<std::uint32_t>(officer), 0) : -1;
    // Portrait and flash share one box and start fully transparent, so neither shows before its
    // track gives it an alpha.
    for (CPrimSprt* p : {static_cast<CPrimSprt*>(&portrait), static_cast<CPrimSprt*>(&flash)}) {
        p->SetBox(position, {676.0f, 676.0f});
        p->colour = WithAlpha(p->colour, 0);
        p->SetHidden(false);
    }
    portraitTrack.Begin(&portrait);
    // The portrait fades in while growing from half to full size over 0 to 10, wiggles from 10 to
    // 170, then fades out while growing to one and a half times its size, ending at 180.
    portraitTrack.Alpha(0, 10, 0.0f, 1.0f);
    portraitTrack.Scale(0, 10, 0.5f, 1.0f, 676.0f, 676.0f);
    // A fresh value drops the state of an earlier run. The sequence is given the member's address,
    // so the member must stay in place while the sequence uses it.
    wiggle = CAnimatorWiggle<CPrimFrame<CPrimSprt>>{};
    wiggle.startTime = 10;
    wiggle.duration = 160;
    wiggle.factor = 1.0f;
    wiggle.amplitude = 5.0f;
    portraitTrack.sequence.Append(&wiggle);
    portraitTrack.Alpha(170, 10, 1.0f, 0.0f);
    portraitTrack.Scale(170, 10, 1.0f, 1.5f, 676.0f, 676.0f);
    portraitTrack.Play();
    // The flash bursts out of the portrait as it reaches full size: from 10 it grows to three
    // times the size by 30, but it has faded away by 20.
    flashTrack.Begin(&flash);
    flashTrack.Alpha(10, 10, 1.0f, 0.0f);
    flashTrack.Scale(10, 20, 1.0f, 3.0f, 676.0f, 676.0f);
    flashTrack.Play();
    GetWindowLayers().AddView(this);
}

// Counterpart of Setup: the sequences let go of their animators and the layer set no longer refers
// to this view.
void CBattleTacticsBushouStill::Close() {
    portraitTrack.sequence.Clear();
    flashTrack.sequence.Clear();
    GetWindowLayers().RemoveView(this);
}

void CBattleTacticsBushouStill::Update() {
    portraitTrack.sequence.Step();
    flashTrack.sequence.Step();
}

void CBattleTacticsBushouStill::Draw() {
    SPrimPoint at;
    SPrimPoint size;
    // The animations act on the sprites, so the current place and size are read back from them and
    // handed to the face painter.
    portrait.GetPosition(&at.x, &at.y);
    portrait.GetSize(&size.x, &size.y);
    SPrimPoint flashAt;
    SPrimPoint flashSize;
    flash.GetPosition(&flashAt.x, &flashAt.y);
    flash.GetSize(&flashSize.x, &flashSize.y);
    // If either picture cannot be drawn, nothing is queued, not even the mask prims around them.
    if (!DrawBushouFaceFull(&portrait, face, &at, &size, kCutInPortraitSlot) ||
        !DrawBushouFaceFull(&flash, face, &flashAt, &flashSize, kCutInPortraitSlot))
        return;
    // Everything from before to middle goes out as one block, which makes the order of these
    // members in the class part of the drawing.
    CutInQueue(&before, reinterpret_cast<std::byte*>(&middle + 1) - reinterpret_cast<std::byte*>(&before));
}

// ---------------------------------------------------------------------------------------------
// The assisting officer's portrait

CBattleTacticsBushouAssistStill::CBattleTacticsBushouAssistStill() {
    layer = kCutInLayer;
    after.SetMask(1024);
}

// Has no Close to match it: Run itself clears the sequence and removes the view.
void CBattleTacticsBushouAssistStill::Setup(int officer) {
    face = officer >= 0 && officer < kCutInOfficers ? GetBushouKaoIdById(static_cast<std::uint32_t>(officer), 0) : -1;
    portrait.SetBox({0.0f, 0.0f}, {430.0f, 430.0f});
    portrait.colour = WithAlpha(portrait.colour, 0);
    portrait.SetHidden(false);
    sequence.Reset(&portrait);
    // Both helpers start from a new animator, so no progress from an earlier Setup is left in it.
    const auto setAlpha = [](CAnimatorAlpha<CPrimSprt>& a, int s, int d, float from, float to) {
        a = CAnimatorAlpha<CPrimSprt>{};
        a.startTime = s;
        a.duration = d;
        a.from = from;
        a.to = to;
    };
    const auto setSlide = [](CAnimatorPos<CPrimSprt>& a, int s, int d, float fromX, float toX) {
        a = CAnimatorPos<CPrimSprt>{};
        a.startTime = s;
        a.duration = d;
        a.fromX = fromX;
        a.toX = toX;
        a.fromY = 535.0f;
        a.toY = 535.0f;
    };
    setAlpha(alpha[0], 0, 18, 0.0f, 1.0f);
    setAlpha(alpha[1], 164, 16, 1.0f, 0.0f);
    // The portrait rushes in from x 210 to 985 within 18 ticks, then drifts on to 1017 until 136,
    // always at y 535. The fade-out begins later, at 164.
    setSlide(slide[0], 0, 18, 210.0f, 985.0f);
    setSlide(slide[1], 18, 118, 985.0f, 1017.0f);
    sequence.Append(&alpha[0]);
    sequence.Append(&alpha[1]);
    sequence.Append(&slide[0]);
    sequence.Append(&slide[1]);
    // Started only once all four animators are in place.
    sequence.running = 1;
    GetWindowLayers().AddView(this);
}

void CBattleTacticsBushouAssistStill::Update() { sequence.Step(); }

void CBattleTacticsBushouAssistStill::Draw() {
    SPrimPoint at;
    SPrimPoint size;
    portrait.GetPosition(&at.x, &at.y);
    portrait.GetSize(&size.x, &size.y);
    if (!DrawBushouFaceFull(&portrait, face, &at, &size, kCutInAssistSlot)) return;
    CutInQueue(&portrait, reinterpret_cast<std::byte*>(&after + 1) - reinterpret_cast<std::byte*>(&portrait));
}

// ---------------------------------------------------------------------------------------------
// The cut-in

CBattleTacticsCutIn::CBattleTacticsCutIn() {
    layer = kCutInLayer;
    transform.layer = kCutInLayer;
    transformEnd.layer = kCutInLayer;
}

// The layer set holds plain pointers to this object and its parts, so each must be gone from it
// before the memory is. Run removes them as well; this covers the end of the object's life in any
// case.
CBattleTacticsCutIn::~CBattleTacticsCutIn() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CCmnControl* c : std::initializer_list<CCmnControl*>{&namePlate, &still, &assist, &transformEnd, &transform, this})
        layers.RemoveView(c);
}

// While the camera swings the clock is still 0, so a click only sets the request that ends the
// wait. Once the clock runs, a click also moves it to the end and Run's loop finishes.
void CBattleTacticsCutIn::TakeClick() {
    if (skipAllowed == 0) return;
    skipRequested = 1;
    if (clock != 0) clock = kCutInEnd;
}

void CBattleTacticsCutIn::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && (mouse->IsClick(1) || mouse->IsClick(2))) TakeClick();
}

void CBattleTacticsCutIn::Update() {
    // Frames run during the camera moves pass through here too; the clock must not advance until
    // Run sets playing.
    if (playing == 0) return;
    for (const SCutInSound& s : kCutInSounds) {
        // The clock goes up in twos, so a window two ticks wide catches each start exactly once,
        // odd ones too: start 15 is missed at 14, hit at 16 and over at 18.
        if (clock < s.start || clock >= s.start + 2) continue;
        if (s.when == 1 && hasAssist != 0) continue;
        if (s.when == 2 && hasAssist == 0) continue;
        if (!frame_services::IsQuitRequested()) (void)PlaySe(s.number, 1.0f);
    }
    const auto startEffect = [this](int n, int effectLayer) {
        const int kind = GetTacticCutInEffect(n, tactic);
        if (kind < 0) return;
        startedEffects[static_cast<std::size_t>(n)] = kind;
        CRenderManager* manager = GetRenderManager();
        if (manager == nullptr) return;
        // The effect's handle is kept in the member array so that Run's teardown can fade it out.
        CEffectSlot** handle = &effects[static_cast<std::size_t>(n)];
        (void)manager->PlayEffectAt(kind, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 1.0f, 1.0f, handle, effectLayer);
        if (n == 2 && *handle != nullptr) {
            (*handle)->overrideA = 12.9f;
            (*handle)->overrideAOn = true;
            (*handle)->overrideB = -7.9f;
            (*handle)->overrideBOn = true;
        }
    };
    // These events test for one exact clock value, so the numbers must be even. A skip to the end
    // passes over those still to come.
    if (clock == 10) namePlate.Setup(tactic);
    if (hasAssist != 0 && clock == 2) startEffect(2, 9);
    if (hasAssist != 0 && clock == 22) startEffect(3, 10);
    if (clock == 140) {
        // Alpha counts the fade-out from zero, so the plate's clock is rewound together with
        // setting the flag.
        namePlate.clock = 0;
        namePlate.fading = 1;
    }
    // Closing takes 20 ticks from 160, which brings it to 180, the end of the cut-in.
    if (clock == 160) transform.Start(CCmnSetVSTrans2D::kClose, 20, 1.0f, 0.0f, SPrimPoint{0.0f, 0.0f}, 0);
    clock += 2;
}

void CBattleTacticsCutIn::Run(int unitIndex, int officer, int tacticId, int assistOfficer) {
    hasAssist = assistOfficer >= 0 && assistOfficer < kCutInOfficers ? 1 : 0;
    skipAllowed = 0;
    skipRequested = 0;
    playing = 0;
    clock = 0;
    SetActive(true);
    CWindowLayerSet& layers = GetWindowLayers();
    layers.AddView(this);
    // From here on no path returns early, so both flags are cleared and the view module is left
    // again at the bottom, after a quit as well.
    g_cutInActive = true;
    SetBattlePresentationActive(true);
    ResetWarFieldWindows(GetWarField());
    EnterSceneViewModule(kViewModuleCutIn);
    tactic = tacticId;
    bool quit = false;
    // Runs one whole scene frame and returns false once quit has been asked; quit is never reset,
    // so the loops after it stop as well.
    const auto frame = [&quit]() {
        GetWindowLayers().UpdateMouse();
        if (RunBattleSceneFrame() != 0) quit = true;
        return !quit;
    };

    // The camera swings half-way to the unit, waits, and completes the move.
    SCutInCameraSteps steps;
    // Without a unit there is no camera move either way, and the cut-in starts at once.
    CWarUnit* unit = unitIndex >= 0 ? FindWarUnitByIndex(unitIndex) : nullptr;
    if (unit != nullptr) {
        float p[4] = {};
        GetWarUnitPosition(unit, p);
        AddWarMinimapMarker(p[0], p[1], p[2]);
        const CView& view = GetMainView();
        // A tenth of the way per step: a target 500 short in x moves 50 a step, 250 before the
        // wait and 250 after it.
        steps.target = {(p[0] - view.target.x) * 0.1f, (p[1] - view.target.y) * 0.1f, (p[2] - view.target.z) * 0.1f, 0.0f};
        float dx = view.eye.x - view.target.x;
        float dy = view.eye.y - view.target.y;
        float dz = view.eye.z - view.target.z;
        const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
        // Eye and target in the same spot give no direction; zeros avoid the division, and the eye
        // then heads for the unit's own position.
        if (std::fabs(length) <= 1.19e-5f) {
            dx = dy = dz = 0.0f;
        } else {
            dx /= length;
            dy /= length;
            dz /= length;
        }
        // The eye keeps its present viewing direction and ends 600 from the unit.
        steps.eye = {(p[0] + 600.0f * dx - view.eye.x) * 0.1f, (p[1] + 600.0f * dy - view.eye.y) * 0.1f,
                     (p[2] + 600.0f * dz - view.eye.z) * 0.1f, 0.0f};
        steps.fov = (62.0f - view.fovDegrees) / 10.0f;
        const CWarUnit* player = FindPlayerWarUnit();
        // Without a player unit, side 0 counts as the player's own.
        const bool ours = player != nullptr ? player->side == unit->side : unit->side == 0;
        const int unitEffect = ours ? 215 : 216;
        if (CWarEffectSlots* slots = GetWarEffectSlots())
            slots->StartUnitEffectDir(unitEffect, unit, 1.0f, {std::sin(unit->facing), 0.0f, std::cos(unit->facing), 0.0f},
                                      kCutInUnitEffectHeight);
        for (int i = 0; i < kCutInCameraSteps / 2 && frame(); ++i) {
            CutInMoveCamera(steps, 1.0f);
            ++approachFrames;
        }
        AddWarMinimapMarker(p[0], p[1], p[2]);
        // Clicks count only from here; during the first half of the swing TakeClick ignores them.
        skipAllowed = 1;
        // A skip cuts only this wait. The second half still runs, so the camera takes all ten
        // steps unless quit comes.
        for (int i = 0; i < kCutInWaitFrames && !quit && skipRequested == 0 && frame(); ++i) ++approachFrames;
        for (int i = 0; i < kCutInCameraSteps / 2 && !quit && frame(); ++i) {
            CutInMoveCamera(steps, 1.0f);
            ++approachFrames;
        }
        // The camera has arrived: the mark on the unit fades.
        if (CWarEffectSlots* slots = GetWarEffectSlots()) slots->StopUnitEffect(unitEffect, unit, true);
    }

    // The cut-in itself; nothing of it starts (no voice, no effect) once quit was asked during
    // the swing.
    if (!quit) {
        playing = 1;
        skipAllowed = 1;
        transform.layer = kCutInLayer;
        layers.AddView(&transform);
        filter.Show(4, kCutInFilterLayer);
        filter.Hide();
        layers.AddView(&transformEnd);
        still.Setup(officer, {302.0f, 44.0f});
        if (hasAssist != 0) assist.Setup(assistOfficer);
        layers.AddView(&namePlate);
        // The range test guards the table access; a voice kind outside 0 to 5 leaves the officer
        // silent.
        if (tacticId >= 0 && tacticId < CTactics::kCount) {
            const CTactics& t = GetGameData().tactics[static_cast<std::size_t>(tacticId)];
            const int voice = tactic_field::GetSigned(t, tactic_field::kVoiceKind);
            if (voice >= 0 && voice <= 5) (void)PlayOfficerVoiceBeside(voice, officer, -1);
        }
        if (CWarField* root = GetWarField()) root->cutInShowing = 1;
        filter.Show(4, kCutInFilterLayer);
        transform.Start(CCmnSetVSTrans2D::kOpen, 20, 1.0f, 0.0f, SPrimPoint{0.0f, 0.0f}, 0);
        // Effects 0 and 1 start with the cut-in itself; 2 and 3 belong to the assist and follow
        // from Update at clock 2 and 22.
        for (int n = 0; n < 2; ++n) {
            const int kind = GetTacticCutInEffect(n, tactic);
            if (kind < 0) continue;
            startedEffects[static_cast<std::size_t>(n)] = kind;
            if (CRenderManager* manager = GetRenderManager())
                (void)manager->PlayEffectAt(kind, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 1.0f, 1.0f,
                                            &effects[static_cast<std::size_t>(n)], n == 0 ? 8 : 9);
        }
        while (!quit) {
            // The clock is read before the frame, so the frame that brings it to 180 is followed
            // by one more before the loop ends.
            const int read = clock;
            if (!frame()) break;
            ++playFrames;
            if (read >= kCutInEnd) break;
        }
    }

    // Teardown.
    for (CEffectSlot*& slot : effects) {
        // The effects fade by themselves from here; clearing the handles keeps this object from
        // touching them again.
        if (slot != nullptr) slot->FadeOut();
        slot = nullptr;
    }
    if (hasAssist != 0) {
        assist.sequence.Clear();
        layers.RemoveView(&assist);
    }
    // Reached also when quit came during the swing and Setup never ran.
    still.Close();
    namePlate.SetVisible(false);
    layers.RemoveView(&namePlate);
    layers.RemoveView(&transformEnd);
    filter.Hide();
    layers.RemoveView(&transform);
    layers.RemoveView(this);
    SetActive(false);
    playing = 0;
    if (CWarField* root = GetWarField()) root->cutInShowing = 0;

    // The camera returns.
    if (unit != nullptr) {
        // Ten steps back undo the five before and the five after the wait. After a quit the camera
        // stays where it is.
        for (int i = 0; i < kCutInCameraSteps && !quit; ++i) {
            if (!frame()) break;
            CutInMoveCamera(steps, -1.0f);
        }
    }
    LeaveSceneViewModule();
    g_cutInActive = false;
    SetBattlePresentationActive(false);
}

// Each call uses a new object on the stack and returns only when the cut-in is over. The setting
// that turns cut-ins off is not consulted here, so the caller has to ask AreTacticCutInsOff first
// if it is to count.
void RunTacticCutIn(int userIndex, int leader, int tactic, int allyLeader) {
    CBattleTacticsCutIn cutIn;
    cutIn.Run(userIndex, leader, tactic, allyLeader);
}
