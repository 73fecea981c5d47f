// The player officer's personal commands by command type (also the control id of the command's
// button): 224-234 the main command bar and its city buttons, 235-240 the government office,
// 241-244 the city gate, 245-251 the streets and 279-288 the mission-letter slots. The command
// menus' dispatcher (RunPlayerCommand) decides the layers and the menu's answer for a type and
// calls RunPlayerCommandObject, which builds the command's object for the player's officer, runs
// it and applies it when the run goes ahead. Main thread only.
#pragma once

// The command object of the type built for the player's officer, run and applied when the run goes
// ahead (the layers are the caller's); true when it was carried out.
[[nodiscard]] bool RunPlayerCommandObject(int type);
// The dispatcher's answer as a number: 1 when the menu stays (nothing was carried out), 0 when
// the command ran.
int DispatchPlayerCommand(int type);
