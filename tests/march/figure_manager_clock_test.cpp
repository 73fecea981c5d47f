// The figure clock: how the period follows the march ticks, how a frame's step is chosen by the
// game clock's speed, and how a march tick feeds the manager's update.
#include <gtest/gtest.h>

#include <cstdint>

#include "data/game.h"
#include "march/figures/gunzei_manager.h"
#include "march/figures/unit_manager_base.h"
#include "tests/support/manual_clock.h"

namespace {

// The clock alone, without formations behind it.
class FigureClock final : public CUnitManagerBase {
public:
    bool Update(std::uint32_t stepMs, vhgl::CCamera* /*camera*/) override { return StepClock(stepMs); }
    bool UpdateSeconds(float stepSeconds, vhgl::CCamera* camera) override {
        return Update(static_cast<std::uint32_t>(stepSeconds * 1000.0f), camera);
    }
    void OnMarchTick() override { tickPending = 1; }
    void CollectFormationBounds(SOrientedBoxList* /*list*/, int* /*counter*/) override {}
    CGunzeiFunc* PickArmy(int /*x*/, int /*y*/) override { return nullptr; }
};

TEST(FigureClockTest, StartsAndResetsToItsInitialValues) {
    FigureClock clock;
    EXPECT_EQ(clock.period, 100u);
    EXPECT_EQ(clock.remaining, 100u);
    EXPECT_EQ(clock.phase, 0u);
    for (const std::uint32_t step : clock.recentSteps) EXPECT_EQ(step, 100u);

    clock.tickPending = 1;
    (void)clock.StepClock(40);
    (void)clock.StepClock(7);
    ASSERT_TRUE(clock.Reset());
    EXPECT_EQ(clock.lastStep, 0u);
    EXPECT_EQ(clock.phase, 0u);
    EXPECT_EQ(clock.ringIndex, 0);
    EXPECT_EQ(clock.sinceTick, 100u);
    EXPECT_EQ(clock.period, 100u);
    EXPECT_EQ(clock.remaining, 100u);
    EXPECT_EQ(clock.tickPending, 0);
    EXPECT_EQ(clock.steppedSinceCamera, 0);
    for (const std::uint32_t step : clock.recentSteps) EXPECT_EQ(step, 100u);
}

// A pending tick: the new period is min(period + 8, (period + since tick) / 2), at least 1.
TEST(FigureClockTest, APendingTickSetsThePeriodByItsRule) {
    const struct {
        const char* name;
        std::uint32_t period;
        std::uint32_t sinceTick;
        std::uint32_t phase;
        std::uint32_t step;
        std::uint32_t wantPeriod;
        std::uint32_t wantPhase;
    } cases[] = {
        {"long hours grow the period by 8 only", 100, 5000, 30, 20, 108, 50},
        {"a step of 0 still takes the tick", 100, 100, 0, 0, 100, 0},
        {"short hours shrink it", 100, 0, 90, 10, 55, 45},
        {"never below 1", 1, 0, 0, 0, 1, 0},
        {"the phase wraps at the new period", 40, 300, 39, 30, 48, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FigureClock clock;
        clock.period = c.period;
        clock.sinceTick = c.sinceTick;
        clock.phase = c.phase;
        clock.tickPending = 1;
        EXPECT_TRUE(clock.StepClock(c.step));
        EXPECT_EQ(clock.period, c.wantPeriod);
        EXPECT_EQ(clock.phase, c.wantPhase);
        EXPECT_EQ(clock.remaining, c.wantPeriod - c.wantPhase);
        EXPECT_EQ(clock.sinceTick, 0u);
        EXPECT_EQ(clock.tickPending, 0);
        EXPECT_EQ(clock.steppedSinceCamera, 1);
        EXPECT_EQ(clock.lastStep, c.step);
    }
}

// Hour after hour of long frames the period climbs by 8 a tick; it never jumps.
TEST(FigureClockTest, ThePeriodClimbsAtMostEightATick) {
    FigureClock clock;
    std::uint32_t before = clock.period;
    for (int hour = 0; hour < 20; ++hour) {
        for (int frame = 0; frame < 30; ++frame) EXPECT_FALSE(clock.StepClock(50));
        EXPECT_EQ(clock.phase, clock.period) << "without a tick the phase stops at the period";
        clock.tickPending = 1;
        EXPECT_TRUE(clock.StepClock(50));
        EXPECT_LE(clock.period, before + 8);
        EXPECT_GE(clock.period, 1u);
        before = clock.period;
    }
    EXPECT_EQ(clock.period, 100u + 20u * 8u);
}

TEST(FigureClockTest, StepsGoIntoTheRingOfEight) {
    FigureClock clock;
    for (std::uint32_t s = 1; s <= 10; ++s) (void)clock.StepClock(s);
    EXPECT_EQ(clock.ringIndex, 10 % 8);
    EXPECT_EQ(clock.recentSteps[2], 10u);
    EXPECT_EQ(clock.recentSteps[1], 9u);
    EXPECT_EQ(clock.recentSteps[3], 3u);
    EXPECT_EQ(clock.sinceTick, 55u);
}

TEST(FigureClockTest, SecondsAreTruncatedToMilliseconds) {
    FigureClock clock;
    (void)clock.StepClockSeconds(0.0169f);
    EXPECT_EQ(clock.lastStep, 16u);
    (void)clock.UpdateSeconds(0.0999f, nullptr);
    EXPECT_EQ(clock.lastStep, 99u);
}

// The frame's step follows the game clock's speed; speeds above 2 count as 2.
TEST(FigureClockTest, TheFrameStepFollowsTheClockSpeed) {
    FigureClock clock;
    clock.remaining = 600;
    const struct {
        int speed;
        float want;
    } cases[] = {{0, 0.12f}, {1, 0.3f}, {2, 0.1f}, {5, 0.1f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(clock.FrameStepSeconds(c.speed), c.want) << "speed " << c.speed;
}

class FigureManagerTickTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGunzeiManager(); }
    void TearDown() override { ResetGunzeiManager(); }
};

// A march tick updates the manager at once with the mean of the last eight steps (1 when they sum
// to 15 or less); later steps of the same frame do no work until the camera update.
TEST_F(FigureManagerTickTest, AMarchTickStepsWithTheMeanOfTheRecentSteps) {
    CGunzeiManager& figures = GetGunzeiManager();
    // The frames of a second at 60 frames a second, measured on a clock of our own.
    zorel::test::ManualClock frameClock;
    std::int64_t last = frameClock.Counter();
    for (int frame = 0; frame < 8; ++frame) {
        frameClock.AdvanceMs(frame % 2 == 0 ? 16 : 17);
        const std::int64_t now = frameClock.Counter();
        const auto ms = static_cast<std::uint32_t>((now - last) * 1000 / frameClock.Frequency());
        last = now;
        EXPECT_FALSE(figures.Update(ms, nullptr));
    }
    figures.OnMarchTick();
    EXPECT_EQ(figures.lastStep, (4u * 16u + 4u * 17u) / 8u);
    EXPECT_EQ(figures.tickPending, 0) << "the tick's own update took it";
    EXPECT_EQ(figures.steppedSinceCamera, 1);

    EXPECT_FALSE(figures.Update(16, nullptr)) << "no second tick in the frame";
    figures.UpdateCamera(nullptr);
    EXPECT_EQ(figures.steppedSinceCamera, 0);

    for (std::uint32_t& step : figures.recentSteps) step = 1;
    figures.OnMarchTick();
    EXPECT_EQ(figures.lastStep, 1u) << "eight steps of 1 sum to 8: a step of 1";
}

}  // namespace
