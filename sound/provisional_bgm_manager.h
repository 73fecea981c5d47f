// Provisional: the music manager as the government office asks it, and the office music setting.
// Until the music manager and the music-list settings exist, the manager is active and holds every
// track 0-199 except those a test declares missing; a track it plays goes through PlayBgm (the
// sound log's "Bgm <track>"). The office music setting is none (-1) until a test sets it.
#pragma once

#include <vector>

class CBgmManager {
public:
    [[nodiscard]] bool IsActive() const;
    // True for a track 0-199 the manager holds.
    [[nodiscard]] bool HasTrack(int track) const;
    void PlayTrack(int track, float volume);
};

[[nodiscard]] CBgmManager& GetBgmManager();

// The office music track of the settings (0-199 a track).
[[nodiscard]] int GetOfficeMusicSetting();

// Test hooks: the tracks the manager lacks, and the setting; both back to none with the reset.
void SetMissingBgmTracks(std::vector<int> tracks);
void SetOfficeMusicSetting(int track);
void ResetProvisionalBgmManager();
