// The daily relation pass over a year of the full-size demo scenario: at the start of every month
// the marks and standing totals it works out are those of the pair-by-pair pass, pair for pair,
// whatever the day's play left in them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/hour_handlers.h"
#include "data/game.h"
#include "rules/game_start.h"
#include "setup/new_game_setup.h"
#include "setup/setup_flow.h"
#include "tests/support/demo_game_fixture.h"
#include "tests/support/manual_clock.h"

namespace zorel::test {
namespace {

constexpr int kFullScenario = 1;
constexpr int kKey = 7;
constexpr int kDays = 360;
constexpr int kMonthDays = 30;

struct RelationState {
    std::vector<std::int8_t> marks;  // officer by officer, 1000 a row
    std::vector<std::uint16_t> totals;
};

RelationState TakeRelationState(const CGame& game) {
    RelationState s;
    s.marks.reserve(game.bushous.size() * CBushou::kRelationCount);
    for (const CBushou& officer : game.bushous) {
        s.marks.insert(s.marks.end(), officer.intimacyMark.begin(), officer.intimacyMark.end());
        s.totals.push_back(officer.intimacyTotal);
    }
    return s;
}

// Where the two differ: how many marks and totals, and the first few of each.
std::string Differences(const RelationState& got, const RelationState& expected) {
    std::ostringstream out;
    int marks = 0;
    int totals = 0;
    for (std::size_t at = 0; at < got.marks.size(); ++at) {
        if (got.marks[at] == expected.marks[at]) continue;
        if (++marks <= 5) {
            out << " mark of " << at / CBushou::kRelationCount << " toward " << at % CBushou::kRelationCount << ": "
                << int{got.marks[at]} << " for " << int{expected.marks[at]} << ";";
        }
    }
    for (std::size_t n = 0; n < got.totals.size(); ++n) {
        if (got.totals[n] == expected.totals[n]) continue;
        if (++totals <= 5) out << " standing total of " << n << ": " << got.totals[n] << " for " << expected.totals[n] << ";";
    }
    if (marks + totals == 0) return {};
    return std::to_string(marks) + " marks and " + std::to_string(totals) + " totals differ:" + out.str();
}

class DailyRelationPassTest : public DemoGameFixture {
protected:
    void SetUp() override {
        DemoGameFixture::SetUp();
        // The driver's game: the set-up's first officer in play on the full-size scenario.
        ASSERT_TRUE(SetSetupScenario(kFullScenario));
        ASSERT_TRUE(SetNewGameKey(kKey));
        ASSERT_TRUE(RunPlainNewGame());
    }

    // The quarter months' shows run their frames unpaced.
    ScopedManualClock clock_;
};

TEST_F(DailyRelationPassTest, AYearOfDaysGivesThePairByPairMarks) {
    CGame& game = GetGameData();
    int tied = 0;
    int hated = 0;
    for (int day = 0; day <= kDays; ++day) {
        if (day % kMonthDays == 0) {
            SettleUnsavedRelationMarks();
            const RelationState got = TakeRelationState(game);
            SettleUnsavedRelationMarksPairByPair();
            const RelationState expected = TakeRelationState(game);
            ASSERT_EQ(Differences(got, expected), "") << "on day " << day;
            for (std::int8_t mark : got.marks) {
                tied += mark == 100 ? 1 : 0;
                hated += mark < 0 ? 1 : 0;
            }
        }
        if (day == kDays) break;
        for (int hour = 0; hour < 24; ++hour) {
            game.state.hour = static_cast<std::uint8_t>(hour);
            RunClockHour(hour);
        }
        game.state.dayCount = static_cast<std::uint16_t>(game.state.dayCount + 1);
    }
    EXPECT_EQ(game.GetDayCount(), kDays);
    // The year had kin and sworn brothers at 100 and officers who dislike each other.
    EXPECT_GT(tied, 0);
    EXPECT_GT(hated, 0);
}

}  // namespace
}  // namespace zorel::test
