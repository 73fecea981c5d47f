// The game's sound: start-up, data loading, the per-frame update and shutdown of the sound
// environment and the sound managers, and the volumes of the settings. A part without the sound
// device, or switched off in the settings ("BGM_MODE", "SE_MODE", "VOICE_MODE" at 1), is silent.
#pragma once

#include <cstdint>

class CBgmManager;
class CSeManager;

// Builds and sets up each single object that does not exist yet; always true, so start-up goes
// on without sound.
bool InitSoundManagers();
// The music track table and the sound-effect banks of the data archive.
bool LoadSoundData();
// The volumes of the settings handed to the managers; after every change of the sound settings.
bool ApplySoundVolumes();
// The listener, the music and the sound-effect managers' steps, then one commit of the sound device's core.
void UpdateSound();
void ShutdownSoundManagers();

// While the window is minimised: the music master volume, the sound effects and the voices at 0
// (ApplySoundVolumes puts the settings back).
void SilenceSound();
// The music manager's count of running archive reads, kept while it exists and is active; the
// file layer raises it before and lowers it after every counted read (any thread).
void BeginCountedArchiveRead();
void EndCountedArchiveRead();
[[nodiscard]] int GetRunningArchiveReads();

// The pair of values of a track's entry in the music manager's table, when the manager exists
// (an additional-content track's table writes them; tracks 0-199).
void SetBgmTrackEntry(int track, std::int16_t fileNumber, std::int16_t second);

// A volume setting v (0-9, a larger value counts as 9) gives v / 9.
[[nodiscard]] float GetBgmVolumeSetting();
[[nodiscard]] float GetSeVolumeSetting();
[[nodiscard]] float GetVoiceVolumeSetting();

// The music manager when it exists and is initialised, else none.
[[nodiscard]] CBgmManager* GetActiveBgmManager();
// The sound-effect manager, or none before start-up and after shutdown.
[[nodiscard]] CSeManager* GetSeManager();
// The manager when it exists and is initialised, else none.
[[nodiscard]] CSeManager* GetActiveSeManager();
