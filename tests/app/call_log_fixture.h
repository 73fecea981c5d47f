// A test base for the schedule of the game's steps: empty game data and the call log on, in
// which the stand-ins of the steps record themselves. The frames that the quarter months' shows
// run are not paced (a manual clock). What the steps leave behind goes back at the end, so that a
// later case starts as the program did: the clock hour checks the achievements, and in an empty
// game every story event counts as seen, so the play record and its announcement go back to
// nothing; January ends a game of year 0 (outside the playable years), so the strategy loop's
// mode, the screen's leaving flag and the frame it faded out go back too.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/field_operate.h"
#include "app/frame_stack.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "rules/achievement.h"
#include "screens/strategy_screen.h"
#include "tests/support/manual_clock.h"

namespace zorel::test {

// The day's processing as its steps record themselves, the city step for cities 0-59.
inline std::vector<std::string> DailyProcessingCalls() {
    std::vector<std::string> calls{"RunNinmujouHandlers", "RunRecordPassHandlers", "RunDueRecordHandlers",
                                   "RollPlayerCoworkerKizuna", "RunDailyQuestCheck", "ClearLetterHelpMarks"};
    for (int city = 0; city < 60; ++city) calls.push_back("MarkCityLetterHelpRequest " + std::to_string(city));
    for (const char* c : {"RunCoworkerEvents", "RefreshMainCityPanel", "RunDailyInvitation"}) calls.emplace_back(c);
    return calls;
}

// The letters whose daily check ran one at a time since the log was last taken, in order; the
// rest of the log is dropped.
inline std::vector<int> TakeLetterChecks() {
    std::vector<int> letters;
    const std::string prefix = "RunNinmujouHandler ";
    for (const std::string& call : TakeCallLog())
        if (call.rfind(prefix, 0) == 0) letters.push_back(std::stoi(call.substr(prefix.size())));
    return letters;
}

class CallLogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        savedLoopMode_ = StrategyLoopMode;
        StartCallLog();
    }
    void TearDown() override {
        StopCallLog();
        ResetGameData();
        GetPlayRecord().Clear();
        ResetAchievementAnnouncer();
        StrategyLoopMode = savedLoopMode_;
        GetStrategyWinMgr().m_Leaving = false;
        ResetFrameStack();
    }

    int savedLoopMode_ = 0;

    ScopedManualClock clock_;
};

}  // namespace zorel::test
