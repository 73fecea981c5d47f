// The device core's mix graph on the headless mixer: the master layout and its matrix as the
// mastering voice hears them, the routing of category codes, the reverb and listener setters,
// the registration slots and music ducking under speech.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "core_fixture.h"
#include "sound/library/lock_order.h"
#include "tests/support/thread_check.h"

namespace {

namespace pa = platform::audio;
using soundtest::CoreFixture;
using soundtest::DeviceShape;
using vhsl::SVhslDeviceCreateParams;

// Members not set here keep the record's own defaults, so a test names just the values it depends
// on. Zero categories is a valid count.
SVhslDeviceCreateParams Params(std::uint32_t channels, std::uint32_t categories, std::uint32_t flags = 0) {
    SVhslDeviceCreateParams params;
    params.flags = flags;
    params.outputChannels = channels;
    params.categoryCount = categories;
    return params;
}

TEST(DeviceCore, ChoosesTheMasterLayoutFromTheDeviceMask) {
    struct Case {
        std::uint32_t requested, channels, mask, layout;
    };
    // The masks use the standard speaker bits, and the requested count is an upper limit. 0x33 is
    // a front and a back pair, so four channels give layout 4, while 0x0F is four channels without
    // a rear pair and falls back to 2. A mask lacking front left (0x3E) or front right (0x3D)
    // gives 0.
    const Case cases[] = {
        {6, 4, 0x33, 4}, {6, 4, 0x0F, 2}, {6, 4, 0x603, 4}, {8, 3, 0x0B, 3}, {8, 5, 0x607, 5}, {8, 5, 0x37, 5},
        {8, 6, 0x60F, 6}, {6, 6, 0x3F, 6}, {8, 7, 0x70F, 7}, {8, 8, 0x63F, 8}, {8, 8, 0x3F, 2}, {2, 8, 0x63F, 2},
        {6, 2, 0x3, 2},   {6, 6, 0x3E, 0}, {6, 6, 0x3D, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vhsl::ChooseMasterLayout(c.requested, c.channels, c.mask), c.layout)
            << c.requested << " on " << c.channels << " mask " << c.mask;
    }
    // On a device: six requested on a quadraphonic device, and a device without front left.
    CoreFixture quad(Params(6, 0), DeviceShape{4, 0x33});
    ASSERT_EQ(quad.CreateResult(), 0);
    EXPECT_EQ(quad.Core()->MasterLayout(), 4u);
}

// The master matrix of each layout, written out by hand: {out, in, gain} per layout.
struct Entry {
    std::uint32_t out, in;
    float gain;
};
// t must be 2 to 8: the table holds seven pointers and is indexed with t - 2, so a smaller t wraps
// the unsigned subtraction and reads outside it. The reference stays valid because the vectors are
// static.
const std::vector<Entry>& ExpectedRows(std::uint32_t t) {
    constexpr float c = 0.707f;
    static const std::vector<Entry> two = {{0, 0, 1}, {0, 2, c}, {0, 4, c}, {0, 6, c},
                                           {1, 1, 1}, {1, 2, c}, {1, 5, c}, {1, 7, c}};
    static const std::vector<Entry> three = [] {
        std::vector<Entry> rows = two;
        rows.push_back({2, 3, 1});
        return rows;
    }();
    static const std::vector<Entry> four = {{0, 0, 1}, {0, 2, c}, {1, 1, 1}, {1, 2, c},
                                            {2, 4, 1}, {2, 6, 1}, {3, 5, 1}, {3, 7, 1}};
    static const std::vector<Entry> five = {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 4, 1}, {3, 6, 1}, {4, 5, 1}, {4, 7, 1}};
    static const std::vector<Entry> six = {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1},
                                           {4, 4, 1}, {4, 6, 1}, {5, 5, 1}, {5, 7, 1}};
    // Output 4 has no row: with mask 0x70F that channel is the back centre, which no input feeds.
    static const std::vector<Entry> seven = {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1},
                                             {5, 4, 1}, {5, 6, 1}, {6, 5, 1}, {6, 7, 1}};
    // Inputs 4 and 5 cross over with 6 and 7. In mask 0x63F the back pair comes before the side
    // pair, so outputs 4 and 5 are the back speakers and take inputs 6 and 7.
    static const std::vector<Entry> eight = {{0, 0, 1}, {1, 1, 1}, {2, 2, 1}, {3, 3, 1},
                                             {4, 6, 1}, {5, 7, 1}, {6, 4, 1}, {7, 5, 1}};
    static const std::vector<Entry>* rows[] = {&two, &three, &four, &five, &six, &seven, &eight};
    return *rows[t - 2];
}

TEST(DeviceCore, MasterMatrixRowsReachTheMasteringVoice) {
    const std::uint32_t masks[] = {0x3, 0x0B, 0x33, 0x607, 0x60F, 0x70F, 0x63F};
    for (std::uint32_t t = 2; t <= 8; ++t) {
        CoreFixture fixture(Params(8, 0), DeviceShape{t, masks[t - 2]});
        ASSERT_EQ(fixture.CreateResult(), 0);
        ASSERT_EQ(fixture.Core()->MasterLayout(), t);
        // One input channel at a time: a constant 0.5 on it alone.
        for (std::uint32_t in = 0; in < 8; ++in) {
            std::vector<float> row(8, 0.0f);
            row[in] = 1.0f;
            pa::SourceVoice* tone = fixture.AddConstant(0.5f, {fixture.Core()->MasterSubmix()}, {row});
            ASSERT_NE(tone, nullptr);
            fixture.Run(2);
            const std::vector<float> peaks = fixture.Peaks();
            ASSERT_EQ(peaks.size(), t);
            std::vector<float> expected(t, 0.0f);
            for (const Entry& e : ExpectedRows(t)) {
                // For t = 2, input 2 gives 0.5 * 0.707 = 0.3535 on both outputs, and input 3
                // matches no entry, so both stay 0.
                if (e.in == in) expected[e.out] += 0.5f * e.gain;
            }
            for (std::uint32_t out = 0; out < t; ++out) {
                EXPECT_NEAR(peaks[out], expected[out], 1e-4f) << "t " << t << " in " << in << " out " << out;
            }
            // The tone has to stop before the next input is tried, or its level would remain in
            // the next peaks: input 0 would still show 0.5 on output 0 while input 1 is measured.
            ASSERT_EQ(tone->Stop(), pa::kOk);
            fixture.Run(1);
        }
    }
}

TEST(DeviceCore, RoutesCategoryCodes) {
    using Voices = std::vector<pa::Voice*>;
    const auto sends = [](vhsl::CVhslDeviceCore* core, std::uint32_t code) {
        vhsl::SVhslSends out;
        core->GetOutputSends(code, &out);
        Voices voices;
        for (std::uint32_t i = 0; i < out.count; ++i) voices.push_back(out.sends[i].outputVoice);
        return voices;
    };
    {
        CoreFixture fixture(Params(2, 4));
        ASSERT_EQ(fixture.CreateResult(), 0);
        vhsl::CVhslDeviceCore* core = fixture.Core();
        ASSERT_NE(core->DetectorSubmix(), nullptr);
        ASSERT_NE(core->ReverbB(), nullptr);
        EXPECT_EQ(sends(core, 2), (Voices{core->MasterSubmix(), core->ReverbA(), core->DetectorSubmix()}));
        // Codes from 3 on name the categories, the index being the code minus 3, so 6 is category
        // 3. Of these, only code 3 also feeds the second reverb.
        EXPECT_EQ(sends(core, 3), (Voices{core->CategorySubmix(0), core->ReverbB()}));
        EXPECT_EQ(sends(core, 4), (Voices{core->CategorySubmix(1)}));
        EXPECT_EQ(sends(core, 5), (Voices{core->CategorySubmix(2)}));
        EXPECT_EQ(sends(core, 6), (Voices{core->CategorySubmix(3)}));
        EXPECT_EQ(sends(core, 1), (Voices{core->MasterSubmix(), core->ReverbA()}));
    }
    {
        CoreFixture fixture(Params(2, 0));
        ASSERT_EQ(fixture.CreateResult(), 0);
        vhsl::CVhslDeviceCore* core = fixture.Core();
        EXPECT_EQ(core->DetectorSubmix(), nullptr);
        EXPECT_EQ(core->ReverbB(), nullptr);
        EXPECT_EQ(sends(core, 2), (Voices{core->MasterSubmix(), core->ReverbA()}));
        for (std::uint32_t code : {3u, 4u, 6u}) {
            EXPECT_EQ(sends(core, code), (Voices{core->MasterSubmix(), core->ReverbA()})) << code;
        }
    }
}

TEST(DeviceCore, CreationChecksItsRecordAndDevice) {
    EXPECT_EQ(CoreFixture(Params(4, 0)).CreateResult(), vhsl::kVhslBadArgument);
    EXPECT_EQ(CoreFixture(Params(2, 5)).CreateResult(), vhsl::kVhslBadArgument);
    EXPECT_EQ(CoreFixture(Params(2, 0), DeviceShape{2, 0x3, false}).CreateResult(), vhsl::kVhslPlatformFailed);
    const SVhslDeviceCreateParams params = Params(2, 0);
    // The core is built in memory the caller supplies. Sixteen bytes are too few, and core must
    // still be null after the refusal so that the caller has no half-made object to use.
    std::vector<std::uint8_t> small(16);
    vhsl::CVhslDeviceCore* core = nullptr;
    EXPECT_EQ(vhsl::CVhslDeviceCore::Create(&core, &params, small.data(), small.size()), vhsl::kVhslBadArgument);
    EXPECT_EQ(core, nullptr);
}

TEST(DeviceCore, ReverbLevelAndListenerChecks) {
    // One category is needed for ReverbB to exist; with none it is null and the loop below would
    // call through a null pointer.
    CoreFixture fixture(Params(2, 1));
    ASSERT_EQ(fixture.CreateResult(), 0);
    vhsl::CVhslDeviceCore* core = fixture.Core();
    vhsl::SReverbParameters room;
    room.room = -1000.0f;
    room.decayTime = 2.0f;
    // A refused level must leave the volume alone: 0.8 is what the reverb has before any
    // successful call, and a level clamped to 1 would show here.
    EXPECT_EQ(core->SetReverb(&room, 1.5f), vhsl::kVhslBadArgument);
    float volumes[2] = {};
    core->ReverbA()->GetChannelVolumes(2, volumes);
    EXPECT_FLOAT_EQ(volumes[0], 0.8f);
    EXPECT_EQ(core->SetReverb(&room, 0.0f), 0);
    fixture.Run(1);
    for (pa::SubmixVoice* voice : {core->ReverbA(), core->ReverbB()}) {
        voice->GetChannelVolumes(2, volumes);
        EXPECT_EQ(volumes[0], 0.0f);
        EXPECT_EQ(volumes[1], 0.0f);
        pa::ReverbParameters native;
        ASSERT_EQ(voice->GetEffectParameters(0, &native, sizeof native), pa::kOk);
        EXPECT_NEAR(native.decayTime, 2.0f, 1e-3f);  // the parameters were still updated
    }

    vhsl::SVhslListenerParams listener;
    listener.position = {5.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(core->SetListener(&listener, 0x80), 0);
    EXPECT_EQ(core->PendingListenerMask(), 0u);
    listener.rolloffScale = 11.0f;
    // The call is all or nothing. The rolloff of 11 is refused, and the other field selected by
    // 0x21 is not left pending either.
    EXPECT_EQ(core->SetListener(&listener, 0x21), vhsl::kVhslBadArgument);
    EXPECT_EQ(core->PendingListenerMask(), 0u);
    listener.rolloffScale = 2.0f;
    listener.distanceUnit = 0.0f;
    // A distance unit of 0 has to be refused since the speed of sound is divided by it: a unit of
    // 2 gives 343.5 / 2 = 171.75 below.
    EXPECT_EQ(core->SetListener(&listener, 0x10), vhsl::kVhslBadArgument);
    listener.distanceUnit = 2.0f;
    EXPECT_EQ(core->SetListener(&listener, 0x31), 0);
    EXPECT_EQ(core->PendingListenerMask(), 0x31u);
    EXPECT_EQ(core->Listener().position.x, 0.0f);  // not before the commit
    EXPECT_EQ(core->Commit(vhsl::kCommitListener), 0);
    EXPECT_EQ(core->PendingListenerMask(), 0u);
    EXPECT_EQ(core->Listener().position.x, 5.0f);
    EXPECT_FLOAT_EQ(core->Listener().speedOfSound, 343.5f / 2.0f);
}

struct CountingPlayer final : vhsl::CVhslCommitClient {
    void CommitPrepare() override { ++prepared; }
    void CommitPost() override { ++posted; }
    int prepared = 0;
    int posted = 0;
};

TEST(DeviceCore, RegistrationSlotsAndCommitSelection) {
    CoreFixture fixture(Params(2, 0));
    ASSERT_EQ(fixture.CreateResult(), 0);
    vhsl::CVhslDeviceCore* core = fixture.Core();
    CountingPlayer se, voice, streams[5];
    EXPECT_EQ(core->RegisterSePlayer(nullptr), vhsl::kVhslBadArgument);
    EXPECT_EQ(core->RegisterSePlayer(&se), 0);
    EXPECT_EQ(core->RegisterSePlayer(&voice), vhsl::kVhslTaken);
    EXPECT_EQ(core->RegisterVoicePlayer(&voice), 0);
    for (std::uint32_t i = 0; i < 4; ++i) {
        // Starts at a value no slot has, so the check on slot 0 proves that the call wrote the
        // index.
        std::uint32_t index = 99;
        EXPECT_EQ(core->RegisterStreamPlayer(&streams[i], &index), 0);
        EXPECT_EQ(index, i);
    }
    std::uint32_t index = 99;
    EXPECT_EQ(core->RegisterStreamPlayer(&streams[4], &index), vhsl::kVhslTaken);
    // Bit 9 selects the stream in slot 1: its count rises while slot 0 and the voice player stay
    // at 0.
    EXPECT_EQ(core->Commit(vhsl::kCommitSePlayer | (1u << 9)), 0);
    EXPECT_EQ(se.prepared, 1);
    EXPECT_EQ(se.posted, 1);
    EXPECT_EQ(streams[0].posted, 0);
    EXPECT_EQ(streams[1].posted, 1);
    EXPECT_EQ(voice.prepared, 0);
    // A mask of 0 means every registered client, not none: the voice player and the stream in slot
    // 3 are committed here for the first time.
    EXPECT_EQ(core->Commit(0), 0);
    EXPECT_EQ(voice.prepared, 1);
    EXPECT_EQ(voice.posted, 1);
    EXPECT_EQ(streams[3].posted, 1);
    // The result is the slot the player held, here 2, and a second call finds it gone. The freed
    // slot is the next one handed out.
    EXPECT_EQ(core->Unregister(&streams[2]), 2);
    EXPECT_EQ(core->Unregister(&streams[2]), vhsl::kVhslBadArgument);
    EXPECT_EQ(core->RegisterStreamPlayer(&streams[4], &index), 0);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(core->Unregister(&se), 0);
}

TEST(DeviceCore, MusicDucksUnderSpeechAndRecoversAfterTheHold) {
    CoreFixture fixture(Params(2, 1));
    ASSERT_EQ(fixture.CreateResult(), 0);
    vhsl::CVhslDeviceCore* core = fixture.Core();
    // Music at -6 dB is 13 dB over the -19 dB threshold. The slope of 0.5 keeps 6.5 dB of that,
    // which gives a peak of about 0.237.
    vhsl::SCategoryLimiter music{{0.5f, -19.0f, 0.1f, 1.0f, 1.0f}, 1.0f};
    ASSERT_EQ(core->SetCategoryLimiter(0, &music), 0);
    const vhsl::SLevelDetectorRecord detector{-12.0f, 0.1f, 0};
    ASSERT_EQ(core->SetLevelDetector(&detector), pa::kOk);
    // Music at -6 dB on the left of category 0; speech on the right of the master and into the
    // detector.
    const float minus6 = std::pow(10.0f, -6.0f / 20.0f);
    std::vector<float> left(8, 0.0f), right(8, 0.0f);
    left[0] = 1.0f;
    right[1] = 1.0f;
    ASSERT_NE(fixture.AddConstant(minus6, {core->CategorySubmix(0)}, {left}), nullptr);
    // Each step is one commit and two mixer passes. ASSERT_EQ in a lambda leaves just the lambda,
    // so a failed commit is reported but the test goes on.
    const auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            ASSERT_EQ(core->Commit(0), 0);
            fixture.Run(2);
        }
    };
    step(5);
    EXPECT_NEAR(fixture.Peaks()[0], minus6, 1e-3f);
    // The sign bit of the output carries the state: set means no speech. A test for less than zero
    // would miss -0.0, which the detector effect writes when it is disabled.
    EXPECT_TRUE(std::signbit(core->DetectorOutput()));

    // The speech bypasses category 0, so the ducking must leave it at 0.5 on the right.
    pa::SourceVoice* speech =
        fixture.AddConstant(0.5f, {core->MasterSubmix(), core->DetectorSubmix()}, {right, {1.0f}});
    ASSERT_NE(speech, nullptr);
    step(30);
    EXPECT_FALSE(std::signbit(core->DetectorOutput()));
    // Half the overshoot over -19 dB remains: -12.5 dB.
    EXPECT_NEAR(fixture.Peaks()[0], std::pow(10.0f, -12.5f / 20.0f), 0.01f);
    EXPECT_NEAR(fixture.Peaks()[1], 0.5f, 1e-3f);

    ASSERT_EQ(speech->Stop(), pa::kOk);
    // Three steps are 6 passes, inside the hold of 0.1 / 0.01 = 10 passes; the ten steps after
    // them bring the total to 26 and end it.
    step(3);
    EXPECT_FALSE(std::signbit(core->DetectorOutput()));  // held for 0.1 in steps of 0.01 a pass
    const float held = fixture.Peaks()[0];
    // 0.3 lies between the ducked level of about 0.237 and the full level of about 0.501, so the
    // music is still held down.
    EXPECT_LT(held, 0.3f);
    step(10);
    EXPECT_TRUE(std::signbit(core->DetectorOutput()));
    step(200);
    EXPECT_NEAR(fixture.Peaks()[0], minus6, 0.01f);
}

// Takes two locks in the wrong order on purpose: the thread checker reports that as a potential
// deadlock, so the case is skipped in its build.
TEST(LockOrder, CountsAnInvertedPair) {
    ZOREL_SKIP_UNDER_THREAD_CHECK("it inverts a lock order on purpose, a potential deadlock to the thread checker");
    vhsl::COrderedLock call(vhsl::LockRank::CoreCall);
    vhsl::COrderedLock state(vhsl::LockRank::CoreState);
    // Recording is on for the whole run (core_fixture.cpp); the tests before were clean.
    ASSERT_EQ(vhsl::LockOrderViolations(), 0u);
    {
        vhsl::COrderedGuard a(call);
        vhsl::COrderedGuard b(state);
        vhsl::COrderedGuard again(call);  // entering a held lock again is no inversion
    }
    EXPECT_EQ(vhsl::LockOrderViolations(), 0u);
    {
        vhsl::COrderedGuard b(state);
        vhsl::COrderedGuard a(call);
    }
    EXPECT_EQ(vhsl::LockOrderViolations(), 1u);
    // The count is shared by the whole run, so the deliberate inversion is taken back out and
    // later checks start from 0.
    vhsl::ResetLockOrderViolations();
}

}  // namespace
