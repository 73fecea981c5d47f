// The match clock and the participant's gauges.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/scene/camera.h"
#include "events/match/match_effects.h"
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

// A screen effect's point seen through the layer lens (15 degrees, near 8, far 10000) of the
// frame's camera, wherever that camera stands, looks and rolls, is x / 0.0365 pixels right of and
// y / 0.0365 pixels above the screen's centre, and the effect faces the eye.
TEST(MatchScreenEffectTest, APointInScreenUnitsShowsThereThroughTheLayerLensOfAnyCamera) {
    struct Case {
        const char* what;
        vhgl::S_VECTOR4 eye;
        vhgl::S_VECTOR4 target;
        float roll;
        int width;
        int height;
    };
    const Case cameras[] = {
        {"down the z axis", {0, 0, -100, 1}, {0, 0, 0, 1}, 0.0f, 1280, 720},
        {"the duel's view from above and aside", {275120, 180, 274650, 1}, {275000, 60, 275000, 1}, 0.0f, 1280, 720},
        {"rolled", {10, 40, 10, 1}, {-30, 20, 90, 1}, 0.3f, 1280, 720},
        {"a taller screen", {0, 50, -200, 1}, {0, 0, 0, 1}, 0.0f, 1920, 1080},
    };
    const float points[][2] = {{0.0f, 0.0f}, {-10.75f, 9.9f}, {12.0f, -7.5f}, {20.0f, 11.0f}};
    for (const Case& c : cameras) {
        vhgl::CCamera frame;
        frame.SetLookAt(c.eye, c.target, {0, 1, 0, 0}, c.roll, 0.7f, 1.0f, 5000.0f,
                        static_cast<float>(c.width) / static_cast<float>(c.height), 1.0f);
        vhgl::CCamera lens(frame);
        lens.SetClipPlanes(8.0f, 10000.0f);
        lens.SetFieldOfView(0.2617994f);
        (void)lens.UpdateMatrices(true, true);
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << p[0] << ", " << p[1]);
            const vhgl::S_MATRIX m = MatchScreenEffectMatrix(frame, c.height, p[0], p[1]);
            float clip[4] = {};
            for (int j = 0; j < 4; ++j) {
                clip[j] = m.m[3][0] * lens.viewProjection.m[0][j] + m.m[3][1] * lens.viewProjection.m[1][j] +
                          m.m[3][2] * lens.viewProjection.m[2][j] + lens.viewProjection.m[3][j];
            }
            ASSERT_GT(clip[3], 8.0f) << "before the eye, past the near clip";
            const float px = clip[0] / clip[3] * static_cast<float>(c.width) * 0.5f;
            const float py = clip[1] / clip[3] * static_cast<float>(c.height) * 0.5f;
            // Within a pixel and a half: 275000 units from the origin a float's step is 0.03 units.
            EXPECT_NEAR(px, p[0] / 0.0365f, 1.5f);
            EXPECT_NEAR(py, p[1] / 0.0365f, 1.5f);
            // The effect's z axis points back at the eye.
            const float back[3] = {c.eye.x - m.m[3][0], c.eye.y - m.m[3][1], c.eye.z - m.m[3][2]};
            const float along = back[0] * m.m[2][0] + back[1] * m.m[2][1] + back[2] * m.m[2][2];
            EXPECT_GT(along, 0.99f * std::sqrt(back[0] * back[0] + back[1] * back[1] + back[2] * back[2]) *
                                 (p[0] == 0.0f && p[1] == 0.0f ? 1.0f : 0.9f));
        }
    }
}

}  // namespace
