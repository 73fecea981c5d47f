// The change of season (see season_change.h).
#include "turn/season_change.h"

#include <array>
#include <cstdint>

#include "app/city_presentation.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "render/play_render.h"
#include "render/render_manager.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/core/play_services.h"
#include "stage/core/stage.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr std::array<int, 4> kSeasonEffects = {209, 210, 211, 212};
constexpr std::array<int, 4> kSeasonSounds = {133, 134, 135, 136};
constexpr int kEffectOwner = 10;
constexpr int kFieldBattle = 2;
constexpr int kLeftButton = 1;

// The counters run in steps of 2: 60 for a fade (30 frames), 30 for a hold (15 frames).
constexpr int kCounterStep = 2;
constexpr int kFadeEnd = 60;
constexpr int kHoldEnd = 30;

int (*g_frameStep)() = nullptr;
bool (*g_clicked)() = nullptr;

struct SShow {
    CEffectSlot* slot = nullptr;
    bool skipped = false;
    bool aborted = false;
};

bool Clicked() {
    if (g_clicked != nullptr) return g_clicked();
    const CMouseState* mouse = FindMouseState();
    return mouse != nullptr && mouse->IsClick(kLeftButton);
}

// One frame; false (and the show aborted) when the frame reports the end.
bool Frame(SShow& show) {
    const int state = g_frameStep != nullptr ? g_frameStep() : RunFrame();
    if (state != kFrameRunning) show.aborted = true;
    return !show.aborted;
}

void FadeIn(SShow& show) {
    int n = 0;
    float opacity = 0.0f;
    while (n < kFadeEnd) {
        if (!show.skipped && Clicked()) show.skipped = true;
        if (show.skipped) n = kFadeEnd;
        for (SEffectContainer& container : show.slot->containers) {
            container.colour[0] = 0.0f;
            container.colour[1] = 0.0f;
            container.colour[2] = 0.0f;
            container.colour[3] = 1.0f;
        }
        SetEffectSlotOpacity(show.slot, opacity);
        if (!Frame(show)) return;
        n += kCounterStep;
        opacity = static_cast<float>(n) / static_cast<float>(kFadeEnd);
    }
}

void Hold(SShow& show) {
    for (int n = 0; n < kHoldEnd && !show.skipped && !show.aborted; n += kCounterStep) {
        if (Clicked()) {
            show.skipped = true;
            return;
        }
        SetEffectSlotOpacity(show.slot, 1.0f);
        (void)Frame(show);
    }
}

// Until the stage's read is done, within the bound; a skip does not end it.
void WaitForStage(SShow& show) {
    for (int frames = 0; frames < kSeasonReadWaitFrames && !show.aborted && !IsStageSeasonReadDone(); ++frames) {
        for (SEffectContainer& container : show.slot->containers) UpdateEffectContainer(container, 1.0f);
        (void)Frame(show);
    }
}

void FadeOut(SShow& show) {
    for (int n = 0; n < kFadeEnd && !show.skipped && !show.aborted; n += kCounterStep) {
        if (Clicked()) {
            show.skipped = true;
            return;
        }
        SetEffectSlotOpacity(show.slot, static_cast<float>(kFadeEnd - n) / static_cast<float>(kFadeEnd));
        (void)Frame(show);
    }
}

void ReleaseEffect(CEffectSlot& slot) {
    if (!slot.IsActive()) {
        slot.taken = false;
    } else if (slot.sharedOwner) {
        slot.stopMarked = true;
    } else {
        slot.Stop();
    }
}

}  // namespace

void ShowSeasonChange(int season) {
    if (season < 0 || season > 3 || GetGameData().state.sceneMode == kFieldBattle) return;
    const auto s = static_cast<std::size_t>(season);
    (void)GetStage();
    SetStageCoverSkip(false);
    GetWindowLayers().ClearFocus();
    CFrame& frame = GetActiveFrame();
    frame.keyGuide = nullptr;
    frame.keyGuideSet = true;
    g_MapMarkerAnimOn = false;

    const float origin[3] = {0.0f, 0.0f, 0.0f};
    SShow show;
    show.slot = CRenderManager::PlayEffectAt(kSeasonEffects[s], origin, nullptr, 1.0f, 1.0f, kEffectOwner);
    if (show.slot == nullptr) {
        (void)RequestStageSeasonReload();
        ApplySeasonEnvironment();
        g_MapMarkerAnimOn = true;
        return;
    }
    std::uint32_t voice = 0;
    (void)PlaySe(kSeasonSounds[s], 1.0f, &voice);

    FadeIn(show);
    Hold(show);
    // No read started counts as one done.
    const bool reading = RequestStageSeasonReload();
    Hold(show);
    if (reading) WaitForStage(show);
    // The new scenery is in: the lighting of the season comes with it.
    ApplySeasonEnvironment();
    FadeOut(show);
    ReleaseEffect(*show.slot);

    if (show.skipped) {
        if (voice != 0) (void)StopSe(voice, 0);
        SetStageCoverSkip(true);
    }
    g_MapMarkerAnimOn = true;
}

void SetSeasonChangeHooks(int (*frameStep)(), bool (*clicked)()) {
    g_frameStep = frameStep;
    g_clicked = clicked;
}
