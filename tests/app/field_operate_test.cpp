// The strategy loop: when the clock may run, when the month driver runs, the question about the
// player's battles, the stage's switch to the battle map and back, and a stage that refuses the
// battle.
#include "app/field_operate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/call_log.h"
#include "app/finale.h"
#include "battle/war_mode.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"
#include "march/target_func.h"
#include "stage/core/stage.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "tests/app/play_fixture.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/map_camera.h"
#include "tests/support/recording_view_module.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/stage_files_writer.h"
#include "ui/system/message_win.h"

namespace {

using zorel::test::MapCamera;
using zorel::test::PlayFixture;
using zorel::test::PutMapCameraAtZoomLevel;

// Pass budget shared by RunPasses and CountPass. It is a global because the frame service hook is
// a plain function without arguments; at zero the hook does nothing, so a loop then has to end by
// itself.
int g_passesLeft = 0;

// Each frame counts one pass down; the last one leaves the loop.
void CountPass() {
    // The test for a positive count comes first, so a frame after the budget is spent neither
    // takes the counter below zero nor overwrites the loop mode again. With a budget of 3 the mode
    // changes on the third call.
    if (g_passesLeft > 0 && --g_passesLeft == 0) StrategyLoopMode = kLoopLeave;
}

// These numbers are both record ids and array indices, and each kind of record counts on its own:
// army 5 is the player's, while corps 5 belongs to the enemy's force.
constexpr int kPlayer = 10;
constexpr int kRuler = 11;
constexpr int kEnemy = 40;
constexpr int kArmy = 5;
constexpr int kBase = 7;
constexpr int kEnemyArmy = 6;

// Drives the real strategy loop in-process. The loop only returns when its mode changes, so the
// fixture hooks a per-frame callback that ends it after a set number of passes, and the tests then
// read the shared game state, the stage and the logs.
class StrategyLoopTest : public PlayFixture {
protected:
    void SetUp() override {
        SetUpPlay(false);
        GetGameData().state.speed = 2;
        // The services are read, changed in one entry and installed again, so that every other
        // service keeps what was installed before. Without the hook nothing would count the passes
        // down.
        frame_services::FrameServices services = frame_services::GetFrameServices();
        services.updateSound = &CountPass;
        frame_services::InstallFrameServices(services);
        BuildWorld();
    }

    // Two forces: force 1 (corps 2, city 3, ruler 11 and the player) and force 2 (corps 5,
    // city 4). Army 5 of the player's unit 20 and unit 21 of the ruler fights unit 30 of
    // officer 40 in battle base 7 on stage 12.
    static void BuildWorld() {
        CGame& game = GetGameData();
        MakePlayer(kPlayer);
        for (int id : {1, 2}) game.forces[static_cast<std::size_t>(id)].id = static_cast<std::uint8_t>(id);
        game.forces[1].rulerId = kRuler;
        game.forces[2].rulerId = kEnemy;
        game.gundans[2].id = 2;
        game.gundans[2].forceId = 1;
        game.gundans[5].id = 5;
        game.gundans[5].forceId = 2;
        game.cities[3].gundanId = 2;
        game.cities[4].gundanId = 5;
        // An officer's force follows from his corps: officers 10 and 11 are in corps 2 and so in
        // force 1, officer 40 is in corps 5 and so in force 2.
        for (int id : {kPlayer, kRuler, kEnemy}) {
            CBushou& officer = game.bushous[static_cast<std::size_t>(id)];
            officer.id = static_cast<std::uint16_t>(id);
            officer.state = 3;
            officer.gundanId = id == kEnemy ? 5 : 2;
        }
        for (auto [unit, leader, city] : {std::tuple{20, kPlayer, 3}, std::tuple{21, kRuler, 3}, std::tuple{30, kEnemy, 4}}) {
            CButai& butai = game.butais[static_cast<std::size_t>(unit)];
            butai.id = static_cast<std::uint16_t>(unit);
            butai.bushouId = {static_cast<std::int16_t>(leader), -1, -1};
            butai.cityId = static_cast<std::uint8_t>(city);
            butai.troops = 4000;
        }
        CGunzei& army = game.gunzeis[kArmy];
        army.id = kArmy;
        army.leaderId = kPlayer;
        // The fill has to come before slot 0 is written, or it would wipe the unit again. 0xFFFF
        // marks an empty slot; unit 20 is this army's only one, and the ruler's unit 21 stands
        // only in the battle base.
        army.butaiId.fill(0xFFFF);
        army.butaiId[0] = 20;
        // The enemy's army 6 of unit 30.
        CGunzei& enemy = game.gunzeis[kEnemyArmy];
        enemy.id = kEnemyArmy;
        enemy.leaderId = kEnemy;
        enemy.butaiId.fill(0xFFFF);
        enemy.butaiId[0] = 30;
        CBattleBase& base = game.battleBases[kBase];
        base.id = kBase;
        base.byteA = 12;
        for (auto& side : base.butaiId) side.fill(-1);
        base.butaiId[0][0] = 20;
        base.butaiId[0][1] = 21;
        base.butaiId[1][0] = 30;
        // The player commands side 0 at first although the ruler's unit is on the same side. A
        // later change of commander to the ruler therefore shows that the battle was handed back
        // to the map.
        base.commanderId = {kPlayer, kEnemy};
    }

    // The stage set up on the land map of the stage archive, with battle stage file 0 or without.
    void SetUpStageWithBattleFile(bool withFile = true) {
        // The archive is closed before its files are written anew and opened again afterwards, so
        // that the stage reads the new contents. The fatal assertions need a void function and
        // leave only this helper when they fail, not the calling test.
        ShutdownDataArchive();
        databuild::ArchiveWriter writer;
        for (const auto& [entry, bytes] : zorel::test::StageDataEntries()) ASSERT_TRUE(writer.AddStored(entry, bytes));
        if (withFile) {
            databuild::BattleStageFile file;
            file.ground = databuild::BlankGround(256, 256);
            // The first battle entry is battle stage file 0, the file a stage record selects with
            // a zero in its first stage byte.
            ASSERT_TRUE(writer.AddStored(kStageBattleFirstEntry, databuild::BattleStageImage(file)));
        }
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        ASSERT_TRUE(InitDataArchive());
        CStage& stage = GetStage();
        ASSERT_TRUE(stage.Setup());
        ASSERT_TRUE(stage.LoadGround());
        ASSERT_EQ(stage.StageMode(), kStageModeLand);
    }

    // Army 5 in its battle state on a battlefield over battle base 7.
    static CBattlefield& OpenBattle() {
        // The army needs both the battle state on its stack and the active flag, set here before
        // it joins the battlefield. The checks are EXPECT because a function that returns a value
        // cannot use ASSERT.
        CGunzeiFunc* army = GetGunzeiFunc(kArmy);
        CGunzeiState state;
        state.stateIndex = CGunzeiState::kInBattle;
        EXPECT_TRUE(army->StateStack().Push(state));
        army->flags |= gunzei_flag::kActive;
        // An enemy army on the other side.
        CGunzeiFunc* enemy = GetGunzeiFunc(kEnemyArmy);
        enemy->flags |= gunzei_flag::kActive;
        CBattlefield* battlefield = GetBattlefieldManager().OpenBattlefield(kBase);
        EXPECT_NE(battlefield, nullptr);
        // The side numbers match the battle base's unit lists: side 0 is the player's, side 1 the
        // enemy's.
        battlefield->AddMember(army, 0);
        battlefield->AddMember(enemy, 1);
        return *battlefield;
    }

    // Runs the clock's loop for a number of passes at top speed; the clock ticks that passed.
    static int RunPasses(CFieldOperate& control, int passes) {
        // Both values are set anew for each run, since the previous one left the budget at zero
        // and the mode at leave. The loop may stop before the budget is used up when something
        // else changes the mode, as the end of the game does.
        g_passesLeft = passes;
        StrategyLoopMode = kLoopRun;
        const int before = Ticks();
        control.StrategyLoopTick();
        return Ticks() - before;
    }
    static int Ticks() {
        const CGame& game = GetGameData();
        // A day has 24 hours and an hour 40 ticks, so the result is one running number across
        // midnight. Day 29, hour 23, tick 0 gives 28760 and day 30, hour 0 gives 28800, a
        // difference of 40.
        return (game.GetDayCount() * 24 + game.state.hour) * 40 + game.state.tick;
    }

    static std::vector<std::string> Questions() {
        std::vector<std::string> asked;
        for (const std::string& line : TakeMessageLog()) {
            // A search limited to position 0 is a prefix test: lines that merely contain the word
            // further on are not counted as questions.
            if (line.rfind("YesNo", 0) == 0) asked.push_back(line);
        }
        return asked;
    }
};

// Up to zoom level 4 the clock runs in scene mode 0; at levels 5 and 6 it runs only in scene mode
// 2, and mode 1 does not help. The pause flag stops it in either case.
TEST_F(StrategyLoopTest, TheClockRunsOnlyCloseToTheMapOrInBattleTime) {
    struct Case {
        int zoom;
        int sceneMode;
        int clockPause;
        bool runs;
    };
    const Case cases[] = {
        {0, 0, 0, true},  {4, 0, 0, true},  {5, 0, 0, false}, {6, 0, 0, false},
        {5, 1, 0, false}, {5, 2, 0, true},  {6, 2, 0, true},  {4, 0, 1, false},
        {4, 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " scene " << c.sceneMode << " pause " << c.clockPause);
        // Every case starts on the same day, away from day 0 and day 30, so ticks gathered by
        // earlier cases cannot bring the month change into a later one.
        GetGameData().state.dayCount = 3;
        GetGameData().state.sceneMode = static_cast<std::uint8_t>(c.sceneMode);
        PutMapCameraAtZoomLevel(c.zoom);
        // Confirms the camera really stands at the wanted level, so that a wrong tick count below
        // points to the clock rule and not to the camera setup.
        ASSERT_EQ(MapCamera().ZoomLevel(), c.zoom);
        CFieldOperate control;
        // Set after the control object is built, so nothing its construction does to the flag can
        // replace the value of the case.
        ClockPauseFlag = static_cast<std::uint8_t>(c.clockPause);
        const int ticks = RunPasses(control, 3);
        if (c.runs) {
            EXPECT_GT(ticks, 0);
        } else {
            EXPECT_EQ(ticks, 0);
        }
    }
}

TEST_F(StrategyLoopTest, TheCameraModuleReadsItsInputOncePerPassRunningOrPaused) {
    zorel::test::ScopedRecordingViewModules modules;
    zorel::test::ScopedRecordingViewModules::BuildCurrent();
    PutMapCameraAtZoomLevel(0);
    CFieldOperate control;
    (void)RunPasses(control, 4);
    EXPECT_EQ(zorel::test::RecordedViewModule().Count("HandleInput"), 4) << "the clock running";

    // The record is emptied so that the second count starts from zero; otherwise the four calls of
    // the running loop would be added to the three expected here.
    zorel::test::RecordedViewModule() = zorel::test::RecordedViewModuleCalls{};
    // RunPasses cannot be used for this half because it sets the run mode and enters the running
    // loop. The held loop ends through the same frame hook, which shows that frames go on while
    // the clock stands.
    g_passesLeft = 3;
    StrategyLoopMode = kLoopPaused;
    control.StrategyPausedTick();
    EXPECT_EQ(zorel::test::RecordedViewModule().Count("HandleInput"), 3) << "the clock held";
}

TEST_F(StrategyLoopTest, ZoomLevelsFollowTheCameraDistances) {
    // The pairs sit on both sides of the bounds. 3700.1 is still level 0 and 3701 is level 1, so a
    // fraction above the bound does not count; 474000 is the last distance of level 5.
    const std::pair<float, int> cases[] = {{0.0f, 0},     {3700.1f, 0},   {3701.0f, 1},   {14700.0f, 1},
                                           {14701.0f, 2}, {222000.0f, 4}, {474000.0f, 5}, {474001.0f, 6}};
    for (auto [distance, level] : cases) EXPECT_EQ(GetZoomLevel(distance), level) << distance;
}

TEST_F(StrategyLoopTest, TheMonthDriverRunsAtHourZeroOfDayThirtyButNotOfDayZero) {
    PutMapCameraAtZoomLevel(2);
    CFieldOperate control;
    StartCallLog();
    EXPECT_GT(RunPasses(control, 2), 0);  // day 0, hour 0 onwards
    std::vector<std::string> calls = TakeCallLog();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "RunNinmujouHandlers"), calls.end()) << "hour 0 of day 0 ran";
    // Counts the calls whose name begins with Process, the month driver's. Hour 0 of day 0 must
    // run its other handlers without any of these.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Process", 0) == 0; }), 0);

    // One hour before the month change. A single pass at speed 2 covers 40 ticks, exactly one
    // hour, and so ends at hour 0 of day 30.
    GetGameData().state.dayCount = 29;
    GetGameData().state.hour = 23;
    GetGameData().state.tick = 0;
    EXPECT_EQ(RunPasses(control, 1), 40);
    calls = TakeCallLog();
    ASSERT_FALSE(calls.empty());
    // The month driver has to be the first call logged in that pass, ahead of the handlers that
    // run at the same hour.
    EXPECT_EQ(calls.front(), "ProcessOrdinaryMonth");
    EXPECT_EQ(GetGameData().GetDayCount(), 30);
    StopCallLog();
}

TEST_F(StrategyLoopTest, TheBattleQuestionNamesThePlaceWhereTheBattleIsFought) {
    // The question shows its text slot; every text-table row reads "t<row>". The name is the
    // label of the battle base's place, filtered by the kind of its stage (city, gate, field).
    zorel::test::LoadTestMessages({{12574, "Q{s0}"}});
    zorel::test::LoadTestTexts({});
    // Guards the expected strings below: if the text tables were not loaded, the names could come
    // out alike and the comparisons would prove nothing.
    ASSERT_STREQ(GetCityName(3), "t5253");
    struct Case {
        int stage;
        int place;
        std::string name;
        const char* what;
    };
    // Stage and place numbers differ on purpose. Stage 12 with place 3 must give "Qt5253", the
    // name of city 3; stage 80 with place 361 gives the name of gate 1. Place -1 leaves the slot
    // empty, so only the "Q" remains.
    const Case cases[] = {
        {12, 3, std::string("Q") + GetCityName(3), "a city's stage names the city of the place, not of the stage"},
        {80, 361, std::string("Q") + GetGateName(1), "a gate"},
        {65, 400, std::string("Q") + GetPlaceName(400), "the field: the place's own name"},
        {12, -1, "Q", "no place: no name"},
    };
    CBattlefield& battlefield = OpenBattle();
    for (const Case& c : cases) {
        // The same battlefield serves all cases. Only its base record changes, so the question has
        // to read stage and place from the record on each call.
        CBattleBase& base = GetGameData().battleBases[kBase];
        battle_base_field::SetStageId(base, c.stage);
        base.placeId = static_cast<std::int16_t>(c.place);
        EXPECT_EQ(std::string(BuildBattleQuestion(kArmy, battlefield)), c.name) << c.what;
    }
    ReleaseTextTables();
    ReleaseMessageSet();
}

TEST_F(StrategyLoopTest, EachArmyIsAskedOnceAndDecliningLeavesTheBattleToTheMap) {
    PutMapCameraAtZoomLevel(2);
    OpenBattle();
    // One refusal is enough for five passes: after the first answer the asked flag on the army
    // keeps the later passes from asking again.
    SetQuestionAnswers({false});
    StartMessageLog();
    CFieldOperate control;
    RunPasses(control, 5);
    EXPECT_EQ(Questions().size(), 1u);
    EXPECT_NE(GetGunzeiFunc(kArmy)->flags & kGunzeiFlagAsked, 0u);
    EXPECT_EQ(GetBattlefieldManager().GetWarBattlefield(), nullptr);
    EXPECT_EQ(GetGameData().battleBases[kBase].GetCommanderId(0), kRuler) << "the side's best officer leads";
    EXPECT_EQ(GetStage().StageMode(), kStageModeNoGround) << "no battle map asked for";
    EXPECT_NE(GetBattlefieldManager().GetFirstActive()->flags & CBattlefield::kFlagArmed, 0u) << "armed by the pass";
}

TEST_F(StrategyLoopTest, ArmiesOnSeveralBattlefieldsAreAskedByIndexEachOnce) {
    PutMapCameraAtZoomLevel(2);
    OpenBattle();
    // Army 9 also carries the player's unit; it is on the first battlefield and on the second
    // one again, before army 5.
    constexpr int kLaterArmy = 9;
    // The army shares unit 20 with army 5, which makes it a player's army too. It has the higher
    // index, so the order of asking can be told apart from the order in which members were added.
    CGunzei& record = GetGameData().gunzeis[kLaterArmy];
    record.id = kLaterArmy;
    record.leaderId = kPlayer;
    record.butaiId.fill(0xFFFF);
    record.butaiId[0] = 20;
    CGunzeiFunc* later = GetGunzeiFunc(kLaterArmy);
    CGunzeiState state;
    state.stateIndex = CGunzeiState::kInBattle;
    ASSERT_TRUE(later->StateStack().Push(state));
    CBattlefieldManager& manager = GetBattlefieldManager();
    later->flags |= gunzei_flag::kActive;
    manager.GetFirstActive()->AddMember(later, 0);
    CBattlefield* second = manager.OpenBattlefield(kBase);
    ASSERT_NE(second, nullptr);
    second->AddMember(later, 0);
    second->AddMember(GetGunzeiFunc(kArmy), 0);

    // Three answers are supplied although two questions are expected, so a wrongly repeated
    // question would still get an answer and show up in the count.
    SetQuestionAnswers({false, false, false});
    StartMessageLog();
    CFieldOperate control;
    // One pass asks about one army only, so after this pass army 5 carries the flag and army 9
    // does not; the next pass reaches army 9.
    RunPasses(control, 1);
    EXPECT_NE(GetGunzeiFunc(kArmy)->flags & kGunzeiFlagAsked, 0u) << "the lower index first";
    EXPECT_EQ(later->flags & kGunzeiFlagAsked, 0u);
    RunPasses(control, 1);
    EXPECT_NE(later->flags & kGunzeiFlagAsked, 0u);
    RunPasses(control, 3);
    EXPECT_EQ(Questions().size(), 2u) << "each army once";
}

TEST_F(StrategyLoopTest, TheEventBattleFlagStartsTheBattleWithoutAQuestion) {
    PutMapCameraAtZoomLevel(2);
    CBattlefield& battlefield = OpenBattle();
    // The event battle flag. With it set the loop takes the player's battle straight to the battle
    // map and skips the question.
    GetGameData().state.stepByte[0] = 1;
    // The battle base's stage 12 is fought on battle stage file 0 in setting 2.
    GetGameData().battleStages[12].id = 12;
    GetGameData().battleStages[12].stageByte[0] = 0;
    GetGameData().battleStages[12].stageByte[1] = 2;
    // The stage must be on its land map and the controller must exist before the loop runs,
    // because the switch to the battle map uses both.
    SetUpStageWithBattleFile();
    CreateWarMode();
    StartMessageLog();
    CFieldOperate control;
    RunPasses(control, 3);
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(GetBattlefieldManager().GetWarBattlefield(), &battlefield);
    EXPECT_NE(battlefield.flags & CBattlefield::kFlagWarMode, 0u);
    EXPECT_NE(GetGunzeiFunc(kEnemyArmy)->flags & gunzei_flag::kLocked, 0u) << "its armies are locked";
    EXPECT_TRUE(control.battleActive);
    EXPECT_EQ(ClockPauseFlag, 1);
    EXPECT_EQ(GetStage().StageMode(), kStageModeBattle) << "the stage shows the battle map";
    EXPECT_EQ(GetStage().battleSetting, 2);
    ASSERT_NE(GetWarMode(), nullptr);
    EXPECT_EQ(GetWarMode()->stageIndex, 12);
    ASSERT_NE(GetWarOperate(), nullptr);
    EXPECT_TRUE(GetWarOperate()->IsOnLayer());
    EXPECT_FALSE(GetStrategyWinMgr().IsVisible()) << "the map screen is hidden during the battle";

    // The battle closes with the enemy's side beaten: it is resolved and the map comes back.
    GetGameData().battleBases[kBase].butaiId[1].fill(-1);
    GetWarMode()->state = kWarStateClosed;
    RunPasses(control, 1);
    EXPECT_FALSE(control.battleActive);
    EXPECT_EQ(ClockPauseFlag, 0);
    EXPECT_EQ(GetLastBattleResolution().battlefield, &battlefield);
    EXPECT_EQ(GetLastBattleResolution().winner, 0) << "side 0 holds the field";
    EXPECT_TRUE(GetLastBattleResolution().battleMode);
    EXPECT_TRUE(battlefield.IsEnded());
    EXPECT_FALSE(battlefield.HasMembers()) << "its members released";
    EXPECT_EQ(GetBattlefieldManager().GetWarBattlefield(), nullptr);
    EXPECT_EQ(battlefield.flags & CBattlefield::kFlagWarMode, 0u);
    EXPECT_TRUE(GetStrategyWinMgr().IsVisible());
    EXPECT_FALSE(IsScreenFadedOut());
    // The return to the land map takes two steps: the loop only sets a request, and the stage
    // carries it out and clears it in its own update. Until then the stage mode is not yet land
    // again.
    EXPECT_EQ(GetStage().landRestorePending, 1) << "the stage is to take the land map back";
    EXPECT_EQ(GetStage().viewResetPending, 0);
    GetStage().Update();
    EXPECT_EQ(GetStage().landRestorePending, 0);
    EXPECT_EQ(GetStage().StageMode(), kStageModeLand) << "and takes it back on its next update";
}

TEST_F(StrategyLoopTest, AStageThatRefusesTheBattleDoesNotLockTheLoop) {
    PutMapCameraAtZoomLevel(2);
    CBattlefield& battlefield = OpenBattle();
    // The battle is made pending directly, as if the player had already agreed, so the pass goes
    // straight to the switch that the stage will refuse.
    GetBattlefieldManager().SetWarBattlefield(&battlefield);
    CreateWarMode();
    CFieldOperate control;
    StrategyLoopMode = kLoopRun;
    control.RegisterMapScreenHandlers();
    // The stage is set up on the land map, but the archive has no battle stage file.
    SetUpStageWithBattleFile(false);
    EXPECT_EQ(RunPasses(control, 1), 0) << "no clock while the player's battle is pending";
    EXPECT_EQ(GetStage().StageMode(), kStageModeLand) << "the stage stays on the land map";
    EXPECT_FALSE(control.battleActive);
    EXPECT_EQ(ClockPauseFlag, 0);
    EXPECT_FALSE(IsScreenFadedOut());
    EXPECT_TRUE(GetStrategyWinMgr().IsVisible());
    EXPECT_TRUE(GetStrategyWinMgr().m_HudShownA);
    // Clearing the pending battlefield is what frees the loop: while one is set the clock stands,
    // as the zero ticks above show. The asked flag then keeps the same army from bringing the
    // battle up again.
    EXPECT_EQ(GetBattlefieldManager().GetWarBattlefield(), nullptr) << "the map fights it out";
    EXPECT_EQ(GetGameData().battleBases[kBase].GetCommanderId(0), kRuler);
    EXPECT_NE(GetGunzeiFunc(kArmy)->flags & kGunzeiFlagAsked, 0u) << "its army is not asked again";

    EXPECT_GT(RunPasses(control, 4), 0) << "the clock runs again";
    EXPECT_EQ(GetStage().StageMode(), kStageModeLand) << "and the battle is not tried again";
}

TEST_F(StrategyLoopTest, OneForceHoldingEveryOwnedCityEndsTheGame) {
    PutMapCameraAtZoomLevel(2);
    // City 4 passes to corps 2, so cities 3 and 4 both belong to force 1 and no other force holds
    // a city.
    GetGameData().cities[4].gundanId = 2;
    CFieldOperate control;
    // Ten passes are only an upper limit. The loop must stop by itself with the end mode; if the
    // budget ran out first, the mode would be leave and the next check would fail.
    RunPasses(control, 10);
    EXPECT_EQ(StrategyLoopMode, kLoopEnd);
    StartMessageLog();
    control.StrategyEndTick();
    const std::vector<std::string> log = TakeMessageLog();
    StopMessageLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().rfind("Still 25 ", 0), 0u) << "the finale announces the unification";
    EXPECT_EQ(StrategyLoopMode, kLoopLeave);
    EXPECT_EQ(GetActiveFrame().state, 2);
    // The end tick leaves the frame in state 2. The frame is shared, so it is put back to running
    // for whatever uses it next.
    GetActiveFrame().state = kFrameRunning;
}

TEST_F(StrategyLoopTest, TheClockButtonSetsTheSpeedAndPausesOrRuns) {
    CFieldOperate control;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    struct Case {
        int mode;
        int code;
        bool paused;
        int speed;
        int modeAfter;
    };
    // The rows build on each other: codes 93, 92 and 91 give speeds 2, 1 and 0, and code 40
    // changes nothing, so the speed stays at the 0 of the row before. The button switches between
    // paused and run, but the end mode stays.
    const Case cases[] = {
        {kLoopRun, 93, true, 2, kLoopPaused}, {kLoopPaused, 92, false, 1, kLoopRun},
        {kLoopEnd, 91, true, 0, kLoopEnd},    {kLoopPaused, 40, false, 0, kLoopRun},
    };
    GetGameData().state.speed = 1;
    for (const Case& c : cases) {
        StrategyLoopMode = c.mode;
        screen.m_HeaderWin.timeControl.speedCode = c.code;
        screen.m_HeaderWin.timeControl.button.stopped = c.paused ? 1 : 0;
        control.OnClockSpeedChanged();
        EXPECT_EQ(GetGameData().state.speed, c.speed) << c.code;
        EXPECT_EQ(StrategyLoopMode, c.modeAfter) << c.code;
    }
}

TEST_F(StrategyLoopTest, ThePlayerIsBusyInACityOnlyWithSomeActionsThere) {
    CGame& game = GetGameData();
    CBushou& player = game.bushous[kPlayer];
    struct Case {
        int location;
        int action;  // -1 none
        int kind;
        bool busy;
    };
    // The kinds that leave the player free are single values, not a range: 20 is free while its
    // neighbours 19 and 21 are busy. Without an action he counts as busy in location kind 2, and
    // in kind 1 even kind 21 does not make him so.
    const Case cases[] = {{2, -1, 0, true},  {2, 3, 19, true},  {2, 3, 20, false}, {2, 3, 21, true},
                          {2, 3, 24, false}, {2, 3, 29, false}, {2, 3, 30, true},  {1, 3, 21, false}};
    for (const Case& c : cases) {
        player.locationKind = static_cast<std::uint8_t>(c.location);
        player.behaviorId = static_cast<std::int16_t>(c.action);
        // Behaviour 3 is the record that action 3 points to. In the first row the action is -1, so
        // the kind written here plays no part.
        game.bushouBehaviors[3].kind = static_cast<std::uint8_t>(c.kind);
        EXPECT_EQ(IsPlayerBusyInCity(), c.busy) << c.location << " " << c.action << " " << c.kind;
    }
}

TEST_F(StrategyLoopTest, TheBattleRecordsAreClearedOnlyBetweenBattlesAndTheEndIsAsked) {
    CGame& game = GetGameData();
    struct Case {
        int warState;  // -1: no controller
        int winner;    // of the battle record, -1 undecided
        bool cleared;
    };
    // Only a running battle that is already decided keeps its records.
    const Case cases[] = {{-1, 0, true},           {kWarStateIdle, 0, true},   {kWarStateStart, 0, true},
                          {kWarStateRun, -1, true}, {kWarStateRun, 1, false},   {kWarStateRun, 0, false},
                          {kWarStateClosed, 1, true}};
    for (const Case& c : cases) {
        // Each row starts without a controller, so the row with state -1 really has none and no
        // row inherits the battle state of the one before.
        ResetWarModeState();
        if (c.warState >= 0) {
            CreateWarMode();
            SetWarFieldPresent(true);
            GetWarMode()->state = c.warState;
        }
        battle_field::SetWinnerSide(game.battle, c.winner);
        // Unit 20 and header value 12 are markers: after the reset they are either both still
        // there or both gone, which tells a kept record from a cleared one.
        game.battleButais[3].id = 3;
        game.battleButais[3].butaiId = 20;
        game.battle.id = 0;
        game.battle.headerValue1 = 12;
        ResetBattleRecords(false);
        EXPECT_EQ(game.battleButais[3].butaiId == 20, !c.cleared) << c.warState;
        EXPECT_EQ(game.battle.headerValue1 == 12, !c.cleared) << c.warState;
        EXPECT_EQ(game.battleButais[3].id, 3) << "the record keeps its id";
    }

    // The end-of-battle button asks; only a yes while the battle runs goes on to end it.
    game.battleButais[3].butaiId = 20;
    CFieldOperate control;
    StartMessageLog();
    // One answer per question: a yes during the battle withdraws, a no does not, and the second
    // yes comes when the battle is already closed and must have no effect.
    SetQuestionAnswers({true, false, true});
    CWarField& root = *GetWarField();
    struct Ask {
        int warState;
        bool withdrawn;
    };
    const Ask asks[] = {{kWarStateRun, true}, {kWarStateRun, false}, {kWarStateClosed, false}};
    for (const Ask& a : asks) {
        // The flag is reset for each question; otherwise the first yes would still be visible in
        // the two later checks.
        root.overFlag = 0;
        GetWarMode()->state = a.warState;
        control.OnBattleEndQuestion();
        EXPECT_EQ(root.overFlag != 0, a.withdrawn) << a.warState;
        EXPECT_FALSE(IsBattlePaused()) << "the battle holds only while the question shows";
    }
    EXPECT_EQ(Questions().size(), 3u);
    EXPECT_EQ(game.battleButais[3].butaiId, 20) << "asking clears nothing";
}

}  // namespace
