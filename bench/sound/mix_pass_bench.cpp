// One pass of a full sound scene on the headless mixer against the 10 ms it stands for: 128 mono
// sound-effect voices at ratios up to 4.0 with a biquad each, an 8-channel stream, two metered
// voice streams, the master equaliser and limiter and two reverbs. And the 8-channel biquad
// kernel, plain against vectorised.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "platform/audio.h"
#include "sound/library/biquad.h"
#include "sound/library/fx_effects.h"
#include "sound/library/sound_params.h"

namespace {

using namespace platform::audio;
using Clock = std::chrono::steady_clock;

// The seed fixes the sequence, so a run of the same build gets the same samples each time. The
// count is of floats, not frames: an 8-channel second takes eight times the rate.
std::vector<float> Noise(std::size_t samples, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-0.05f, 0.05f);
    std::vector<float> out(samples);
    for (float& v : out) v = value(random);
    return out;
}

// The buffer only points at the samples and takes no copy. The vector must stay alive and
// unresized for as long as a voice may read from it.
AudioBuffer Looped(const std::vector<float>& samples) {
    AudioBuffer buffer;
    buffer.audioBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
    buffer.audioData = reinterpret_cast<const std::uint8_t*>(samples.data());
    buffer.loopCount = kLoopInfinite;
    return buffer;
}

// Adds no reference to the effect. The caller keeps the one from creation and gives it up with
// Release once the voice has been made from the chain.
Effect* Chain(Effect* effect, EffectDescriptor& descriptor) {
    descriptor.effect = effect;
    descriptor.initialState = true;
    descriptor.outputChannels = 0;
    return effect;
}

void BM_FullScenePass(benchmark::State& state) {
    HeadlessEngine* engine = nullptr;
    HeadlessAudioOptions options;
    options.keepOutput = false;
    if (Failed(CreateHeadlessEngine(&engine, options))) {
        state.SkipWithError("no engine");
        return;
    }
    const std::uint32_t word = vhsl::QueryProcessorWord();

    // The master: equaliser and limiter.
    EffectDescriptor masterFx[2];
    // The place in this array is the index SetEffectParameters uses below: 0 for the equaliser, 1
    // for the limiter. Reordering the two means changing both calls.
    Chain(new vhsl::CVhslFXParamEQ(word), masterFx[0]);
    Chain(new vhsl::CVhslFXSimpleLimiter(word, nullptr), masterFx[1]);
    EffectChain masterChain{2, masterFx};
    MasteringVoice* master = nullptr;
    (void)engine->CreateMasteringVoice(&master, 2, 0, 0, 0, &masterChain);
    // Only one band's gain is changed, the others keep their defaults. The effect is handed the
    // computed coefficients in bands, not the gains in eq.
    vhsl::SEqualizerParameters eq;
    eq.bands[1].gain = 2.0f;
    vhsl::SParamEqParameters bands{};
    (void)vhsl::ComputeEqualizerCoefficients(eq, bands);
    (void)master->SetEffectParameters(0, &bands, sizeof bands);
    const vhsl::SLimiterParameters limit{0.0f, -3.0f, 0.05f, 0.2f, 1.0f};
    (void)master->SetEffectParameters(1, &limit, sizeof limit);
    // The creating references can go only now that the master voice exists. Its parameters are set
    // through the voice, by index, so the pointers are not needed again.
    masterFx[0].effect->Release();
    masterFx[1].effect->Release();

    // Two reverbs.
    SubmixVoice* reverbs[2] = {};
    // The loop variable is a reference to the array element, so the voice created below lands in
    // reverbs itself, where the send lists and the teardown find it.
    for (SubmixVoice*& reverb : reverbs) {
        EffectDescriptor fx;
        Effect* effect = nullptr;
        (void)CreateReverb(&effect);
        Chain(effect, fx);
        EffectChain chain{1, &fx};
        (void)engine->CreateSubmixVoice(&reverb, 2, kMixRate, 0, 1, nullptr, &chain);
        effect->Release();
    }

    // Four mono noises of one second each, then one second of eight interleaved channels at index
    // 4. The playing voices read straight from these, so data has to outlive them.
    std::vector<std::vector<float>> data;
    data.reserve(8);
    for (unsigned i = 0; i < 4; ++i) data.push_back(Noise(kMixRate, i));
    data.push_back(Noise(kMixRate * 8, 9));

    std::vector<SourceVoice*> voices;
    // 128 sound effects, each with a biquad, to the master and the first reverb.
    const WaveFormat mono = MakeFloatFormat(1, kMixRate);
    // Each effect voice feeds two targets at once, the master and the first reverb, so every pass
    // mixes its output twice.
    SendDescriptor effectSends[2] = {{0, master}, {0, reverbs[0]}};
    SendList effectList{2, effectSends};
    vhsl::impl::CBiquadCoefficients lowPass;
    (void)vhsl::impl::DesignLowPass(lowPass, 0.1f, 0.7f);
    // The ratios rise evenly: voice 0 gets 0.5 and voice 127 gets 0.5 + 3.5 * 127 / 127 = 4.0,
    // just the maximum asked for at creation. Raising the range means raising that maximum too.
    for (int i = 0; i < 128; ++i) {
        EffectDescriptor fx;
        Chain(new vhsl::CVhslFXBiquadFilter(word), fx);
        EffectChain chain{1, &fx};
        SourceVoice* voice = nullptr;
        (void)engine->CreateSourceVoice(&voice, &mono, 0, 4.0f, nullptr, &effectList, &chain);
        fx.effect->Release();
        (void)voice->SetEffectParameters(0, &lowPass, sizeof lowPass);
        (void)voice->SetFrequencyRatio(0.5f + 3.5f * static_cast<float>(i) / 127.0f);
        // The remainder keeps to the four mono noises, as index 4 holds 8-channel data. Voices 0,
        // 4, 8 and so on share samples but read them at different ratios.
        const AudioBuffer buffer = Looped(data[i % 4]);
        (void)voice->SubmitSourceBuffer(&buffer);
        (void)voice->Start();
        voices.push_back(voice);
    }
    // The 8-channel stream.
    const WaveFormat eight = MakeFloatFormat(8, kMixRate);
    SourceVoice* stream = nullptr;
    (void)engine->CreateSourceVoice(&stream, &eight);
    const AudioBuffer streamBuffer = Looped(data[4]);
    (void)stream->SubmitSourceBuffer(&streamBuffer);
    (void)stream->Start();
    voices.push_back(stream);
    // Two voice streams, metered, to the master and the second reverb.
    SendDescriptor voiceSends[2] = {{0, master}, {0, reverbs[1]}};
    SendList voiceList{2, voiceSends};
    // These reuse the first two mono noises. They differ from the effects in carrying a meter
    // instead of a filter and in sending to the second reverb.
    for (int i = 0; i < 2; ++i) {
        EffectDescriptor fx;
        Chain(new vhsl::CVhslFXLevelMeter(word), fx);
        EffectChain chain{1, &fx};
        SourceVoice* voice = nullptr;
        (void)engine->CreateSourceVoice(&voice, &mono, 0, 2.0f, nullptr, &voiceList, &chain);
        fx.effect->Release();
        const AudioBuffer buffer = Looped(data[i]);
        (void)voice->SubmitSourceBuffer(&buffer);
        (void)voice->Start();
        voices.push_back(voice);
    }
    (void)engine->StartEngine();
    (void)engine->RunPasses(10);

    // The ten passes just run are not recorded, so the start of the voices stays out of the median
    // and the worst.
    std::vector<double> passes;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!engine->RunPasses(1)) state.SkipWithError("pass refused");
        passes.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Sorting gives both figures: with 300 passes the median is element 150 and the worst is the
    // last. They are divided by 0.010 s, so 0.25 means 2.5 ms, and above 1 a pass takes longer
    // than the sound it makes.
    std::sort(passes.begin(), passes.end());
    if (!passes.empty()) {
        state.counters["median_vs_10ms"] = passes[passes.size() / 2] / 0.010;
        state.counters["worst_vs_10ms"] = passes.back() / 0.010;
    }
    // Senders go before their targets: the sources first, then the reverbs, then the master and
    // last the engine. The samples in data are still alive at this point.
    for (SourceVoice* voice : voices) voice->DestroyVoice();
    for (SubmixVoice* reverb : reverbs) reverb->DestroyVoice();
    master->DestroyVoice();
    engine->Release();
}
BENCHMARK(BM_FullScenePass)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_EightChannelBiquadPlainVsVector(benchmark::State& state) {
    vhsl::impl::CBiquadCoefficients k;
    (void)vhsl::impl::DesignPeaking(k, 0.02f, 1.0f, 2.0f);
    std::vector<float> plainSamples = Noise(480 * 8, 3);
    // Both kernels start from the same 480 frames of 8 channels, each in its own copy, so neither
    // works on samples the other has changed.
    std::vector<float> vectorSamples = plainSamples;
    vhsl::impl::CBiquadState plain;
    vhsl::impl::CBiquadState vector;
    // The coefficients are shared, but each kernel has a state of its own to carry from call to
    // call.
    plain.coefficients = vector.coefficients = k;
    const auto plainRoutine = vhsl::impl::SelectBiquadRoutine(8, false);
    const auto vectorRoutine = vhsl::impl::SelectBiquadRoutine(8, true);
    Clock::duration plainTime{};
    Clock::duration vectorTime{};
    // Both kernels are timed within one iteration, so a change in the machine's speed touches both
    // alike. A hundred calls per reading make the cost of the clock itself small.
    for (auto _ : state) {
        auto start = Clock::now();
        for (int i = 0; i < 100; ++i) plainRoutine(plain, plainSamples.data(), 480);
        plainTime += Clock::now() - start;
        start = Clock::now();
        for (int i = 0; i < 100; ++i) vectorRoutine(vector, vectorSamples.data(), 480);
        vectorTime += Clock::now() - start;
        benchmark::DoNotOptimize(plainSamples.data());
        benchmark::DoNotOptimize(vectorSamples.data());
    }
    // Plain time over vector time: 4.0 means the vectorised kernel needs a quarter of the time. A
    // vector time of zero gives 0 instead of a division by zero.
    const double v = std::chrono::duration<double>(vectorTime).count();
    state.counters["plain_vs_vector"] = v > 0 ? std::chrono::duration<double>(plainTime).count() / v : 0.0;
}
// The time reported per iteration covers both kernels, 200 calls in all; the comparison is in the
// counter alone.
BENCHMARK(BM_EightChannelBiquadPlainVsVector)->Unit(benchmark::kMicrosecond);

}  // namespace
