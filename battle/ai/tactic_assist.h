// The preview of a tactic's assist while the player chooses a tactic for a unit: the bonded ally
// that would assist it is marked with the assist kind, the bond level and the bonus, which the
// unit command list reads back (CWarUnit::GetAssistMark). Main thread.
#pragma once

class CWarUnit;

// Every unit's mark cleared; then, for a tactic id below 300 with an assist kind 1-3 and a bonded
// ally of the unit within 2000, that ally alone is marked.
void ApplyTacticAssistMark(int tactic, const CWarUnit* unit);
