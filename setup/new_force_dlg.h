// The new forces of a new game: up to four forces 50-53 with their rulers, bases and colours.
#pragma once

// Runs the new-force dialog over the entry selection.
void RunNewForceManageDlg();
