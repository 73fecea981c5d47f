// Stand-in until the library screens are built.
// The start menu's extras (the galleries, the records and the encyclopaedias): the menu has
// nothing to show yet and returns at once.
#pragma once

// Runs the extras menu; false (nothing that would start a game).
bool RunExtrasMenu();
