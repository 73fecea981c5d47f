// The stream readers: Ogg-Vorbis decoding of a stereo 48 kHz stream through the reader, as
// seconds of audio per second of work; and how often a reader thread wakes per second of audio
// while a stream plays from disk in 100 ms buffers.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/kernel.h"
#include "sound/library/vorbis_reader.h"
#include "sound/library/wav_reader.h"
#include "tools/databuild/stream_writer.h"

namespace {

using namespace platform::audio;

// Ties the figures together: the sounds are made at this rate, a 100 ms buffer is a tenth of it
// (4800 frames), and delivered frames are divided by it to give seconds.
constexpr std::uint32_t kRate = 48000;
constexpr std::uint32_t kSeconds = 10;
// The decoding buffer a stream engine gives its reader here.
constexpr std::uint32_t kWorkBytes = 256 * 1024;

// A voice that takes every buffer and plays none.
class DiscardVoice final : public SourceVoice {
public:
    std::uint64_t bytes = 0;
    // The getters write nothing, so whatever the caller had in its variables stays there.
    void GetVoiceDetails(VoiceDetails*) override {}
    Result SetOutputVoices(const SendList*) override { return kOk; }
    Result SetEffectChain(const EffectChain*) override { return kOk; }
    Result EnableEffect(std::uint32_t, std::uint32_t) override { return kOk; }
    Result DisableEffect(std::uint32_t, std::uint32_t) override { return kOk; }
    void GetEffectState(std::uint32_t, bool*) override {}
    Result SetEffectParameters(std::uint32_t, const void*, std::uint32_t, std::uint32_t) override { return kOk; }
    Result GetEffectParameters(std::uint32_t, void*, std::uint32_t) override { return kOk; }
    Result SetVolume(float, std::uint32_t) override { return kOk; }
    void GetVolume(float*) override {}
    Result SetChannelVolumes(std::uint32_t, const float*, std::uint32_t) override { return kOk; }
    void GetChannelVolumes(std::uint32_t, float*) override {}
    Result SetOutputMatrix(Voice*, std::uint32_t, std::uint32_t, const float*, std::uint32_t) override { return kOk; }
    void GetOutputMatrix(Voice*, std::uint32_t, std::uint32_t, float*) override {}
    void DestroyVoice() override {}
    Result Start(std::uint32_t, std::uint32_t) override { return kOk; }
    Result Stop(std::uint32_t, std::uint32_t) override { return kOk; }
    // Reads the first byte, so the buffer must not be empty, and keeps no pointer to it. The
    // caller may therefore fill the same memory again as soon as this returns.
    Result SubmitSourceBuffer(const AudioBuffer* buffer, const WmaBuffer*) override {
        bytes += buffer->audioBytes;
        benchmark::DoNotOptimize(buffer->audioData[0]);
        return kOk;
    }
    Result FlushSourceBuffers() override { return kOk; }
    Result Discontinuity() override { return kOk; }
    Result ExitLoop(std::uint32_t) override { return kOk; }
    void GetState(VoiceState*) override {}
    Result SetFrequencyRatio(float, std::uint32_t) override { return kOk; }
    void GetFrequencyRatio(float*) override {}
    Result SetSourceSampleRate(std::uint32_t) override { return kOk; }
};

// A sweep over noise, so that every band of the codec carries something.
const std::vector<std::uint8_t>& Music() {
    // Built on the first call and kept until the program ends, so a file opened on this memory
    // stays valid. The library may call a benchmark function several times while it settles the
    // iteration count; the encoding is still done once.
    static const std::vector<std::uint8_t> ogg = [] {
        std::vector<float> sound = databuild::SynthSweep(kRate * kSeconds, 2, kRate, 110.0, 3520.0, 0.4);
        // Must ask for the same length and channels as the sweep, because the loop below indexes
        // both by the size of sound.
        const std::vector<float> noise = databuild::SynthNoise(kRate * kSeconds, 2, 11, 0.2);
        for (std::size_t i = 0; i < sound.size(); ++i) sound[i] += noise[i];
        return databuild::EncodeOggVorbis(sound, 2, kRate, {});
    }();
    return ogg;
}

// The process id in the name keeps two runs at the same time from writing over each other's file.
// If the file can't be opened the path is returned all the same, and the failure shows when the
// caller opens it.
std::string WriteFile(const char* name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = "/tmp/zorel_bench_" + std::to_string(::getpid()) + "_" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

// Plays the whole stream in buffers of 100 ms; the frames delivered.
std::uint64_t PlayThrough(vhsl::CVhslStrReaderBase& reader, DiscardVoice& voice, bool settle) {
    // One buffer serves the whole stream, which works because DiscardVoice keeps nothing. At 4
    // bytes per frame it would be 4 * 48000 / 10 = 19200 bytes.
    std::vector<std::uint8_t> buffer(reader.BytesPerFrame() * kRate / 10);
    vhsl::SStrBufferRecord record;
    std::int32_t loops = 0;
    std::uint64_t frames = 0;
    // idle counts the empty answers of the whole play, not those in a row. After 10000 of them the
    // loop gives up and returns the frames so far, so a stalled reader can't hang the benchmark.
    for (int idle = 0; idle < 10000;) {
        const Result r = reader.Submit(&voice, buffer.data(), static_cast<std::uint32_t>(buffer.size()), &record, &loops);
        // Nothing was delivered this time, so no frames are counted and the same request is made
        // again after the wait. This test has to come before the next one, which ends the play on
        // any result but kOk.
        if (r == kFalse) {
            ++idle;
            (void)platform::WaitUntilThreadsBlocked(0, 1000);
            continue;
        }
        if (r != kOk) break;
        // Added before the test for the last buffer, so that the frames of the final one count
        // too.
        frames += record.frames;
        if ((record.end & vhsl::kBufferIsLast) != 0) break;
        // The voice plays the buffer before it asks for the next: the reader has settled by then.
        if (settle) (void)platform::WaitUntilThreadsBlocked(0, 1000);
    }
    return frames;
}

void BM_VorbisDecodeStereo48k(benchmark::State& state) {
    vhsl::CVhslStrFile file;
    if (file.OpenMemory(Music().data(), Music().size(), nullptr) != 0) state.SkipWithError("no stream");
    // The stream lies in memory and the reader gets no work buffer, unlike in StreamFromDisk.
    vhsl::CVhslVorbisStrReader reader(nullptr, 0);
    if (Failed(reader.Open(&file, 0, 0))) state.SkipWithError("open failed");
    DiscardVoice voice;
    double audio = 0.0;
    for (auto _ : state) {
        if (Failed(reader.Start(0, vhsl::kKeepLoopStart))) state.SkipWithError("start failed");
        audio += static_cast<double>(PlayThrough(reader, voice, false)) / kRate;
    }
    // A rate counter is divided by the elapsed time: 20 runs of 10 s of audio in 4 s of work give
    // 50.
    state.counters["audio_s_per_s"] = benchmark::Counter(audio, benchmark::Counter::kIsRate);
    reader.Close();
}
// With real time the rate is taken over wall time. The default, the CPU time of the calling
// thread, would leave out work done on any other thread.
BENCHMARK(BM_VorbisDecodeStereo48k)->Unit(benchmark::kMillisecond)->UseRealTime();

// Wake-ups of the reader thread per second of audio, streaming a stereo 48 kHz stream from disk.
template <class Reader>
void StreamFromDisk(benchmark::State& state, const std::vector<std::uint8_t>& bytes, const char* name) {
    const std::string path = WriteFile(name, bytes);
    vhsl::CVhslStrFile file;
    if (file.OpenFile(path.c_str(), nullptr) != 0) state.SkipWithError("no file");
    // Declared before the reader, as the file is, so that both are destroyed after it: the reader
    // is given pointers to them.
    std::vector<std::uint8_t> work(kWorkBytes);
    Reader reader(work.data(), kWorkBytes);
    if (Failed(reader.Open(&file, 0, 0))) state.SkipWithError("open failed");
    DiscardVoice voice;
    double audio = 0.0;
    double wakes = 0.0;
    for (auto _ : state) {
        if (Failed(reader.Start(0, vhsl::kKeepLoopStart))) state.SkipWithError("start failed");
        audio += static_cast<double>(PlayThrough(reader, voice, true)) / kRate;
        // Read before Stop, so that a wake-up caused by stopping is not counted.
        wakes += reader.ThreadWakeCount();
        reader.Stop();
    }
    // 50 wake-ups over 10 s of audio give 5. If no audio was delivered the figure is 0.
    state.counters["wakes_per_audio_s"] = audio > 0 ? wakes / audio : 0.0;
    // The order matters: the reader lets go of the file before it is closed, and the file is
    // closed before it is removed from disk.
    reader.Close();
    (void)file.Close(nullptr);
    std::remove(path.c_str());
}

void BM_ReaderWakesVorbisFromDisk(benchmark::State& state) {
    StreamFromDisk<vhsl::CVhslVorbisStrReader>(state, Music(), "music.ogg");
}
// A fixed count of three runs, about 30 s of audio in all.
BENCHMARK(BM_ReaderWakesVorbisFromDisk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReaderWakesWaveFromDisk(benchmark::State& state) {
    // The channels and rate set here have to match those given to SynthTone below, or the header
    // would describe other samples than the stream holds.
    databuild::WaveSpec waveFormat;
    waveFormat.channels = 2;
    waveFormat.rate = kRate;
    const std::vector<std::uint8_t> wave = databuild::WriteWaveStream(
        waveFormat, databuild::EncodeWaveSamples(databuild::SynthTone(kRate * kSeconds, 2, kRate, 440.0,
            0.5), 16, false));
    StreamFromDisk<vhsl::CVhslWavStrReader>(state, wave, "music.wav");
}
BENCHMARK(BM_ReaderWakesWaveFromDisk)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
