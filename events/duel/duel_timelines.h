// The duel's 34 timelines, one per rider motion and in id order (0-33): what each motion starts
// on the figures, the screen, the camera and in sound at its moments. Times are in 1/60 s units
// of the match step: a path motion's blow lands at 122, its ride ends at 210 (an entrance at
// 196).
#pragma once

#include <span>

#include "events/match/match_timeline.h"

namespace ikkiuchi {

inline constexpr int kDuelTimelineCount = 34;

[[nodiscard]] std::span<const STimeline> DuelTimelines();

}  // namespace ikkiuchi
