// Council objectives and city work: while a domestic or armament objective binds an officer, a
// city work that serves no unmet target is refused (reason 2) unless every target is met. The
// heads and the first key retainers are free; the third key retainers may train and raise
// support under a domestic objective, the second key retainers may do the domestic works under
// an armament objective.
#pragma once

// Work types: 0 commerce, 1 agriculture, 2 culture, 11 training of troop kind 0-2, 12 public
// support; any other type below 60 is always allowed.
[[nodiscard]] bool CanDoNaiseiUnderMokuhyou(int* reason, int officerId, int workType, int troopKind);
// Whether officer b may be released from his mission letter (reason 0: his city work serves the
// objective); a need only be a valid officer id.
[[nodiscard]] bool CanReleaseBushouFromNinmu(int* reason, int a, int b);
