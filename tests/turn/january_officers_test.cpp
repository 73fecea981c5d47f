// The January steps of the officers: the yearly gauge and the debut of officers whose year has
// come, placed with their closest serving relative.
#include "turn/january_officers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "rules/force_members.h"
#include "tests/rules/test_world.h"
#include "tests/turn/named_world.h"
#include "ui/system/message_win.h"

namespace {

using zorel::test::World;

// Runs the January steps on a small world and checks the officers afterwards: the gauge of those
// serving, and where a newcomer lands when his debut year comes. Newcomer prepares officer 60
// anew, so a test can send him through a second debut with other relatives or another player. The
// message log is started just before a debut and read right after it, so that it holds nothing
// else.
constexpr int kNew = 60;

class JanuaryOfficersTest : public zorel::test::NamedWorldTest {
protected:
    void SetUp() override {
        NamedWorldTest::SetUp();
        // Keeps him out of the debuts, so that the newcomer is the one the tests watch.
        world.Officer(World::kYet).secondYear = 350;  // not this year
    }
    // The newcomer, due this year, in Luoyang.
    CBushou& Newcomer(int father, int mother) {
        // State 0 is that of an officer who has not yet appeared; setting it again lets the same
        // officer debut twice in one test.
        CBushou& n = world.AddInState(kNew, 0, World::kLuoyang, World::kStartYear - 15);
        n.secondYear = World::kStartYear;
        // Not 0, so that the reset to 0 on entering without relatives can be seen.
        n.gauge = 80;
        world.SetParents(kNew, father, mother);
        return n;
    }
};

TEST_F(JanuaryOfficersTest, GaugesRiseByOneAndStayAt255) {
    world.Officer(World::kLi).gauge = 254;
    // One more would not fit in the byte, so the gauge has to stop here and not start again at 0.
    world.Officer(World::kPi).gauge = 255;
    world.Officer(World::kWander).gauge = 10;  // not serving
    RaiseServingGauges();
    EXPECT_EQ(world.Officer(World::kLi).gauge, 255);
    EXPECT_EQ(world.Officer(World::kPi).gauge, 255);
    EXPECT_EQ(world.Officer(World::kWander).gauge, 10);
}

TEST_F(JanuaryOfficersTest, TheFatherWinsOverARulingSibling) {
    // Gives the newcomer a ruling brother in Shu as a rival to the father, who serves in Wei.
    world.SetParents(World::kLiu, World::kXiahou, -1);  // Liu rules Shu and shares the father
    Newcomer(World::kXiahou, -1);
    ProcessBushouDebut();
    const CBushou& n = world.Officer(kNew);
    EXPECT_EQ(n.state, 3);
    EXPECT_EQ(n.gundanId, World::kWeiEast);
    EXPECT_EQ(n.cityId, World::kPuyang);
}

TEST_F(JanuaryOfficersTest, OfTwoRulingBrothersTheOlderAtEqualAgeTheHigherId) {
    world.SetParents(World::kCao, World::kCaoSong, -1);
    world.SetParents(World::kLiu, World::kCaoSong, -1);
    Newcomer(World::kCaoSong, -1);  // the father is dead: only his sons take the newcomer in
    ProcessBushouDebut();
    EXPECT_EQ(world.Officer(kNew).gundanId, World::kWeiMain) << "Cao, born 155, is the elder";
    // Now both brothers are born in 155, so age no longer decides and the id does.
    world.Officer(World::kLiu).birthYear = 155;
    Newcomer(World::kCaoSong, -1);
    // Clears the corps of the first debut, so that the one checked next must come from the second.
    world.Officer(kNew).gundanId = 0xFF;
    ProcessBushouDebut();
    EXPECT_EQ(world.Officer(kNew).gundanId, World::kShuMain) << "Liu's id 20 is the higher";
}

TEST_F(JanuaryOfficersTest, APostThirteenRelativePlacesHimInTheCapital) {
    checkConsistency = false;  // the father's post is forced
    world.Officer(World::kDian).post = 13;
    Newcomer(World::kDian, -1);
    ProcessBushouDebut();
    // The corps is still that of the father; only the city differs, being the capital of Wei and
    // not his own Puyang.
    EXPECT_EQ(world.Officer(kNew).gundanId, World::kWeiEast);
    EXPECT_EQ(world.Officer(kNew).cityId, GetForceCapitalIdById(World::kWei));
    EXPECT_NE(world.Officer(kNew).cityId, World::kPuyang);
}

TEST_F(JanuaryOfficersTest, WithoutRelativesHeEntersFreeAndQuietly) {
    world.SetPlayer(World::kLi);
    Newcomer(-1, -1);
    StartMessageLog();
    ProcessBushouDebut();
    const std::vector<std::string> log = TakeMessageLog();
    StopMessageLog();
    const CBushou& n = world.Officer(kNew);
    EXPECT_EQ(n.gauge, 0);
    EXPECT_EQ(n.gundanId, 0xFF);
    EXPECT_EQ(n.post, 15);
    EXPECT_NE(n.state, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.Officer(World::kYet).state, 0) << "his debut year has not come";
}

TEST_F(JanuaryOfficersTest, TheMotherHearsOfItInAnotherForceWithoutAGreeting) {
    world.SetPlayer(World::kBian);  // Wei, post 12
    world.SetSex(World::kBian, 1);
    Newcomer(World::kLiu, World::kBian);
    StartMessageLog();
    ProcessBushouDebut();
    const std::vector<std::string> log = TakeMessageLog();
    StopMessageLog();
    EXPECT_EQ(world.Officer(kNew).gundanId, World::kShuMain) << "the father first";
    // The whole log is compared, so a greeting by a speaker would make it fail.
    EXPECT_EQ(log, (std::vector<std::string>{"Message ", "Close"}));
    // A ruler greets the newcomer of his own force.
    world.SetPlayer(World::kLiu);
    Newcomer(World::kLiu, -1);
    world.Officer(kNew).gundanId = 0xFF;
    StartMessageLog();
    ProcessBushouDebut();
    const std::vector<std::string> greeted = TakeMessageLog();
    StopMessageLog();
    // Stops the test before the third entry is read if the log is shorter.
    ASSERT_EQ(greeted.size(), 4u);
    // An rfind from position 0 that returns 0 means the entry starts with this text; 60 is the
    // newcomer himself.
    EXPECT_EQ(greeted[2].rfind("Speaker 60 ", 0), 0u);
}

}  // namespace
