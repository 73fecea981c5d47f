// Provisional: the one-time help topics of the system windows. Until the help window exists the
// call is only recorded in the call log, as "ShowHelpOnce <topic>"; the window keeps which
// topics were shown.
#pragma once

// Shows the help topic unless it was shown before in this game.
void ShowHelpOnce(int topic);
