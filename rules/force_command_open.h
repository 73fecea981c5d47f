// When a computer force may start giving commands of a kind: each class of command opens on its own
// day of the game, later at the easier levels and for the weaker forces, with a fixed draw per force.
#pragma once

// The force may give commands of the kind: the day counter has reached the start day of the
// kind's class (kind 80: 270, 180, 90 by game level; 6 and 12: 180, 120, 60; 9: 180, 90, 0;
// 20, 24, 25, 27: 180) plus 30 days for each step of standing below 3 plus the force's fixed
// draw of 0-29 days; any other kind is always open. *daysLeft (when given) takes the days still
// to wait (0 when open). False for a force without a ruler.
[[nodiscard]] bool IsForceCommandOpen(int forceId, int kind, int* daysLeft);
