// The loading window (see match_loading_window.h).
#include "events/match/match_loading_window.h"

#include "app/screen_settings.h"
#include "events/match/match_info_windows.h"
#include "ui/toolkit/icon_controls.h"

namespace event_match::ui {

// Draws a loading indicator from a tick counter that opening does not reset, so a window opened
// again continues the animation where it stopped.
CInfoLoadingWinBase::CInfoLoadingWinBase() { layer = kInfoLayer; }

void CInfoLoadingWinBase::Open() {
    CCmnWindow::Open();
    SetActive(false);
    opened = true;
}

void CInfoLoadingWinBase::Close() {
    CCmnWindow::Close();
    opened = false;
}

void CInfoLoadingWinBase::Draw() {
    if (!IsVisible()) return;
    // On a 1280 x 720 screen this is (1043, 570).
    const SPrimPoint at{static_cast<float>(GetScreenWidth()) - 237.0f, static_cast<float>(GetScreenHeight()) - 150.0f};
    DrawLoadingEmblem(&prims, at, tick);
    QueueControlPrims(&prims);
}

}  // namespace event_match::ui
