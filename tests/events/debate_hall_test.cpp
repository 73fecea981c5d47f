// The debate hall: a host's walk-in, the debaters' places by kind and flag B, the people's and the
// lamps' figures with officer 283's extra one, and the lamps' states and sound.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include "battle/figures/figure_action.h"
#include "battle/figures/figure_components.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "events/debate/debate_hall.h"
#include "events/debate/debate_manager.h"
#include "events/debate/debate_scene_lists.h"
#include "rules/record_ids.h"
#include "rules/bushou_figures.h"
#include "tests/battle/figure_fixture.h"
#include "tests/events/match_world.h"
#include "events/match/match_figures.h"
#include "events/match/match_camera.h"
#include "events/match/match_entry.h"
#include "events/match/match_manager.h"

namespace {

using zessen::CUnit;

// The request and the two rate values are globals that outlive a test, so each test starts by
// putting them back. The frame counts below hold just for rates of 1.
class DebateHallTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_CurrentDebateRequest = DebateRequest{};
        g_MatchTimeScale = 1.0f;
        g_MatchFrameRate = 1.0f;
    }
};

TEST_F(DebateHallTest, TheHostWalksInForOneFortyEightThenArrivesForOneTwentyAndSits) {
    CUnit host;
    // SetAction answers with an index into this list. Walking in plays motion 12, found at entry
    // 1; the arrival plays 13 at entry 2, and sitting plays 11 at entry 0.
    host.motions = {11, 12, 13};
    // The officer is -1, so the host's place and actions are tested with no officer record behind
    // him.
    host.PlaceAtSeat(zessen::kSeatHost, 1, -1, false);
    EXPECT_EQ(host.SetAction(zessen::kActionWalkIn), 1);
    const float startZ = host.position[2];
    std::vector<int> steps;
    int frames = 0;
    // The cap of 1000 frames turns an action that does not finish into a failed count instead of
    // an endless loop.
    while (host.action == zessen::kActionWalkIn && frames < 1000) {
        host.Update();
        // Update has to leave just the current frame's sounds in the list. If they piled up from
        // frame to frame, each step would be collected again and the four expected below would
        // become many.
        steps.insert(steps.end(), host.sounds.begin(), host.sounds.end());
        ++frames;
    }
    // 148 units at 2 a frame.
    EXPECT_EQ(frames, 74);
    EXPECT_EQ(steps, (std::vector<int>{1152, 1153, 1152, 1153}));
    // The host faces the near end: he walks towards smaller z.
    EXPECT_LT(host.position[2], startZ);
    // The end of the walk starts the follow-up action by itself, without another SetAction call;
    // motionEntry changes along with it.
    EXPECT_EQ(host.action, zessen::kActionArrive);
    EXPECT_EQ(host.motionEntry, 2);
    frames = 0;
    while (host.action == zessen::kActionArrive && frames < 1000) {
        host.Update();
        ++frames;
    }
    // The arrival counts down at the same rate as the walk: 120 at 2 a frame is 60 frames.
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(host.action, zessen::kActionSeated);
    EXPECT_EQ(host.motionEntry, 0);
    // Seated stays seated; a missing motion leaves no entry.
    for (int n = 0; n < 200; ++n) host.Update();
    EXPECT_EQ(host.action, zessen::kActionSeated);
    EXPECT_EQ(host.SetAction(9), -1);
}

TEST_F(DebateHallTest, TheActionTable) {
    // In each row the motion is the action's number plus 9. A length of 0 goes with next -1, a
    // state that holds until something else is set, while a positive length leads on to the next
    // action. The host's entrance is the chain 3 (148), 4 (120), 2 (holds).
    const struct {
        int action;
        int motion;
        int length;
        int next;
    } rows[] = {{2, 11, 0, -1},  {3, 12, 148, 4}, {4, 13, 120, 2}, {5, 14, 130, 2}, {8, 17, 100, 2},
                {10, 19, -1, -1}, {13, 22, 120, 12}, {16, 25, 90, 12}, {17, 26, 0, -1}, {18, 27, 120, 0},
                {19, 28, 0, -1}, {36, 45, 0, -1}};
    for (const auto& r : rows) {
        const zessen::SDebateAction a = zessen::GetDebateAction(r.action);
        EXPECT_EQ(a.motion, r.motion) << r.action;
        EXPECT_EQ(a.length, r.length) << r.action;
        EXPECT_EQ(a.next, r.next) << r.action;
    }
    // The idle motions by side, class and kind.
    EXPECT_EQ(zessen::GetIdleMotion(0, 1, 0, 0), 10);
    // With the second argument at 0, class and kind decide. Class 6 gives 8, 9 and 6 for kinds 0,
    // 1 and 2; class 0 gives 4, 1 and 2 for kinds 1, 2 and 3.
    EXPECT_EQ(zessen::GetIdleMotion(0, 0, 6, 0), 8);
    EXPECT_EQ(zessen::GetIdleMotion(0, 0, 6, 1), 9);
    EXPECT_EQ(zessen::GetIdleMotion(1, 0, 6, 2), 6);
    EXPECT_EQ(zessen::GetIdleMotion(0, 0, 0, 1), 4);
    EXPECT_EQ(zessen::GetIdleMotion(1, 0, 0, 2), 1);
    EXPECT_EQ(zessen::GetIdleMotion(1, 0, 0, 3), 2);
}

// Depths are measured from the scene's origin, heights are compared as they are. One participant
// is placed several times over, so each call must overwrite the earlier place and angle and not
// add to them.
TEST_F(DebateHallTest, DebatersStandByKindAndFlagB) {
    CUnit a;
    a.side = 0;
    a.PlaceAsDebater(0, false);
    EXPECT_FLOAT_EQ(a.position[1], 10.0f);
    EXPECT_FLOAT_EQ(a.position[2] - kMatchSceneOrigin[2], -630.0f);
    EXPECT_FLOAT_EQ(a.angle, 0.0f);
    a.PlaceAsDebater(2, false);
    EXPECT_FLOAT_EQ(a.position[1], 0.0f);
    EXPECT_FLOAT_EQ(a.position[2] - kMatchSceneOrigin[2], -380.0f);
    // Flag B swaps the places: side A stands far, facing the near side.
    a.PlaceAsDebater(1, true);
    EXPECT_FLOAT_EQ(a.position[2] - kMatchSceneOrigin[2], 340.0f);
    // A tolerance is needed because the literal is cut short: pi lies about 0.0000027 above it,
    // more than the few float steps EXPECT_FLOAT_EQ forgives.
    EXPECT_NEAR(a.angle, 3.14159f, 1e-4f);
    CUnit b;
    b.side = 1;
    b.PlaceAsDebater(1, true);
    // The same kind and flag put side B on the near side, at the mirrored depth: -340 against side
    // A's 340.
    EXPECT_FLOAT_EQ(b.position[2] - kMatchSceneOrigin[2], -340.0f);
    // Seats by kind.
    EXPECT_FLOAT_EQ(zessen::GetSeatPoint(0, 0).z, -700.0f);
    EXPECT_FLOAT_EQ(zessen::GetSeatPoint(3, 2).z, -100.0f);
    EXPECT_FLOAT_EQ(zessen::GetSeatPoint(8, 3).x, -250.0f);
    EXPECT_FLOAT_EQ(zessen::GetLampPoint(0, 0).y, 11.0f);
    EXPECT_FLOAT_EQ(zessen::GetLampPoint(3, 2).z, 470.0f);
}

// State 2 belongs to the leader's lamps, 0 to the trailing side's, 1 to an even debate, and -1
// means no effect. Lamps 0 and 1 are the near pair, 2 and 3 the far pair, so flag B swaps the
// pairs together with the debaters.
TEST_F(DebateHallTest, LampStates) {
    struct Case {
        const char* name;
        zessen::SLampInput in;
        std::array<int, 4> states;
    };
    // The inputs are side A's points, side B's points, the round, the negotiation and flag B. The
    // negotiation's row has 100 against 0 on purpose: without its flag that would count as a
    // finished debate with a winner.
    const Case cases[] = {
        {"even", {100, 100, 1, false, false}, {1, 1, 1, 1}},
        {"a lead of 19 while running", {100, 81, 1, false, false}, {1, 1, 1, 1}},
        {"a lead of 20", {100, 80, 1, false, false}, {2, 2, 0, 0}},
        {"flag B gives side A the far lamps", {100, 80, 1, false, true}, {0, 0, 2, 2}},
        {"after the end any lead, no effect for the loser", {50, 49, 5, false, false}, {2, 2, -1, -1}},
        {"a side at 0 ends the debate", {0, 30, 2, false, false}, {-1, -1, 2, 2}},
        {"the negotiation", {100, 0, 0, true, false}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(zessen::ComputeLampStates(c.in), c.states) << c.name;
    // The arguments are the lamp's state and the hall's kind, so the same state can have another
    // effect in another hall: state 0 gives 206 in kind 0, but 203 in kind 3, as the shown lamps
    // below confirm.
    EXPECT_EQ(zessen::GetLampEffect(0, 0), 206);
    EXPECT_EQ(zessen::GetLampEffect(2, 3), 205);
    EXPECT_EQ(zessen::GetLampEffect(-1, 3), -1);
    // In a hall of kind 3 the last argument silences a first argument of 1 but not of 2. In kind 1
    // there is no sound even for 2.
    EXPECT_TRUE(zessen::LampKeepsSound(1, 3, false));
    EXPECT_FALSE(zessen::LampKeepsSound(1, 3, true));
    EXPECT_TRUE(zessen::LampKeepsSound(2, 3, true));
    EXPECT_FALSE(zessen::LampKeepsSound(2, 1, false));
    EXPECT_EQ(zessen::kLampLoopSound, 1166);
}

// The shown hall's people and lamps among the unit figures.
class DebateHallFiguresTest : public zorel::test::FigureFixture {
protected:
    using W = zorel::test::World;
    // This officer serves beside Cao in the test world, so the tests can tell his second figure,
    // model 389, from an ordinary officer's single one.
    static constexpr int kSpecial = 283;

    // The base class comes first because it prepares world_ and manager_. The records then go in
    // from the top down, as each names the one before it: the corps its force, the city its corps,
    // the officers their corps and city.
    void SetUp() override {
        FigureFixture::SetUp();
        world_.AddForce(W::kWei);
        world_.AddCorps(W::kWeiMain, W::kWei);
        world_.AddCity(W::kXuchang, W::kWeiMain);
        world_.AddServing(W::kCao, W::kWeiMain, W::kXuchang);
        world_.AddServing(kSpecial, W::kWeiMain, W::kXuchang);
        // Figure kind 25 has a texture for each side.
        world_.Officer(W::kCao).profileNumber = 25;
        g_CurrentDebateRequest = DebateRequest{};
        g_MatchTimeScale = 1.0f;
        g_MatchFrameRate = 1.0f;
        SetUnitModelOneOnOneMode(true);
        // Without this switch Setup and SetupLamps leave the figure slots at -1, and there would
        // be nothing to look up.
        zessen::SetDebateFiguresShown(true);
    }
    // Both switches are global and would carry over into later tests. They are turned off before
    // the base class takes its own state down.
    void TearDown() override {
        zessen::SetDebateFiguresShown(false);
        SetUnitModelOneOnOneMode(false);
        FigureFixture::TearDown();
    }
    // The result is null for a slot without a figure, so check it before reading the status when
    // the slot is in doubt.
    [[nodiscard]] CUnitMdStatusBase* StatusOf(int slot) const {
        CUnitDataBase* f = manager_->GetFigure(slot);
        return f != nullptr ? f->GetStatusComponent() : nullptr;
    }
};

TEST_F(DebateHallFiguresTest, EachPersonIsAOneOnOneFigureOfHisBodyAndSideAndGoesWithTheHall) {
    // Model and texture numbers both come from this kind. For kind 25 the model is 278 + 25 = 303,
    // and the textures are 2 * 25 + 362 = 412 and the variant 413.
    const int c = GetBushouFigureKindById(W::kCao, 1);
    struct Case {
        const char* name;
        int seat;  // -1: a debater
        int side;
        bool hostIsPlayer;
        int texture;
    };
    // For a debater the side picks the texture. For a seated person the first texture takes two
    // things together, the host's seat and a host who is the player's; seat 5 keeps the variant
    // even when the host is the player's.
    const Case cases[] = {
        {"side A", -1, 0, false, 2 * c + 362},
        {"side B, the variant", -1, 1, false, 2 * c + 363},
        {"the host while he is not the player's", zessen::kSeatHost, -1, false, 2 * c + 363},
        {"the host while he is the player's", zessen::kSeatHost, -1, true, 2 * c + 362},
        {"another seat while the host is the player's", 5, -1, true, 2 * c + 363},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CUnit u;
        if (k.seat >= 0) {
            u.PlaceAtSeat(k.seat, 1, W::kCao, k.hostIsPlayer);
        } else {
            u.Setup(0, 100, k.side, W::kCao, k.side == 0);
        }
        ASSERT_GE(u.figure, 0);
        CUnitMdStatusBase* status = StatusOf(u.figure);
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->modelId, 278 + c);
        EXPECT_EQ(status->textureId, k.texture);
        EXPECT_EQ(status->figureKind, 12) << "drawn while only the one-on-one figures are";
        EXPECT_EQ(u.extraFigure, -1) << "only officer 283 carries a second figure";
        // The participant's place is the figure's.
        vhgl::S_VECTOR4 at{};
        float heading = 0.0f;
        // The participant is moved after his figure was made. A figure placed just once, at its
        // creation, would stay 40 behind in x; the check passes because Update carries the place
        // over.
        u.position[0] += 40.0f;
        u.Update();
        ASSERT_TRUE(GetMatchFigurePlace(u.figure, &at, &heading));
        EXPECT_FLOAT_EQ(at.x, u.position[0]);
        EXPECT_FLOAT_EQ(at.z, u.position[2]);
        EXPECT_FLOAT_EQ(heading, u.angle);
        // An action plays its gesture: motion code n as the figure's action 28 + n.
        EXPECT_EQ(u.SetAction(zessen::kActionWalkIn), 12);
        EXPECT_EQ(manager_->GetFigure(u.figure)->GetActionComponent()->GetActionKind(), 28 + 12);
        u.Release();
        EXPECT_EQ(u.figure, -1);
        // Release must give the figure back as well as forget its slot, or the next case would
        // start with a leftover.
        EXPECT_EQ(manager_->FigureCount(), 0);
    }
    // A debate settled without its hall makes no figures.
    zessen::SetDebateFiguresShown(false);
    CUnit unseen;
    unseen.Setup(0, 100, 0, W::kCao, true);
    EXPECT_EQ(unseen.figure, -1);
    EXPECT_EQ(manager_->FigureCount(), 0);
}

TEST_F(DebateHallFiguresTest, OfficerTwoEightyThreeWithHisTenthGearHoldsASecondFigureByNodeTwentyTwo) {
    // The gear is set before the seat is taken, because PlaceAtSeat already makes the second
    // figure.
    world_.Officer(kSpecial).profileCodeB = 10;
    CUnit seated;
    seated.PlaceAtSeat(3, 1, kSpecial, false);
    ASSERT_GE(seated.figure, 0);
    ASSERT_GE(seated.extraFigure, 0);
    EXPECT_EQ(StatusOf(seated.extraFigure)->modelId, 389);
    EXPECT_EQ(StatusOf(seated.figure)->GetDuelColumn(), 1) << "his own gestures";
    seated.Update();
    CUnitMdModelBase* extra = manager_->GetFigure(seated.extraFigure)->GetModelComponent();
    // The second figure hangs on a node of the first one's model, so it follows the officer's
    // movement. The link is looked at after an Update.
    EXPECT_EQ(extra->parent, manager_->GetFigure(seated.figure)->GetModelComponent());
    EXPECT_EQ(extra->parentNode, 22);
    seated.SetFigureVisible(false);
    // Hiding the officer has to reach the second figure too, or it would be left standing in the
    // air alone.
    EXPECT_EQ(StatusOf(seated.extraFigure)->hidden, 1);
    seated.Release();
    EXPECT_EQ(seated.extraFigure, -1);
    EXPECT_EQ(manager_->FigureCount(), 0);
    // The envoy's seat in a hall of kind 0 has none; without the tenth gear neither.
    CUnit envoy;
    // The officer still has gear 10 here, so it is the seat and the hall's kind that keep the
    // second figure away.
    envoy.PlaceAtSeat(zessen::kSeatEnvoy, 0, kSpecial, false);
    EXPECT_GE(envoy.figure, 0);
    EXPECT_EQ(envoy.extraFigure, -1);
    envoy.Release();
    world_.Officer(kSpecial).profileCodeB = 3;
    CUnit unarmed;
    unarmed.Setup(0, 100, 1, kSpecial, false);
    EXPECT_EQ(unarmed.extraFigure, -1);
    unarmed.Release();
}

TEST_F(DebateHallFiguresTest, TheShownHallsLampsStandByKindAndShowTheLeadersEffect) {
    struct Case {
        int kind;
        int model;
        int texture;
    };
    for (const Case& k : {Case{3, 390, 458}, Case{1, 391, 459}}) {
        SCOPED_TRACE(k.kind);
        // SetupLamps takes the kind from the global request, so this has to be set before the
        // call.
        g_CurrentDebateRequest.kind = k.kind;
        zessen::CManager m;
        m.SetupLamps();
        for (int lamp = 0; lamp < zessen::kLampCount; ++lamp) {
            CUnitMdStatusBase* status = StatusOf(m.lampFigures[static_cast<std::size_t>(lamp)]);
            ASSERT_NE(status, nullptr) << lamp;
            EXPECT_EQ(status->modelId, k.model);
            EXPECT_EQ(status->textureId, k.texture);
            vhgl::S_VECTOR4 at{};
            float heading = 0.0f;
            ASSERT_TRUE(GetMatchFigurePlace(m.lampFigures[static_cast<std::size_t>(lamp)], &at, &heading));
            // GetLampPoint answers relative to the scene's origin, while the figure's place is in
            // the world; the origin is subtracted before the two are compared.
            EXPECT_FLOAT_EQ(at.z - kMatchSceneOrigin[2], zessen::GetLampPoint(lamp, k.kind).z) << lamp;
            EXPECT_FLOAT_EQ(at.x - kMatchSceneOrigin[0], zessen::GetLampPoint(lamp, k.kind).x) << lamp;
        }
        // In kind 3 the effect is 203 plus the state: 203 for the trailing side, 204 for even, 205
        // for the leader. The points and the round are changed on one manager, so UpdateLamps must
        // also replace effects already running.
        if (k.kind == 3) {
            m.debaters[0].points = 100;
            m.debaters[1].points = 100;
            m.UpdateLamps();
            for (const SEffectAttachment& e : m.lampEffects) EXPECT_EQ(e.kind, 204) << "neutral";
            m.debaters[1].points = 80;
            m.UpdateLamps();
            EXPECT_EQ(m.lampEffects[0].kind, 205) << "side A leads by 20";
            EXPECT_EQ(m.lampEffects[1].kind, 205);
            EXPECT_EQ(m.lampEffects[2].kind, 203);
            EXPECT_EQ(m.lampEffects[3].kind, 203);
            // Round 5 is past the last round, whose index is 4. From here the trailing side's
            // state is -1 instead of 0, and its effect is taken away.
            m.round = 5;
            m.UpdateLamps();
            EXPECT_EQ(m.lampEffects[2].kind, -1) << "the loser's lamps go dark after the end";
            EXPECT_EQ(m.lampEffects[0].kind, 205);
        }
        m.ReleaseLamps();
        EXPECT_EQ(m.lampFigures, (std::array<int, 4>{-1, -1, -1, -1}));
        EXPECT_EQ(manager_->FigureCount(), 0) << "the lamp figures are gone";
        for (const SEffectAttachment& e : m.lampEffects) EXPECT_EQ(e.kind, -1);
    }
    zessen::SetDebateFiguresShown(false);
    // A debate settled without its hall makes no lamps.
    zessen::CManager m;
    m.SetupLamps();
    EXPECT_EQ(m.lampFigures[0], -1);
}

// One officer with a variant and one without show both ways a person adds to the lists: Cao brings
// two animations, Xun one.
class DebateSceneListsTest : public zorel::test::MatchWorldTest {
protected:
    using W = zorel::test::World;
    void SetUp() override {
        MatchWorldTest::SetUp();
        // Figure kind 25 has variant motions, kind 10 none.
        FindBushou(W::kCao)->profileNumber = 25;
        FindBushou(W::kXun)->profileNumber = 10;
    }
};

TEST_F(DebateSceneListsTest, TheHallLoadsItsPeoplesFiguresAndTheLampsOfItsKind) {
    DebateRequest r;
    // The fourth value is the hall's kind, here 3, which brings lamp model 390 and animation 458
    // at the end of the lists.
    r.Init(W::kCao, W::kXun, 0, 3, 0);
    zessen::SDebateSceneLists lists = zessen::CollectDebateSceneLists(r);
    // The animations follow the officers' order. Each has a base entry of 366 plus his kind, 391
    // for Cao and 376 for Xun, and Cao's variant comes right after his own.
    EXPECT_EQ(lists.officers, (std::vector<int>{W::kCao, W::kXun}));
    EXPECT_EQ(lists.models, (std::vector<int>{303, 288, 390})) << "278 + the kind, the courtyard's lamp";
    EXPECT_EQ(lists.animations, (std::vector<int>{391, 412, 376, 458})) << "side A's variant 2 c + 362";
    EXPECT_EQ(lists.motionSets.size(), 1u) << "one pair for both";
    r.kind = 1;
    r.first = W::kXun;
    r.second = W::kCao;
    lists = zessen::CollectDebateSceneLists(r);
    EXPECT_EQ(lists.animations, (std::vector<int>{376, 391, 413, 459})) << "side B's variant 2 c + 363";
    EXPECT_EQ(lists.models.back(), 391);

    // A mission: each officer once; the host's variant while he is not the player's officer.
    DebateRequest m;
    m.Init(W::kXun, W::kCao, 0, 0, 0);
    m.missionDebate = 1;
    // Xun appears twice and the empty places are -1; neither may add an entry, so two officers
    // remain from nine places.
    m.parties = {W::kXun, -1, W::kCao, W::kXun, -1, -1, -1, -1, -1};
    m.missionValues = {W::kXun, -1};
    lists = zessen::CollectDebateSceneLists(m);
    EXPECT_EQ(lists.officers, (std::vector<int>{W::kXun, W::kCao}));
    EXPECT_EQ(lists.animations, (std::vector<int>{376, 391, 413, 459}));
    // Naming Cao here makes the host the player's own, which changes his variant from 413 to 412
    // and nothing else in the list.
    m.missionValues = {W::kCao, -1};
    lists = zessen::CollectDebateSceneLists(m);
    EXPECT_EQ(lists.animations, (std::vector<int>{376, 391, 412, 459})) << "the player's own host plays the first";

    struct Case {
        int number;
        int model;
        int animation;
    };
    // The numbers sit on both sides of the edges where the archive entry changes, such as 377 and
    // 378 for models or 437 and 438 for animations. Models and animations are numbered separately,
    // so 390 is entry 875 as a model and 849 as an animation. Numbers outside a range give -1.
    constexpr Case kCases[] = {{277, -1, -1}, {278, 848, -1}, {366, 848, 849}, {377, 848, 849}, {378, 850, 849},
                               {389, 852, 849}, {390, 875, 849}, {391, 877, 849}, {437, -1, 849}, {438, -1, 851},
                               {446, -1, 851}, {447, -1, 853}, {457, -1, 853}, {458, -1, 876}, {459, -1, 878}, {460, -1, -1}};
    for (const Case& c : kCases) {
        EXPECT_EQ(zessen::DebateModelArchiveEntry(c.number), c.model) << c.number;
        EXPECT_EQ(zessen::DebateAnimationArchiveEntry(c.number), c.animation) << c.number;
    }
}

}  // namespace
