// Three years of play on the demo scenario through the main flow, every hour run as in the game:
// at every hour 0 the records agree with each other (no post names an officer who left it, no
// list holds an officer who moved); a computer force's city goes without a governor for longer
// than the force's round of appointments only while none of its corps' officers may govern;
// and the computer forces appoint key retainers in the places that fall empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "app/game_steps.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "tests/app/play_fixture.h"
#include "tests/rules/test_world.h"

namespace {

constexpr int kDays = 1080;
constexpr int kKey = 7;
// A computer force rearranges its officers every 90 days; the walk reaches it within 3 more.
constexpr int kAppointmentRound = 93;
constexpr int kGovernorRankClass = 4;

// Whether an officer of the city's corps may be made its governor: a serving officer of rank
// class 4 or better who is neither a head nor a key retainer whom the rearranging keeps at his
// post (the first and third of his force or corps).
bool HasGovernorCandidate(const CGame& game, const CCity& city) {
    for (const CBushou& b : game.bushous) {
        if (!b.IsValid() || b.state != 3 || b.gundanId != city.gundanId) continue;
        const int post = b.post;
        if (post == 0 || post == 1 || post == 3 || post == 4 || post == 5 || post == 7) continue;
        const int rank = GetKaikyuuByKouseki(std::min<int>(b.GetMerit(), 60000));
        if (rank >= 0 && rank <= kGovernorRankClass) return true;
    }
    return false;
}

// Every post slot of the game: the governors and the three key retainers of each city, corps
// and force.
constexpr std::size_t kSlots = CCity::kCount * 4 + CGundan::kCount * 3 + CForce::kCount * 3;

std::array<int, kSlots> PostHolders(const CGame& game) {
    std::array<int, kSlots> holders{};
    std::size_t n = 0;
    const auto put = [&](int stored) { holders[n++] = static_cast<unsigned>(stored) < CBushou::kCount ? stored : -1; };
    for (const CCity& city : game.cities) {
        put(city.taishuId);
        for (std::int16_t j : city.juushinId) put(j);
    }
    for (const CGundan& corps : game.gundans)
        for (std::uint16_t j : corps.juushinId) put(j);
    for (const CForce& force : game.forces)
        for (std::uint16_t j : force.juushinId) put(j);
    return holders;
}

struct LongRun {
    int hoursChecked = 0;
    std::string firstFault;
    std::array<int, kSlots> holders{};
    std::array<int, CCity::kCount> ungovernedSince{};
    int longestVacancy = 0;
    int governorsAppointed = 0;
    int retainersAppointed = 0;
};
LongRun g_run;

void CheckHourZero(int hour) {
    if (hour != 0) return;
    const CGame& game = GetGameData();
    ++g_run.hoursChecked;
    if (const auto consistent = zorel::test::WorldIsConsistent(game); !consistent && g_run.firstFault.empty())
        g_run.firstFault = "day " + std::to_string(game.GetDayCount()) + ": " + consistent.message();
    const int day = static_cast<int>(game.GetDayCount());
    for (const CCity& city : game.cities) {
        const std::size_t c = city.id;
        const bool held = city.IsValid() && city.gundanId < CGundan::kCount && GetCityForceId(&city) >= 0;
        if (!held || static_cast<unsigned>(city.taishuId) < CBushou::kCount || GetCityForceId(&city) == GetPlayerForceId()) {
            g_run.ungovernedSince[c] = -1;
            continue;
        }
        if (g_run.ungovernedSince[c] < 0) g_run.ungovernedSince[c] = day;
        g_run.longestVacancy = std::max(g_run.longestVacancy, day - g_run.ungovernedSince[c]);
        if (day - g_run.ungovernedSince[c] > kAppointmentRound && HasGovernorCandidate(game, city) &&
            g_run.firstFault.empty())
            g_run.firstFault = "day " + std::to_string(day) + ": city " + std::to_string(c) + " has had no governor since day " +
                               std::to_string(g_run.ungovernedSince[c]) + " though an officer of its corps may govern";
    }
    const std::array<int, kSlots> now = PostHolders(game);
    for (std::size_t n = 0; n < kSlots; ++n) {
        if (now[n] < 0 || now[n] == g_run.holders[n]) continue;
        // The first of each city's four slots is its governor.
        if (n < CCity::kCount * 4 && n % 4 == 0) {
            ++g_run.governorsAppointed;
        } else {
            ++g_run.retainersAppointed;
        }
    }
    g_run.holders = now;
}

class ThreeYearsTest : public zorel::test::PlayFixture {
protected:
    void SetUp() override { SetUpPlay(true); }
};

TEST_F(ThreeYearsTest, EveryDayStartsWithTheRecordsWholeAndEmptyPostsAreFilled) {
    g_run = LongRun{};
    g_run.ungovernedSince.fill(-1);
    ASSERT_TRUE(SetNewGameKey(kKey));
    zorel::test::ScriptStartMenu({kStartChoiceNewGame});
    CSetupFlow setup;
    setup.Run();
    ASSERT_EQ(setup.NextFlow(), kFlowMain);
    g_run.holders = PostHolders(GetGameData());
    StrategyLoopSettings& loop = GetStrategyLoopSettings();
    loop.runClockAtSpeed = 2;
    loop.instantFades = true;
    loop.quitAtDay = kDays;
    loop.onHour = &CheckHourZero;
    CMainFlow flow;
    flow.Run();
    EXPECT_EQ(GetGameData().GetDayCount(), kDays);
    EXPECT_EQ(g_run.hoursChecked, kDays + 1);
    EXPECT_EQ(g_run.firstFault, "");
    EXPECT_GT(g_run.retainersAppointed, 0);
    std::printf("governors appointed %d, key retainers appointed %d, longest vacancy %d days\n",
                g_run.governorsAppointed, g_run.retainersAppointed, g_run.longestVacancy);
}

}  // namespace
