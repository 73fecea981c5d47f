/*
 * Runs a modal list of display modes and applies the chosen one by resetting the graphics device.
 * Run polls the window layers for the activated control and hands a changed choice to
 * ApplySelected, which writes the screen settings, resets the device and rolls back when that
 * fails. Display and device calls go through g_host and registry writes through g_writer, so
 * either can be replaced. A mode travels as an index into g_ScreenModeTable, which is also the
 * index of its radio button.
 */
#include "ui/system/screen_mode_dlg.h"

#include <algorithm>

#include "app/application.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "platform/settings.h"
#include "sound/sound_entry.h"
#include "ui/system/text_input_dlg.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kGroupId = 10000;
constexpr int kScrollBarId = 30000;
constexpr int kRowX = 330;
constexpr int kRowTop = 76;
constexpr int kRowPitch = 30;
constexpr int kRowWidth = 316;

bool AppModeAvailable(int width, int height, bool fullScreen) {
    const CApplication* application = GetApplication();
    return application != nullptr && application->IsDisplayModeAvailable(width, height, fullScreen);
}
bool AppResetDevice() {
    CApplication* application = GetApplication();
    return application != nullptr && application->ResetDevice();
}
void AppWindowMode() {
    if (CApplication* application = GetApplication()) application->ApplyWindowMode();
}
void AppCursorMode() {
    if (CApplication* application = GetApplication()) application->ApplyCursorMode();
}

SScreenModeHost g_host = ApplicationScreenModeHost();

void WriteToSettingsKey(const SettingsValueRange& range, std::uint32_t value) {
    platform::SettingsStore store;
    if (!store.Open(platform::kSystemConfigKey)) return;
    (void)store.SetNumber(range.name, value);  // a write that fails is ignored
}

ConfigRegistryWriter g_writer = &WriteToSettingsKey;

// Configured and effective size move together here. The narrowing loses nothing for the table's
// sizes, whose largest value is 1920.
void SetBothSizes(ScreenSettings& settings, int width, int height, int mode) {
    settings.configuredWidth = settings.width = static_cast<std::uint16_t>(width);
    settings.configuredHeight = settings.height = static_cast<std::uint16_t>(height);
    settings.screenMode = static_cast<std::uint8_t>(mode);
}

}  // namespace

// The size at index i fills entries 2 * i and 2 * i + 1. For example 1280 x 720 is size 12, so it
// is entry 24 full screen and entry 25 in a window.
const std::array<SScreenModeEntry, kScreenModeCount> g_ScreenModeTable = [] {
    constexpr std::int32_t sizes[kScreenModeCount / 2][2] = {
        {1920, 1080}, {1680, 1050}, {1600, 1200}, {1600, 1024}, {1600, 900}, {1440, 900}, {1366, 768}, {1360, 768},
        {1280, 1024}, {1280, 960},  {1280, 800},  {1280, 768},  {1280, 720}, {1152, 864}, {1024, 768},
    };
    std::array<SScreenModeEntry, kScreenModeCount> table{};
    for (int i = 0; i < kScreenModeCount / 2; ++i) {
        table[static_cast<std::size_t>(2 * i)] = {sizes[i][0], sizes[i][1], 1};
        table[static_cast<std::size_t>(2 * i + 1)] = {sizes[i][0], sizes[i][1], 0};
    }
    return table;
}();

int FindScreenModeEntry(int width, int height, bool fullScreen) {
    const int w = ClampScreenWidth(width);
    const int h = ClampScreenHeight(height);
    const std::uint8_t mode = fullScreen ? 1 : 0;
    for (int i = 0; i < kScreenModeCount; ++i) {
        const SScreenModeEntry& e = g_ScreenModeTable[static_cast<std::size_t>(i)];
        if (e.width == w && e.height == h && e.mode == mode) return i;
    }
    // The last entry is 1024 x 768 in a window. Falling back to it keeps the result a valid index,
    // which Open relies on for the scroll position and the preselected button.
    return kScreenModeCount - 1;
}

SScreenModeHost ApplicationScreenModeHost() {
    return SScreenModeHost{&AppModeAvailable, &AppResetDevice, &AppWindowMode, &AppCursorMode};
}

// The host is copied, so the caller's struct need not outlive the call, but the functions it
// points to must.
void InstallScreenModeHost(const SScreenModeHost* host) { g_host = host != nullptr ? *host : ApplicationScreenModeHost(); }

const SScreenModeHost& GetScreenModeHost() { return g_host; }

void InstallConfigRegistryWriter(ConfigRegistryWriter writer) {
    g_writer = writer != nullptr ? writer : &WriteToSettingsKey;
}

void WriteConfigRegistry(const SettingsValueRange& range, std::uint32_t value) {
    // A value out of range is dropped, not clamped, so a caller that wants something stored has to
    // clamp first, as WriteScreenModeRegistry does.
    if (value < range.low || value > range.high) return;
    g_writer(range, value);
}

void WriteScreenModeRegistry() {
    const ScreenSettings& s = GetScreenSettings();
    WriteConfigRegistry(kSettingScreenWidth, static_cast<std::uint32_t>(ClampScreenWidth(s.configuredWidth)));
    WriteConfigRegistry(kSettingScreenHeight, static_cast<std::uint32_t>(ClampScreenHeight(s.configuredHeight)));
    WriteConfigRegistry(kSettingScreenMode, std::min<std::uint32_t>(s.screenMode, 1));
}

// ---------------------------------------------------------------------------------------------
// The dialog

void CScreenModeSelDlg::Open() {
    const ScreenSettings& settings = GetScreenSettings();
    initialEntry = FindScreenModeEntry(settings.width, settings.height, settings.screenMode != 0);
    selectedEntry = initialEntry;
    // The scroll position is the index of the top row, and the last 13 rows start at 30 - 13 = 17.
    // Entry 5 therefore opens as the top row, while entry 24 opens at position 17 as the eighth
    // row.
    const int startPosition = std::min(initialEntry, kScreenModeMaxScroll);

    SetIdAndRect(-1, InitCenteredDialogRect());
    CCmnWindow::Open();

    // Emptied first, so that opening the dialog again does not add the same buttons a second time.
    modeGroup.members.clear();
    modeGroup.selected = nullptr;
    modeGroup.owner = this;
    for (int i = 0; i < kScreenModeCount; ++i) {
        CScreenModeButton& button = buttons[static_cast<std::size_t>(i)];
        const SScreenModeEntry& e = g_ScreenModeTable[static_cast<std::size_t>(i)];
        button.SetId(kScreenModeFirstButtonId + i);
        button.x = kRowX;
        // This is the place in an unscrolled list; the Update at the end of Open moves the visible
        // rows to where the scroll position puts them.
        button.y = kRowTop + kRowPitch * i;
        button.width = kRowWidth;
        button.height = kRowPitch;
        button.modeWidth = e.width;
        button.modeHeight = e.height;
        button.mode = e.mode;
        // Without an availability function in the host every mode counts as unavailable and its
        // button is disabled.
        const bool available =
            g_host.isDisplayModeAvailable != nullptr && g_host.isDisplayModeAvailable(e.width, e.height, e.mode == 1);
        button.SetEnabled(available);
        modeGroup.AddButton(&button, i == initialEntry);
    }
    modeGroup.SetId(kGroupId);
    modeGroup.SetClickHandler(this, &CScreenModeSelDlg::OnSelect);
    modeGroup.AddToFrame();

    okButton.Setup(kScreenModeOkId, 15, 372, 568, 1.0f);
    AttachBoxButton(*this, okButton);
    cancelButton.Setup(kScreenModeCancelId, 17, 504, 568, 1.0f);
    AttachBoxButton(*this, cancelButton);

    scrollBar.Setup(kScrollBarId, this, 654, kRowTop, 16, 390, kScreenModeCount, kScreenModeRowsShown,
                    static_cast<std::uint32_t>(startPosition));
    scrollBar.layer = layer;
    scrollBar.AddToFrame();
    // No real scroll position is -1, so the Update below cannot take its early return and places
    // the rows for the opening position.
    scrollPosition = -1;
    Update();
}

// Undoes Open from the inside out: the controls leave the frame first and the window itself closes
// last.
void CScreenModeSelDlg::Close() {
    scrollBar.RemoveFromFrame();
    DetachBoxButton(okButton);
    DetachBoxButton(cancelButton);
    modeGroup.RemoveFromFrame();
    modeGroup.members.clear();
    modeGroup.selected = nullptr;
    CCmnWindow::Close();
}

// Shows the 13 rows from position on and hides the others. At position 17, entry 24 gets k = 7 and
// y = 76 + 30 * 7 = 286. A hidden row keeps its old y, which is set again before the row is next
// shown.
void CScreenModeSelDlg::PlaceRows(int position) {
    for (int i = 0; i < kScreenModeCount; ++i) {
        CScreenModeButton& button = buttons[static_cast<std::size_t>(i)];
        const int k = i - position;
        const bool shown = k >= 0 && k < kScreenModeRowsShown;
        button.SetVisible(shown);
        if (shown) button.y = kRowTop + kRowPitch * k;
    }
}

void CScreenModeSelDlg::Update() {
    const int position = static_cast<int>(scrollBar.position);
    if (position == scrollPosition) return;
    scrollPosition = position;
    PlaceRows(position);
}

void CScreenModeSelDlg::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    // The box leaves 20 pixels around the list: rows start at (330, 76) and the box at (310, 56),
    // the scroll bar ends at 654 + 16 = 670 and the box at 690.
    SetDlgWinBack(&back, {static_cast<float>(at.x + 310), static_cast<float>(at.y + 56)}, {380.0f, 430.0f}, true);
    QueueControlPrims(&back);
}

void CScreenModeSelDlg::Input() {
    const CMouseState* mouse = FindMouseState();
    const bool rightClick = mouse != nullptr && mouse->IsClick(kMouseRight);
    if (rightClick || IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        // The cancel button is pressed instead of closing here, so keyboard, right click and
        // button all leave through the same branch of Run.
        GetWindowLayers().PressControl(&cancelButton);
    }
}

// Turns the group's selected button back into a table index by comparing addresses. Nothing is
// applied until OK, and with no button selected the earlier choice stands.
void CScreenModeSelDlg::OnSelect() {
    for (int i = 0; i < kScreenModeCount; ++i)
        if (modeGroup.selected == &buttons[static_cast<std::size_t>(i)]) selectedEntry = i;
}

bool CScreenModeSelDlg::ApplySelected() {
    ScreenSettings& settings = GetScreenSettings();
    const ScreenSettings previous = settings;
    const SScreenModeEntry& entry = g_ScreenModeTable[static_cast<std::size_t>(selectedEntry)];
    // The reset function takes no arguments, so the new mode has to stand in the settings before
    // it is called; the copy above is what a failure restores.
    SetBothSizes(settings, entry.width, entry.height, entry.mode);
    const bool ok = g_host.resetDevice != nullptr && g_host.resetDevice();
    if (ok) {
        WriteScreenModeRegistry();
    } else {
        // The mode in effect before, reset again; when that fails too the device would stay lost,
        // so the game falls back to the window it starts in and remembers that mode.
        settings.configuredWidth = previous.configuredWidth;
        settings.configuredHeight = previous.configuredHeight;
        settings.width = previous.width;
        settings.height = previous.height;
        settings.screenMode = previous.screenMode;
        if (g_host.resetDevice == nullptr || !g_host.resetDevice()) {
            SetBothSizes(settings, kScreenDefaultWidth, kScreenDefaultHeight, kScreenModeWindow);
            if (g_host.resetDevice != nullptr) (void)g_host.resetDevice();
            WriteScreenModeRegistry();
            // The fallback is now the mode in effect, so Run must compare the next choice with it
            // and no longer with the mode the dialog opened with.
            initialEntry = FindScreenModeEntry(settings.width, settings.height, false);
        }
    }
    // These run after a rollback too and follow the mode that ended up in the settings, not the
    // one that was asked for.
    if (settings.screenMode == kScreenModeWindow && g_host.applyWindowMode != nullptr) g_host.applyWindowMode();
    if (g_host.applyCursorMode != nullptr) g_host.applyCursorMode();
    return ok;
}

bool CScreenModeSelDlg::Run() {
    Open();
    CWindowLayerSet& layers = GetWindowLayers();
    bool applied = false;
    for (;;) {
        layers.UpdateMouse();
        const int id = layers.GetActivatedControlId();
        if (id == kScreenModeOkId) {
            // Focus is cleared before the choice is looked at, because a failed reset keeps the
            // loop running and the same press must not be taken up again.
            layers.ClearFocus();
            // OK on the mode already in effect closes the dialog without a device reset, and Run
            // then gives false.
            if (selectedEntry == initialEntry || selectedEntry < 0 || selectedEntry >= kScreenModeCount) break;
            if (ApplySelected()) {
                applied = true;
                break;
            }
        } else if (id == kScreenModeCancelId) {
            layers.ClearFocus();
            break;
        }
        if (RunFrame() != 0) break;
    }
    Close();
    return applied;
}

bool RunScreenModeFromSettings(CCmnView* settingsDialog) {
    if (settingsDialog != nullptr) settingsDialog->visible = 0;
    bool applied = false;
    {
        // The inner block destroys the dialog, with its thirty buttons, before the remaining views
        // are laid out.
        CScreenModeSelDlg dialog;
        applied = dialog.Run();
    }
    // Done whatever Run gave: a failed attempt that was then cancelled reports false, yet the
    // device has been reset and the size may be the fallback one.
    GetWindowLayers().RelayoutAll();
    if (CFrame* frame = GetCurrentFrame(); frame != nullptr && frame->IsStageFrame()) frame->RefreshStage();
    if (settingsDialog != nullptr) settingsDialog->visible = 1;
    return applied;
}
