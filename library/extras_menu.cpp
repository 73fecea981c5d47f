/*
 * Shows the extras menu and runs the screen chosen in it. RunExtrasMenu is a small state machine:
 * the collection window's result is the next state, and a screen that returns true leads back to
 * the window. Within the window, a fired entry button gives the result, while the close button, a
 * cancel or the frame's end means leaving. A script set beforehand takes the place of the whole
 * menu.
 */
#include "library/extras_menu.h"

#include <algorithm>

#include "app/frame_services.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "library/event_encyclopaedia.h"
#include "library/film_gallery.h"
#include "library/library_controls.h"
#include "library/meikan_lists.h"
#include "library/play_records.h"
#include "sound/sound_entry.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kCollectionAnchorWidth = 1000;
constexpr int kCollectionAnchorHeight = 542;
constexpr int kCollectionDrawListRoom = 2047;
// The labels of the four entries: the play records, the officer and the event encyclopaedias and
// the film gallery.
constexpr int kCollectionTexts[kCollectionEntries] = {1141, 71, 72, 73};

// While this is null the built-in menu runs; otherwise RunExtrasMenu calls it once and returns.
ExtrasMenuScript g_extrasScript = nullptr;

}  // namespace

// Centres a width of 124 on the screen width after holding that to 1024 to 1920: 1280 gives 578,
// 800 gives 450 and 2560 gives 898.
int ExtrasCloseButtonX(int screenWidth) { return (std::clamp(screenWidth, 1024, 1920) - 124) / 2; }

void CCollectionWinBase::Open() {
    const SAnchor anchor = GetDialogAnchor(kCollectionAnchorWidth, kCollectionAnchorHeight);
    SetIdAndRect(-1, SViewRect{anchor.x, anchor.y, kCollectionWidth, kCollectionHeight});
    CCmnWindow::Open();
    SetVisible(true);
    // Leaving is the result until RunLoop records a choice.
    result = kExtrasLeave;
    leave = 0;
    ShowMenuGuide(GetFilterWinMgr(), kCollectionGuide);
    for (int i = 0; i < kCollectionEntries; ++i) {
        CSetupCmdButton& button = entries[i];
        button.SetId(kCollectionFirstButton + i);
        button.x = 326;
        // The four entries stand at 136, 209, 282 and 355, in the order of kCollectionTexts, which
        // must also be the order of the screen states RunLoop derives from the index.
        button.y = 136 + 73 * i;
        button.width = kSetupCmdButtonWidth;
        button.height = kSetupCmdButtonHeight;
        button.SetLabel(GetSystemText(kCollectionTexts[i]));
        button.SetVisible(true);
        AddChild(&button, kWindowLayerCount);
    }
    PlaceLibraryCloseButton(&closeButton, kCollectionCloseId, layer);
}

// Takes the member buttons out of the window layers before the window closes, since
// RunCollectionWin keeps the window on its stack.
void CCollectionWinBase::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&closeButton);
    for (CSetupCmdButton& button : entries) {
        layers.RemoveView(&button);
        button.parent = nullptr;
    }
    CCmnWindow::Close();
}

void CCollectionWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x + 268), static_cast<float>(at.y + 66)},
                  {static_cast<float>(kCollectionWidth), static_cast<float>(kCollectionHeight)}, true);
    if (g_Prim2DContext == nullptr || g_Prim2DContext->RangeCount() < kCollectionDrawListRoom) QueueControlPrims(&back);
}

void CCollectionWinBase::Input() {
    if (!IsLibraryCancelPressed()) return;
    PlaySystemSe2();
    // Naming the window as the fired control lets RunLoop treat a cancel like the close button.
    GetWindowLayers().activated = this;
}

bool CCollectionWinBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* fired = layers.activated;
        int chosen = -1;
        // The button index is added to kExtrasPlayRecords, so the states of the four screens have
        // to be consecutive, in button order and above 0, or the test below would miss a choice.
        for (int i = 0; i < kCollectionEntries; ++i)
            if (fired == &entries[i]) chosen = kExtrasPlayRecords + i;
        if (chosen > 0) {
            layers.ClearFocus();
            result = chosen;
            leave = 0;
            return true;
        }
        if (fired == &closeButton || fired == this) {
            layers.ClearFocus();
            result = kExtrasLeave;
            leave = 1;
            return false;
        }
        // The end of the frame loop counts as leaving, so no screen is started after it.
        if (RunFrame() != 0) {
            result = kExtrasLeave;
            leave = 1;
            return false;
        }
    }
}

int RunCollectionWin() {
    CCollectionWin window;
    window.Open();
    (void)window.Run();
    window.Close();
    return window.result;
}

void SetExtrasMenuScript(ExtrasMenuScript script) { g_extrasScript = script; }

void RunExtrasMenu() {
    if (g_extrasScript != nullptr) {
        g_extrasScript();
        return;
    }
    int state = kExtrasCollection;
    bool running = true;
    // A quit request is looked at only between screens; each screen has to return by itself first.
    while (running && !frame_services::IsQuitRequested()) {
        switch (state) {
            case kExtrasCollection: state = RunCollectionWin(); break;
            case kExtrasPlayRecords:
                // On false the state stays as it is, so the same screen runs again unless a quit
                // was requested. The other three screens follow the same rule.
                if (RunPlayRecords()) state = kExtrasCollection;
                break;
            case kExtrasOfficers:
                if (RunOfficerEncyclopaedia()) state = kExtrasCollection;
                break;
            case kExtrasEvents:
                if (RunEventEncyclopaedia()) state = kExtrasCollection;
                break;
            case kExtrasFilms:
                if (RunFilmGallery()) state = kExtrasCollection;
                break;
            // kExtrasLeave has no case of its own, so leaving the collection window ends the menu
            // here.
            default: running = false; break;
        }
    }
}
