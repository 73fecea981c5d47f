// Small services used across the program: the shared pseudo-random generator, the base-62 digit
// reader, the graphics lock wrappers, the post-effect manager's creation, the caption setter of
// the filter window manager, and the forwarders through which the strategy frame and the duel
// and debate frames reach the stage.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

// ---------------------------------------------------------------------------------------------
// The shared random generator
//
// One 32-bit seed serves every user across the program (map effects, motion and camera
// variations, unit figures, the text layer) and the save-data scrambler, which keeps the seed
// before its own use and puts it back afterwards. Main thread only.

// Advances the seed by one step of a 32-bit linear congruential generator and returns
// (seed >> 16) mod n; 0 when n is 1 or less (the seed still advances).
[[nodiscard]] int NextRandom(int n);
[[nodiscard]] std::uint32_t GetRandomSeed();
void SetRandomSeed(std::uint32_t seed);

// ---------------------------------------------------------------------------------------------
// Text parameters

// '0'-'9' give 0-9, 'A'-'Z' 10-35, 'a'-'z' 36-61; every other character gives 0.
[[nodiscard]] int Base62DigitValue(char ch);

// ---------------------------------------------------------------------------------------------
// The graphics lock

// Enter and leave the graphics system's lock when the graphics system and its lock exist, with
// the device's own lock taken before it and given back after it.
void LockGraphicsSystem();
void UnlockGraphicsSystem();

// ---------------------------------------------------------------------------------------------
// The post-effect manager

class CPostEffectManager;

// Allocates the manager from the game heap, constructs it and keeps it in its global; null when
// the heap has no room. While one exists it is returned as it is.
[[nodiscard]] CPostEffectManager* CreatePostEffectManager();
// The kept manager, null when none.
[[nodiscard]] CPostEffectManager* GetPostEffectManager();
// Destroys the kept manager, gives its memory back to the game heap and clears the global.
void ReleasePostEffectManager();

// ---------------------------------------------------------------------------------------------
// The filter window manager's caption

// Copies at most 64 characters of the text into the caption (a null text empties it).
void SetFilterCaption(const char* text);

// ---------------------------------------------------------------------------------------------
// Stage forwarders (the stage is built on first use by every one of them)

// The stage set-up of the strategy frame's background set-up.
[[nodiscard]] bool SetupStage();
void UpdateStage();
void UpdateStageLate();
// The stage drawing with its render passes and its markers.
void DrawStage();
// The stage's 2-D overlays: the season fade and the lens flare.
void DrawStageOverlays();
// Readies the stage before a stage step: the flag and the matrix are copied in.
void PrepareStage(bool flag, const vhgl::S_MATRIX& matrix);
// The stage's background reader is still busy.
[[nodiscard]] bool IsStageReaderBusy();
// The season byte set by the month processing's season change.
void SetStageSeason(std::uint8_t season);
