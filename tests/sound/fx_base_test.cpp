// The effect base: format negotiation, registration, reference counts and the parameter blocks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "sound/library/biquad.h"
#include "sound/library/fx_base.h"
#include "sound/library/fx_effects.h"

namespace {

using namespace platform::audio;

// An effect that counts its destruction and lets the test play the mixer's side of the blocks.
class Probe final : public vhsl::CVhslFXBase {
public:
    // 64 is the size of the 16 four-byte words that the thread test exchanges, and direction picks
    // which side writes the block: with 0 the test sets parameters, with 1 it reads them.
    // destroyed may be null.
    explicit Probe(bool* destroyed, std::uint32_t direction = 0)
        : CVhslFXBase(vhsl::CVhslFXBiquadFilter::kRegistration, 0, 64, direction), destroyed_(destroyed) {}
    void Process(std::uint32_t, const ProcessBuffer*, std::uint32_t, ProcessBuffer*, bool) override {}
    using CVhslFXParametersBase::BeginProcess;
    using CVhslFXParametersBase::EndProcess;
    using CVhslFXBase::CheckFormatDefault;

private:
    // Private, so a probe cannot live on the stack or be deleted by the test; its life ends
    // through Release.
    ~Probe() override {
        if (destroyed_ != nullptr) *destroyed_ = true;
    }
    bool* destroyed_;
};

TEST(EffectBase, FormatRequestsAreRefusedOrAnsweredWithASuggestion) {
    bool destroyed = false;
    auto* effect = new vhsl::CVhslFXBiquadFilter(0);
    const WaveFormatExtensible output = MakeExtensibleFloatFormat(2, 48000);

    const WaveFormat pcm = MakePcmFormat(2, 48000, 16);
    WaveFormat* suggestion = nullptr;
    // PCM counts as an invalid argument here, not as an unsupported format, and gets no
    // suggestion.
    EXPECT_EQ(effect->IsInputFormatSupported(&output.format, &pcm, &suggestion), kErrorInvalidArgument);
    EXPECT_EQ(suggestion, nullptr);

    struct Case {
        WaveFormat requested;
        std::uint16_t channels;
        std::uint32_t rate;
    };
    // The suggestion has the 2 channels and 48000 Hz of the output format, for a request of 80
    // channels as well as for one at 8000 Hz.
    const Case cases[] = {
        {MakeFloatFormat(80, 48000), 2, 48000},
        {MakeFloatFormat(2, 8000), 2, 48000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(effect->IsInputFormatSupported(&output.format, &c.requested, &suggestion), kErrorFormatUnsupported);
        ASSERT_NE(suggestion, nullptr);
        const WaveFormatExtensible* s = AsExtensible(*suggestion);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->format.channels, c.channels);
        EXPECT_EQ(s->format.samplesPerSecond, c.rate);
        EXPECT_EQ(s->subFormat, SubFormatForTag(kFormatFloat));
        EXPECT_EQ(s->validBitsPerSample, 32);
        // The caller owns the suggestion and frees it once the checks through s are done. Clearing
        // the pointer keeps the next round's null check meaningful.
        FreeTaskMemory(suggestion);
        suggestion = nullptr;
        // Without a place for a suggestion the answer is the same.
        EXPECT_EQ(effect->IsOutputFormatSupported(&output.format, &c.requested, nullptr), kErrorFormatUnsupported);
    }
    const WaveFormat same = MakeFloatFormat(2, 48000);
    EXPECT_EQ(effect->IsInputFormatSupported(&output.format, &same, &suggestion), kOk);
    EXPECT_EQ(suggestion, nullptr);
    // The suggestion needs an allocation, and when that fails the answer is out of memory, not
    // unsupported format.
    FailNextTaskAllocations(1);
    EXPECT_EQ(effect->IsInputFormatSupported(&output.format, &cases[0].requested, &suggestion), kErrorOutOfMemory);
    effect->Release();
    (void)destroyed;
}

// The default check turns a format it refuses into float at a sample rate clamped to
// 1000-200000.
TEST(EffectBase, TheDefaultCheckClampsTheSampleRate) {
    auto* probe = new Probe(nullptr);
    const struct {
        std::uint32_t rate;
        std::uint32_t suggested;
    } cases[] = {{999, 1000}, {1000, 1000}, {200000, 200000}, {200001, 200000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        // The check rewrites its argument, so each round builds a new one. 16-bit PCM is refused
        // even at a rate in range, which lets the ends 1000 and 200000 show that they pass
        // unchanged.
        WaveFormat format = MakePcmFormat(2, c.rate, 16);
        EXPECT_EQ(probe->CheckFormatDefault(format, true), kErrorFormatUnsupported);
        EXPECT_EQ(format.samplesPerSecond, c.suggested);
        EXPECT_EQ(format.tag, kFormatFloat);
        // Two channels of 4-byte floats are 8 bytes a frame, so a request at 999 Hz must end with
        // 8 * 1000 = 8000 bytes a second.
        EXPECT_EQ(format.averageBytesPerSecond, 8u * c.suggested);
    }
    probe->Release();
}

TEST(EffectBase, FormatValidityByTag) {
    struct Case {
        const char* name;
        WaveFormat format;
        bool valid;
    };
    WaveFormat wrongAlign = MakePcmFormat(2, 48000, 16);
    // The right value is 2 channels * 2 bytes = 4.
    wrongAlign.blockAlign = 3;
    WaveFormat noRate = MakeFloatFormat(2, 0);
    WaveFormat twelveBits = MakePcmFormat(1, 48000, 12);
    WaveFormat unknown = MakePcmFormat(1, 48000, 16);
    unknown.tag = 0x55;
    const Case cases[] = {
        {"pcm 8", MakePcmFormat(1, 22050, 8), true},   {"pcm 24", MakePcmFormat(6, 48000, 24), true},
        {"float", MakeFloatFormat(8, 96000), true},    {"block align", wrongAlign, false},
        {"no rate", noRate, false},                    {"12 bits", twelveBits, false},
        {"other tag", unknown, false},
    };
    for (const Case& c : cases) EXPECT_EQ(vhsl::IsValidFormat(c.format), c.valid) << c.name;
    // IsValidFormat gets just the leading part, yet the channel mask decides the result below, so
    // that part has to stay inside the whole extensible structure; a copy of it alone would not
    // do.
    WaveFormatExtensible mask = MakeExtensibleFloatFormat(2, 48000);
    EXPECT_TRUE(vhsl::IsValidFormat(mask.format));
    mask.channelMask = 0x7;  // three speakers for two channels
    EXPECT_FALSE(vhsl::IsValidFormat(mask.format));
    const AdpcmFormat adpcm = MakeAdpcmFormat(1, 22050, 256);
    EXPECT_TRUE(vhsl::IsValidFormat(adpcm.format));
}

TEST(EffectBase, ReferencesInterfacesAndRegistration) {
    bool destroyed = false;
    auto* probe = new Probe(&destroyed);
    void* object = nullptr;
    EXPECT_EQ(probe->QueryInterface(kEffectParametersInterfaceId, &object), kOk);
    // The cast matters as the comparison is by void pointer: a base part may lie at another
    // address than the probe itself.
    EXPECT_EQ(object, static_cast<EffectParameters*>(probe));
    const Guid other{1, 2, 3, {4}};
    // A failed lookup clears the pointer left by the one before and adds no reference, which is
    // why the release below returns 1.
    EXPECT_EQ(probe->QueryInterface(other, &object), kErrorNoInterface);
    EXPECT_EQ(object, nullptr);
    // Two references now: the one made and the one the lookup added.
    EXPECT_EQ(probe->Release(), 1u);
    EXPECT_FALSE(destroyed);

    EffectRegistration* registration = nullptr;
    // The probe was built with the biquad filter's registration, so that name is expected. The
    // properties arrive in memory the caller must free.
    ASSERT_EQ(probe->GetRegistrationProperties(&registration), kOk);
    EXPECT_EQ(std::u16string(registration->name), u"VhslBiquadFilterAPO");
    EXPECT_EQ(registration->flags, 0x3Fu);
    EXPECT_EQ(registration->majorVersion, 1u);
    EXPECT_EQ(registration->maxInputBufferCount, 1u);
    FreeTaskMemory(registration);
    FailNextTaskAllocations(1);
    EXPECT_EQ(probe->GetRegistrationProperties(&registration), kErrorOutOfMemory);

    // The last reference goes here, so the probe must not be used after it.
    EXPECT_EQ(probe->Release(), 0u);
    EXPECT_TRUE(destroyed);
}

TEST(EffectBase, RegistrationsOfTheFiveEffects) {
    struct Case {
        const EffectRegistration& registration;
        const char16_t* name;
        std::uint32_t data1;
    };
    const Case cases[] = {
        {vhsl::CVhslFXLevelMeter::kRegistration, u"VhslLevelMeterAPO", 0x5EB8D611},
        {vhsl::CVhslFXSimpleLimiter::kRegistration, u"VhslSimpleLimiterAPO", 0xF329383F},
        {vhsl::CVhslFXParamEQ::kRegistration, u"VhslParametricEqualizerAPO", 0x86149148},
        {vhsl::CVhslFXLevelDetector::kRegistration, u"VhslLevelDetectorAPO", 0x961E9297},
        {vhsl::CVhslFXBiquadFilter::kRegistration, u"VhslBiquadFilterAPO", 0xA36B5CEE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::u16string(c.registration.name), c.name);
        // Just the first word of each class id is compared.
        EXPECT_EQ(c.registration.classId.data1, c.data1);
        EXPECT_EQ(c.registration.flags, 0x3Fu);
    }
}

// Both directions under two threads: every block the other side reads is whole.
TEST(EffectBase, ParameterExchangeBetweenTwoThreadsNeverTearsABlock) {
    for (std::uint32_t direction : {0u, 1u}) {
        auto* probe = new Probe(nullptr, direction);
        std::atomic<bool> done{false};
        std::atomic<int> torn{0};
        // The writer fills all 16 words with one number, so a block mixed from two writes shows as
        // unequal words: eight words of 5 and then eight of 6 fail at i = 8.
        const auto whole = [](const std::uint32_t* words) {
            for (int i = 1; i < 16; ++i) {
                if (words[i] != words[0]) return false;
            }
            return true;
        };
        std::thread mixer([&] {
            for (std::uint32_t pass = 1; !done.load(); ++pass) {
                // The block belongs to the mixer's side from BeginProcess to EndProcess, so the
                // check or fill happens between them.
                auto* block = static_cast<std::uint32_t*>(probe->BeginProcess());
                if (direction == 0) {
                    if (!whole(block)) torn.fetch_add(1);
                } else {
                    for (int i = 0; i < 16; ++i) block[i] = pass;
                }
                probe->EndProcess();
            }
        });
        std::uint32_t words[16];
        for (std::uint32_t round = 1; round <= 200000; ++round) {
            if (direction == 0) {
                for (std::uint32_t& w : words) w = round;
                probe->SetParameters(words, sizeof words);
            } else {
                probe->GetParameters(words, sizeof words);
                if (!whole(words)) torn.fetch_add(1);
            }
        }
        // The order matters: the thread still uses the probe and the counter until the join, so
        // the check and the release come after it.
        done.store(true);
        mixer.join();
        EXPECT_EQ(torn.load(), 0) << direction;
        probe->Release();
    }
}

}  // namespace
