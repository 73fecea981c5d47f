// The move, halt and return-home commands and the pick of a move destination.
#include "command/move_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "command/move_pick.h"
#include "screens/commands/player_dispatch.h"
#include "command/return_home.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/command_state.h"
#include "screens/commands/select_idou_win.h"
#include "screens/strategy_screen.h"
#include "tests/screens/selection_frames.h"
#include "stage/core/play_services.h"
#include "tests/command/message_log.h"
#include "tests/rules/command_fixture.h"
#include "tests/support/map_camera.h"
#include "tests/support/road_graph_fixture.h"
#include "screens/strategy_screen.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace move_command_test {

using W = World;

// Drives the move, halt and return-home commands over a small road graph, with the map picks and
// the answers to questions scripted in advance. Picks queues one target a frame,
// SetQuestionAnswers queues the replies, and the commands then write a destination into an army
// record, which JourneyPlace or the army's pending target shows. Travel on foot also ends up in
// such a record. The later tests cover the destination filter, the pick window with its plate
// locks and key guide, and the way home. Camera, screen mode, hovered window, pending visit and
// road graph are shared state, so the fixture puts them back after each test.
constexpr int kMoveTown = 60;
constexpr int kGate = 360;
constexpr int kPlayerArmy = 5;
constexpr int kOtherArmy = 7;
constexpr int kLetter = 100;

class MoveCommandTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        // {i0} takes the number a question is asked with, so "ROUTE1" is a route of one day. The
        // short texts let the tests count questions by name.
        LoadMessages({{11978, "ROUTE{i0}"}, {11979, "ARMY{i0}"}, {12088, "DROP"}, {12528, "LOCKED"}});
        // Xuchang 0 - Chenliu 1 - Puyang 2 along a road a day apart, Xinye 3 and Luoyang 4 off
        // it, a town and a gate.
        ASSERT_TRUE(LoadRoadGraph("target 0 0 0\ntarget 1 4800 0\ntarget 2 9600 0\ntarget 3 0 9600\n"
                                  "target 4 4800 4800\ntarget 60 2400 4800\ntarget 360 9600 4800\n"
                                  "point a 2400 0\npoint b 7200 0\npoint c 0 4800\n"
                                  "road 0 a 1\nroad 1 b 2\nroad 0 c 3\n"));
        // The player starts on foot in Xuchang: location kind 0 with a present city. Kind 3 means
        // that he is with an army.
        world.SetPlayer(W::kCao);
        world.Officer(W::kCao).SetPresentCityId(W::kXuchang);
        world.Officer(W::kCao).SetLocationKind(0);
        StartCallLog();
        // The camera distance decides the key guide text, so it starts from a known value here and
        // gets it back in TearDown.
        MapCamera().distance = 24000.0f;
    }
    void TearDown() override {
        StopCallLog();
        // The scripted frames stop before the windows and the map they act on are cleared.
        frames_.Stop();
        GetStrategyWinMgr().m_ScreenMode = 0;
        GetWindowLayers().hovered = nullptr;
        SetPlayerVisitTargetId(-1);
        MapCamera().distance = 24000.0f;
        ClearRoadGraph();
        CommandRulesTest::TearDown();
    }

    static STargetRef Place(int place) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(place))); }
    static STargetRef Army(int army) { return STargetRef::Army(GetGunzeiFunc(static_cast<std::uint32_t>(army))); }
    // The map picks of the next destination picks, one a frame.
    void Picks(std::vector<STargetRef> targets) {
        std::vector<SelectionStep> steps;
        // The -1 says that no control is pressed in that frame, only the map target is picked.
        for (const STargetRef& t : targets) steps.push_back({t, -1});
        frames_.Start(steps);
    }
    SelectionFrames frames_;
    // The player's move as the dispatcher starts it.
    static CCmdIdouExec PlayerMove() {
        CCmdIdouExec move;
        // Init comes first because it resets the command; officer and army set before it would be
        // lost.
        move.Init();
        move.officerId = W::kCao;
        move.armyId = FindBushouGunzei(W::kCao);
        return move;
    }
    // The journey the officer set out on: its army's destination place, -1 when he is on none.
    int JourneyPlace(int officer) {
        // Any kind but 3 means no journey, and the army id is not read then, since the field may
        // still hold an old number.
        if (world.Officer(officer).GetLocationKind() != 3) return -1;
        const int army = world.Officer(officer).gunzeiOrButaiId;
        return army < 0 ? -1 : world.Game().gunzeis[static_cast<std::size_t>(army)].GetPlaceIndex();
    }
    // The player's army launched on the node of the place, heading for the target.
    CGunzeiFunc* PlayerArmyAt(int place, const STargetRef& target) {
        world.AddArmy(kPlayerArmy, W::kCao);
        CBushou& cao = world.Officer(W::kCao);
        // The officer's side of the link is set to match the record: kind 3, no present city, and
        // the army's id. Without it the commands would still take him for a man on foot in the
        // city.
        cao.SetLocationKind(3);
        cao.SetPresentCityId(-1);
        cao.gunzeiOrButaiId = kPlayerArmy;
        const CNode* node = GetNode(static_cast<std::uint32_t>(place));
        CGunzeiFunc* army = world.LaunchArmy(kPlayerArmy, node->x, node->z);
        EXPECT_NE(army, nullptr);
        if (army != nullptr) {
            // Launching puts the army at the node's coordinates; this ties it to the node itself,
            // which the halt and the "already there" check go by. An empty target is skipped and
            // leaves the army standing.
            army->SetCurrentNode(node);
            if (!target.IsNone()) army->SetTarget(target);
        }
        return army;
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        // The search resumes one character after each hit, so repeated texts in one log are all
        // counted.
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    static bool Logged(const std::vector<std::string>& log, const std::string& line) {
        for (const std::string& l : log)
            if (l == line) return true;
        return false;
    }
};

TEST_F(MoveCommandTest, OnFootThePlayerPicksACityAndSetsOutAfterTheRouteQuestion) {
    Picks({Place(W::kChenliu)});
    CCmdIdouExec move = PlayerMove();
    ASSERT_TRUE(move.Run());
    const std::string said = TakeShownMessages();
    // One day along the road, hence ROUTE1. No answer was queued, and the question counts as
    // accepted.
    EXPECT_EQ(Count(said, "Ask ROUTE1"), 1) << said;
    EXPECT_EQ(JourneyPlace(W::kCao), W::kChenliu);
    bool cue = false;
    for (const std::string& line : TakeSoundLog()) cue |= line.find("42") != std::string::npos;
    EXPECT_TRUE(cue) << "voice cue 42";
}

TEST_F(MoveCommandTest, ANoReturnsToThePickOnlyAfterThePlayersOwnPick) {
    // His own pick: no, then a second pick that he accepts.
    Picks({Place(W::kChenliu), Place(W::kPuyang)});
    // The no sends him back to the pick, where the second queued target waits. The route numbers 1
    // and 2 show that each question was asked for its own destination.
    SetQuestionAnswers({false, true});
    CCmdIdouExec own = PlayerMove();
    ASSERT_TRUE(own.Run());
    const std::string said = TakeShownMessages();
    EXPECT_EQ(Count(said, "Ask ROUTE1"), 1) << said;
    EXPECT_EQ(Count(said, "Ask ROUTE2"), 1) << said;
    EXPECT_EQ(JourneyPlace(W::kCao), W::kPuyang);

    // A destination an on-map window supplied: one question, a no ends it, no pick is offered.
    world.Officer(W::kCao).SetLocationKind(0);
    world.Officer(W::kCao).SetPresentCityId(W::kXuchang);
    // This pick is queued but must not be used: if the command offered a pick after the no, it
    // would find Puyang here and the journey would start.
    Picks({Place(W::kPuyang)});
    (void)TakeCallLog();
    SetQuestionAnswers({false});
    CCmdIdouExec given = PlayerMove();
    // A place set before Run takes the part of the player's pick, so there is nothing to return to
    // when he refuses.
    given.place = W::kChenliu;
    EXPECT_FALSE(given.Run());
    EXPECT_EQ(Count(TakeShownMessages(), "Ask"), 1);
    EXPECT_FALSE(Logged(TakeCallLog(), "SelectIdou open"));
    EXPECT_EQ(JourneyPlace(W::kCao), -1);
}

TEST_F(MoveCommandTest, APendingVisitIsAskedAboutEveryPassAndKeptOnFoot) {
    SetPlayerVisitTargetId(W::kXun);
    Picks({Place(W::kChenliu), Place(W::kPuyang)});
    // Keep the visit? yes; route: no; again the visit: yes; route: yes.
    SetQuestionAnswers({true, false, true, true});
    CCmdIdouExec move = PlayerMove();
    ASSERT_TRUE(move.Run());
    EXPECT_EQ(Count(TakeShownMessages(), "DROP"), 2);
    EXPECT_EQ(GetPlayerVisitTargetId(), W::kXun) << "a journey on foot keeps the visit";

    // A no to the visit question ends the command before any pick.
    world.Officer(W::kCao).SetLocationKind(0);
    world.Officer(W::kCao).SetPresentCityId(W::kXuchang);
    // The refusal comes before a destination is known, so no picks are queued and the visit stays
    // as it was.
    SetQuestionAnswers({false});
    CCmdIdouExec refused = PlayerMove();
    EXPECT_FALSE(refused.Run());
    EXPECT_EQ(GetPlayerVisitTargetId(), W::kXun);
}

TEST_F(MoveCommandTest, WithHisArmyTheArmyGetsTheDestinationAndThePendingVisitGoes) {
    CGunzeiFunc* army = PlayerArmyAt(W::kXuchang, STargetRef());
    ASSERT_NE(army, nullptr);
    SetPlayerVisitTargetId(W::kXun);
    Picks({Place(W::kPuyang)});
    CCmdIdouExec move = PlayerMove();
    ASSERT_EQ(move.armyId, kPlayerArmy);
    ASSERT_TRUE(move.Run());
    EXPECT_EQ(Count(TakeShownMessages(), "Ask ROUTE"), 1);
    // The record keeps the place number while the marching army gets the node of that place; both
    // have to name Puyang.
    EXPECT_EQ(world.Game().gunzeis[kPlayerArmy].GetPlaceIndex(), W::kPuyang);
    EXPECT_EQ(army->pendingTarget, STargetRef::Node(GetNode(W::kPuyang)));
    // On foot the visit is kept, with an army it is dropped once the new destination is set.
    EXPECT_EQ(GetPlayerVisitTargetId(), -1);

    // Where his army already stands: no question.
    Picks({Place(W::kXuchang)});
    CCmdIdouExec again = PlayerMove();
    ASSERT_TRUE(again.Run());
    EXPECT_EQ(Count(TakeShownMessages(), "Ask"), 0);
    EXPECT_EQ(world.Game().gunzeis[kPlayerArmy].GetPlaceIndex(), W::kXuchang);
}

TEST_F(MoveCommandTest, AnArmySentToAnotherArmyMarchesToIt) {
    CGunzeiFunc* army = PlayerArmyAt(W::kXuchang, STargetRef());
    ASSERT_NE(army, nullptr);
    world.AddArmy(kOtherArmy, W::kLiu);
    ASSERT_NE(world.LaunchArmy(kOtherArmy, 9600, 0), nullptr);
    CCmdIdouExec move = PlayerMove();
    // With an army as target no place is set, the question uses the army text, and the record's
    // place index ends at -1.
    move.targetArmyId = kOtherArmy;
    ASSERT_TRUE(move.Run());
    EXPECT_EQ(Count(TakeShownMessages(), "Ask ARMY"), 1);
    EXPECT_EQ(army->pendingTarget, Army(kOtherArmy)) << "not an empty target, which would halt it";
    EXPECT_EQ(world.Game().gunzeis[kPlayerArmy].GetPlaceIndex(), -1);
}

TEST_F(MoveCommandTest, TheHaltTargetsTheNodeItStandsOn) {
    CGunzeiFunc* army = PlayerArmyAt(W::kChenliu, Place(W::kPuyang));
    ASSERT_NE(army, nullptr);
    // The record is given the destination too, as the launch helper sets the target on the
    // marching army only.
    world.Game().gunzeis[kPlayerArmy].placeIndex = W::kPuyang;
    SetPlayerVisitTargetId(W::kXun);
    // The command reports false to the menu even though the halt took effect. The pending visit is
    // asked about here as well and then cleared.
    EXPECT_FALSE(RunPlayerCommand(227));
    EXPECT_EQ(Count(TakeShownMessages(), "DROP"), 1);
    // Halting means marching to the node underfoot: the target changes from Puyang to Chenliu and
    // is not emptied.
    EXPECT_EQ(army->pendingTarget, STargetRef::Node(GetNode(W::kChenliu)));
    EXPECT_EQ(GetPlayerVisitTargetId(), -1);

    // No army holds the officer: nothing.
    CCmdTeishiExec none;
    none.officerId = W::kXun;
    // Xun leads no army, so Apply finds nothing to stop and returns 0.
    EXPECT_EQ(none.Apply(), 0);
}

TEST_F(MoveCommandTest, ComputerOfficersAreNeverAskedAndNeedADestination) {
    world.Officer(W::kXun).SetPresentCityId(W::kXuchang);
    world.Officer(W::kXun).SetLocationKind(0);
    CCmdIdouExec none;
    none.Init();
    none.officerId = W::kXun;
    // Without a destination a computer officer's move fails at once, as there is no pick to fall
    // back on.
    EXPECT_FALSE(none.Run());
    CCmdIdouExec move;
    move.Init();
    move.officerId = W::kXun;
    move.place = W::kXinye;
    ASSERT_TRUE(move.Run());
    EXPECT_EQ(Count(TakeShownMessages(), "Ask"), 0);
    EXPECT_EQ(JourneyPlace(W::kXun), W::kXinye);
}

TEST_F(MoveCommandTest, ALockedMoveOrHaltGivesTheLockText) {
    char reason[kCommandReasonSize];
    CCmdIdouExec move;
    CCmdTeishiExec halt;
    EXPECT_TRUE(move.CanExecute(reason, sizeof reason));
    EXPECT_STREQ(reason, "");
    // Move and halt have separate lock numbers, 6 x 8 + 6 = 54 and 8 x 8 + 4 = 68, so with the
    // first one set the halt can still be given.
    SetCommandLock(6 * 8 + 6, true);
    EXPECT_FALSE(move.CanExecute(reason, sizeof reason));
    EXPECT_STREQ(reason, "LOCKED");
    EXPECT_TRUE(halt.CanExecute(reason, sizeof reason));
    SetCommandLock(8 * 8 + 4, true);
    EXPECT_FALSE(halt.CanExecute(reason, sizeof reason));
    // The locks are released by hand because this fixture's own TearDown does not touch them.
    SetCommandLock(6 * 8 + 6, false);
    SetCommandLock(8 * 8 + 4, false);
}

TEST_F(MoveCommandTest, PickingTheCityHeStandsInOnFootEndsTheMove) {
    // The second pick would be valid, but it is never reached: choosing the city he stands in ends
    // the command with no place set, rather than asking for another pick.
    Picks({Place(W::kXuchang), Place(W::kChenliu)});
    CCmdIdouExec move = PlayerMove();
    EXPECT_FALSE(move.Run());
    EXPECT_EQ(move.place, -1);
    EXPECT_EQ(Count(TakeShownMessages(), "Ask"), 0);
    EXPECT_EQ(JourneyPlace(W::kCao), -1);
}

// ---------------------------------------------------------------------------------------------
// The destination filter and the pick

TEST_F(MoveCommandTest, TheFilterTakesCitiesLetterTownsTheDesignatedPlaceAndTheRulersArmy) {
    world.AddArmy(kOtherArmy, W::kLiu);  // Liu rules Shu
    ASSERT_NE(world.LaunchArmy(kOtherArmy, 9600, 0), nullptr);
    world.AddArmy(8, W::kGuan);
    ASSERT_NE(world.LaunchArmy(8, 9600, 0), nullptr);
    // Towns and armies are allowed by a letter of the right kind: 25 opens the town, 24 does not;
    // 30 and 35 open the army of the ruler named by the target word, 29 does not. The army also
    // drops out once the letter is achieved, and Guan's army is refused because he does not rule
    // Shu.
    const struct Case {
        const char* what;
        int letterKind;  // -1 none
        int targetWord;
        bool achieved;
        int designated;
        STargetRef target;
        bool allowed;
    } cases[] = {
        {"a city", -1, 0, false, -1, Place(W::kPuyang), true},
        {"a gate", -1, 0, false, -1, Place(kGate), false},
        {"a town", -1, 0, false, -1, Place(kMoveTown), false},
        {"the letter's town", 25, 0, false, -1, Place(kMoveTown), true},
        {"another letter's town", 24, 0, false, -1, Place(kMoveTown), false},
        {"the designated town", -1, 0, false, kMoveTown, Place(kMoveTown), true},
        {"the ruler's army", 30, W::kShu, false, -1, Army(kOtherArmy), true},
        {"the ruler's army, kind 35", 35, W::kShu, false, -1, Army(kOtherArmy), true},
        {"the ruler's army, achieved", 30, W::kShu, true, -1, Army(kOtherArmy), false},
        {"the ruler's army, kind 29", 29, W::kShu, false, -1, Army(kOtherArmy), false},
        {"another leader's army", 30, W::kShu, false, -1, Army(8), false},
    };
    for (const Case& c : cases) {
        CBushou& cao = world.Officer(W::kCao);
        // Letter and outcome are cleared first, so a case without a letter does not see the one
        // given to the case before it.
        cao.ninmujouId = -1;
        cao.missionValue[0] = 0;
        if (c.letterKind >= 0) {
            CNinmujou& letter = world.GiveLetter(kLetter, c.letterKind, {W::kCao});
            letter.SetTargetWord(0, c.targetWord);
            // The outcome is written after the letter is given; any value but 0 counts as achieved
            // here.
            cao.missionValue[0] = c.achieved ? 1 : 0;
        }
        // -1 becomes 65535 in the unsigned field and stands for no designated place.
        world.Game().player.playerWordK = static_cast<std::uint16_t>(c.designated);
        EXPECT_EQ(IsIdouDestinationAllowed({c.target}), c.allowed) << c.what;
    }
    EXPECT_TRUE(IsIdouDestinationAllowed({})) << "an empty list";
    EXPECT_TRUE(IsIdouDestinationAllowed({Place(kGate), Place(W::kXinye)})) << "any of the list";
    EXPECT_TRUE(IsIdouCancelButton(391));
    EXPECT_FALSE(IsIdouCancelButton(390));
}

TEST_F(MoveCommandTest, ThePickLocksTheMapAndUnlocksOnlyTheAllowedWindows) {
    // A letter of kind 25 is what makes the town a legal destination beside the cities.
    world.GiveLetter(kLetter, 25, {W::kCao}).SetTargetWord(0, 0);
    std::vector<STargetRef> picked;
    bool gateLocked = false;
    bool townUnlocked = false;
    // The lock state is read during the pick's frames, since the plates are all unlocked again by
    // the time the call returns.
    frames_.onFrame = [&] {
        gateLocked = !IsPlaceWindowUnlocked(kGate);
        townUnlocked = IsPlaceWindowUnlocked(kMoveTown);
    };
    (void)TakeSoundLog();
    // The gate is refused without ending the pick, so the next frame's town is the one returned.
    frames_.Start({{Place(kGate), -1}, {Place(kMoveTown), -1}});
    ASSERT_TRUE(RunIdouDestinationPick(&picked));
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], Place(kMoveTown));
    EXPECT_TRUE(gateLocked) << "the gate's plate stays locked";
    EXPECT_TRUE(townUnlocked) << "the letter's town is unlocked";
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 3", "Se 0"})) << "the gate refused, the town taken";
    EXPECT_TRUE(IsPlaceWindowUnlocked(360)) << "every plate unlocked after the pick";
    EXPECT_TRUE(IsPlaceWindowUnlocked(0));
    // The callback refers to local variables of this test, so it is removed before they go out of
    // scope.
    frames_.onFrame = nullptr;

    // The cancel button ends the pick without a target.
    frames_.Start({{STargetRef(), kIdouCancelControl}});
    EXPECT_FALSE(RunIdouDestinationPick(&picked));
}

TEST_F(MoveCommandTest, TheKeyGuideFollowsTheZoomAndThePanelFocus) {
    CCmnSelectIdouWinBase window;
    window.Open();
    EXPECT_EQ(window.keyGuideText, 124);
    const struct {
        float distance;
        bool panel;
        int text;
    } cases[] = {{24000.0f, false, 124}, {300000.0f, false, 126}, {300000.0f, true, 125}, {3000.0f, true, 125}};
    // Panel focus outranks the zoom: at 300000 the text is 126 on the map but 125 with the panel,
    // and at 3000 with the panel it is 125 again.
    for (const auto& c : cases) {
        MapCamera().distance = c.distance;
        // The pointer on the command bar in the transfer pick's mode.
        GetStrategyWinMgr().m_ScreenMode = c.panel ? 1 : 0;
        // Panel focus needs both the screen mode and the pointer on the command bar, so the two
        // are switched together.
        GetWindowLayers().hovered = c.panel ? &GetStrategyWinMgr().m_MainCmdWin : nullptr;
        window.Update();
        EXPECT_EQ(window.keyGuideText, c.text) << c.distance << " " << c.panel;
    }
    window.Close();
}

// ---------------------------------------------------------------------------------------------
// Return home

TEST_F(MoveCommandTest, ReturnHomeAsksTheRouteOnFootAndReturnsOneToTheMenu) {
    CBushou& cao = world.Officer(W::kCao);
    cao.cityId = W::kXuchang;
    // Already at home on foot: asked with a route of 0; a no changes nothing and still gives 1.
    SetQuestionAnswers({false});
    // At home on foot the question is still asked, with zero days, and the menu gets true even
    // after a no.
    EXPECT_TRUE(RunPlayerCommand(241));
    EXPECT_EQ(Count(TakeShownMessages(), "Ask ROUTE0"), 1);
    EXPECT_EQ(JourneyPlace(W::kCao), -1);

    // Moving him one road away makes the route one day; the queued no has been used up, so this
    // question is accepted.
    cao.SetPresentCityId(W::kChenliu);
    EXPECT_TRUE(RunPlayerCommand(241));
    EXPECT_EQ(Count(TakeShownMessages(), "Ask ROUTE1"), 1);
    EXPECT_EQ(JourneyPlace(W::kCao), W::kXuchang);

    // No home city: nothing.
    CCmdKikanExec homeless;
    homeless.Init(W::kCao, -1);
    // Init takes the home city from the officer, who has one, so it is removed by hand afterwards.
    homeless.homeCityId = -1;
    EXPECT_FALSE(homeless.Run());
    // An officer number out of range clears the officer set by the earlier Init instead of keeping
    // him.
    homeless.Init(1300, -1);
    EXPECT_EQ(homeless.officerId, -1);
    EXPECT_EQ(homeless.homeCityId, -1);
}

TEST_F(MoveCommandTest, ReturnHomeWithHisArmyStandingAtHomeAsksNothing) {
    world.Officer(W::kCao).cityId = W::kXuchang;
    CGunzeiFunc* army = PlayerArmyAt(W::kXuchang, STargetRef());
    ASSERT_NE(army, nullptr);
    SetPlayerVisitTargetId(W::kXun);
    // This yes answers the visit question, the only one asked.
    SetQuestionAnswers({true});
    CCmdKikanExec home;
    home.Init(W::kCao, kPlayerArmy);
    ASSERT_TRUE(home.Run());
    const std::string said = TakeShownMessages();
    EXPECT_EQ(Count(said, "DROP"), 1);
    EXPECT_EQ(Count(said, "ROUTE"), 0);
    // Although the army is already there, it still receives its home as destination and the visit
    // is dropped, just as after a real march.
    EXPECT_EQ(world.Game().gunzeis[kPlayerArmy].GetPlaceIndex(), W::kXuchang);
    EXPECT_EQ(GetPlayerVisitTargetId(), -1);
}

}  // namespace move_command_test
}  // namespace zorel::test
