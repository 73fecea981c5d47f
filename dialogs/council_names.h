// The names the council dialogs show for the five objective kinds and the five difficulty grades,
// from the system text table; each table is looked up once, at its first use, and kept.
#pragma once

// Kind 0-4; the empty text for another kind.
[[nodiscard]] const char* GetHyoujouMokuhyouKindName(int kind);
// Grade 0-4; the empty text for another grade.
[[nodiscard]] const char* GetHyoujouNanidoName(int nanido);
