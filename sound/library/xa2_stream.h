// A streaming voice: plays one stream (music or speech) on one source voice. Its command thread
// carries out the commands of its stream engine one at a time, keeps four 32 KiB buffers
// rotating between the stream reader and the source voice, tracks the play position and level,
// and reports state changes and loop points through a callback.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/audio.h"
#include "platform/kernel.h"
#include "sound/library/lock_order.h"
#include "sound/library/reader_holder.h"
#include "sound/library/sound_params.h"
#include "sound/library/voice_output.h"

namespace vhsl {

// States.
inline constexpr std::uint32_t kStreamStopped = 0;
inline constexpr std::uint32_t kStreamPlaying = 1;
inline constexpr std::uint32_t kStreamPaused = 2;
inline constexpr std::uint32_t kStreamFailed = 3;
// Callback events.
inline constexpr std::uint32_t kStreamEventState = 0;
inline constexpr std::uint32_t kStreamEventLoop = 4;
// Stream flags of a start.
inline constexpr std::uint32_t kStreamStartPaused = 1u << 0;
inline constexpr std::uint32_t kStreamCentre = 1u << 1;
inline constexpr std::uint32_t kStreamLevelMeter = 1u << 2;
inline constexpr std::uint32_t kStreamDepthPan = 1u << 3;

inline constexpr std::uint32_t kStreamBuffers = 4;
inline constexpr std::uint32_t kStreamBufferBytes = 32768;
inline constexpr std::size_t kStreamThreadStack = 65536;

struct SStreamStart {
    CVhslReaderHolder* holder = nullptr;
    std::uint32_t voiceFlags = 0;
    float volume = 1.0f;
    float frequencyRatio = 1.0f;
    std::int32_t loopCount = 0;  // -1 endless
    std::uint32_t streamFlags = 0;
    std::uint32_t outputKind = 0;
};

struct SStreamPosition {
    std::int32_t loopsLeft = 0;
    std::uint32_t position = 0;  // x 10000 of the length
    std::uint64_t samplesPlayed = 0;
    float level = 0.0f;
};

class CVhslXA2Stream {
public:
    using StateCallback = void (*)(std::uint32_t event, std::uint32_t state, void* user);

    CVhslXA2Stream() = default;
    ~CVhslXA2Stream();
    CVhslXA2Stream(const CVhslXA2Stream&) = delete;
    CVhslXA2Stream& operator=(const CVhslXA2Stream&) = delete;

    [[nodiscard]] Result StartThread(CVhslDeviceCore* core);
    void StopThread();
    void SetCallback(StateCallback callback, void* user);

    // The commands; each waits for the one before it and for its own result.
    Result Start(const SStreamStart& start);
    Result Stop();
    Result Pause(bool pause);
    Result SetVolume(float volume);
    Result SetGroupVolume(std::uint32_t group, float volume);
    Result SetPitch(float octaves);
    Result SetFrequencyRatio(float ratio);
    Result SetPan(float pan);
    Result SetPan3(float pan, float depth);
    Result SetLoopCount(std::int32_t count);
    Result SetSendLevel(float level);
    Result SetFilter(std::uint32_t index, const SFilterParameters& parameters);
    // Null is the identity.
    Result SetRemap(const float (*matrix)[kOutputRows]);

    // The state; the rest when asked.
    std::uint32_t GetPosition(SStreamPosition* position);
    [[nodiscard]] std::uint32_t State() const;
    [[nodiscard]] bool IsLooping() const;
    // The position pair of the engine information: play position in samples and samples played.
    void GetPositionPair(std::uint32_t* position, std::uint64_t* played);
    [[nodiscard]] CVhslStreamOutput& Output() { return m_output; }

private:
    enum CommandType : std::uint32_t {
        kStart = 0, kStop = 1, kPause = 2, kVolume = 3, kGroupVolume = 4, kPitch = 5, kRatio = 6, kPan = 7,
        kPan3 = 8, kLoopCount = 9, kSendLevel = 10, kFilter = 13, kRemap = 14, kEnd = 15,
    };
    struct SCommand {
        std::uint32_t type = kEnd;
        Result result = 0;
        SStreamStart start;
        std::uint32_t index = 0;
        float a = 0.0f;
        float b = 0.0f;
        std::int32_t count = 0;
        impl::CBiquadCoefficients filter;
        bool identity = true;
        float matrix[kOutputRows][kOutputRows] = {};
    };

    class StreamingVoiceContext final : public platform::audio::VoiceCallback {
    public:
        explicit StreamingVoiceContext(CVhslXA2Stream& owner) : m_owner(owner) {}
        void OnVoiceProcessingPassStart(std::uint32_t) override {}
        void OnVoiceProcessingPassEnd() override {}
        void OnStreamEnd() override {}
        void OnBufferStart(void* context) override;
        void OnBufferEnd(void* context) override;
        void OnLoopEnd(void*) override {}
        void OnVoiceError(void*, Result) override {}

        std::uint64_t lastFinished = 0;

    private:
        CVhslXA2Stream& m_owner;
    };

    Result Send(SCommand& command);
    static std::uint32_t ThreadMain(void* self);
    void CommandLoop();
    Result RunStart();
    Result RunCommand(const SCommand& command);
    void StreamLoop();
    Result FillBuffer();
    void UpdatePosition();
    void EndStream(std::uint32_t state);
    void SetState(std::uint32_t state);
    [[nodiscard]] bool IsEndingCommand() const;

    COrderedLock m_commandLock{LockRank::StreamCommand};
    COrderedLock m_positionLock{LockRank::StreamPosition};
    platform::Thread m_thread;
    platform::Event m_commandEvent{platform::ResetMode::Manual};
    platform::Event m_done{platform::ResetMode::Manual, true};
    CVhslDeviceCore* m_core = nullptr;
    CVhslStreamOutput m_output;
    StreamingVoiceContext m_context{*this};
    std::optional<platform::Semaphore> m_bufferEnds;
    CVhslReaderHolder* m_holder = nullptr;
    std::uint32_t m_writeIndex = 0;
    std::uint32_t m_contextIndex = 0;
    std::uint32_t m_oldest = 0;
    std::uint32_t m_queued = 0;
    bool m_endOfData = false;
    StateCallback m_callback = nullptr;
    void* m_user = nullptr;
    std::uint32_t m_state = kStreamStopped;
    // The position block.
    std::uint32_t m_position = 0;
    std::uint64_t m_samplesPlayed = 0;
    float m_level = 0.0f;
    std::uint32_t m_length = 0;
    std::uint32_t m_loopStart = 0;
    std::uint32_t m_flags = 0;
    std::int32_t m_loopsLeft = 0;
    bool m_looping = false;
    std::uint32_t m_startOffset = 0;
    SCommand m_command;
    SStrBufferRecord m_records[kStreamBuffers];
    alignas(16) std::uint8_t m_buffers[kStreamBuffers][kStreamBufferBytes];
};

}  // namespace vhsl
