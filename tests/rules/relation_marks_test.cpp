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
#include "data/relation_mark_row.h"
#include "data/save_stream.h"
#include "rules/bushou_intimacy.h"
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
        s.marks.insert(s.marks.end(), officer.intimacyMark.Read().begin(), officer.intimacyMark.Read().end());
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

// What the game does after a load before every mark is read.
struct AfterLoad {
    const char* name;
    void (*play)(CGame& game);
};

void PlayDay(CGame& game) {
    for (int hour = 0; hour < 24; ++hour) {
        game.state.hour = static_cast<std::uint8_t>(hour);
        RunClockHour(hour);
    }
    game.state.dayCount = static_cast<std::uint16_t>(game.state.dayCount + 1);
}

const AfterLoad kAfterLoad[] = {
    {"nothing", [](CGame&) {}},
    {"rows read from the last to the first",
     [](CGame& game) {
         for (std::size_t n = game.bushous.size(); n-- > 0;) (void)game.bushous[n].GetIntimacy(static_cast<int>(n % 997));
     }},
    {"intimacy changed through the rules before the rows are read",
     [](CGame& game) {
         for (std::size_t a = 0; a + 7 < 1000; a += 3) {
             ChangeBushouIntimacy(&game.bushous[a], &game.bushous[a + 7], a % 2 == 0 ? kIntimacyRise10 : kIntimacyFall10,
                                  true, false, 0, 0, false);
         }
     }},
    {"raw intimacy stored before the rows are read",
     [](CGame& game) {
         for (std::size_t a = 0; a < game.bushous.size(); a += 2) {
             for (int n = 0; n < CBushou::kRelationCount; n += 9)
                 game.bushous[a].SetIntimacyRaw(n, static_cast<std::int8_t>((n + static_cast<int>(a)) % 200 - 100));
         }
     }},
    {"marks set and records copied over others",
     [](CGame& game) {
         for (std::size_t a = 0; a + 11 < game.bushous.size(); a += 13) {
             game.bushous[a].SetIntimacyMark(static_cast<int>(a % 1000), -42);
             game.bushous[a + 11] = game.bushous[a];
         }
     }},
    {"a day of play", &PlayDay},
};

// A game ten days on, saved; loaded and then played on with its marks left in their short form
// and with every row filled at once: every mark, and the game the marks lead to, the same.
TEST_F(DailyRelationPassTest, AfterALoadEveryReaderFindsTheMarksOfThePassWorkedOutAtOnce) {
    CGame& game = GetGameData();
    for (int day = 0; day < 10; ++day) PlayDay(game);
    std::vector<std::uint8_t> saved(kSaveBodySize);
    ASSERT_TRUE(SaveGameToBuffer(saved.data(), kSaveBodySize));
    const int scenario = game.state.scenarioNo;

    const auto loadAndPlay = [&](const AfterLoad& after, bool fillAtOnce, std::vector<std::uint8_t>* body) {
        SetPendingBody(saved, scenario);
        EXPECT_TRUE(ResumeGame());
        ReleasePendingLoad();
        if (fillAtOnce) {
            DeferredRelationMarks().SettleAll();
            EXPECT_EQ(DeferredRelationMarks().PendingRows(), 0u);
        } else {
            EXPECT_EQ(DeferredRelationMarks().PendingRows(), game.bushous.size()) << "the load fills no row";
        }
        after.play(game);
        body->assign(kSaveBodySize, 0);
        EXPECT_TRUE(SaveGameToBuffer(body->data(), kSaveBodySize));
        return TakeRelationState(game);
    };
    for (const AfterLoad& after : kAfterLoad) {
        SCOPED_TRACE(after.name);
        std::vector<std::uint8_t> lazyBody;
        std::vector<std::uint8_t> eagerBody;
        const RelationState lazy = loadAndPlay(after, false, &lazyBody);
        const RelationState eager = loadAndPlay(after, true, &eagerBody);
        EXPECT_EQ(Differences(lazy, eager), "");
        EXPECT_TRUE(lazyBody == eagerBody) << "the game played on differs";
    }
}

}  // namespace
}  // namespace zorel::test
