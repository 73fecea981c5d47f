/*
 * Runs the game and play settings dialogs from opening to storing the result. Both share one base
 * class, and a kind record decides whether there is a game page, which ids the buttons use and how
 * the tabs are labelled. The constructor loads the settings twice: the pages work on one copy
 * while the other stays as it was for cancelling. RunLoop applies one of the two when the run
 * ends, and RunConfigDialog then closes the dialog and writes the registry only after OK.
 */
#include "ui/system/config_dlg.h"

#include <algorithm>
#include <cstring>

#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "sound/game_sound.h"
#include "sound/sound_entry.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/screen_mode_dlg.h"
#include "ui/system/text_input_dlg.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The fields are the game page flag, the OK and cancel ids, the tab count and the text number of
// each tab. The play dialog's last 0 is filler, as the loop over the tabs stops at its count of 3.
constexpr SConfigDlgKind kGameDlg{true, kGameConfigOkId, kGameConfigCancelId, 4, {1396, 1554, 1555, 1783}};
constexpr SConfigDlgKind kPlayDlg{false, kPlayConfigOkId, kPlayConfigCancelId, 3, {1554, 1555, 1783, 0}};

// The caption's guide, with the system buttons that go with a guide.
void ShowCaptionGuide(int guide) {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = guide;
        manager->SystemButtons().ShowButtons(true);
        manager->Caption().SetVisible(true);
    }
}

// The key-guide texts are the third text table.
const char* GetKeyGuideText(int n) { return GetMapScreenText(n); }

void WriteDisplayRegistry() {
    const ScreenSettings& s = GetScreenSettings();
    WriteScreenModeRegistry();
    // Values above 2 are stored as 2, here and for the movie mode.
    WriteConfigRegistry(kSettingCgQuality, std::min<std::uint32_t>(s.cgQuality, 2));
    WriteConfigRegistry(kSettingMovieMode, std::min<std::uint32_t>(s.filmMode, 2));
}

template <class Dialog>
bool RunConfigDialog(Dialog& dialog) {
    dialog.Open();
    const bool result = dialog.RunModal();
    ResetControlTransform(dialog.setTransform);
    GetWindowLayers().RemoveView(&dialog.keyGuide);
    dialog.Close();
    // Reached after the dialog has closed, and only with OK, so cancelling leaves the registry
    // entries alone.
    if (result) WriteDisplayRegistry();
    return result;
}

}  // namespace

CConfigSettingDlgCommon::CConfigSettingDlgCommon(const SConfigDlgKind& kind, int officer)
    : sampleOfficer(officer), kind_(kind) {
    settings.Load();
    original.Load();
}

CGameConfigSettingDlgBase::CGameConfigSettingDlgBase(int officer) : CConfigSettingDlgCommon(kGameDlg, officer) {}

CPlayConfigSettingDlgBase::CPlayConfigSettingDlgBase() : CConfigSettingDlgCommon(kPlayDlg, -1) {}

// Pages are told apart by address. In the game dialog the game page is tab 0 and the system pages
// are 1 to 3; in the play dialog the system pages are 0 to 2 and the game page gets -1, which
// matches no tab.
int CConfigSettingDlgCommon::TabOf(const CConfigPageBase& page) const {
    const int first = kind_.gamePage ? 1 : 0;
    if (&page == &gamePage) return kind_.gamePage ? 0 : -1;
    if (&page == &systemPage1) return first;
    if (&page == &systemPage2) return first + 1;
    return first + 2;
}

void CConfigSettingDlgCommon::Open() {
    ShowCaptionGuide(kConfigCaptionGuide);
    SetIdAndRect(-1, InitCenteredDialogRect());
    CCmnWindow::Open();

    tabStrip.parent = this;
    tabStrip.layer = layer;
    tabStrip.Open();
    tabStrip.parent = this;
    // The strip only holds the tabs: it must not keep the dialog below it from its input.
    tabStrip.SetActive(false);
    // Starts as null pointers, so a tab beyond the kind's count has no text.
    const char* texts[4] = {};
    for (int i = 0; i < kind_.tabCount; ++i) {
        // Looked up once and kept.
        if (tabLabels_[i][0] == '\0') {
            std::strncpy(tabLabels_[i], GetSystemText(kind_.tabTexts[i]), kTextLabelBytes - 1);
        }
        texts[i] = tabLabels_[i];
    }
    tabStrip.SetTabs(kind_.tabCount, texts);
    // On a first opening the handler is not yet set at this point, so OnTab does not touch the
    // pages until the call below, after their setup. currentTab outlives Close, so a dialog opened
    // again returns to the same tab.
    tabStrip.SelectTab(currentTab);
    tabStrip.SetTabHandler(this, &CConfigSettingDlgCommon::OnTab);

    if (kind_.gamePage) gamePage.Setup(this, &settings);
    systemPage1.Setup(this, &settings);
    systemPage2.Setup(this, &settings);
    systemPage3.Setup(this, &settings, sampleOfficer);
    OnTab();

    okButton.Setup(kind_.okId, 15, 372, 568, 1.0f);
    AttachBoxButton(*this, okButton);
    cancelButton.Setup(kind_.cancelId, 17, 504, 568, 1.0f);
    AttachBoxButton(*this, cancelButton);
    keyGuide.SetText(GetKeyGuideText(kConfigKeyGuideText));
    keyGuide.parent = this;
    keyGuide.layer = layer;
    GetWindowLayers().AddView(&keyGuide);
}

void CConfigSettingDlgCommon::Close() {
    GetWindowLayers().RemoveView(&keyGuide);
    DetachBoxButton(okButton);
    DetachBoxButton(cancelButton);
    CCmnWindow::Close();
    // The game page is closed only in the kind whose Open set it up.
    if (kind_.gamePage) gamePage.Close();
    systemPage1.Close();
    systemPage2.Close();
    systemPage3.Close();
    tabStrip.Close();
}

void CConfigSettingDlgCommon::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x + 75), static_cast<float>(at.y + 6)}, {850.0f, 530.0f}, true);
    QueueControlPrims(&back);
}

void CConfigSettingDlgCommon::DrawPass() {
    // Draw only queues its shapes; this pass flushes the list.
    if (IsVisible()) FlushPrim2DList();
}

void CConfigSettingDlgCommon::Input() {
    // There may be no mouse state, in which case only the Escape key cancels.
    const CMouseState* mouse = FindMouseState();
    const bool rightClick = mouse != nullptr && mouse->IsClick(kMouseRight);
    if (rightClick || IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        // Presses the cancel button instead of ending the run here, so RunLoop handles the key and
        // the right click by the same path as a click on the button.
        GetWindowLayers().PressControl(&cancelButton);
    }
}

void CConfigSettingDlgCommon::Relayout() { SetIdAndRect(-1, InitCenteredDialogRect()); }

void CConfigSettingDlgCommon::OnTab() {
    // With no tab selected, the last page shown stays current.
    if (tabStrip.GetSelectedTab() < kConfigTabNone) currentTab = tabStrip.GetSelectedTab();
    if (kind_.gamePage) gamePage.SetVisible(TabOf(gamePage) == currentTab);
    systemPage1.SetVisible(TabOf(systemPage1) == currentTab);
    systemPage2.SetVisible(TabOf(systemPage2) == currentTab);
    systemPage3.SetVisible(TabOf(systemPage3) == currentTab);
}

bool CConfigSettingDlgCommon::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    bool result = false;
    for (;;) {
        layers.UpdateMouse();
        const int id = layers.GetActivatedControlId();
        if (id == kind_.okId || id == kind_.cancelId) {
            layers.ClearFocus();
            result = id == kind_.okId;
            break;
        }
        // The result is still false here, so a run ended by the frame loop counts as cancelled and
        // the original settings are put back.
        if (RunFrame() != 0) break;
    }
    StopVoice(1u, 100);
    // The chosen copy is applied before the sound volumes, because that call takes no argument and
    // can work only from settings already in place.
    if (result) {
        settings.Apply();
    } else {
        original.Apply();  // also undoes the volumes changed meanwhile
    }
    (void)ApplySoundVolumes();
    return result;
}

bool RunGameConfigSettingDlg(int officer) {
    CGameConfigSettingDlg dialog;
    // Must be set before the run, since Open hands it to the third system page.
    dialog.sampleOfficer = officer;
    return RunConfigDialog(dialog);
}

bool RunPlayConfigSettingDlg() {
    CPlayConfigSettingDlg dialog;
    return RunConfigDialog(dialog);
}
