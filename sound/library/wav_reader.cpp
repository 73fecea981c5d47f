/*
 * Plays PCM and float data straight from a RIFF/WAVE file, without a decoder. Open scans the
 * chunks, checks the format and reduces the data to whole frames, ending at the loop end if there
 * is a loop. Start turns a frame position into the byte cursor m_dataRead and sets up the ring for
 * files that are not in memory. The loop overrides only move that cursor back, and m_dataSize is
 * its upper bound.
 */
#include "sound/library/wav_reader.h"

#include <cstring>

namespace vhsl {

using namespace platform::audio;

namespace {

constexpr std::uint8_t kSubFormatTail[8] = {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// An extensible format carries the plain format tag in data1 of its sub-format; the rest of the id
// is the same for PCM and float.
bool IsStandardSubFormat(const Guid& id, std::uint32_t tag) {
    return id.data1 == tag && id.data2 == 0x0000 && id.data3 == 0x0010 &&
           std::memcmp(id.data4, kSubFormatTail, sizeof kSubFormatTail) == 0;
}

}  // namespace

// Bytes 4 to 7 hold the RIFF size and are not checked.
bool IsWaveStream(const std::uint8_t* bytes, std::size_t size) {
    return bytes != nullptr && size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

bool IsPlayablePcmFormat(const WaveFormatExtensible& format) {
    const WaveFormat& f = format.format;
    if (f.channels < 1 || f.channels > 8) return false;
    std::uint32_t tag = 0;
    // Plain tags must have no extra bytes and the extensible one exactly its own amount. Anything
    // else leaves tag at 0 and is refused.
    if ((f.tag == kFormatPcm || f.tag == kFormatFloat) && f.extraSize == 0) {
        tag = f.tag;
    } else if (f.tag == kFormatExtensible && f.extraSize == kExtensibleExtraSize) {
        if (IsStandardSubFormat(format.subFormat, kFormatPcm)) tag = kFormatPcm;
        if (IsStandardSubFormat(format.subFormat, kFormatFloat)) tag = kFormatFloat;
    }
    if (tag == 0) return false;
    if (f.samplesPerSecond < 1000 || f.samplesPerSecond > 200000) return false;
    // Whole bytes per sample and one frame per block, so that a frame is never 0 bytes.
    const std::uint32_t bits = f.bitsPerSample;
    const bool widthPlays = tag == kFormatFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    // For 16-bit stereo the block must be 2 * 16 / 8 = 4 bytes. Open divides by the frame size, so
    // it relies on this check.
    return widthPlays && f.blockAlign == f.channels * bits / 8;
}

CVhslWavStrReader::~CVhslWavStrReader() {
    StopThread();
}

Result CVhslWavStrReader::Open(CVhslStrFile* file, std::uint32_t offsetLow, std::uint32_t offsetHigh) {
    Close();
    if (!AttachFile(file)) return kReaderFail;
    const std::uint64_t base = (std::uint64_t{offsetHigh} << 32) | offsetLow;
    bool haveFormat = false;
    bool haveSampler = false;
    bool haveData = false;
    std::uint8_t sampler[60] = {};
    std::uint64_t dataAt = 0;
    std::uint32_t dataSize = 0;
    // The scan stops at the data chunk, so the format must come before it, and a sampler chunk
    // after it has no effect.
    const Result scanned = ScanRiffChunks(*file, base, "WAVE", [&](const SRiffChunk& chunk) -> Result {
        if (std::memcmp(chunk.id, "fmt ", 4) == 0) return ReadFormatChunk(*file, base, chunk, haveFormat, m_format);
        if (std::memcmp(chunk.id, "smpl", 4) == 0) {
            // 60 bytes are the 36 fixed bytes of a sampler chunk and one loop record of 24;
            // further loops are not read.
            if (haveSampler || chunk.size < 60) return kReaderFail;
            if (!ReadStreamAt(*file, base + chunk.body, sampler, sizeof sampler)) return kReaderFail;
            haveSampler = true;
        } else if (std::memcmp(chunk.id, "data", 4) == 0) {
            dataAt = chunk.body;
            dataSize = chunk.size;
            haveData = true;
            return kRiffStop;
        }
        return kRiffNextChunk;
    });
    if (scanned != kRiffStop) return scanned;
    if (!haveFormat || !haveData) return kReaderFail;
    if (!IsPlayablePcmFormat(m_format)) return kReaderUnsupported;

    // A data chunk that claims more than the file holds plays what is there.
    const std::uint64_t fileSize = file->Size();
    const std::uint64_t dataOffset = base + dataAt;
    // With no data left the stream has 0 frames. Open can still succeed then, but Start refuses
    // it.
    if (dataOffset >= fileSize) {
        dataSize = 0;
    } else if (dataSize > fileSize - dataOffset) {
        dataSize = static_cast<std::uint32_t>(fileSize - dataOffset);
    }
    const std::uint32_t frameBytes = BytesPerFrame();
    // Rounds down, so a partial last frame is dropped: 4002 bytes of 4-byte frames are 1000
    // frames.
    m_totalFrames = dataSize / frameBytes;
    m_loopStart = m_loopFrames = 0;
    // Takes the first loop if there is one, no sampler-specific data follows and its type is 0, a
    // forward loop. Otherwise the file plays once in full.
    if (haveSampler && ReadLe32(sampler + 28) >= 1 && ReadLe32(sampler + 32) == 0 && ReadLe32(sampler + 40) == 0) {
        const std::uint32_t start = ReadLe32(sampler + 44);
        std::uint32_t end = ReadLe32(sampler + 48);
        if (start >= m_totalFrames) return kReaderUnsupported;
        // The loop end is the last frame played, not the one after it; an end equal to the frame
        // count is accepted and moved back by one.
        if (end == m_totalFrames) end = m_totalFrames - 1;
        if (end < start || end >= m_totalFrames) return kReaderUnsupported;
        m_loopStart = start;
        // With 1000 frames, start 200 and end 599, the loop has 400 frames and the total becomes
        // 600, so frames after the loop are never played.
        m_loopFrames = end - start + 1;
        m_totalFrames = end + 1;
    }
    m_dataSize = m_totalFrames * frameBytes;
    m_dataRead = 0;
    m_dataOffset = dataOffset;
    m_duration = static_cast<double>(m_totalFrames) / m_format.format.samplesPerSecond;
    return kOk;
}

void CVhslWavStrReader::Close() {
    StopThread();
    ReleaseFile();
    ClearStream();
}

Result CVhslWavStrReader::Start(std::uint32_t position, std::uint32_t loopStart) {
    StopThread();
    if (m_file == nullptr || m_totalFrames == 0) return kReaderFail;
    m_askedPosition = position;
    if (loopStart != kKeepLoopStart && loopStart < m_totalFrames) {
        // The loop still ends where the data was cut.
        if (m_loopFrames != 0) m_loopFrames = m_totalFrames - loopStart;
        m_loopStart = loopStart;
    }
    // Computed in 64 bits so that a large position cannot wrap into the valid range. A position
    // equal to the frame count fails, as nothing would be left to play.
    const std::uint64_t at = std::uint64_t{position} * BytesPerFrame();
    if (at > 0xFFFFFFFFu || at >= m_dataSize) return kReaderFail;
    m_dataRead = static_cast<std::uint32_t>(at);
    m_startFrame = m_position = position;
    EmptyRing();
    if (m_file->IsMemory()) return kOk;
    // The ring must hold at least half a second: 16-bit stereo at 48000 Hz needs 4 * 48000 / 2 =
    // 96000 bytes.
    const std::uint64_t halfSecond = std::uint64_t{m_format.format.blockAlign} * m_format.format.samplesPerSecond / 2;
    if (m_decodingBuffer == nullptr || m_decodingBufferSize < halfSecond) return kReaderFail;
    if (!BeginRing(m_decodingBuffer, m_decodingBufferSize, m_format.format.blockAlign, m_dataSize - m_dataRead,
                   m_loopFrames != 0)) {
        return kReaderFail;
    }
    return kOk;
}

Result CVhslWavStrReader::Submit(SourceVoice* voice, std::uint8_t* buffer, std::uint32_t capacity,
                                 SStrBufferRecord* record, std::int32_t* loopCounter) {
    return SubmitFrames(voice, buffer, capacity, record, loopCounter);
}

// Possible here because the file's data is already in a form the voice can play.
Result CVhslWavStrReader::SubmitWhole(SourceVoice* voice, SStrBufferRecord* record) {
    return SubmitWholeData(voice, record, nullptr);
}

std::int64_t CVhslWavStrReader::FillRing(std::uint8_t* to, std::uint32_t bytes) {
    return ReadRaw(to, bytes);
}

// Moves only the cursor and does not touch the file: loop start 200 with 4-byte frames sets it to
// 800.
bool CVhslWavStrReader::RestartAtLoop() {
    if (m_ringMode != kRingStreaming || m_loopFrames == 0) return false;
    const std::uint64_t at = std::uint64_t{m_loopStart} * BytesPerFrame();
    if (at >= m_dataSize) return false;
    m_dataRead = static_cast<std::uint32_t>(at);
    return true;
}

// A loop start outside the data leaves the cursor unchanged.
void CVhslWavStrReader::RewindToLoop() {
    const std::uint64_t at = std::uint64_t{m_loopStart} * BytesPerFrame();
    if (at < m_dataSize) m_dataRead = static_cast<std::uint32_t>(at);
}

}  // namespace vhsl
