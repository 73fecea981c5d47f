// The figures' rotation maths and their fixed lists.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "battle/figures/figure_lists.h"
#include "battle/figures/figure_math.h"
#include "engine/system/matrix.h"
#include "engine/system/rotation.h"

namespace zorel::test {
namespace {

// Checks the figures' angle, matrix and quaternion conversions against each other, then the
// fixed-capacity pointer list and the segmented record buffer. The rotation tests mostly go round
// trip: angles become a matrix, the matrix becomes angles, and the rebuilt matrix is compared with
// the first through one shared helper. The container tests call a list or buffer step by step and
// check its contents after each, so their statements depend on the order in which they stand.
constexpr float kFigureMathTestHalfPi = std::numbers::pi_v<float> / 2.0f;

// Compares all sixteen elements, so the translation row counts as well as the rotation. The
// tolerance is absolute.
void ExpectSameFigureRotation(const vhgl::S_MATRIX& a, const vhgl::S_MATRIX& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 2e-4f) << r << "," << c;
}

TEST(FigureMathTest, MatrixToAnglesInvertsAnglesToMatrix) {
    // The fixed seed gives the same angles on every run with the same library, so a traced index
    // leads back to the same case.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
    // Pitch stays inside a quarter turn (about 1.5708). Beyond it another angle triple describes
    // the same rotation, and the direct comparison of y below would no longer hold.
    std::uniform_real_distribution<float> pitch(-1.5f, 1.5f);
    for (int i = 0; i < 200; ++i) {
        const vhgl::S_VECTOR4 angles{angle(random), pitch(random), angle(random), 0.0f};
        const vhgl::S_MATRIX m = AnglesToMatrix(angles, {1, 2, 3, 1});
        const vhgl::S_VECTOR4 back = MatrixToAngles(m);
        SCOPED_TRACE(i);
        ExpectSameFigureRotation(AnglesToMatrix(back, {1, 2, 3, 1}), m);
        EXPECT_NEAR(back.y, angles.y, 1e-3f);
    }
    // A turn about y alone comes back as it went.
    const vhgl::S_VECTOR4 yaw = MatrixToAngles(AnglesToMatrix({0, 0.75f, 0, 0}, {0, 0, 0, 1}));
    EXPECT_NEAR(yaw.x, 0.0f, 1e-5f);
    EXPECT_NEAR(yaw.y, 0.75f, 1e-5f);
    EXPECT_NEAR(yaw.z, 0.0f, 1e-5f);
}

TEST(FigureMathTest, AVerticalAxisLocksToAQuarterTurn) {
    // At a quarter turn about y, the x and z turns act about the same line, so only their
    // combination can be recovered. The expected answer puts it all in x and leaves z at 0; x
    // itself is checked through the rebuilt matrix.
    for (float y : {kFigureMathTestHalfPi, -kFigureMathTestHalfPi}) {
        const vhgl::S_MATRIX m = AnglesToMatrix({0.4f, y, 0.0f, 0.0f}, {0, 0, 0, 1});
        const vhgl::S_VECTOR4 back = MatrixToAngles(m);
        EXPECT_FLOAT_EQ(back.y, y);
        EXPECT_FLOAT_EQ(back.z, 0.0f);
        ExpectSameFigureRotation(AnglesToMatrix(back, {0, 0, 0, 1}), m);
    }
}

TEST(FigureMathTest, QuaternionsAndZTurnsBecomeMatrices) {
    vhgl::S_MATRIX m{};
    vhgl::QuaternionToMatrix(m, {0, 0, 0, 1});
    ExpectSameFigureRotation(m, vhgl::MatrixIdentity());
    // A quaternion holds the half angle, so the sine and cosine of 0.25 match the 0.5 turn about z
    // below.
    const float s = std::sin(0.25f);
    vhgl::QuaternionToMatrix(m, {0, 0, s, std::cos(0.25f)});
    vhgl::S_MATRIX turned{};
    vhgl::RotateMatrixZ(turned, vhgl::MatrixIdentity(), 0.5f);
    ExpectSameFigureRotation(turned, m);
    vhgl::S_MATRIX t = vhgl::MatrixIdentity();
    t.m[3][0] = 10.0f;
    // Source and destination are the same matrix, so the turn must work in place. It also carries
    // the translation round: (10, 0) becomes (0, 10).
    vhgl::RotateMatrixZ(t, t, kFigureMathTestHalfPi);
    EXPECT_NEAR(t.m[3][0], 0.0f, 1e-5f);
    EXPECT_NEAR(t.m[3][1], 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(t.m[3][3], 1.0f);
}

TEST(FigureMathTest, PointerListsKeepTheirEntriesAtTheFront) {
    int items[6] = {};
    SFigurePointerList<int, 4> list;
    list.Clear();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(list.Add(&items[i]));
    EXPECT_FALSE(list.Add(&items[4])) << "a full list ignores an add";
    EXPECT_EQ(list.CountLeading(), 4);
    EXPECT_EQ(list.entries[4], nullptr) << "the closing entry stays empty";
    // Removal closes the gap and keeps the order: items 0, 1, 2, 3 become 1, 2, 3 and an empty
    // entry.
    EXPECT_TRUE(list.Remove(&items[0]));
    EXPECT_EQ(list.At(0), &items[1]);
    EXPECT_EQ(list.At(1), &items[2]);
    EXPECT_EQ(list.At(2), &items[3]);
    EXPECT_EQ(list.At(3), nullptr);
    // With the cursor, additions resume where the last one went.
    list.StartAppending();
    // Four adds succeed from here in a list of four, which held three items before, so starting to
    // append must also have emptied it.
    EXPECT_TRUE(list.Add(&items[0]));
    EXPECT_TRUE(list.Add(&items[1]));
    EXPECT_EQ(list.cursor, 2);
    list.cursor = 0;
    EXPECT_TRUE(list.Add(&items[2])) << "a taken entry under the cursor sends the item to the first free one";
    EXPECT_EQ(list.At(2), &items[2]);
    // The cursor ends one past the entry really used: entries 0 and 1 were taken, the item went to
    // 2, so it stands at 3.
    EXPECT_EQ(list.cursor, 3);
    EXPECT_TRUE(list.Add(&items[3]));
    EXPECT_FALSE(list.Add(&items[4]));
    // A clear empties what both ways of adding filled.
    list.Clear();
    for (const int* e : list.entries) EXPECT_EQ(e, nullptr);
    EXPECT_TRUE(list.Add(&items[5]));
    EXPECT_EQ(list.At(0), &items[5]);
    EXPECT_EQ(list.At(1), nullptr);
}

// Taking items out anywhere and adding others keeps the list closed up at the front, each new
// item in the first free entry.
TEST(FigureMathTest, PointerListsCloseUpAfterRemovalsAnywhere) {
    int items[10] = {};
    SFigurePointerList<int, 8> list;
    list.Clear();
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(list.Add(&items[i]));
    struct Step {
        const char* what;
        bool add;
        int item;
        bool done;
        std::vector<int> after;
    };
    // The steps run on one list, so each row starts from the contents the row before it left;
    // reordering or dropping a row invalidates those after it.
    const Step steps[] = {
        {"one from the middle", false, 2, true, {0, 1, 3, 4, 5}},
        {"the last one", false, 5, true, {0, 1, 3, 4}},
        {"an item after them", true, 6, true, {0, 1, 3, 4, 6}},
        {"the first one", false, 0, true, {1, 3, 4, 6}},
        {"one no longer there", false, 0, false, {1, 3, 4, 6}},
        {"one never there", false, 9, false, {1, 3, 4, 6}},
        {"another after them", true, 7, true, {1, 3, 4, 6, 7}},
        {"two in the middle, the first", false, 3, true, {1, 4, 6, 7}},
        {"two in the middle, the second", false, 4, true, {1, 6, 7}},
        {"to the end", true, 8, true, {1, 6, 7, 8}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.add ? list.Add(&items[s.item]) : list.Remove(&items[s.item]), s.done);
        ASSERT_EQ(list.CountLeading(), static_cast<int>(s.after.size()));
        for (std::size_t i = 0; i < s.after.size(); ++i) EXPECT_EQ(list.At(static_cast<int>(i)), &items[s.after[i]]) << i;
        EXPECT_EQ(list.At(static_cast<int>(s.after.size())), nullptr);
    }
    // Full, emptied from the front, filled again from the front.
    for (int i : {0, 2, 3, 4}) ASSERT_TRUE(list.Add(&items[i]));
    EXPECT_FALSE(list.Add(&items[5]));
    // Items leave in the order they stand in the list, so each removal takes the front entry and
    // shifts all the rest.
    for (int i : {1, 6, 7, 8, 0, 2, 3, 4}) ASSERT_TRUE(list.Remove(&items[i])) << i;
    EXPECT_EQ(list.CountLeading(), 0);
    ASSERT_TRUE(list.Add(&items[9]));
    EXPECT_EQ(list.At(0), &items[9]);
}

TEST(FigureMathTest, SegmentLayoutsCutAtTheCapacity) {
    struct Case {
        const char* name;
        std::vector<int> sizes;
        bool ok;
        std::vector<int> starts, cut;
    };
    // The capacity is 10. With sizes 6, 6, 2 the second segment starts at 6 and keeps 4, and the
    // third gets nothing. The last row totals only 9 and keeps its sizes, yet still reports false
    // because an empty segment precedes filled ones.
    const Case cases[] = {
        {"fits", {3, 4, 2}, true, {0, 3, 7}, {3, 4, 2}},
        {"the second is cut", {6, 6, 2}, false, {0, 6, 10}, {6, 4, 0}},
        {"the first exceeds it", {12, 3}, false, {0, 10}, {10, 0}},
        {"an empty segment before others", {3, 0, 2, 4}, false, {0, 3, 3, 5}, {3, 0, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SFigureSegmentBuffer<int> buffer;
        buffer.Reset(10, static_cast<int>(c.sizes.size()));
        // The sizes go in after the reset and before the layout, which shortens them in place.
        buffer.sizes = c.sizes;
        EXPECT_EQ(buffer.LayoutSegments(), c.ok);
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(buffer.sizes[i], c.cut[i]) << i;
            // The start of an empty segment is deliberately left unchecked, so the values listed
            // for those are not a promise.
            if (buffer.sizes[i] > 0) {
                EXPECT_EQ(buffer.starts[i], c.starts[i]) << i;
            }
        }
    }
    SFigureSegmentBuffer<int> buffer;
    buffer.Reset(4, 2);
    // Segment 0 covers record 0 and segment 1 covers records 1 to 3. The clamped append therefore
    // lands behind the 7, at record 2.
    buffer.sizes = {1, 3};
    ASSERT_TRUE(buffer.LayoutSegments());
    EXPECT_TRUE(buffer.AppendRecord(0, 5));
    EXPECT_FALSE(buffer.AppendRecord(0, 6)) << "the segment is full";
    EXPECT_TRUE(buffer.AppendRecord(1, 7));
    EXPECT_TRUE(buffer.AppendRecord(9, 8)) << "an index past the segments is clamped to the last";
    EXPECT_EQ(buffer.records[0], 5);
    EXPECT_EQ(buffer.records[1], 7);
    EXPECT_EQ(buffer.records[2], 8);
}

}  // namespace
}  // namespace zorel::test
