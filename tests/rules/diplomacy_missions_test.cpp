// Diplomacy missions: whom an envoy may lobby, the days estimate, progress and where the proposal
// is presented.
#include "rules/diplomacy_missions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/diplomacy_checks.h"
#include "stage/routes/map_routes.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Follows an envoy of Wei, Xun, on his mission to Shu: whom he may lobby, how many days it takes,
// how far he is and where he presents the proposal. The fixture stands Shu's three officers in
// Xinye and empties the envoy's supporter slots, because both place and slots decide who can be
// lobbied. The estimate is checked against a second calculation made in the test from the same
// worths, roads and gains.
class MissionTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        for (int id : {W::kGuan, W::kZhang, W::kLiu}) {
            world.Officer(id).locationKind = 0;
            world.Officer(id).presentCityId = W::kXinye;
        }
        for (int s = 0; s < kSupporterSlots; ++s) SetBushouSupporterId(Envoy(), s, -1);
    }
    CBushou& Envoy() { return world.Officer(W::kXun); }
    // The start value of -2 is no reason used here, so a check that writes nothing fails the
    // comparison.
    int Reason(int officer) {
        int reason = -2;
        (void)CanLobbyBushou(&reason, W::kXun, officer);
        return reason;
    }
};

TEST_F(MissionTest, WhomTheEnvoyMayLobby) {
    world.SetIntimacyMark(W::kGuan, W::kXun, 50);
    EXPECT_EQ(Reason(W::kGuan), 3) << "through closeness";
    // 10 + 39 is 49, one short of the 50 needed; a mark of 40 would reach it.
    world.SetIntimacyMark(W::kGuan, W::kXun, 39);
    EXPECT_EQ(Reason(W::kGuan), 4) << "a computer envoy's 10 and 39 fall short of 50";
    // The bond is entered on both officers, and it outweighs even a closeness of -100.
    world.SetBond(W::kXun, 0, W::kGuan, 3);
    world.SetBond(W::kGuan, 0, W::kXun, 3);
    world.SetIntimacyMark(W::kGuan, W::kXun, -100);
    EXPECT_EQ(Reason(W::kGuan), 2) << "a bonded officer is always lobbied";
    EXPECT_EQ(Reason(W::kLiu), 7) << "a ruler";
    SetBushouSupporterId(Envoy(), 3, W::kGuan);
    EXPECT_EQ(Reason(W::kGuan), 6) << "already in a slot, with slots free";
    // This also overwrites Guan in slot 3, so he is no longer among the supporters when the full
    // slots are tested.
    for (int s = 0; s < kSupporterSlots; ++s) SetBushouSupporterId(Envoy(), s, 200 + s);
    EXPECT_EQ(Reason(W::kLiu), 5) << "six slots taken: before the post test";
    // Guan is bonded and the slots are full, yet the grudge gives reason 0: it is tested before
    // both.
    world.SetGrudge(W::kGuan, W::kXun);
    EXPECT_EQ(Reason(W::kGuan), 0);
}

TEST_F(MissionTest, DaysEstimate) {
    // Goodwill always reaches its target: no days of work beyond the visits, none without a list.
    int reason = -1;
    ASSERT_GE(ComputeGaikouTerms(&reason, 30, W::kWei, W::kShu, 0, W::kXun, 0, 0), 1000u);
    std::vector<CBushou*> list;
    ListForceLobbyTargets(&list, W::kXun, W::kShu);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(EstimateGaikouMissionDays(30, W::kXun, W::kShu, 0, 0, 0), 0);
    // Eight officers of Shu at home in two cities, each lobbied through closeness: at most six are
    // counted, and the road to each city once.
    world.AddCity(5, W::kShuMain);
    std::vector<int> ids;
    for (int i = 0; i < 8; ++i) {
        const int id = 100 + i;
        // Four officers live in Xinye and four in city 5. Their closeness of 60 is above the 50
        // needed.
        CBushou& o = world.AddServing(id, W::kShuMain, i < 4 ? W::kXinye : 5);
        o.locationKind = 0;
        o.presentCityId = o.cityId;
        world.SetIntimacyMark(id, W::kXun, 60);
        ids.push_back(id);
    }
    ListForceLobbyTargets(&list, W::kXun, W::kShu);
    ASSERT_EQ(list.size(), 8u);
    // There and back for each city; a negative route length counts as 0.
    const int roads = 2 * std::max(0, GetRouteLengthBetweenCities(W::kXinye, W::kXinye)) +
                      2 * std::max(0, GetRouteLengthBetweenCities(W::kXinye, 5));
    const int v = static_cast<int>(ComputeGaikouTerms(&reason, 34, W::kWei, W::kShu, 0, W::kXun, 0, 0));
    std::vector<int> worths;
    for (int id : ids) worths.push_back(GetBushouWorthScore(id));
    // Sorting through reverse iterators puts the highest worth first, the order in which the
    // officers are counted.
    std::sort(worths.rbegin(), worths.rend());
    const int target = 3000;
    int expected = 0;
    int w = 0;
    int walked = 0;
    for (int wv : worths) {
        // Stops at six officers or once their worth and the starting points reach the target,
        // whichever comes first.
        if (walked == 6 || w + v >= target) break;
        w += wv;
        ++walked;
    }
    // Five days per visit, so six visits take 30 days, plus the roads once.
    expected = walked * 5 + (walked > 0 ? roads : 0);
    if (w + v < target) {
        const int mode = GetBushouEffectiveAbilityById(W::kXun, 2) > 74 ? 0 : 3;
        const int g = GetGaikouLobbyGain(W::kXun, W::kShu, kGaikouCourtBushou, mode);
        // Rounds up to whole rounds of 20 days: 250 points missing at a gain of 100 give (250 +
        // 99) / 100 = 3 rounds, 60 days.
        expected += (target - w - v + g - 1) / g * 20;
    }
    EXPECT_EQ(walked, 6) << "the target is not reached before the sixth";
    EXPECT_EQ(EstimateGaikouMissionDays(34, W::kXun, W::kShu, 0, 0, 0), expected);
}

TEST_F(MissionTest, ProgressAndPlace) {
    CNinmujou& letter = world.GiveLetter(700, 30, {W::kXun});
    letter.targetWord[0] = W::kShu;
    Envoy().ninmujouId = 700;
    SetBushouMissionStage(Envoy(), 2);
    EXPECT_EQ(GetBushouGaikouMissionValue(W::kXun), 100);
    SetBushouMissionStage(Envoy(), 1);
    EXPECT_EQ(GetBushouGaikouMissionValue(W::kXun), 0);
    letter.letterKind = 32;
    SetBushouMissionStage(Envoy(), 0);
    SetBushouMissionGathered(Envoy(), 2500);
    // 2500 gathered reads as 50 percent, half of 5000.
    EXPECT_EQ(GetBushouGaikouMissionValue(W::kXun), 50);
    // The ruler in the field: kind 30 is still presented at his home city, others at his army.
    world.Officer(W::kLiu).locationKind = 4;
    world.Officer(W::kLiu).gunzeiOrButaiId = 9;
    // Both start at 0, a valid number, so a -1 below must have been written by the call.
    int city = 0;
    int army = 0;
    GetGaikouMissionTargetCity(&city, &army, 1300, 30, W::kShu);
    EXPECT_EQ(city, W::kXinye);
    EXPECT_EQ(army, -1);
    // With kind and force given as 0, both are taken from the letter Xun carries.
    GetGaikouMissionTargetCity(&city, &army, W::kXun, 0, 0);
    EXPECT_EQ(city, -1) << "kind 32 from the letter: the army";
    GetGaikouMissionTargetCity(&city, &army, 1300, 30, 60);
    EXPECT_EQ(city, -1);
    EXPECT_EQ(army, -1);
}

}  // namespace
}  // namespace zorel::test
