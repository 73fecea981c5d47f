// Jingles: short pieces, a sound effect or the music jingle track, that interrupt the music; the
// track they interrupt is remembered so that it can come back afterwards. PlayJingle and
// PlayMusicJingle run frames while the music fades (their callers are modal loops).
#pragma once

#include <string>
#include <vector>

// Sound effect n (below 1280) as a jingle: the music fades out over 20 frames first when it plays
// or a track is remembered; an end of the frame loop meanwhile leaves the jingle out.
void PlayJingle(int jingle);
// Ends a jingle at once: its effect, or the music jingle's track.
void StopJingle();
// After a jingle: back to the situation's music, or to the remembered track, or (neither) the
// remembered track's music stops.
void EndJingle(bool backToSituation = true, bool backToRemembered = false);
// The music jingle (situation 52): the music stops with a 200 ms fade, then the track plays.
void PlayMusicJingle();
// The track (0-199) that the last jingle interrupted, -1 when none; and its clearing.
[[nodiscard]] int GetJingleSavedTrack();
void ClearJingleSavedTrack();
[[nodiscard]] bool IsJingleActive();
// A jingle's sound effect still plays: false without one, for the music jingle, and once it ended.
[[nodiscard]] bool IsJingleSounding();
// The music track now playing, -1 when none.
[[nodiscard]] int GetCurrentBgmTrack();
// The music's volume factor over the time.
void SetBgmVolume(float factor, int fadeMs);

// Test hooks: the calls in order, as "Jingle 18", "StopJingle", "EndJingle", "MusicJingle",
// "BgmVolume 1.0 200"; and the frame step the fades run (the game's RunFrame by default; null
// puts it back).
[[nodiscard]] std::vector<std::string>& GetJingleLog();
void SetJingleFrameStep(int (*step)());
