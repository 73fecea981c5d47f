// What the sky, the pattern map and the lens flare read of the view set and the stage render set
// beyond what those keep: the view set holds no sky weight or main light, and the stage render
// set no sky colour, so these stand here with the least values the sky needs.
//
// - The sky colour (three floats 0-1, linear light): the light blue of the screen's clear colour.
// - The view set's sky weight: 0, so the top band of the background is the darker one.
// - The view set's main light: the first directional light of the terrain pass's light context
//   (the display lists hand the passes their lights); otherwise the stage render set's first pass
//   light of view 0 (the sun) when the set is built and that light is lit, and without one the
//   stage environment's sun light for the current view. The sky, the pattern map and the lens
//   flare all look along it.
#pragma once

#include <array>

// The sky colour the background is painted from.
[[nodiscard]] std::array<float, 3> GetStageRenderSetSkyColor();
// How far the background's top band is brightened to the sky colour (0-1).
[[nodiscard]] float GetViewSetSkyWeight();
// The main light's direction (from the light into the scene), four floats.
[[nodiscard]] std::array<float, 4> GetViewSetMainLightDirection();
