// Camera motions: the images the reader refuses, and sampling between the keys and past both ends.
#include "engine/scene/camera_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tools/databuild/camera_motion_writer.h"

namespace {

using vhgl::S_CAMERA_MOTION_KEY;

// Writes camera motions with the data-build tool, reads them back with CCameraMotion and samples
// them, then compiles motions from their text form. These two keys feed the first two tests. They
// differ in eye, field of view and roll but share a target, so the interpolated values are easy to
// work out by hand while the target has to stay still. An image has an 8-byte header followed by
// 36 bytes for each key.
const S_CAMERA_MOTION_KEY kFrom{0.0f, {0, 200, 1000, 1}, {0, 100, 0, 1}, 0.8f, 0.0f};
const S_CAMERA_MOTION_KEY kTo{2.0f, {400, 100, 200, 1}, {0, 100, 0, 1}, 0.4f, 0.2f};

// Overwrites one float in place and leaves the header and the size alone, so only that value is
// wrong. A key is nine floats: time, eye x y z, target x y z, field of view, roll. Key 1, value 7
// is thus the field of view at byte 8 + 36 + 28 = 72. Nothing checks the range of the indices.
void PutFloat(std::string& image, std::size_t key, std::size_t value, float f) {
    std::memcpy(&image[8 + key * 36 + value * 4], &f, 4);
}

TEST(CameraMotionTest, TheReaderRefusesBrokenImages) {
    const std::string good = databuild::WriteCameraMotion({kFrom, kTo});
    vhgl::CCameraMotion motion;
    ASSERT_TRUE(motion.Read(good.data(), good.size()));
    EXPECT_EQ(motion.Keys().size(), 2u);
    EXPECT_FLOAT_EQ(motion.GetLength(), 2.0f);

    // Two keys make 8 + 72 = 80 bytes, and the size has to match the count exactly, in both
    // directions. Byte 4 is the low byte of that count. The field of view must lie strictly
    // between 0 and pi, and 3.1416 is just above it.
    const struct {
        const char* what;
        std::string image;
    } broken[] = {
        {"empty", ""},
        {"another word", [&] { std::string i = good; i[0] = 'X'; return i; }()},
        {"no keys", databuild::WriteCameraMotion({})},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"one byte over", good + std::string(1, '\0')},
        {"the count beyond the keys", [&] { std::string i = good; i[4] = 3; return i; }()},
        {"a value that is no number", [&] { std::string i = good; PutFloat(i, 1, 2, std::numeric_limits<float>::quiet_NaN()); return i; }()},
        {"an endless value", [&] { std::string i = good; PutFloat(i, 0, 1, std::numeric_limits<float>::infinity()); return i; }()},
        {"the time falls", [&] { std::string i = good; PutFloat(i, 1, 0, -0.5f); return i; }()},
        {"the first time below 0", [&] { std::string i = good; PutFloat(i, 0, 0, -1.0f); return i; }()},
        {"a field of view of 0", [&] { std::string i = good; PutFloat(i, 0, 7, 0.0f); return i; }()},
        {"a field of view of pi", [&] { std::string i = good; PutFloat(i, 1, 7, 3.1416f); return i; }()},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.what);
        // Loaded afresh for each case, so the refusal has to clear a motion that really held keys.
        ASSERT_TRUE(motion.Read(good.data(), good.size()));
        EXPECT_FALSE(motion.Read(b.image.data(), b.image.size()));
        EXPECT_FALSE(motion.IsLoaded()) << "a refused image leaves the motion empty";
    }
    // A null pointer is refused even when the size given would cover the header.
    EXPECT_FALSE(motion.Read(nullptr, 8));
}

TEST(CameraMotionTest, SamplesBetweenTheKeysAndHoldsBothEnds) {
    const std::string image = databuild::WriteCameraMotion({kFrom, kTo});
    vhgl::CCameraMotion motion;
    ASSERT_TRUE(motion.Read(image.data(), image.size()));
    // At 0.5 of 2 seconds a quarter of the way is done: eye x is 400 / 4 = 100, eye z is 1000 -
    // 800 / 4 = 800 and the field of view 0.8 - 0.4 / 4 = 0.7. Times outside the keys take the
    // nearest end, and a time that is no number takes the first key.
    const struct {
        float time;
        float eyeX;
        float eyeZ;
        float fov;
        float roll;
    } samples[] = {
        {-5.0f, 0.0f, 1000.0f, 0.8f, 0.0f}, {0.0f, 0.0f, 1000.0f, 0.8f, 0.0f}, {0.5f, 100.0f, 800.0f, 0.7f, 0.05f},
        {1.0f, 200.0f, 600.0f, 0.6f, 0.1f}, {2.0f, 400.0f, 200.0f, 0.4f, 0.2f}, {99.0f, 400.0f, 200.0f, 0.4f, 0.2f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 1000.0f, 0.8f, 0.0f},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.time);
        const S_CAMERA_MOTION_KEY k = motion.Sample(s.time);
        EXPECT_NEAR(k.eye.x, s.eyeX, 1e-3f);
        EXPECT_NEAR(k.eye.z, s.eyeZ, 1e-3f);
        // The image stores no w, so the reader or the sampling has to supply the 1.
        EXPECT_FLOAT_EQ(k.eye.w, 1.0f);
        EXPECT_NEAR(k.target.y, 100.0f, 1e-3f);
        EXPECT_NEAR(k.fieldOfView, s.fov, 1e-5f);
        EXPECT_NEAR(k.roll, s.roll, 1e-5f);
    }
    // One key holds at every time; keys that share a time give the later one from there on.
    const std::string single = databuild::WriteCameraMotion({kTo});
    ASSERT_TRUE(motion.Read(single.data(), single.size()));
    // The only key stands at time 2, so this sample lies before it.
    EXPECT_FLOAT_EQ(motion.Sample(0.0f).eye.x, 400.0f);
    S_CAMERA_MOTION_KEY jump = kTo;
    jump.eye.x = 900.0f;
    const std::string shared = databuild::WriteCameraMotion({kFrom, kTo, jump});
    ASSERT_TRUE(motion.Read(shared.data(), shared.size()));
    EXPECT_FLOAT_EQ(motion.Sample(2.0f).eye.x, 900.0f);
    // Before the shared time the motion still heads for the first of the two keys, 400; heading
    // for the later one would give 450 here.
    EXPECT_NEAR(motion.Sample(1.0f).eye.x, 200.0f, 1e-3f);

    // Keys at the two ends of the float range still sample to finite values between them.
    const float big = std::numeric_limits<float>::max() * 0.9f;
    // The distance between these two targets is 1.8 times the largest float, so interpolating by
    // way of their difference would overflow to infinity.
    S_CAMERA_MOTION_KEY far = kFrom;
    far.target.z = big;
    S_CAMERA_MOTION_KEY farOther = kTo;
    farOther.target.z = -big;
    const std::string wide = databuild::WriteCameraMotion({far, farOther});
    ASSERT_TRUE(motion.Read(wide.data(), wide.size()));
    for (const float time : {0.0f, 0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(time);
        const float z = motion.Sample(time).target.z;
        EXPECT_TRUE(std::isfinite(z));
        EXPECT_LE(z, big);
        EXPECT_GE(z, -big);
    }
    // The tolerance scales with the inputs; rounding at this size is far above any fixed small
    // number.
    EXPECT_NEAR(motion.Sample(1.0f).target.z, 0.0f, big * 1e-6f);
}

// A key line reads time, eye, target, field of view and roll, with both angles in degrees; the
// compiled keys hold radians, so 30 becomes about 0.5236. A comment may fill a line or follow a
// key.
TEST(CameraMotionTest, TheSourceCompilesToMotionsOrSaysWhereItIsWrong) {
    std::vector<databuild::CameraMotionSource> motions;
    std::string error;
    ASSERT_TRUE(databuild::CompileCameraMotionSource("# two\nmotion a\nkey 0 0 1 2 3 4 5 45 0\nkey 1 0 1 2 3 4 5 30 90\n"
                                                     "motion b\nkey 0 1 1 1 0 0 0 60 0 # end\n",
                                                     &motions, &error))
        << error;
    ASSERT_EQ(motions.size(), 2u);
    EXPECT_EQ(motions[0].name, "a");
    ASSERT_EQ(motions[0].keys.size(), 2u);
    EXPECT_NEAR(motions[0].keys[1].fieldOfView, 30.0f * 0.017453292f, 1e-6f);
    EXPECT_NEAR(motions[0].keys[1].roll, 90.0f * 0.017453292f, 1e-6f);
    EXPECT_FLOAT_EQ(motions[0].keys[0].target.y, 4.0f);
    const struct {
        const char* source;
        const char* error;
    } wrong[] = {
        {"", "line 0: no motion"},
        {"key 0 0 0 0 0 0 0 45 0\n", "line 1: a key before the first motion"},
        {"motion a\nmotion b\nkey 0 0 0 0 0 0 0 45 0\n", "line 1: motion a has no keys"},
        {"motion a\nkey 0 0 0 0 0 0 0 45 0\nmotion b\n", "line 3: motion b has no keys"},
        {"motion a\nkey 0 0 0 0 0 0 0 45\n", "line 2: key <time> <eye x y z> <target x y z> <fov> <roll>"},
        {"motion a\nkey 0 0 0 x 0 0 0 45 0\n", "line 2: not a number: x"},
        {"motion a\nkey 1 0 0 0 0 0 0 45 0\nkey 0.5 0 0 0 0 0 0 45 0\n", "line 3: the time falls"},
        {"motion a\nkey 0 0 0 0 0 0 0 180 0\n", "line 2: the field of view lies outside 0-180"},
        {"motion\n", "line 1: motion <name>"},
        {"turn 5\n", "line 1: unknown statement turn"},
    };
    for (const auto& w : wrong) {
        SCOPED_TRACE(w.source);
        // Both outputs are reused from the case before, so the exact comparison also shows that
        // each failure replaces the old message.
        EXPECT_FALSE(databuild::CompileCameraMotionSource(w.source, &motions, &error));
        EXPECT_EQ(error, w.error);
    }
}

}  // namespace
