// Provisional until the map screen is built: whether it may show a command's result. Until it
// reports whether a window or display owns it, there is no map screen to show it on: false,
// unless a test says the screen is free.
#pragma once

[[nodiscard]] bool CanShowResultOnMap();

// Test hook.
void ProvisionalSetResultMapFree(bool free);
