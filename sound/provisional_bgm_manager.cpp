/*
 * Keeps the setting in one file-local int; values are stored as given.
 */
#include "sound/provisional_bgm_manager.h"

namespace {

int g_officeMusic = -1;

}  // namespace

int GetOfficeMusicSetting() { return g_officeMusic; }
void SetOfficeMusicSetting(int track) { g_officeMusic = track; }
void ResetProvisionalBgmManager() { g_officeMusic = -1; }
