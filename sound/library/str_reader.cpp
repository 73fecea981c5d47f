/*
 * Carries sample data from a stream file to a voice, either through a ring or directly. With a
 * ring, a thread sleeps on an event, FillStep appends behind the unread bytes, and Consume takes
 * from the front and wakes the thread when the ring runs low. Without one, SubmitFrames reads the
 * bytes itself through ReadDirect. The two threads share the ring fields under m_lock, while the
 * play position belongs to the submitting side. A file is attached before BeginRing starts the
 * thread, and StopThread must come before the file or the ring is let go.
 */
#include "sound/library/str_reader.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace vhsl {

using namespace platform::audio;

std::uint32_t ReadLe32(const std::uint8_t* p) {
    // Put together byte by byte, so neither the host's byte order nor the alignment of p matters:
    // 44 AC 00 00 gives 44100.
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

std::uint16_t ReadLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool ReadStreamAt(CVhslStrFile& file, std::uint64_t at, void* to, std::uint32_t bytes) {
    return file.Read(to, bytes, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(at >> 32), nullptr) == 0;
}

bool IsRiffHead(const std::uint8_t* head, const char* form) {
    // The size field counts the four form bytes too, so a size of 4 would mean a stream without
    // chunks.
    return std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, form, 4) == 0 && ReadLe32(head + 4) > 4;
}

void ParseFormatChunk(const std::uint8_t* bytes, std::uint32_t size, WaveFormatExtensible& out) {
    // The zeroed record stands in for what a short chunk lacks: after a 16-byte one, the extra
    // size, channel mask and sub-format all read as 0.
    std::uint8_t raw[40] = {};
    std::memcpy(raw, bytes, std::min<std::uint32_t>(size, sizeof raw));
    out = WaveFormatExtensible{};
    out.format.tag = ReadLe16(raw);
    out.format.channels = ReadLe16(raw + 2);
    out.format.samplesPerSecond = ReadLe32(raw + 4);
    out.format.averageBytesPerSecond = ReadLe32(raw + 8);
    out.format.blockAlign = ReadLe16(raw + 12);
    out.format.bitsPerSample = ReadLe16(raw + 14);
    out.format.extraSize = ReadLe16(raw + 16);
    out.validBitsPerSample = ReadLe16(raw + 18);
    out.channelMask = ReadLe32(raw + 20);
    out.subFormat.data1 = ReadLe32(raw + 24);
    out.subFormat.data2 = ReadLe16(raw + 28);
    out.subFormat.data3 = ReadLe16(raw + 30);
    std::memcpy(out.subFormat.data4, raw + 32, 8);
}

Result ReadFormatChunk(CVhslStrFile& file, std::uint64_t base, const SRiffChunk& chunk, bool& seen,
                       WaveFormatExtensible& out) {
    // Refusing sizes above 40 also keeps the read below inside the local array.
    if (seen || chunk.size > 40) return kReaderFail;
    std::uint8_t bytes[40] = {};
    if (!ReadStreamAt(file, base + chunk.body, bytes, chunk.size)) return kReaderFail;
    ParseFormatChunk(bytes, chunk.size, out);
    seen = true;
    return kRiffNextChunk;
}

// Without a buffer the size counts as 0, whatever was passed.
CVhslStrReaderBase::CVhslStrReaderBase(std::uint8_t* decodingBuffer, std::uint32_t decodingBufferSize)
    : m_decodingBuffer(decodingBuffer), m_decodingBufferSize(decodingBuffer != nullptr ? decodingBufferSize : 0) {}

CVhslStrReaderBase::~CVhslStrReaderBase() {
    // The thread reads through m_file, so it must end before the reference goes. It also calls the
    // derived FillRing, which no longer exists at this point: a derived class has to stop the
    // thread in its own teardown.
    StopThread();
    ReleaseFile();
}

std::uint32_t CVhslStrReaderBase::RingBytes() const {
    return std::atomic_ref<std::uint32_t>(const_cast<std::uint32_t&>(m_ringBytes)).load();
}

std::uint64_t CVhslStrReaderBase::TotalBytes() const {
    return std::uint64_t{BytesPerFrame()} * m_totalFrames;
}

std::uint32_t CVhslStrReaderBase::BytesPerFrame() const {
    // 16 bits in 2 channels make 4 bytes. The result is 0 when the format gives no bits per
    // sample, which SubmitFrames refuses before dividing by it.
    return std::uint32_t{m_format.format.bitsPerSample} * m_format.format.channels / 8;
}

void CVhslStrReaderBase::Describe(SStreamInfo* info) const {
    if (info == nullptr) return;
    *info = SStreamInfo{};
    info->channels = static_cast<std::uint8_t>(m_format.format.channels);
    info->marker = 255;
    info->sampleRate = m_format.format.samplesPerSecond;
    info->totalFrames = m_totalFrames;
    info->loopStart = LoopStart();
    info->lastFrame = m_totalFrames - 1;
}

bool CVhslStrReaderBase::IsMemoryStream() const {
    return m_file != nullptr && m_file->IsMemory();
}

// While streaming, Consume takes bytes off the count, so the count is what is unread. In the other
// modes the bytes and the ring start stay put, and the distance from start to read point is
// subtracted: size 1000, start 200, read point 500 and 900 bytes leave 600.
std::uint32_t CVhslStrReaderBase::AvailableLocked() const {
    const std::uint32_t bytes = RingBytes();
    if (m_ringMode == kRingStreaming || m_ringSize == 0) return m_ringMode == kRingStreaming ? bytes : 0;
    const std::uint32_t consumed = (m_ringRead + m_ringSize - m_ringStart) % m_ringSize;
    return bytes > consumed ? bytes - consumed : 0;
}

std::uint32_t CVhslStrReaderBase::AvailableBytes() {
    // The count, the read point and the mode only make sense together, so they are read under the
    // lock.
    platform::CriticalSectionGuard guard(m_lock);
    return AvailableLocked();
}

std::uint32_t CVhslStrReaderBase::RingMode() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_ringMode;
}

std::uint32_t CVhslStrReaderBase::ThreadWakeCount() const {
    return std::atomic_ref<std::uint32_t>(const_cast<std::uint32_t&>(m_wakes)).load();
}

std::uint32_t CVhslStrReaderBase::MoreWantedCount() const {
    return std::atomic_ref<std::uint32_t>(const_cast<std::uint32_t&>(m_moreWantedSignals)).load();
}

float CVhslStrReaderBase::BufferFill() {
    if (m_file == nullptr) return 0.0f;
    if (m_file->IsMemory()) return 1.0f;
    platform::CriticalSectionGuard guard(m_lock);
    if ((m_ringMode == kRingStreaming || m_ringMode == kRingPreloading) && m_ringSize > 0) {
        return static_cast<float>(AvailableLocked()) / static_cast<float>(m_ringSize);
    }
    // A complete ring reports full even while it drains, because no more data will come to wait
    // for.
    return m_ringMode == kRingComplete ? 1.0f : 0.0f;
}

bool CVhslStrReaderBase::IsReadyToPlay() {
    if (m_file == nullptr || m_file->IsMemory()) return true;
    platform::CriticalSectionGuard guard(m_lock);
    if ((m_ringMode != kRingStreaming && m_ringMode != kRingPreloading) || m_ringSize == 0) return true;
    const double available = AvailableLocked();
    if (available / m_ringSize >= 0.9) return true;
    const std::uint32_t perSecond = m_format.format.averageBytesPerSecond;
    // Five seconds of sound are enough even in a large ring: at 192000 bytes per second that is
    // 960000 bytes, under half of a 2000000-byte ring.
    if (perSecond != 0 && available / perSecond >= 5.0) return true;
    // The consumer wakes the thread only below half: between half and ready, one who waits for
    // ready would wait for ever unless the thread is woken here.
    if (m_moreWanted && m_ringMode != kRingComplete) m_moreWanted->Set();
    return false;
}

bool CVhslStrReaderBase::AttachFile(CVhslStrFile* file) {
    if (file == nullptr || !file->IsOpen()) return false;
    // This reference is the one ReleaseFile gives back. A file attached earlier is not released
    // here, so that has to be done first.
    file->AddRef();
    m_file = file;
    return true;
}

void CVhslStrReaderBase::ReleaseFile() {
    if (m_file != nullptr) {
        m_file->Release();
        m_file = nullptr;
    }
}

// Takes no lock, so the thread must have been stopped. The file reference is kept; ReleaseFile
// drops it.
void CVhslStrReaderBase::ClearStream() {
    m_ring = nullptr;
    m_ringSize = 0;
    EmptyRing();
    m_ringMode = kRingNone;
    m_dataRead = m_dataSize = 0;
    m_dataOffset = 0;
    m_format = WaveFormatExtensible{};
    m_totalFrames = m_loopStart = m_loopFrames = 0;
    m_duration = 0.0;
    m_position = m_askedPosition = m_startFrame = 0;
}

void CVhslStrReaderBase::EmptyRing() {
    m_ringStart = m_ringRead = 0;
    std::atomic_ref<std::uint32_t>(m_ringBytes).store(0);
}

bool CVhslStrReaderBase::BeginRing(std::uint8_t* ring, std::uint32_t size, std::uint32_t block, std::uint64_t rest,
                                   bool loops) {
    if (ring == nullptr || block == 0) return false;
    m_ring = ring;
    // Whole blocks only, so that a block does not straddle the end of the ring: 1000 bytes with
    // blocks of 16 leave 992.
    m_ringSize = size / block * block;
    // A looping stream has no fixed rest and is streamed even if it would fit. Otherwise a rest
    // that fits shrinks the ring to its exact length, so a full ring means everything was read:
    // 600 bytes in a ring of 992 make a ring of 600.
    if (loops || m_ringSize < rest) {
        m_ringMode = kRingStreaming;
    } else {
        m_ringSize = static_cast<std::uint32_t>(rest);
        m_ringMode = kRingPreloading;
    }
    EmptyRing();
    // Nothing left to read, or a buffer smaller than one block; the remainders taken elsewhere
    // would divide by zero.
    if (m_ringSize == 0) {
        m_ringMode = kRingNone;
        return false;
    }
    // The event and the cleared quit flag must be in place before the thread starts, since
    // ThreadMain uses both at once.
    m_moreWanted = std::make_unique<platform::Event>(platform::ResetMode::Auto, true);
    m_quit = false;
    if (!m_thread.Create(&CVhslStrReaderBase::ThreadMain, this, kReaderStackBytes, "StreamReader") ||
        !m_thread.Start()) {
        m_thread = platform::Thread();
        m_moreWanted.reset();
        m_ringMode = kRingNone;
        return false;
    }
    return true;
}

std::uint32_t CVhslStrReaderBase::ThreadMain(void* argument) {
    auto* self = static_cast<CVhslStrReaderBase*>(argument);
    for (;;) {
        const platform::WaitResult woke = self->m_moreWanted->Wait(platform::kInfinite);
        // The lock is held for one step and dropped before the next wait. A step that wants more
        // sets the event again instead of looping here, which lets the consumer in between steps.
        platform::CriticalSectionGuard guard(self->m_lock);
        if (self->m_quit) break;
        platform::AtomicIncrement(self->m_wakes);
        if (woke == platform::WaitResult::Signalled && self->FillStep() != 0 && self->m_ringMode != kRingComplete) {
            self->m_moreWanted->Set();
        }
    }
    return 0;
}

void CVhslStrReaderBase::StopThread() {
    if (!m_thread.IsCreated()) return;
    {
        platform::CriticalSectionGuard guard(m_lock);
        m_quit = true;
    }
    // Signalled and joined without the lock: the thread needs it to see m_quit, so joining while
    // holding it would deadlock. The event may go only after the join, as the thread waits on it.
    m_moreWanted->Set();
    (void)m_thread.Join(platform::kInfinite);
    m_thread = platform::Thread();
    m_moreWanted.reset();
    m_ringMode = kRingNone;
}

int CVhslStrReaderBase::FillStep() {
    if (m_ring == nullptr || m_ringSize == 0) return 0;
    std::uint32_t bytes = RingBytes();
    if (bytes >= m_ringSize) return 0;
    const std::uint32_t write = (m_ringStart + bytes) % m_ringSize;
    // One step stops at the physical end of the ring. With size 1000, start 600 and 300 bytes
    // held, it writes at 900 and has room for 100; the next step goes on at 0.
    const std::uint32_t room = std::min({m_ringSize - bytes, m_ringSize - write, kMaxFillBytes});
    // The read may be slow, so the consumer is let in meanwhile. The write place stays right,
    // because consuming moves the start forward by as much as it lowers the count. The lock must
    // be held just once here, or leaving it would not free it.
    m_lock.Leave();
    const std::int64_t got = FillRing(m_ring + write, room);
    // When the data ends but restarts at the loop, the step adds 0 bytes and still asks for more,
    // so the next step reads from the loop start.
    const bool ended = got == 0 && !RestartAtLoop();
    m_lock.Enter();
    // A failed read adds nothing; the next wake tries again.
    if (got < 0) return 0;
    if (ended) m_ringMode = kRingComplete;
    if (m_ringMode == kRingComplete) return 0;
    // fetch_add returns the old count, so the new bytes are added again for the comparison. The
    // count is raised only now, with the bytes already in the ring.
    bytes = std::atomic_ref<std::uint32_t>(m_ringBytes).fetch_add(static_cast<std::uint32_t>(got)) +
            static_cast<std::uint32_t>(got);
    if (bytes < m_ringSize) return 1;
    // A full preload holds the whole rest and is finished; a full streaming ring just waits until
    // the consumer makes room.
    if (m_ringMode == kRingPreloading) m_ringMode = kRingComplete;
    return 0;
}

bool CVhslStrReaderBase::Consume(std::uint8_t* to, std::uint32_t bytes) {
    // SubmitFrames calls this with the lock already held, so the lock has to let the same thread
    // enter twice.
    platform::CriticalSectionGuard guard(m_lock);
    const bool refused = m_ringSize == 0 || AvailableLocked() < bytes;
    if (!refused) {
        // Copies in two parts across the ring's end: 300 bytes from 900 in a ring of 1000 are 100
        // from the end and 200 from the front, and the read point becomes 200.
        const std::uint32_t first = std::min(bytes, m_ringSize - m_ringRead);
        std::memcpy(to, m_ring + m_ringRead, first);
        std::memcpy(to + first, m_ring, bytes - first);
        m_ringRead = (m_ringRead + bytes) % m_ringSize;
        if (m_ringMode == kRingStreaming) {
            m_ringStart = m_ringRead;
            std::atomic_ref<std::uint32_t>(m_ringBytes).fetch_sub(bytes);
        }
    }
    // Done after a refusal as well, or a consumer that found too little would never get the thread
    // to fetch more.
    if (m_moreWanted && RingBytes() < m_ringSize / 2 && m_ringMode != kRingComplete) {
        platform::AtomicIncrement(m_moreWantedSignals);
        m_moreWanted->Set();
    }
    return refused;
}

std::int64_t CVhslStrReaderBase::ReadRaw(std::uint8_t* to, std::uint32_t bytes) {
    if (m_file == nullptr || !m_file->IsOpen()) return -1;
    // Never reads past the data chunk: the request is cut to what is left, and 0 then means the
    // end. The read position moves only after a successful read, so a failed one can be repeated.
    const std::uint32_t left = m_dataSize > m_dataRead ? m_dataSize - m_dataRead : 0;
    bytes = std::min(bytes, left);
    if (bytes == 0) return 0;
    const std::uint64_t at = m_dataOffset + m_dataRead;
    if (m_file->Read(to, bytes, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(at >> 32), nullptr) != 0) {
        return -1;
    }
    m_dataRead += bytes;
    return bytes;
}

bool CVhslStrReaderBase::ReadDirect(std::uint8_t* to, std::uint32_t bytes) {
    // Fewer bytes than asked, as at the end of the data, count as a failure here.
    return ReadRaw(to, bytes) == std::int64_t{bytes};
}

Result CVhslStrReaderBase::SubmitWholeData(SourceVoice* voice, SStrBufferRecord* record, const WmaBuffer* wma) {
    if (m_file == nullptr || !m_file->IsMemory() || voice == nullptr) return kFalse;
    if (record == nullptr || m_startFrame >= m_totalFrames) return kReaderFail;
    AudioBuffer whole;
    whole.flags = kEndOfStream;
    whole.audioBytes = m_dataSize;
    // The voice gets a pointer into the file's own memory, not a copy, so that memory must last
    // until the buffer has been played.
    whole.audioData = m_file->AddressAt(static_cast<std::uint32_t>(m_dataOffset), static_cast<std::uint32_t>(m_dataOffset >> 32));
    whole.playBegin = m_startFrame;
    whole.playLength = m_totalFrames - m_startFrame;
    whole.context = record;
    // The record is filled before the submission because it travels with the buffer as its
    // context; if the voice refuses, only the in-use mark is taken back.
    record->inUse = 1;
    record->end = kBufferIsLast;
    record->frames = m_totalFrames - m_startFrame;
    record->position = m_totalFrames;
    record->wmaDecodedBytes = 0;
    if (Failed(voice->SubmitSourceBuffer(&whole, wma))) {
        record->inUse = 0;
        return kReaderFail;
    }
    m_position = m_totalFrames;
    return kOk;
}

Result CVhslStrReaderBase::SubmitFrames(SourceVoice* voice, std::uint8_t* buffer, std::uint32_t capacity,
                                        SStrBufferRecord* record, std::int32_t* loopCounter) {
    if (voice == nullptr) return kFalse;
    const std::uint32_t frameBytes = BytesPerFrame();
    const std::uint32_t rate = m_format.format.samplesPerSecond;
    if (buffer == nullptr || record == nullptr || frameBytes == 0 || rate == 0 || m_file == nullptr) return kReaderFail;
    std::uint32_t frames = capacity / frameBytes;
    // The buffer must hold at least 10 ms: 480 frames at 48000 Hz, or 1920 bytes at 4 bytes a
    // frame.
    if (static_cast<double>(frames) / rate < 0.01) return kReaderFail;
    std::int32_t counter = loopCounter != nullptr ? *loopCounter : 0;
    const std::uint32_t loopEnd = m_loopStart + m_loopFrames;
    bool wraps = false;
    bool last = false;
    std::uint32_t end = 0;
    if (HasThread()) {
        platform::CriticalSectionGuard guard(m_lock);
        frames = std::min(frames, AvailableLocked() / frameBytes);
        end = m_position + frames;
        // In the ring the loop's first frames follow its last ones directly, so a buffer may run
        // across the loop end and only the position is folded back. With a loop from 1000 to 5000,
        // 480 frames from 4800 end at 5280, which becomes 1280.
        if (m_loopFrames != 0 && end >= loopEnd && counter != 0) {
            wraps = true;
            end -= m_loopFrames;
            if (counter != kLoopForever) --counter;
        } else if (end >= m_totalFrames) {
            frames = m_totalFrames > m_position ? m_totalFrames - m_position : 0;
            end = m_totalFrames;
            last = true;
        }
        if (frames == 0) return kFalse;
        // The lock has been held since the available bytes were counted, so they are still there.
        if (Consume(buffer, frames * frameBytes)) return kFalse;
    } else {
        end = m_position + frames;
        // Read directly, the buffer is cut at the loop end: from 4800 with a loop end of 5000 it
        // gets 200 frames. The last condition keeps that subtraction from wrapping when play began
        // beyond the loop.
        if (m_loopFrames != 0 && end >= loopEnd && counter != 0 && loopEnd > m_position) {
            wraps = true;
            frames = loopEnd - m_position;
            end = m_loopStart;
            if (counter != kLoopForever) --counter;
        } else if (end >= m_totalFrames) {
            frames = m_totalFrames > m_position ? m_totalFrames - m_position : 0;
            end = m_totalFrames;
            last = true;
        }
        if (frames == 0) return kFalse;
        if (!ReadDirect(buffer, frames * frameBytes)) return kReaderFail;
        // Only after the read, which still needs the old data position.
        if (wraps) RewindToLoop();
    }
    // Written back only once the bytes are in the buffer, so a failed read or an empty ring uses
    // up neither a loop nor any frames.
    if (loopCounter != nullptr) *loopCounter = counter;
    m_position = end;
    record->inUse = 1;
    record->end = static_cast<std::uint8_t>((wraps ? kBufferEndsAtLoop : 0) | (last ? kBufferIsLast : 0));
    record->frames = frames;
    record->position = end;
    record->wmaDecodedBytes = 0;
    AudioBuffer submitted;
    submitted.flags = last ? kEndOfStream : 0;
    submitted.audioBytes = frames * frameBytes;
    submitted.audioData = buffer;
    submitted.context = record;
    if (Failed(voice->SubmitSourceBuffer(&submitted))) {
        record->inUse = 0;
        return kReaderFail;
    }
    return kOk;
}

}  // namespace vhsl
