// The library's effects inside the mixer's voices: parameters land with their operation set,
// and the meter on the mastering voice measures what the voices mix.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio.h"
#include "platform/kernel.h"
#include "sound/library/biquad.h"
#include "sound/library/fx_effects.h"

namespace {

using namespace platform::audio;

TEST(MixerEffects, AFilterAndAMeterInTheirVoicesChains) {
    HeadlessEngine* engine = nullptr;
    ASSERT_EQ(CreateHeadlessEngine(&engine), kOk);
    EffectDescriptor meterFx{new vhsl::CVhslFXLevelMeter(vhsl::QueryProcessorWord()), true, 0};
    EffectChain meterChain{1, &meterFx};
    MasteringVoice* master = nullptr;
    ASSERT_EQ(engine->CreateMasteringVoice(&master, 2, 0, 0, 0, &meterChain), kOk);
    meterFx.effect->Release();  // the voice keeps its own reference

    EffectDescriptor filterFx{new vhsl::CVhslFXBiquadFilter(vhsl::QueryProcessorWord()), true, 0};
    EffectChain filterChain{1, &filterFx};
    const WaveFormat mono = MakeFloatFormat(1, kMixRate);
    SourceVoice* voice = nullptr;
    ASSERT_EQ(engine->CreateSourceVoice(&voice, &mono, 0, 2.0f, nullptr, nullptr, &filterChain), kOk);
    filterFx.effect->Release();
    // A square wave at the mixing rate's top frequency: a low-pass at 100 Hz takes it away.
    std::vector<float> square(kMixRate);
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = i % 2 == 0 ? 0.5f : -0.5f;
    AudioBuffer buffer;
    buffer.audioBytes = static_cast<std::uint32_t>(square.size() * sizeof(float));
    buffer.audioData = reinterpret_cast<const std::uint8_t*>(square.data());
    buffer.loopCount = kLoopInfinite;
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), kOk);
    ASSERT_EQ(voice->Start(), kOk);
    ASSERT_EQ(engine->StartEngine(), kOk);

    vhsl::impl::CBiquadCoefficients lowPass;
    ASSERT_TRUE(vhsl::impl::DesignLowPass(lowPass, 100.0f / 48000.0f, 0.7f));
    ASSERT_EQ(voice->SetEffectParameters(0, &lowPass, sizeof lowPass, 4), kOk);
    ASSERT_TRUE(engine->RunPasses(2));
    vhsl::SLevelMeterResult levels;
    ASSERT_EQ(master->GetEffectParameters(0, &levels, sizeof levels), kOk);
    EXPECT_EQ(levels.peak[0], 0.5f);  // not yet committed: unfiltered
    ASSERT_EQ(engine->CommitChanges(4), kOk);
    ASSERT_TRUE(engine->RunPasses(5));
    ASSERT_EQ(master->GetEffectParameters(0, &levels, sizeof levels), kOk);
    EXPECT_LT(levels.peak[1], 0.01f);
    EXPECT_EQ(levels.channelCount, 2u);

    // Disabled in its chain, the filter passes the square again.
    ASSERT_EQ(voice->DisableEffect(0), kOk);
    bool enabled = true;
    voice->GetEffectState(0, &enabled);
    EXPECT_FALSE(enabled);
    ASSERT_TRUE(engine->RunPasses(1));
    ASSERT_EQ(master->GetEffectParameters(0, &levels, sizeof levels), kOk);
    EXPECT_EQ(levels.peak[0], 0.5f);
    ASSERT_TRUE(platform::WaitUntilThreadsBlocked(0, platform::kInfinite));
    voice->DestroyVoice();
    master->DestroyVoice();
    engine->Release();
}

}  // namespace
