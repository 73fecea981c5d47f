// The sound entry points that the game calls everywhere: sound effects, music and the officers'
// voices. Each reaches its manager only when that exists and is initialised, else does nothing
// and gives its neutral value. A test may watch the calls through the sound log below.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A 2-D sound effect (number 0-1279) at the volume, gain 0.563 and note 60; the library's handle
// goes to *handle when given. While the game is quitting only number 0 plays. True when it plays
// or a limit dropped it.
bool PlaySe(int seId, float volume = 1.0f, std::uint32_t* handle = nullptr, float unused1 = 0.0f,
            float unused2 = 0.0f);
// A sound effect at a world position (recorded as "Se3D <id> <x> <z>"); nothing while quitting.
bool PlaySe3D(int seId, float x, float y, float z, std::uint32_t* handle = nullptr, float volume = 1.0f);
// The interface sounds 0-4 at volume 1.0.
void PlaySystemSe0();
void PlaySystemSe1();
void PlaySystemSe2();
void PlaySystemSe3();
void PlaySystemSe4();
// Stops one effect (fading when fadeMs is not 0) and releases its handle; true on success.
bool StopSe(std::uint32_t handle, int fadeMs);
// Stops every category 0-9.
void StopAllSe(int fadeMs);
bool SetSePosition(std::uint32_t handle, const std::array<float, 4>& position);
[[nodiscard]] bool IsSePlaying(std::uint32_t handle);
void SetSeMasterVolume(float volume);
[[nodiscard]] float GetSeMasterVolume();
// The officer's voice line for the situation kind (0-132), spoken to the other officer (ids up to
// 1299, others none): both voice channels stop and the line plays. *messageId (may be null) gets
// the id of the line's text, 50000 when there is none. The channel, -1 without a line.
int PlayOfficerVoice(int kind, int officer, int otherOfficer, int* messageId);
// The same (the form that game code names by the kind).
int PlayOfficerVoiceKind(int kind, int officer, int otherOfficer, int* messageId);
// The officer's line for the kind beside the voices already playing, none stopped (recorded as
// "VoiceOver <kind> <officer> <other>"): the channel, -1 without a line; *messageId (may be null)
// as PlayOfficerVoice gives it.
int PlayOfficerVoiceBeside(int kind, int officer, int otherOfficer, int* messageId = nullptr);
// The officer's cue for one of the single lookups (kinds 7, 8 and 38): the entry for his voice
// type in the kind's table, of a pair of tables the one his draw of the day picks; -1 for none.
[[nodiscard]] int GetOfficerVoiceCueById(int kind, int officerId);
// Plays the cue on a voice channel: 0 without playing while the game quits, -1 without the voice
// manager, else the channel the manager chose.
int PlayVoice(int cue);
// The voice manager's own request at the volume, without PlayVoice's checks; the same result.
int RequestVoice(int cue, float volume);
// Stops the voice channels of the mask (bit 0 channel 0, bit 1 channel 1) over fadeMs.
void StopVoice(unsigned channelMask, int fadeMs);
// Music: a track (0-199) at a volume (callers pass 0.5), a stop with a fade, a paused track
// resumed over 1000 ms and the master volume; the track that plays (-1 none), whether a track has
// a file and whether the player plays or is paused.
void PlayBgm(int track, float volume);
void StopBgm(int fadeMs);
void ResumeBgm();
void SetBgmMasterVolume(float volume);
[[nodiscard]] int GetCurrentBgm();
[[nodiscard]] bool HasBgmTrack(int track);
[[nodiscard]] bool IsBgmPlaying();
// The state bits of the music's stream (the stream player's state: 0x01 playing, 0x02 fading,
// 0x08 a start pending); 0 without music.
[[nodiscard]] std::uint32_t GetBgmStreamState();
// Stops every sound effect of the category (0-9) with the stop mode, fading over fadeMs.
void StopSeCategory(int category, int mode, int fadeMs);

// ---------------------------------------------------------------------------------------------
// Test hooks: the calls in the order they came, as "Se 7", "Voice 12 30 -1", "VoiceCue 7 30",
// "PlayVoice 812", "RequestVoice 812", "StopVoice 3 100", "Bgm 3", "StopBgm 200",
// "StopSeCategory 3 2 500".

void StartSoundLog();
[[nodiscard]] std::vector<std::string> TakeSoundLog();
void StopSoundLog();
// The music stands as playing, its stream with the state bits for the next `reads` reads of
// the state (-1: for ever), then silent, its track the last one asked to play; and the end of
// that script.
void ScriptBgmStream(std::uint32_t state, int reads);
void ClearBgmStreamScript();
// The voice cue that every speaking officer has from now on, in place of his lines (-1: his own
// lines, the default).
void SetOfficerVoiceCue(int cue);

// Plays the music track that fits the present situation (sound/situation_music.h) when it has a
// file and differs from the current and the pending track, unless the situation music is held.
void PlaySituationBgm();
