// The Ogg-Vorbis stream reader: decodes plain Ogg streams ("OggS"), whose loop start may come
// from a "LOOP=" comment, and the library's own form behind a 32-byte "VOVS" header (loop
// start, no-loop flag, channel mask, channel layout and groups) into 16-bit PCM.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/library/str_reader.h"

struct OggVorbis_File;

namespace vhsl {

// At least 4 bytes beginning with "VOVS" or "OggS".
[[nodiscard]] bool IsVorbisStream(const std::uint8_t* bytes, std::size_t size);

// The speaker mask of a stream of more than two channels without a mask of its own (0 for a
// count the reader has none for).
[[nodiscard]] std::uint32_t VorbisChannelMask(std::uint32_t channels);

class CVhslVorbisStrReader final : public CVhslStrReaderBase {
public:
    CVhslVorbisStrReader(std::uint8_t* decodingBuffer, std::uint32_t decodingBufferSize);
    ~CVhslVorbisStrReader() override;

    [[nodiscard]] Result Open(CVhslStrFile* file, std::uint32_t offsetLow, std::uint32_t offsetHigh) override;
    void Close() override;
    [[nodiscard]] Result Start(std::uint32_t position, std::uint32_t loopStart) override;
    [[nodiscard]] Result Submit(platform::audio::SourceVoice* voice, std::uint8_t* buffer, std::uint32_t capacity,
                                SStrBufferRecord* record, std::int32_t* loopCounter) override;
    [[nodiscard]] Result SubmitWhole(platform::audio::SourceVoice* voice, SStrBufferRecord* record) override;
    // In bytes.
    [[nodiscard]] std::uint32_t LoopLength() const override { return m_loopFrames * BytesPerFrame(); }
    [[nodiscard]] bool StandardLayout() const override { return m_standardLayout; }
    [[nodiscard]] std::uint32_t ChannelGroups() const override { return m_channelGroups; }
    [[nodiscard]] bool HasStreamHead() const { return m_headPresent; }

    // The decoder's data source, positions relative to the Ogg data. Public for the decoder's
    // callbacks and the tests.
    std::size_t ReadSource(void* to, std::size_t size, std::size_t count);
    int SeekSource(std::int64_t offset, int origin);
    [[nodiscard]] long TellSource() const;

protected:
    std::int64_t FillRing(std::uint8_t* to, std::uint32_t bytes) override;
    bool RestartAtLoop() override;
    bool ReadDirect(std::uint8_t* to, std::uint32_t bytes) override;
    void RewindToLoop() override;

private:
    void FreeDecoder();

    OggVorbis_File* m_decoder = nullptr;
    bool m_decoderOpen = false;
    std::uint64_t m_sourcePosition = 0;
    bool m_headPresent = false;
    bool m_noLoop = true;
    bool m_standardLayout = false;
    std::uint32_t m_channelGroups = 1;
};

}  // namespace vhsl
