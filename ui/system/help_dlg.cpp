/*
 * Shows a help topic's pages in a modal dialog, either on request or once per topic. SetTopic
 * collects the pages and must come before Open, which hands their count to the page switch.
 * RunLoop then turns activated control ids into page changes or a close, while Draw rebuilds the
 * title, pictures, text and page number from currentPage. ShowHelpOnce wraps the same dialog in a
 * seen check and puts the caption's guide and system buttons back afterwards.
 */
#include "ui/system/help_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/pictures/picture_caches.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kArrowSprite = 448;
// The caption shows the system buttons for guide ids up to this one.
constexpr int kLastGuideWithButtons = 138;
constexpr int kOnceFilterLevel = 1;

HelpOnceDouble g_double = nullptr;

SPrimPoint At(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }
SPrimPoint Size(int w, int h) { return {static_cast<float>(w), static_cast<float>(h)}; }

// Where a page's pictures go: the one tall picture, or the two short ones one over the other.
struct SPictureSpot {
    int slot;
    bool shortPicture;
    int dx, dy, w, h;
};
// Offsets from the dialog's corner. The upper short picture ends at 84 + 160 = 244 and the lower
// one starts at 292, so the arrow drawn at y + 248 falls in the 48-pixel gap. The tall picture's
// middle, 156 + 112 = 268, is also the middle of the pair's span from 84 to 452.
constexpr SPictureSpot kOnePicture{0, false, 32, 156, 400, 224};
constexpr SPictureSpot kTwoPictures[2] = {{1, true, 32, 84, 400, 160}, {2, true, 32, 292, 400, 160}};
constexpr int kFrameMargin = 4;

}  // namespace

// The topic is marked seen before its pages are counted, so one without pages is marked too and
// ShowHelpOnce passes over it from then on.
void CHelpInfoDlgBase::SetTopic(int newTopic) {
    topic = newTopic;
    if (!IsHelpTopicSeen(topic)) MarkHelpTopicSeen(topic);
    pageCount = CollectHelpPages(topic, pages, kHelpMaxTopicPages);
    currentPage = 0;
}

// The inner max keeps the upper bound from falling below the lower one: with no pages the index is
// 0, not -1, and Draw then finds no page because 0 is not below pageCount.
void CHelpInfoDlgBase::SetPageIndex(int page) { currentPage = std::clamp(page, 0, std::max(pageCount - 1, 0)); }

void CHelpInfoDlgBase::Open() {
    int px = 0;
    int py = 0;
    if (screenCentred) {
        // On a 1280 x 720 screen this gives 640 - 460 = 180 and 360 - 265 = 95.
        px = GetScreenWidth() / 2 - kHelpDialogWidth / 2;
        py = GetScreenHeight() / 2 - kHelpDialogHeight / 2;
    } else {
        const SAnchor anchor = GetDialogAnchor(kHelpDialogWidth, kHelpDialogHeight);
        px = anchor.x;
        py = anchor.y;
    }
    SetIdAndRect(-1, SViewRect{px, py, kHelpDialogWidth, kHelpDialogHeight});
    CCmnWindow::Open();
    closeRequested_ = false;
    // RunLoop closes on kHelpCloseId, one above the id passed here, so the two have to change
    // together.
    closeButtons.Setup(kHelpCloseId - 1, 22, -1, 390, 532);
    closeButtons.parent = this;
    // The dialog's layer is copied to each control here, so a caller that wants another layer, as
    // ShowHelpOnce does, must set it before Open.
    closeButtons.layer = layer;
    for (CDlgButton& button : closeButtons.buttons) button.layer = layer;
    closeButtons.AddToFrame();
    pageSwitch.parent = this;
    pageSwitch.layer = layer;
    pageSwitch.Setup(pageCount, 387, 473);
    pageSwitch.previous.layer = layer;
    pageSwitch.next.layer = layer;
    pageSwitch.SetPage(currentPage);
    pageSwitch.SetVisible(true);
    pageSwitch.AddToFrame();
}

void CHelpInfoDlgBase::Close() {
    closeButtons.RemoveFromFrame();
    pageSwitch.RemoveFromFrame();
    CCmnWindow::Close();
}

void CHelpInfoDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    // Only a request is recorded: RunLoop returns on it in a later test, and the caller then
    // closes the dialog.
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        closeRequested_ = true;
    }
}

void CHelpInfoDlgBase::Draw() {
    // Cleared ahead of the visibility test, so a draw of the hidden dialog does not leave the last
    // page's flags standing.
    pictureShown[0] = pictureShown[1] = false;
    arrowShown = false;
    if (!IsVisible()) return;
    const SViewPoint origin = GetAbsolutePosition(*this);
    const int x = origin.x;
    const int y = origin.y;
    SetDlgWinBack(&back, At(x, y), Size(kHelpDialogWidth, kHelpDialogHeight), true);
    QueueControlPrims(&back);
    SetPlateSprite(&plate, At(x + 452, y + 80), Size(440, 376));
    QueueControlPrims(&plate);
    SetPanelFrame(&separator, At(x + 28, y + 58), 864.0f);
    QueueControlPrims(&separator);

    if (const SHelpTopic* row = GetHelpTopic(topic)) {
        title.text = GetSystemText(row->titleTextId);
        title.glyphSize = 24.0f;
        title.colourSlot = 9;
        title.effectColourSlot = 18;
        title.anchor = kAnchorTopCentre;
        title.Draw(0, -1, x + 460, y + 28, 0, 0);
    }

    const SHelpPage* page = currentPage >= 0 && currentPage < pageCount ? pages[currentPage] : nullptr;
    if (page != nullptr) {
        const bool two = page->secondPicture >= 0;
        const int ids[2] = {page->firstPicture, page->secondPicture};
        for (int i = 0; i < (two ? 2 : 1); ++i) {
            const SPictureSpot& spot = two ? kTwoPictures[i] : kOnePicture;
            const SPrimPoint position = At(x + spot.dx, y + spot.dy);
            const SPrimPoint size = Size(spot.w, spot.h);
            pictureShown[i] = DrawHelpPicture(&pictures[i], ids[i], &position, &size, spot.slot, spot.shortPicture);
            // A picture that was not drawn gets no frame either; the arrow of a two-picture page
            // does not depend on this.
            if (!pictureShown[i]) continue;
            SetPlateSprite(&pictureFrames[i], At(x + spot.dx - kFrameMargin, y + spot.dy - kFrameMargin),
                           Size(spot.w + 2 * kFrameMargin, spot.h + 2 * kFrameMargin));
            QueueControlPrims(&pictureFrames[i]);
            QueueControlPrims(&pictures[i]);
        }
        if (two) {
            SetPrimSprite(g_RscStationTable, &arrow, kArrowSprite, At(x + 208, y + 248));
            QueueControlPrims(&arrow);
            arrowShown = true;
        }
        (void)CopyBig5Text(text, sizeof text, GetMessage(static_cast<std::uint32_t>(page->messageId)),
                           sizeof text - 1);
    } else {
        // Without a page the label below would otherwise draw the text of the page shown before.
        text[0] = '\0';
    }
    pageText.text = text;
    pageText.glyphSize = 20.0f;
    pageText.lineSpacing = 4.0f;
    pageText.colourSlot = 9;
    pageText.wrap = 1;
    pageText.wrapWidth = 380.0f;
    pageText.Draw(0, -1, x + 472, y + 90, 380, 356);

    (void)std::snprintf(pageSwitch.pageTextBuffer, sizeof pageSwitch.pageTextBuffer, "%d/%d", currentPage + 1,
                        pageCount);
    // The label points at the switch's own buffer, filled just above with a one-based number:
    // currentPage 1 of 3 pages reads 2/3.
    pageSwitch.pageText = pageSwitch.pageTextBuffer;
}

bool CHelpInfoDlgBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    closeRequested_ = false;
    for (;;) {
        layers.UpdateMouse();
        const int id = layers.activated != nullptr ? layers.GetActivatedControlId() : -1;
        // The page switch steps its own page in the frame's update; the dialog follows it here,
        // and never leaves the topic's pages whatever the switch says.
        if (id == kHelpPreviousId) SetPageIndex(pageSwitch.currentPage - 1);
        // The switch has not stepped yet, hence the one added here. From page 0 of 3 the dialog
        // goes to 1, and the switch catches up in RunFrame; from page 2 the clamp holds the dialog
        // at 2.
        if (id == kHelpNextId) SetPageIndex(pageSwitch.currentPage + 1);
        SetPageIndex(currentPage);
        if (closeRequested_ || id == kHelpCloseId) return true;
        if (RunFrame() != 0) return false;
    }
}

void RunHelpDialog(int topic) {
    CHelpInfoDlg dialog;
    dialog.SetTopic(topic);
    dialog.Open();
    (void)dialog.RunModal();
    dialog.Close();
}

void ShowHelpOnce(int topic) {
    if (g_double != nullptr) {
        g_double(topic);
        return;
    }
    CFilterWinMgr* manager = GetFilterWinMgr();
    // A copy, not a reference, because ClearState below empties the manager's own set before the
    // dialog runs.
    const CCmnSystemButtonSet savedButtons = manager != nullptr ? manager->SystemButtons() : CCmnSystemButtonSet{};
    const int savedGuide = manager != nullptr ? manager->Caption().captionImage : -1;
    if (!IsHelpTopicSeen(topic)) {
        CHelpInfoDlg dialog;
        dialog.SetTopic(topic);
        dialog.screenCentred = true;
        // A topic with no pages shows nothing, though SetTopic has marked it seen by now.
        if (dialog.pageCount > 0) {
            if (manager != nullptr) manager->SystemButtons().ClearState();
            dialog.filter.Show(kOnceFilterLevel, kHelpOnceLayer);
            dialog.layer = kHelpOnceLayer;
            dialog.Open();
            (void)dialog.RunModal();
            dialog.Close();
            dialog.filter.Hide();
        }
    }
    // The restore also runs when the topic had been seen and no dialog was shown.
    if (manager == nullptr) return;
    manager->Caption().captionImage = savedGuide;
    // Guides 0 to 138 show the buttons; -1 and 139 hide them. The saved state is copied in after
    // this.
    manager->SystemButtons().ShowButtons(savedGuide >= 0 && savedGuide <= kLastGuideWithButtons);
    manager->SystemButtons().CopyState(savedButtons);
}

void InstallHelpOnceDouble(HelpOnceDouble stand) { g_double = stand; }
HelpOnceDouble GetHelpOnceDouble() { return g_double; }
