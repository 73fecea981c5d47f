// The cursor guide: a small marker that flies from one control to another to show where the input
// focus went. A window that moves its focus by itself hands it the control under the pointer and
// the newly focused control; for the next five frames the marker travels from the centre of the
// first to the centre of the second (20 % of the way a frame), then it disappears. It has no id,
// so it is never hovered and takes no input. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/toolkit/view.h"

class CCursorGuide : public CCmnControl {
public:
    // The step after the last drawn one.
    static constexpr std::int32_t kLastStep = 10;

    // Starts a guide between the centres of the two controls, as they stand now; a null control
    // ends any guide instead.
    void SetTargets(const CCmnView* from, const CCmnView* to);
    void Update() override;
    void Draw() override;

    // The marker's centre at the present step.
    [[nodiscard]] float MarkerX() const { return fromX + (toX - fromX) / kLastStep * static_cast<float>(step); }
    [[nodiscard]] float MarkerY() const { return fromY + (toY - fromY) / kLastStep * static_cast<float>(step); }

    CPrimSprt marker;
    float fromX = 0.0f;
    float fromY = 0.0f;
    float toX = 0.0f;
    float toY = 0.0f;
    // -1 while no guide runs; else 0, 2, 4, 6, 8 or 10.
    std::int32_t step = -1;
};

// The guide's marker sprite centred on the point with its own size; hidden while the sprite
// stations are not loaded.
void DrawCursorGuideMarker(CPrimSprt* marker, const SPrimPoint& centre);
