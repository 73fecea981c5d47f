// What the extras' screens share: the close button centred under the dialog, the cancel of a right
// click or Escape, and the counter plate's label and "seen/listed" value.
#pragma once

#include <cstdint>

#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"

// The close button (image kind 17, press sound 2) at the centre of the screen width in effect,
// 540 below the anchor of a 938 x 584 dialog, shown on the layer.
void PlaceLibraryCloseButton(CImageButton* button, int id, int layer);
// A right click or the Escape key pressed this frame.
[[nodiscard]] bool IsLibraryCancelPressed();
// The counter's label (system text 1440) from its top left at (labelX, labelY) and "seen/listed"
// up to its bottom right at (valueX, valueY), both at glyph size 20.
void DrawLibraryCounter(CTextLabel* label, CTextLabel* value, int seen, int listed, int labelX, int labelY, int valueX,
                        int valueY);
// Brings the dimming filter and its caption in when they are not up.
void ShowLibraryFilter();
// The modal run of an extras list: the filter brought in, the window's own open and its wait, the
// loop, the window's own close and its wait; the loop's result. Given a picture request flag, a
// run that ends with it set slides the filter's caption out with the window and then takes the
// filter down with its guide, so that the picture view brings its own in.
template <class Loop>
auto RunLibraryListModal(CAnimeWindowState& state, const CCmnView& window, Loop loop,
                         const std::uint8_t* pictureRequest = nullptr) {
    ShowLibraryFilter();
    state.OwnOpen(window);
    WaitAnimeWindows(&state, false);
    const auto result = loop();
    const bool toPicture = pictureRequest != nullptr && *pictureRequest != 0;
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (toPicture) SlideFilterCaption(manager, -1, false);
    state.OwnClose(window);
    WaitAnimeWindows(&state, false);
    if (toPicture) HideFilterCaption(manager);
    return result;
}
