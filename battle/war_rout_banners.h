// The beaten units' notices: a unit beaten with its cues is noted with its leader, his side, where
// the unit stood and whether it was his side's commander's, and the battle root shows the notice
// (the routed-unit banner) at its next step, after the unit has left the table. Main thread only.
#pragma once

class CWarUnit;

// Notes the beaten unit's notice; a unit without a leader has none, and a unit already waiting
// for one is not noted twice.
void NoteWarUnitDefeated(const CWarUnit* unit);
// Requests the notice of every noted unit, in the order they were beaten, and forgets them.
void PlayDefeatNotices();
// Forgets the noted units (a battle begins or ends).
void ClearDefeatNotices();
// How many units wait for their notice.
[[nodiscard]] int CountDefeatNotices();
