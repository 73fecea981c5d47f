#include "app/screen_settings.h"

#include <algorithm>

#include "data/environment.h"
#include "data/system_data.h"

namespace {

// The settings object and the play record, built together on first use; the record of the
// screen values is the settings object's.
ScreenSettings& Record() {
    (void)GetPlayRecord();
    return GetEnvironment().Screen();
}

}  // namespace

ScreenSettings& GetScreenSettings() { return Record(); }

void ResetScreenSettings() { Record() = ScreenSettings{}; }

int ClampScreenWidth(int width) { return std::clamp(width, kScreenMinWidth, kScreenMaxWidth); }

int ClampScreenHeight(int height) { return std::clamp(height, kScreenMinHeight, kScreenMaxHeight); }

int GetWindowWidth() { return ClampScreenWidth(Record().configuredWidth); }

int GetWindowHeight() { return ClampScreenHeight(Record().configuredHeight); }

int GetScreenWidth() { return ClampScreenWidth(Record().width); }

int GetScreenHeight() { return ClampScreenHeight(Record().height); }
