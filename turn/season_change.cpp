// The change of season (see season_change.h).
#include "turn/season_change.h"

#include <array>
#include <cstdint>

#include "app/city_presentation.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/core/play_services.h"
#include "stage/core/stage.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr std::array<int, 4> kSeasonEffects = {209, 210, 211, 212};
constexpr std::array<int, 4> kSeasonSounds = {133, 134, 135, 136};
// The frame time the effect advances by while the show waits for the stage.
constexpr float kSeasonWaitStep = 0.032f;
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

// The effect's opacity (its parameter override C), while the slot is still the show's.
void SetSeasonOpacity(SShow& show, float opacity) {
    if (show.slot == nullptr || !show.slot->IsOwnedBy(&show.slot)) return;
    show.slot->overrideCOn = true;
    show.slot->overrideC = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
}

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
        SetSeasonOpacity(show, opacity);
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
        SetSeasonOpacity(show, 1.0f);
        (void)Frame(show);
    }
}

// Until the stage's read is done, within the bound; a skip does not end it.
void WaitForStage(SShow& show) {
    for (int frames = 0; frames < kSeasonReadWaitFrames && !show.aborted && !IsStageSeasonReadDone(); ++frames) {
        if (show.slot != nullptr && show.slot->IsOwnedBy(&show.slot)) show.slot->Update(kSeasonWaitStep);
        (void)Frame(show);
    }
}

void FadeOut(SShow& show) {
    for (int n = 0; n < kFadeEnd && !show.skipped && !show.aborted; n += kCounterStep) {
        if (Clicked()) {
            show.skipped = true;
            return;
        }
        SetSeasonOpacity(show, static_cast<float>(kFadeEnd - n) / static_cast<float>(kFadeEnd));
        (void)Frame(show);
    }
}

void ReleaseEffect(SShow& show) {
    if (show.slot != nullptr && show.slot->IsOwnedBy(&show.slot)) StopEffectSlot(show.slot, false, true);
    show.slot = nullptr;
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

    SShow show;
    if (CRenderManager* effects = GetRenderManager()) {
        show.slot = effects->PlayEffectAtOrigin(kSeasonEffects[s], &show.slot, 0);
    }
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
    ReleaseEffect(show);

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
