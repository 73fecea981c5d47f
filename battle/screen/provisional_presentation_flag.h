// Stand-in until the battle presentation window is built.
// The global battle-presentation flag as the fixed battle windows read it: set while a
// presentation or the tactic cut-in plays (here: set by hand, or while the battle scene window
// plays a cut-in).
#pragma once

[[nodiscard]] bool IsBattlePresentationActive();
void SetBattlePresentationActive(bool on);
