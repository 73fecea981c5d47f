#include "screens/map_hud_windows.h"

namespace {

// Set up hidden on its layer, taking no input of its own.
bool OpenHidden(CCmnWindow& window) {
    window.Open();
    window.SetActive(false);
    window.SetVisible(false);
    return true;
}

}  // namespace

bool CMainJishouLogWinBase::Init() { return OpenHidden(*this); }
