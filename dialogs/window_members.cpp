/*
 * Gives windows small helpers for drawing children, stepping list cursors, holding a birth-year
 * range, releasing and focusing buttons, and counting face rows. Callers pass in the views and the
 * cursor; only the range object keeps values between calls.
 */
#include "dialogs/window_members.h"

#include <cstdio>

#include "ui/toolkit/window_layers.h"

void RunChildDrawPasses(EChildDrawPass window, const CCmnView& self, std::initializer_list<CCmnDrawView*> children) {
    for (const SChildDrawPassRule& rule : kChildDrawPassRules) {
        if (rule.window != window) continue;
        if (rule.onlyWhileVisible && !self.IsVisible()) return;
        for (CCmnDrawView* child : children) {
            if (child != nullptr) child->DrawPass();
        }
        return;
    }
}

bool StepCursorForward(std::int32_t& index, std::int32_t count, bool wrap) {
    const std::int32_t before = index;
    if (index < count - 1) {
        ++index;
        return true;
    }
    if (wrap) index = 0;
    // With wrap and a single entry, index 0 goes back to 0, so the result is false although the
    // wrap ran.
    return index != before;
}

bool StepCursorBack(std::int32_t& index, std::int32_t count, bool wrap) {
    const std::int32_t before = index;
    if (index > 0) {
        --index;
        return true;
    }
    if (wrap) index = count - 1;
    return index != before;
}

void CBundleChangeBirthRange::SetRange(std::uint32_t first, std::uint32_t second) {
    lowerBound = first;
    start = first;
    span = second - first;
    // The subtraction is unsigned, so a second below first wraps round; without the second test a
    // huge span would be held to 100. For 200 and 190 the span is 30 and the upper bound 230.
    if (span < kBirthSpanLeast || second < first) span = kBirthSpanLeast;
    if (span > kBirthSpanMost) span = kBirthSpanMost;
    upperBound = first + span;
    // The value as the window shows it (signed), never past the buffer.
    std::snprintf(upperText.data(), upperText.size(), "%d", static_cast<int>(upperBound));
}

void ReleaseImageButtons(std::initializer_list<CCmnControl*> buttons) {
    for (CCmnControl* button : buttons) {
        if (button != nullptr) button->SetPressed(false);
    }
}

void FocusButton(std::initializer_list<CCmnControl*> row, int i) {
    if (i < 0 || i >= static_cast<int>(row.size())) return;
    GetWindowLayers().SetFocus(*(row.begin() + i));
}

std::int32_t GetFaceListRowCount(std::int32_t faces) {
    const float rows = static_cast<float>(faces) / 5.0f;
    std::int32_t whole = static_cast<std::int32_t>(rows);
    // A part-filled row counts as a row: 11 faces give 2.2 and so 3, while 10 give exactly 2.
    if (rows - static_cast<float>(whole) > 0.0f) ++whole;
    return whole;
}
