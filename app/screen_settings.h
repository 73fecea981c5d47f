// The screen settings the game keeps for itself and mirrors in the settings key: the configured
// window size, the size in effect, the screen mode, the picture quality, the cursor mode and the
// film mode. One record for the process, kept by the settings object (CEnvironment).
#pragma once

#include <cstdint>

// The sizes the game can run at.
inline constexpr int kScreenMinWidth = 1024;
inline constexpr int kScreenMaxWidth = 1920;
inline constexpr int kScreenMinHeight = 720;
inline constexpr int kScreenMaxHeight = 1200;
inline constexpr int kScreenDefaultWidth = 1280;
inline constexpr int kScreenDefaultHeight = 720;

inline constexpr std::uint8_t kScreenModeWindow = 0;
inline constexpr std::uint8_t kScreenModeFull = 1;

struct ScreenSettings {
    std::uint16_t configuredWidth = kScreenDefaultWidth;
    std::uint16_t configuredHeight = kScreenDefaultHeight;
    std::uint16_t width = kScreenDefaultWidth;  // in effect
    std::uint16_t height = kScreenDefaultHeight;
    std::uint8_t screenMode = kScreenModeWindow;  // 0 window, 1 full screen
    std::uint8_t cgQuality = 1;                   // 0-2
    std::uint8_t cursorMode = 0;                  // 0-2
    std::uint8_t filmMode = 0;                    // 0-2
};

// The one record, the settings object's (defaults until the settings are read); builds the
// settings object on first use.
[[nodiscard]] ScreenSettings& GetScreenSettings();
// Back to the defaults.
void ResetScreenSettings();

[[nodiscard]] int ClampScreenWidth(int width);
[[nodiscard]] int ClampScreenHeight(int height);

// The configured size (the settings behind "SCREEN_W" and "SCREEN_H", changed by the settings
// screens), clamped to 1024-1920 x 720-1200: the bare window's paint and the window's size
// before a mode change.
[[nodiscard]] int GetWindowWidth();
[[nodiscard]] int GetWindowHeight();
// The size in effect (fixed at start-up from the setting and the display check, changed only by
// an applied mode change), clamped the same way: every window, sprite and view lays itself out
// against it.
[[nodiscard]] int GetScreenWidth();
[[nodiscard]] int GetScreenHeight();

// The names of the settings key's values and the ranges a value must lie in to be used.
struct SettingsValueRange {
    const char* name;
    std::uint32_t low;
    std::uint32_t high;
};

inline constexpr SettingsValueRange kSettingScreenWidth{"SCREEN_W", 1024, 1920};
inline constexpr SettingsValueRange kSettingScreenHeight{"SCREEN_H", 720, 1200};
inline constexpr SettingsValueRange kSettingScreenMode{"SCREEN_MODE", 0, 1};
inline constexpr SettingsValueRange kSettingCgQuality{"CG_QUALITY", 0, 2};
inline constexpr SettingsValueRange kSettingCursorMode{"CURSOR_MODE", 0, 2};
inline constexpr SettingsValueRange kSettingMovieMode{"MOVIE_MODE", 0, 2};
inline constexpr SettingsValueRange kSettingBgmMode{"BGM_MODE", 0, 1};
inline constexpr SettingsValueRange kSettingSeMode{"SE_MODE", 0, 1};
inline constexpr SettingsValueRange kSettingVoiceMode{"VOICE_MODE", 0, 1};
