// The quit confirmation, run from the window's close, the system menu and the setup flow.
#pragma once

// Provisional until the pop-up boxes exist: the question is answered yes at once, and the music,
// sound effects and voices it stops do not exist yet; quit is requested while closing is allowed.
void QuitConfirm();
