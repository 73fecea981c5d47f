// A one-on-one scene's look on the post effects: the scene's row of the look tables (read once a
// process, when the tables are there), handed to the post-effect manager whenever it changed,
// with the technique the graphics quality asks for. What the map's post effects had is kept when
// the scene is entered and put back when it is left, so that the scene's look never stays on the
// map. Main thread only.
#pragma once

#include <cstdint>

#include "render/pfx_manager.h"

namespace event_match {

struct SMatchSceneLook {
    explicit SMatchSceneLook(std::uint32_t lookRow) : row(lookRow) {}
    std::uint32_t row;
    SToneRecord tone;
    SLightShaftRecord shaft;
    bool read = false;
    // The records go to the manager at the next update.
    bool changed = true;
};

// The duel's look (row 1) and the debate's (row 2).
[[nodiscard]] SMatchSceneLook& GetDuelSceneLook();
[[nodiscard]] SMatchSceneLook& GetDebateSceneLook();

// 0x84 (the tone map alone) from graphics quality 2 up, else 0xE4.
[[nodiscard]] std::uint16_t MatchLookSelector();

// Per frame: the selector into the parameter manager; when the look changed, its records handed
// to the manager (the tone record only while it is set up). Nothing without a manager.
void ApplyMatchSceneLook(SMatchSceneLook& look);

// The map's post-effect look, kept across a scene.
struct SMatchLookKeeper {
    // What the manager and its parameter manager hold now.
    void Keep();
    // All of it back, as it was kept (nothing when nothing was kept).
    void PutBack();

    bool kept = false;
    SPfxLookValues values;
    SToneRecord tone;
    SLightShaftRecord shaft;
    bool toneDirty = false;
    bool shaftDirty = false;
};

}  // namespace event_match
