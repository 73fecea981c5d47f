/*
 * Runs the start menu and returns the chosen entry as a number. RunStartMenu first resets changed
 * game records in a background job, then answers at once for a selected hero scenario or an
 * installed script, and otherwise builds a menu and runs it. Run calls Open, reads the layers once
 * per pass, and calls Close on both ways out. The two Place methods compute positions and alphas
 * from a pass counter, and the Draw methods show what they left. A nonzero result from RunFrame
 * cuts the slides and the menu short.
 */
#include "setup/start_menu.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/ui_colors.h"
#include "data/environment.h"
#include "data/save_slot.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "rules/game_start.h"
#include "setup/hero_story.h"
#include "setup/setup_frame.h"
#include "setup/setup_paint.h"
#include "text/message_manager.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// A row's index is also the choice Run returns, so reordering the rows changes what a button
// starts. The image kind is separate and need not follow the index: the row at y 535 uses kind 7.
struct SMenuButtonRow {
    int y;
    int imageKind;
};
constexpr int kButtonX = 128;
constexpr int kMenuButtonWidth = 512;
constexpr int kMenuButtonHeight = 64;
constexpr SMenuButtonRow kRows[kStartMenuButtons] = {{145, 0}, {210, 1}, {275, 2}, {340, 3},
                                                     {405, 4}, {470, 5}, {535, 7}};
constexpr int kSlidePasses = 20;
// The slide's reach: a quarter of the first button's width.
constexpr double kSlideOffset = kMenuButtonWidth / 4.0;
// "No saved game." shown while the mouse rests on the disabled load button.
constexpr const char kNoSavedGame[] = "\xb5\x4c\xab\x4f\xa6\x73\xb8\xea\xae\xc6\xa1\x43";

// Maps 0 to 20 passes onto 0 to a quarter turn, so its sine runs from 0 to 1 and its cosine from 1
// to 0.
double Ease(int t) { return static_cast<double>(t) / kSlidePasses * std::numbers::pi / 2.0; }

std::uint32_t WhiteWith(int alpha) {
    UiColor colour;
    MakeLinearColor(colour, 255, 255, 255, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255)));
    return PrimColourOf(colour);
}

// The function's address is the job's key: ResetGameDataIfDirty registers, queries and removes the
// job by it.
void ResetGameJob() { (void)StartNewGame(0); }

StartMenuScript g_menuScript = nullptr;

}  // namespace

// The pointer comes by reference because its own address is the mark of ownership given when the
// effect was started. A slot that no longer belongs to this handle is left running, and the handle
// is cleared either way, so a second call does nothing.
void EndSetupEffect(CEffectSlot*& handle) {
    if (handle == nullptr) return;
    if (handle->IsOwnedBy(&handle)) StopEffectSlot(handle, false, true);
    handle = nullptr;
}

// The offsets are zero at 1280 x 720 and grow with the distance from it. For 1920 x 1080, x is
// -640 * 0.018 = -11.52 and y is -360 * -0.0188 = about 6.77. Sizes outside the clamped ranges
// count as the nearest limit.
SEffectOffsets StartMenuEffectOffsets(int configuredWidth, int configuredHeight) {
    const int w = std::clamp(configuredWidth, 1024, 1920);
    const int h = std::clamp(configuredHeight, 720, 1200);
    return {static_cast<float>((1280 - w) * 0.01 * 1.8), static_cast<float>((720 - h) * 0.01 * -1.88)};
}

void CStartMenuButton::Update() { pulse = IsHovered() ? pulse + 2 : 0; }

void CStartMenuButton::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    PaintStartMenuButton(&sprite, imageKind, GetVisualState(), {static_cast<float>(at.x), static_cast<float>(at.y)},
                         alpha);
    QueueControlPrims(&sprite, sizeof(sprite));
}

CStartMenuBase::CStartMenuBase() {
    width = 0;
    height = 0;
}

void CStartMenuBase::Draw() {
    if (!IsVisible()) return;
    PaintStartMenuPanel(&panel, {0.0f, 0.0f});
    // Panel and logo take the menu's alpha anew on each draw, which is how the fade set by the
    // Place methods reaches the screen.
    panel.colour = WhiteWith(alpha);
    if (const SRscSpriteRect* row = GetSetupSprite(67)) {
        SetSprtFromRectAt(&logo, *row, SetupAtlas, {132.0f, 27.0f});
        logo.SetHidden(false);
        logo.colour = WhiteWith(alpha);
    }
    QueueControlPrims(&panel, sizeof(panel));
    QueueControlPrims(&logo, sizeof(logo));
}

// Depends on p alone, so any pass can be set directly. Each button starts 2 later than the one
// above it. At p = 10 the panel alpha is 85, button 0 is at x 90 with alpha 127, and button 3,
// only 4 steps in, is at x 39 with alpha 51.
void CStartMenuBase::PlaceOpening(int p) {
    alpha = static_cast<std::uint8_t>(std::min(p, 30) * 255 / 30);
    for (int i = 0; i < kStartMenuButtons; ++i) {
        CStartMenuButton& button = buttons[static_cast<std::size_t>(i)];
        const int t = std::clamp(p - 2 * i, 0, kSlidePasses);
        button.x = static_cast<int>((kButtonX - kSlideOffset) + kSlideOffset * std::sin(Ease(t)));
        button.alpha = static_cast<std::uint8_t>(t * 255 / kSlidePasses);
    }
}

// The way out uses the cosine, so buttons start slowly and speed up, where the opening slows down
// at the end. At 4 steps a button has moved only from 128 to 121, with alpha 204; at 20 steps it
// is at 0 and invisible.
void CStartMenuBase::PlaceClosing(int p) {
    alpha = static_cast<std::uint8_t>(255 - std::min(p, 30) * 255 / 30);
    for (int i = 0; i < kStartMenuButtons; ++i) {
        CStartMenuButton& button = buttons[static_cast<std::size_t>(i)];
        const int t = std::clamp(p - 2 * i, 0, kSlidePasses);
        button.x = static_cast<int>(kButtonX - kSlideOffset * (1.0 - std::cos(Ease(t))));
        button.alpha = static_cast<std::uint8_t>((kSlidePasses - t) * 255 / kSlidePasses);
    }
}

void CStartMenuBase::Open() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    layers.AddView(this);
    const bool saved = ScanSaveSlots() > 0;
    for (int i = 0; i < kStartMenuButtons; ++i) {
        CStartMenuButton& button = buttons[static_cast<std::size_t>(i)];
        button.id = kStartMenuFirstId + i;
        button.x = kButtonX;
        button.y = kRows[i].y;
        button.width = kMenuButtonWidth;
        button.height = kMenuButtonHeight;
        button.layer = layer;
        button.imageKind = kRows[i].imageKind;
        button.pulse = 0;
        button.SetVisible(true);
        // The load button stays visible but disabled when the scan finds no save; Run relies on
        // that to explain why.
        button.SetEnabled(i != kStartChoiceLoad || saved);
        layers.AddView(&button);
    }
    RefreshInputStates();
    layers.ClearFocus();
    for (int p = 0; p < 2 * kSlidePasses; p += 2) {
        // Placing comes before the frame, so the resting position given above is not shown before
        // the slide begins.
        PlaceOpening(p);
        if (RunFrame() != 0) break;
    }
    // The value is large enough for the last button's delay too, so the menu stands complete even
    // when the loop was left early.
    PlaceOpening(2 * kSlidePasses + 2 * kStartMenuButtons);
    CEnvironment& environment = GetEnvironment();
    if (environment.playConfig[kFirstStartByte] == 0) {
        GetMessageManager().ClearArgs();
        (void)RunConfirmBox(GetMessage(kFirstStartNotice));
        // Marked after the box returns, so later openings with this configuration skip the notice.
        environment.playConfig[kFirstStartByte] = 1;
    }
    CRenderManager* effects = GetRenderManager();
    if (effect == nullptr && effects != nullptr) {
        // The scale is relative to a height of 720, so 1080 gives about 0.67; the lower limit of 1
        // prevents a division by zero.
        const float s = 720.0f / static_cast<float>(std::max(GetScreenHeight(), 1));
        const ScreenSettings& screen = GetScreenSettings();
        const SEffectOffsets offsets = StartMenuEffectOffsets(screen.configuredWidth, screen.configuredHeight);
        effect = effects->PlayEffectScaled(kStartMenuEffect, {offsets.x, offsets.y, 0.0f, 1.0f}, kSetupEffectFacing, s, s,
                                        1.0f, &effect, 0);
    }
}

void CStartMenuBase::Close() {
    for (int p = 0; p < 2 * kSlidePasses; p += 2) {
        PlaceClosing(p);
        if (RunFrame() != 0) break;
    }
    PlaceClosing(2 * kSlidePasses + 2 * kStartMenuButtons);
    CWindowLayerSet& layers = GetActiveFrame().layers;
    // The layers were given the addresses of these views, and the menu is a local object of
    // RunStartMenu, so they must be taken out before it is destroyed.
    for (CStartMenuButton& button : buttons) layers.RemoveView(&button);
    layers.RemoveView(this);
    EndSetupEffect(effect);
}

int CStartMenuBase::Run() {
    Open();
    for (;;) {
        CFrame& frame = GetActiveFrame();
        frame.layers.UpdateMouse();
        int result = -1;
        const int id = frame.layers.GetActivatedControlId();
        if (id >= kStartMenuFirstId && id < kStartMenuFirstId + kStartMenuButtons) {
            frame.layers.ClearFocus();
            result = id - kStartMenuFirstId;
        }
        const CStartMenuButton& load = buttons[kStartChoiceLoad];
        // Asked again on each pass while the mouse stays there.
        if (frame.layers.hovered == &load && !load.IsEnabled()) {
            frame.narration.Ask(kNoSavedGame);
        }
        // The pass's frame runs before the choice is acted on: a frame that ends the menu wins.
        if (RunFrame() != 0) {
            Close();
            return kStartChoiceEnded;
        }
        if (result >= 0) {
            // The dimming starts before Close, so it can run during the closing slide.
            if (result < kStartChoiceEnded) DimTitleFilmForChoice();
            Close();
            return result;
        }
    }
}

// Other background work is waited out first, with frames still running so the screen stays alive.
// The reset is not registered once quitting has been requested.
void ResetGameDataIfDirty() {
    if (!GameDataDirty) return;
    while (IsBackgroundJobRunning()) {
        if (RunFrame() != 0) break;
    }
    if (!IsQuitRequested() && RegisterBackgroundJob(&ResetGameJob, nullptr)) {
        while (IsBackgroundJobRegistered(&ResetGameJob)) {
            const int state = GetBackgroundJobState(&ResetGameJob);
            // No callback was registered, so a finished or failed job has to be removed here. The
            // frame's result is ignored in this loop: the wait lasts until the job has settled.
            if (state != kJobWaiting && state != kJobRunning) {
                RemoveBackgroundJob(&ResetGameJob);
                break;
            }
            (void)RunFrame();
        }
    }
    GameDataDirty = false;
}

void SetStartMenuScript(StartMenuScript script) { g_menuScript = script; }

bool IsStartMenuScripted() { return g_menuScript != nullptr; }

int RunStartMenu() {
    ResetGameDataIfDirty();
    // Checked before the script, so a selected hero scenario skips both the script and the menu.
    if (IsHeroScenario(GetSelectedHeroScenario())) return kStartChoiceHeroStory;
    if (g_menuScript != nullptr) {
        const int choice = g_menuScript();
        // A script may return any number; it is passed on unchanged, but only a real menu choice
        // dims the film, as in Run.
        if (choice >= kStartChoiceHeroStory && choice < kStartChoiceEnded) DimTitleFilmForChoice();
        return choice;
    }
    CStartMenuBase menu;
    return menu.Run();
}
