// The match clock and the participant's gauges.
#include <gtest/gtest.h>

#include <array>

#include "events/match/match_manager.h"

namespace {

class MatchManagerTest : public ::testing::Test {
protected:
    // The clock runs at full speed whatever an earlier case left (a timeline's slow motion).
    void SetUp() override {
        g_MatchTimeScale = 1.0f;
        g_MatchFrameRate = 1.0f;
        StartMatchTimeScaleRamp(0.0f, 0);
    }
    void TearDown() override {
        g_MatchTimeScale = 1.0f;
        g_MatchFrameRate = 1.0f;
        StartMatchTimeScaleRamp(0.0f, 0);
    }
};

TEST_F(MatchManagerTest, NoMatchRunning) {
    EXPECT_EQ(event_match::GetCurrentMatchManager(), nullptr);
    const std::array<float, 4> origin{0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(event_match::GetParticipantPosition(0), origin);
    EXPECT_EQ(event_match::GetParticipantPosition(1), origin);
    EXPECT_EQ(event_match::GetMatchReferencePosition(), origin);
    EXPECT_EQ(event_match::GetParticipantAngle(1), 0.0f);
    EXPECT_EQ(event_match::GetMatchReferenceAngle(), 0.0f);
}

TEST_F(MatchManagerTest, StepIsClampedToATenthAndFullSpeed) {
    const struct {
        float scale;
        float rate;
        float step;
    } cases[] = {{1.0f, 1.0f, 2.0f}, {0.05f, 1.0f, 0.2f}, {3.0f, 1.0f, 2.0f}, {0.5f, 0.7f, 0.7f}, {0.0f, 0.0f, 0.2f}};
    for (const auto& c : cases) {
        g_MatchTimeScale = c.scale;
        g_MatchFrameRate = c.rate;
        EXPECT_FLOAT_EQ(GetMatchStep(), c.step) << c.scale << " " << c.rate;
    }
    // A ramp of five units: twice the increment for two frames, once for the last.
    g_MatchTimeScale = 0.1f;
    g_MatchFrameRate = 1.0f;
    StartMatchTimeScaleRamp(0.1f, 5);
    for (const float expected : {0.3f, 0.5f, 0.6f, 0.6f}) {
        AdvanceMatchTimeScaleRamp();
        EXPECT_FLOAT_EQ(g_MatchTimeScale, expected);
    }
}

TEST_F(MatchManagerTest, GaugesFollowTheirValues) {
    event_match::CUnit unit;
    unit.Setup(2, 100, 0, 10, true);
    EXPECT_EQ(unit.roundValues, (std::array<int, 5>{-1, -1, -1, -1, -1}));
    // Up one every 15 frames; down at once.
    unit.SetSpiritTarget(5);
    std::array<int, 3> risen{};
    for (int frame = 1; frame <= 45; ++frame) {
        unit.Update();
        if (frame % 15 == 0) {
            risen[static_cast<std::size_t>(frame / 15 - 1)] = unit.spiritShown;
        } else if (frame % 15 == 14) {
            EXPECT_EQ(unit.spiritShown, 2 + frame / 15) << frame;
        }
    }
    EXPECT_EQ(risen, (std::array<int, 3>{3, 4, 5}));
    unit.SetSpiritTarget(1);
    unit.Update();
    EXPECT_EQ(unit.spiritShown, 1);
    // Losing 50 of 100: the gauge takes 50 frames to fall to a half.
    unit.LowerPoints(50);
    for (int frame = 1; frame < 50; ++frame) unit.Update();
    EXPECT_GT(unit.pointsGauge, 0.5f);
    unit.Update();
    unit.Update();
    EXPECT_FLOAT_EQ(unit.pointsGauge, 0.5f);
    unit.LowerPoints(80);
    EXPECT_EQ(unit.points, 0);
    EXPECT_FLOAT_EQ(unit.clock, 2.0f * (45 + 1 + 51));
}

TEST_F(MatchManagerTest, AParticipantsEffectsEndWithItsFigureAndItsRelease) {
    event_match::CUnit unit;
    unit.Setup(2, 100, 0, 10, true);
    unit.figure = 4;
    const vhgl::S_VECTOR4 at{0.0f, 0.0f, 0.0f, 1.0f};
    const vhgl::S_VECTOR4 ahead{0.0f, 0.0f, 1.0f, 1.0f};
    EXPECT_EQ(StartAttachedEffect(unit.effects, 196, 4, 1, at, ahead, false), 0);
    EXPECT_EQ(StartAttachedEffect(unit.effects, 197, -1, -1, at, ahead, true), 1);
    unit.StopFigureEffects();
    EXPECT_EQ(unit.effects[0].kind, -1);
    EXPECT_EQ(unit.effects[1].kind, 197) << "not bound to the figure";
    unit.Update();
    unit.Release();
    EXPECT_EQ(unit.effects[1].kind, -1);
}

}  // namespace
