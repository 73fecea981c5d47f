/*
 * Lays out, fills and runs a pop-up list of text buttons, as one template with two instantiations.
 * SetEntries has to come before Open, which sizes the window from the row count, texts and scroll
 * bar flag stored there. A fixed set of buttons can serve a longer list: when the scroll bar
 * moves, Update changes top and the button texts are written again. RunLoop turns the id of the
 * activated control back into an entry index through top, and Close takes the buttons out of the
 * layer set.
 */
#include "ui/system/menu_select.h"

#include <algorithm>

#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "text/font_layout.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/popup_run.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

}  // namespace

template <int Rows, bool Story>
int TMenuSelectWin<Rows, Story>::RowWidth() const {
    int widest = 0;
    if (CTextLayout* layout = GetTextLayout(); layout != nullptr && entries != nullptr) {
        for (int i = 0; i < count; ++i) {
            if (entries[i] == nullptr) continue;
            layout->Init(0.0f, 0.0f, 20.0f, 20.0f, 7, 18);
            STextSize size{};
            (void)layout->Measure(entries[i], &size);
            widest = std::max(widest, static_cast<int>(size.width));
        }
    }
    // A widest text of 200 gives a row of 232; texts up to 128 wide, or no text at all, give the
    // minimum of 160.
    return std::max(160, widest + 32);
}

template <int Rows, bool Story>
void TMenuSelectWin<Rows, Story>::SetEntries(int entryCount, const char* const* entryTexts, bool canCancel) {
    count = std::max(0, entryCount);
    // Only the pointer is kept, so the array must live as long as the menu: FillRows reads it
    // again after a scroll.
    entries = entryTexts;
    hasScrollBar = count > Rows ? 1 : 0;
    visibleRows = std::min(count, Rows);
    top = 0;
    cancellable = !Story && canCancel ? 1 : 0;
}

template <int Rows, bool Story>
void TMenuSelectWin<Rows, Story>::FillRows() {
    for (int i = 0; i < visibleRows; ++i) {
        const int entry = top + i;
        rows[i].SetText(entries != nullptr && entry < count ? entries[entry] : nullptr);
    }
}

template <int Rows, bool Story>
void TMenuSelectWin<Rows, Story>::Open() {
    if constexpr (!Story) filter.Show(0, 15);
    const int rowWidth = RowWidth();
    // Margins of 16 on both sides, and 20 more for the scroll bar. With rows 200 wide and a bar, w
    // is 252 and the bar starts at 216, just right of the rows.
    const int w = rowWidth + 32 + (hasScrollBar != 0 ? 20 : 0);
    const int h = visibleRows * kMenuRowHeight + 32;
    const int screenW = ClampScreenWidth(GetWindowWidth());
    const int screenH = ClampScreenHeight(GetWindowHeight());
    SetIdAndRect(kMenuWindowId, SViewRect{(screenW - w) / 2, (screenH - h) / 2, w, h});
    // Set before the rows are added below, because each row copies the window's layer.
    if constexpr (Story) layer = 16;
    CMoveWindow::Open();
    if (hasScrollBar != 0) {
        // The bar's id lies one past CancelId, outside the range RunLoop accepts: with 16 rows the
        // rows have 103 to 118, cancel 119 and the bar 120.
        scrollBar.Setup(visibleRows + 104, this, w - 36, 16, 16, h - 32, static_cast<std::uint32_t>(count),
                        static_cast<std::uint32_t>(visibleRows), static_cast<std::uint32_t>(top));
        scrollBar.AddToFrame();
    }
    for (int i = 0; i < visibleRows; ++i) {
        CStringButton& row = rows[i];
        row.SetId(kMenuFirstRowId + i);
        row.x = 16;
        row.y = 16 + kMenuRowHeight * i;
        row.width = rowWidth;
        row.height = kMenuRowHeight;
        row.SetEnabled(true);
        row.parent = this;
        row.layer = layer;
        GetWindowLayers().AddView(&row);
    }
    FillRows();
}

template <int Rows, bool Story>
void TMenuSelectWin<Rows, Story>::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    // Relies on visibleRows and hasScrollBar being as they were in Open, so SetEntries must not be
    // called while the menu is open.
    for (int i = 0; i < visibleRows; ++i) {
        layers.RemoveView(&rows[i]);
        rows[i].parent = nullptr;
    }
    if (hasScrollBar != 0) scrollBar.RemoveFromFrame();
    CCmnWindow::Close();
    if constexpr (!Story) filter.Hide();
}

template <int Rows, bool Story>
void TMenuSelectWin<Rows, Story>::Update() {
    CMoveWindow::Update();
    if (hasScrollBar != 0 && static_cast<int>(scrollBar.position) != top) {
        top = static_cast<int>(scrollBar.position);
        FillRows();
    }
}

template <int Rows, bool Story>
void TMenuSelectWin<Rows, Story>::Draw() {
    if (!IsVisible()) return;
    const SPrimPoint at = ControlOrigin(*this);
    BackdropPrim::Queue(-1);
    SetCommonWinBack(&back, at, {static_cast<float>(width), static_cast<float>(height)}, true);
    QueueControlPrims(&back);
}

template <int Rows, bool Story>
void TMenuSelectWin<Rows, Story>::DrawPass() {
    if (g_Prim2DContext != nullptr) g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 0);
}

template <int Rows, bool Story>
void TMenuSelectWin<Rows, Story>::Input() {
    if (cancellable == 0) return;
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        // The window takes the cancel id itself and is then pressed like a button, so that RunLoop
        // ends through the same id test as for a row.
        SetId(CancelId());
        SetClickSound(2);
        GetWindowLayers().PressControl(this);
    }
}

template <int Rows, bool Story>
bool TMenuSelectWin<Rows, Story>::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        const int id = layers.GetActivatedControlId();
        if (id >= kMenuFirstRowId && id <= CancelId()) {
            layers.ClearFocus();
            // With 16 rows and top at 4, id 105 is row 2 and gives entry 6; the cancel id 119
            // gives 16, which is not below visibleRows, so the result is count.
            result = id - kMenuFirstRowId < visibleRows ? top + id - kMenuFirstRowId : count;
            break;
        }
        if (RunFrame() != 0) {
            result = count;
            break;
        }
    }
    return result != count;
}

template class TMenuSelectWin<16, false>;
template class TMenuSelectWin<14, true>;

namespace {
MenuSelectDouble g_menuDouble = nullptr;
}  // namespace

void InstallMenuSelectDouble(MenuSelectDouble stand) { g_menuDouble = stand; }

int RunMenuSelect(int count, const char* const* entries, bool cancellable) {
    if (g_menuDouble != nullptr) return g_menuDouble(count, entries);
    // A menu that nothing can end but the frame loop would hold the game: no entries, no menu.
    if (count <= 0 && !cancellable) return 0;
    return RunAnimatedPopup<CMenuSelectWinBase>(
        [&](CMenuSelectWinBase& menu) { menu.SetEntries(count, entries, cancellable); },
        [](const CMenuSelectWinBase& menu) { return menu.result; });
}

int RunTkMenuSelect(int count, const char* const* entries) {
    if (count <= 0) return 0;
    CTkMenuSelectWin menu;
    menu.SetEntries(count, entries, false);
    menu.Open();
    (void)menu.RunLoop();
    menu.Close();
    return menu.result;
}
