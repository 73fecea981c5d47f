/*
 * Plays xWMA data by pairing each packet with the number of bytes it decodes to, which comes from
 * the running totals in the file's seek table. Open finds the chunks, checks them against each
 * other and loads the table; Start picks the packet that holds the wanted frame and, for a disk
 * file, begins the ring that FillRing feeds. Submit then hands over one packet per call, moving
 * m_packet and m_position on together, while SubmitWhole gives a memory file to the voice in one
 * piece. Without a loaded table only the format and length are available.
 */
#include "sound/library/wma_reader.h"

#include <cstring>

namespace vhsl {

using namespace platform::audio;

namespace {

bool IsWmaTag(std::uint32_t tag) {
    return tag == kFormatWma2 || tag == kFormatWma3;
}

}  // namespace

bool IsWmaStream(const std::uint8_t* bytes, std::size_t size) {
    return bytes != nullptr && size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "XWMA", 4) == 0;
}

CVhslWmaStrReader::~CVhslWmaStrReader() {
    // The thread has to end while this class is still whole: once this destructor is done, a
    // virtual call such as FillRing no longer reaches it.
    StopThread();
}

Result CVhslWmaStrReader::Open(CVhslStrFile* file, std::uint32_t offsetLow, std::uint32_t offsetHigh) {
    Close();
    if (!AttachFile(file)) return kReaderFail;
    const std::uint64_t base = (std::uint64_t{offsetHigh} << 32) | offsetLow;
    bool haveFormat = false;
    bool haveTable = false;
    bool haveData = false;
    std::uint64_t tableAt = 0;
    std::uint32_t tableSize = 0;
    std::uint64_t dataAt = 0;
    std::uint32_t dataSize = 0;
    // Chunk positions are relative to base, which is why base is added wherever they are used
    // below. The scan stops at the data chunk, so the format and the seek table have to come
    // before it; a second seek table is an error.
    const Result scanned = ScanRiffChunks(*file, base, "XWMA", [&](const SRiffChunk& chunk) -> Result {
        if (std::memcmp(chunk.id, "fmt ", 4) == 0) return ReadFormatChunk(*file, base, chunk, haveFormat, m_format);
        if (std::memcmp(chunk.id, "dpds", 4) == 0) {
            if (haveTable || chunk.size < 4 || chunk.size % 4 != 0) return kReaderFail;
            tableAt = chunk.body;
            tableSize = chunk.size;
            haveTable = true;
        } else if (std::memcmp(chunk.id, "data", 4) == 0) {
            dataAt = chunk.body;
            dataSize = chunk.size;
            haveData = true;
            return kRiffStop;
        }
        return kRiffNextChunk;
    });
    if (scanned != kRiffStop) return scanned;
    if (!haveFormat || !haveTable || !haveData) return kReaderFail;

    const WaveFormat& f = m_format.format;
    // In an extensible format the real tag is in the sub-format, which is only meaningful when the
    // extra bytes that hold it are present.
    const std::uint32_t tag = f.tag == kFormatExtensible && f.extraSize >= kExtensibleExtraSize ? m_format.subFormat.data1
                                                                                                : f.tag;
    const bool tagPlays = f.tag == kFormatExtensible ? f.extraSize >= kExtensibleExtraSize && IsWmaTag(tag) : IsWmaTag(tag);
    // A packet of no bytes, or frames of no bytes, cannot be counted.
    if (f.channels < 1 || f.channels > 6 || !tagPlays || f.samplesPerSecond < 1000 || f.samplesPerSecond > 200000 ||
        f.blockAlign == 0 || BytesPerFrame() == 0) {
        return kReaderUnsupported;
    }
    // The table has one 32-bit word per packet, and the data must be exactly that many packets. A
    // 40-byte table means 10 packets, so with a block of 4096 bytes the data chunk has to be 40960
    // bytes. The scan refused tables under 4 bytes, so there is at least one packet and the last
    // word can be read.
    m_packetCount = tableSize / 4;
    if (std::uint64_t{m_packetCount} * f.blockAlign != dataSize) return kReaderUnsupported;
    // The table and the packets have to lie inside the file.
    const std::uint64_t fileSize = file->Size();
    if (base + tableAt + tableSize > fileSize || base + dataAt + dataSize > fileSize) return kReaderFail;

    std::uint32_t lastCount = 0;
    if (file->IsMemory()) {
        m_ownTable.resize(m_packetCount);
        if (!ReadStreamAt(*file, base + tableAt, m_ownTable.data(), tableSize)) return kReaderFail;
        for (std::uint32_t& word : m_ownTable) word = ReadLe32(reinterpret_cast<const std::uint8_t*>(&word));
        m_seekTable = m_ownTable.data();
    } else if (m_decodingBuffer != nullptr) {
        // For a disk file the table takes the front of the decoding buffer and Start puts the ring
        // behind it, so a table that fills the buffer is refused.
        if (tableSize >= m_decodingBufferSize) return kReaderFail;
        if (!ReadStreamAt(*file, base + tableAt, m_decodingBuffer, tableSize)) return kReaderFail;
        auto* words = reinterpret_cast<std::uint32_t*>(m_decodingBuffer);
        for (std::uint32_t i = 0; i < m_packetCount; ++i) words[i] = ReadLe32(m_decodingBuffer + 4 * i);
        m_seekTable = words;
    }
    if (m_seekTable != nullptr) {
        lastCount = m_seekTable[m_packetCount - 1];
    } else {
        // With no decoding buffer only the last word is read, enough for the length. m_seekTable
        // stays null, and Start, Submit and SubmitWhole then refuse to play.
        std::uint8_t word[4];
        if (!ReadStreamAt(*file, base + tableAt + tableSize - 4, word, sizeof word)) return kReaderFail;
        lastCount = ReadLe32(word);
    }
    // The last word is the decoded size of the whole stream: 192000 bytes at 4 bytes a frame are
    // 48000 frames, one second at 48000 Hz.
    m_totalFrames = lastCount / BytesPerFrame();
    m_dataRead = 0;
    m_dataSize = dataSize;
    m_dataOffset = base + dataAt;
    m_duration = static_cast<double>(m_totalFrames) / f.samplesPerSecond;
    return kOk;
}

void CVhslWmaStrReader::Close() {
    // The thread goes first, before the file and the table are taken away.
    StopThread();
    ReleaseFile();
    ClearStream();
    m_seekTable = nullptr;
    m_ownTable.clear();
    m_packet = m_packetCount = 0;
}

bool CVhslWmaStrReader::SeekToFrame(std::uint32_t frame) {
    if (m_file == nullptr || !m_file->IsOpen() || frame >= m_totalFrames || m_seekTable == nullptr) return false;
    const std::uint64_t byte = std::uint64_t{frame} * BytesPerFrame();
    // Each word is the decoded total up to the end of its packet, so the first one above the
    // wanted byte marks the packet. With totals 8192, 16384 and 24576 and 4-byte frames, frame
    // 3000 is byte 12000 and lies in packet 1. Frame 2048 is byte 8192 and also gives packet 1,
    // which begins with it.
    for (std::uint32_t i = 0; i < m_packetCount; ++i) {
        if (m_seekTable[i] > byte) {
            m_packet = i;
            // This cannot overflow: Open made sure that all the packets together equal the 32-bit
            // data size.
            m_dataRead = i * m_format.format.blockAlign;
            return true;
        }
    }
    return false;
}

Result CVhslWmaStrReader::Start(std::uint32_t position, std::uint32_t) {
    StopThread();
    if (m_file == nullptr || m_seekTable == nullptr) return kReaderFail;
    m_askedPosition = position;
    if (!SeekToFrame(position)) return kReaderFail;
    m_startFrame = m_position = position;
    EmptyRing();
    if (m_file->IsMemory()) return kOk;
    const std::uint32_t tableBytes = m_packetCount * 4;
    if (tableBytes >= m_decodingBufferSize) return kReaderFail;
    const std::uint32_t packetBytes = m_format.format.blockAlign;
    // The ring holds whole packets only. A 65536-byte buffer with a 400-byte table leaves 65136
    // bytes, which is 31 packets of 2048, or 63488 bytes.
    const std::uint32_t room = (m_decodingBufferSize - tableBytes) / packetBytes * packetBytes;
    if (room / packetBytes < kMinRingPackets) return kReaderFail;
    if (!BeginRing(m_decodingBuffer + tableBytes, room, packetBytes, m_dataSize - m_dataRead, false)) return kReaderFail;
    return kOk;
}

Result CVhslWmaStrReader::Submit(SourceVoice* voice, std::uint8_t* buffer, std::uint32_t capacity,
                                 SStrBufferRecord* record, std::int32_t*) {
    if (voice == nullptr) return kFalse;
    const std::uint32_t packetBytes = m_format.format.blockAlign;
    const std::uint32_t frameBytes = BytesPerFrame();
    if (m_file == nullptr || m_seekTable == nullptr || record == nullptr || frameBytes == 0) return kReaderFail;
    if (capacity < packetBytes || (buffer == nullptr && !m_file->IsMemory())) return kReaderFail;
    if (m_packet >= m_packetCount) return kFalse;  // the last packet has gone

    const std::uint32_t cumulative = m_seekTable[m_packet];
    // A packet's own size is the difference between two totals; the first packet has none before
    // it.
    const std::uint32_t previous = m_packet == 0 ? 0 : m_seekTable[m_packet - 1];
    const std::uint32_t decoded = cumulative - previous;
    std::uint32_t frames = decoded / frameBytes;
    std::uint32_t end = cumulative / frameBytes;
    bool last = false;
    if (end >= m_totalFrames) {
        const std::uint32_t excess = end - m_totalFrames;
        frames = frames > excess ? frames - excess : 0;
        end = m_totalFrames;
        last = true;
    }
    // Only the first packet after a start can have frames to skip, as m_position is afterwards a
    // packet's end. Starting at frame 3000 in a packet that covers frames 2048 to 4095 skips 952
    // and plays 1096.
    const std::uint32_t skip = m_position - previous / frameBytes;

    const std::uint8_t* data = nullptr;
    if (HasThread()) {
        // Returning here leaves m_packet and m_position alone, so a later call asks for the same
        // packet.
        if (Consume(buffer, packetBytes)) return kFalse;
        data = buffer;
    } else {
        const std::uint64_t at = m_dataOffset + std::uint64_t{m_packet} * packetBytes;
        data = m_file->AddressAt(static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(at >> 32));
        if (data == nullptr) {
            // A disk stream whose thread was stopped reads the packet itself.
            if (!ReadStreamAt(*m_file, at, buffer, packetBytes)) return kReaderFail;
            data = buffer;
        }
    }
    ++m_packet;
    m_position = end;

    // The voice decodes the packet in full, so this is the untrimmed size; the skipped frames are
    // cut by playBegin and playLength.
    record->wmaDecodedBytes = decoded;
    record->end = last ? kBufferIsLast : 0;
    record->frames = frames - skip;
    record->position = end;
    // Set before the submission, because the voice's callback may change this state as soon as the
    // voice has the buffer.
    record->inUse = 1;
    AudioBuffer packet;
    packet.flags = last ? kEndOfStream : 0;
    packet.audioBytes = packetBytes;
    packet.audioData = data;
    packet.playBegin = skip;
    packet.playLength = frames - skip;
    packet.context = record;
    const WmaBuffer description{&record->wmaDecodedBytes, 1};
    if (Failed(voice->SubmitSourceBuffer(&packet, &description))) {
        record->inUse = 0;
        return kReaderFail;
    }
    return kOk;
}

Result CVhslWmaStrReader::SubmitWhole(SourceVoice* voice, SStrBufferRecord* record) {
    if (m_file == nullptr || !m_file->IsMemory()) return kFalse;
    if (m_seekTable == nullptr) return kReaderFail;
    const WmaBuffer description{m_seekTable, m_packetCount};
    const Result submitted = SubmitWholeData(voice, record, &description);
    // Counts all the packets as handed over, so that a later Submit returns kFalse instead of
    // queuing them again.
    if (submitted == kOk) m_packet = m_packetCount;
    return submitted;
}

std::int64_t CVhslWmaStrReader::FillRing(std::uint8_t* to, std::uint32_t bytes) {
    return ReadRaw(to, bytes);
}

}  // namespace vhsl
