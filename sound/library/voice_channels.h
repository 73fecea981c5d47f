// The voice player's channels: the channel record that collects the request of a channel, and
// the channel set that owns the channel engines, their command blocks and the master fade, and
// turns the records' requests into command blocks at each commit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/library/device_core.h"
#include "sound/library/sound_3d.h"
#include "sound/library/sound_params.h"
#include "sound/library/stream_engine.h"

namespace vhsl {

inline constexpr std::uint32_t kMaxVoiceChannels = 4;
inline constexpr std::uint32_t kDefaultVoiceBuffer = 131072;

// Request bits of a channel record.
inline constexpr std::uint32_t kRequestStart = 0x1;
inline constexpr std::uint32_t kRequest3D = 0x2;
inline constexpr std::uint32_t kRequestStop = 0x4;
inline constexpr std::uint32_t kRequestVolume = 0x8;
inline constexpr std::uint32_t kRequestPitch = 0x10;
inline constexpr std::uint32_t kRequestPan = 0x20;
inline constexpr std::uint32_t kRequest3DValues = 0x40;
inline constexpr std::uint32_t kRequestSendLevel = 0x80;
inline constexpr std::uint32_t kRequestPause = 0x200;
inline constexpr std::uint32_t kRequestFilters = 0x400;

// The first nine words of an engine's start record; the last is the cut-off in hertz.
struct SVoiceStartRecord {
    std::uint32_t flags = 0;
    std::uint32_t category = 0;
    std::uint32_t position = 0;
    std::uint32_t fadeIn = 0;
    std::uint32_t curve = kCurveLinear;
    float volume = 1.0f;
    float pitch = 0.0f;
    float sendLevel = 0.0f;
    std::uint32_t cutoff = 0;
};

struct SVoice3D {
    SVector4 position;
    SVector4 velocity;
    float minDistance = 1.0f;
    float maxDistance = 1.0e9f;
};

// Filter 0 of a start: a low-pass at the cut-off (20-20000 Hz), or off for 0.
[[nodiscard]] SFilterParameters CutoffFilter(std::uint32_t hertz);
// A new handle of a channel: (serial << 8) | channel, never with a zero serial part.
[[nodiscard]] std::uint32_t NextVoiceHandle(std::uint32_t channel);

struct SVhslChannelRecord {
    SVhslChannelRecord* prev = nullptr;
    SVhslChannelRecord* next = nullptr;
    bool listed = false;
    std::uint32_t channel = 0;
    std::uint32_t handle = 0;
    std::uint32_t state = 0;
    std::uint32_t requests = 0;
    CVhslStrFile* file = nullptr;
    std::uint64_t offset = 0;
    SVoiceStartRecord start;
    std::uint32_t stopFade = 0;
    std::uint32_t stopCurve = kCurveLinear;
    float volume = 1.0f;
    std::uint32_t volumeFade = 0;
    float pitch = 0.0f;
    std::uint32_t pitchFade = 0;
    float pan = 0.0f;
    SVoice3D values3d;
    std::uint32_t changes3d = 0;
    float sendLevel = 0.0f;
    bool pause = false;
    std::uint32_t pauseFade = 0;
    std::uint32_t filterBits = 0;
    SFilterParameters filters[2];
    std::uint8_t is3d = 0;

    std::uint32_t RequestStart(CVhslStrFile* newFile, std::uint64_t byteOffset, const SVoiceStartRecord& record,
                               float newPan);
    std::uint32_t RequestStart3D(CVhslStrFile* newFile, std::uint64_t byteOffset, const SVoiceStartRecord& record,
                                 const SVoice3D& values);
    void RequestPause(bool paused, std::uint32_t fade);
    void RequestVolume(float value, std::uint32_t fade);
    void RequestStop(std::uint32_t fade, std::uint32_t curve);
    void SetChannelFile(CVhslStrFile* newFile);
    void SyncChannelState(std::uint32_t engineState);
    void Free();
    [[nodiscard]] bool IsActive() const { return (state & 1u) != 0; }

private:
    std::uint32_t BeginStart(CVhslStrFile* newFile, std::uint64_t byteOffset, const SVoiceStartRecord& record);
};

class CVhslVoiceChannels {
public:
    [[nodiscard]] static std::size_t ChannelsRequiredMemory(std::uint32_t count, std::uint32_t bufferSize);
    // Builds the engines in the memory and starts them.
    [[nodiscard]] int InitChannels(CVhslDeviceCore* core, std::uint32_t count, std::uint32_t bufferSize,
                                   std::uint8_t category, std::uint8_t* memory);
    void ShutdownChannels();
    // The records' requests into the engines' command blocks; -3 without channels.
    int UpdateChannels(SVhslChannelRecord* list, bool force);
    // Posts the blocks that hold commands (waiting for the engines' slots).
    void StepChannels(bool force);
    // The engine's information; state 0 and a zeroed record for a channel out of range.
    std::uint32_t GetChannelInfo(std::uint32_t channel, SStreamEngineInfo* out);
    [[nodiscard]] std::uint32_t Count() const { return m_count; }
    [[nodiscard]] CStreamEngine* Engine(std::uint32_t channel) const {
        return channel < m_count ? m_engines[channel] : nullptr;
    }
    [[nodiscard]] bool StartPending(std::uint32_t channel) const {
        return channel < m_count && (m_blocks[channel].flags & kEngineStart) != 0;
    }

    SLinearRamp master;

private:
    void Post(std::uint32_t channel);

    CVhslDeviceCore* m_core = nullptr;
    CStreamEngine* m_engines[kMaxVoiceChannels] = {};
    SStreamCommandBlock m_blocks[kMaxVoiceChannels];
    SEmitter3D m_emitters[kMaxVoiceChannels];
    bool m_is3d[kMaxVoiceChannels] = {};
    bool m_refresh[kMaxVoiceChannels] = {};
    std::uint32_t m_count = 0;
};

}  // namespace vhsl
