// Stand-in until the battle core is built.
// The battle root's command and information windows. Until the battle core builds
// them the root has none, so their reset only records itself in the call log, as
// "ResetWarFieldWindows".
#pragma once

class CWarField;

// Closes the root's command and information windows and clears their selections; nothing
// without a root.
void ResetWarFieldWindows(CWarField* root);
