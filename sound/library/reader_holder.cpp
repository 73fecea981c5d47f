/*
 * Opens a stream by reading its first bytes, choosing one of three readers from them and building
 * that reader inside the holder's own storage. OpenSource publishes the reader in m_reader once it
 * has opened; from then on the queries, Seek and the two submit methods forward to it. Each
 * forwarded call holds m_lock to its end, so the reader can't be taken away in the middle of one.
 * Work memory has to be set before a file that is not in memory is opened.
 */
#include "sound/library/reader_holder.h"

#include <new>

#include "sound/library/vorbis_reader.h"
#include "sound/library/wav_reader.h"
#include "sound/library/wma_reader.h"

namespace vhsl {

using namespace platform::audio;

namespace {

// The readers are built in m_storage, so each must fit its 512 bytes. The header only
// forward-declares them, so their sizes can first be checked here; keep the number equal to
// kReaderBytes.
static_assert(sizeof(CVhslWavStrReader) <= 512 && sizeof(CVhslVorbisStrReader) <= 512 &&
              sizeof(CVhslWmaStrReader) <= 512);

}  // namespace

StreamKind RecogniseStream(const std::uint8_t* bytes, std::size_t size) {
    if (IsVorbisStream(bytes, size)) return StreamKind::Vorbis;
    if (IsWaveStream(bytes, size)) return StreamKind::Wave;
    if (IsWmaStream(bytes, size)) return StreamKind::Wma;
    return StreamKind::None;
}

CVhslReaderHolder::~CVhslReaderHolder() {
    DestroyReader(TakeReader());
}

// Pointer and kind are cleared together, so later calls find no reader, and of two callers only
// one gets it. Closing then happens outside the lock.
CVhslStrReaderBase* CVhslReaderHolder::TakeReader() {
    platform::CriticalSectionGuard guard(m_lock);
    CVhslStrReaderBase* reader = m_reader;
    m_reader = nullptr;
    m_kind = StreamKind::None;
    return reader;
}

// The reader lies in m_storage, so its destructor is called directly and nothing is deleted.
void CVhslReaderHolder::DestroyReader(CVhslStrReaderBase* reader) {
    if (reader == nullptr) return;
    reader->Close();
    reader->~CVhslStrReaderBase();
}

// The old reader goes first because the new one is built in the same bytes. A failed open
// therefore leaves the holder with no source.
Result CVhslReaderHolder::OpenSource(CVhslStrFile* file, std::uint32_t offsetLow, std::uint32_t offsetHigh) {
    DestroyReader(TakeReader());
    if (file == nullptr || !file->IsOpen() || (!file->IsMemory() && m_buffer == nullptr)) return kErrorFail;
    // High word 1 and low word 16 give offset 4294967312.
    const std::uint64_t offset = (std::uint64_t{offsetHigh} << 32) | offsetLow;
    const std::uint64_t size = file->Size();
    std::uint8_t head[kRecognitionBytes] = {};
    // A 100-byte file opened at offset 40 gives 60 bytes; an offset at or past the end gives 0,
    // without the subtraction wrapping.
    const auto count = static_cast<std::uint32_t>(offset < size ? std::min<std::uint64_t>(size - offset, sizeof head) : 0);
    if (file->Read(head, count, offsetLow, offsetHigh, nullptr) != 0) return kErrorFail;
    const StreamKind kind = RecogniseStream(head, count);
    CVhslStrReaderBase* reader = nullptr;
    switch (kind) {
        case StreamKind::Vorbis: reader = new (m_storage) CVhslVorbisStrReader(m_buffer, m_bufferSize); break;
        case StreamKind::Wave: reader = new (m_storage) CVhslWavStrReader(m_buffer, m_bufferSize); break;
        case StreamKind::Wma: reader = new (m_storage) CVhslWmaStrReader(m_buffer, m_bufferSize); break;
        case StreamKind::None: return kErrorFail;
    }
    const Result opened = reader->Open(file, offsetLow, offsetHigh);
    if (Failed(opened)) {
        DestroyReader(reader);
        return opened;
    }
    // Only now can other calls see the reader, so none meets one that is still opening or has
    // failed to open.
    platform::CriticalSectionGuard guard(m_lock);
    m_reader = reader;
    m_kind = kind;
    return opened;
}

Result CVhslReaderHolder::CloseSource() {
    CVhslStrReaderBase* reader = TakeReader();
    if (reader == nullptr) return kFalse;
    DestroyReader(reader);
    return kOk;
}

Result CVhslReaderHolder::SetWorkMemory(std::uint8_t* buffer, std::uint32_t size) {
    platform::CriticalSectionGuard guard(m_lock);
    // An open reader was built with the present buffer, so the buffer can't be exchanged until
    // CloseSource.
    if (m_reader != nullptr) return kErrorFail;
    if (buffer == nullptr) {
        m_buffer = nullptr;
        m_bufferSize = 0;
        return kOk;
    }
    if (size == 0) return kErrorInvalidArgument;
    m_buffer = buffer;
    m_bufferSize = size;
    return kOk;
}

// Converts to samples first: at 48000 samples per second, 1500 ms is sample 72000; the fraction
// 0.5 of 96000 samples is 48000.
Result CVhslReaderHolder::Seek(std::uint32_t unit, double value) {
    platform::CriticalSectionGuard guard(m_lock);
    if (m_reader == nullptr) return kErrorFail;
    const double length = m_reader->TotalFrames();
    double samples = 0.0;
    switch (unit) {
        case kSeekSamples: samples = value; break;
        case kSeekMilliseconds: samples = m_reader->Format()->samplesPerSecond * value / 1000.0; break;
        case kSeekFraction: samples = length * value; break;
        default: return kErrorInvalidArgument;
    }
    // The negated test also refuses NaN. A fraction of 1.0 equals the length and is refused, as is
    // any position in an empty stream. The check must come before the cast, which is undefined for
    // values out of range.
    if (!(samples >= 0.0) || samples >= length) return kErrorInvalidArgument;
    return m_reader->Start(static_cast<std::uint32_t>(samples), kKeepLoopStart);
}

bool CVhslReaderHolder::GetSourceInfo(SStreamInfo* info) {
    if (info == nullptr) return false;
    *info = SStreamInfo{};
    platform::CriticalSectionGuard guard(m_lock);
    if (m_reader == nullptr) return false;
    m_reader->Describe(info);
    return true;
}

std::uint32_t CVhslReaderHolder::LengthInSamples() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_reader != nullptr ? m_reader->TotalFrames() : 0;
}

std::uint32_t CVhslReaderHolder::LoopStart() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_reader != nullptr ? m_reader->LoopStart() : 0;
}

std::uint32_t CVhslReaderHolder::LoopLength() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_reader != nullptr ? m_reader->LoopLength() : 0;
}

std::uint32_t CVhslReaderHolder::StartPosition() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_reader != nullptr ? m_reader->StartFrame() : 0;
}

std::uint32_t CVhslReaderHolder::ChannelCount() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_reader != nullptr ? m_reader->ChannelCount() : 0;
}

// Without a reader this answers 1, where the other counts answer 0.
std::uint32_t CVhslReaderHolder::ChannelGroups() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_reader != nullptr ? m_reader->ChannelGroups() : 1;
}

bool CVhslReaderHolder::StandardLayout() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_reader != nullptr && m_reader->StandardLayout();
}

bool CVhslReaderHolder::IsInMemory() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_reader != nullptr && m_reader->IsMemoryStream();
}

bool CVhslReaderHolder::IsReady() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_reader != nullptr && m_reader->IsReadyToPlay();
}

// The lock covers fetching the pointer, not later reads through it.
const WaveFormat* CVhslReaderHolder::Format() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_reader != nullptr ? m_reader->Format() : nullptr;
}

float CVhslReaderHolder::BufferFill() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_reader != nullptr ? m_reader->BufferFill() : 0.0f;
}

Result CVhslReaderHolder::Submit(SourceVoice* voice, std::uint8_t* buffer, std::uint32_t capacity,
                                 SStrBufferRecord* record, std::int32_t* loopCounter) {
    platform::CriticalSectionGuard guard(m_lock);
    if (m_reader == nullptr) return kErrorFail;
    return m_reader->Submit(voice, buffer, capacity, record, loopCounter);
}

Result CVhslReaderHolder::SubmitWhole(SourceVoice* voice, SStrBufferRecord* record) {
    platform::CriticalSectionGuard guard(m_lock);
    if (m_reader == nullptr) return kErrorFail;
    return m_reader->SubmitWhole(voice, record);
}

// None exactly when no reader is published, because both fields change under one lock.
StreamKind CVhslReaderHolder::CurrentKind() {
    platform::CriticalSectionGuard guard(m_lock);
    return m_kind;
}

}  // namespace vhsl
