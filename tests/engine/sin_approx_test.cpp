// The fast sine and the finiteness test of positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/system/matrix.h"

namespace {

TEST(SinApprox, ExactAtZeroAndCloseOverSeveralTurns) {
    EXPECT_EQ(vhgl::SinApprox(0.0f), 0.0f);
    EXPECT_NEAR(vhgl::SinApprox(-1.5707964f), -1.0f, 1e-4f);
    constexpr float kFourPi = 4.0f * 3.1415927f;
    for (float a = -kFourPi; a <= kFourPi; a += 0.001f) ASSERT_NEAR(vhgl::SinApprox(a), std::sin(a), 1e-3f) << a;
    // Whole turns come off first.
    EXPECT_NEAR(vhgl::SinApprox(1.0f + 3.0f * 6.2831855f), vhgl::SinApprox(1.0f), 1e-5f);
    // Far angles and the non-finite ones end (the turn-by-turn reduction alone would not).
    EXPECT_TRUE(std::isfinite(vhgl::SinApprox(1.0e30f)));
    EXPECT_TRUE(std::isnan(vhgl::SinApprox(std::numeric_limits<float>::infinity())));
    EXPECT_TRUE(std::isnan(vhgl::SinApprox(std::numeric_limits<float>::quiet_NaN())));
}

TEST(IsFiniteVec4, AnyInfinityOrNanInAnyWord) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(vhgl::IsFiniteVec4({1.0f, -2.0f, 3.4e38f, 0.0f}));
    EXPECT_FALSE(vhgl::IsFiniteVec4({1.0f, 2.0f, 3.0f, nan}));
    EXPECT_FALSE(vhgl::IsFiniteVec4({-inf, 2.0f, 3.0f, 4.0f}));
    EXPECT_FALSE(vhgl::IsFiniteVec4({1.0f, nan, 3.0f, 4.0f}));
}

}  // namespace
