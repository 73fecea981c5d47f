#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/field_operate.h"
#include "app/game_heap.h"
#include "battle/battle_random.h"
#include "battle/battle_setup.h"
#include "battle/war_advice.h"
#include "battle/war_field.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "data/save_stream.h"
#include "march/battle_record_fields.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/window_layers.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/support/war_mode_heap.h"

namespace zorel::test {
namespace {

std::vector<int>* g_steps = nullptr;
void NoteStep(int step) {
    if (g_steps != nullptr) g_steps->push_back(step);
}

// The clock's tick the tests hand the controller.
int g_warTestTick = 0;
// An update of the strategy frame, as a modal box's own frames run it, with the clock on by one.
void PumpUpdate() {
    g_warTestTick = (g_warTestTick + 1) % kWarClockTicks;
    SetWarClockTickForTest(g_warTestTick);
    UpdateWarMode();
}
// A yes/no box that runs a frame while it shows and is answered no.
bool PumpAndSayNo(const char*) {
    PumpUpdate();
    return false;
}
bool PumpAndSayYes(const char*) {
    PumpUpdate();
    return true;
}

// A battle on the fixture's field stage with the battle mode's controller and every object of
// its own, the player's unit on side 0 against one on side 1.
class WarModeTest : public BattleStageTest {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        ASSERT_TRUE(heap_.Ok());
        CreateWarMode();
        ASSERT_NE(GetWarMode(), nullptr);
        g_warTestTick = 0;
        SetWarClockTickForTest(0);
        ASSERT_TRUE(GetWarMode()->Prepare());
        world_.SetPlayer(W::kCao);
        Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
        Join(1, W::kLi, 1, CentreX(150), CentreZ(150));
    }
    void TearDown() override {
        SetWarFieldStepHook(nullptr);
        InstallYesNoBoxDouble(saved_);
        g_steps = nullptr;
        ResetWarModeState();
        // A battle that ends fades the screen out; the stand-by frame's fade outlives the case.
        (void)GetCurrentFade().Start(CFade::kFadeIn, 0);
        // Its end sequence holds the frame's layers until the strategy loop takes the screen
        // back, which no case here runs: the next case finds them as a first start does.
        GetWindowLayers().ResetLayerStates();
        BattleStageTest::TearDown();
    }

    // The strategy loop's start request, and updates until the battle runs.
    void StartBattle() {
        CWarMode& mode = *GetWarMode();
        mode.stageIndex = BattleStages::kField;
        // The battle goes on from the fixture's records.
        mode.resumeFlag = 1;
        mode.nextState = kWarStateStart;
        UpdateWarMode();
        UpdateWarMode();
        ASSERT_EQ(mode.state, kWarStateRun);
        ASSERT_EQ(battle_field::GetWinnerSide(world_.Game().battle), -1) << "both sides stand";
        ASSERT_NE(GetWarField()->units[1], nullptr) << "both units are in play";
    }
    // One update with the clock's tick moved on by ticks.
    void Tick(int ticks = 1) {
        g_warTestTick = (g_warTestTick + ticks) % kWarClockTicks;
        SetWarClockTickForTest(g_warTestTick);
        // The frame's mouse dispatch reaches the battle input control before the update.
        if (CWarOperate* input = GetWarOperate(); input != nullptr && input->IsOnLayer()) GetWindowLayers().UpdateMouse();
        UpdateWarMode();
    }

    WarModeHeap heap_;
    YesNoBoxDouble saved_ = GetYesNoBoxDouble();
};

TEST(WarElapsedTest, TicksCountOverTheWrapAndACappedClock) {
    const struct {
        int last;
        int tick;
        std::uint32_t elapsed;
    } cases[] = {{39, 0, 1}, {39, 2, 3}, {12, 12, 0}, {5, 45, 34}, {0, 39, 39}, {20, 19, 39}};
    for (const auto& c : cases) EXPECT_EQ(WarElapsedTicks(c.last, c.tick), c.elapsed) << c.last << " -> " << c.tick;
}

TEST_F(WarModeTest, ADecidedBattlePassesTheEndSequenceAndTheWaitBeforeItCloses) {
    CWarMode& mode = *GetWarMode();
    std::vector<int> states{mode.state};
    auto update = [&] {
        Tick();
        if (states.back() != mode.state) states.push_back(mode.state);
    };
    update();
    mode.nextState = kWarStateStart;
    update();
    EXPECT_EQ(mode.state, kWarStateStart) << "the start request's first update runs the start";
    EXPECT_EQ(mode.nextState, kWarStateRun);
    update();
    EXPECT_EQ(mode.state, kWarStateRun) << "and the second one the first step";
    EXPECT_TRUE(IsWarRunning());
    if (CWarOperate* input = GetWarOperate()) input->AttachToLayer();
    battle_field::SetBattleBaseId(world_.Game().battle, kBase);
    battle_field::SetWinnerSide(world_.Game().battle, 0);
    for (int i = 0; i < 12 && mode.state != kWarStateClosed; ++i) update();
    EXPECT_TRUE(IsWarModeClosed());
    // The strategy loop finishes the battle, then resets the controller.
    mode.nextState = kWarStateLeave;
    update();
    ResetWarMode();
    update();
    EXPECT_EQ(states, (std::vector<int>{-1, 0, 1, 2, 4, 5, 6, 3, 0}));
    EXPECT_EQ(mode.active, 0);
    EXPECT_EQ(GetWarEffectSlots(), nullptr) << "the effect slots live only through a battle";
}

// A guided battle, once decided, waits for its victory advice; the advice shown, it ends as any.
TEST_F(WarModeTest, ADecidedGuidedBattleEndsOnceItsVictoryAdviceWasShown) {
    StartMessageLog();
    world_.Game().state.scenarioNo = 51;
    StartBattle();
    CWarMode& mode = *GetWarMode();
    if (CWarOperate* input = GetWarOperate()) input->AttachToLayer();
    battle_field::SetWinnerSide(world_.Game().battle, 0);
    for (int i = 0; i < 12 && mode.state == kWarStateRun; ++i) Tick();
    ASSERT_NE(GetWarAdvice(), nullptr);
    EXPECT_TRUE(GetWarAdvice()->IsShown(14)) << "the victory advice of scenario 51";
    EXPECT_FALSE(GetWarAdvice()->IsShown(15));
    EXPECT_EQ(mode.state, kWarStateEnd);
    world_.Game().state.scenarioNo = 0;
    StopMessageLog();
}

TEST_F(WarModeTest, TheOverFlagAloneClosesTheBattleStraightFromTheRun) {
    StartBattle();
    CWarMode& mode = *GetWarMode();
    GetWarField()->overFlag = 1;
    Tick();
    EXPECT_EQ(mode.nextState, kWarStateClosed);
    Tick();
    EXPECT_EQ(mode.state, kWarStateClosed);
    EXPECT_EQ(mode.endSequence.endState, kBattleResultIdle) << "no result is shown";
}

TEST_F(WarModeTest, TheBattleIsNotClosedWhileTheUnitCommandWindowIsOpen) {
    GetWarMode()->state = kWarStateClosed;
    EXPECT_TRUE(IsWarModeClosed());
    GetWarField()->unitCmdWin.Open();
    EXPECT_FALSE(IsWarModeClosed());
    GetWarField()->unitCmdWin.Close();
    EXPECT_TRUE(IsWarModeClosed());
}

TEST_F(WarModeTest, ThePausedClockAddsNothingToTheBattleTime) {
    StartBattle();
    CBattle& battle = world_.Game().battle;
    const int before = battle_field::GetBattleTime(battle);
    Tick(0);
    EXPECT_EQ(battle_field::GetBattleTime(battle), before);
    Tick(3);
    EXPECT_EQ(battle_field::GetBattleTime(battle), before + 3);
    EXPECT_EQ(GetWarField()->frameElapsed, 3);
}

TEST(WarModeObjectsTest, AMissingObjectRefusesTheStartAndTheHeapGetsEveryByteBack) {
    ResetWarModeState();
    {
        // No heap: only the controller exists.
        CreateWarMode();
        EXPECT_NE(GetWarMode(), nullptr);
        EXPECT_EQ(GetWarField(), nullptr);
        EXPECT_FALSE(HasWarModeObjects());
        CFieldOperate control;
        EXPECT_FALSE(control.StartWarMode(0, false)) << "the battle is refused";
        EXPECT_NE(GetWarMode()->nextState, kWarStateStart);
        ResetWarModeState();
    }
    WarModeHeap heap;
    ASSERT_TRUE(heap.Ok());
    const std::size_t free = GetGameHeap().FreeBytes();
    CreateWarMode();
    EXPECT_TRUE(HasWarModeObjects());
    EXPECT_LT(GetGameHeap().FreeBytes(), free);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(GetWarField()) % 16, 0u);
    CreateWarEffectSlots();
    DestroyWarMode();
    EXPECT_EQ(GetGameHeap().FreeBytes(), free) << "the objects give the heap back what they took";
    EXPECT_TRUE(GetGameHeap().CheckConsistency());
    EXPECT_EQ(GetWarMode(), nullptr);
    EXPECT_EQ(GetWarField(), nullptr);
    EXPECT_EQ(GetWarGrid(), nullptr);
}

// The frame update's steps in their order, for each way a frame can go.
// A battle's field that goes in the middle of its run (a game loaded over it) leaves none of its
// windows on the screen's layers: the next mouse dispatch would reach into the freed field.
TEST_F(WarModeTest, AFieldDestroyedInItsBattleTakesItsWindowsOffTheLayers) {
    StartBattle();
    const auto* field = reinterpret_cast<const std::byte*>(GetWarField());
    const auto onTheField = [field] {
        int count = 0;
        for (int layer = 0; layer < kWindowLayerCount; ++layer) {
            for (const CCmnControl* control : GetWindowLayers().Layer(layer)) {
                const auto* at = reinterpret_cast<const std::byte*>(control);
                if (at >= field && at < field + sizeof(CWarField)) ++count;
            }
        }
        return count;
    };
    ASSERT_GT(onTheField(), 0) << "the running battle shows windows of its field";
    DestroyWarField();
    EXPECT_EQ(onTheField(), 0);
}

TEST_F(WarModeTest, TheFrameUpdateRunsItsStepsInOrder) {
    StartBattle();
    CWarField& root = *GetWarField();
    std::vector<int> all;
    for (int s = 1; s <= 27; ++s) {
        if (s != 15) all.push_back(s);
    }
    const std::vector<int> over = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const std::vector<int> vanished = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17};
    struct Case {
        const char* what;
        void (*arrange)(CWarField&, CBattle&);
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"a running frame", [](CWarField&, CBattle&) {}, all},
        {"suspended", [](CWarField& r, CBattle&) { r.suspended = 1; }, {1}},
        {"a presentation shows", [](CWarField&, CBattle&) { SetBattlePresentationActive(true); }, {1, 2, 3}},
        {"the deployment", [](CWarField& r, CBattle&) { r.deployPhase = 1; }, {1, 2, 3, 4}},
        {"the battle is over", [](CWarField& r, CBattle&) { r.overFlag = 1; }, over},
        {"the battle base vanished", [](CWarField&, CBattle& b) { battle_field::SetBattleBaseId(b, -1); }, vanished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBattle& battle = world_.Game().battle;
        battle_field::SetBattleBaseId(battle, kBase);
        battle_field::SetWinnerSide(battle, -1);
        root.suspended = 0;
        root.deployPhase = 0;
        root.overFlag = 0;
        ASSERT_NE(GetBattleSceneWin(), nullptr);
        SetBattlePresentationActive(false);
        c.arrange(root, battle);
        std::vector<int> steps;
        g_steps = &steps;
        SetWarFieldStepHook(&NoteStep);
        (void)UpdateWarField(1);
        SetWarFieldStepHook(nullptr);
        SetBattlePresentationActive(false);
        EXPECT_EQ(steps, c.steps);
    }
}

TEST_F(WarModeTest, AModalBoxInsideAFrameDoesNotStepTheBattleTwice) {
    StartBattle();
    CWarField& root = *GetWarField();
    CBattle& battle = world_.Game().battle;
    const int time = battle_field::GetBattleTime(battle);
    const int frames = root.frameCount;
    // A yes/no box run by a step pumps frames of its own, each with an update of the strategy
    // frame.
    SetWarFieldStepHook([](int step) {
        if (step == 20) PumpUpdate();
    });
    Tick(2);
    SetWarFieldStepHook(nullptr);
    EXPECT_EQ(battle_field::GetBattleTime(battle), time + 2);
    EXPECT_EQ(root.frameCount, frames + 1);
}

TEST_F(WarModeTest, TheWithdrawalQuestionHoldsTheBattleWhileItShows) {
    StartBattle();
    CWarField& root = *GetWarField();
    root.cmdPending = 1;
    root.command = kWarCommandMove;
    root.selection[0] = GetWarUnitObject(0);
    GetWarUnitObject(0)->selected = 1;
    root.unitCmdWin.Open();
    CBattle& battle = world_.Game().battle;
    const int time = battle_field::GetBattleTime(battle);
    InstallYesNoBoxDouble(&PumpAndSayNo);
    ResetBattleRecords(true);
    EXPECT_EQ(battle_field::GetBattleTime(battle), time) << "no step while the question shows";
    EXPECT_EQ(root.cmdPending, 0) << "the pending command is dropped";
    EXPECT_EQ(root.selection[0], nullptr);
    EXPECT_FALSE(root.unitCmdWin.IsOpen());
    EXPECT_EQ(root.overFlag, 0) << "no: the battle goes on";
}

// Leaving the battle: the battle base remembers the day and the moment, which a later start of
// the same battle takes for a battle fought before.
TEST_F(WarModeTest, AWithdrawalRecordsTheDayAndTheMomentTheBattleWasLeft) {
    StartBattle();
    CGame& game = world_.Game();
    game.state.dayCount = 300;
    battle_field::SetBattleTime(game.battle, 0x1234);
    EXPECT_EQ(GetBattleBaseLastFoughtDay(), 0) << "never left before";
    InstallYesNoBoxDouble(&PumpAndSayYes);
    ResetBattleRecords(true);
    EXPECT_EQ(GetWarField()->overFlag, 1) << "yes: the battle ends";
    const CBattleBase& base = game.battleBases[kBase];
    EXPECT_EQ(battle_base_field::GetLastFoughtDay(base), 300);
    EXPECT_EQ(battle_base_field::GetLastFoughtTime(base), 0x34);
    EXPECT_EQ(GetBattleBaseLastFoughtDay(), 300);
}

// The blows of a frame clear the battle's music cues on a field stage; a city's battle keeps them.
TEST_F(WarModeTest, TheFramesBlowsClearTheMusicCuesOnAFieldStageOnly) {
    StartBattle();
    CWarMode& mode = *GetWarMode();
    CBattleBase& base = world_.Game().battleBases[kBase];
    for (const auto& [stage, cleared] : {std::pair{BattleStages::kField, true}, std::pair{BattleStages::kCity, false}}) {
        SCOPED_TRACE(stage);
        mode.stageIndex = stage;
        base.musicCue = {4, 5};
        base.tally[0][0].musicCue = 6;
        base.tally[1][9].musicCue = 7;
        GetWarField()->ApplyPendingDamage();
        EXPECT_EQ(battle_base_field::GetMusicCue(base, 0), cleared ? 0 : 4);
        EXPECT_EQ(battle_base_field::GetMusicCue(base, 1), cleared ? 0 : 5);
        EXPECT_EQ(battle_base_field::GetSlotMusicCue(base, 0, 0), cleared ? 0 : 6);
        EXPECT_EQ(battle_base_field::GetSlotMusicCue(base, 1, 9), cleared ? 0 : 7);
    }
    mode.stageIndex = BattleStages::kField;
}

TEST_F(WarModeTest, TheBattleGeneratorDrawsAlikeForTheSameFrameOfTheSameBattle) {
    StartBattle();
    Tick(1);
    const std::uint32_t a = GetBattleRandom().Next();
    const std::uint32_t seed = CBattleRandom::SeedFor(world_.Game().state.randomKey, kBase,
                                                      battle_field::GetBattleTime(world_.Game().battle));
    CBattleRandom again;
    again.Seed(seed);
    EXPECT_EQ(again.Next(), a);
    CBattleRandom other;
    other.Seed(CBattleRandom::SeedFor(world_.Game().state.randomKey, kBase + 1,
                                      battle_field::GetBattleTime(world_.Game().battle)));
    EXPECT_NE(other.Next(), a) << "another battle base draws otherwise";
    for (const int n : {0, 1}) EXPECT_EQ(GetBattleRandom().Below(n), 0);
    for (int i = 0; i < 100; ++i) {
        const int v = NextBattleRandom(7);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
    }
}

TEST_F(WarModeTest, ABattleSavedInTheMiddleLoadsAndSavesToTheSameBytes) {
    StartBattle();
    for (int i = 0; i < 5; ++i) Tick(3);
    std::vector<std::uint8_t> first(kSaveBodySize, 0xAA);
    ASSERT_TRUE(SaveGameToBuffer(first.data(), kSaveBodySize));
    ASSERT_TRUE(LoadGameFromBuffer(first.data(), kSaveBodySize));
    std::vector<std::uint8_t> second(kSaveBodySize, 0x55);
    ASSERT_TRUE(SaveGameToBuffer(second.data(), kSaveBodySize));
    EXPECT_EQ(first, second);
}

TEST_F(WarModeTest, APreparedRootAnnouncesEveryBattlesResultAndFindsItsWater) {
    CWarField& root = *GetWarField();
    root.resultAnnounced = 1;
    root.watchingMode = 1;
    ASSERT_TRUE(root.Prepare(false));
    EXPECT_EQ(root.resultAnnounced, 0) << "a later battle of the same frame announces its result too";
    EXPECT_EQ(root.watchingMode, 0) << "every battle is fought until it is said to be watched";
    EXPECT_FLOAT_EQ(root.waterLevel, -1.0f) << "no water in the central area";
    Paint(120, 100, BattleTerrain::kWater);
    Paint(130, 140, BattleTerrain::kWater);
    Paint(20, 150, BattleTerrain::kWater);
    ASSERT_TRUE(root.Prepare(false));
    EXPECT_FLOAT_EQ(root.waterLevel, 0.0f);
    EXPECT_TRUE(root.windowsOpen);
    EXPECT_TRUE(root.headerWin.IsVisible());
    EXPECT_EQ(root.headerWin.timeControl.parent, &root.headerWin) << "the clock stands in the header";
    EXPECT_EQ(root.Clear(), 0);
    EXPECT_EQ(GetBattleSceneWin(), nullptr);
    EXPECT_EQ(root.Clear(), 0) << "a second clear finds nothing left";
    EXPECT_EQ(root.units[0], nullptr);
}

}  // namespace
}  // namespace zorel::test
