// The listener's view and the emitter's gain, pan, cut-off and doppler.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/library/sound_3d.h"

namespace {

using vhsl::SEmitter3D;
using vhsl::SListener3D;

constexpr float kPi = 3.1415927f;

// InitListener3D sets the defaults and UpdateListener3D derives the view from them, so the update
// must come last. The default listener is at the origin, faces -z and has +x on its right.
SListener3D Listener() {
    SListener3D listener;
    vhsl::InitListener3D(listener);
    vhsl::UpdateListener3D(listener);
    return listener;
}

// A position has w = 1, while the direction and velocity vectors in these tests have w = 0.
SEmitter3D At(float x, float y, float z) {
    SEmitter3D emitter;
    emitter.position = {x, y, z, 1.0f};
    return emitter;
}

// Beyond the minimum distance the gain is that distance over the real one: 1 / 10 = 0.1. In the
// pan pair -1 is front and +1 is right.
TEST(Sound3D, StraightAheadAtTenAndExactlyToTheRight) {
    const SListener3D listener = Listener();
    SEmitter3D ahead = At(0.0f, 0.0f, -10.0f);
    vhsl::CalculateEmitter3D(listener, ahead);
    EXPECT_FLOAT_EQ(ahead.distance, 10.0f);
    EXPECT_FLOAT_EQ(ahead.gain, 0.1f);
    EXPECT_FLOAT_EQ(ahead.panLeftRight, 0.0f);
    EXPECT_FLOAT_EQ(ahead.panFrontBack, -1.0f);
    EXPECT_EQ(ahead.doppler, 1.0f);
    EXPECT_EQ(ahead.lowPassCutoff, 0.0f);

    SEmitter3D right = At(10.0f, 0.0f, 0.0f);
    vhsl::CalculateEmitter3D(listener, right);
    EXPECT_FLOAT_EQ(right.panLeftRight, 1.0f);
    EXPECT_NEAR(right.panFrontBack, 0.0f, 1e-6f);
}

TEST(Sound3D, TheViewFollowsTheListener) {
    SListener3D listener;
    vhsl::InitListener3D(listener);
    listener.position = {5.0f, 0.0f, 5.0f, 1.0f};
    listener.front = {1.0f, 0.0f, 0.0f, 0.0f};  // facing +x
    // The view is built from position and front here, so changes to either have no effect on
    // emitters until this call.
    vhsl::UpdateListener3D(listener);
    // From (5, 0, 5) this is 10 units along +x, straight ahead for a listener turned that way, so
    // it must match the default case at -z.
    SEmitter3D ahead = At(15.0f, 0.0f, 5.0f);
    vhsl::CalculateEmitter3D(listener, ahead);
    EXPECT_FLOAT_EQ(ahead.distance, 10.0f);
    EXPECT_NEAR(ahead.panLeftRight, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(ahead.panFrontBack, -1.0f);
    EXPECT_NEAR(listener.ear.x, 0.0f, 1e-6f);
}

// The pan pair round the circle at full spread, with the default speaker angles.
TEST(Sound3D, PanSectors) {
    struct Case {
        float degrees;  // 0 ahead, positive to the right
        float leftRight;
        float frontBack;
    };
    // The speakers stand at 30 and 120 degrees, and the pair moves linearly between them. 15
    // degrees is half of 30, so left-right is 0.5. 60 is halfway from 30 to 90, so front-back is
    // -0.5, and 105 is halfway from 90 to 120, so it is 0.5. 150 is halfway from 120 to 180, so
    // left-right falls back to 0.5.
    const Case cases[] = {
        {0.0f, 0.0f, -1.0f},      {15.0f, 0.5f, -1.0f},     {30.0f, 1.0f, -1.0f},    {60.0f, 1.0f, -0.5f},
        {90.0f, 1.0f, 0.0f},      {105.0f, 1.0f, 0.5f},     {120.0f, 1.0f, 1.0f},    {150.0f, 0.5f, 1.0f},
        {-15.0f, -0.5f, -1.0f},   {-60.0f, -1.0f, -0.5f},   {-90.0f, -1.0f, 0.0f},   {-105.0f, -1.0f, 0.5f},
        {-150.0f, -0.5f, 1.0f},
    };
    const SListener3D listener = Listener();
    for (const Case& c : cases) {
        const float g = c.degrees * kPi / 180.0f;
        // Ahead is -z, hence the negated cosine. The radius of 10 is well outside the minimum
        // distance, so the spread is full.
        SEmitter3D emitter = At(10.0f * std::sin(g), 0.0f, -10.0f * std::cos(g));
        vhsl::CalculateEmitter3D(listener, emitter);
        EXPECT_NEAR(emitter.panLeftRight, c.leftRight, 2e-5f) << c.degrees;
        EXPECT_NEAR(emitter.panFrontBack, c.frontBack, 2e-5f) << c.degrees;
    }
    // Inside the minimum distance the spread shrinks the pair.
    SEmitter3D close = At(0.5f, 0.0f, 0.0f);
    // A distance of 0.5 against the default minimum of 1 halves the pan of an emitter exactly to
    // the right, from 1 to 0.5.
    vhsl::CalculateEmitter3D(listener, close);
    EXPECT_NEAR(close.panLeftRight, 0.5f, 1e-6f);
    // Panning off leaves the pair as it was.
    SEmitter3D fixed = At(10.0f, 0.0f, 0.0f);
    fixed.panning = 0;
    fixed.panLeftRight = 0.25f;
    vhsl::CalculateEmitter3D(listener, fixed);
    EXPECT_EQ(fixed.panLeftRight, 0.25f);
}

TEST(Sound3D, DistanceClampsCutOffAndTheUnboundedPosition) {
    const SListener3D listener = Listener();
    SEmitter3D near = At(0.0f, 0.0f, -0.5f);
    near.minDistance = 1.0f;
    // Without the clamp, 1 / 0.5 would give a gain of 2.
    vhsl::CalculateEmitter3D(listener, near);
    EXPECT_EQ(near.gain, 1.0f);
    SEmitter3D far = At(0.0f, 0.0f, -500.0f);
    far.maxDistance = 100.0f;
    far.volumeScale = 0.5f;
    vhsl::CalculateEmitter3D(listener, far);
    // The distance of 500 is held at the maximum of 100, and the volume scale then halves 1 / 100
    // to 0.005.
    EXPECT_FLOAT_EQ(far.gain, 0.5f * 1.0f / 100.0f);

    SEmitter3D filtered = At(0.0f, 0.0f, -12.0f);
    filtered.lowPassFactor = 1.0f;
    vhsl::CalculateEmitter3D(listener, filtered);
    // At distance 12 the divisor is (12 - 2) * 0.3 + 2 = 5, so the cut-off is 3200.
    EXPECT_EQ(filtered.lowPassCutoff, std::trunc(16000.0f / (10.0f * 0.3f + 2.0f)));
    filtered.position.z = -1.5f;
    vhsl::CalculateEmitter3D(listener, filtered);
    // Close in, the divisor stays at 2, which makes 8000 the highest cut-off.
    EXPECT_EQ(filtered.lowPassCutoff, 8000.0f);
    filtered.position.z = -1.0e7f;
    vhsl::CalculateEmitter3D(listener, filtered);
    // The formula would give far less than 1 at this distance, so the lower limit of 10 applies.
    EXPECT_EQ(filtered.lowPassCutoff, 10.0f);

    SEmitter3D lost = At(INFINITY, 0.0f, 0.0f);
    vhsl::CalculateEmitter3D(listener, lost);
    // An infinite position gives the largest finite float as distance, which keeps infinities and
    // NaNs out of the gain and the doppler factor.
    EXPECT_EQ(lost.distance, 3.4028235e38f);
    EXPECT_EQ(lost.gain, 0.0f);
    EXPECT_EQ(lost.doppler, 1.0f);
}

TEST(Sound3D, DopplerAndTheSilencedEmitter) {
    const SListener3D listener = Listener();
    // With the emitter's velocity against the line at the speed of sound, the divisor reaches 0:
    // silence, and the factor stays 1.
    SEmitter3D emitter = At(0.0f, 0.0f, -10.0f);
    emitter.velocity = {0.0f, 0.0f, 343.5f, 0.0f};
    vhsl::CalculateEmitter3D(listener, emitter);
    EXPECT_EQ(emitter.gain, 0.0f);
    EXPECT_EQ(emitter.doppler, 1.0f);
    // The listener moving along the line raises the factor.
    SListener3D moving = listener;
    // The listener nears the emitter at a tenth of the speed of sound: (343.5 + 34.35) / 343.5 =
    // 1.1. The velocity is read directly, so no UpdateListener3D is needed after setting it.
    moving.velocity = {0.0f, 0.0f, -34.35f, 0.0f};
    SEmitter3D still = At(0.0f, 0.0f, -10.0f);
    vhsl::CalculateEmitter3D(moving, still);
    EXPECT_FLOAT_EQ(still.doppler, 1.1f);
    // A scale of 0 takes the movement out of the factor and brings it back to 1.
    moving.dopplerScale = 0.0f;
    vhsl::CalculateEmitter3D(moving, still);
    EXPECT_EQ(still.doppler, 1.0f);
}

TEST(Sound3D, SpeakerAnglesAndTheDistanceUnit) {
    SListener3D listener = Listener();
    // With the speakers at 30 and 120 degrees this is (-0.5 + 0.866) / (0.866 + 0.5), about 0.268.
    EXPECT_NEAR(listener.speakerFactor, (std::cos(2.0943952f) + std::cos(0.5235988f)) / (std::cos(0.5235988f) - std::cos(2.0943952f)), 1e-6f);
    // The front angle must stay below 90 degrees and the rear one above it, 1.5708 in radians: 1.6
    // is too large for the front, and 1.5 too small for the rear. A refused call leaves the old
    // angles in place.
    EXPECT_FALSE(vhsl::SetListenerSpeakerAngles(listener, 1.6f, 2.0f));
    EXPECT_FALSE(vhsl::SetListenerSpeakerAngles(listener, 0.5f, 1.5f));
    EXPECT_EQ(listener.speakerAngles[1], 0.5235988f);
    EXPECT_TRUE(vhsl::SetListenerSpeakerAngles(listener, 0.7f, 2.2f));
    // Angles are stored for both sides, with the left ones negative.
    EXPECT_EQ(listener.speakerAngles[2], -2.2f);
    vhsl::SetListenerDistanceUnit(listener, 2.0f);
    // With a unit of two metres, sound covers half as many units a second, so the doppler factor
    // stays right for positions given in that unit.
    EXPECT_EQ(listener.speedOfSound, 343.5f / 2.0f);
}

}  // namespace
