/*
 * Runs the two information menus as modal lists of text buttons and returns the chosen entry, or
 * the entry count when cancelled. A runner fills in the window's settings through OpenMenu, which
 * opens it and puts the guide on the caption. Both windows share OpenEntries, Input, RunLoop and
 * Close and differ in layout, rectangles and texts. Button ids run on from the layout's first id,
 * and RunLoop depends on this to turn an activated id back into an entry.
 */
#include "ui/system/info_menu.h"

#include <cstdio>

#include "app/run_frame.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kMenuCloseKind = 22;
constexpr float kHeadingTextSize = 20.0f;
constexpr int kDrawListRoom = 2047;

// The information menu: the whole-land force list on top, the seven list kinds twice under the
// two headings (the whole land, the own force), the master lists and the event history.
constexpr int kInfoTexts[kInfoMenuEntries] = {517, 904, 588, 515, 783, 1070, 567, 914, 904,
                                              588, 515, 783, 1070, 567, 914, 998, 1125};
constexpr int kHeadingTexts[2] = {1123, 1124};
constexpr int kOtherTexts[kInfoOtherMenuEntries] = {572, 573, 1063, 610, 800, 773};

// Entry 0 spans the top, 1-7 form the left column, 8-14 the right one, and 15 and 16 span the
// bottom. Entry 9 lands at x 180, y 117 + 40 = 157, level with entry 2; entry 16 at y 409 + 40 =
// 449.
constexpr SViewRect InfoEntryRect(int entry) {
    if (entry == 0) return {50, 29, 250, 28};
    if (entry <= 7) return {50, 117 + 40 * (entry - 1), 120, 28};
    if (entry <= 14) return {180, 117 + 40 * (entry - 8), 120, 28};
    return {50, 409 + 40 * (entry - 15), 250, 28};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The shared window

void CInfoMenuWinCommon::OpenEntries(const SLayout& layout, const SViewRect* rects, const int* texts,
                                     int entryCount) {
    const SAnchor anchor = GetDialogAnchor(kInfoMenuWidth, layout.height);
    SetIdAndRect(kInfoMenuWindowId, SViewRect{anchor.x, anchor.y, kInfoMenuWidth, layout.height});
    CCmnWindow::Open();
    CWindowLayerSet& layers = GetWindowLayers();
    for (int i = 0; i < entryCount; ++i) {
        CStringButton& button = entries[i];
        // Consecutive ids in entry order: RunLoop subtracts firstId to get the entry back, so a
        // gap or another order would return the wrong one.
        button.SetId(layout.firstId + i);
        button.x = rects[i].x;
        button.y = rects[i].y;
        button.width = rects[i].width;
        button.height = rects[i].height;
        button.SetEnabled(EntryEnabled(i));
        button.SetText(GetSystemText(texts[i]));
        button.parent = this;
        // A layer outside the valid range is not copied, and the button keeps the one it has.
        if (layer >= 0 && layer < kWindowLayerCount) button.layer = layer;
        layers.AddView(&button);
    }
    closeButtons.parent = this;
    closeButtons.layer = layer;
    closeButtons.Setup(layout.cancelId, kMenuCloseKind, -1, 105, layout.closeY);
    for (CDlgButton& button : closeButtons.buttons) button.layer = layer;
    closeButtons.AddToFrame();
}

void CInfoMenuWinCommon::Draw() {
    if (!IsVisible()) return;
    BackdropPrim::Queue(-1);
    SetCommonWinBack(&back, ControlOrigin(*this),
                     {static_cast<float>(kInfoMenuWidth), static_cast<float>(Layout().backHeight)}, true);
    QueueControlPrims(&back);
}

void CInfoMenuWinCommon::DrawPass() {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 0);
}

void CInfoMenuWinCommon::Input() {
    // A window that is not cancellable ignores the right click and Escape here; its close button
    // is set up all the same.
    if (!cancellable) return;
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        // The window takes the cancel id and presses itself, so RunLoop sees this way out as one
        // more activated control. The id's distance from firstId must lie within usedSlots but not
        // below visibleEntries, or it would be ignored or read as an entry.
        SetId(Layout().cancelId);
        SetClickSound(2);
        GetWindowLayers().PressControl(this);
    }
}

void CInfoMenuWinCommon::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    // Goes through the whole of entries, however many OpenEntries was asked to set up, and drops
    // the parent pointers to this window.
    for (CStringButton& button : entries) {
        layers.RemoveView(&button);
        button.parent = nullptr;
    }
    closeButtons.RemoveFromFrame();
    CCmnWindow::Close();
}

bool CInfoMenuWinCommon::RunLoop() {
    const SLayout& layout = Layout();
    CWindowLayerSet& layers = GetWindowLayers();
    // The count stands for "nothing chosen", since real entries end at count - 1.
    int chosen = count;
    for (;;) {
        layers.UpdateMouse();
        const int d = layers.activated != nullptr ? layers.GetActivatedControlId() - layout.firstId : -1;
        // Slots past the visible entries belong to cancelling. In the 17-entry menu, with top 0
        // and 18 used slots, d = 3 returns 3, d = 17 or 18 returns 17 for cancelled, and d = 19 is
        // ignored.
        if (d >= 0 && d <= layout.usedSlots) {
            layers.ClearFocus();
            chosen = d < visibleEntries ? top + d : count;
            break;
        }
        // The frame loop ending counts as a cancel.
        if (RunFrame() != 0) {
            chosen = count;
            break;
        }
    }
    // Kept in the window as well, because the runners drop the return value and read result after
    // Close.
    result = chosen;
    return result != count;
}

// ---------------------------------------------------------------------------------------------
// The two menus

const CInfoMenuWinCommon::SLayout& CInfoMenuSelectWinBase::Layout() const {
    // Static, so the reference that RunLoop holds for its whole run stays valid.
    static constexpr SLayout kLayout{kInfoMenuFirstId, kInfoMenuCancelId, 18, kInfoMenuHeight, 507, 509};
    return kLayout;
}

void CInfoMenuSelectWinBase::Open() {
    SViewRect rects[kInfoMenuEntries];
    for (int i = 0; i < kInfoMenuEntries; ++i) rects[i] = InfoEntryRect(i);
    OpenEntries(Layout(), rects, kInfoTexts, kInfoMenuEntries);
}

void CInfoMenuSelectWinBase::Draw() {
    if (!IsVisible()) return;
    CInfoMenuWinCommon::Draw();
    const SPrimPoint at = ControlOrigin(*this);
    SetPanelFrame(&separators[0], {at.x + 8.0f, at.y + 67.0f}, 334.0f);
    SetPanelFrame(&separators[1], {at.x + 8.0f, at.y + 397.0f}, 334.0f);
    // The separators are left out once the draw list holds 2047 ranges; the headings below are
    // drawn regardless.
    if (g_Prim2DContext == nullptr || g_Prim2DContext->RangeCount() < kDrawListRoom) {
        for (CPrimStretch3& bar : separators) QueueControlPrims(&bar);
    }
    constexpr int kHeadingX[2] = {50, 180};
    for (int i = 0; i < 2; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%s", GetSystemText(kHeadingTexts[i]));
        // The headings are not added to the layers as the entries are, so they are placed and
        // drawn by hand on each pass. Their x values, 50 and 180, match the two columns, and y 79
        // puts them above the first row at 117.
        CKoumokuString& heading = headings[i];
        heading.SetIdAndRect(-1, kHeadingX[i], 79, 120, 28);
        heading.label.glyphSize = kHeadingTextSize;
        heading.SetText(text);
        heading.parent = this;
        heading.layer = layer;
        heading.SetVisible(true);
        heading.Draw();
    }
}

const CInfoMenuWinCommon::SLayout& CInfoOtherMenuSelectWinBase::Layout() const {
    static constexpr SLayout kLayout{kInfoOtherMenuFirstId, kInfoOtherMenuCancelId, 7, kInfoOtherMenuHeight, 288, 290};
    return kLayout;
}

void CInfoOtherMenuSelectWinBase::Open() {
    SViewRect rects[kInfoOtherMenuEntries];
    // Rows 40 apart: entry 0 at y 30, entry 5 at y 230.
    for (int i = 0; i < kInfoOtherMenuEntries; ++i) rects[i] = SViewRect{50, 30 + 40 * i, 250, 28};
    OpenEntries(Layout(), rects, kOtherTexts, kInfoOtherMenuEntries);
}

// ---------------------------------------------------------------------------------------------
// The runners

namespace {

// A menu set up as the runners want it, opened, with the guide on the filter manager.
template <class Window>
CFilterWinMgr* OpenMenu(Window& window, int entries, const std::uint8_t* enableFlags) {
    // These go in before Open, which already asks EntryEnabled about each entry. With count equal
    // to entries, a cancel comes back as 17 from the first menu and 6 from the other.
    window.cancellable = true;
    window.visibleEntries = entries;
    window.top = 0;
    window.count = entries;
    window.enableFlags = enableFlags;
    window.Open();
    CFilterWinMgr* manager = GetFilterWinMgr();
    ShowMenuGuide(manager, kInfoMenuGuide);
    return manager;
}

}  // namespace

int RunInfoMenu(const std::uint8_t* enableFlags, int /*initialEntry*/, std::uint8_t* animateIn) {
    CInfoMenuSelectWin window;
    CFilterWinMgr* manager = OpenMenu(window, kInfoMenuEntries, enableFlags);
    (void)window.RunMenuModal(animateIn == nullptr || *animateIn != 0);
    DropMenuGuideIfHidden(manager);
    window.Close();
    // Cleared after the run, so the next call with the same flag opens without the animation
    // unless the caller sets it again.
    if (animateIn != nullptr) *animateIn = 0;
    return window.result;
}

int RunInfoOtherMenu(const std::uint8_t* enableFlags, int /*initialEntry*/) {
    CInfoOtherMenuSelectWin window;
    (void)OpenMenu(window, kInfoOtherMenuEntries, enableFlags);
    (void)window.RunLoop();
    // Close leaves result alone, so it can still be read below. Unlike RunInfoMenu, this runner
    // goes straight to RunLoop and does not touch the guide after the run.
    window.Close();
    return window.result;
}
