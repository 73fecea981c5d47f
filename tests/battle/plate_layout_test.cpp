// The unit-plate layout of the battle display setting: the camera's cut-off, the deployment's
// side, the aimed tactic's range, plates pushed apart, the slide of a jumping plate, the end of a
// speech line and the style switch.
#include "battle/screen/war_view_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/screen/field_plate_manager.h"
#include "battle/war_field.h"
#include "tests/battle/plate_fixture.h"

namespace zorel::test {
namespace {

// Checks how unit plates are placed on the screen and which units get one. The first tests call
// the placement functions on hand-made plates and need no battle field: overlapping plates are
// pushed apart, and a plate that jumps slides to its new place over several frames. The
// PlateLayoutOnField tests put real units on the field and ask the view settings for candidates,
// which depend on camera distance, deployment side and the aimed tactic. The last two follow state
// held outside the settings, a unit's speech and the style of the field's plates.
TEST(PlateLayout, PlatesAtOneDistanceGoSideBySideAndAFarOneAboveANearOne) {
    // The distances 10000 and 10500 differ but still count as one distance, so the plates part
    // sideways. The 5000 and 9000 of the second pair are far enough apart to stack them by depth.
    SPlacedPlate same[2] = {{nullptr, {120.0f, 0.0f, 0.5f, 1.0f}, {110.0f, 100.0f, 0.5f, 1.0f}, 10000.0f},
                            {nullptr, {100.0f, 0.0f, 0.5f, 1.0f}, {100.0f, 100.0f, 0.5f, 1.0f}, 10500.0f}};
    EXPECT_GE(SeparateOverlappingPlates(same, 2), 1);
    EXPECT_LT(same[1].position[0], same[0].position[0]) << "ordered as their anchors: the left anchor's plate left";
    EXPECT_GT(same[0].position[0] - same[1].position[0], kPlateBox) << "no longer overlapping";
    EXPECT_FLOAT_EQ(same[0].position[1], 100.0f);

    SPlacedPlate depth[2] = {{nullptr, {100.0f, 0.0f, 0.5f, 1.0f}, {100.0f, 100.0f, 0.5f, 1.0f}, 5000.0f},
                             {nullptr, {100.0f, 0.0f, 0.5f, 1.0f}, {100.0f, 110.0f, 0.5f, 1.0f}, 9000.0f}};
    // 10 below: up by 23 to 87, still 13 from the near plate: up by 20 more.
    EXPECT_EQ(SeparateOverlappingPlates(depth, 2), 2);
    EXPECT_FLOAT_EQ(depth[1].position[1], 67.0f) << "the far plate moves above";
    EXPECT_FLOAT_EQ(depth[0].position[1], 100.0f);
}

TEST(PlateLayout, ThePushesOfAFrameStopAfterTheLimit) {
    SPlacedPlate crowd[20];
    for (SPlacedPlate& p : crowd) p = {nullptr, {100.0f, 100.0f, 0.5f, 1.0f}, {100.0f, 100.0f, 0.5f, 1.0f}, 10000.0f};
    // Twenty plates on one spot cannot be parted within the limit. The returned count includes the
    // push that passes it, so a result can be one above kPlatePushLimit.
    EXPECT_EQ(SeparateOverlappingPlates(crowd, 20), kPlatePushLimit + 1);
}

TEST(PlateLayout, AJumpingPlateSlidesThirtyAFrameCarriedWithTheCamera) {
    std::array<float, 2> at = {100.0f, 100.0f};
    for (int frame = 1; frame <= 3; ++frame) {
        // Each result is fed back as the next frame's start, giving x = 130, 160 and 190 on the
        // way to 400. The two middle arguments are the unit's screen position before and after;
        // equal values mean a still camera.
        at = SmoothPlatePosition(at, {0.0f, 0.0f}, {0.0f, 0.0f}, {400.0f, 100.0f});
        EXPECT_FLOAT_EQ(at[0], 100.0f + 30.0f * static_cast<float>(frame));
    }
    // The camera moved the unit 50 right on the screen: the plate moves with it, then 30 more.
    const std::array<float, 2> carried = SmoothPlatePosition({100.0f, 100.0f}, {0.0f, 0.0f}, {50.0f, 0.0f}, {400.0f, 100.0f});
    EXPECT_FLOAT_EQ(carried[0], 180.0f);
    const std::array<float, 2> near = SmoothPlatePosition({100.0f, 100.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {110.0f, 120.0f});
    EXPECT_FLOAT_EQ(near[0], 110.0f) << "within 30 the new position is taken";
}

class PlateLayoutOnField : public PlateFieldTest {
protected:
    // Only the first n entries of the fixed array are filled. Their order is kept, so the
    // comparisons below check the order of the units as well as their presence.
    std::vector<CWarUnit*> Candidates(CWarViewSettings& settings) {
        std::array<SPlateCandidate, kPlateCandidates> found{};
        const int n = settings.CollectPlateCandidates(found);
        std::vector<CWarUnit*> units;
        for (int i = 0; i < n; ++i) units.push_back(found[static_cast<std::size_t>(i)].unit);
        return units;
    }
    CWarViewSettings settings_;
};

TEST_F(PlateLayoutOnField, TheCameraFarFromItsTargetLeavesNoPlates) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    settings_.cameraDistance = 29999.0f;
    EXPECT_EQ(Candidates(settings_), std::vector<CWarUnit*>{&a});
    // At exactly the cut-off the plates are already gone; the 29999 above still shows them.
    settings_.cameraDistance = kPlateCameraCutoff;
    EXPECT_TRUE(Candidates(settings_).empty());
}

TEST_F(PlateLayoutOnField, DeploymentShowsThePlayersSideOnly) {
    world_.SetPlayer(W::kCao);
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& b = Unit(1, W::kLiu, 1, 12000.0f, 10000.0f);
    Root().deployPhase = 1;
    EXPECT_EQ(Candidates(settings_), std::vector<CWarUnit*>{&a}) << "the player's unit on side 0";
    // With the sides swapped the same unit must remain, which shows that the side is taken from
    // the player's own unit and is not fixed at 0.
    a.side = 1;
    b.side = 0;
    EXPECT_EQ(Candidates(settings_), std::vector<CWarUnit*>{&a}) << "the player's unit on side 1";
    world_.SetPlayer(W::kXun);
    EXPECT_EQ(Candidates(settings_), (std::vector<CWarUnit*>{&a, &b})) << "no player unit: every unit";
    Root().deployPhase = 0;
    world_.SetPlayer(W::kCao);
    EXPECT_EQ(Candidates(settings_), (std::vector<CWarUnit*>{&a, &b})) << "outside the deployment every unit";
}

TEST_F(PlateLayoutOnField, AnAimedTacticDropsUnitsOutOfRangeButKeepsItsUserAndBondedUnits) {
    CWarUnit& actor = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarUnit& inside = Unit(1, W::kLiu, 1, 10800.0f, 10000.0f);
    CWarUnit& outside = Unit(2, W::kDian, 1, 10801.0f, 10000.0f);
    CWarUnit& bonded = Unit(3, W::kXiahou, 1, 40000.0f, 10000.0f);
    bonded.assistMarked = 1;
    // The range of 800 is inclusive: the unit at 10800 is exactly 800 from the actor and passes,
    // the one at 10801 fails. The bonded unit stands 30000 away and passes through assistMarked
    // alone.
    const SPlateTacticFilter filter{&actor, 0, 800.0f};
    EXPECT_TRUE(PassesPlateTacticFilter(filter, &actor));
    EXPECT_TRUE(PassesPlateTacticFilter(filter, &inside));
    EXPECT_FALSE(PassesPlateTacticFilter(filter, &outside));
    EXPECT_TRUE(PassesPlateTacticFilter(filter, &bonded));
    EXPECT_TRUE(PassesPlateTacticFilter(SPlateTacticFilter{}, &outside)) << "no tactic aimed";
}

TEST_F(PlateLayoutOnField, ASpeechEndsAfterItsFrames) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    ASSERT_TRUE(a.SetSpeechText("\xA4\x40\xA4\x41", 0, 0));
    const int frames = a.speechDuration;
    ASSERT_GT(frames, 0);
    // Stops one frame short of the duration that SetSpeechText chose, calling the end check after
    // each step as well, so a line cleared a frame too early would be caught.
    for (int f = 0; f < frames - 1; ++f) {
        a.StepSpeech(1);
        CWarViewSettings::EndFinishedSpeech(Root().units);
    }
    EXPECT_NE(a.speechText[0], '\0') << "one frame left";
    a.StepSpeech(1);
    CWarViewSettings::EndFinishedSpeech(Root().units);
    EXPECT_EQ(a.speechText[0], '\0');
    EXPECT_EQ(a.speechDuration, 0);
}

TEST_F(PlateLayoutOnField, TheStyleSwitchReachesEveryUnitPlate) {
    CWarViewSettings settings;
    // The plates must be set up before the switch, which writes the style into each of them. A new
    // settings object starts with style 1, so the first toggle gives 0.
    Root().plates.SetUp(true);
    settings.TogglePlates();
    EXPECT_EQ(settings.plateStyle, 0);
    for (const CBattleButaiInfoPlateWin& p : Root().plates.unitPlates) EXPECT_EQ(p.fullStyle, 0);
    settings.TogglePlates();
    for (const CBattleButaiInfoPlateWin& p : Root().plates.unitPlates) EXPECT_EQ(p.fullStyle, 1);
    // The checks above use EXPECT, which carries on after a failure, so this release is still
    // reached; an ASSERT would return from the test before it.
    Root().plates.TearDown();
}

}  // namespace
}  // namespace zorel::test
