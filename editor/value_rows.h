// The arrows of the editor's value rows: the left arrow steps down, the right arrow up. A fresh
// click changes the value at once and wraps at the ends of its range; the auto-repeat of a held
// button steps with a sound and stops at the ends.
#pragma once

inline constexpr int kValueRowLeftArrowId = 3022;
inline constexpr int kValueRowRightArrowId = 3023;
inline constexpr int kValueRowRepeatSound = 4;

struct SValueRowStep {
    int value = 0;
    bool changed = false;
    // The repeat step's sound (system sound 4); a fresh click plays none of its own.
    bool sound = false;
};

// One step of a value in lowest..highest by the hovered arrow; any other hovered id leaves it.
[[nodiscard]] SValueRowStep StepValueRow(int value, int lowest, int highest, int hoveredId, bool freshClick);

#include <cstddef>

#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr std::size_t kValueRowTextBytes = 64;

// A value row of the editor's pages: a title, the value in its edit frame, and a left and a right
// arrow that run the row's change handler. The two looks differ only in where the frame starts.
class CBushouEditChangeWin : public CCmnWindow {
public:
    // Both arrows placed, enabled, children of the row on its layer.
    void SetupArrows();
    void Draw() override;
    void Close() override;
    // Copied, cut at 64 bytes on a whole character; null leaves nothing drawn.
    void SetTitle(const char* text);
    void SetValue(const char* text);
    template <class Owner>
    void SetChangeHandler(Owner* owner, void (Owner::*member)()) {
        change.Set(owner, member);
    }
    [[nodiscard]] bool OwnsArrow(const CCmnControl* control) const { return control == &left || control == &right; }

    CImageButton left;
    CImageButton right;
    // The edit frame behind the value: sprite 445 as a 9-slice of 8-unit cells.
    CPrimStretch9 bar;
    const char* title = nullptr;
    char titleText[kValueRowTextBytes + 1] = {};
    const char* value = nullptr;
    char valueText[kValueRowTextBytes + 1] = {};
    CControlHandler change;
    CTextLabel titleLabel;
    CTextLabel valueLabel;

protected:
    CBushouEditChangeWin(int arrowX, int barX, int barWidth, int valueCentre)
        : arrowX_(arrowX), barX_(barX), barWidth_(barWidth), valueCentre_(valueCentre) {}

private:
    int arrowX_;
    int barX_;
    int barWidth_;
    int valueCentre_;
};

class CBushouEditChangeWin1 : public CBushouEditChangeWin {
public:
    CBushouEditChangeWin1() : CBushouEditChangeWin(83, 82, 168, 166) {}
};

class CBushouEditChangeWin2 : public CBushouEditChangeWin {
public:
    CBushouEditChangeWin2() : CBushouEditChangeWin(103, 102, 148, 176) {}
};

// The row's change handler when one is set.
void InvokeRowChangeHandler(const CBushouEditChangeWin& row);

// A page's arrow input over its rows: under a left press or its auto-repeat inside the client
// area, the row whose arrow is hovered runs its handler; an auto-repeat step does so with sound 4
// unless stopped(row, left arrow, right arrow) says the value stands at that end.
struct SValueRowsPress {
    bool fresh = false;
    bool repeat = false;
    const CCmnControl* hovered = nullptr;
};
[[nodiscard]] SValueRowsPress ReadValueRowsPress();
void PlayValueRowRepeat();

template <class Rows, class Stopped>
void StepValueRowsInput(const Rows& rows, Stopped stopped) {
    const SValueRowsPress press = ReadValueRowsPress();
    if (!(press.fresh || press.repeat) || press.hovered == nullptr) return;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const auto& row = rows[n];
        if (!row.OwnsArrow(press.hovered)) continue;
        if (!press.fresh) {
            if (stopped(static_cast<int>(n), press.hovered == &row.left, press.hovered == &row.right)) return;
            PlayValueRowRepeat();
        }
        InvokeRowChangeHandler(row);
        return;
    }
}
