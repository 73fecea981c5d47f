// The game's one music player: a table of up to 200 tracks from archive entry 32, one stream
// player and the stream set of the track that plays. A request for another track fades the
// playing one out, waits for the player to fall silent and starts the new one in the per-frame
// step, on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/worker_threads.h"

namespace vhgl {
class CSoundStreamPlayer;
class CSoundStreamset;
}  // namespace vhgl
namespace vhsl {
class CStreamPlayer;
}

struct SBgmTrackRequest {
    std::int32_t track = -1;
    float gain = 1.0f;
    float pitch = 0.0f;
    std::int32_t fadeIn = 0;  // ms
    float startPosition = 0.0f;
    std::uint8_t loop = 0;
    std::uint8_t spare = 0;
    float channelVolume = 1.0f;
    float volume = 0.5f;
};

struct SBgmRamp {
    float current = 1.0f;
    float start = 1.0f;
    float target = 1.0f;
    std::uint32_t duration = 0;  // 1/60 s
    std::uint32_t elapsed = 0;
};

class CBgmManager {
public:
    static constexpr int kTracks = 200;
    static constexpr int kTrackEntry = 32;
    static constexpr std::uint32_t kListSize = 28;

    CBgmManager();
    ~CBgmManager();
    CBgmManager(const CBgmManager&) = delete;
    CBgmManager& operator=(const CBgmManager&) = delete;

    // Nothing without the sound device or with "BGM_MODE" 1 in the settings (music off).
    void Init();
    [[nodiscard]] bool IsInitialised() const { return initialised_; }
    [[nodiscard]] bool IsActive() const { return initialised_; }
    void LoadTrackTable();
    // The entry of a track (0-199): its file number and second value.
    void SetTrackEntry(int track, std::int16_t fileNumber, std::int16_t second);
    // False for a track above 199 or without a file; true when taken (or already playing).
    bool PlayTrack(int track, float volume);
    void Stop(int fadeMs);
    void Pause();
    void Resume(int fadeMs);
    void SetVolumeFactor(float factor, int fadeMs);
    void SetChannelVolume(int channel, float value);
    void FadeToVolume(float volume);
    void SetMasterVolume(float volume);
    void Update();
    void Release();

    [[nodiscard]] bool HasTrack(int track) const;
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] int FileNumber(int track) const;
    // The file a track plays: "<folder>/res/D%05d.bin" for tracks 100-199 (file number + 731),
    // else "<folder>/bgm/BGM%d%d.g1l"; empty for a track without a file.
    [[nodiscard]] std::string TrackFileName(int track) const;

    [[nodiscard]] const SBgmTrackRequest& Current() const { return current_; }
    [[nodiscard]] const SBgmTrackRequest& Pending() const { return pending_; }
    [[nodiscard]] const SBgmTrackRequest& Queued() const { return queued_; }
    [[nodiscard]] bool IsStopping() const { return stopping_; }
    [[nodiscard]] std::uint32_t StopCountdown() const { return countdown_; }
    [[nodiscard]] bool IsPaused() const { return paused_; }
    [[nodiscard]] float MasterVolume() const { return masterVolume_; }
    [[nodiscard]] const SBgmRamp& Ramp(int i) const { return ramps_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] vhsl::CStreamPlayer* Player() const;
    // The stream volume last handed to the player (the factor x the record's volume).
    [[nodiscard]] float StreamVolume() const { return streamVolume_; }

    // Starts the pending track (the job of the start, run on the main thread).
    void StartPendingTrack();

private:
    [[nodiscard]] bool StartTrack(const SBgmTrackRequest& record);
    [[nodiscard]] bool OpenTrackStream(int track);
    [[nodiscard]] bool ReadMusicList();
    void RetireStreamSet();
    void ReleaseRetired(bool all);
    void Commit();
    void SetStreamVolume(float volume, std::uint32_t fade);

    std::array<std::uint8_t, 64> list_{};
    bool listRead_ = false;
    vhgl::CSoundStreamset* currentSet_ = nullptr;
    std::array<vhgl::CSoundStreamset*, 4> retired_{};
    vhgl::CSoundStreamPlayer* player_ = nullptr;
    std::array<std::int16_t, kTracks * 2> table_{};
    SBgmTrackRequest current_;
    SBgmTrackRequest pending_;
    SBgmTrackRequest queued_;
    bool stopping_ = false;
    std::uint32_t countdown_ = 0;
    bool paused_ = false;
    float masterVolume_ = 1.0f;
    std::array<SBgmRamp, 2> ramps_{};
    CWorkerThread worker_;
    bool starting_ = false;
    bool initialised_ = false;
    float streamVolume_ = 0.0f;
};

// The music manager; before start-up and after shutdown an idle one whose every operation does
// nothing.
[[nodiscard]] CBgmManager& GetBgmManager();

// The folder the music files are read from: the data set's folder (`SetDataArchiveFolder`), where
// the game's data lies, whatever the current folder is; a test hook sets another, an empty one
// goes back to the data set's.
void SetMusicFolder(const std::string& folder);
[[nodiscard]] const std::string& MusicFolder();
