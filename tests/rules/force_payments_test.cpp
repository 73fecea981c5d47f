/*
 * Checks gold and food payments between forces, the order of cities for income, the search for a
 * free force id and the founding of a force. The payment tests write stocks straight into the
 * cities of the shared world, call one transfer and compare what the cities hold afterwards. The
 * founding tests look at force, corps, city and officer together, because one call has to change
 * them all in step. Cases that run in a loop use the same world, so what an earlier case wrote
 * stays until it is overwritten.
 */
#include "rules/force_payments.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "tests/rules/test_world.h"

namespace {

using zorel::test::RulesWorldTest;
using zorel::test::World;
using W = World;

class ForcePaymentsTest : public RulesWorldTest {
protected:
    // Overwrites the stock of the listed cities and leaves the others as they are, so a test names
    // each city whose gold enters its sums.
    void Gold(std::initializer_list<std::pair<int, int>> cities) {
        for (const auto& [id, gold] : cities) world.City(id).kin = gold;
    }
    int Kin(int city) { return world.City(city).kin; }
    // Tests compare this counter before and after a call, so entries that already exist do not
    // matter.
    int Entries() { return world.Game().state.jishouCount; }
};

TEST_F(ForcePaymentsTest, ProportionalSharesAndReceivingOrder) {
    // Wei holds 4000 and pays 1000, a quarter of it, so each city gives a quarter of its stock:
    // 750 of 3000 and 250 of 1000.
    Gold({{W::kXuchang, 3000}, {W::kChenliu, 1000}, {W::kPuyang, 0}, {W::kXinye, 0}});
    TransferForceGoldById(W::kWei, W::kShu, 1000, -1);
    EXPECT_EQ(Kin(W::kXuchang), 2250);
    EXPECT_EQ(Kin(W::kChenliu), 750);
    EXPECT_EQ(Kin(W::kXinye), 1000);
    EXPECT_TRUE(zorel::test::WorldIsConsistent(world.Game()));

    // The ruler's own city fills first, then the cities of his corps, then the others.
    Gold({{W::kXuchang, 999000}, {W::kChenliu, 0}, {W::kPuyang, 0}, {W::kXinye, 3000}});
    TransferForceGoldById(W::kShu, W::kWei, 3000, -1);
    EXPECT_EQ(Kin(W::kXinye), 0);
    // Xuchang has room for 1000 below the ceiling of 1000000. The other 2000 fit into Chenliu, so
    // Puyang gets nothing.
    EXPECT_EQ(Kin(W::kXuchang), 1000000);
    EXPECT_EQ(Kin(W::kChenliu), 2000);
    EXPECT_EQ(Kin(W::kPuyang), 0);
}

TEST_F(ForcePaymentsTest, RefusedPaymentsChangeNothing) {
    struct Case {
        int payer;
        int receiver;
        int amount;
    };
    // Wei's cities hold 4000 in all, so 4001 is the smallest amount it cannot pay. Such a payment
    // is refused whole and not cut down to the treasury, while a lack of room at the receiver does
    // shorten a payment.
    const Case cases[] = {
        {W::kWei, W::kShu, 4001},  // more than the payer holds
        {W::kWei, W::kShu, 0},
        {W::kWei, W::kShu, -5},
        {W::kWei, 60, 100},        // no receiver
        {-1, W::kShu, 100},        // no payer
        {W::kWei, 7, 100},         // a receiver without cities has no room
    };
    for (const Case& c : cases) {
        // Stocks are written anew for each case, so a payment let through by mistake cannot
        // disturb the next one.
        Gold({{W::kXuchang, 3000}, {W::kChenliu, 1000}, {W::kPuyang, 0}, {W::kXinye, 0}});
        TransferForceGoldById(c.payer, c.receiver, c.amount, -1);
        EXPECT_EQ(Kin(W::kXuchang) + Kin(W::kChenliu), 4000) << c.amount;
        EXPECT_EQ(Kin(W::kXinye), 0) << c.amount;
    }
}

TEST_F(ForcePaymentsTest, WholeTreasuryAndReceiverWithRoomForHalf) {
    // 3000 + 1000 + 500 is exactly the 4500 paid: an amount equal to the treasury is still allowed
    // and leaves no remainder from rounding in any city.
    Gold({{W::kXuchang, 3000}, {W::kChenliu, 1000}, {W::kPuyang, 500}, {W::kXinye, 0}});
    TransferForceGoldById(W::kWei, W::kShu, 4500, -1);
    EXPECT_EQ(Kin(W::kXuchang) + Kin(W::kChenliu) + Kin(W::kPuyang), 0);
    EXPECT_EQ(Kin(W::kXinye), 4500);

    // The receiver can hold only 500 of 1000: only 500 leaves the payer.
    Gold({{W::kXuchang, 3000}, {W::kChenliu, 1000}, {W::kPuyang, 0}, {W::kXinye, 999500}});
    TransferForceGoldById(W::kWei, W::kShu, 1000, -1);
    EXPECT_EQ(Kin(W::kXinye), 1000000);
    EXPECT_EQ(Kin(W::kXuchang) + Kin(W::kChenliu), 3500);
}

TEST_F(ForcePaymentsTest, ShareRoundingToZeroTakesOnlyWhatACityHolds) {
    // 2 of 1000002 skips the proportional share; the equal share rounds to 0.
    Gold({{W::kXuchang, 1}, {W::kChenliu, 1}, {W::kPuyang, 1000000}, {W::kXinye, 0}});
    // With three paying cities the equal share is 2 / 3 = 0 in integer division, yet 2 must still
    // be collected. The check is on the sum, since the test does not fix which city pays.
    TransferForceGoldById(W::kWei, W::kShu, 2, -1);
    EXPECT_EQ(Kin(W::kXuchang) + Kin(W::kChenliu) + Kin(W::kPuyang), 1000000);
    EXPECT_EQ(Kin(W::kXinye), 2);
}

TEST_F(ForcePaymentsTest, FoodMovesLikeGold) {
    // The figures of the first gold case, so food has to be split by the same proportion: 750 and
    // 250 of the 1000.
    world.City(W::kXuchang).hyourou = 3000;
    world.City(W::kChenliu).hyourou = 1000;
    world.City(W::kPuyang).hyourou = 0;
    world.City(W::kXinye).hyourou = 0;
    TransferForceFoodById(W::kWei, W::kShu, 1000, -1);
    EXPECT_EQ(world.City(W::kXuchang).hyourou, 2250);
    EXPECT_EQ(world.City(W::kChenliu).hyourou, 750);
    EXPECT_EQ(world.City(W::kXinye).hyourou, 1000);
}

TEST_F(ForcePaymentsTest, LargeSumsBetweenLargeForces) {
    // Wei holds 10 million in ten cities, Shu has room for as much in ten.
    for (int c = 10; c < 17; ++c) world.AddCity(c, W::kWeiEast);
    for (int c = 20; c < 29; ++c) world.AddCity(c, W::kShuMain);
    std::vector<CCity*> wei;
    (void)ListForceCitiesById(W::kWei, &wei);
    ASSERT_EQ(wei.size(), 10U);
    // Each city pays 5000000 * 1000000 / 10000000 = 500000. The product is 5000000000000, far
    // beyond a 32-bit int, so a share computed in that order needs a wider type.
    for (CCity* c : wei) c->kin = 1000000;
    TransferForceGoldById(W::kWei, W::kShu, 5000000, -1);
    for (const CCity* c : wei) EXPECT_EQ(c->kin, 500000) << c->GetId();
    std::vector<CCity*> shu;
    (void)ListForceCitiesById(W::kShu, &shu);
    std::int64_t got = 0;
    for (const CCity* c : shu) got += c->kin;
    EXPECT_EQ(got, 5000000);
}

TEST_F(ForcePaymentsTest, PayerLosesExactlyWhatReceiverGains) {
    world.AddCity(20, W::kShuMain);
    // The fixed seed gives the same numbers on each run, so the round printed on a failure can be
    // reproduced.
    std::mt19937 random(30);
    const int payers[] = {W::kXuchang, W::kChenliu, W::kPuyang};
    const int receivers[] = {W::kXinye, 20};
    for (int round = 0; round < 300; ++round) {
        std::int64_t paid = 0;
        std::int64_t room = 0;
        for (int c : payers) {
            // About one stock in three is from 0 to 9, which brings out shares that round to zero;
            // the rest spread from 0 to the ceiling of 1000000.
            world.City(c).kin = static_cast<int>(random() % 3 == 0 ? random() % 10 : random() % 1000001);
            paid += world.City(c).kin;
        }
        for (int c : receivers) {
            world.City(c).kin = static_cast<int>(random() % 1000001);
            room += 1000000 - world.City(c).kin;
        }
        // The amount runs from 0 to paid + 1, so it can hit the exact treasury and also one more
        // than it. The added 2 also keeps the divisor above zero when all payers are empty.
        const int amount = static_cast<int>(random() % (paid + 2));
        const std::int64_t before = paid;
        const std::int64_t received = world.City(W::kXinye).kin + world.City(20).kin;
        TransferForceGoldById(W::kWei, W::kShu, amount, -1);
        std::int64_t after = 0;
        for (int c : payers) after += world.City(c).kin;
        const std::int64_t gain = world.City(W::kXinye).kin + world.City(20).kin - received;
        // More than the treasury moves nothing; otherwise the receiver's room is the limit. With
        // 5000 held, 3000 asked and room for 1200, exactly 1200 must move.
        const std::int64_t expected = amount > before ? 0 : std::min<std::int64_t>(amount, room);
        ASSERT_EQ(before - after, gain) << round;
        ASSERT_EQ(gain, expected) << round;
    }
}

TEST_F(ForcePaymentsTest, HistoryEntryWhenThePlayersForceIsConcerned) {
    struct Case {
        int player;
        int officer;
        bool written;
    };
    // The last two cases differ only in the officer passed: with kZhang as player an entry is
    // written for kCao but not for kZhang himself.
    const Case cases[] = {
        {-1, -1, false},          // no player
        {W::kLiu, -1, true},      // the receiver's ruler, paid by someone else
        {W::kLiu, W::kLiu, true}, // the ruler himself
        {W::kZhang, W::kZhang, false},  // the player without a post
        {W::kZhang, W::kCao, true},
    };
    for (const Case& c : cases) {
        // A player of -1 leaves the setting alone and does not clear it, so the case without a
        // player has to stay first in the table.
        if (c.player >= 0) world.SetPlayer(c.player);
        Gold({{W::kXuchang, 3000}, {W::kChenliu, 1000}, {W::kPuyang, 0}, {W::kXinye, 0}});
        const int before = Entries();
        TransferForceGoldById(W::kWei, W::kShu, 100, c.officer);
        EXPECT_EQ(Entries() - before, c.written ? 1 : 0) << c.player << " " << c.officer;
    }
}

TEST_F(ForcePaymentsTest, CitiesCompareForIncome) {
    const CCity* xuchang = &world.City(W::kXuchang);
    const CCity* chenliu = &world.City(W::kChenliu);
    const CCity* puyang = &world.City(W::kPuyang);
    // The last argument picks the stock that is compared, 0 for gold and 1 for food. The rules
    // about the ruler come before any comparison of stocks.
    EXPECT_TRUE(CompareCitiesForIncome(xuchang, chenliu, 0));  // the ruler governs it
    EXPECT_FALSE(CompareCitiesForIncome(chenliu, xuchang, 0));
    EXPECT_TRUE(CompareCitiesForIncome(chenliu, puyang, 0));   // the ruler leads its corps
    EXPECT_FALSE(CompareCitiesForIncome(xuchang, nullptr, 0));
    world.AddCity(10, W::kWeiEast);
    // 5 gold against 9 puts city 10 first. Food is made equal at 1, so the second comparison has
    // to fall through to the id.
    world.City(10).kin = 5;
    world.City(W::kPuyang).kin = 9;
    world.City(W::kPuyang).hyourou = 1;
    world.City(10).hyourou = 1;
    EXPECT_TRUE(CompareCitiesForIncome(&world.City(10), puyang, 0));  // less gold first
    EXPECT_TRUE(CompareCitiesForIncome(puyang, &world.City(10), 1));  // same food: the lower id
}

TEST_F(ForcePaymentsTest, FreeForceIdsStartAtFifty) {
    EXPECT_EQ(FindFreeForceId(), 50);  // forces 2-49 are free too
    world.AddForce(50);
    world.AddCorps(50, 50);
    world.AddCity(50, 50);
    world.AddServing(500, 50, 50);
    world.MakeRuler(50, 500);
    EXPECT_EQ(FindFreeForceId(), 51);
    // A ruler id alone makes a force count as taken, even with no corps or city. With 50 founded
    // above and 51 to 59 filled here, no id is left.
    for (int f = 51; f < 60; ++f) world.Force(f).rulerId = W::kWander;
    EXPECT_EQ(FindFreeForceId(), -1);
    // 0xFFFF means no ruler, so these nine ids are free again when the test ends.
    for (int f = 51; f < 60; ++f) world.Force(f).rulerId = 0xFFFF;
}

TEST_F(ForcePaymentsTest, FoundForceAroundFreeAndServingOfficers) {
    const int before = Entries();
    // An id of -1 lets the function choose, and it takes 50, the first free one. The fifth
    // argument is true here and one history entry follows; it is false in the second founding,
    // where the count stays the same.
    EXPECT_EQ(FoundForce(W::kLuoyang, W::kWander, -1, false, true, false), 50);
    EXPECT_TRUE(zorel::test::WorldIsConsistent(world.Game()));
    EXPECT_EQ(world.Force(50).GetRulerId(), W::kWander);
    EXPECT_EQ(world.Corps(3).GetLeaderId(), W::kWander);
    EXPECT_EQ(world.Corps(3).forceId, 50);
    EXPECT_TRUE(world.Force(50).gundanList.Contains(3));
    EXPECT_EQ(world.City(W::kLuoyang).GetGundanId(), 3);
    EXPECT_TRUE(IsBushouRuler(Rec(W::kWander)));
    EXPECT_EQ(Entries() - before, 1);

    // A serving officer leaves his force and is moved to the city; a given id is taken.
    world.AddCity(5, -1);
    EXPECT_EQ(FoundForce(5, W::kZhang, 55, false, false, true), 55);
    EXPECT_TRUE(zorel::test::WorldIsConsistent(world.Game()));
    EXPECT_EQ(world.Force(55).GetRulerId(), W::kZhang);
    EXPECT_EQ(Rec(W::kZhang)->GetCityId(), 5);
    // Corps 3 went to the first founding, so this one gets corps 4.
    EXPECT_EQ(Rec(W::kZhang)->GetGundanId(), 4);
    EXPECT_EQ(Entries() - before, 1);

    EXPECT_EQ(FoundForce(60, W::kWander, -1, false, false, false), -1);
    EXPECT_EQ(FoundForce(W::kLuoyang, 1300, -1, false, false, false), -1);
}

TEST_F(ForcePaymentsTest, FoundForceWithEveryCorpsInUseChangesNothing) {
    std::array<std::uint16_t, CGundan::kCount> leaders{};
    for (int k = 0; k < CGundan::kCount; ++k) {
        leaders[static_cast<std::size_t>(k)] = world.Corps(k).leaderId;
        // Only the leader is filled in and forceId stays 0xFF, so a corps with a leader but no
        // force must count as in use too.
        if (world.Corps(k).GetLeaderId() < 0) world.Corps(k).leaderId = W::kLiu;
    }
    EXPECT_EQ(FoundForce(W::kLuoyang, W::kWander, -1, false, true, false), -1);
    // The missing corps must be noticed before anything is written: no ruler in force 50, no corps
    // in its list, no owner for the city.
    EXPECT_EQ(world.Force(50).GetRulerId(), -1);
    EXPECT_TRUE(world.Force(50).gundanList.Empty());
    for (int k = 3; k < CGundan::kCount; ++k) EXPECT_EQ(world.Corps(k).forceId, 0xFF) << k;
    EXPECT_EQ(world.City(W::kLuoyang).GetGundanId(), -1);
    for (int k = 0; k < CGundan::kCount; ++k) world.Corps(k).leaderId = leaders[static_cast<std::size_t>(k)];
}

}  // namespace

namespace {

TEST_F(ForcePaymentsTest, FoundForceLeavesALeaderlessCorpsOfAForceAlone) {
    // Corps 3 has lost its leader but still holds Chenliu for Wei.
    world.AddCorps(3, W::kWei);
    world.AddCity(W::kChenliu, 3);
    // The officers follow their city into corps 3; otherwise their corps would disagree with
    // Chenliu's.
    for (int id : {W::kCaoRen, W::kLi}) world.Officer(id).gundanId = 3;
    ASSERT_TRUE(zorel::test::WorldIsConsistent(world.Game()));
    EXPECT_EQ(FoundForce(W::kLuoyang, W::kWander, -1, false, false, false), 50);
    // Corps 3 has no leader but does have a force, so it is passed over for corps 4. Taking it
    // would carry Chenliu out of Wei.
    EXPECT_EQ(world.Corps(4).GetLeaderId(), W::kWander);
    EXPECT_EQ(world.Corps(3).forceId, W::kWei);
    EXPECT_EQ(GetCityForceIdById(W::kChenliu), W::kWei);
}

// A serving corps leader who is also a force key retainer gives up both seats.
TEST_F(ForcePaymentsTest, FoundForceFreesEverySeatOfItsFounder) {
    world.MakeForceJuushin(W::kWei, 1, W::kXiahou);
    EXPECT_EQ(FoundForce(W::kLuoyang, W::kXiahou, -1, false, false, true), 50);
    EXPECT_EQ(world.Corps(W::kWeiEast).GetLeaderId(), -1);
    // 0xFFFF marks the retainer seat as empty. Had it been kept, Wei would still list an officer
    // who now rules force 50.
    EXPECT_EQ(world.Force(W::kWei).juushinId[1], 0xFFFF);
    EXPECT_EQ(world.Force(50).GetRulerId(), W::kXiahou);
}

}  // namespace
