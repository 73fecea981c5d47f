/*
 * Runs the options menu of the setup screen, from which the play settings and the music list open.
 * RunOptionMenu shows the filter caption, then builds a new menu for each choice and closes it
 * before the chosen window opens. Settings are saved when that window returns true, and the menu
 * comes back until the player leaves or a quit is requested. The two windows can be replaced
 * through SetOptionWindows.
 */
#include "setup/option_menu.h"

#include "app/app_main.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/save_slot.h"
#include "data/system_data.h"
#include "setup/setup_paint.h"
#include "setup/setup_sprites.h"
#include "sound/sound_entry.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/system/bgm_ichiran_dlg.h"
#include "ui/system/config_dlg.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// A null function means the real window; both start out that way.
SOptionWindows g_windows;

bool RunPlayConfig() { return g_windows.playConfig != nullptr ? g_windows.playConfig() : RunPlayConfigSettingDlg(); }
bool RunMusicList() { return g_windows.music != nullptr ? g_windows.music() : RunBgmSettings(); }

// The filter and its caption over the setup screen while the menu runs.
void ShowFilter(bool show) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) return;
    SlideFilterCaption(manager, kOptionCaptionGuide, show);
    // Waits for the slide to end, so that on closing the caption is hidden only after it has moved
    // out.
    WaitAnimeWindows(nullptr, true);
    if (!show) HideFilterCaption(manager);
}

}  // namespace

void SetOptionWindows(const SOptionWindows& windows) { g_windows = windows; }

void COptionMenuSelDlg::Open() {
    SViewRect rect;
    InitCenteredDialogRect(&rect);
    SetIdAndRect(-1, rect);
    SetActive(true);
    CCmnWindow::Open();
    const int texts[2] = {kOptionPlayConfigText, kOptionMusicText};
    const int ys[2] = {195, 298};
    for (int i = 0; i < 2; ++i) {
        CSetupCmdButton& button = commands[i];
        // The ids run on from the first button, in the same order as the texts and heights above.
        button.id = kOptionPlayConfigButton + i;
        button.x = 326;
        button.y = ys[i];
        const char* text = GetSystemText(texts[i]);
        button.SetLabel(text != nullptr ? text : "");
        AddChild(&button, kWindowLayerCount);
    }
    back.Setup(kOptionBackButton, kSetupBackKind, 438, 568, 1.0f);
    back.SetPressSound(2);
    AddChild(&back, kWindowLayerCount);
}

// The buttons are members of the menu, so the layers must let go of them before it is destroyed.
void COptionMenuSelDlg::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    for (CSetupCmdButton& button : commands) layers.RemoveView(&button);
    layers.RemoveView(&back);
    CCmnWindow::Close();
}

void COptionMenuSelDlg::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    // The plate covers 268-732 across and 120-408 down, which takes in both commands; the back
    // button at 568 lies below it.
    SetDlgWinBack(&plate, {static_cast<float>(at.x + 268), static_cast<float>(at.y + 120)}, {464.0f, 288.0f}, true);
    QueueControlPrims(&plate.glass, sizeof(plate));
}

void COptionMenuSelDlg::Input() {
    PressSetupBackWhenAsked(GetActiveFrame().layers, back);
}

int COptionMenuSelDlg::Run() {
    int choice = -1;
    while (choice < 0) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        layers.UpdateMouse();
        const CCmnControl* clicked = layers.activated;
        if (clicked == &commands[0]) choice = kOptionChoicePlayConfig;
        if (clicked == &commands[1]) choice = kOptionChoiceMusic;
        if (clicked == &back) choice = kOptionChoiceBack;
        // A frame is run only while nothing is chosen, and one that ends the wait counts as going
        // back.
        if (choice < 0 && RunFrame() != 0) choice = kOptionChoiceBack;
    }
    GetActiveFrame().layers.ClearFocus();
    RefreshInputStates();
    return choice;
}

bool RunOptionMenu() {
    ShowFilter(true);
    while (!IsQuitRequested()) {
        int choice = kOptionChoiceBack;
        {
            // The inner block destroys the menu before another window runs.
            COptionMenuSelDlg menu;
            menu.Open();
            choice = menu.Run();
            menu.Close();
        }
        if (choice == kOptionChoicePlayConfig) {
            if (RunPlayConfig()) (void)SaveSystemData(true);
        } else if (choice == kOptionChoiceMusic) {
            if (RunMusicList()) (void)SaveSystemData(true);
        } else {
            break;
        }
    }
    ShowFilter(false);
    // True tells the caller that a load is waiting, not that settings were changed.
    return PendingLoadBuffer != nullptr;
}
