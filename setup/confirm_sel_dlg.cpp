/*
 * Shows the chosen officer, the scenario map and the options, and loops until OK or back is
 * clicked or a frame ends the run. Run sets the caption, opens the window, polls the clicked
 * control and closes again on each way out. Open takes officer and scenario from the game data,
 * which must therefore hold the new game by then; the scenario number given to the constructor is
 * only kept for its getter.
 */
#include "setup/confirm_sel_dlg.h"

#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/game.h"
#include "setup/new_game_setup.h"
#include "setup/setup_paint.h"
#include "setup/setup_sprites.h"
#include "sound/sound_entry.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

}  // namespace

// An officer id outside the table also gives -1, and is caught before it indexes bushous.
int CConfirmSelDlg::MarkedCity() const {
    if (officerId_ < 0 || officerId_ >= kSetupOfficers) return -1;
    const int city = GetGameData().bushous[static_cast<std::size_t>(officerId_)].GetCityId();
    return city >= 0 && city < kSetupCities ? city : -1;
}

void CConfirmSelDlg::Open() {
    SViewRect rect;
    InitCenteredDialogRect(&rect);
    SetIdAndRect(-1, rect);
    CCmnWindow::Open();
    // An id out of range gives null here, and officerInfo and options both receive that null.
    const CBushou* officer =
        officerId_ >= 0 && officerId_ < kSetupOfficers ? &GetGameData().bushous[static_cast<std::size_t>(officerId_)] : nullptr;
    officerInfo.officer = officer;
    officerInfo.x = 17;
    officerInfo.y = 0;
    AddChild(&officerInfo, kWindowLayerCount);
    PlaceScenarioWindows(*this, minimap, titleWin, &GetGameData().scenario);
    minimap.highlightedCity = MarkedCity();
    options.officer = officer;
    options.x = 15;
    options.y = 380;
    AddChild(&options, kWindowLayerCount);
    // The two places of the two-button bar, moved under the dialog.
    ok.Setup(kConfirmOkButton, kSetupOkKind, 364 + 8, 560 + 8, 1.0f);
    AddChild(&ok, kWindowLayerCount);
    back.Setup(kConfirmBackButton, kSetupBackKind, 364 + 140, 560 + 8, 1.0f);
    back.SetPressSound(2);
    AddChild(&back, kWindowLayerCount);
    keyGuide.SetText(GetMapScreenText(kConfirmKeyGuide));
    AddChild(&keyGuide, kWindowLayerCount);
}

// The controls are members of the dialog, so they leave the layers before the window itself
// closes.
void CConfirmSelDlg::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&keyGuide);
    layers.RemoveView(&ok);
    layers.RemoveView(&back);
    layers.RemoveView(&options);
    layers.RemoveView(&titleWin);
    layers.RemoveView(&minimap);
    layers.RemoveView(&officerInfo);
    CCmnWindow::Close();
}

void CConfirmSelDlg::Input() {
    PressSetupBackWhenAsked(GetWindowLayers(), back);
}

bool CConfirmSelDlg::Run() {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) {
        // The caption stays on with this image after Run returns, as Close does not touch it.
        manager->Caption().captionImage = kConfirmCaption;
        manager->Caption().SetVisible(true);
    }
    Open();
    bool confirmed = false;
    for (;;) {
        CWindowLayerSet& layers = GetWindowLayers();
        layers.UpdateMouse();
        const CCmnControl* clicked = layers.activated;
        if (clicked == &ok) {
            confirmed = true;
            break;
        }
        if (clicked == &back || RunFrame() != 0) break;
    }
    Close();
    return confirmed;
}
