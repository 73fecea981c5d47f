// The clock and army windows at the top of the battle screen: which side stands on the left, the
// fighting-spirit gauges, the ally row, the wind effect and the overlays that hold it back, the
// commanders' names, and what a click on the clock tells the battle.
#include "battle/screen/battle_header_win.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/field_operate.h"
#include "battle/war_duels.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/support/war_mode_heap.h"
#include "text/big5_text.h"
#include "text/text_getters.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Cao leads side 0 with his own unit and Xiahou's; Liu holds side 1 with one unit.
class BattleHeaderTest : public BattleStageTest {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        ASSERT_TRUE(heap_.Ok());
        CreateWarEffectSlots();
        ASSERT_NE(GetWarEffectSlots(), nullptr);
        world_.SetPlayer(W::kCao);
        SetCommander(0, W::kCao);
        SetCommander(1, W::kLiu);
        Join(0, W::kCao, 0, 1000.0f, 1000.0f, 1200);
        Join(1, W::kXiahou, 0, 1000.0f, 1000.0f, 800);
        Join(2, W::kLiu, 1, 1000.0f, 1000.0f, 500);
        battle_base_field::SetSideMorale(Base(), 0, 255);
        // A stored 150 (the record's own reader caps it) shows as 100.
        Base().sideValue[1] = 150;
        battle_base_field::SetPlayerMorale(Base(), 40);
        battle_field::SetWind(GetGameData().battle, 4, 1);
        // Nothing covers the battle: the wind's effect runs.
        SetBattleLayersHidden(false);
        (void)GetCurrentFade().Start(CFade::kFadeIn, 0);
        Army().Open();
    }
    void TearDown() override {
        Army().Close();
        SetBattleLayersHidden(false);
        GetWindowLayers().hovered = nullptr;
        DestroyWarEffectSlots();
        BattleStageTest::TearDown();
    }
    CWarField& Root() { return *GetWarField(); }
    CBattleGunzeiInfoWin& Army() { return Root().gunzeiInfoWin; }
    void Frame() {
        Army().Update();
        Army().Draw();
    }
    static bool WindRuns() { return GetWarEffectSlots()->IsCursorEffectRunning(); }

    WarModeHeap heap_;
};

TEST_F(BattleHeaderTest, ThePlayersSideStandsLeftWithItsGaugesAndTotals) {
    Frame();
    EXPECT_EQ(Army().OwnSide(), 0);
    EXPECT_EQ(Army().playerGauge.value, 40);
    EXPECT_EQ(Army().otherGauge.value, 100) << "150 shows as 100";
    EXPECT_EQ(Army().allyGauge.value, 255) << "255 stays and hides the gauge";
    EXPECT_EQ(Army().unitCounters[0].number, 2);
    EXPECT_EQ(Army().unitCounters[1].number, 1);
    EXPECT_EQ(Army().troopCounters[0].number, 2000);
    EXPECT_EQ(Army().troopGauges[1].troops, 500);
    EXPECT_EQ(Army().troopGauges[0].side, 0);
    EXPECT_STREQ(Army().names[0].data(), GetBushouName(W::kCao));

    // Without the player's unit, side 1 takes the left.
    Root().units[0]->record->Clear();
    world_.SetPlayer(-1);
    Frame();
    EXPECT_EQ(Army().playerSide, -1);
    EXPECT_EQ(Army().OwnSide(), 1);
    EXPECT_EQ(Army().unitCounters[0].number, 1);
    EXPECT_EQ(Army().troopGauges[0].side, 1);
}

TEST_F(BattleHeaderTest, TheAllyRowNeedsAComputerLedSpiritAndAComputerLedUnit) {
    // Xiahou commands side 0, so his unit obeys the player only when handed over to him.
    SetCommander(0, W::kXiahou);
    struct Case {
        int spirit;
        int control;
        bool shown;
    };
    const Case cases[] = {{255, 1, false}, {60, 1, false}, {255, 0, false}, {60, 0, true}};
    for (const Case& c : cases) {
        battle_base_field::SetSideMorale(Base(), 0, c.spirit);
        battle_butai_field::SetControl(*Root().units[1]->record, c.control);
        Frame();
        EXPECT_EQ(Army().IsAllyRowShown(), c.shown) << c.spirit << " " << c.control;
        EXPECT_EQ(Army().HelpTextFor(CBattleGunzeiInfoWin::kAllyId), c.shown ? 1152 : -1);
        EXPECT_EQ(Army().allyGauge.IsVisible(), c.shown);
    }
}

TEST_F(BattleHeaderTest, TheWindRestartsOnAChangeStopsAtCalmAndWaitsOutAnOverlay) {
    Frame();
    ASSERT_TRUE(WindRuns());
    EXPECT_EQ(Army().windStrength, 1);
    battle_field::SetWind(GetGameData().battle, 4, 2);
    Frame();
    EXPECT_TRUE(WindRuns()) << "a stronger wind restarts the effect";
    EXPECT_EQ(Army().windStrength, 2);
    EXPECT_EQ(GetWarEffectSlots()->cursorPoint.y, Army().windAnchor[1]);

    SetBattleLayersHidden(true);
    Frame();
    EXPECT_FALSE(WindRuns()) << "covered";
    EXPECT_EQ(Army().windSuppressed, 1);
    EXPECT_EQ(Root().covered, 1);
    SetBattleLayersHidden(false);
    Frame();
    EXPECT_TRUE(WindRuns()) << "the overlay is gone";
    EXPECT_EQ(Army().windSuppressed, 0);
    EXPECT_EQ(Root().covered, 0);

    battle_field::SetWind(GetGameData().battle, 4, 0);
    Frame();
    EXPECT_FALSE(WindRuns()) << "calm";
    Army().Close();
    Army().Open();
    EXPECT_FALSE(WindRuns()) << "a calm battle starts none";
}

TEST_F(BattleHeaderTest, WithoutABattleTheWindowHidesAndTheWindStops) {
    Frame();
    ASSERT_TRUE(WindRuns());
    battle_field::SetBattleBaseId(GetGameData().battle, 500);
    Frame();
    EXPECT_FALSE(Army().IsVisible());
    EXPECT_FALSE(Army().playerGauge.IsVisible());
    EXPECT_FALSE(WindRuns());
}

TEST_F(BattleHeaderTest, ALongNameIsCutOnAWholeCharacter) {
    // Eight two-byte characters: sixteen bytes do not fit the fifteen.
    const char* name = "\xB1\x69\xB1\x69\xB1\x69\xB1\x69\xB1\x69\xB1\x69\xB1\x69\xB1\x69";
    std::array<char, CBattleGunzeiInfoWin::kNameBytes + 1> out{};
    CopyGunzeiCommanderName(out, name);
    EXPECT_EQ(std::strlen(out.data()), 14u);
    EXPECT_EQ(GetWholeCharacterBytes(out.data(), 15), 14u) << "no lone lead byte at the end";
    CopyGunzeiCommanderName(out, "Cao Cao");
    EXPECT_STREQ(out.data(), "Cao Cao");
}

TEST_F(BattleHeaderTest, TheClockTellsTheBattleItsSpeedAndHold) {
    CBattleHeaderInfoWin& header = Root().headerWin;
    header.Open();
    header.speedChanged.Set(&Root(), &CWarField::OnSpeedChanged);
    const int mode = StrategyLoopMode;
    const std::uint8_t pause = ClockPauseFlag;
    StrategyLoopMode = kLoopRun;
    // Battle mode begins with the game clock held; the battle's clock alone lets it go.
    ClockPauseFlag = 1;
    header.timeControl.speedCode = 93;
    header.timeControl.button.stopped = 1;
    header.OnClockNotify();
    EXPECT_EQ(GetGameData().state.speed, 2);
    EXPECT_EQ(header.speedCode, 93);
    EXPECT_EQ(header.pauseByte, 1);
    EXPECT_EQ(Root().pauseByte, 1);
    EXPECT_EQ(ClockPauseFlag, 1);
    EXPECT_EQ(StrategyLoopMode, kLoopPaused);

    header.timeControl.speedCode = 94;
    header.timeControl.button.stopped = 0;
    header.OnClockNotify();
    EXPECT_EQ(GetGameData().state.speed, 2) << "the hold code keeps the speed";
    EXPECT_EQ(Root().pauseByte, 0);
    EXPECT_EQ(ClockPauseFlag, 0) << "the battle's time runs";
    EXPECT_EQ(StrategyLoopMode, kLoopRun);

    header.timeControl.button.stopped = 1;
    header.OnClockNotify();
    EXPECT_EQ(ClockPauseFlag, 1) << "held again";

    // The battle's own hold shows on the clock, whatever the clock made of the game time.
    header.pauseByte = 1;
    header.speedButtonsEnabled = 0;
    header.Draw();
    EXPECT_EQ(header.timeControl.button.stopped, 1);
    EXPECT_FALSE(header.timeControl.speedButtons[0].IsEnabled());
    EXPECT_FALSE(header.timeControl.speedButtons[1].IsEnabled());
    header.Close();
    StrategyLoopMode = mode;
    ClockPauseFlag = pause;
}

}  // namespace
}  // namespace zorel::test
