// Stand-in until the settings object holds the office music setting: the office music track of
// the settings. None (-1) until a test sets it.
#pragma once

#include "sound/bgm_manager.h"

// The office music track of the settings (0-199 a track).
[[nodiscard]] int GetOfficeMusicSetting();

// Test hooks: the setting, and back to none.
void SetOfficeMusicSetting(int track);
void ResetProvisionalBgmManager();
