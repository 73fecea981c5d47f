/*
 * Outside a war, brackets a waiting message between saving and restoring the map camera, running
 * one frame after each camera change.
 */
#include "ui/town_message.h"

#include "app/run_frame.h"
#include "battle/war_mode.h"
#include "march/target_func.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "text/big5_text.h"
#include "ui/system/message_win.h"

namespace {

// Towns follow the 60 cities in the place table.
constexpr int kTownPlaceBase = 60;

}  // namespace

void ShowTownMessage(int town, const char* text) {
    if (IsWarRunning()) {
        GetMessageWin().ShowMessageWait(text, 0);
        return;
    }
    // Copied before any frame runs, so later changes to the caller's buffer can't alter the
    // message; the battle branch passes the text on uncut.
    char copy[kTownMessageTextBytes + 1] = {};
    (void)CopyBig5Text(copy, sizeof copy, text, kTownMessageTextBytes);

    int city = -1;
    int follow = 0;
    SCameraBlock camera;
    SaveCameraForWindow(&camera, &city, &follow);
    GetStage().cameraCtrl.MoveToZoomLevel(1, 0, true);
    // The range test must come before the offset: town 0 is place 60 and town 299 place 359, but
    // -1 would give 59, a city.
    if (town >= 0 && town < kTownMessageTownCount) {
        if (const CPlaceFunc* place = GetPlaceFunc(static_cast<unsigned>(town + kTownPlaceBase))) {
            float x = 0.0f;
            float y = 0.0f;
            float z = 0.0f;
            place->GetWorldPosition(&x, &y, &z);
            CMapFocus& focus = GetMapFocus();
            focus.FocusPosition(vhgl::S_VECTOR4{x, y, z, 1.0f}, 0);
            focus.WaitCameraMove();
        }
    }
    (void)RunFrame();
    GetMessageWin().ShowMessageWait(copy, 0);
    (void)RestoreCameraForWindow(camera, city, follow);
    (void)RunFrame();
}
