#include "app/screen_settings.h"

#include <algorithm>

namespace {
ScreenSettings g_screenSettings;
}

ScreenSettings& GetScreenSettings() { return g_screenSettings; }

void ResetScreenSettings() { g_screenSettings = ScreenSettings{}; }

int ClampScreenWidth(int width) { return std::clamp(width, kScreenMinWidth, kScreenMaxWidth); }

int ClampScreenHeight(int height) { return std::clamp(height, kScreenMinHeight, kScreenMaxHeight); }

int GetScreenWidth() { return ClampScreenWidth(GetScreenSettings().width); }

int GetScreenHeight() { return ClampScreenHeight(GetScreenSettings().height); }
