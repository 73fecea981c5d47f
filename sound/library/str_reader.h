// The common part of the stream readers. A reader sits between a stream file and a source
// voice: it parses the stream's header, keeps the play position in sample frames and hands the
// voice one buffer after another. A reader over a disk file fills a ring ahead of the voice on a
// thread of its own; over a memory file it reads, decodes or points straight into the file.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio.h"
#include "platform/kernel.h"
#include "sound/library/str_file.h"

namespace vhsl {

using platform::audio::Result;

// Results of the readers.
inline constexpr Result kReaderFail = platform::audio::kErrorFail;
inline constexpr Result kReaderNotThisFormat = static_cast<Result>(0x8007065Eu);
inline constexpr Result kReaderUnsupported = static_cast<Result>(0x8000FFFFu);
inline constexpr Result kReaderInvalidArgument = platform::audio::kErrorInvalidArgument;

// A start's loop-start argument that keeps the stream's own loop start.
inline constexpr std::uint32_t kKeepLoopStart = 0xFFFFFFFFu;
// Loop counters: -1 loops until stopped.
inline constexpr std::int32_t kLoopForever = -1;

// Ring modes.
inline constexpr std::uint32_t kRingNone = 0;
inline constexpr std::uint32_t kRingStreaming = 1;   // refilled as it is consumed
inline constexpr std::uint32_t kRingPreloading = 2;  // holds exactly the rest of the stream, filled once
inline constexpr std::uint32_t kRingComplete = 3;    // the end was reached, or the preload is full

// The most one fill step reads.
inline constexpr std::uint32_t kMaxFillBytes = 262144;
// The reader thread's stack (the kernel rounds it up).
inline constexpr std::size_t kReaderStackBytes = 65536;

// The end byte of a buffer record.
inline constexpr std::uint8_t kBufferEndsAtLoop = 1;
inline constexpr std::uint8_t kBufferIsLast = 2;

// What the reader writes about each buffer it submits (the buffer's context is this record).
struct SStrBufferRecord {
    std::uint8_t inUse = 0;
    std::uint8_t end = 0;
    std::uint32_t frames = 0;
    std::uint32_t position = 0;          // the frame after the buffer
    std::uint32_t wmaDecodedBytes = 0;   // xWMA: what the packet decodes to
};

// The 20-byte description of a stream.
struct SStreamInfo {
    std::uint16_t zero = 0;
    std::uint8_t channels = 0;
    std::uint8_t marker = 0;  // 255
    std::uint32_t sampleRate = 0;
    std::uint32_t totalFrames = 0;
    std::uint32_t loopStart = 0;
    std::uint32_t lastFrame = 0;
};
static_assert(sizeof(SStreamInfo) == 20);

class CVhslStrReaderBase {
public:
    // The decoding buffer is the engine's; a reader over a disk file makes its ring in it.
    CVhslStrReaderBase(std::uint8_t* decodingBuffer, std::uint32_t decodingBufferSize);
    virtual ~CVhslStrReaderBase();
    CVhslStrReaderBase(const CVhslStrReaderBase&) = delete;
    CVhslStrReaderBase& operator=(const CVhslStrReaderBase&) = delete;

    [[nodiscard]] virtual Result Open(CVhslStrFile* file, std::uint32_t offsetLow, std::uint32_t offsetHigh) = 0;
    virtual void Close() = 0;
    // Plays from the frame; a loop start below the total replaces the stream's (kKeepLoopStart).
    [[nodiscard]] virtual Result Start(std::uint32_t position, std::uint32_t loopStart) = 0;
    virtual void Stop() { StopThread(); }
    // Fills the buffer and submits it. 1 when nothing was submitted (no voice, nothing ready).
    [[nodiscard]] virtual Result Submit(platform::audio::SourceVoice* voice, std::uint8_t* buffer,
                                        std::uint32_t capacity, SStrBufferRecord* record,
                                        std::int32_t* loopCounter) = 0;
    // One buffer of the whole stream of a memory file; 1 when not supported.
    [[nodiscard]] virtual Result SubmitWhole(platform::audio::SourceVoice* voice, SStrBufferRecord* record) = 0;
    [[nodiscard]] virtual const platform::audio::WaveFormat* Format() const { return &m_format.format; }
    [[nodiscard]] virtual std::uint64_t TotalBytes() const;
    // Non-zero when the stream loops.
    [[nodiscard]] virtual std::uint32_t LoopLength() const = 0;
    [[nodiscard]] virtual std::uint32_t BytesPerFrame() const;
    [[nodiscard]] virtual std::uint32_t TotalFrames() const { return m_totalFrames; }
    [[nodiscard]] virtual std::uint32_t LoopStart() const { return m_loopStart; }
    virtual void Describe(SStreamInfo* info) const;
    [[nodiscard]] virtual bool IsMemoryStream() const;
    [[nodiscard]] virtual bool StandardLayout() const { return false; }
    [[nodiscard]] virtual std::uint32_t ChannelCount() const { return m_format.format.channels; }
    [[nodiscard]] virtual std::uint32_t ChannelGroups() const { return 1; }
    [[nodiscard]] virtual float BufferFill();
    [[nodiscard]] virtual std::uint32_t StartFrame() const { return m_startFrame; }
    [[nodiscard]] virtual std::uint32_t AskedPosition() const { return m_askedPosition; }
    [[nodiscard]] virtual std::uint32_t RingSize() const { return m_ringSize; }
    [[nodiscard]] virtual std::uint32_t AvailableBytes();
    [[nodiscard]] virtual bool IsReadyToPlay();
    // One step of the reader thread, with the lock held: 1 when more is wanted.
    virtual int FillStep();

    // What tests and the benchmarks look at.
    [[nodiscard]] std::uint32_t RingMode();
    [[nodiscard]] bool HasThread() const { return m_thread.IsCreated(); }
    [[nodiscard]] std::uint32_t ThreadWakeCount() const;
    [[nodiscard]] std::uint32_t MoreWantedCount() const;
    [[nodiscard]] std::uint32_t CurrentPosition() const { return m_position; }
    [[nodiscard]] double Duration() const { return m_duration; }

protected:
    // The reader's part of a fill step, outside the lock: bytes put at `to`, 0 at the end of
    // the data, -1 when the read failed.
    virtual std::int64_t FillRing(std::uint8_t* to, std::uint32_t bytes) = 0;
    // At the end of the data: true when the stream goes on at its loop start.
    virtual bool RestartAtLoop() { return false; }
    // Without a ring: the bytes of the next frames, straight from the file or the decoder.
    [[nodiscard]] virtual bool ReadDirect(std::uint8_t* to, std::uint32_t bytes);
    // Without a ring, after a buffer that ends at the loop end.
    virtual void RewindToLoop() {}

    // Takes a reference on an open file; false for none.
    [[nodiscard]] bool AttachFile(CVhslStrFile* file);
    void ReleaseFile();
    void ClearStream();
    void EmptyRing();
    // Lays out the ring at `ring` (size rounded down to whole blocks) for `rest` bytes still to
    // come, and starts the thread.
    [[nodiscard]] bool BeginRing(std::uint8_t* ring, std::uint32_t size, std::uint32_t block, std::uint64_t rest,
                                 bool loops);
    void StopThread();
    // Copies from the ring; true when fewer bytes were available (nothing copied).
    bool Consume(std::uint8_t* to, std::uint32_t bytes);
    // Reads raw data from the data read position.
    std::int64_t ReadRaw(std::uint8_t* to, std::uint32_t bytes);
    // The submission of plain sample frames that the WAV and Ogg-Vorbis readers share.
    [[nodiscard]] Result SubmitFrames(platform::audio::SourceVoice* voice, std::uint8_t* buffer,
                                      std::uint32_t capacity, SStrBufferRecord* record, std::int32_t* loopCounter);
    // One buffer of the whole data of a memory file, from the start frame to the end.
    [[nodiscard]] Result SubmitWholeData(platform::audio::SourceVoice* voice, SStrBufferRecord* record,
                                         const platform::audio::WmaBuffer* wma);
    [[nodiscard]] std::uint32_t AvailableLocked() const;
    [[nodiscard]] std::uint32_t RingBytes() const;

    platform::CriticalSection m_lock;
    std::uint8_t* m_decodingBuffer;
    std::uint32_t m_decodingBufferSize;
    std::uint8_t* m_ring = nullptr;
    std::uint32_t m_ringSize = 0;
    std::uint32_t m_ringStart = 0;
    std::uint32_t m_ringBytes = 0;  // changed atomically
    std::uint32_t m_ringRead = 0;
    std::uint32_t m_ringMode = kRingNone;
    CVhslStrFile* m_file = nullptr;
    std::uint32_t m_dataRead = 0;
    std::uint32_t m_dataSize = 0;
    std::uint64_t m_dataOffset = 0;

    platform::audio::WaveFormatExtensible m_format{};
    std::uint32_t m_totalFrames = 0;
    std::uint32_t m_loopStart = 0;
    std::uint32_t m_loopFrames = 0;  // 0: no loop
    double m_duration = 0.0;
    std::uint32_t m_position = 0;
    std::uint32_t m_askedPosition = 0;
    std::uint32_t m_startFrame = 0;

private:
    static std::uint32_t ThreadMain(void* argument);

    platform::Thread m_thread;
    std::unique_ptr<platform::Event> m_moreWanted;
    bool m_quit = false;
    std::uint32_t m_wakes = 0;
    std::uint32_t m_moreWantedSignals = 0;
};

// Reads bytes of a stream file at a 64-bit offset; false unless all of them arrived.
[[nodiscard]] bool ReadStreamAt(CVhslStrFile& file, std::uint64_t at, void* to, std::uint32_t bytes);

// One chunk of a RIFF stream: its identifier, size and where its body starts (from the stream's
// start).
struct SRiffChunk {
    char id[4];
    std::uint32_t size;
    std::uint64_t body;
};
// What a chunk visitor answers: go on, stop (the data chunk was found), or fail with a result.
inline constexpr Result kRiffNextChunk = 1;
inline constexpr Result kRiffStop = 0;

// Checks the 12-byte head ("RIFF", a size above 4, the form) of the stream at `base`, then hands
// every chunk inside the RIFF size to `visit` (padded to even sizes) until it stops or fails.
// kReaderFail when a read fails, kReaderNotThisFormat for another head.
template <class Visit>
[[nodiscard]] Result ScanRiffChunks(CVhslStrFile& file, std::uint64_t base, const char (&form)[5], Visit visit);

// Reads a "fmt " chunk (one at the most, of 40 bytes at the most) into the format record:
// kRiffNextChunk, or kReaderFail.
[[nodiscard]] Result ReadFormatChunk(CVhslStrFile& file, std::uint64_t base, const SRiffChunk& chunk, bool& seen,
                                     platform::audio::WaveFormatExtensible& out);

// Reads a little-endian word of a byte record.
[[nodiscard]] std::uint32_t ReadLe32(const std::uint8_t* p);
[[nodiscard]] std::uint16_t ReadLe16(const std::uint8_t* p);
// Fills the format record from the bytes of a "fmt " chunk (at most 40).
void ParseFormatChunk(const std::uint8_t* bytes, std::uint32_t size, platform::audio::WaveFormatExtensible& out);

// Whether the 12 bytes are a RIFF head of the form with a size above 4.
[[nodiscard]] bool IsRiffHead(const std::uint8_t* head, const char* form);

template <class Visit>
Result ScanRiffChunks(CVhslStrFile& file, std::uint64_t base, const char (&form)[5], Visit visit) {
    std::uint8_t head[12];
    if (!ReadStreamAt(file, base, head, sizeof head)) return kReaderFail;
    if (!IsRiffHead(head, form)) return kReaderNotThisFormat;
    const std::uint64_t riffEnd = 8 + std::uint64_t{ReadLe32(head + 4)};
    for (std::uint64_t at = 12; at + 8 <= riffEnd;) {
        std::uint8_t bytes[8];
        if (!ReadStreamAt(file, base + at, bytes, sizeof bytes)) return kReaderFail;
        SRiffChunk chunk{{static_cast<char>(bytes[0]), static_cast<char>(bytes[1]), static_cast<char>(bytes[2]),
                          static_cast<char>(bytes[3])},
                         ReadLe32(bytes + 4),
                         at + 8};
        const Result answer = visit(chunk);
        if (answer != kRiffNextChunk) return answer;
        at = chunk.body + chunk.size + (chunk.size & 1u);
    }
    return kRiffStop;
}

}  // namespace vhsl
