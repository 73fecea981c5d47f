// Stand-in until the map information windows are built.
// The guidance panel of the main screen. Until the map information windows are
// built, the panel is a flag and a count of the calls that would work out its content again.
#pragma once

struct CMainLineNavi {
    bool active = false;
    // Every call of UpdateMainLineNavi, and those that found the panel active.
    int calls = 0;
    int refreshes = 0;
};
[[nodiscard]] CMainLineNavi& GetMainLineNavi();

// Works out the panel's content again from the player officer's state when the panel is
// active; nothing while it is inactive.
void UpdateMainLineNavi();
