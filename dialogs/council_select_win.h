// The council's domain on the strategic map: while a council is announced to a player who attends
// it, the council selection window shows the map (no candidates) under the council's caption until
// the player goes on. Main thread only.
#pragma once

#include <functional>

inline constexpr int kHyoujouSelectKind = 30;
inline constexpr int kHyoujouSelectZoom = 4;
inline constexpr int kHyoujouSelectCaption = 10229;
inline constexpr int kHyoujouSelectGuide = 17;

// Builds the window on the stack, opens it, runs the selection's modal loop, closes it and
// closes every map balloon. A test or the headless driver may stand a double in its place (null
// puts the window back).
void RunHyoujouSelectWindow();
void InstallHyoujouSelectWindowDouble(std::function<void()> stand);
