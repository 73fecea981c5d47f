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
