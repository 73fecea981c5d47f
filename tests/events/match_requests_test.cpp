// The timed requests of a match fired through a timeline: the frame rate and the cross-fade, the
// camera moves and their target sides, sounds at the figures, the figures' motions and the effects
// in a participant's attachments.
#include "events/match/match_requests.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/shared_services.h"
#include "battle/figures/figure_action.h"
#include "battle/figures/unit_model_manager.h"
#include "events/match/match_camera.h"
#include "events/match/match_effects.h"
#include "events/match/match_manager.h"
#include "sound/sound_entry.h"
#include "tests/battle/figure_fixture.h"

namespace {

using namespace timing_data;

// Runs request objects against a rider and a mount figure, either through a timeline player's Step
// or directly with Execute and a context. What they did is read from where they leave it: the
// match frame rate, the shared cross-fade and camera, the sound log, the figures' action
// components and the attachments array. Much of that state outlives a case, so SetUp and TearDown
// reset it. The context's side decides whether a request meant for one side acts at all.
class MatchRequestsTest : public zorel::test::FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        g_MatchTimeScale = 1.0f;
        g_MatchFrameRate = 1.0f;
        GetMatchCrossFade() = SMatchCrossFade{};
        GetMatchCamera().Release();
        rider = 0;
        mount = 1;
        // The two figures stand at different x and z, 100 and 200 against 300 and 400, so a
        // position in the sound log tells which figure a sound was played at.
        ASSERT_NE(figures::CreateOneOnOneFigure(rider, 300, 300, vhgl::S_VECTOR4{100.0f, 0.0f, 200.0f, 1.0f}, 0.0f, 0, 0), nullptr);
        ASSERT_NE(figures::CreateOneOnOneFigure(mount, 378, 378, vhgl::S_VECTOR4{300.0f, 0.0f, 400.0f, 1.0f}, 0.0f, 0, 1), nullptr);
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        ReleaseAttachments(attachments.data(), attachments.size());
        GetMatchCamera().Release();
        g_MatchFrameRate = 1.0f;
        FigureFixture::TearDown();
    }
    // A player of the requests for a participant of the side.
    STimelinePlayer Player(std::span<const CRequestObject* const> requests, int side) {
        // The player's table is a span over this member and its context points into attachments,
        // so the returned player is valid only while the fixture lives. A second call overwrites
        // the timeline under an earlier player, which must not be stepped after that.
        timeline = STimeline{7, requests};
        STimelinePlayer p;
        p.table = std::span<const STimeline>(&timeline, 1);
        p.context = SRequestContext{side, 10, rider, mount, attachments.data(), attachments.size(), 3};
        p.Choose(7);
        return p;
    }
    SUnitEffectAttachments attachments{};
    STimeline timeline;
    int rider = -1;
    int mount = -1;
};

TEST_F(MatchRequestsTest, TheFrameRateSlowsTheTimelineAndACrossFadeShowsFifteenFrames) {
    const CRequestFrameUpdateRate slow(0, false, 1, 0.7f);
    const CRequestCrossFade fade(21, 0, false, 1);
    const std::array<const CRequestObject*, 2> requests{&slow, &fade};
    STimelinePlayer p = Player(requests, 0);
    p.Step();
    EXPECT_FLOAT_EQ(g_MatchFrameRate, 0.7f);
    // A full step is 2 units, so with the time scale at 1 the rate of 0.7 gives 2 x 0.7 = 1.4.
    EXPECT_FLOAT_EQ(GetMatchStep(), 1.4f);
    EXPECT_TRUE(GetMatchCrossFade().captured);
    int shown = 0;
    // Forty calls are well past the fade's length, so the count also proves that it ends by
    // itself.
    for (int f = 0; f < 40; ++f) shown += UpdateCrossFade() ? 1 : 0;
    EXPECT_EQ(shown, 15);
    // Capture alone starts nothing; a start of 10 then shows 5 frames.
    GetMatchCrossFade() = SMatchCrossFade{};
    const CRequestCrossFade capture(23, 0, false, 1);
    // The last argument is the frame the fade starts from, out of the same fifteen: 15 - 10 leaves
    // 5 to show.
    const CRequestCrossFade start(24, 0, false, 1, 10);
    capture.Execute(p.context);
    EXPECT_TRUE(GetMatchCrossFade().captured);
    EXPECT_FALSE(UpdateCrossFade());
    start.Execute(p.context);
    shown = 0;
    for (int f = 0; f < 40; ++f) shown += UpdateCrossFade() ? 1 : 0;
    EXPECT_EQ(shown, 5);
}

TEST_F(MatchRequestsTest, CameraMovesFollowTheirTargetSide) {
    static constexpr std::array<int, 1> kPush{1};
    static constexpr std::array<int, 3> kList{0, 1, 2};
    // The braces hold the motions to choose from, the track, whether it loops, the target side,
    // the turn and, last, the offset. A list of one, such as kPush, fixes the motion.
    const CRequestCamera scene(25, 0, false, 1, {kPush, 1, true});
    const CRequestCamera atOwn(30, 0, false, 1, {kPush, 0});
    const CRequestCamera atSecond(32, 0, false, 1, {kPush, 0, false, 1, 0.5f});
    const CRequestCamera pauseSecond(33, 0, false, 1, {{}, 1, false, 1});
    const CRequestCamera drawn(29, 0, false, 1, {kList, 0, false, -1, 0.25f, 0.0f, {10.0f, 0.0f, 0.0f, 0.0f}});
    scene.Execute(SRequestContext{});
    EXPECT_EQ(GetMatchCamera().Track(1).motion, 1);
    EXPECT_TRUE(GetMatchCamera().Track(1).loop);
    EXPECT_FLOAT_EQ(GetMatchCamera().Track(1).placement[0], kMatchSceneOrigin[0]);
    // Without a target side, this request takes its participant from the context's side.
    atOwn.Execute(SRequestContext{0});
    EXPECT_EQ(GetMatchCamera().Track(0).participant, 0);
    // The target side's requests do nothing for the other participant.
    atSecond.Execute(SRequestContext{0});
    pauseSecond.Execute(SRequestContext{0});
    EXPECT_EQ(GetMatchCamera().Track(0).participant, 0);
    EXPECT_EQ(GetMatchCamera().Track(1).state, CMatchCamera::kPlaying);
    // Track 0 still follows participant 0 and track 1 is still playing here, so both changes below
    // come from these two calls.
    atSecond.Execute(SRequestContext{1});
    pauseSecond.Execute(SRequestContext{1});
    EXPECT_EQ(GetMatchCamera().Track(0).participant, 1);
    EXPECT_FLOAT_EQ(GetMatchCamera().Track(0).turn, 0.5f);
    EXPECT_EQ(GetMatchCamera().Track(1).state, CMatchCamera::kPaused);
    // A drawn motion takes one step of the shared generator and moves the origin by the offset.
    SetRandomSeed(1);
    drawn.Execute(SRequestContext{});
    // The same seed replays the draw made inside Execute, so NextRandom(3) returns the index it
    // used. Another draw taken there ahead of the motion's would break this comparison.
    SetRandomSeed(1);
    EXPECT_EQ(GetMatchCamera().Track(0).motion, kList[static_cast<std::size_t>(NextRandom(3))]);
    EXPECT_FLOAT_EQ(GetMatchCamera().Track(0).placement[0], kMatchSceneOrigin[0] + 10.0f);
    EXPECT_FLOAT_EQ(GetMatchCamera().Track(0).turn, 0.25f);
}

TEST_F(MatchRequestsTest, SoundsAndMotionsGoToTheParticipantsFigures) {
    const CRequestSoundEffect plain(0, false, 1, 391);
    const CRequestSoundEffect3D atMount(0, false, 1, 1043, kMountFigure);
    const CRequestSoundEffect3DTargetUnitRepeat secondOnly(0, true, 48, 1049, 1, kRiderFigure);
    // The two weapon requests differ in their last argument, 3 against 4, and the context made by
    // Player ends in 3; only 1050 reaches the log.
    const CRequestSoundEffect3DTargetBukiType spear(0, false, 1, 1050, kRiderFigure, 3);
    const CRequestSoundEffect3DTargetBukiType bow(0, false, 1, 1051, kRiderFigure, 4);
    const CRequestMotion stance(0, false, 1, 21);
    const CRequestAnimalMotion gallop(0, false, 1, 10);
    const std::array<const CRequestObject*, 7> requests{&plain, &atMount, &secondOnly, &spear, &bow, &stance, &gallop};
    STimelinePlayer p = Player(requests, 0);
    p.Step();
    // One step fires every request due at 0, in the order of the array. 1049 is missing because it
    // belongs to side 1 and this player is side 0.
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 391", "Se3D 1043 300 400", "Se3D 1050 100 200"}));
    EXPECT_EQ(manager_->GetFigure(rider)->GetActionComponent()->GetActionKind(), 21);
    EXPECT_EQ(manager_->GetFigure(mount)->GetActionComponent()->GetActionKind(), 10);
    // The repeating sound of side 1, every 48 units from its start.
    STimelinePlayer second = Player(requests, 1);
    int fired = 0;
    // Sixty steps of 2 units cover 120, so the next repeat, at 144, is out of reach. The log is
    // taken every frame, as lines left in it would be counted again, and the other sounds of the
    // timeline are skipped by comparing the whole line.
    for (int f = 0; f < 60; ++f) {
        second.Step();
        for (const std::string& line : TakeSoundLog()) fired += line == "Se3D 1049 100 200" ? 1 : 0;
    }
    EXPECT_EQ(fired, 3);  // at 0, 48 and 96 of 120 units
}

TEST_F(MatchRequestsTest, EffectsStartOnceInTheAttachmentsAndStopByFigure) {
    const CRequestEffect unbound(13, 0, false, 1, 196, {0.0f, 50.0f, 0.0f, 1.0f});
    // The same effect as the one before but without its offset. It must neither take a second slot
    // nor change the first, which is why slot 0 keeps y = 50 and slot 1 goes to 195.
    const CRequestEffect again(13, 0, false, 1, 196);
    const CRequestEffect onMount(19, 0, false, 1, 195, {0, 0, 0, 1}, 1);
    const CRequestEffect screenOfSecond(15, 0, false, 1, 200, {0, 0, 0, 1}, -1, 1);
    const CRequestEffect stopMount(20, 0, false, 1, 195);
    const SRequestContext first{0, 10, rider, mount, attachments.data(), attachments.size(), 3};
    unbound.Execute(first);
    again.Execute(first);
    onMount.Execute(first);
    screenOfSecond.Execute(first);
    EXPECT_EQ(attachments[0].kind, 196);
    EXPECT_FLOAT_EQ(attachments[0].offset.y, 50.0f);
    EXPECT_EQ(attachments[1].kind, 195);
    EXPECT_EQ(attachments[1].figure, mount);
    EXPECT_EQ(attachments[1].bone, 1);
    EXPECT_EQ(attachments[2].kind, -1) << "the second side's screen effect is not the first's";
    // Only the side differs in this copy; it points at the same attachments, so the effect lands
    // in slot 2, the next free one.
    SRequestContext second = first;
    second.side = 1;
    screenOfSecond.Execute(second);
    EXPECT_EQ(attachments[2].kind, 200);
    stopMount.Execute(first);
    EXPECT_EQ(attachments[1].kind, -1);
    // An effect bound to no figure carries -1, so this stops the two that stopMount left, in slots
    // 0 and 2.
    StopFigureAttachments(attachments.data(), attachments.size(), -1);
    EXPECT_EQ(attachments[0].kind, -1);
    EXPECT_EQ(attachments[2].kind, -1);
    // Every one of the 32 taken: the next kind finds none.
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(StartAttachedEffect(attachments, 300 + k, -1, -1, vhgl::S_VECTOR4{0, 0, 0, 1}, vhgl::S_VECTOR4{0, 0, 1, 1}, false), k);
    // The loop gets k back for kinds 300 to 331 only because the stops above emptied the array
    // first. A full array is answered with -1, not with an index.
    EXPECT_EQ(StartAttachedEffect(attachments, 400, -1, -1, vhgl::S_VECTOR4{0, 0, 0, 1}, vhgl::S_VECTOR4{0, 0, 1, 1}, false), -1);
}

}  // namespace
