// Stand-in until the 3-D frame is built: the least of the stage render set and of the view set's
// lighting that the sky reads.
//
// - The stage render set's sky colour (three floats 0-1, linear light): the light blue of the
//   screen's clear colour until the frame's own render set gives one.
// - The view set's sky weight: 0, so the top band of the background is the darker one.
// - The view set's main light: the first light of the view set's main light record when it holds
//   one, else the first directional light of the terrain pass's light context, otherwise the stage
//   environment's sun light for the current view. The sky, the pattern map and the lens flare all
//   look along it.
#pragma once

#include <array>

// The sky colour the background is painted from.
[[nodiscard]] std::array<float, 3> GetStageRenderSetSkyColor();
// How far the background's top band is brightened to the sky colour (0-1).
[[nodiscard]] float GetViewSetSkyWeight();
// The main light's direction (from the light into the scene), four floats.
[[nodiscard]] std::array<float, 4> GetViewSetMainLightDirection();
