// The player officer's personal commands by command type (also the control id of the command's
// button): 224-234 the main command bar and its city buttons, 235-240 the government office,
// 241-244 the city gate, 245-251 the streets and 279-288 the mission-letter slots. The menus hand
// a type to DispatchPlayerCommand, which builds the command's object for the player's officer,
// runs it and applies it when the run goes ahead. Main thread only.
#pragma once

#include <cstdint>

// One row of the command-type table.
struct SPlayerCommandType {
    int type;
    // The dispatcher hides main-screen layers 7 and 8 around the command.
    bool hidesLayers;
    // What the menu gets back: 0 when carried out and 1 otherwise, or this fixed value (-1 none).
    int fixedReturn;
};

// The row of a type; null for a type outside the table.
[[nodiscard]] const SPlayerCommandType* FindPlayerCommandType(int type);
// The command object of the type built for the player's officer, run and applied when the run goes
// ahead (the layers are the caller's); true when it was carried out.
[[nodiscard]] bool RunPlayerCommandObject(int type);
// 0 or 1 to the menu, as the type's row says; 1 at once for any other type.
int DispatchPlayerCommand(int type);
