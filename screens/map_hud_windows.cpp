#include "screens/map_hud_windows.h"

#include "ui/sprites/layout_anchors.h"

namespace {

// The clock at the left end of the header band, clear of the system buttons at the top right.
constexpr int kHudClockTop = 7;

// Set up hidden on its layer, taking no input of its own.
bool OpenHidden(CCmnWindow& window) {
    window.Open();
    window.SetActive(false);
    window.SetVisible(false);
    return true;
}

}  // namespace

void CHeaderInfoWinBase::Open() {
    CCmnWindow::Open();
    timeControl.RemoveFromFrame();
    timeControl.layer = layer;
    timeControl.x = GetHeaderWinAnchor().x;
    timeControl.y = kHudClockTop;
    timeControl.AddToFrame();
}

void CHeaderInfoWinBase::Close() {
    timeControl.RemoveFromFrame();
    CCmnWindow::Close();
}

bool CMainJishouLogWinBase::Init() { return OpenHidden(*this); }
bool CMainLineNaviWinBase::Init() { return OpenHidden(*this); }
bool CTargetShuuketsuWinBase::Init() { return OpenHidden(*this); }
bool CTargetShutsujinWinBase::Init() { return OpenHidden(*this); }
