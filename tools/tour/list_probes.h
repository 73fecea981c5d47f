// The probe of a list window in a picture: the window's plate, the shown tabs, the header's column
// buttons, each line that shows a record with the text of its first cell, and the scroll bar; and
// the help list's: its plate, its six tabs, the first line's title (a read topic) and the unread
// marker at the corner of every other line shown, where the first line is bare.
#pragma once

#include <algorithm>
#include <string>

#include "lists/help_list.h"
#include "lists/list_window.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/help_tables.h"
#include "tools/tour/window_probes.h"

namespace zorel::probes {

// Without `plate` the plate's top edge is not read (over a pale part of the map it shows too
// little against the land beside it).
inline void ProbeIchiranList(const CIchiranListBase& list, SPictureProbe& probe, bool plate = true) {
    const SViewRect at = list.GetAbsoluteRect();
    if (plate) probe.Expect("list plate", SViewRect{at.x, at.y, at.width, 12}, kFilledOverMap);
    if (list.tabStrip != nullptr) {
        const int tabs = list.tabStrip->GetTabCount();
        for (int i = 0; i < tabs && i < 3; ++i)
            probe.Expect("tab " + std::to_string(i), list.tabStrip->tabButtons[static_cast<std::size_t>(i)], 15);
    }
    // The header band against the plate left of it, then each column's label against its face.
    probe.Expect("header", list.columnButtons[0], 15);
    for (int i = 0; i < kIchiranColumnCount; ++i) {
        const CListCulumnButton& button = list.columnButtons[static_cast<std::size_t>(i)];
        if (button.visible == 0) continue;
        const SViewRect r = button.GetAbsoluteRect();
        probe.ExpectMarks("column " + std::to_string(i) + " label", SViewRect{r.x + 6, r.y + 4, r.width - 12, 20},
                          r.x + 3, 3);
    }
    for (int i = 0; i < kIchiranLineCount; ++i) {
        const CIchiranListLine* line = list.lines[static_cast<std::size_t>(i)];
        if (line == nullptr || line->visible == 0) continue;
        const SViewRect r = line->GetAbsoluteRect();
        const CIchiranLineString& cell = line->cells[0];
        const SViewRect c = cell.GetAbsoluteRect();
        probe.ExpectMarks("line " + std::to_string(i) + " text", SViewRect{c.x + 4, r.y + 6, c.width - 8, 20},
                          r.x + r.width - 8, 4);
    }
    probe.Expect("scroll bar", list.scrollBar, 10);
}

inline void ProbeHelpList(const CHelpIchiranList& list, SPictureProbe& probe) {
    const SViewRect at = list.GetAbsoluteRect();
    probe.Expect("list plate", SViewRect{at.x, at.y, at.width, 12}, kFilledOverMap);
    for (int i = 0; i < kHelpListTabCount; ++i)
        probe.Expect("tab " + std::to_string(i), list.tab.tabButtons[static_cast<std::size_t>(i)], 10);
    const SViewRect read = list.lineObjects[0].GetAbsoluteRect();
    const SViewRect cell = list.lineObjects[0].cells[0].GetAbsoluteRect();
    probe.ExpectMarks("line 0 title", SViewRect{cell.x + 4, read.y + 6, 200, 20}, read.x + read.width - 8, 3);
    for (int i = 1; i < kIchiranLineCount; ++i) {
        const CHelpIchiranListLine& line = list.lineObjects[static_cast<std::size_t>(i)];
        if (line.visible == 0) continue;
        const SViewRect r = line.GetAbsoluteRect();
        const std::string name = "line " + std::to_string(i);
        const int faceX = r.x + r.width - 8;
        // Every line's title can be read, and the band above it and the face right of the
        // line's corner show the bare line, whether the topic is read or not.
        probe.ExpectMarks(name + " title", SViewRect{cell.x + 4, r.y + 6, 200, 20}, faceX, 3);
        probe.ExpectBare(name + " band above the title", SViewRect{r.x + 8, r.y + 2, 200, 4}, faceX, 0);
        probe.ExpectBare(name + " face below the title", SViewRect{r.x + 8, r.y + 26, 200, 4}, faceX, 0);
        // The topics the new game's opening showed are read already.
        if (IsHelpTopicSeen(SHelpListTraits::RecordId(line.row.record))) continue;
        // The unread marker: a mark at the line's corner, within the line and left of its title.
        const int markerWidth = static_cast<int>(GetSpriteSize(kHelpListUnreadSprite).x);
        probe.ExpectMarks(name + " unread marker", SViewRect{r.x, r.y + 2, std::min(markerWidth, 8), r.height - 4},
                          faceX, 20);
    }
}

}  // namespace zorel::probes
