// Controls that show values as bars: the stacked three-segment gauge, the facility and
// information rows of the development dialogs (a name, a value text and a gauge), a town's
// follow-rate bar (its loyalty split between forces, with a sweeping marker), and the slider
// the player drags over a row of positions. Each computes positions, hands the drawing to its
// atlas painter and queues the prims.
#pragma once

#include <cstdint>

#include "ui/sprites/gauge_painters.h"
#include "ui/sprites/info_painters.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/view.h"

class CCmnBarWin : public CCmnControl {
public:
    // A counter of 0 or more advances by 2 modulo 60; -1 stays off.
    void Update() override;
    void Draw() override;

    float fractions[3] = {};
    std::int32_t kinds[3] = {0, 1, 2};
    SStackBarPrims prims;
    std::int32_t counter = -1;
};

class CJuuzokuBarWin : public CCmnControl {
public:
    // A counter of 0 or more advances by 2 modulo 60, held at 0 while the strategic-map screen
    // holds the follow-rate pulse; -1 stays off. The counter places the position marker.
    void Update() override;
    void Draw() override;

    float shares[4] = {};
    std::int32_t colours[4] = {-1, -1, -1, -1};
    SJuuzokuBarPrims prims;
    std::int32_t counter = -1;
};

// A name label (top centre, slot 13) and a value label (top right, slot 9), both 20 units.
struct SBarRowLabels {
    SBarRowLabels();
    void Draw(int px, int py);

    CTextLabel name;
    CTextLabel value;
};

class CShisetsuBarWin : public CCmnControl {
public:
    // The value text (at most 64 characters; null leaves the label without text) and the gauge.
    void SetValue(const char* text, float first, int level, float second);
    void Reset();
    void Draw() override;

    SBarRowLabels labels;
    SLevelGaugePrims prims;
    float first = 0.0f;
    std::int32_t level = -1;
    float second = 0.0f;
};

class CInfoBarWin : public CCmnControl {
public:
    void Reset();
    void Draw() override;

    SBarRowLabels labels;
    SGaugeBarPrims prims;
    float fraction = 0.0f;
};

// Positions 0..maximum over five cells of width / 5; cells beyond the maximum select it.
class CCmnSwitchSlider : public CCmnControl {
public:
    CCmnSwitchSlider();
    // The press handler: grabs when enabled.
    void Grab();
    void Update() override;
    void Draw() override;
    [[nodiscard]] int GetVisualState() const;

    std::int32_t value = 0;
    std::int32_t maximum = 4;
    std::uint8_t dragging = 0;
    std::int32_t grabX = 0;
    std::int32_t grabY = 0;
    SSwitchSliderPrims prims;
};
