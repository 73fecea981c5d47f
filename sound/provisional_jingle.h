// Provisional: the short jingles that interrupt the music, and the music manager's current track
// and volume. Until the music manager exists no track is playing, a jingle replaces nothing and
// every call is recorded for the tests.
#pragma once

#include <string>
#include <vector>

// Plays the jingle, remembering the music track it interrupts.
void PlayJingle(int jingle);
void StopJingle();
// Ends the jingle and brings the music back as the jingle left it.
void EndJingle();
// The track (0-199) that the last jingle interrupted, -1 when none; and its clearing.
[[nodiscard]] int GetJingleSavedTrack();
void ClearJingleSavedTrack();
// The music track now playing, -1 when none.
[[nodiscard]] int GetCurrentBgmTrack();
// Brings the music to the volume over the time.
void SetBgmVolume(float volume, int fadeMs);

// The calls in order, as "Jingle 18", "StopJingle", "EndJingle", "BgmVolume 1.0 200".
[[nodiscard]] std::vector<std::string>& GetProvisionalJingleLog();
