/*
 * Runs a modal window with the version line, three pictures, a button that opens a web page and a
 * close button. RunVersionInfoWin builds it on the stack, opens it, runs it and closes it;
 * meanwhile Run looks at which control the window layers hold as activated. Input makes the window
 * itself that control on a right click, so closing needs no flag of its own. Open links the
 * buttons into the layers and Close takes them out again.
 */
#include "ui/system/version_info_win.h"

#include <cstdio>

#include "app/run_frame.h"
#include "platform/web_page.h"
#include "sound/sound_entry.h"
#include "text/font_layout.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

#ifndef ZOREL_WEB_ADDRESS
#define ZOREL_WEB_ADDRESS "https://www.varnholt.example/zorel/"
#endif

namespace {

// 64 more than the window's own 378, as the close button lies below the window at y 390.
constexpr int kDialogAnchorHeight = 442;
constexpr int kErrorFilterLayer = 15;
constexpr int kErrorFilterLevel = 2;

SPrimPoint At(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }
SPrimPoint Size(int w, int h) { return {static_cast<float>(w), static_cast<float>(h)}; }

// A sprite number in the station table and the picture's rectangle relative to the window.
struct SVersionSprite {
    int sprite, x, y, w, h;
};
// The first picture sits 4 pixels inside the frame that Draw puts at 46, 44 with a size of 328 x
// 188.
constexpr SVersionSprite kSprites[3] = {{460, 50, 48, 320, 180}, {459, 122, 246, 176, 24}, {458, 10, 329, 400, 24}};

}  // namespace

const char* GetMakerWebAddress() { return ZOREL_WEB_ADDRESS; }

void CVersionInfoWinBase::Open() {
    const SAnchor anchor = GetDialogAnchor(kVersionWinWidth, kDialogAnchorHeight);
    SetIdAndRect(-1, SViewRect{anchor.x, anchor.y, kVersionWinWidth, kVersionWinHeight});
    CCmnWindow::Open();
    SetVisible(true);
    // The manager may be absent, so Open and Close both test for it; Close empties the caption.
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kVersionGuide;
        manager->SystemButtons().ShowButtons(true);
    }
    CWindowLayerSet& layers = GetWindowLayers();
    webButton.parent = this;
    webButton.layer = layer;
    // The label is the same string that OpenWebPage opens.
    webButton.SetText(GetMakerWebAddress());
    webButton.SetId(kVersionWebButtonId);
    webButton.x = 50;
    webButton.y = 278;
    webButton.width = 320;
    webButton.height = 28;
    layers.AddView(&webButton);
    closeButtons.Setup(kVersionCloseId - 1, 17, -1, 140, 390);
    closeButtons.parent = this;
    closeButtons.layer = layer;
    // The set gets its layer after Setup, so each button is given it too, before AddToFrame.
    for (CDlgButton& button : closeButtons.buttons) button.layer = layer;
    closeButtons.AddToFrame();
    closeButtons.SetVisible(true);
    (void)std::snprintf(versionText, sizeof versionText, "VERSION %s", kVersionNumber);
}

void CVersionInfoWinBase::Close() {
    closeButtons.RemoveFromFrame();
    GetWindowLayers().RemoveView(&webButton);
    if (CFilterWinMgr* manager = GetFilterWinMgr()) manager->SetCaptionText("");
    CCmnWindow::Close();
}

void CVersionInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, At(at.x, at.y), Size(kVersionWinWidth, kVersionWinHeight), true);
    QueueControlPrims(&back);
    versionLine.text = versionText;
    versionLine.glyphSize = 18.0f;
    versionLine.colourSlot = 7;
    versionLine.Draw(0, -1, at.x + 193, at.y + 20, 20, 20);
    SetPlateSprite(&pictureFrame, At(at.x + 46, at.y + 44), Size(328, 188));
    QueueControlPrims(&pictureFrame);
    for (int i = 0; i < 3; ++i) {
        const SVersionSprite& s = kSprites[i];
        // Worked out again each frame: without the station table the pictures are hidden.
        sprites[i].SetHidden(g_RscStationTable == nullptr);
        SetPrimSpriteRect(g_RscStationTable, &sprites[i], s.sprite, At(at.x + s.x, at.y + s.y), Size(s.w, s.h));
        QueueControlPrims(&sprites[i]);
    }
}

void CVersionInfoWinBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || !mouse->IsClick(kMouseRight)) return;
    PlaySystemSe2();
    GetWindowLayers().activated = this;
}

bool CVersionInfoWinBase::OpenWebPage() {
    if (platform::OpenWebPage(GetMakerWebAddress())) return true;
    // No opener, or it would not start: the player is told either way.
    errorFilter.Show(kErrorFilterLevel, kErrorFilterLayer);
    (void)RunConfirmBox(kWebPageError);
    // The confirm box puts up no filter itself, so this one stays for as long as the box runs and
    // goes whatever the answer was.
    errorFilter.Hide();
    return false;
}

bool CVersionInfoWinBase::Run() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* decided = layers.activated;
        // The one choice that does not return: the result is dropped and the loop goes on with the
        // next frame.
        if (decided == &webButton) {
            (void)OpenWebPage();
        } else if (decided == &closeButtons.buttons[0] || decided == this) {
            return true;
        }
        if (RunFrame() != 0) return false;
    }
}

bool RunVersionInfoWin() {
    CVersionInfoWin window;
    window.Open();
    const bool result = window.RunModal();
    // The layers were given pointers to this local window's controls, so these have to be taken
    // out before it goes out of scope.
    window.Close();
    return result;
}
