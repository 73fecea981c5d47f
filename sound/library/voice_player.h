// The voice player: speech on one to four channels, each a stream engine with its own decoding
// buffer. A play takes a free channel of the caller's mask, or the oldest playing one, and is
// addressed by a handle afterwards. Only memory stream files are played.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/library/device_core.h"
#include "sound/library/lock_order.h"
#include "sound/library/voice_channels.h"

namespace vhsl {

struct SVoicePlayerCreateParams {
    std::uint32_t reserved0 = 0;
    std::uint32_t channelCount = 1;  // 1-4
    std::uint32_t bufferSize = 0;    // per channel; 0 is 131072
    std::uint32_t reserved3 = 0;
    std::uint32_t category = 0;      // low byte: the default output category
};

// The play record (nine words).
struct SVoicePlayRecord {
    std::uint32_t flags = 0;
    float volume = 1.0f;
    float pitch = 0.0f;
    std::uint32_t position = 0;
    std::uint32_t fadeIn = 0;
    float sendLevel = 0.0f;
    std::uint32_t cutoff = 0;
    std::uint32_t category = 0;
    float pan = 0.0f;
};

struct SVoicePlay3DRecord {
    std::uint32_t flags = 0;
    float volume = 1.0f;
    float pitch = 0.0f;
    std::uint32_t position = 0;
    std::uint32_t fadeIn = 0;
    float sendLevel = 0.0f;
    std::uint32_t cutoff = 0;
    std::uint32_t category = 0;
    SVoice3D values;
};

struct SVoiceChannelState {
    std::uint32_t state = 0;
    float volume = 0.0f;
    float pitch = 0.0f;
    float seconds = 0.0f;
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t totalFrames = 0;
    std::uint32_t loopStart = 0;
    std::uint32_t lastFrame = 0;
    std::uint32_t position = 0;
    std::uint32_t samplesPlayed = 0;
};

class CVoicePlayer final : public CVhslCommitClient {
public:
    [[nodiscard]] static std::size_t GetMemorySize(const SVoicePlayerCreateParams& params);
    [[nodiscard]] static int Create(CVoicePlayer** out, CVhslDeviceCore* core, const SVoicePlayerCreateParams* params,
                                    void* memory, std::size_t size);
    static void Destroy(CVoicePlayer* player);

    int Play(std::uint32_t mask, CVhslStrFile* file, std::uint64_t offset, const SVoicePlayRecord* record,
             std::uint32_t* handle);
    int Play3D(std::uint32_t mask, CVhslStrFile* file, std::uint64_t offset, const SVoicePlay3DRecord* record,
               std::uint32_t* handle);
    int Pause(std::uint32_t mask, std::uint32_t pause, std::uint32_t fade);
    int SetVolume(std::uint32_t mask, float volume, std::uint32_t fade);
    int Stop(std::uint32_t mask, std::uint32_t fade, std::uint32_t curve);
    int StopHandle(std::uint32_t handle, std::uint32_t fade, std::uint32_t curve);
    int GetChannelState(std::uint32_t channel, SVoiceChannelState* state, float* level);

    // The core's commit: requests into the engines' blocks, then the posts.
    void CommitPrepare() override;
    void CommitPost() override;

    [[nodiscard]] std::uint32_t ChannelCount() const { return m_count; }
    [[nodiscard]] CVhslVoiceChannels& Channels() { return m_channels; }
    [[nodiscard]] const SVhslChannelRecord& Record(std::uint32_t channel) const { return m_records[channel]; }

private:
    explicit CVoicePlayer(CVhslDeviceCore* core) : m_core(core) {}
    ~CVoicePlayer();
    void CleanUp();
    [[nodiscard]] SVhslChannelRecord* ChooseChannel(std::uint32_t mask);
    int PlayOn(std::uint32_t mask, CVhslStrFile* file, std::uint64_t offset, const SVoiceStartRecord& start, float pan,
               const SVoice3D* values, std::uint32_t* handle);
    void Unlink(SVhslChannelRecord* record);
    void Append(SVhslChannelRecord* record);
    [[nodiscard]] std::uint32_t MaskOf(std::uint32_t mask) const;

    CVhslDeviceCore* m_core;
    CVhslVoiceChannels m_channels;
    int m_registration = -1;
    SVhslChannelRecord* m_head = nullptr;
    SVhslChannelRecord* m_tail = nullptr;
    std::uint32_t m_listed = 0;
    SVhslChannelRecord* m_records = nullptr;
    std::uint32_t m_count = 0;
    COrderedLock m_lock{LockRank::Player};
};

}  // namespace vhsl
