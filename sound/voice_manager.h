// The voice manager: the spoken lines on two voice channels. A line (cue 0-4014) is found in the
// voice pack of the chosen voice language (archive entry 34 or 35, read item by item), copied into
// its channel's clip buffer by a background job on the "BackRead" thread, and started on the sound
// environment's voice player in the per-frame step once the copy is done and the channel is free.
// One copy is under way at a time. A cue without a clip plays the fallback clip of entry 36.
#pragma once

#include <atomic>
#include <array>
#include <cstdint>

#include "app/archive_pack.h"

namespace vhgl {
class CSoundStreamset;
}

struct SVoiceChannel {
    void* clip = nullptr;
    std::uint32_t clipSize = 245760;
    void* list = nullptr;
    vhgl::CSoundStreamset* set = nullptr;
    std::int32_t cue = -1;
    float volume = 1.0f;
    float pitch = 0.0f;  // octaves
    std::uint8_t request = 0;
    std::uint32_t flags = 0;
    std::uint32_t elapsed = 0;  // 1/60 s, up to 1200
    float pan = 0.0f;
};

class CVoiceManager {
public:
    static constexpr int kChannels = 2;
    static constexpr int kLastCue = 4014;
    static constexpr int kNoEntry = 2716;
    static constexpr int kFallbackEntry = 36;
    static constexpr std::uint32_t kClipCapacity = 245760;
    static constexpr std::uint32_t kClipBlock = 245792;
    static constexpr std::uint32_t kWaiting = 1;  // a copy is requested and the line waits to start
    static constexpr std::uint32_t kPlaying = 2;
    static constexpr std::uint32_t kLongLine = 1200;  // 20 s: a line this old no longer counts as busy

    CVoiceManager() = default;
    ~CVoiceManager();
    CVoiceManager(const CVoiceManager&) = delete;
    CVoiceManager& operator=(const CVoiceManager&) = delete;

    // Nothing without the sound device or with "VOICE_MODE" 1 (voices off).
    void Init();
    [[nodiscard]] bool IsInitialised() const { return initialised_; }
    // The index of each language's pack (entries 34 and 35).
    void LoadVoiceTables();
    // The channel chosen (0 or 1); it takes the request only when its copy could be queued.
    int RequestVoice(int cue, float volume, float pan, float pitch);
    // Queues the clip's copy for the channel; false for a channel above 1, a cue above 4014 or
    // while a copy is pending.
    bool LoadVoice(int channel, int cue);
    void StopVoice(int channel, int fadeMs);
    void StopAllVoices(int fadeMs);
    [[nodiscard]] bool IsVoiceBusy(int channel) const;
    [[nodiscard]] bool IsAnyVoiceBusy() const;
    void SetChannelVolume(int channel, float volume);
    void SetMasterVolume(float volume);
    // Waits for a copy still on the "BackRead" thread (one that has run keeps its slot until the
    // next poll; one still waiting is taken out).
    void EndCopy();
    // EndCopy first, then the packs, the stream sets and the clip buffers.
    void Release();
    void Update();

    [[nodiscard]] const SVoiceChannel& Channel(int i) const { return channels_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] bool IsCopyPending() const { return pendingEntry_ != kNoEntry; }
    [[nodiscard]] int LastStarted() const { return lastStarted_; }
    [[nodiscard]] float MasterVolume() const { return masterVolume_; }
    [[nodiscard]] const CArchivePack& Pack(int language) const { return packs_[static_cast<std::size_t>(language)]; }

    // The copy of the pending clip (the background job's work).
    void CopyPendingClip();

private:
    [[nodiscard]] bool JobFinished();
    void StartWaitingLine(int channel);

    std::array<CArchivePack, 2> packs_;
    std::array<SVoiceChannel, kChannels> channels_{};
    int pendingEntry_ = kNoEntry;
    void* pendingBuffer_ = nullptr;
    std::uint32_t pendingOffset_ = 0;
    std::uint32_t pendingSize_ = 0;
    int pendingChannel_ = 0;
    std::atomic<bool> failed_{false};
    std::uint8_t deferred_ = 1;
    float masterVolume_ = 1.0f;
    int lastStarted_ = -1;
    bool initialised_ = false;
};

// The voice manager when it exists and is initialised, else none.
[[nodiscard]] CVoiceManager* GetActiveVoiceManager();
// The manager object, built once and set up (InitSoundManagers).
CVoiceManager* CreateVoiceManager();
// Release, then the object; the pointer is empty afterwards.
void DestroyVoiceManager();
// The manager's copy job ended (nothing without a manager): the first step of the shutdown, before
// the voice player goes; the clip buffers it reads go after it.
void FinishVoiceCopies();

// The entry points. PlayVoice: 0 while quitting, -1 without the manager, else the channel of the
// request at volume 1.0. PlayVoiceEx: the same without the quit test. PlayVoiceIfValid: -1 for a
// cue above 4014.
int PlayVoiceEx(int cue, float volume, float pan, float pitch);
// PlayVoice without its sound-log line.
int PlayVoiceLine(int cue);
int PlayVoiceIfValid(int cue);
// Stops with a 100 ms fade; the IfValid form only channels 0 and 1.
void StopVoiceChannel(int channel);
void StopVoiceChannelIfValid(int channel);
// Both channels over fadeMs (on the trace as "StopVoices <fadeMs>").
void StopVoices(int fadeMs);
[[nodiscard]] bool IsVoiceChannelBusy(int channel);
// The channel waits for its copy.
[[nodiscard]] bool IsVoiceChannelLoading(int channel);
