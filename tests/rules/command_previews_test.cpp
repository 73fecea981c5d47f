// The previews of a command's result: the merit rewards of the missions and the month's forecasts.
#include "rules/command_previews.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/game.h"
#include "rules/bushou_recruit.h"
#include "rules/city_values.h"
#include "rules/random.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

class PreviewTest : public RulesWorldTest {};

TEST_F(PreviewTest, RewardsFromTheKindTable) {
    // 720 x 11 / 100 is 79.2, and the fraction is dropped.
    EXPECT_EQ(PreviewChousaReward(20), 79) << "60 x 12, 11 % of it";
    EXPECT_EQ(PreviewChousaReward(21), 0) << "a negative base gives 0";
    EXPECT_EQ(PreviewChousaReward(59), 0) << "a kind without the entry";
    // Abilities of 50: v = max(200 / 4, 2500 / 100) = 50; g = 300 x 50 x 0.2 = 3000.
    EXPECT_EQ(PreviewAbilityReward(21, W::kZhang), 330);
    EXPECT_EQ(PreviewAbilityReward(21, 1300), 0);
    world.AddFree(kStandardWorker, W::kLuoyang);
    EXPECT_EQ(PreviewShinzenReward(30, W::kZhang), 660) << "an envoy as able as the worker: 300 x 0.2 x 100";
    // The ratio is taken in whole percent: 10 x 100 / 12 = 83, then 300 x 83 x 0.2 = 4980, and 11
    // % of it is 547.
    EXPECT_EQ(PreviewShinzenReward(30, -1), 547) << "without an envoy f is 10 against the worker's 12";
}

TEST_F(PreviewTest, PopularSupportAtItsCeilingCountsOnePerStep) {
    world.AddFree(kStandardWorker, W::kLuoyang);
    CCity& xinye = world.City(W::kXinye);
    // Support is put exactly at its ceiling, so no room is left and each step counts as the
    // smallest gain of 1.
    xinye.minshin = static_cast<std::uint16_t>(GetCityMinshinLimit(&xinye));
    // 40 points at 1 a step: (40 x 100 / 1) x 60 x 0.2 = 48000, 11 %: 5280, option 60 adds 20 %.
    EXPECT_EQ(PreviewMinshinReward(12, 40, W::kXinye, 60), 6336);
    EXPECT_EQ(PreviewMinshinReward(12, 40, W::kXinye, 61), 5280) << "not an option: no bonus";
    EXPECT_EQ(PreviewMinshinReward(12, 40, 60, 60), 0);
}

TEST_F(PreviewTest, ForecastsFollowTheCommandersInsight) {
    // The sworn groups are dissolved and the values below are chosen so that the chance comes out
    // above 0, which the assertion after them confirms.
    for (const int id : {W::kZhang, W::kGuan, W::kLiu}) world.SetSwornGroup(id, -1);
    world.Officer(W::kZhang).gauge = 50;
    world.Officer(W::kZhang).profileCodeA = 2;
    world.Officer(W::kCao).ability[2] = 100;
    int reason = -1;
    const int c = GetBushouPersuasionChance(&reason, W::kCao, W::kZhang);
    ASSERT_GT(c, 0);
    int reversed = 0;
    // The draws depend on the day, so 120 different days give a spread of them.
    for (int day = 0; day < 3600; day += 30) {
        world.SetDay(day);
        std::vector<bool> results;
        std::vector<int> draws;
        world.Officer(W::kXun).ability[2] = 100;  // a commander of full insight
        ForecastTouyouResults(W::kXun, W::kZhang, {W::kCao}, &results, &draws);
        ASSERT_EQ(results.size(), 1u);
        // With full insight the forecast is the true outcome: success when the chance exceeds the
        // draw.
        EXPECT_EQ(results[0], c > draws[0]) << day;
        world.Officer(W::kXun).ability[2] = 40;  // insight 60
        // The draw from the first call is reused, since the same day gives the same draw whatever
        // the commander's ability. A draw above 60 turns the forecast round: with a chance of 80
        // and a draw of 75 the attempt would succeed, but failure is forecast.
        ForecastTouyouResults(W::kXun, W::kZhang, {W::kCao}, &results, nullptr);
        const bool outcome = c > draws[0];
        EXPECT_EQ(results[0], draws[0] > 60 ? !outcome : outcome) << day;
        reversed += draws[0] > 60 ? 1 : 0;
    }
    // Without at least one reversed day the loop would not have tested the limited insight at all.
    EXPECT_GT(reversed, 0);
    // A chance of 0 is always forecast as failing.
    world.Officer(W::kZhang).gauge = 100;
    std::vector<bool> results;
    // The same officer listed twice still gets one result for each entry.
    ForecastTouyouResults(W::kXun, W::kZhang, {W::kCao, W::kCao}, &results, nullptr);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace zorel::test
