// What the editor's pages share: the 1000 x 542 dialog area with the guide on the caption, a
// panel, OK and Cancel in the button bar, the cancel shortcut (a right click or Escape), and the
// loop that ends on OK or on Cancel (which puts the page's backup back first).
#pragma once

#include <array>
#include <cstddef>

#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "editor/edit_anime_win.h"
#include "setup/setup_paint.h"
#include "text/text_tables.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"
#include "ui/toolkit/window_layers.h"

class CEntryBushou;

struct SEditPageLook {
    int guide;
    int okId;
    int cancelId;
    SViewRect panel;
};

class CBushouEditPage : public CCmnWindow {
public:
    CImageButton ok;
    CImageButton cancel;
    SWinBack9 plate;
    CEntryBushou* record = nullptr;

protected:
    explicit CBushouEditPage(const SEditPageLook& look) : look_(look) {}
    // The guide shown, the centred rectangle, the window opened, OK and Cancel placed.
    void OpenFrame();
    // The window closed, then OK and Cancel off their layer.
    void CloseFrame();
    // The panel's window back.
    void DrawPanel();
    // Cancel pressed by a right click or Escape.
    void PressCancelWhenAsked();
    // Until OK, Cancel (restore() first) or the end of the frame; any other fired id goes to
    // dispatch(id). The focus is cleared afterwards.
    template <class Dispatch, class Restore>
    bool RunPage(Dispatch dispatch, Restore restore) {
        for (;;) {
            CWindowLayerSet& layers = GetActiveFrame().layers;
            layers.UpdateMouse();
            const int fired = layers.GetActivatedControlId();
            if (fired == look_.okId) break;
            if (fired == look_.cancelId) {
                if (record != nullptr) restore();
                break;
            }
            if (fired != -1) dispatch(fired);
            if (RunFrame() != 0) break;
        }
        GetActiveFrame().layers.ClearFocus();
        return true;
    }

private:
    SEditPageLook look_;
};

// Rows n = 0.. at (375, firstY + step n), 250 x 28, children of the page with their arrows, a
// title and the page's handler each.
template <class Page, class Rows, std::size_t N>
void SetupEditPageRows(Page& page, Rows& rows, int firstY, int step, const int (&titles)[N],
                       void (Page::*const (&handlers)[N])()) {
    static_assert(N == std::tuple_size_v<Rows>);
    for (std::size_t n = 0; n < N; ++n) {
        auto& row = rows[n];
        row.SetIdAndRect(-1, {375, firstY + step * static_cast<int>(n), 250, 28});
        page.AddChild(&row, kWindowLayerCount);
        row.SetupArrows();
        row.SetTitle(GetSystemText(titles[n]));
        row.SetChangeHandler(&page, handlers[n]);
        row.SetVisible(true);
        row.SetEnabled(true);
    }
}
// The rows closed and taken off the page.
template <class Page, class Rows>
void CloseEditPageRows(Page& page, Rows& rows) {
    for (auto& row : rows) {
        row.Close();
        page.RemoveChild(&row);
    }
}
