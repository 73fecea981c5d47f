// The month step of the agreements between forces and of the pledges.
#include "turn/diplomacy_terms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "rules/diplomacy_records.h"
#include "rules/force_relations.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/turn/forces_world.h"
#include "ui/system/message_win.h"

namespace {

using zorel::test::AddRuledForce;
using zorel::test::HistoryText;
using zorel::test::RulesMessageTest;
using zorel::test::World;

// Wu is a third force beside Wei and Shu, with one corps and one city and with officer 50 as its
// ruler.
constexpr int kTermsWu = 2;
constexpr int kWuCorps = 5;
constexpr int kWuCity = 6;
constexpr int kTermsSun = 50;

class DiplomacyTermsTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        // Each text prints its number, the forces in f0 and f1 and the number in i0, with -1 for
        // one that is not set. "m10444 0 -1 6" is thus message 10444 about force 0, Wei, with no
        // second force and six months left.
        for (std::uint32_t id = 10435; id <= 10450; ++id)
            messages[id] = "m" + std::to_string(id) + " {set i9 f0}{i9} {set i8 f1}{i8} {i0}";
        messages[13172] = "alliance over";
        messages[13173] = "alliance over entry";
        messages[13174] = "truce over";
        messages[13175] = "truce over entry";
        LoadMessages(messages);
        AddRuledForce(world, kTermsWu, kWuCorps, kWuCity, kTermsSun);
        // Breaches are dated from this day: the 760 expected below is 400 + 360.
        world.SetDay(400);
    }
    // One call is one month step and returns only the messages of that step. It does not move the
    // day, so two calls in a row both happen on day 400.
    std::vector<std::string> Run() {
        (void)TakeMessageLog();
        ProcessDiplomacyTerms();
        return TakeMessageLog();
    }
    CForce& Wei() { return world.Force(World::kWei); }
    CForce& Shu() { return world.Force(World::kShu); }
    CForce& Wu() { return world.Force(kTermsWu); }
};

// The months of an agreement are stored on both sides, so each check reads both to catch a pair
// counted on one side only or twice.
TEST_F(DiplomacyTermsTest, EveryPairCountsDownOnceAMonthAndTheLowerIdSideOfThePlayerCounts) {
    world.SetAgreement(World::kWei, kTermsWu, 5, 9);
    world.SetAgreement(World::kShu, kTermsWu, 3, 0);
    world.SetAgreement(World::kWei, World::kShu, 8, 0);
    Run();
    EXPECT_EQ(Wei().diploValue1[kTermsWu], 4);
    EXPECT_EQ(Wu().diploValue1[World::kWei], 4) << "a pair of computer forces once, not twice";
    EXPECT_EQ(Wei().diploValue2[kTermsWu], 8);
    EXPECT_EQ(Wu().diploValue2[World::kWei], 8);
    EXPECT_EQ(Shu().diploValue1[kTermsWu], 2);
    // Shu is the player's force now: its pair with Wei (lower id) is counted from Shu's side, once.
    world.SetPlayer(World::kLiu);
    Run();
    // 8 became 7 in the first step and 6 in this one; a pair counted from both sides would be
    // lower.
    EXPECT_EQ(Wei().diploValue1[World::kShu], 6);
    EXPECT_EQ(Shu().diploValue1[World::kWei], 6);
    EXPECT_EQ(Wei().diploValue1[kTermsWu], 3);
}

TEST_F(DiplomacyTermsTest, ThePlayersForceIsWarnedAtSixAndAtOneMonth) {
    world.SetPlayer(World::kLiu);
    struct Case {
        int alliance, truce;
        bool coalition;
        std::vector<std::string> told;
    };
    // The values are those before the step: 7 becomes 6 and 2 becomes 1, the two months that are
    // announced, while 5 becomes 4 in silence. With 2 and 3 the alliance is down to 1, but the
    // truce has 2 left, so nothing is said.
    const Case cases[] = {
        {7, 0, false, {"Message m10444 0 -1 6", "Close"}},
        {0, 7, false, {"Message m10448 0 -1 6", "Close"}},
        {0, 7, true, {}},  // the truce of two coalition members
        {7, 7, true, {"Message m10444 0 -1 6", "Close"}},
        {2, 0, false, {"Message m10446 0 -1 1", "Close"}},
        {0, 2, false, {"Message m10450 0 -1 1", "Close"}},
        {2, 3, false, {}},  // the other agreement still runs
        {5, 0, false, {}},
    };
    for (const Case& c : cases) {
        world.SetAgreement(World::kWei, World::kShu, c.alliance, c.truce);
        // The flag is written for both forces in each case, also when false, so that membership
        // does not carry over to the next row.
        SetCoalitionMember(Wei(), c.coalition);
        SetCoalitionMember(Shu(), c.coalition);
        EXPECT_EQ(Run(), c.told) << c.alliance << " " << c.truce << " " << c.coalition;
    }
    // A governor hears of the last month only.
    world.SetPlayer(World::kGuan);
    world.SetAgreement(World::kWei, World::kShu, 7, 0);
    EXPECT_TRUE(Run().empty());
    world.SetAgreement(World::kWei, World::kShu, 2, 0);
    EXPECT_EQ(Run(), (std::vector<std::string>{"Message m10446 0 -1 1", "Close"}));
}

TEST_F(DiplomacyTermsTest, AnAgreementThatRunsOutEndsOnBothSides) {
    world.SetAgreement(World::kWei, kTermsWu, 1, 0);
    Run();
    EXPECT_EQ(Wei().diploValue1[kTermsWu], 0);
    EXPECT_EQ(Wu().diploValue1[World::kWei], 0);
    // rfind from position 0 is a test for how the text begins; the rest of the history is left
    // open.
    EXPECT_EQ(HistoryText(world.Game()).rfind("alliance over entry", 0), 0u);
    EXPECT_TRUE(AreForcesHostile(World::kWei, kTermsWu, false, false));
}

TEST_F(DiplomacyTermsTest, APledgeIsJudgedWhenItsTimeIsUp) {
    struct Case {
        const char* what;
        int first, second, secondOwner, kept, level;
        bool broken, keptPledge;
        int levelAfter;
    };
    // A target of 0xFF means none. A breach costs two levels up to 10 and three above it, never
    // below 0: 5 becomes 3, 1 becomes 0, 11 becomes 8. In the fifth row nothing was done for the
    // pledge, yet it counts as kept because its partner Wu holds the city.
    const Case cases[] = {
        {"a city delivered", World::kPuyang, 0xFF, -1, 1, 5, false, true, 5},
        {"a city never delivered", World::kPuyang, 0xFF, -1, 0, 5, true, false, 3},
        {"broken at level 1", World::kPuyang, 0xFF, -1, 0, 1, true, false, 0},
        {"broken above 10", World::kPuyang, 0xFF, -1, 0, 11, true, false, 8},
        {"the conquest the receiver holds anyway", 0xFF, kWuCity, kTermsWu, 0, 5, false, true, 5},
        {"the conquest not made", 0xFF, World::kLuoyang, -1, 0, 5, true, false, 3},
    };
    for (const Case& c : cases) {
        SetYouseiPartner(Wei(), kTermsWu);
        SetYouseiFirstTarget(Wei(), c.first);
        SetYouseiSecondTarget(Wei(), c.second);
        // With a term of 1 the next step brings it to 0, and the pledge is judged in that same
        // step.
        SetYouseiTerm(Wei(), 1);
        SetForceSupportState(Wei(), c.kept);
        SetForceBrokeFaithUntilDay(Wei(), 0);
        Wei().diploValue3[kTermsWu] = static_cast<std::uint8_t>(c.level);
        CBushou& cao = world.Officer(World::kCao);
        // The earlier cases changed the ruler's repute and Xun's gauge, so both start afresh and
        // the expected values stay absolute.
        cao.repute[0] = 0;
        world.Officer(World::kXun).gauge = 50;
        world.Officer(World::kXun).reputeCode[0] = 3;
        Run();
        EXPECT_EQ(GetForceBrokeFaithUntilDay(Wei()), c.broken ? 760 : 0) << c.what;
        EXPECT_EQ(cao.repute[0], c.broken ? -1000 : c.keptPledge ? 500 : 0) << c.what;
        EXPECT_EQ(Wei().diploValue3[kTermsWu], c.levelAfter) << c.what;
        EXPECT_EQ(world.Officer(World::kXun).gauge, c.broken ? 44 : 50) << c.what;
        // Kept or broken, the pledge is wiped after judgement, so that it cannot be judged again
        // the month after.
        EXPECT_EQ(GetYouseiPartner(Wei()), 0xFF) << c.what;
        EXPECT_EQ(GetYouseiTerm(Wei()), 0) << c.what;
    }
}

TEST_F(DiplomacyTermsTest, ThePledgingPlayerHearsOfTheLastMonthAndOfTheBreach) {
    world.SetPlayer(World::kCao);
    SetYouseiPartner(Wei(), kTermsWu);
    SetYouseiFirstTarget(Wei(), World::kPuyang);
    // A term of 2 spreads the story over two steps: the first leaves one month and warns, the
    // second reaches 0 and finds Puyang not delivered.
    SetYouseiTerm(Wei(), 2);
    EXPECT_EQ(Run(), (std::vector<std::string>{"Message m10435 2 -1 1", "Close"}));
    EXPECT_EQ(HistoryText(world.Game()), "m10436 2 -1 1");
    const std::vector<std::string> told = Run();
    EXPECT_EQ(told, (std::vector<std::string>{"Message m10438 2 -1 -1", "Close", "Message m10441 0 2 -1", "Close",
                                              "Speaker 50 ", "Close"}))
        << "the end, the breach, and Sun's cooled regard for the player's officer";
    EXPECT_EQ(GetForceBrokeFaithUntilDay(Wei()), 760);
}

}  // namespace
