// The balloons of the map-target selections and the diplomacy city balloon: the council balloon's
// form and size per objective and its goals left, the appointment balloon's posts and its five
// rows, and the diplomacy city balloon's relation grid and frame height.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "rules/player.h"
#include "screens/mapinfo/diplomacy_city_balloon.h"
#include "screens/mapinfo/selection_balloons.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

// Sets world state by hand and checks what the balloons work out from it. The council form, goals
// left, post texts, relation grid and frame height come from free functions that are given a
// record, an id or a count; the appointment balloon is the one object that keeps state between
// calls. The fixture builds the standard scenario and fills the force list with forces 0 to 13, so
// that enough forces exist to overflow the grid. The scenario's own list is put back after each
// test.
class GaikouBalloonTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.BuildStandardScenario();
        CGame& game = world.Game();
        // Copied after the scenario is built and before the list is cleared, so TearDown restores
        // the scenario's list and not an empty one.
        saved_ = game.forceList;
        game.forceList.Clear();
        for (int f = 0; f < 14; ++f) {
            if (f != World::kWei && f != World::kShu) world.AddForce(f);
            ASSERT_TRUE(game.forceList.Add(static_cast<std::uint16_t>(f)));
        }
    }
    void TearDown() override { world.Game().forceList = saved_; }
    // Force g holds agreements with force f: the first and second periods left.
    void Agree(int g, int f, int first, int second) {
        // The periods are written on g's side, indexed by f; f's own arrays stay as they were.
        // Both are stored in a byte, so values must lie within 0 to 255.
        world.Force(g).diploValue1[static_cast<std::size_t>(f)] = static_cast<std::uint8_t>(first);
        world.Force(g).diploValue2[static_cast<std::size_t>(f)] = static_cast<std::uint8_t>(second);
    }
    TestWorld world;

private:
    decltype(CGame::forceList) saved_;
};

TEST_F(GaikouBalloonTest, TheCouncilBalloonsFormFollowsTheObjective) {
    CCity& city = world.City(World::kXuchang);
    CGundan& corps = world.Corps(World::kWeiMain);
    struct Case {
        int cityKind;
        int corpsKind;
        bool proposal;
        EHyoujouBalloonForm form;
        int width;
        int height;
    };
    // Without a proposal the city's kind decides, with one the corps' kind does. So {0, 3, false}
    // is plain although corps kind 3 is set, and {1, 5, true} is plain although city kind 1 alone
    // would give the targets form.
    const Case cases[] = {
        {1, 0, false, EHyoujouBalloonForm::kTargets, 310, 90},   {2, 0, false, EHyoujouBalloonForm::kGoals, 350, 84},
        {3, 0, false, EHyoujouBalloonForm::kGoals, 350, 84},     {0, 3, false, EHyoujouBalloonForm::kPlain, 272, 36},
        {4, 1, false, EHyoujouBalloonForm::kPlain, 272, 36},     {0, 1, true, EHyoujouBalloonForm::kTargets, 310, 90},
        {1, 4, true, EHyoujouBalloonForm::kOneTarget, 272, 64}, {3, 2, true, EHyoujouBalloonForm::kGoals, 350, 84},
        {1, 5, true, EHyoujouBalloonForm::kPlain, 272, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cityKind << " " << c.corpsKind << " " << c.proposal);
        city.policyKind = static_cast<std::uint8_t>(c.cityKind);
        corps.policyKind = static_cast<std::uint8_t>(c.corpsKind);
        // Only the city is passed in, so the function has to find the corps through it; the kind
        // written to kWeiMain counts because that is the corps it finds.
        const SHyoujouBalloonForm f = GetHyoujouBalloonForm(&city, c.proposal);
        EXPECT_EQ(f.form, c.form);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
    }
    EXPECT_EQ(GetHyoujouBalloonForm(nullptr, true).form, EHyoujouBalloonForm::kPlain);
}

TEST_F(GaikouBalloonTest, AGoalShowsWhatIsLeftAndNeverLessThanNothing) {
    CCity& city = world.City(World::kXuchang);
    city.shougyou = 400;
    city.nougyou = 900;
    city.minshin = 300;
    city.yariJukuren = 250;
    // Kind 2 pairs row and slot directly: row 0 leaves 1000 - 400 = 600, and row 1 gives 500 - 900
    // = -400, which is held at 0. Kind 3 shifts them: row 0 reads slot 3 for 450 - 300 = 150, and
    // row 1 reads slot 0 for 1000 - 250 = 750.
    city.policyTarget = {1000, 500, 0, 450, 0};
    EXPECT_EQ(GetHyoujouBalloonGoalLeft(&city, 2, 0, false), 600);
    EXPECT_EQ(GetHyoujouBalloonGoalLeft(&city, 2, 1, false), 0) << "a goal passed already";
    // The military goals in the balloon's order: public support, then spear, cavalry and bow,
    // whose targets the council keeps from the first slot on, public support last.
    EXPECT_EQ(GetHyoujouBalloonGoalLeft(&city, 3, 1, false), 1000 - 250);
    EXPECT_EQ(GetHyoujouBalloonGoalLeft(&city, 3, 0, false), 450 - 300);
    EXPECT_EQ(GetHyoujouBalloonGoalLeft(&city, 1, 0, false), 0) << "no goals in the targets form";
}

// The result is a text id, with -1 both for an officer without a post and for no officer. Callers
// can therefore test for zero or more, as the marker check in the next test does.
TEST_F(GaikouBalloonTest, ThePostMarkersFollowTheHighestPost) {
    EXPECT_EQ(GetNinmenBalloonPostText(&world.Officer(World::kCao)), 774);
    EXPECT_EQ(GetNinmenBalloonPostText(&world.Officer(World::kXiahou)), 775);
    EXPECT_EQ(GetNinmenBalloonPostText(&world.Officer(World::kCaoRen)), 776);
    EXPECT_EQ(GetNinmenBalloonPostText(&world.Officer(World::kXun)), 777);
    EXPECT_EQ(GetNinmenBalloonPostText(&world.Officer(World::kBian)), -1);
    EXPECT_EQ(GetNinmenBalloonPostText(nullptr), -1);
}

TEST_F(GaikouBalloonTest, SevenOfficersShowTheFirstFiveAndTheirPosts) {
    CBalloonNinmenInfoWinBase balloon;
    const std::vector<int> ids = {World::kBian, World::kPi, World::kCao, World::kXun, World::kQing, World::kRui,
                                  World::kLi};
    balloon.SetBushouList(ids);
    // The size is asserted first because the three-iterator is_permutation reads as many elements
    // from ids as the balloon holds.
    ASSERT_EQ(balloon.officers.size(), ids.size());
    EXPECT_TRUE(std::is_permutation(balloon.officers.begin(), balloon.officers.end(), ids.begin()));
    for (std::size_t i = 0; i < balloon.markers.size(); ++i) {
        // The post is looked up through the balloon's own list, since its order may differ from
        // the order of ids handed in.
        const int post = GetNinmenBalloonPostText(&world.Officer(balloon.officers[i]));
        EXPECT_EQ(balloon.markers[i].IsVisible(), post >= 0) << i;
    }
    // A shorter list on the same balloon must also hide the rows that the longer one had shown.
    balloon.SetBushouList({World::kCao});
    EXPECT_TRUE(balloon.markers[0].IsVisible());
    for (std::size_t i = 1; i < balloon.markers.size(); ++i) EXPECT_FALSE(balloon.markers[i].IsVisible()) << i;
}

TEST_F(GaikouBalloonTest, TheRelationGridTakesElevenAndMarksATwelfth) {
    const int f = World::kShu;
    // Forces 2 to 12 make exactly eleven first periods, each with the force's number as its value
    // and no second period.
    for (int g = 2; g < 13; ++g) Agree(g, f, g, 0);
    SGaikouCityGrid grid = GetGaikouCityGrid(f);
    EXPECT_EQ(grid.count, 11);
    EXPECT_FALSE(grid.overflow) << "exactly eleven";
    Agree(World::kWei, f, 0, 5);
    grid = GetGaikouCityGrid(f);
    EXPECT_EQ(grid.count, 11);
    EXPECT_FALSE(grid.overflow) << "the truces' pass does not run once eleven are taken";
    // A twelfth first period is what raises the mark; the second period given to kWei above did
    // not. The places already taken stay alliances.
    Agree(13, f, 1, 0);
    grid = GetGaikouCityGrid(f);
    EXPECT_EQ(grid.count, 11);
    EXPECT_TRUE(grid.overflow);
    for (const SGaikouCityRelation& place : grid.places) EXPECT_EQ(place.agreement, 0);
}

TEST_F(GaikouBalloonTest, AlliancesComeBeforeTrucesAndAForceWithBothOnce) {
    const int f = World::kShu;
    Agree(3, f, 0, 4);
    // Force 4 has both periods and appears once, with its first period 2 and not 6. Force 3 has
    // the lower number but only a second period, so it follows.
    Agree(4, f, 2, 6);
    Agree(5, f, 0, 0);
    const SGaikouCityGrid grid = GetGaikouCityGrid(f);
    ASSERT_EQ(grid.count, 2);
    EXPECT_EQ(grid.places[0].force, 4);
    EXPECT_EQ(grid.places[0].agreement, 0);
    EXPECT_EQ(grid.places[0].value, 2);
    EXPECT_EQ(grid.places[1].force, 3);
    EXPECT_EQ(grid.places[1].agreement, 1);
    EXPECT_EQ(grid.places[1].value, 4);
    EXPECT_EQ(GetGaikouCityGrid(-1).count, 0);
}

TEST_F(GaikouBalloonTest, TheFrameShortensWithFewerRowsAndOnThePlayersCapital) {
    // Each row adds 24 to the base of 94. The first row ends at three forces and the second at
    // seven, so 4 gives 94 + 48 = 142; the third is the last, and 12 stays at 166.
    const std::pair<int, int> cases[] = {{0, 94}, {1, 118}, {3, 118}, {4, 142}, {7, 142}, {8, 166}, {11, 166}, {12, 166}};
    for (const auto& [count, height] : cases) {
        EXPECT_EQ(GetGaikouCityBalloonHeight(count, 0), height) << count;
        // The second argument is taken off the finished height: four forces with 24 give 142 - 24
        // = 118.
        EXPECT_EQ(GetGaikouCityBalloonHeight(count, 24), height - 24) << count;
    }
}

}  // namespace
}  // namespace zorel::test
