// The title screen shown once after the opening: the title picture, the logo, the blinking prompt
// and the credit line over the film; a click while the prompt blinks dismisses it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/ui_colors.h"
#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "setup/setup_frame.h"
#include "setup/setup_paint.h"
#include "setup/start_menu.h"
#include "sound/sound_entry.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/rsc_station.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kTitleClickSound = 128;
// In counter units; the counter rises by 2 a step, so one blink lasts 60 steps.
constexpr int kBlinkPeriod = 120;

std::uint32_t Colour(std::uint8_t r, std::uint8_t g, std::uint8_t b, int alpha) {
    UiColor colour;
    MakeLinearColor(colour, r, g, b, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255)));
    return PrimColourOf(colour);
}

// A sprite without a row is hidden instead of drawn with old values. Paint relies on this: a
// hidden picture does not count as covering the screen.
void PutSprite(CPrimSprt* prim, int sprite, float x, float y, float w, float h) {
    const SRscSpriteRect* row = GetSetupSprite(sprite);
    if (row == nullptr) {
        prim->SetHidden(true);
        return;
    }
    SetSprtFromRectSized(prim, *row, SetupAtlas, {x, y}, {w, h});
    prim->SetHidden(false);
}

}  // namespace

// Grows with the configured height between 720 and 1200 and is flat outside: 720 gives 0, 1080
// gives 360 * 0.01 * 0.4 = 1.44, and 1200 or more gives 1.92.
float TitleEffectOffset(int configuredHeight) {
    return static_cast<float>((std::clamp(configuredHeight, 720, 1200) - 720) * 0.01 * 0.4);
}

// Does no work; its registration is the signal. While it is registered StepTitle stays in state 2
// and Paint hides the title's sprites.
void TitleWaitJob() {}

// Any final state removes the job, so the title cannot stay in state 2 because the job failed. A
// state other than done also sets the current frame to kSetupAgain.
void OnTitleWaitJobState(int state, int /*frameCount*/) {
    if (state == kJobWaiting || state == kJobRunning) return;
    if (state != kJobDone) {
        if (CFrame* frame = GetCurrentFrame()) frame->state = kSetupAgain;
    }
    RemoveBackgroundJob(&TitleWaitJob);
}

CTitleControl::CTitleControl() {
    width = 0;
    height = 0;
}

// The effect was started with the address of this object's handle, so it must end before the
// object goes.
CTitleControl::~CTitleControl() { EndSetupEffect(effect); }

// A cosine wave that is dark at 0 and full at half the period: counter 0 gives 0, 30 gives 127, 60
// gives 255 and 90 gives 127 again. The double remainder keeps a negative counter in range, so -30
// counts as 90.
int CTitleControl::PromptAlpha(int state, int counter) {
    if (state != 4) return 0;
    const int r = ((counter % kBlinkPeriod) + kBlinkPeriod) % kBlinkPeriod;
    const int t = r < kBlinkPeriod / 2 ? r : kBlinkPeriod - r;
    return static_cast<int>((1.0 - std::cos(t / 60.0 * std::numbers::pi)) * 255.0 * 0.5);
}

// Falls in state 3 and rises in state 5: counter 10 gives 170 in the first and 85 in the second.
// Paint uses it as the black cover's alpha, or takes it from 255 for the sprites when there is no
// black cover.
int CTitleControl::PhaseAlpha(int state, int counter) {
    const int c = std::min(std::max(counter, 0), 30);
    switch (state) {
        case 3: return (30 - c) * 255 / 30;
        case 4: return 0;
        case 5: return c * 255 / 30;
        default: return 255;
    }
}

// The mouse position is not tested, so a click anywhere presses the title. Only state 4 of
// StepTitle looks for the press.
void CTitleControl::Input() {
    const CMouseState* mouse = GetMouseState();
    if (mouse != nullptr && (mouse->IsClick(kMouseLeft) || mouse->IsClick(kMouseRight))) {
        GetActiveFrame().layers.PressControl(this);
    }
}

// States 0 to 2 register the wait job and wait for it to go, 3 fades in, 4 blinks the prompt until
// a press, 5 fades out and 6 tells RunTitleScreen to stop. Each change of state that starts a new
// phase resets the counter, as PhaseAlpha and PromptAlpha read it as time within the phase. Paint
// comes last so that the prims match the new state.
void CTitleControl::StepTitle() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    switch (titleState) {
        case 0:
            titleState = 1;
            break;
        case 1:
            (void)RegisterBackgroundJob(&TitleWaitJob, &OnTitleWaitJobState);
            titleState = 2;
            break;
        case 2:
            if (!IsBackgroundJobRegistered(&TitleWaitJob)) {
                counter = 0;
                titleState = 3;
            }
            break;
        case 3:
            counter += 2;
            if (counter >= 30) {
                // The cover's alpha has reached 0 here, so dropping it changes nothing on screen.
                // From now on the sprites' own alpha does the fading, which lets state 5 fade them
                // out over the film.
                TitleCoverBlack = false;
                titleState = 4;
                counter = 0;
            }
            break;
        case 4:
            if (layers.activated == this) {
                if (!IsQuitRequested()) (void)PlaySe(kTitleClickSound, 1.0f);
                counter = 0;
                titleState = 5;
                FadeTitleFilmToWhite(true);
                EndSetupEffect(effect);
            } else {
                counter += 2;
                CRenderManager* effects = GetRenderManager();
                // Started only while the handle is null, so later steps do not stack up effects.
                // The scale shrinks as the screen grows: a height of 1080 gives 720 / 1080, about
                // 0.67.
                if (effect == nullptr && effects != nullptr) {
                    const float s = 720.0f / static_cast<float>(std::max(GetScreenHeight(), 1));
                    const float y = TitleEffectOffset(GetScreenSettings().configuredHeight);
                    effect = effects->PlayEffectScaled(kTitleEffect, {0.0f, y, 0.0f, 1.0f}, kSetupEffectFacing, s, s, 1.0f,
                                                    &effect, 0);
                }
            }
            break;
        case 5:
            counter += 2;
            // The title's own fade takes 15 steps; a film tint fade still running holds the title
            // here until its counter is 0 too.
            if (counter >= 30 && (CurrentSetupFrame == nullptr || CurrentSetupFrame->film.tintCounter == 0)) {
                titleState = 6;
            }
            break;
        default:
            break;
    }
    Paint();
}

namespace {

// How many times the device's display settings were applied (0 without a device).
std::uint32_t DisplayApplied() {
    const vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    return device != nullptr ? device->DisplayAppliedCount() : 0;
}

// The frame's draws reach the back buffer and stay there for the next frame.
bool ScreenDrawsKept() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    const platform::gfx::Device* screen = device != nullptr ? device->GetPlatformDevice() : nullptr;
    return screen != nullptr && screen->KeepsScreenDraws();
}

// Nothing but the title draws on the frame's layers: every other control is hidden, or is the
// frame's fade, faded in and clear.
bool TitleStandsAlone(const CTitleControl* title) {
    const CWindowLayerSet& layers = GetActiveFrame().layers;
    const CFade& fade = GetCurrentFade();
    const bool fadeClear = fade.direction == CFade::kFadeIn && fade.Alpha() == 0;
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (const CCmnControl* control : layers.Layer(layer)) {
            if (control == title || !control->IsVisible() || (control == &fade && fadeClear)) continue;
            return false;
        }
    }
    return true;
}

}  // namespace

void CTitleControl::Paint() {
    // Reset first, so that the early return below leaves the film drawn and the whole frame
    // redrawn.
    promptOnly = false;
    TitleHidesFilm = false;
    TitleKeepsLastFrame = false;
    if (IsBackgroundJobRegistered(&TitleWaitJob)) {
        picture.SetHidden(true);
        titleLogo.SetHidden(true);
        prompt.SetHidden(true);
        credit.SetHidden(true);
        cover.SetHidden(!TitleCoverBlack);
        return;
    }
    const float w = static_cast<float>(GetScreenWidth());
    const float h = static_cast<float>(GetScreenHeight());
    const int a = PhaseAlpha(titleState, counter);
    // Under a black cover the sprites are opaque and the cover fades; without one the sprites fade
    // themselves.
    const int own = TitleCoverBlack ? 255 : 255 - a;
    PutSprite(&picture, 68, 0.0f, 0.0f, w, h);
    picture.colour = Colour(78, 0, 1, own);
    PutSprite(&titleLogo, 66, std::trunc(w / 2 - 430), std::trunc(h * 290 / 720 - 150), 860, 300);
    titleLogo.colour = Colour(255, 255, 255, own);
    PutSprite(&prompt, 6, std::trunc(w / 2 - 240), std::trunc(h * 556 / 720 - 24), 480, 48);
    prompt.colour = Colour(255, 255, 255, PromptAlpha(titleState, counter));
    PutSprite(&credit, 55, std::trunc(w / 2 - 420), h - 66, 840, 48);
    credit.colour = Colour(255, 255, 255, own);
    cover.SetBox({0.0f, 0.0f}, {w, h});
    const int coverAlpha = TitleCoverBlack ? a : 0;
    cover.colour = static_cast<std::uint32_t>(coverAlpha) << 24;
    // A clear cover changes no pixel: it is not drawn, which spares the title a screenful of
    // blending in every frame while the prompt blinks.
    cover.SetHidden(coverAlpha == 0);

    // The picture whole over the screen while the prompt blinks: the film and the effects under
    // it are not seen, and once a frame has shown it whole, each frame after draws the title again
    // only inside the prompt's box, the rest of the last frame's pixels kept. A whole frame is
    // drawn at each blink's start, when the screen's size or back buffers change and while
    // anything else stands on the layers.
    const bool covered = titleState == 4 && own == 255 && coverAlpha == 0 && !picture.IsHidden();
    TitleHidesFilm = covered;
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    const vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    // Each condition guards the kept pixels: the last Draw showed the whole picture, the size and
    // display settings are the same and no reset is pending. The remainder test forces a whole
    // frame at counter 0, 120, 240 and so on.
    promptOnly = covered && drewCovered && drawnWidth == width && drawnHeight == height &&
                 drawnDisplay == DisplayApplied() && device != nullptr && !device->IsResetPending() &&
                 counter % kBlinkPeriod != 0 && TitleStandsAlone(this);
    TitleKeepsLastFrame = promptOnly;
    clipToPrompt.enabled = 1;
    // Must stay equal to the prompt's box above, or parts of the prompt would keep an old alpha.
    // At 1280 x 720 both start at (400, 532).
    clipToPrompt.x = static_cast<std::int32_t>(std::trunc(w / 2 - 240));
    clipToPrompt.y = static_cast<std::int32_t>(std::trunc(h * 556 / 720 - 24));
    clipToPrompt.width = 480;
    clipToPrompt.height = 48;
    clipOff.enabled = 0;
}

void CTitleControl::Draw() {
    // Cleared before the early returns, so a frame in which the title is not drawn makes the next
    // one a whole frame.
    drewCovered = false;
    if (!IsVisible()) return;
    if (g_Prim2DContext == nullptr) return;
    if (promptOnly) g_Prim2DContext->QueuePrims(&clipToPrompt, sizeof(clipToPrompt), kDrawKeyDefault);
    // Queued from back to front, with the cover last so that it hides the rest.
    g_Prim2DContext->QueuePrims(&picture, sizeof(picture), kDrawKeyDefault);
    g_Prim2DContext->QueuePrims(&titleLogo, sizeof(titleLogo), kDrawKeyDefault);
    g_Prim2DContext->QueuePrims(&prompt, sizeof(prompt), kDrawKeyDefault);
    g_Prim2DContext->QueuePrims(&credit, sizeof(credit), kDrawKeyDefault);
    g_Prim2DContext->QueuePrims(&cover, sizeof(cover), kDrawKeyDefault);
    // Turns the clip off again, so that it does not reach prims queued after the title.
    if (promptOnly) g_Prim2DContext->QueuePrims(&clipOff, sizeof(clipOff), kDrawKeyDefault);
    // TitleHidesFilm is also set on prompt-only frames, so one whole frame can be followed by many
    // clipped ones.
    drewCovered = TitleHidesFilm && ScreenDrawsKept();
    drawnWidth = GetScreenWidth();
    drawnHeight = GetScreenHeight();
    drawnDisplay = DisplayApplied();
}

void RunTitleScreen() {
    if (IsStartMenuScripted()) {
        // No fade will run to clear the flag, so it is cleared here.
        TitleCoverBlack = false;
        return;
    }
    CTitleControl title;
    title.titleState = 0;
    title.counter = 0;
    title.cover.SetBox({0.0f, 0.0f}, {static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight())});
    title.cover.colour = TitleCoverBlack ? 0xFF000000u : 0u;
    CWindowLayerSet& layers = GetActiveFrame().layers;
    layers.AddView(&title);
    for (;;) {
        // Steps before RunFrame, so the prims are painted before the first frame is drawn. State 6
        // leaves the loop without another frame.
        title.StepTitle();
        if (title.titleState == 6) break;
        GetActiveFrame().layers.UpdateMouse();
        if (RunFrame() != 0) break;
    }
    // The control lives on this function's stack, so it must leave the layers before the function
    // returns, also when RunFrame ended the loop.
    GetActiveFrame().layers.RemoveView(&title);
    // Paint no longer runs to reset these two; left set, they would carry the title's last state
    // into the screens after it.
    TitleHidesFilm = false;
    TitleKeepsLastFrame = false;
    EndSetupEffect(title.effect);
}
