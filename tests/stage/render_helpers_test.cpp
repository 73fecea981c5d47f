// The stage's draw helpers: matrix comparison (a NaN never equals itself), the rotation helpers
// against the general product, the random scatter on the shared generator, the turn of a ring of
// vertex-buffer sets with its locks, and the oriented-box list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "app/shared_services.h"
#include "engine/device/stream.h"
#include "engine/system/matrix.h"
#include "stage/core/render_helpers.h"
#include "tests/engine/graphics_device_fixture.h"

namespace {

using vhgl::S_MATRIX;
using vhgl::S_VECTOR4;

S_MATRIX Numbered() {
    S_MATRIX m{};
    for (int r = 0; r < 4; ++r) {
        // Gives sixteen different values from -3 to 4.5 in steps of a half, all exact in a float,
        // so a swapped row and column or a skipped element shows up.
        for (int c = 0; c < 4; ++c) m.m[r][c] = static_cast<float>(r * 4 + c) * 0.5f - 3.0f;
    }
    return m;
}

void ExpectNear(const S_MATRIX& a, const S_MATRIX& b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5f) << "row " << r << " column " << c;
    }
}

TEST(CompareMatrix, EqualOnlyWhenAllSixteenFloatsAre) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(S_MATRIX& a, S_MATRIX& b)> change;
        bool equal;
    };
    // The last two cases rule out a comparison of raw bytes, which would call identical NaNs equal
    // and the two zeros different.
    const Case cases[] = {
        {"a copy", [](S_MATRIX&, S_MATRIX&) {}, true},
        {"the first float differs", [](S_MATRIX&, S_MATRIX& b) { b.m[0][0] += 1.0f; }, false},
        {"the last float differs", [](S_MATRIX&, S_MATRIX& b) { b.m[3][3] = 100.0f; }, false},
        {"the same NaN in both", [nan](S_MATRIX& a, S_MATRIX& b) { a.m[2][1] = b.m[2][1] = nan; }, false},
        {"negative and positive zero",
         [](S_MATRIX& a, S_MATRIX& b) {
             a.m[1][2] = -0.0f;
             b.m[1][2] = 0.0f;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        S_MATRIX a = Numbered();
        S_MATRIX b = a;
        c.change(a, b);
        EXPECT_EQ(CompareMatrix(a, b), c.equal);
    }
    S_MATRIX withNan = Numbered();
    withNan.m[3][0] = nan;
    // Both arguments are the same object, so a shortcut that compares addresses first would
    // wrongly return true here.
    EXPECT_FALSE(CompareMatrix(withNan, withNan)) << "a view matrix holding a NaN always counts as changed";
}

TEST(MatrixHelpers, RotationProductDropsTheTranslation) {
    S_MATRIX a = vhgl::MatrixRotationAxis({0.0f, 1.0f, 0.0f}, 0.7f);
    // The translations are there to be dropped: with zeros in these places, a product that let
    // them through would pass as well.
    a.m[3][0] = 50.0f;
    a.m[3][2] = -20.0f;
    S_MATRIX b = vhgl::MatrixRotationAxis({1.0f, 0.0f, 0.0f}, -0.4f);
    b.m[3][1] = 9.0f;
    S_MATRIX out{};
    MatrixRotationMultiply(&out, a, b);
    // The general product takes its arguments the other way round: the helper's (a, b) matches
    // MatrixMultiply(b, a). The two rotations are about different axes, so a mistaken order gives
    // another matrix.
    S_MATRIX expected = vhgl::MatrixMultiply(b, a);
    // Clears the last column and the translation row of the general product, which together with
    // the 1 in the corner leaves a pure rotation to compare with.
    for (int i = 0; i < 3; ++i) {
        expected.m[i][3] = 0.0f;
        expected.m[3][i] = 0.0f;
    }
    expected.m[3][3] = 1.0f;
    ExpectNear(out, expected);
}

TEST(MatrixHelpers, RotateXTurnsEveryRowAboutX) {
    S_MATRIX m = vhgl::MatrixIdentity();
    m.m[3][0] = 5.0f;
    m.m[3][1] = 2.0f;
    m.m[3][2] = 0.0f;
    S_MATRIX out{};
    MatrixRotateX(&out, m, 1.5707964f);
    // y goes to z, z to -y; the translation row turns with the others.
    const S_VECTOR4 p = vhgl::Vec4Transform(S_VECTOR4{0.0f, 1.0f, 0.0f, 1.0f}, out);
    EXPECT_NEAR(p.x, 5.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(out.m[3][3], 1.0f);
    // With w = 0 the translation has no part in the result, so this shows the turn of the z axis
    // alone.
    const S_VECTOR4 q = vhgl::Vec4Transform(S_VECTOR4{0.0f, 0.0f, 1.0f, 0.0f}, out);
    EXPECT_NEAR(q.y, -1.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
}

class RandomScatterTest : public ::testing::Test {
protected:
    // The generator's seed is shared by the whole program. It is put back after each test so that
    // the draws made here do not change what other code gets.
    void SetUp() override { saved_ = GetRandomSeed(); }
    void TearDown() override { SetRandomSeed(saved_); }
    std::uint32_t saved_ = 0;
};

TEST_F(RandomScatterTest, RadiusZeroGivesTheCentre) {
    const float centre[2] = {1234.5f, -987.25f};
    for (std::uint32_t seed : {0u, 1u, 77u, 0xDEADBEEFu}) {
        SetRandomSeed(seed);
        // Starts away from the centre, so the result matches only if the function really writes
        // both values, whatever the seed.
        float out[2] = {0.0f, 0.0f};
        RandomScatter(out, centre, 0.0f);
        EXPECT_EQ(out[0], centre[0]);
        EXPECT_EQ(out[1], centre[1]);
    }
}

TEST_F(RandomScatterTest, PointsStayInsideTheRadiusAndTakeTwoSharedDraws) {
    const float centre[2] = {5000.0f, 8000.0f};
    SetRandomSeed(4242);
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t before = GetRandomSeed();
        float out[2] = {0.0f, 0.0f};
        RandomScatter(out, centre, 2000.0f);
        // A draw below 100 gives at most 99, so the greatest distance is 2000 x 99 / 100 = 1980.
        // The extra 0.01 allows for float rounding at coordinates in the thousands.
        EXPECT_LE(std::hypot(out[0] - centre[0], out[1] - centre[1]), 1980.0f + 0.01f) << "at most 99 hundredths";

        const std::uint32_t after = GetRandomSeed();
        // Winds the generator back and makes two draws by hand. Ending on the same seed shows that
        // one scatter uses exactly two, which matters to everything that draws after it.
        SetRandomSeed(before);
        (void)NextRandom(100);
        (void)NextRandom(100);
        EXPECT_EQ(GetRandomSeed(), after) << "two steps of the program's one generator";
        SetRandomSeed(after);
    }
}

// ---------------------------------------------------------------------------------------------
// The buffer ring

class BufferRingTest : public zorel::test::GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        for (SVertexBufferSet& set : sets_) {
            set.streamCount = 2;
            for (std::uint32_t i = 0; i < 2; ++i) {
                set.streams[i] = device_->CreateVertexStream(nullptr, 4096, vhgl::kStreamKindDynamic);
                ASSERT_NE(set.streams[i], nullptr);
            }
        }
        // The ring only points at the fixture's sets; the streams in them are released in
        // TearDown. It starts on set 0 with set 1 to follow.
        ring_.sets = sets_;
        ring_.setCount = 3;
        ring_.current = 0;
        ring_.next = 1;
    }
    void TearDown() override {
        for (SVertexBufferSet& set : sets_) {
            for (std::uint32_t i = 0; i < set.streamCount; ++i) {
                // SetUp can stop at a failed ASSERT and leave later streams null. A set that a
                // test leaves locked still has its write pointers and is unlocked before its
                // streams are released.
                if (set.streams[i] == nullptr) continue;
                if (set.writes[i] != nullptr) (void)set.streams[i]->Unlock();
                set.streams[i]->Release();
            }
        }
        GraphicsDeviceTest::TearDown();
    }

    SVertexBufferSet sets_[3];
    SVertexBufferRing ring_;
};

TEST_F(BufferRingTest, TheRingTurnsAndWrapsAfterTheLastSet) {
    // Pairs of current and next, starting from {0, 1}. Next is always one ahead modulo 3, so it
    // wraps to 0 one turn before current does.
    const std::uint32_t expected[][2] = {{1, 2}, {2, 0}, {0, 1}, {1, 2}};
    for (const auto& step : expected) {
        RotateBufferRing(&ring_);
        EXPECT_EQ(ring_.current, step[0]);
        EXPECT_EQ(ring_.next, step[1]);
    }
    for (const SVertexBufferSet& set : sets_) {
        EXPECT_EQ(set.writes[0], nullptr) << "nothing is locked without lockable buffers";
    }
}

TEST_F(BufferRingTest, APendingSwapUnlocksTheOldSetAndLocksTheNewOne) {
    ring_.lockable = true;
    RotateBufferRing(&ring_);
    EXPECT_EQ(sets_[1].writes[0], nullptr) << "no swap pending: no lock";

    // Set 1 was never locked, so this turn has nothing to unlock and must cope with null write
    // pointers while it locks both streams of set 2.
    ring_.swapPending = true;
    RotateBufferRing(&ring_);
    EXPECT_FALSE(ring_.swapPending);
    EXPECT_EQ(ring_.current, 2u);
    EXPECT_NE(sets_[2].writes[0], nullptr);
    EXPECT_NE(sets_[2].writes[1], nullptr);

    // The turn cleared the flag, so it has to be raised again for each swap. This time the ring
    // also wraps, from set 2 to set 0.
    ring_.swapPending = true;
    RotateBufferRing(&ring_);
    EXPECT_EQ(sets_[2].writes[0], nullptr) << "the old set is unlocked";
    EXPECT_EQ(sets_[2].writes[1], nullptr);
    EXPECT_NE(sets_[0].writes[0], nullptr);
    EXPECT_EQ(CallCount(zorel::test::hl::CallKind::SetStreamSource), 0u) << "turning binds nothing";
}

// ---------------------------------------------------------------------------------------------
// Oriented boxes

TEST(OrientedBoxes, BoxesGoIntoTheListUntilItIsFull) {
    SOrientedBoxEntry entries[2];
    // A leftover value, so that the check for 0 below proves that adding a box resets the flags.
    entries[0].flags = 0xFF;
    SOrientedBoxList list{entries, 2, 0};

    SBoundingBox plain;
    plain.min = S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    plain.max = S_VECTOR4{2.0f, 4.0f, 6.0f, 1.0f};
    ASSERT_TRUE(AddBoundingBox(&list, plain));
    EXPECT_EQ(list.count, 1u);
    EXPECT_EQ(entries[0].flags, 0u);
    // Rows 0 to 2 hold the half extents along the axes and row 3 the centre. For a box from (0, 0,
    // 0) to (2, 4, 6) both come out as (1, 2, 3).
    S_MATRIX expected{};
    expected.m[0][0] = 1.0f;
    expected.m[1][1] = 2.0f;
    expected.m[2][2] = 3.0f;
    expected.m[3][0] = 1.0f;
    expected.m[3][1] = 2.0f;
    expected.m[3][2] = 3.0f;
    expected.m[3][3] = 1.0f;
    ExpectNear(entries[0].box, expected);

    // A quarter turn about y and a move: the axes are the orientation's rows, the centre is placed.
    S_MATRIX turn = vhgl::MatrixRotationAxis({0.0f, 1.0f, 0.0f}, 1.5707964f);
    turn.m[3][0] = 100.0f;
    turn.m[3][2] = 200.0f;
    SBoundingBox turned = plain;
    turned.orientation = &turn;
    ASSERT_TRUE(AddBoundingBox(&list, turned));
    const S_MATRIX& box = entries[1].box;
    // Each axis is a row of the orientation scaled by the half extent on that side: 1 for x and 3
    // for z.
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(box.m[0][c], turn.m[0][c] * 1.0f, 1e-5f);
        EXPECT_NEAR(box.m[2][c], turn.m[2][c] * 3.0f, 1e-5f);
    }
    // The box's own centre (1, 2, 3) is first turned and then moved by (100, 0, 200), so the
    // orientation's translation alone would not be the right place.
    const S_VECTOR4 centre = vhgl::Vec4Transform(S_VECTOR4{1.0f, 2.0f, 3.0f, 1.0f}, turn);
    EXPECT_NEAR(box.m[3][0], centre.x, 1e-4f);
    EXPECT_NEAR(box.m[3][1], centre.y, 1e-4f);
    EXPECT_NEAR(box.m[3][2], centre.z, 1e-4f);

    // A full list refuses the box and keeps its count at 2, so nothing is written past the two
    // entries.
    EXPECT_FALSE(AddBoundingBox(&list, plain)) << "full";
    EXPECT_EQ(list.count, 2u);
}

}  // namespace
