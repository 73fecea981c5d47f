// The start menu's extras (the galleries, the records and the encyclopaedias).
//
// Provisional: until the extras are built the menu has nothing to show and returns at once.
#pragma once

// Runs the extras menu; false (nothing that would start a game).
bool RunExtrasMenu();
