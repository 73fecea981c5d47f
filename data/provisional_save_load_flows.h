// Provisional: the save and load flows behind the system menu's file entries. Until the slot
// window and its flows are built, neither writes nor reads anything: both report that nothing
// was done.
#pragma once

// True when a save was written.
[[nodiscard]] bool SaveGameFlow();
// True when a slot was read and its game is pending for the resume flow.
[[nodiscard]] bool LoadGameFlow();
