// Stand-in until the council dialogs are built.
// The labels of the council orders' kinds and levels, as the council dialogs will
// give them. Each is a system text looked up once, at the first call, and kept.
#pragma once

// Kind 0-4; the empty text for another kind.
[[nodiscard]] const char* GetHyoujouKindLabel(int kind);
// Level 0-4; the empty text for another level.
[[nodiscard]] const char* GetHyoujouLevelLabel(int level);
