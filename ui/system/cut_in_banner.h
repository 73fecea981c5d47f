// The officer loading banner: while the main screen's frame, or a debate's, builds its scene in
// a background job, the screen shows an officer's full portrait on the left, his name and profile
// in a framed panel on the right, a band along the bottom and a turning loading indicator. One
// banner, built on first use. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/icon_painters.h"

// The officer shown for -1 and for ids of 1300 or more.
inline constexpr int kBannerFallbackOfficer = 635;
// Frames the banner waits for its portrait before it shows without one.
inline constexpr int kBannerPortraitWaitFrames = 150;

// The banner's prims in drawing order, queued as one range.
struct SBannerPrims {
    CPrimSprt backdrop;
    CPrimQuad band;
    CPrimSprt portrait;
    CPrimStretch9 frame;
    CPrimStretch3 separator;
    CPrimFont name;
    CPrimFont profile;
    SLoadingEmblemPrims indicator;
};

class CBushouCutInBanner {
public:
    // Inactive, officer and face none.
    void Reset();

    std::uint8_t active = 0;
    std::int32_t officer = -1;
    std::int32_t face = -1;
    std::int32_t counter = 0;
    SBannerPrims prims;
    char nameText[2048] = {};
    char profileText[2048] = {};
};

[[nodiscard]] CBushouCutInBanner& GetBushouCutInBanner();
// Makes the banner active for the officer and waits, frame by frame, for his portrait: until it
// is drawn, the frame loop ends, there is no portrait cache, or 150 frames have passed (then the
// banner shows without the portrait).
void PrepareCutInBanner(int officer);
// Queues the banner while it is active (not while the draw list is full).
void DrawCutInBanner();
