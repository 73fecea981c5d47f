// The force-command menus that the government office's family buttons open: council, domestic
// affairs, military (and its special-authority form), personnel inquiry, stratagem, diplomacy,
// mission, appointment, reward and supplies. Each lists the force-level commands of its family as
// a column of picture buttons, shows only those the player officer's post allows, asks each
// driver whether it can run now (its reason shows while the mouse rests on a disabled entry), and
// on a click fills the command's candidate with the player officer as actor and runs a copy.
// A command that ran ends the menu; a cancelled one keeps it open. Main thread only.
#pragma once

class CCmnWindow;

// How a family menu ended.
struct SForceMenuEnd {
    // The menu's loop result: true when an entry ran and ended it, or the office asked to be left.
    bool result = false;
    // The id of the control that ended the menu (the frame's captured control), -1 none. Another
    // family button of the office (167-177, or 215-221 of the mission form) asks for a switch.
    int endId = -1;
};

// Builds the family menu of an office family button (167-176; 215-221 for the mission form's
// families, 218 the special-authority military form) on the stack, places it at (x, y) relative
// to the parent window, opens it and runs it without the closing animation. A button id that
// opens no family runs nothing and gives the default end.
SForceMenuEnd RunForceFamilyMenu(int familyButtonId, CCmnWindow* parent, int x, int y);

// The player officer's mission letter (below 3160) is achieved: the office marks its mission
// button and the mission menu shows the report.
[[nodiscard]] bool HasNinmuReport();
