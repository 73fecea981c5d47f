/*
 * Provides the frame shared by edit pages: a centred window with OK and cancel, whose ids, guide
 * and panel come from look_. A page calls OpenFrame before adding its own controls, DrawPanel
 * before drawing over the panel, and CloseFrame last.
 */
#include "editor/edit_page.h"

#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kEditPageOkKind = 15;
constexpr int kEditPageCancelKind = 17;

}  // namespace

void CBushouEditPage::OpenFrame() {
    SetEditorGuide(look_.guide);
    SViewRect rect;
    InitCenteredDialogRect(&rect);
    SetIdAndRect(-1, rect);
    CCmnWindow::Open();
    cancel.Setup(look_.cancelId, kEditPageCancelKind, 504, 568, 1.0f);
    cancel.SetPressSound(2);
    AddChild(&cancel, kWindowLayerCount);
    ok.Setup(look_.okId, kEditPageOkKind, 372, 568, 1.0f);
    AddChild(&ok, kWindowLayerCount);
}

void CBushouEditPage::CloseFrame() {
    CCmnWindow::Close();
    CWindowLayerSet& layers = GetActiveFrame().layers;
    layers.RemoveView(&ok);
    layers.RemoveView(&cancel);
}

void CBushouEditPage::DrawPanel() {
    const SPrimPoint at = ControlOrigin(*this);
    const SViewRect& r = look_.panel;
    // The panel is given relative to the window, so the origin is added on each draw; the birth
    // page's panel starts 325 right of it and 86 down.
    SetCommonWinBack(&plate, {at.x + static_cast<float>(r.x), at.y + static_cast<float>(r.y)},
                     {static_cast<float>(r.width), static_cast<float>(r.height)}, true);
    QueueControlPrims(&plate.glass, sizeof(plate));
}

void CBushouEditPage::PressCancelWhenAsked() { PressSetupBackWhenAsked(GetActiveFrame().layers, cancel); }
