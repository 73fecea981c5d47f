// What a confirmed card of the hero-story chart does: a play entry starts a new game of its
// scenario and ends the chart; a story entry is told in place, three pages of narration over its
// still with voices; a film entry plays its film. Story and film entries count as cleared once
// shown, and the chart then plays their clearing and openings. While they are shown the chart
// fades out under a full-screen cover and back in afterwards.
#pragma once

// StartHeroEntry (n), declared with the chart that calls it, starts what the card of hero-story
// scenario n stands for (nothing for a number that is no hero-story scenario) and is true when a
// game was started.

// The story of a story entry (nothing for a number without one) and the film of a film entry
// (nothing unless n is one); each marks the entry cleared afterwards.
void ShowHeroStoryEntry(int n);
void ShowHeroFilmEntry(int n);
// The fades around them: the caption slides out, the chart fades out and the cover in, and back.
void LeaveChartForEntry();
void ReturnChartFromEntry();
