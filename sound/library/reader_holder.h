// The reader holder of a stream engine: picks the stream reader from the first bytes of a
// stream file, builds it in place with the engine's decoding buffer, and opens, seeks and closes
// it; the streaming voice fills and submits its buffers through it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/kernel.h"
#include "sound/library/str_reader.h"

namespace vhsl {

class CVhslWavStrReader;
class CVhslVorbisStrReader;
class CVhslWmaStrReader;

// Units of a seek.
inline constexpr std::uint32_t kSeekSamples = 0;
inline constexpr std::uint32_t kSeekMilliseconds = 1;
inline constexpr std::uint32_t kSeekFraction = 2;

// The bytes of a stream that choose its reader.
inline constexpr std::uint32_t kRecognitionBytes = 256;

// Which reader takes a stream that begins with these bytes: the Ogg-Vorbis reader first, then
// RIFF WAVE, then xWMA.
enum class StreamKind : std::uint8_t { None, Vorbis, Wave, Wma };
[[nodiscard]] StreamKind RecogniseStream(const std::uint8_t* bytes, std::size_t size);

class CVhslReaderHolder {
public:
    CVhslReaderHolder() = default;
    ~CVhslReaderHolder();
    CVhslReaderHolder(const CVhslReaderHolder&) = delete;
    CVhslReaderHolder& operator=(const CVhslReaderHolder&) = delete;

    // The two arguments are the stream's offset in the file (low and high words).
    [[nodiscard]] Result OpenSource(CVhslStrFile* file, std::uint32_t offsetLow, std::uint32_t offsetHigh);
    // 1 when nothing was open, else 0.
    Result CloseSource();
    [[nodiscard]] Result SetWorkMemory(std::uint8_t* buffer, std::uint32_t size);
    // Starts the reader at a position in samples, milliseconds or a fraction of the length.
    [[nodiscard]] Result Seek(std::uint32_t unit, double value);
    [[nodiscard]] bool GetSourceInfo(SStreamInfo* info);

    [[nodiscard]] std::uint32_t LengthInSamples();
    [[nodiscard]] std::uint32_t LoopStart();
    // Non-zero when the stream loops.
    [[nodiscard]] std::uint32_t LoopLength();
    [[nodiscard]] std::uint32_t StartPosition();
    [[nodiscard]] std::uint32_t ChannelCount();
    [[nodiscard]] std::uint32_t ChannelGroups();
    [[nodiscard]] bool StandardLayout();
    [[nodiscard]] bool IsInMemory();
    [[nodiscard]] bool IsReady();
    // Null without a reader.
    [[nodiscard]] const platform::audio::WaveFormat* Format();
    [[nodiscard]] float BufferFill();
    [[nodiscard]] Result Submit(platform::audio::SourceVoice* voice, std::uint8_t* buffer, std::uint32_t capacity,
                                SStrBufferRecord* record, std::int32_t* loopCounter);
    [[nodiscard]] Result SubmitWhole(platform::audio::SourceVoice* voice, SStrBufferRecord* record);

    [[nodiscard]] StreamKind CurrentKind();

private:
    // Takes the current reader out under the lock; the caller closes and destroys it.
    CVhslStrReaderBase* TakeReader();
    void DestroyReader(CVhslStrReaderBase* reader);

    static constexpr std::size_t kReaderBytes = 512;
    platform::CriticalSection m_lock;
    std::uint8_t* m_buffer = nullptr;
    std::uint32_t m_bufferSize = 0;
    CVhslStrReaderBase* m_reader = nullptr;
    StreamKind m_kind = StreamKind::None;
    alignas(std::max_align_t) std::uint8_t m_storage[kReaderBytes];
};

}  // namespace vhsl
