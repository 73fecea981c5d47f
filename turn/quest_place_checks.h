// Whether the player's officer may set out toward the officer or place of his quest, or visit the
// quest's officer where he stands. Officer ids 0-1299 and places 0-2499; others read as none.
#pragma once

[[nodiscard]] bool CanMoveForQuest(int officerId, int place);
[[nodiscard]] bool CanVisitForQuest(int officerId);
