// Accepted diplomacy proposals: demands met, alliances, reinforcements, truces and surrender.
#include "rules/diplomacy_acceptance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/diplomacy_records.h"
#include "rules/city_values.h"
#include "tests/rules/command_fixture.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

// Carries out accepted proposals on a small world of forces and cities, then reads back the gold,
// terms, armies and officers they changed. The fixture empties the four cities' gold and records
// the messages shown while a test runs; taking the log also empties it, so each check sees what
// was shown since the one before. Who the player is decides whether a message appears, so tests
// choose the player before the call.
class AcceptanceTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        // With every treasury at 0, the gold a test finds afterwards was either set by the test or
        // moved by the call.
        for (int c : {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye}) world.City(c).kin = 0;
        StartMessageLog();
    }
    void TearDown() override {
        // The log is stopped before the base fixture takes its world down, the reverse of the
        // order in SetUp.
        StopMessageLog();
        CommandRulesTest::TearDown();
    }
    // Friendship has a direction: this reads what the first force holds toward the second, not the
    // other way round.
    int Friendship(int from, int toward) { return world.Force(from).GetDiploValue3(static_cast<unsigned>(toward)); }
    static int Shown(const std::vector<std::string>& log) {
        int n = 0;
        // rfind with position 0 matches at the start of the line alone, so other logged lines are
        // not counted as messages.
        for (const std::string& l : log) n += l.rfind("Message ", 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(AcceptanceTest, MetDemands) {
    world.SetPlayer(W::kLiu);  // the ruler of the proposer
    world.City(W::kXuchang).kin = 3000;
    world.Force(W::kWei).SetDiploValue3(W::kShu, 10);
    // The amount is in hundreds: 20 takes 2000 gold from Wei's Xuchang, 3000 down to 1000, and
    // puts it in Shu's empty Xinye.
    AcceptYoukyuu(W::kShu, W::kWei, 0, 20);
    EXPECT_EQ(world.City(W::kXinye).kin, 2000);
    EXPECT_EQ(world.City(W::kXuchang).kin, 1000);
    EXPECT_EQ(Friendship(W::kWei, W::kShu), 10) << "friendship at 10 stays 10";
    EXPECT_EQ(Shown(TakeMessageLog()), 1);
    AcceptYoukyuu(W::kShu, W::kWei, 3, 20);
    EXPECT_EQ(world.City(W::kXinye).kin, 2000);
    EXPECT_TRUE(TakeMessageLog().empty()) << "type 3 changes nothing and shows nothing";
    world.SetPlayer(W::kGuan);  // a city post: no message
    AcceptYoukyuu(W::kShu, W::kWei, 0, 1);
    EXPECT_EQ(Shown(TakeMessageLog()), 0);
}

TEST_F(AcceptanceTest, TrucesAndReinforcements) {
    world.Force(W::kWei).SetDiploValue3(W::kShu, 8);
    AcceptTeisen(W::kWei, W::kShu, false);
    EXPECT_EQ(Friendship(W::kWei, W::kShu), 10) << "a truce from 8 gives 10";
    EXPECT_EQ(world.Force(W::kWei).GetDiploValue2(W::kShu), 24);
    EXPECT_EQ(world.Force(W::kShu).GetDiploValue2(W::kWei), 24);
    // The first target is -1, so the partner, the second target and the term of 6 must all come
    // from a call with a second target alone. Value 1 becomes 6 on both sides too.
    AcceptYousei(W::kWei, W::kShu, -1, W::kLuoyang);
    const CForce& wei = world.Force(W::kWei);
    EXPECT_EQ(GetYouseiPartner(wei), W::kShu) << "a second target alone still sets the partner";
    EXPECT_EQ(GetYouseiSecondTarget(wei), W::kLuoyang);
    EXPECT_EQ(GetYouseiTerm(wei), 6);
    EXPECT_EQ(wei.GetDiploValue1(W::kShu), 6);
    EXPECT_EQ(world.Force(W::kShu).GetDiploValue1(W::kWei), 6);
}

TEST_F(AcceptanceTest, AnAllianceOfAStoryEventWithRecall) {
    world.SetPlayer(W::kLiu);
    world.AddArmy(3, W::kXun);
    world.AddArmy(4, W::kWander);
    CGame& game = world.Game();
    // A city order of Wei's: the alliance withdraws it.
    world.City(W::kChenliu).policyKind = 2;
    // Kept before the call because the checks count new records, not the total.
    const int entries = game.state.jishouCount;
    AcceptDoumei(W::kShu, W::kWei, true, 0, true);
    EXPECT_EQ(world.Force(W::kShu).GetDiploValue1(W::kWei), 36) << "a term below 1 means 36";
    EXPECT_EQ(world.Force(W::kWei).GetDiploValue1(W::kShu), 36);
    EXPECT_EQ(Shown(TakeMessageLog()), 0) << "no message with the recall flag";
    EXPECT_EQ(game.state.jishouCount, entries + 1) << "still recorded when told";
    EXPECT_EQ(game.gunzeis[3].GetButaiId(0), -1) << "Wei's army goes home and its units end";
    EXPECT_EQ(game.butais[3].gunzeiId, -1);
    EXPECT_EQ(world.Officer(W::kXun).GetLocationKind(), 3) << "their end sends him home in an army of his own";
    EXPECT_EQ(game.gunzeis[4].GetButaiId(0), 4) << "a wanderer's army is no force's";
    EXPECT_EQ(world.City(W::kChenliu).policyKind, 0);
    // The same pact again, now with a term of 12 and without recall: this time the player is shown
    // a message. The log was emptied above, so the 1 belongs to this call.
    AcceptDoumei(W::kShu, W::kWei, true, 12, false);
    EXPECT_EQ(Shown(TakeMessageLog()), 1);
    EXPECT_TRUE(WorldIsConsistent(game));
}

// Liu, Shu's ruler, stands in Wei's Xuchang (his own envoy, say) when the two forces ally: he is
// sent home to Xinye and stays Shu's ruler in post and corps, as a load reads him.
TEST_F(AcceptanceTest, ARulerInTheAllysCityGoesHomeAsRuler) {
    CBushou& liu = world.Officer(W::kLiu);
    // Post and corps are copied because liu is a reference and will show the state after the
    // alliance.
    const int post = liu.post;
    const int corps = liu.gundanId;
    liu.SetLocationKind(0);
    liu.SetPresentCityId(W::kXuchang);
    // The recall flag is false here, and the ruler must still be moved out of the ally's city.
    AcceptDoumei(W::kWei, W::kShu, false, 12, false);
    EXPECT_EQ(liu.GetPresentCityId(), W::kXinye);
    EXPECT_EQ(int{liu.post}, post);
    EXPECT_EQ(int{liu.gundanId}, corps);
    EXPECT_EQ(world.Force(W::kShu).GetRulerId(), W::kLiu);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(AcceptanceTest, Surrender) {
    (void)world.Force(W::kShu).gundanList.Add(W::kShuMain);
    // The proposer comes first and the force that submits second, so Xinye, Shu's one city, passes
    // to Wei.
    AcceptKankoku(W::kWei, W::kShu);
    EXPECT_EQ(Shown(TakeMessageLog()), 2) << "the surrender, then the news of Shu's fall with its last city";
    EXPECT_EQ(GetCityForceIdById(W::kXinye), W::kWei) << "Shu submits to Wei";
    EXPECT_FALSE(world.Force(W::kShu).HasRuler());
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

}  // namespace
}  // namespace zorel::test
