/*
 * Decodes Ogg-Vorbis data from a CVhslStrFile into 16-bit PCM through vorbisfile. The decoder
 * pulls its bytes through C callbacks that land in ReadSource, SeekSource and TellSource, which
 * share one cursor, m_sourcePosition. Open finds the data window, opens the decoder on it and
 * builds the wave format; Start then seeks and, for a file that is not in memory, sets up the
 * decoding ring. The protected overrides deliver PCM by moving the decoder's own position, so
 * Start, Close and the destructor stop the thread before they touch the decoder.
 */
#include "sound/library/vorbis_reader.h"

#include <vorbis/vorbisfile.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "sound/library/stream_head.h"

namespace vhsl {

using namespace platform::audio;

namespace {

constexpr std::uint64_t kMaxOggBytes = 0xFFFFFFFFu;

std::size_t ReadCallback(void* to, std::size_t size, std::size_t count, void* source) {
    return static_cast<CVhslVorbisStrReader*>(source)->ReadSource(to, size, count);
}

int SeekCallback(void* source, ogg_int64_t offset, int origin) {
    return static_cast<CVhslVorbisStrReader*>(source)->SeekSource(offset, origin);
}

// ov_clear calls this. The file belongs to the reader, whose Close releases it after the decoder
// is gone.
int CloseCallback(void*) {
    errno = 0;
    return 0;  // the file stays open
}

long TellCallback(void* source) {
    errno = 0;
    return static_cast<CVhslVorbisStrReader*>(source)->TellSource();
}

constexpr ov_callbacks kCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

}  // namespace

bool IsVorbisStream(const std::uint8_t* bytes, std::size_t size) {
    return bytes != nullptr && size >= 4 &&
           (std::memcmp(bytes, kStreamHeadMagic, 4) == 0 || std::memcmp(bytes, "OggS", 4) == 0);
}

// Each mask has as many bits set as there are channels, for example 0x60F has six. One and two
// channels give 0 as well, but Open asks only above two.
std::uint32_t VorbisChannelMask(std::uint32_t channels) {
    switch (channels) {
        case 3: return 0x7;
        case 4: return 0x603;
        case 5: return 0x607;
        case 6: return 0x60F;
        case 7: return 0x70F;
        case 8: return 0x63F;
        default: return 0;
    }
}

CVhslVorbisStrReader::CVhslVorbisStrReader(std::uint8_t* decodingBuffer, std::uint32_t decodingBufferSize)
    : CVhslStrReaderBase(decodingBuffer, decodingBufferSize), m_decoder(new OggVorbis_File{}) {}

// The thread has to stop here and not in the base: once this destructor is done, virtual calls no
// longer reach the overrides below, and the decoder is deleted.
CVhslVorbisStrReader::~CVhslVorbisStrReader() {
    StopThread();
    FreeDecoder();
    delete m_decoder;
}

// The flag makes a second call harmless and keeps ov_clear away from a decoder that never opened.
void CVhslVorbisStrReader::FreeDecoder() {
    if (m_decoderOpen) {
        ov_clear(m_decoder);
        m_decoderOpen = false;
    }
}

std::size_t CVhslVorbisStrReader::ReadSource(void* to, std::size_t size, std::size_t count) {
    if (m_file == nullptr || !m_file->IsOpen()) {
        errno = EBADF;
        return 0;
    }
    // vorbisfile takes a read of 0 bytes as the end of the data when errno is 0 and as a read
    // error otherwise, so errno is set on every path.
    if (m_sourcePosition >= m_dataSize) {
        errno = 0;
        return 0;
    }
    std::uint64_t n = std::uint64_t{size} * count;
    // If the product wrapped, the request is replaced by the largest size; the next line cuts it
    // to what is left of the data anyway.
    if (size != 0 && n / size != count) n = kMaxOggBytes;
    n = std::min<std::uint64_t>(n, m_dataSize - m_sourcePosition);
    const std::uint64_t at = m_dataOffset + m_sourcePosition;
    auto* bytes = static_cast<std::uint8_t*>(to);
    if (m_file->Read(bytes, static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(at),
                     static_cast<std::uint32_t>(at >> 32), nullptr) != 0) {
        errno = EINVAL;
        return 0;
    }
    // Needs the position of the first byte just read, so the cursor moves on only afterwards.
    if (m_headPresent) CodeStreamHead(bytes, static_cast<std::size_t>(n), m_sourcePosition);
    m_sourcePosition += n;
    errno = 0;
    return static_cast<std::size_t>(n);
}

// A target equal to the size is allowed, as vorbisfile seeks to the end to measure the stream.
// With 1000 bytes, SEEK_END and -100 gives 900, while SEEK_SET and 1001 fails. A failed seek
// leaves the cursor where it was.
int CVhslVorbisStrReader::SeekSource(std::int64_t offset, int origin) {
    if (m_file == nullptr || !m_file->IsOpen()) {
        errno = EBADF;
        return -1;
    }
    std::int64_t target = -1;
    const auto size = static_cast<std::int64_t>(m_dataSize);
    if (origin == SEEK_SET) {
        target = offset;
    } else if (origin == SEEK_CUR) {
        target = static_cast<std::int64_t>(m_sourcePosition) + offset;
    } else if (origin == SEEK_END && offset <= 0) {
        target = size + offset;
    }
    if (target < 0 || target > size) {
        errno = EINVAL;
        return -1;
    }
    m_sourcePosition = static_cast<std::uint64_t>(target);
    errno = 0;
    return 0;
}


long CVhslVorbisStrReader::TellSource() const {
    return static_cast<long>(m_sourcePosition);
}

Result CVhslVorbisStrReader::Open(CVhslStrFile* file, std::uint32_t offsetLow, std::uint32_t offsetHigh) {
    Close();
    if (!AttachFile(file)) return kReaderFail;
    const std::uint64_t base = (std::uint64_t{offsetHigh} << 32) | offsetLow;
    std::uint8_t head[kStreamHeadBytes] = {};
    const std::uint64_t fileSize = file->Size();
    const std::uint32_t headBytes = fileSize > base ? static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                                          fileSize - base, kStreamHeadBytes))
                                                    : 0;
    // Four bytes are enough to tell the two forms apart; the library's own form then needs its
    // whole header.
    if (headBytes < 4 || file->Read(head, headBytes, offsetLow, offsetHigh, nullptr) != 0) return kReaderFail;
    std::uint32_t flags = 0;
    if (std::memcmp(head, kStreamHeadMagic, 4) == 0) {
        if (headBytes < kStreamHeadBytes) return kReaderFail;
        m_headPresent = true;
        flags = ReadLe32(head + 16);
        m_noLoop = (flags & kStreamHeadNoLoop) != 0;
        m_dataSize = ReadLe32(head + 4);
        m_dataOffset = base + kStreamHeadBytes;
    } else {
        m_headPresent = false;
        m_noLoop = true;
        if (std::memcmp(head, "OggS", 4) != 0) return kReaderNotThisFormat;
        if (fileSize - base > kMaxOggBytes) return kReaderUnsupported;
        m_dataSize = static_cast<std::uint32_t>(fileSize - base);
        m_dataOffset = base;
    }

    // ov_open_callbacks already reads and seeks through the callbacks, so the data offset, the
    // data size, the header flag and this cursor must be set before it.
    m_sourcePosition = 0;
    if (ov_open_callbacks(this, m_decoder, nullptr, 0, kCallbacks) != 0) return kReaderFail;
    m_decoderOpen = true;
    const vorbis_info* info = ov_info(m_decoder, -1);
    if (info == nullptr || info->channels <= 0 || info->rate <= 0 || info->rate > 0x7FFFFFFF) {
        FreeDecoder();
        return kReaderFail;
    }

    m_channelGroups = 1;
    if (m_headPresent) {
        m_loopStart = ReadLe32(head + 8);
        m_standardLayout = (flags & kStreamHeadStandardLayout) != 0;
        // Without the flag there is one group. With it byte 20 holds the count, and a 0 there
        // stands for 2.
        if ((flags & kStreamHeadGroupCount) != 0) m_channelGroups = head[20] != 0 ? head[20] : 2;
    } else {
        m_loopStart = 0;
        const vorbis_comment* comments = ov_comment(m_decoder, -1);
        for (int i = 0; comments != nullptr && i < comments->comments; ++i) {
            unsigned int loop = 0;
            // The first matching comment wins: "LOOP=44100" loops from frame 44100 to the end.
            // Without one m_noLoop stays true and the stream plays once.
            if (comments->user_comments[i] != nullptr && std::sscanf(comments->user_comments[i], "LOOP=%u", &loop) == 1) {
                m_loopStart = loop;
                m_noLoop = false;
                break;
            }
        }
        m_standardLayout = true;
    }

    const auto channels = static_cast<std::uint16_t>(info->channels);
    const auto rate = static_cast<std::uint32_t>(info->rate);
    m_format = WaveFormatExtensible{};
    m_format.format.channels = channels;
    m_format.format.samplesPerSecond = rate;
    // Matches the two-byte samples asked of ov_read. Six channels at 48000 Hz give a block of 12
    // bytes and 576000 bytes per second.
    m_format.format.bitsPerSample = 16;
    m_format.format.blockAlign = static_cast<std::uint16_t>(channels * 2);
    m_format.format.averageBytesPerSecond = m_format.format.blockAlign * rate;
    if (channels <= 2) {
        m_format.format.tag = kFormatPcm;
    } else {
        m_format.format.tag = kFormatExtensible;
        m_format.format.extraSize = kExtensibleExtraSize;
        m_format.validBitsPerSample = 16;
        m_format.subFormat = SubFormatForTag(kFormatPcm);
        const std::uint32_t headMask = m_headPresent ? ReadLe32(head + 12) : 0;
        m_format.channelMask = headMask != 0 ? headMask : VorbisChannelMask(channels);
        // A mask of 0 is accepted only when the stream has several channel groups; with one group
        // the speakers would be unknown.
        if (headMask == 0 && m_format.channelMask == 0 && m_channelGroups == 1) {
            FreeDecoder();
            return kReaderFail;
        }
    }

    // vorbisfile reports a failure as a negative total. Frame counts are kept in 32 bits, so a
    // longer stream is refused.
    const ogg_int64_t total = ov_pcm_total(m_decoder, -1);
    if (total < 0 || total > ogg_int64_t{0xFFFFFFFF}) {
        FreeDecoder();
        return kReaderFail;
    }
    m_totalFrames = static_cast<std::uint32_t>(total);
    // A loop start past the end leaves nothing to loop: the stream plays once.
    m_loopFrames = m_noLoop || m_loopStart >= m_totalFrames ? 0 : m_totalFrames - m_loopStart;
    m_duration = static_cast<double>(m_totalFrames) / rate;
    return kOk;
}

// Also runs at the start of Open, so a reader can be reused and begins from these defaults. The
// decoder goes before the file it reads from.
void CVhslVorbisStrReader::Close() {
    StopThread();
    FreeDecoder();
    ReleaseFile();
    ClearStream();
    m_sourcePosition = 0;
    m_headPresent = false;
    m_noLoop = true;
    m_standardLayout = false;
    m_channelGroups = 1;
}

Result CVhslVorbisStrReader::Start(std::uint32_t position, std::uint32_t loopStart) {
    StopThread();
    if (m_file == nullptr || !m_decoderOpen) return kReaderFail;
    m_askedPosition = position;
    // A loop start at or past the end is ignored like kKeepLoopStart. A stream that does not loop
    // stays that way, because m_loopFrames is changed only when it is not 0.
    if (loopStart != kKeepLoopStart && loopStart < m_totalFrames) {
        m_loopStart = loopStart;
        if (m_loopFrames != 0) m_loopFrames = m_totalFrames - loopStart;
    }
    // The seek is skipped when the decoder already stands there, as at position 0 right after
    // Open. The position is then read back, so m_startFrame holds where decoding really begins,
    // and m_askedPosition what was requested.
    if (ov_pcm_tell(m_decoder) != ogg_int64_t{position} && ov_pcm_seek(m_decoder, position) != 0) return kReaderFail;
    const ogg_int64_t at = ov_pcm_tell(m_decoder);
    if (at < 0 || at > ogg_int64_t{m_totalFrames}) return kReaderFail;
    m_startFrame = m_position = static_cast<std::uint32_t>(at);
    EmptyRing();
    // Memory files need neither a ring nor a decoding buffer.
    if (m_file->IsMemory()) return kOk;
    if (m_decodingBuffer == nullptr || m_decodingBufferSize == 0) return kReaderFail;
    const std::uint64_t rest = TotalBytes() - std::uint64_t{BytesPerFrame()} * m_position;
    if (!BeginRing(m_decodingBuffer, m_decodingBufferSize, m_format.format.blockAlign, rest, m_loopFrames != 0)) {
        return kReaderFail;
    }
    return kOk;
}

Result CVhslVorbisStrReader::Submit(SourceVoice* voice, std::uint8_t* buffer, std::uint32_t capacity,
                                    SStrBufferRecord* record, std::int32_t* loopCounter) {
    return SubmitFrames(voice, buffer, capacity, record, loopCounter);
}

// Ogg data is compressed and has to pass through the decoder, so there is no whole block of PCM to
// hand to the voice.
Result CVhslVorbisStrReader::SubmitWhole(SourceVoice*, SStrBufferRecord*) {
    return kFalse;
}

// May return fewer bytes than asked, since ov_read gives what it has decoded so far. 0 is the end
// of the stream, and every decoder error becomes -1. The arguments 0, 2, 1 select little-endian,
// 16-bit, signed samples.
std::int64_t CVhslVorbisStrReader::FillRing(std::uint8_t* to, std::uint32_t bytes) {
    int section = 0;
    const long got = ov_read(m_decoder, reinterpret_cast<char*>(to), static_cast<int>(std::min<std::uint32_t>(bytes, INT_MAX)),
                             0, 2, 1, &section);
    return got < 0 ? -1 : got;
}

// Returns false for a stream without a loop or a ring not in streaming mode, leaving the decoder
// where it is.
bool CVhslVorbisStrReader::RestartAtLoop() {
    if (m_ringMode != kRingStreaming || m_loopFrames == 0) return false;
    return ov_pcm_seek(m_decoder, m_loopStart) == 0;
}

// All or nothing: ov_read often returns less than asked, so the loop goes on until the buffer is
// full. If 4096 bytes are wanted and 1024 arrive, the next call asks for 3072 at to + 1024.
bool CVhslVorbisStrReader::ReadDirect(std::uint8_t* to, std::uint32_t bytes) {
    std::uint32_t done = 0;
    while (done < bytes) {
        int section = 0;
        const long got = ov_read(m_decoder, reinterpret_cast<char*>(to + done),
                                 static_cast<int>(std::min<std::uint32_t>(bytes - done, INT_MAX)), 0, 2, 1, &section);
        // An error, or a decoder with nothing more before the count, fails the buffer.
        if (got <= 0) return false;
        done += static_cast<std::uint32_t>(got);
    }
    return true;
}

// Tests neither the ring mode nor m_loopFrames, unlike RestartAtLoop, so the caller has to know
// that the stream loops.
void CVhslVorbisStrReader::RewindToLoop() {
    (void)ov_pcm_seek(m_decoder, m_loopStart);
}

}  // namespace vhsl
