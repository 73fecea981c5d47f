/*
 * Runs the officer editor's top window and supplies the two-command layout it is built on.
 * RunBushouEdit opens the window and enters its loop, which polls the activated control once per
 * frame. A command closes the window, runs its menu to the end and opens the window again; back or
 * the end of the frame leaves the loop.
 */
#include "editor/bushou_edit_win.h"

#include <cstdint>

#include "app/app_main.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "editor/edit_anime_win.h"
#include "editor/entry_edit.h"
#include "editor/entry_menu_win.h"
#include "editor/sizitu_edit_win.h"
#include "setup/setup_sprites.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kEditTopHistoricalText = 1194;
constexpr int kEditTopRegisteredText = 1195;

BushouEditDouble g_bushouEditDouble = nullptr;

}  // namespace

void CEditorCommandWin::OpenCommands(int guide, int windowId, int backId, int firstId, const int (&texts)[2]) {
    SetEditorGuide(guide);
    SViewRect rect;
    InitCenteredDialogRect(&rect);
    SetIdAndRect(windowId, rect);
    SetActive(true);
    CCmnWindow::Open();
    back.Setup(backId, kSetupBackKind, 438, 568, 1.0f);
    back.SetPressSound(2);
    AddChild(&back, kWindowLayerCount);
    const int ys[2] = {195, 298};
    for (int i = 0; i < 2; ++i) {
        CSetupCmdButton& button = commands[i];
        // Ids, heights and texts go by the same index, so the caller's texts must follow the order
        // of its button ids: here 2912 is at 195 and 2913 at 298.
        button.id = firstId + i;
        button.x = 326;
        button.y = ys[i];
        const char* text = GetSystemText(texts[i]);
        button.SetLabel(text != nullptr ? text : "");
        button.SetVisible(true);
        button.SetEnabled(true);
        AddChild(&button, kWindowLayerCount);
    }
}

void CEditorCommandWin::CloseCommands() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    for (CSetupCmdButton& button : commands) layers.RemoveView(&button);
    layers.RemoveView(&back);
}

void CEditorCommandWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetCommonWinBack(&plate, {static_cast<float>(at.x + 268), static_cast<float>(at.y + 120)}, {464.0f, 288.0f}, true);
    QueueControlPrims(&plate.glass, sizeof(plate));
}

void CEditorCommandWin::Input() { PressSetupBackWhenAsked(GetActiveFrame().layers, back); }

void CBushouEditWin::Open() {
    OpenCommands(kEditTopGuide, -1, kEditTopBackButton, kEditTopHistoricalButton, {kEditTopHistoricalText, kEditTopRegisteredText});
}

void CBushouEditWin::Close() {
    CloseCommands();
    // A guide of -1 also hides the filter's system buttons, as SetEditorGuide shows them only from
    // 0 up.
    SetEditorGuide(-1);
    CCmnWindow::Close();
}

bool CBushouEditWin::RunLoop() {
    // This downcast holds only when the object really is the animated wrapper, as in
    // RunBushouEdit; running the loop on a plain CBushouEditWin would be undefined behaviour.
    auto& self = static_cast<CBushouEditAnimeWin<CBushouEditWin>&>(*this);
    for (;;) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        layers.UpdateMouse();
        const int fired = layers.GetActivatedControlId();
        if (fired == kEditTopBackButton) {
            layers.ClearFocus();
            return true;
        }
        if (fired == kEditTopRegisteredButton || fired == kEditTopHistoricalButton) {
            layers.ClearFocus();
            // Waits for the close animation before the menu starts, so the two windows do not
            // share the screen.
            self.CloseAndWait();
            if (fired == kEditTopHistoricalButton) {
                RunSizituBushouMenu();
            } else {
                (void)RunEntryBushouMenu();
            }
            // Open runs again here, which puts back the guide that Close took down and adds the
            // buttons to the layer anew.
            self.OpenAndWait();
        }
        if (RunFrame() != 0) return true;
    }
}

bool RunBushouEdit() {
    if (g_bushouEditDouble != nullptr) {
        g_bushouEditDouble();
        return false;
    }
    ShowEditDataNoticeOnce();
    CBushouEditAnimeWin<CBushouEditWin> top;
    top.Open();
    (void)top.RunModal();
    top.Close();
    return false;
}

void InstallBushouEditDouble(BushouEditDouble stand) { g_bushouEditDouble = stand; }
