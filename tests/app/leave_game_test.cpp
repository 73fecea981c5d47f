// Leaving the running game for the title: its sound, filter, fade and frame sequence, and what
// it leaves set.
#include "rules/force_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/field_operate.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "screens/strategy_screen.h"
#include "setup/hero_story.h"
#include "sound/sound_entry.h"
#include "tests/app/frame_test_support.h"
#include "tests/support/manual_clock.h"
#include "ui/system/fade_filter.h"

namespace zorel::test {
namespace leave_game_test {

// A frame that notes each pass in the call log.
class PassFrame : public LoggingFrame {
public:
    PassFrame() : LoggingFrame("map") {}
    void Update() override { RecordCall("Frame"); }
};

class LeaveGameTest : public FrameFixture {
protected:
    // The logs start after the base set-up and the data reset, so nothing those two do can end up
    // in the sequences the tests compare.
    void SetUp() override {
        FrameFixture::SetUp();
        ResetGameData();
        StartCallLog();
        StartSoundLog();
    }
    // Leaving a game changes globals that outlive the test: the selected hero scenario, the
    // leaving flag and the loop mode. They are put back here so that the next test does not
    // inherit them.
    void TearDown() override {
        StopCallLog();
        StopSoundLog();
        SelectHeroScenario(-1);
        GetStrategyWinMgr().m_Leaving = false;
        StrategyLoopMode = kLoopPaused;
        ResetGameData();
        FrameFixture::TearDown();
    }

    ScopedManualClock clock_{ManualClock::kDefaultFrequency, 1'000'000};
};

TEST_F(LeaveGameTest, HeroStoryScenariosAre50To95) {
    // The first element names the pair type for the whole list. 49 and 96 sit just outside the
    // range, so both ends count as inside.
    for (const auto& [scenario, want] : {std::pair{49, false}, {50, true}, {95, true}, {96, false}, {100, false}})
        EXPECT_EQ(IsHeroScenario(scenario), want) << scenario;
    // 99 lies outside 50 to 95, so no scenario is selected afterwards.
    SelectHeroScenario(99);
    EXPECT_EQ(GetSelectedHeroScenario(), -1);
}

TEST_F(LeaveGameTest, StopsFadesAndLeavesTheLoop) {
    struct Case {
        int scenario;
        int bgmFade;
        int pendingAfter;
    } cases[] = {{0, 500, -1}, {55, 1000, 55}, {96, 500, -1}};
    // Only 55 is a hero-story number: its music fades over 1000 instead of 500 and its selection
    // survives. 96 just misses the range and behaves like 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        PassFrame frame;
        ASSERT_EQ(PushFrame(&frame), 0);
        GetGameData().state.scenarioNo = static_cast<std::uint8_t>(c.scenario);
        // 55 is selected in every case, so a -1 afterwards shows that leaving cleared it.
        SelectHeroScenario(55);
        StrategyLoopMode = kLoopRun;
        GetStrategyWinMgr().m_Leaving = false;
        (void)TakeCallLog();

        LeaveRunningGame();

        // The music stops first, then categories 0 to 9 in order, with 500 even where the music
        // takes 1000.
        std::vector<std::string> sounds = {"StopBgm " + std::to_string(c.bgmFade)};
        for (int category = 0; category < 10; ++category)
            sounds.push_back("StopSeCategory " + std::to_string(category) + " 2 500");
        EXPECT_EQ(TakeSoundLog(), sounds);
        // The fade of 30 units runs 15 frames, then one more.
        EXPECT_EQ(TakeCallLog(), std::vector<std::string>(16, "Frame"));
        EXPECT_TRUE(IsScreenFadedOut());
        EXPECT_EQ(frame.state, 2);
        EXPECT_EQ(StrategyLoopMode, kLoopLeave);
        EXPECT_TRUE(GetStrategyWinMgr().m_Leaving);
        EXPECT_EQ(GetSelectedHeroScenario(), c.pendingAfter);
        // The frame is local to this pass, so it has to come off the stack before it is destroyed.
        PopFrame(&frame);
    }
}

}  // namespace leave_game_test
}  // namespace zorel::test
