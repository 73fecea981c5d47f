/*
 * Opens and closes the map-side controls of two selections, one of which also moves the camera. In
 * both, the base opens first, then the controls take the window's layer, go into the frame and are
 * lent to the screen as plain pointers to members. Closing takes those pointers back before the
 * controls they name leave the frame, and ends with the base. The open check lets a close be
 * repeated, so the destructors can call it after an explicit one.
 */
#include "screens/commands/select_move_order_win.h"

#include "app/screen_settings.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The dialog buttons take the ids after the base: 795 gives 796 and 797, and 828 below gives 829
// and 830.
constexpr int kSelIdouButtonBase = 795;
constexpr int kSelSaibunpaiButtonBase = 828;
constexpr int kSelMoveDecideKind = 15;
constexpr int kSelMoveCancelKind = 11;
constexpr int kSelIdouRestoreText = 784;
constexpr int kSelIdouGuideText = 30;
constexpr int kSelSaibunpaiGuideText = 35;
constexpr int kSelMoveCaptionButton = 2;

// The key guide parented to the window on its layer, with its text, hidden.
void SelMoveSetupKeyGuide(CKeyGuideString& guide, CCmnWindow& window, int text) {
    guide.parent = &window;
    guide.layer = window.layer;
    GetWindowLayers().AddView(&guide);
    guide.SetText(GetMapScreenText(text));
    guide.SetVisible(false);
}

// The camera from where it stands out to the distance over the steps, yaw 0, by the rules of
// the far zoom levels.
void SelMoveZoomOut(CCameraCtrl& camera, int steps, double toDistance) {
    vhgl::S_VECTOR4 at{static_cast<float>(camera.lookAt.x), static_cast<float>(camera.lookAt.y),
                       static_cast<float>(camera.lookAt.z), 1.0f};
    // Only the look-at point and the pitch prepared here go on to the move. The yaw is passed as a
    // literal 0, so whatever toYaw holds does not affect where the camera ends.
    double toYaw = 0.0;
    double toPitch = camera.pitch;
    camera.ComputeZoomTarget(toDistance, camera.distance, false, at, toYaw, toPitch);
    (void)camera.MoveTo(steps, false, at, toDistance, 0.0, toPitch);
}

// Off its layer; the frame's references to it go with it.
void SelMoveTakeOffLayer(CCmnControl& control) { GetWindowLayers().RemoveView(&control); }

}  // namespace

CCmnSelectStageIdouMeireiWinBase::CCmnSelectStageIdouMeireiWinBase() { selectionKind = kSelectKindMoveOrder; }

void CCmnSelectStageIdouMeireiWinBase::Open() {
    CCmnSelectStageWinBase::Open();
    // The base refuses to open while another selection is up. Going on would replace the screen's
    // pointers to that selection's controls.
    if (!IsSelectionOpen()) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();

    const SAnchor wide = GetSelectWinAnchor(true);
    buttonSet.layer = layer;
    buttonSet.Setup(kSelIdouButtonBase, kSelMoveDecideKind, kSelMoveCancelKind, wide.x, wide.y);
    buttonSet.AddToFrame();

    const SAnchor side = GetSelectGuideWinAnchor();
    sideSet.layer = layer;
    sideSet.Setup(GetSystemText(kSelIdouRestoreText), side.x, side.y);
    sideSet.AddToFrame();

    SelMoveSetupKeyGuide(keyGuide, *this, kSelIdouGuideText);
    screen.m_SelectionButtons = &buttonSet;
    screen.m_SelectionSecond = &sideSet.button;
    screen.m_SelectionCaption = &keyGuide.label;

    if (CFilterWinMgr* filter = GetFilterWinMgr()) {
        CCmnControl& third = filter->SystemButtons().buttons[kSelMoveCaptionButton];
        third.SetEnabled(true);
        third.SetVisible(true);
    }

    CCameraCtrl& camera = GetStage().cameraCtrl;
    // The state has to be copied before the snap and the zoom, or the close would bring back a
    // camera already on its way out. Distance and steps are the constants that row 1 of the kind
    // table uses, so the two agree.
    camera.SaveState(snapshot);
    camera.SnapToCurrent();
    SelMoveZoomOut(camera, kSelectMoveOrderSteps, kSelectRegionDistance);
}

void CCmnSelectStageIdouMeireiWinBase::Close() {
    if (!IsSelectionOpen()) return;
    // The snapshot is filled by this window's own open, which the check above guarantees.
    GetStage().cameraCtrl.RestoreState(snapshot, false);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.m_SelectionCaption = nullptr;
    screen.m_SelectionButtons = nullptr;
    screen.m_SelectionSecond = nullptr;
    SelMoveTakeOffLayer(keyGuide);
    buttonSet.RemoveFromFrame();
    sideSet.RemoveFromFrame();
    CCmnSelectStageWinBase::Close();
}

CCmnSelectStageSaibunpaiWinBase::CCmnSelectStageSaibunpaiWinBase() { selectionKind = kSelectKindRedistribution; }

void CCmnSelectStageSaibunpaiWinBase::Open() {
    CCmnSelectStageWinBase::Open();
    if (!IsSelectionOpen()) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();

    const SAnchor wide = GetSelectWinAnchor(true);
    buttonSet.layer = layer;
    buttonSet.Setup(kSelSaibunpaiButtonBase, kSelMoveDecideKind, kSelMoveCancelKind, wide.x, wide.y);
    buttonSet.AddToFrame();

    const SAnchor at = GetSelectSaibunpaiWinAnchor();
    pane.layer = layer;
    pane.Setup(at.x, at.y);
    pane.Register();
    screen.m_SelectionButtons = &buttonSet;
    // The screen holds the whole pane as one control, so a hover test on it is answered by the
    // pane's three buttons. The caption pointer is not set here, which is why the close leaves it
    // alone.
    screen.m_SelectionSecond = &pane;

    // The screen does not keep this guide: the close has nothing that would forget it.
    SelMoveSetupKeyGuide(keyGuide, *this, kSelSaibunpaiGuideText);
}

void CCmnSelectStageSaibunpaiWinBase::Close() {
    if (!IsSelectionOpen()) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    SelMoveTakeOffLayer(keyGuide);
    screen.m_SelectionSecond = nullptr;
    pane.Unregister();
    screen.m_SelectionButtons = nullptr;
    buttonSet.RemoveFromFrame();
    // The base goes last: once it has closed, the check at the top would skip any cleanup still to
    // be done.
    CCmnSelectStageWinBase::Close();
}
