// Stand-in until the list views are built.
// The composition information panel of the army organisation balloons: what the balloon reads of
// it (its third field, the record of the officer it describes) and its draw, which until the list
// views are built only counts how often it was asked to draw.
#pragma once

#include <cstdint>

// The record the panel describes: an officer id (0-1299; anything else is none).
struct SHenseiInfoRecord {
    std::int32_t bushouId = -1;
};

struct SHenseiInfoPanel {
    std::int32_t x = 0;
    std::int32_t y = 0;
    const SHenseiInfoRecord* record = nullptr;
    int draws = 0;
};

// Draws the panel.
void DrawHenseiInfoPanel(SHenseiInfoPanel& panel);
