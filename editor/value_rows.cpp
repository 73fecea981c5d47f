#include "editor/value_rows.h"

SValueRowStep StepValueRow(int value, int lowest, int highest, int hoveredId, bool freshClick) {
    SValueRowStep step;
    step.value = value;
    const bool down = hoveredId == kValueRowLeftArrowId;
    if (!down && hoveredId != kValueRowRightArrowId) return step;
    if (!freshClick && (down ? value <= lowest : value >= highest)) return step;
    int next = down ? value - 1 : value + 1;
    if (next < lowest) next = highest;
    if (next > highest) next = lowest;
    step.value = next;
    step.changed = next != value;
    step.sound = !freshClick;
    return step;
}
