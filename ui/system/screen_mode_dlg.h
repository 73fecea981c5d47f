// The screen-mode dialog: thirty fixed display modes (fifteen sizes, each full screen and in a
// window), those the display lacks greyed out, and the chosen one applied at once. The device is
// reset to the new size and mode; only a reset that succeeds writes the settings key, and a
// failed one puts the previous mode back and keeps the dialog open. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "app/screen_settings.h"
#include "ui/prims/prim.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/config_controls.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/radio_group.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/window.h"

struct SScreenModeEntry {
    std::int32_t width;
    std::int32_t height;
    std::uint8_t mode;  // 1 full screen, 0 window
};

inline constexpr int kScreenModeCount = 30;
inline constexpr int kScreenModeRowsShown = 13;
inline constexpr int kScreenModeMaxScroll = kScreenModeCount - kScreenModeRowsShown;
inline constexpr int kScreenModeOkId = 95;
inline constexpr int kScreenModeCancelId = 96;
inline constexpr int kScreenModeFirstButtonId = 20000;

// Each size full screen (even entries), then in a window (odd entries).
extern const std::array<SScreenModeEntry, kScreenModeCount> g_ScreenModeTable;

// The first entry of the size in effect (clamped) and the mode; entry 29 when none matches.
[[nodiscard]] int FindScreenModeEntry(int width, int height, bool fullScreen);

// What the dialog asks of the application; tests replace it.
struct SScreenModeHost {
    bool (*isDisplayModeAvailable)(int width, int height, bool fullScreen) = nullptr;
    bool (*resetDevice)() = nullptr;
    void (*applyWindowMode)() = nullptr;
    void (*applyCursorMode)() = nullptr;
};
// The application's (each call does nothing, or reports false, without an application).
[[nodiscard]] SScreenModeHost ApplicationScreenModeHost();
// A host for the dialogs of this screen; null puts the application's back.
void InstallScreenModeHost(const SScreenModeHost* host);
[[nodiscard]] const SScreenModeHost& GetScreenModeHost();

// Writes one number of the system settings key when it lies in its range; a failed write is
// ignored. Tests put a recorder in its place (null puts the key back).
using ConfigRegistryWriter = void (*)(const SettingsValueRange& range, std::uint32_t value);
void InstallConfigRegistryWriter(ConfigRegistryWriter writer);
void WriteConfigRegistry(const SettingsValueRange& range, std::uint32_t value);
// "SCREEN_W", "SCREEN_H" (the configured size, clamped) and "SCREEN_MODE" (at most 1).
void WriteScreenModeRegistry();

class CScreenModeSelDlg : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Update() override;
    void Draw() override;
    void Input() override;
    void OnSelect();
    // The whole modal run: open, loop, close. True when a new mode was applied.
    bool Run();

    SWinBack9 back;
    CSwitchControl modeGroup;
    std::array<CScreenModeButton, kScreenModeCount> buttons;
    CImageButton okButton;
    CImageButton cancelButton;
    CVScrollBar scrollBar;
    std::int32_t scrollPosition = -1;
    std::int32_t initialEntry = kScreenModeCount - 1;
    std::int32_t selectedEntry = kScreenModeCount - 1;

private:
    void PlaceRows(int position);
    // Applies the selected entry; false when the reset failed and the old mode is back.
    bool ApplySelected();
};

// The screen-mode row of the first settings page: the settings dialog is hidden while the
// screen-mode dialog runs, then every view is laid out for the new size, the frame told, and the
// settings dialog shown again. True when a new mode was applied.
bool RunScreenModeFromSettings(CCmnView* settingsDialog);
