// The prims of the hero-story chart, made once with the window: nothing is allocated while it
// draws, and a prim a frame does not need is hidden rather than removed.
#pragma once

struct SHeroChartPrims {};
