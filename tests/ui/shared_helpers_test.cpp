// The small shared helpers: the angle wrap and heading at their edges, the rotation matrix, the
// system message table and the record defaults.
#include "ui/instances/shared_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Compares small free functions with worked values: angles in radians, a matrix held as 16 floats,
// message lookups by id and the starting values of two records. The tests share only this
// constant. Output objects are reused or filled with junk before a call where a skipped write
// would otherwise go unseen.
constexpr float kPi = 3.1415927f;

TEST(SharedHelpers, AnglesWrapIntoTheHalfOpenTurn) {
    struct Case {
        float in;
        float out;
    };
    // Pi itself wraps to -pi, so the range is [-pi, pi). 10 needs two whole turns taken off,
    // giving about -2.566.
    const Case cases[] = {{kPi, -kPi}, {-kPi, -kPi}, {10.0f, 10.0f - 2 * 6.2831855f}, {0.5f, 0.5f}, {-7.0f, -7.0f + 6.2831855f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(WrapAngle(c.in), c.out) << c.in;
    EXPECT_NEAR(WrapAngle(10.0f), -2.566f, 1e-3f);
    EXPECT_EQ(AbsF(-2.5f), 2.5f);
}

TEST(SharedHelpers, TheHeadingBetweenTwoPoints) {
    struct Case {
        SPoint3 to;
        float yaw;
    };
    // Height plays no part: a point straight above gives 0. Yaw is 0 along +z and grows towards
    // +x, and straight back gives -pi, not pi, as in the wrap above.
    const Case cases[] = {{{0, 5, 0}, 0.0f}, {{1, 0, 0}, kPi / 2}, {{0, 0, -1}, -kPi}, {{0, 0, 1}, 0.0f}, {{-1, 0, 0}, -kPi / 2}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GetYawBetween({0, 0, 0}, c.to), c.yaw) << c.to.x << " " << c.to.z;
}

TEST(SharedHelpers, RotationAboutZ) {
    std::array<float, 16> m{};
    MakeRotationZ(m, kPi / 2);
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[1], 1.0f, 1e-6f);
    EXPECT_NEAR(m[4], -1.0f, 1e-6f);
    EXPECT_EQ(m[10], 1.0f);
    EXPECT_EQ(m[15], 1.0f);
    // The same matrix is used again, so the sine of 1 left in m[1] must be overwritten.
    MakeRotationZ(m, 0.0f);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[1], 0.0f);
}

TEST(SharedHelpers, SystemMessagesAndRecordDefaults) {
    // Ids outside the table give an empty string, not null.
    EXPECT_STREQ(GetSystemMessage(400), "");
    EXPECT_STREQ(GetSystemMessage(-1), "");
    EXPECT_STREQ(GetSystemMessage(4), "") << "a slot without a text";
    EXPECT_NE(std::strchr(GetSystemMessage(2), '\n'), nullptr) << "the quit question has two lines";
    for (int id : {3, 65, 68, 69, 70, 71}) EXPECT_GT(std::strlen(GetSystemMessage(id)), 0u) << id;

    const SIntimacyChange change;
    EXPECT_EQ(change.officer, nullptr);
    EXPECT_EQ(change.flagA, 1);
    EXPECT_EQ(change.valueB, 3);
    EXPECT_EQ(change.flagB, 1);

    SEventSlotRecord slot;
    // The 9s expose a word the init fails to set, since words 1 and 2 must become -1 and the
    // others 0.
    slot.words.fill(9);
    InitEventSlotRecord(&slot);
    EXPECT_EQ(slot.words, (std::array<std::int32_t, 11>{0, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Passes if the call returns: null has to be accepted.
    InitEventSlotRecord(nullptr);
}

}  // namespace
