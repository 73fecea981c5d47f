// What the stream reader tests share: a source voice that records what is submitted to it, and
// stream files in memory and on disk made by the demo-data builder's writers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "sound/library/str_file.h"
#include "sound/library/str_reader.h"

namespace zorel::test {

// One submission as the voice saw it.
struct Submitted {
    platform::audio::AudioBuffer buffer;
    std::vector<std::uint8_t> bytes;       // a copy of the data
    std::vector<std::uint32_t> wmaTable;   // the packets' decoded bytes
};

class RecordingVoice final : public platform::audio::SourceVoice {
public:
    std::vector<Submitted> submitted;
    platform::audio::Result answer = platform::audio::kOk;

    void GetVoiceDetails(platform::audio::VoiceDetails*) override {}
    platform::audio::Result SetOutputVoices(const platform::audio::SendList*) override { return 0; }
    platform::audio::Result SetEffectChain(const platform::audio::EffectChain*) override { return 0; }
    platform::audio::Result EnableEffect(std::uint32_t, std::uint32_t) override { return 0; }
    platform::audio::Result DisableEffect(std::uint32_t, std::uint32_t) override { return 0; }
    void GetEffectState(std::uint32_t, bool*) override {}
    platform::audio::Result SetEffectParameters(std::uint32_t, const void*, std::uint32_t, std::uint32_t) override {
        return 0;
    }
    platform::audio::Result GetEffectParameters(std::uint32_t, void*, std::uint32_t) override { return 0; }
    platform::audio::Result SetVolume(float, std::uint32_t) override { return 0; }
    void GetVolume(float*) override {}
    platform::audio::Result SetChannelVolumes(std::uint32_t, const float*, std::uint32_t) override { return 0; }
    void GetChannelVolumes(std::uint32_t, float*) override {}
    platform::audio::Result SetOutputMatrix(Voice*, std::uint32_t, std::uint32_t, const float*, std::uint32_t) override {
        return 0;
    }
    void GetOutputMatrix(Voice*, std::uint32_t, std::uint32_t, float*) override {}
    void DestroyVoice() override {}
    platform::audio::Result Start(std::uint32_t, std::uint32_t) override { return 0; }
    platform::audio::Result Stop(std::uint32_t, std::uint32_t) override { return 0; }
    platform::audio::Result SubmitSourceBuffer(const platform::audio::AudioBuffer* buffer,
                                               const platform::audio::WmaBuffer* wma) override {
        if (answer != platform::audio::kOk) return answer;
        Submitted s;
        s.buffer = *buffer;
        s.bytes.assign(buffer->audioData, buffer->audioData + buffer->audioBytes);
        if (wma != nullptr) {
            s.wmaTable.assign(wma->decodedPacketCumulativeBytes, wma->decodedPacketCumulativeBytes + wma->packetCount);
        }
        submitted.push_back(std::move(s));
        return 0;
    }
    platform::audio::Result FlushSourceBuffers() override { return 0; }
    platform::audio::Result Discontinuity() override { return 0; }
    platform::audio::Result ExitLoop(std::uint32_t) override { return 0; }
    void GetState(platform::audio::VoiceState*) override {}
    platform::audio::Result SetFrequencyRatio(float, std::uint32_t) override { return 0; }
    void GetFrequencyRatio(float*) override {}
    platform::audio::Result SetSourceSampleRate(std::uint32_t) override { return 0; }
};

// A stream file over bytes the fixture keeps.
struct MemoryStream {
    std::vector<std::uint8_t> bytes;
    vhsl::CVhslStrFile file;
    explicit MemoryStream(std::vector<std::uint8_t> data);
};

// A stream file over the bytes written to a file of the test's folder.
struct DiskStream {
    vhsl::CVhslStrFile file;
    DiskStream(const std::string& name, const std::vector<std::uint8_t>& data);
};

// Overwrites `width` bytes at the offset with a little-endian value (a fixture's damaged field).
void PutLe(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, int width);

// Waits until the reader threads have settled (every thread blocked), for as long as that takes.
[[nodiscard]] bool WaitForReaders();

// Submits buffers of `capacity` bytes until the last one or `most` submissions; the bytes
// delivered, in order. Submissions that give 1 (nothing ready) wait for the reader thread.
std::vector<std::uint8_t> DrainFrames(vhsl::CVhslStrReaderBase& reader, RecordingVoice& voice, std::uint32_t capacity,
                                      std::int32_t loopCounter, std::size_t most = 100000);

}  // namespace zorel::test
