#include "sound/provisional_bgm_manager.h"

#include <algorithm>
#include <utility>

#include "sound/sound_entry.h"

namespace {

constexpr int kTracks = 200;

std::vector<int> g_missing;
int g_officeMusic = -1;

}  // namespace

bool CBgmManager::IsActive() const { return true; }

bool CBgmManager::HasTrack(int track) const {
    return track >= 0 && track < kTracks && std::find(g_missing.begin(), g_missing.end(), track) == g_missing.end();
}

void CBgmManager::PlayTrack(int track, float volume) { PlayBgm(track, volume); }

CBgmManager& GetBgmManager() {
    static CBgmManager manager;
    return manager;
}

int GetOfficeMusicSetting() { return g_officeMusic; }

void SetMissingBgmTracks(std::vector<int> tracks) { g_missing = std::move(tracks); }
void SetOfficeMusicSetting(int track) { g_officeMusic = track; }

void ResetProvisionalBgmManager() {
    g_missing.clear();
    g_officeMusic = -1;
}
