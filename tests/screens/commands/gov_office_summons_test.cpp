// The council summons on the road of play: the player officer's party arrives in the city of his
// council letter on its day, the strategy loop's pass asks him to attend, and on yes the next pass
// takes him into the government office; the command layers end where they started.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "data/ninmujou.h"
#include "march/target_func.h"
#include "rules/city_arrival.h"
#include "screens/commands/command_state.h"
#include "screens/commands/gov_office_win.h"
#include "screens/commands/main_command_bar.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/screens/map_input_harness.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

class GovOfficeSummons : public MapScreenHarness {
protected:
    void SetUp() override {
        MapScreenHarness::SetUp();
        StartMessageLog();
        asked = 0;
        answer = true;
        onAsked = nullptr;
        InstallYesNoBoxDouble([](const char*) {
            ++asked;
            if (onAsked) onAsked();
            return answer;
        });
        g_CommandExecuted = 0;
        StrategyLoopMode = kLoopPaused;
        TestWorld& world = map_.world;
        world.SetDay(100);
        world.SetPlayer(W::kCao);
        // Cao travels as a party (army 5) and comes home to Xuchang, where his council sits today.
        CBushou& cao = world.Officer(W::kCao);
        cao.gunzeiOrButaiId = 5;
        cao.locationKind = 3;
        CNinmujou& letter = world.GiveLetter(30, 40, {W::kCao, W::kXiahou});
        letter.SetTargetWord(0, W::kXuchang);
        letter.letterValue = 100;
        // The strategy loop's control sets the screen up again: the focus comes after it.
        loop_.emplace();
        Screen().m_FocusTarget = GetPlaceFunc(W::kXuchang);
    }
    void TearDown() override {
        loop_.reset();
        StopMessageLog();
        InstallYesNoBoxDouble(nullptr);
        Screen().m_FocusTarget = nullptr;
        StrategyLoopMode = kLoopRun;
        g_CommandExecuted = 0;
        MapScreenHarness::TearDown();
    }
    [[nodiscard]] static std::array<int, 2> Counters() {
        return {GetWindowLayers().DisableCounter(7), GetWindowLayers().DisableCounter(8)};
    }
    // Passes of the paused strategy loop: each scripted pass is one frame; the last leaves the loop.
    void RunLoopPasses(std::vector<PopupPass> passes) {
        passes.push_back({{5, 5, 0}, false, [] { StrategyLoopMode = kLoopLeave; }});
        Script(std::move(passes));
        loop_->StrategyPausedTick();
        EXPECT_TRUE(ScriptDone());
        StrategyLoopMode = kLoopPaused;
    }

    std::optional<CFieldOperate> loop_;
    static inline int asked = 0;
    static inline bool answer = true;
    static inline std::function<void()> onAsked;
};

TEST_F(GovOfficeSummons, ACouncilDueTodayAsksOnArrivalAndYesOpensTheOffice) {
    const std::array<int, 2> before = Counters();
    ASSERT_TRUE(ArriveBushouAtCity(W::kCao, W::kXuchang));
    EXPECT_EQ(Screen().m_ArrivalFlags, (std::array<std::uint8_t, 2>{1, 1})) << "the arrival is marked on the screen";

    // The loop's pass: the summons asks, and yes takes him into the office through the bar's queued
    // command. (The office would hold the council on entry; the meeting is the council's own
    // tests' matter, so the letter is put aside once he has said yes.) The office's first pass
    // leaves it.
    onAsked = [] { GetGameData().ninmujous[30].letterKind = 12; };
    int officeSeen = -1;
    int panelsHeldSeen = -1;
    RunLoopPasses({{{5, 5, 0}, false, [&officeSeen, &panelsHeldSeen] {
                        officeSeen = g_OfficeOpen;
                        panelsHeldSeen = Screen().panelHoldHidden;
                        g_OfficeLeaveRequest = 1;
                    }}});
    EXPECT_EQ(asked, 1) << "asked once";
    EXPECT_EQ(Screen().m_ArrivalFlags, (std::array<std::uint8_t, 2>{0, 0}));
    EXPECT_EQ(GetGameData().ninmujous[30].GetTargetWord(3), 1) << "the summons is told";
    EXPECT_EQ(officeSeen, 1) << "the office ran";
    EXPECT_EQ(Screen().m_MainCmdWin.pendingCommand, -1) << "the queued command was taken";
    EXPECT_EQ(g_OfficeOpen, 0);
    EXPECT_EQ(map_.world.Officer(W::kCao).GetLocationKind(), 0) << "out of the office again";
    EXPECT_EQ(map_.world.Officer(W::kCao).GetPresentCityId(), W::kXuchang);
    EXPECT_EQ(Counters(), before) << "every layer switched off is on again";
    EXPECT_EQ(panelsHeldSeen, 1) << "the map's panels are held off while the office runs";
    EXPECT_TRUE(Screen().panelControlsShown) << "and come back after it";
    EXPECT_EQ(Screen().panelHoldHidden, 0);
    EXPECT_EQ(GetStage().officeMode, 0);

    // No: nothing is queued and no office opens.
    Screen().m_ArrivalFlags = {1, 1};
    GetGameData().ninmujous[30].letterKind = 40;
    GetGameData().ninmujous[30].SetTargetWord(3, 0);
    answer = false;
    onAsked = nullptr;
    officeSeen = -1;
    RunLoopPasses({});
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Screen().m_MainCmdWin.pendingCommand, -1);
    EXPECT_EQ(Counters(), before);
}

TEST_F(GovOfficeSummons, WithoutAnArrivalOrAFocusedCityTheLoopAsksNothing) {
    struct Case {
        const char* name;
        std::array<std::uint8_t, 2> flags;
        bool focused;
    };
    const Case cases[] = {
        {"no arrival", {0, 0}, true},
        {"the summons already ran", {1, 0}, true},
        {"no city in focus", {1, 1}, false},
    };
    for (const Case& c : cases) {
        Screen().m_ArrivalFlags = c.flags;
        Screen().m_FocusTarget = c.focused ? GetPlaceFunc(W::kXuchang) : nullptr;
        map_.world.Officer(W::kCao).locationKind = 0;
        map_.world.Officer(W::kCao).presentCityId = static_cast<std::uint8_t>(W::kXuchang);
        RunLoopPasses({});
        EXPECT_EQ(asked, 0) << c.name;
        EXPECT_EQ(Screen().m_MainCmdWin.pendingCommand, -1) << c.name;
        EXPECT_EQ(Screen().m_ArrivalFlags[1], c.flags[1]) << c.name << ": the second flag is the summons' own";
    }
}

}  // namespace
}  // namespace zorel::test
