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

// A value row of the editor's pages: a title, the value on its bar, and a left and a right arrow
// that run the row's change handler. The two looks differ only in where the bar starts.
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
    CPrimStretch3 bar;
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
