// The probe of a list window in a picture: the window's plate, the shown tabs, the header's column
// buttons, each line that shows a record with the text of its first cell, and the scroll bar.
#pragma once

#include <string>

#include "lists/list_window.h"
#include "tools/tour/window_probes.h"

namespace zorel::probes {

inline void ProbeIchiranList(const CIchiranListBase& list, SPictureProbe& probe) {
    const SViewRect at = list.GetAbsoluteRect();
    probe.Expect("list plate", SViewRect{at.x, at.y, at.width, 12}, kFilledOverMap);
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

}  // namespace zorel::probes
