// Ending and breaking the agreements between forces.
#include "rules/diplomacy_agreements.h"

#include <gtest/gtest.h>

#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "rules/diplomacy_records.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using AgreementsTest = CommandRulesTest;

// Breaks or ends pacts between Wei and Shu and checks what it costs and what is left of them.
// Breaking bars the breaker from diplomacy for 1080 days and lowers renown, friendship, closeness
// and the loyalty of its own officers, even when no pact was held. Ending a pact clears the values
// on both sides, and for a truce it can also add a record and send armies home. The tests write
// the pact values straight into the forces, so each starts from exactly the state it needs.
TEST_F(AgreementsTest, BreakingWithAForceBoundByNothingStillCosts) {
    world.SetDay(400);
    world.Force(W::kWei).SetDiploValue3(W::kShu, 7);
    world.Officer(W::kCao).repute[0] = -2500;
    const int before = world.Officer(W::kLiu).GetIntimacyRaw(W::kCao);
    // The loss grows with the trait: 0 loses nothing, 2 loses 6 (250 to 244), 4 loses 12 (90 to
    // 78). With 5 left, a loss of 12 stops at 0; in the unsigned byte it would otherwise wrap to a
    // high loyalty.
    struct Case {
        int officer;
        int trait;
        int loyalty;
        int after;
    } cases[] = {{W::kXun, 0, 90, 90}, {W::kBian, 4, 90, 78}, {W::kPi, 4, 5, 0}, {W::kCaoRen, 2, 250, 244}};
    for (const Case& c : cases) {
        CBushou& o = world.Officer(c.officer);
        // Each officer is placed in his own city.
        o.locationKind = 0;
        o.presentCityId = o.cityId;
        o.profileCodeA = static_cast<std::uint8_t>(c.trait);
        o.gauge = static_cast<std::uint8_t>(c.loyalty);
    }
    // Guan gets the trait and loyalty of the officer who falls to 78, so a loss applied to Shu's
    // side would show.
    world.Officer(W::kGuan).gauge = 90;
    world.Officer(W::kGuan).profileCodeA = 4;
    BreakGaikouAgreements(W::kWei, W::kShu);
    EXPECT_EQ(GetNextGaikouDay(world.Force(W::kWei)), 1480);
    EXPECT_EQ(world.Officer(W::kCao).repute[0], -5000) << "renown -2500 ends at -5000";
    EXPECT_EQ(world.Force(W::kWei).GetDiploValue3(W::kShu), 0);
    EXPECT_LT(world.Officer(W::kLiu).GetIntimacyRaw(W::kCao), before);
    for (const Case& c : cases) EXPECT_EQ(world.Officer(c.officer).gauge, c.after) << c.officer;
    EXPECT_EQ(world.Officer(W::kGuan).gauge, 90) << "the other side's officers keep theirs";
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(AgreementsTest, ALateBreakerIsBarredToTheLastDay) {
    world.SetDay(65000);
    BreakGaikouAgreements(W::kWei, W::kShu);
    // 65000 + 1080 is 66080, beyond 16 bits. The day is held at 65535, since wrapping would give
    // 544, a day long past.
    EXPECT_EQ(GetNextGaikouDay(world.Force(W::kWei)), 65535);
}

TEST_F(AgreementsTest, EndingAnAllianceClearsOnlyThePartnerTowardTheOtherSide) {
    CForce& wei = world.Force(W::kWei);
    CForce& shu = world.Force(W::kShu);
    wei.diploValue1[W::kShu] = 12;
    shu.diploValue1[W::kWei] = 12;
    SetYouseiPartner(wei, W::kShu);
    // Shu's partner is force 5, not Wei, so ending the pact with Wei must leave it alone.
    SetYouseiPartner(shu, 5);
    EndGaikouAlliance(W::kWei, W::kShu, false, false);
    EXPECT_EQ(wei.GetDiploValue1(W::kShu), 0);
    EXPECT_EQ(shu.GetDiploValue1(W::kWei), 0);
    EXPECT_FALSE(HasYouseiPartner(wei));
    EXPECT_EQ(GetYouseiPartner(shu), 5);
}

TEST_F(AgreementsTest, TrucesEndWithTheirRecordOnlyWhenOneIsHeld) {
    CGame& game = world.Game();
    const int entries = game.state.jishouCount;
    EndGaikouTruce(W::kWei, W::kShu, true, false);
    EXPECT_EQ(game.state.jishouCount, entries) << "no truce: nothing recorded";
    // The truce stands on Shu's side alone, and that is enough for it to be ended and recorded.
    world.Force(W::kShu).diploValue2[W::kWei] = 3;
    world.AddArmy(7, W::kGuan);
    EndGaikouTruce(W::kWei, W::kShu, true, true);
    EXPECT_EQ(world.Force(W::kShu).GetDiploValue2(W::kWei), 0);
    EXPECT_EQ(game.state.jishouCount, entries + 1);
    EXPECT_EQ(game.gunzeis[7].GetButaiId(0), -1) << "the army of Guan's force goes home and its units end";
    EXPECT_EQ(game.butais[7].gunzeiId, -1);
    EXPECT_EQ(GetCityForceIdById(ReadCityId(world.Officer(W::kGuan).cityId)), W::kShu) << "a city of his force";
    // No force 60 was set up: the call must return without adding a record.
    EndGaikouTruce(W::kWei, 60, true, true);
    EXPECT_EQ(game.state.jishouCount, entries + 1);
}

}  // namespace
}  // namespace zorel::test
