// How a battle ends, its camps fall and are repaired, armies arrive, and its result is ranked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "battle/battle_camps.h"
#include "battle/battle_end.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/war_field.h"
#include "app/field_operate.h"
#include "app/frame_stack.h"
#include "sound/bgm_manager.h"
#include "sound/jingle.h"
#include "sound/sound_entry.h"
#include "battle/battle_layout_setup.h"
#include "battle/battle_result.h"
#include "battle/screen/result_ranking_win.h"
#include "battle/war_mode.h"
#include "battle/unit_passes.h"
#include "data/game.h"
#include "data/story_fields.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "lists/bushou_list.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/battle_mode_helpers.h"
#include <vector>
#include "rules/achievement.h"
#include "rules/player_record.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/support/frame_clock_scope.h"
#include "ui/system/fade_filter.h"
#include "ui/system/message_win.h"
#include "ui/system/still_bg_win_mgr.h"

namespace zorel::test {
namespace {

// Gives every end-of-battle test one starting point: two battleHouseKinds entries filled, twenty
// battleButais records cleared and numbered 0 to 19, and no winner recorded. Tests pass an
// SWarEndState into the step functions but read the verdict through Winner() and EndKind(), which
// look at the battle record in the game data.
class BattleEndTest : public BattleStageTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, so the values written below are the ones a test starts
        // from.
        BattleStageTest::SetUp();
        ResetWarMinimapMarkers();
        CGame& game = world_.Game();
        game.battleHouseKinds[0].value = 5000;
        game.battleHouseKinds[0].level = 4;
        game.battleHouseKinds[1].value = 3000;
        game.battleHouseKinds[1].level = 2;
        for (int i = 0; i < 20; ++i) {
            // The id goes in after Clear, so each emptied record still carries its own slot
            // number.
            game.battleButais[static_cast<std::size_t>(i)].Clear();
            game.battleButais[static_cast<std::size_t>(i)].id = static_cast<std::uint16_t>(i);
        }
        // A winner of -1 means undecided, and the tests rely on it to see whether a step named a
        // side. Without this reset a verdict could already be present when the test begins.
        battle_field::SetWinnerSide(game.battle, -1);
    }
    // A battlefield over the battle base with the armies of two joined units as its sides.
    CBattlefield* OpenField(int army0, int army1) {
        CBattlefield* field = GetBattlefieldManager().OpenBattlefield(kBase);
        if (field == nullptr) return nullptr;
        // The first argument becomes side 0 and the second side 1. Both are army ids, which for
        // units made by Join are 100 plus the join index.
        for (int side = 0; side < 2; ++side) {
            CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(side == 0 ? army0 : army1));
            army->flags |= gunzei_flag::kActive;
            (void)field->AddMember(army, side);
        }
        // Registers the field with the manager as the one the battle is fought on. The pointer
        // stays there until TearDown clears it, while the field itself is released by the test
        // that opened it.
        GetBattlefieldManager().SetWarBattlefield(field);
        return field;
    }
    void TearDown() override {
        // The manager's pointer goes before the base fixture is torn down, because the test may
        // already have released the field it names.
        GetBattlefieldManager().SetWarBattlefield(nullptr);
        BattleStageTest::TearDown();
    }
    [[nodiscard]] int Winner() { return battle_field::GetWinnerSide(world_.Game().battle); }
    [[nodiscard]] int EndKind() { return battle_field::GetEndKind(world_.Game().battle); }
};

// Takes one SWarEndState through three situations in turn: undecided, a main camp taken, and both
// sides without troops. The calls build on each other, so their order matters.
TEST_F(BattleEndTest, TheEndConditions) {
    world_.SetPlayer(W::kLiu);
    // Camp states follow one scheme in these tests: 0 is free, 1 is held by side 0, 2 is held by
    // side 1 and 3 is fallen. Here each side still holds its own main camp, so nothing is decided.
    PlaceCamp(0, 2000.0f, 2000.0f, 1);
    PlaceCamp(1, 40000.0f, 40000.0f, 2);
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Join(1, W::kLiu, 1, 9000.0f, 1000.0f);
    SWarEndState end;
    CheckBattleEnd(end);
    EXPECT_EQ(Winner(), -1);
    EXPECT_FALSE(IsBattleOver(end));
    SetCampState(0, 2);   // side 1, the player's, took side 0's main camp
    CheckBattleEnd(end);
    EXPECT_EQ(Winner(), 1);
    // End kind 1 goes with a victory by camp; the victory by lost units further down gives 0.
    EXPECT_EQ(EndKind(), 1);
    EXPECT_TRUE(IsBattleOver(end));
    // Both sides out of units: the player's side wins, the camp result replaced.
    world_.Game().butais[100].troops = 0;
    // Join(n, ...) creates the unit butais[100 + n], so entries 100 and 101 are the two armies on
    // the field.
    world_.Game().butais[101].troops = 0;
    // Both main camps now belong to side 0, so the camps no longer speak for side 1. The winner
    // was 1 already, which makes the end kind dropping from 1 to 0 the real proof that the rule
    // for lost units decided this time.
    SetCampState(0, 1);
    SetCampState(1, 1);
    CheckBattleEnd(end);
    EXPECT_EQ(Winner(), 1);
    EXPECT_EQ(EndKind(), 0);
}

TEST_F(BattleEndTest, OnKind27CampsDecideNothing) {
    UseStage(BattleStages::kKind27);
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Join(1, W::kLiu, 1, 9000.0f, 1000.0f);
    // Camp 0 is marked fallen while both units keep their troops. The camp is therefore the only
    // thing that could name a winner, and on this kind of stage it must not.
    SetCampState(0, 3);
    SWarEndState end;
    CheckBattleEnd(end);
    EXPECT_EQ(Winner(), -1);
}

TEST_F(BattleEndTest, TheGameOverRunsOnceWhileItsConditionHolds) {
    world_.SetPlayer(W::kCao);
    // The player's main camp has fallen, which is one half of the game-over condition. The story
    // switch set below is the other half, and the next test leaves it out.
    PlaceCamp(0, 2000.0f, 2000.0f, 3);
    PlaceCamp(1, 40000.0f, 40000.0f, 2);
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Join(1, W::kLiu, 1, 9000.0f, 1000.0f);
    SetStorySwitch(world_.Game().state, true);   // the story's decisive battle
    SWarEndState end;
    StartMessageLog();
    // The jingle log is shared between tests, so earlier entries are dropped before the frames are
    // counted.
    GetJingleLog().clear();
    // The same SWarEndState serves all three frames while the condition stays true. A game over
    // that did not remember having run would leave three messages and three jingles.
    for (int frame = 0; frame < 3; ++frame) CheckBattleEnd(end);
    const std::vector<std::string> messages = TakeMessageLog();
    const std::vector<std::string> sounds = GetJingleLog();
    StopMessageLog();
    // rfind with position 0 matches only at the start of a line, so this counts the lines that
    // begin with "Message " and passes over other kinds of log line.
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [](const std::string& l) { return l.rfind("Message ", 0) == 0; }), 1)
        << "the game-over message, once";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Jingle 17"), 1);
    EXPECT_EQ(StrategyLoopMode, kLoopLeave) << "the game is left";
    // The fallen camp would otherwise hand the battle to side 1; the game over comes before that
    // verdict.
    EXPECT_EQ(Winner(), -1) << "nothing else happens in those frames";
    // The loop mode and the active frame's state outlive the test, so both are put back for the
    // tests that follow.
    StrategyLoopMode = kLoopRun;
    GetActiveFrame().state = 0;
}

TEST_F(BattleEndTest, AFallenMainCampOutsideTheDecisiveBattleIsNoGameOver) {
    world_.SetPlayer(W::kCao);
    PlaceCamp(0, 2000.0f, 2000.0f, 3);
    PlaceCamp(1, 40000.0f, 40000.0f, 2);
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Join(1, W::kLiu, 1, 9000.0f, 1000.0f);
    // Same camps, units and player as the test above, but without the story switch, so any
    // difference in outcome comes from the switch alone.
    SWarEndState end;
    GetJingleLog().clear();
    for (int frame = 0; frame < 3; ++frame) CheckBattleEnd(end);
    const std::vector<std::string> sounds = GetJingleLog();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Jingle 17"), 0) << "no game-over jingle";
    // This holds only if the loop mode was not kLoopLeave on entry, which is why the game-over
    // test restores it.
    EXPECT_NE(StrategyLoopMode, kLoopLeave) << "the game goes on";
}

// Walks AnnounceBattleEnd through its gates one at a time: over without a winner, a winner behind
// another cut-in, then the free path, and finally repeated calls after the announcement.
TEST_F(BattleEndTest, TheResultIsAnnouncedOncePerBattle) {
    world_.SetPlayer(W::kCao);
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    CBattleSceneWin* scene = CreateBattleSceneWin();
    ASSERT_NE(scene, nullptr);
    // Any earlier request is dropped, so a pending one can come only from AnnounceBattleEnd.
    scene->ClearRequest();
    SWarEndState end;
    // The flag is set by hand instead of through CheckBattleEnd, which allows the state of being
    // over with no winner to be tested on its own.
    end.over = 1;
    AnnounceBattleEnd(end);
    EXPECT_FALSE(scene->IsPending()) << "the over flag alone announces nothing";
    // Side 0 is the side of the player's unit, so the request is expected to be a victory.
    battle_field::SetWinnerSide(world_.Game().battle, 0);
    // While another cut-in shows, the announcement waits.
    end.cutInShowing = 1;
    AnnounceBattleEnd(end);
    EXPECT_FALSE(scene->IsPending());
    end.cutInShowing = 0;
    // Logging starts only now, so the music stop is counted for the one call that passes every
    // gate.
    StartSoundLog();
    AnnounceBattleEnd(end);
    const std::vector<std::string> sounds = TakeSoundLog();
    StopSoundLog();
    EXPECT_TRUE(scene->IsPending());
    EXPECT_EQ(scene->request.kind, 1) << "the victory of the player's side";
    EXPECT_EQ(scene->request.officer, GetBattleSideCommander(0));
    // The fade is expected only when the music manager is active; without one the right count is
    // 0, so the test holds on machines with and without sound.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "StopBgm 1000"), GetBgmManager().IsActive() ? 1 : 0)
        << "the music fades out for the result";
    // Clearing the request imitates a scene that has been shown. If the end state did not remember
    // the announcement, the next calls would fill the request again.
    scene->ClearRequest();
    for (int frame = 0; frame < 3; ++frame) AnnounceBattleEnd(end);
    EXPECT_FALSE(scene->IsPending()) << "announced once per battle";
    EXPECT_EQ(end.announcing, 0);
    DestroyBattleSceneWin();
}

// Checks the three outcomes for third counts that start at 10000 when camp 4 of side 1 falls: the
// holder's unit inside the camp drops to 0, the holder's unit elsewhere loses 3000, and the other
// side keeps everything.
TEST_F(BattleEndTest, AFallenCampCostsItsHoldersThirdCount) {
    world_.SetPlayer(W::kCao);
    PlaceCamp(0, 2000.0f, 2000.0f, 1);
    PlaceCamp(1, 40000.0f, 40000.0f, 2);
    PlaceCamp(4, 20000.0f, 20000.0f, 2);
    // A durability of 0 on a held camp is what makes it fall in the next StepCamps. Both main
    // camps get 100 below, so camp 4 is the only one to go.
    Base().SetTaikyuu(4, 0);
    Base().SetTaikyuu(0, 100);
    Base().SetTaikyuu(1, 100);
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Join(1, W::kLiu, 1, 20000.0f, 20000.0f);   // inside camp 4's square
    Join(2, W::kGuan, 1, 30000.0f, 9000.0f);
    PlaceCamp(5, 30000.0f, 30000.0f, 0);
    Base().SetTaikyuu(5, 0);                   // a free camp does not fall
    SWarEndState end;
    StepCamps(end, 10);
    CGame& game = world_.Game();
    EXPECT_EQ(game.battleButais[1].GetThirdCount(), 0);
    // 10000 - 3000 = 7000 for a unit of the same side standing outside the fallen camp.
    EXPECT_EQ(game.battleButais[2].GetThirdCount(), 7000);
    EXPECT_EQ(game.battleButais[0].GetThirdCount(), 10000);
    EXPECT_EQ(GetCampState(4), 3);
    EXPECT_EQ(GetCampState(5), 0);
    EXPECT_EQ(GetWarField()->effectAnimeUi.CountInUse(), 2) << "each holder's loss shown over it";
    // Camp 4 still has durability 0 here, so only its state of 3 keeps the loss from being charged
    // a second time.
    StepCamps(end, 10);
    EXPECT_EQ(game.battleButais[2].GetThirdCount(), 7000) << "a fallen camp never falls again";
    EXPECT_EQ(GetWarField()->effectAnimeUi.CountInUse(), 2);
}

// Tests the repair amount alone first, then through StepCamps, where each camp's timer decides
// whether that amount is granted.
TEST_F(BattleEndTest, TheCampRepairFormula) {
    // The gain is the difference of two whole-number quotients, one at the frame's end and one at
    // its start. For 100, 1500 and 30 that is 100 * 1500 / 3000 = 50 minus 100 * 1470 / 3000 = 49,
    // so 1. Taking differences keeps the fractions of short frames from being rounded away one by
    // one. In the row with 3010 the time counts as 10 and the start as -20; both quotients
    // truncate to 0, so the expected gain is 0.
    const struct {
        int k;
        unsigned t;
        unsigned e;
        int gain;
    } cases[] = {
        {100, 1500, 30, 100 * 1500 / 3000 - 100 * 1470 / 3000},
        {3000, 1530, 30, 30},
        {100, 3010, 30, 0 - 100 * (-20) / 3000},   // crossing a multiple of 3000
        {100, 1500, 0, 0},
        {0, 1500, 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(GetCampRepairAmount(c.k, c.t, c.e), c.gain);
    }
    PlaceCamp(0, 2000.0f, 2000.0f, 1);
    PlaceCamp(1, 40000.0f, 40000.0f, 2);
    Base().SetTaikyuu(1, 100);
    Base().SetTaikyuu(0, 100);
    CGame& game = world_.Game();
    // Camp 0 begins just short of the 300 it needs: 299 + 30 = 329 crosses it within the step.
    // Camp 1 is well past it already.
    battle_field::SetCampTimer(game.battle, 0, 299);
    battle_field::SetCampTimer(game.battle, 1, 400);
    // StepCamps takes the battle time as the end of the frame, so the expected amount is worked
    // out for the same 2970 and 30.
    battle_field::SetBattleTime(game.battle, 2970);
    const int gain = GetCampRepairAmount(kWarCampRepairRate, 2970, 30);
    // A gain of 0 would let the durability checks below pass without any repair happening.
    ASSERT_GT(gain, 0);
    SWarEndState end;
    StepCamps(end, 30);
    EXPECT_EQ(Base().GetTaikyuu(0), 100 + gain) << "the timer passes 300 in this frame";
    EXPECT_EQ(Base().GetTaikyuu(1), 100 + gain);
    // 10 + 30 = 40 stays below 300, so camp 0 must keep the durability it reached in the first
    // step.
    battle_field::SetCampTimer(game.battle, 0, 10);
    battle_field::SetCampTimer(game.battle, 1, -1);   // saturated
    StepCamps(end, 30);
    // The full timer reads as -1. Adding 30 must leave it there; wrapping round to a small value
    // would make a long-quiet camp count as one hit a moment ago.
    EXPECT_EQ(battle_field::GetCampTimer(game.battle, 1), -1) << "the timer saturates";
    EXPECT_EQ(Base().GetTaikyuu(0), 100 + gain) << "a camp hit lately regains nothing";
}

// Covers both results of an admission: army 300 finds a free record and enters at its camp, then
// army 301 comes when all twenty are in use and is left off the field.
TEST_F(BattleEndTest, AnArrivalWithEveryRecordTakenStaysOut) {
    PlaceCamp(0, 2000.0f, 2000.0f, 1);
    PlaceCamp(1, 40000.0f, 40000.0f, 2);
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Join(1, W::kLiu, 1, 9000.0f, 1000.0f);
    CBattlefield* field = OpenField(100, 101);
    ASSERT_NE(field, nullptr);
    world_.AddArmy(300, W::kGuan, 2000);
    // Army 300 is made without Join, so it has no battle unit yet. Listing it in side 1's roster
    // and raising the reformed flag are what AdmitReinforcements works from.
    Base().butaiId[1][1] = 300;
    field->flags |= CBattlefield::kFlagReformed;
    StartSoundLog();
    AdmitReinforcements();
    const std::vector<std::string> sounds = TakeSoundLog();
    StopSoundLog();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Se 262"), 1) << "the arrival's call";
    EXPECT_EQ(field->GetBattleBase(), &Base());
    ASSERT_NE(FindWarUnitByButaiId(300), nullptr);
    // Records 0 and 1 belong to the joined units, so the newcomer gets the first free one, 2.
    EXPECT_EQ(battle_butai_field::GetIndex(*FindWarUnitByButaiId(300)->record), 2);
    float p[3];
    GetWarUnitRecordPosition(FindWarUnitByButaiId(300), p);
    EXPECT_FLOAT_EQ(p[0], 40000.0f) << "at its side's main camp";
    EXPECT_EQ(field->flags & CBattlefield::kFlagReformed, 0u);
    // Every record taken: the 21st unit gets none, and the bit is still cleared.
    for (int i = 3; i < 20; ++i) world_.Game().battleButais[static_cast<std::size_t>(i)].butaiId = static_cast<std::uint16_t>(500 + i);
    world_.AddArmy(301, W::kZhang, 2000);
    Base().butaiId[1][2] = 301;
    field->flags |= CBattlefield::kFlagReformed;
    AdmitReinforcements();
    // No unit is created for an army without a record, so a lookup by its id may return null after
    // an admission.
    EXPECT_EQ(FindWarUnitByButaiId(301), nullptr);
    EXPECT_EQ(field->flags & CBattlefield::kFlagReformed, 0u);
    field->Release();
}

TEST_F(BattleEndTest, AnArrivingRulerTakesTheCommandOfHisSide) {
    SetCommander(0, W::kXun);
    Join(0, W::kXun, 0, 1000.0f, 1000.0f);
    Join(1, W::kCao, 0, 2000.0f, 1000.0f);
    Join(2, W::kLiu, 1, 9000.0f, 1000.0f);
    // 255 is a marker here: the later check only asks whether the review replaced it.
    battle_base_field::SetSideMorale(Base(), 1, 255);
    // Arrivals are given by join index, so 1 is the unit of kCao and not the army id 101.
    const int arrivals[] = {1};
    StartMessageLog();
    EXPECT_TRUE(ReviewCommand(0, arrivals, 1));
    EXPECT_NE(battle_base_field::GetSideMorale(Base(), 1), 255) << "the morale set up after the review";
    EXPECT_EQ(GetBattleSideCommander(0), W::kCao);
    // TakeMessageLog also empties the log. The check after the second review depends on that,
    // since it expects no new lines at all.
    const std::size_t announced = TakeMessageLog().size();
    EXPECT_GT(announced, 0u) << "the new commander is named";
    // The same arrival is reviewed again with kCao already in command. The call still reports
    // true, but the command does not change hands and nothing is announced.
    EXPECT_TRUE(ReviewCommand(0, arrivals, 1));
    EXPECT_EQ(GetBattleSideCommander(0), W::kCao);
    EXPECT_TRUE(TakeMessageLog().empty()) << "the ruler stays in command, unannounced";
    StopMessageLog();
}

// The review after kCao (his force's ruler) arrives on side 0, which kXun commands: who is handed
// to the player, which messages are spoken (by the leading officer), who commands afterwards and
// whether the battle talk is asked for.
TEST_F(BattleEndTest, TheCommandReviewHandsUnitsToThePlayerAndNamesTheNewCommander) {
    struct Case {
        const char* what;
        int player;
        bool handedOverBefore;
        // A control value of 2 means the player leads the unit and 0 that he does not. In the
        // second case kXun's own unit stays at 0, because an earlier handover makes the review
        // touch the arrivals only.
        std::array<int, 2> control;  // of kXun's unit (0) and the arrival (1)
        std::vector<std::string> speakers;
        bool handedOverAfter;
        int talks;
    } cases[] = {
        {"the player commands: everything his, the command passes", W::kXun, false, {2, 2},
         {"Speaker 10", "Speaker 10"}, true, 0},
        {"handed over before: the arrivals his", W::kXun, true, {0, 2}, {"Speaker 10", "Speaker 10"}, true, 0},
        {"the player arrives as the ruler: his force's units his", W::kCao, false, {2, 2}, {"Speaker 10"}, false, 0},
        {"the player has no unit on the side: the talk is asked for", W::kZhang, false, {0, 0}, {"Speaker 10"}, false, 1},
    };
    bool first = true;
    // Every case needs an untouched world, so TearDown and SetUp are run by hand between rounds.
    // The first round uses the set-up made by the test framework, which also does the last
    // teardown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        world_.SetPlayer(c.player);
        SetCommander(0, W::kXun);
        SetCommander(1, W::kLiu);
        CBattle& battle = world_.Game().battle;
        // Bit 0 of the battle flags remembers that units have been handed to the player; the
        // review reads it and may set it.
        battle_field::SetFlags(battle, c.handedOverBefore ? 1 : 0);
        CWarUnit& own = Join(0, W::kXun, 0, 1000.0f, 1000.0f);
        CWarUnit& arrival = Join(1, W::kCao, 0, 2000.0f, 1000.0f);
        (void)Join(2, W::kLiu, 1, 9000.0f, 1000.0f);
        // The log starts after the units have joined, so the speakers collected are those of the
        // review.
        StartMessageLog();
        const int arrivals[] = {1};
        EXPECT_TRUE(ReviewCommand(0, arrivals, 1));
        // Each speaker line is cut to its number. "Speaker " is 8 characters long, so the search
        // for the next blank starts after it and "Speaker 10 ..." becomes "Speaker 10"; a line
        // without a second blank is kept whole.
        std::vector<std::string> speakers;
        for (const std::string& line : TakeMessageLog())
            if (line.rfind("Speaker ", 0) == 0) speakers.push_back(line.substr(0, line.find(' ', 8)));
        EXPECT_EQ(speakers, c.speakers);
        EXPECT_EQ(battle_butai_field::GetControl(*own.record), c.control[0]);
        EXPECT_EQ(battle_butai_field::GetControl(*arrival.record), c.control[1]);
        EXPECT_EQ(GetBattleSideCommander(0), W::kCao) << "the ruler takes the command";
        EXPECT_EQ((battle_field::GetFlags(battle) & 1) != 0, c.handedOverAfter);
        EXPECT_EQ(GetWarField()->talk.pending, c.talks);
    }
}

TEST_F(BattleEndTest, MoraleGrowsWithTheOuterCampsHeld) {
    world_.SetPlayer(W::kCao);
    Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    Join(1, W::kLiu, 1, 9000.0f, 1000.0f);
    battle_base_field::SetSideMorale(Base(), 0, 10);
    // Side 1 carries the marker value 255, while side 0 and the player have ordinary values. The
    // player's morale is stored apart from that of the sides and must be set separately.
    battle_base_field::SetSideMorale(Base(), 1, 255);
    battle_base_field::SetPlayerMorale(Base(), 10);
    RegenerateMorale(0);
    EXPECT_EQ(battle_base_field::GetSideMorale(Base(), 1), 255) << "no time, no gain";
    // Exactly 100 afterwards shows that the marker is replaced and not added to, however long the
    // elapsed time. For the player's own value only growth is asked.
    RegenerateMorale(12000);
    EXPECT_EQ(battle_base_field::GetSideMorale(Base(), 1), 100) << "255 becomes 100 at its first update";
    EXPECT_GT(battle_base_field::GetPlayerMorale(Base()), 10);
}

// ---- the result ----

class BattleResultTest : public BattleEndTest {
protected:
    // The frames a result plays (the fade of a still background it takes down, its messages) pace
    // themselves on the frame clock, not the wall's.
    ScopedFrameClock frames_;
    // Side 0 wins; its slot n holds the unit with the officers and the merit.
    void Slot(unsigned n, int unitId, int leader, int deputy, int merit) {
        // AddArmy creates the unit first; the deputy is then written to officer position 1, where
        // -1 means none. Roster and merit are stored separately under the same side and slot n, so
        // both have to be filled together.
        world_.AddArmy(unitId, leader, 1000);
        CButai& unit = world_.Game().butais[static_cast<std::size_t>(unitId)];
        unit.bushouId[1] = static_cast<std::int16_t>(deputy);
        Base().butaiId[0][n] = static_cast<std::int16_t>(unitId);
        battle_base_field::SetMerit(Base(), 0, n, merit);
    }
    // The player's officer leads the unit of side 0's slot 0 on the field.
    void PlaceThePlayersUnit() {
        world_.SetPlayer(W::kCao);
        // With no winner recorded, the result falls back to the camps. Durability 0 at camp 0
        // would hand the victory to side 1 and the player would see no ranking.
        Base().SetTaikyuu(0, 100);
        Slot(0, 200, W::kCao, W::kXun, 900);
        // The battle unit is put together by hand instead of through Join: record 0 names army
        // 200, the unit points to that record and takes side 0, and then it enters the table.
        CWarUnit& unit = *GetWarUnitObject(0);
        CBattleButai& r = world_.Game().battleButais[0];
        r.butaiId = 200;
        unit.record = &r;
        unit.side = 0;
        // A failed ASSERT leaves only this helper. The callers therefore check HasFatalFailure
        // before going on.
        ASSERT_TRUE(AddWarUnitToTable(&unit));
    }
};

TEST_F(BattleResultTest, MeritRankingAndRewards) {
    world_.SetPlayer(W::kCao);
    // Camp 0 stands and camp 1 is at 0, so side 0 wins although no winner is recorded.
    Base().SetTaikyuu(0, 100);
    Base().SetTaikyuu(1, 0);
    // A leader is credited with the unit's full merit and a deputy with half. For kCao that is 600
    // / 2 = 300, plus 2 duel victories at 100 each, 500 in all, which puts him second.
    Slot(0, 200, W::kXun, W::kCao, 600);      // the player a deputy: 300 + 100 per victory
    Slot(1, 201, W::kXiahou, W::kDian, 400);  // 400 and 200
    Slot(2, 202, W::kCaoRen, -1, 400);        // 400, inserted after the equal one
    CBattleButai& r = world_.Game().battleButais[0];
    // The duel wins sit in the battle record, so it must name army 200 to be matched with slot 0.
    // The 1 in SetDuelWins is the deputy's position and the 2 his victories.
    r.butaiId = 200;
    battle_butai_field::SetDuelWins(r, 1, 2);
    CBattleResult result;
    result.Init();
    result.Arm();
    // The ranking is built directly, without Start and Step, so neither messages nor music are
    // involved.
    result.BuildMeritRanking();
    ASSERT_EQ(result.rankingList.size(), 5u);
    const struct {
        int officer;
        unsigned merit;
    } expected[] = {{W::kXun, 600}, {W::kCao, 500}, {W::kXiahou, 400}, {W::kCaoRen, 400}, {W::kDian, 200}};
    // Two officers have 400. They must come out in roster order, slot 1 before slot 2, which the
    // insertion after an equal entry provides.
    for (std::size_t n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(result.rankingList[n].officer, expected[n].officer);
        EXPECT_EQ(result.rankingList[n].merit, expected[n].merit);
    }
    EXPECT_EQ(result.rankingList[1].oneOnOneFlag, 1);
    // Merit 1400 / 15 = 93, raised to 100: 100, 50, 30.
    EXPECT_EQ(result.rankingList[0].reward, 100);
    EXPECT_EQ(result.rankingList[1].reward, 50);
    EXPECT_EQ(result.rankingList[2].reward, 30);
    // Rewards go to the first three places, even though the fourth has the same merit as the
    // third.
    EXPECT_EQ(result.rankingList[3].reward, 0);
    // Ranks count from 1, so entry 1 of the list is rank 2.
    EXPECT_EQ(result.GetPlayerRank(), 2);
    EXPECT_TRUE(result.IsPlayerSecondOrThird());
}

// The ranking goes to the side the battle's end named the winner; only a battle without one falls
// back to the camps and the rosters (side 0's beaten units stay listed in its roster).
TEST_F(BattleResultTest, TheWinningSideIsTheBattlesWinnerAndWithoutOneTheCampsAndRostersDecide) {
    // The rows fix the order of the tests. A recorded winner settles it, even against standing
    // camps. Without one the camps come before the rosters: side 0 has no unit in both the fourth
    // and the last row, yet in the last row side 1's camp at 0 makes side 0 the winner.
    const struct {
        const char* name;
        int recorded;
        int camp0;
        int camp1;
        bool side0Listed;
        int winner;
    } cases[] = {
        {"side 1 beat every unit of side 0", 1, 100, 100, true, 1},
        {"side 0 named the winner", 0, 0, 100, false, 0},
        {"no winner: side 0's main camp fell", -1, 0, 100, true, 1},
        {"no winner: side 0 has no unit", -1, 100, 100, false, 1},
        {"no winner: both stand", -1, 100, 100, true, 0},
        {"no winner: side 1's camp fell", -1, 100, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battle_field::SetWinnerSide(world_.Game().battle, c.recorded);
        Base().SetTaikyuu(0, c.camp0);
        Base().SetTaikyuu(1, c.camp1);
        // The roster is emptied in each round, because a unit listed for an earlier case would
        // otherwise still count.
        for (auto& id : Base().butaiId[0]) id = -1;
        if (c.side0Listed) Slot(0, 200, W::kXun, -1, 100);
        EXPECT_EQ(CBattleResult::GetWinningSide(), c.winner);
    }
}

TEST_F(BattleResultTest, TheRewardBaseIsAtMost1000) {
    world_.SetPlayer(W::kCao);
    Base().SetTaikyuu(0, 100);
    // 60000 / 15 = 4000, well above the limit, so the first place is paid the capped 1000.
    Slot(0, 200, W::kCao, -1, 60000);
    CBattleResult result;
    result.Init();
    result.Arm();
    result.BuildMeritRanking();
    ASSERT_FALSE(result.rankingList.empty());
    EXPECT_EQ(result.rankingList[0].reward, 1000);
}

TEST_F(BattleResultTest, WithoutThePlayersUnitTheResultGoesStraightToDone) {
    world_.SetPlayer(W::kCao);
    CBattleResult result;
    result.Init();
    result.Arm();
    // A Step before Start changes nothing: the result stays armed until Start releases it.
    result.Step();
    EXPECT_EQ(result.GetEndState(), kResultArmed);
    result.Start();
    result.Step();
    // With no unit of the player on the field there is nothing to show, so one Step after Start
    // reaches done and the ranking stays empty. Close then brings the object back to idle.
    EXPECT_EQ(result.GetEndState(), kResultDone);
    EXPECT_TRUE(result.rankingList.empty());
    result.Close();
    EXPECT_EQ(result.GetEndState(), kResultIdle);
}

// The result settles the battle base first: the winner's units are paid their victory (10 merit
// each to the slot and the leader), once, whether or not the player sees a ranking.
TEST_F(BattleResultTest, TheResultPaysTheWinnersVictoryBeforeItRanks) {
    world_.SetPlayer(W::kCao);
    Slot(0, 200, W::kXun, -1, 0);
    Base().butaiId[1][0] = 201;
    world_.AddArmy(201, W::kLiu, 1000);
    for (const int winner : {0, 1}) {
        SCOPED_TRACE(winner);
        battle_field::SetWinnerSide(world_.Game().battle, winner);
        // Both slots go back to 0 for each round, so the 10 checked below is the payment of this
        // result alone.
        battle_base_field::SetMerit(Base(), 0, 0, 0);
        battle_base_field::SetMerit(Base(), 1, 0, 0);
        const int leader = winner == 0 ? W::kXun : W::kLiu;
        // The officer's merit is read before the result runs, since it is a running total and only
        // the difference of 10 matters.
        const int merit = world_.Officer(leader).GetMerit();
        CBattleResult result;
        result.Init();
        result.Arm();
        result.Step();
        result.Start();
        // The second Start is deliberate: the payment must not be made twice.
        result.Start();
        EXPECT_EQ(battle_base_field::GetMerit(Base(), winner, 0), 10);
        EXPECT_EQ(battle_base_field::GetMerit(Base(), 1 - winner, 0), 0);
        EXPECT_EQ(world_.Officer(leader).GetMerit(), merit + 10);
        result.Close();
    }
}

// A winning player's result stands on still background 20 with the result's music, plays its
// jingle as the ranking opens, and on closing lets the music go and takes the background down.
TEST_F(BattleResultTest, AWinnersResultStandsOnItsStillBackgroundWithItsMusicAndJingle) {
    PlaceThePlayersUnit();
    ASSERT_FALSE(HasFatalFailure());
    ResetStillBgWinMgr();
    // The release sits in a destructor, so it also happens when one of the ASSERTs below leaves
    // the test early.
    struct ReleaseStills {
        ~ReleaseStills() { ReleaseStillBgWinMgr(); }
    } release;
    CStillBgWinMgr* stills = GetStillBgWinMgr();
    ASSERT_NE(stills, nullptr);
    // The background must be absent beforehand, or its presence after Start would prove nothing.
    ASSERT_FALSE(stills->HasSceneBackground());
    GetJingleLog().clear();
    StartSoundLog();
    CBattleResult result;
    result.Init();
    result.Arm();
    result.Step();
    result.Start();
    // Start puts up the background and the music; the following Step opens the ranking and plays
    // the jingle.
    ASSERT_TRUE(stills->HasSceneBackground());
    EXPECT_EQ(stills->stack.back().id, 20);
    result.Step();
    EXPECT_TRUE(result.rankingOpen);
    EXPECT_EQ(std::count(GetJingleLog().begin(), GetJingleLog().end(), "Jingle 148"), 1);
    // Close comes before the log is taken, because the stop of the music is logged during it.
    result.Close();
    const std::vector<std::string> sounds = TakeSoundLog();
    StopSoundLog();
    EXPECT_FALSE(stills->HasSceneBackground()) << "the still background is taken down";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Bgm 30"), 1) << "the result's music";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "StopBgm 1000"), 1) << "and its end";
}

// The ranking is shown to a player whose side won; a beaten player's result goes straight to done.
TEST_F(BattleResultTest, OnlyAPlayerWhoseSideWonSeesTheRanking) {
    PlaceThePlayersUnit();
    ASSERT_FALSE(HasFatalFailure());
    // The losing round changes the global loop mode, so the value found here is restored at the
    // end.
    const int loop = StrategyLoopMode;
    for (const int winner : {0, 1}) {
        SCOPED_TRACE(winner);
        battle_field::SetWinnerSide(world_.Game().battle, winner);
        // Set again in every round, so that each check of the loop mode sees the effect of its own
        // result.
        StrategyLoopMode = kLoopRun;
        CBattleResult result;
        result.Init();
        result.Arm();
        result.Step();
        result.Start();
        result.Step();
        // The player's unit is on side 0. With winner 0 the result stays in its start state with
        // the ranking open; with winner 1 it is done after the same Step.
        EXPECT_EQ(result.GetEndState(), winner == 0 ? kResultStart : kResultDone);
        EXPECT_EQ(result.rankingOpen, winner == 0);
        if (winner == 1) {
            EXPECT_TRUE(IsScreenFadedOut()) << "dark for the map to come back";
            EXPECT_EQ(StrategyLoopMode, kLoopPaused) << "the beaten player's map takes its paused pass";
        } else {
            EXPECT_EQ(StrategyLoopMode, kLoopRun) << "the ranking leaves the loop as it was";
        }
        result.Close();
    }
    StrategyLoopMode = loop;
}

TEST_F(BattleResultTest, TheSequenceShowsItsMessagesAndClosesBounded) {
    PlaceThePlayersUnit();
    ASSERT_FALSE(HasFatalFailure());
    CBattleResult result;
    result.Init();
    result.Arm();
    result.Step();
    result.Start();
    result.Step();   // start: ranked, window open
    EXPECT_EQ(result.GetEndState(), kResultStart);
    EXPECT_TRUE(result.rankingOpen);
    SResultInput none;
    // Steps until the result has moved beyond step 1. The limit of 100 turns a stuck sequence into
    // a failed check instead of an endless loop.
    for (int frame = 0; frame < 100 && result.resultStep <= 1; ++frame) result.Step(none);
    EXPECT_EQ(result.resultStep, 3) << "the first message: kind 1";
    // The record is emptied here, so the unlock found after the messages was earned by them.
    GetPlayRecord().Clear();
    for (int frame = 0; frame < 10 && result.resultStep != 9; ++frame) {
        // Plays the part of a message window that has finished; the sequence waits for this flag
        // between its messages.
        result.messageDone = true;
        result.Step(none);
    }
    EXPECT_EQ(result.resultStep, 9);
    EXPECT_NE(GetPlayRecord().GetUnlocked(24), 0) << "the player's officer tops the ranking";
    // The unlock and its announcement are wiped, so they do not show up in later tests.
    GetPlayRecord().Clear();
    ResetAchievementAnnouncer();
    EXPECT_TRUE(result.rankingButtonsEnabled);
    ASSERT_FALSE(result.shownKinds.empty());
    EXPECT_EQ(result.shownKinds.front(), 1);
    EXPECT_EQ(result.shownKinds.back(), 6);
    SResultInput close;
    close.button = kResultCloseButton;
    // The button is given for one Step only; the Step after it, with no input, completes the
    // close.
    result.Step(close);
    result.Step(none);
    EXPECT_EQ(result.GetEndState(), kResultDone);
    // A caption that does not animate would keep the close waiting. The limit passed to Close ends
    // the wait after 5 frames.
    result.captionAnimates[1] = false;
    result.Close(5);
    EXPECT_EQ(result.closeFrames, 5) << "the wait is bounded";
    result.captionAnimates[1] = true;
    result.Close();
    EXPECT_EQ(result.closeFrames, 20);
}

// The ranking's list button shows the winning units' captives among the ranked officers, while the
// ranking waits, and the sequence goes back to its ranking afterwards.
std::vector<int> gListedOfficers;
// The list's results are kept at namespace scope because the double is installed as a plain
// function and has no object to store them in.
int gListRuns = 0;
// Takes the place of the officer list: it counts the call, notes the ids in the order they were
// requested and returns false without filling in a choice.
bool ListResultOfficersAsShown(const SBushouListRequest& request, std::vector<CBushou*>* /*chosen*/) {
    ++gListRuns;
    gListedOfficers.clear();
    for (const CBushou* b : request.officers) gListedOfficers.push_back(b->id);
    return false;
}

TEST_F(BattleResultTest, TheRankingsListShowsTheWinnersCaptivesAndTheRankedOfficers) {
    PlaceThePlayersUnit();
    ASSERT_FALSE(HasFatalFailure());
    // The captive is entered in member place 0 of the winning unit. The place is set back to -1 at
    // the end of the test.
    world_.Game().butais[200].memberId[0] = static_cast<std::int16_t>(W::kLiu);
    const BushouListDouble saved = GetBushouListDouble();
    InstallBushouListDouble(&ListResultOfficersAsShown);
    gListRuns = 0;
    CBattleResult result;
    result.Init();
    result.Arm();
    result.Step();
    result.Start();
    // Messages are marked as done until step 9, where the ranking waits for a button.
    for (int frame = 0; frame < 200 && result.resultStep != 9; ++frame) {
        result.messageDone = true;
        result.Step();
    }
    ASSERT_EQ(result.resultStep, 9);
    SResultInput list;
    list.button = kResultListButton;
    result.Step(list);
    InstallBushouListDouble(saved);
    EXPECT_EQ(gListRuns, 1);
    // The captive leads the list although he earned nothing; the ranked officers follow by merit,
    // kCao with 900 before kXun with half of that.
    EXPECT_EQ(gListedOfficers, (std::vector<int>{W::kLiu, W::kCao, W::kXun})) << "the captive, then the ranked";
    result.Step();
    EXPECT_EQ(result.GetEndState(), kResultMessages) << "back at the ranking";
    EXPECT_EQ(result.resultStep, 9);
    result.Close();
    world_.Game().butais[200].memberId[0] = -1;
}

// The players without a person close the ranking once its buttons show; a person's window waits.
TEST_F(BattleResultTest, AHeadlessPlayerClosesTheRankingOnceItsButtonsShow) {
    PlaceThePlayersUnit();
    ASSERT_FALSE(HasFatalFailure());
    CWarMode mode;
    // StepBattleResult works on the result held inside the war mode, so the test prepares that one
    // through a reference instead of a separate object.
    CBattleResult& result = mode.endSequence;
    result.Init();
    result.Arm();
    result.Step();
    result.Start();
    for (int frame = 0; frame < 200 && result.resultStep != 9; ++frame) {
        result.messageDone = true;
        StepBattleResult(mode);
    }
    ASSERT_EQ(result.resultStep, 9);
    // Thirty idle frames without input must leave the sequence at step 9.
    for (int frame = 0; frame < 30; ++frame) StepBattleResult(mode);
    EXPECT_EQ(result.resultStep, 9) << "without a headless player the ranking waits for its close";
    EXPECT_NE(result.GetEndState(), kResultDone);
    SetBattleRankingClosedAtOnce(true);
    // Two steps are needed, as with the button: the first takes the close and the second reaches
    // done. The switch is global and is turned off right after them.
    StepBattleResult(mode);
    StepBattleResult(mode);
    SetBattleRankingClosedAtOnce(false);
    EXPECT_EQ(result.GetEndState(), kResultDone);
    result.Close();
}

}  // namespace
}  // namespace zorel::test
