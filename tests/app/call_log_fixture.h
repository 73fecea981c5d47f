// A test base for the schedule of the game's steps: empty game data and the call log on, in
// which the stand-ins of the steps record themselves. The frames that the quarter months' shows
// run are not paced (a manual clock). The clock hour checks the achievements, and in an empty
// game every story event counts as seen: the play record and its announcement go back to
// nothing at the end, so that no later case's frame announces one.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/call_log.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "rules/achievement.h"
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
        StartCallLog();
    }
    void TearDown() override {
        StopCallLog();
        ResetGameData();
        GetPlayRecord().Clear();
        ResetAchievementAnnouncer();
    }

    ScopedManualClock clock_;
};

}  // namespace zorel::test
