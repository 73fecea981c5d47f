/*
 * Tests the development orders from three sides: whether an officer may give one, what the city
 * pays for it, and the letter that records it. The fixture gives the refusal messages short words
 * of its own and fills five cities with gold, so a test can provoke one refusal and read in the
 * reason text which rule answered. Payment and letter writing are called directly on world records
 * that are set just before the call and read back after it. As all of this works on one shared
 * world, a test row must put back what the row before it changed.
 */
#include "command/development_orders.h"

#include <gtest/gtest.h>

#include <string>

#include "command/command_frame.h"
#include "data/ninmujou.h"
#include "tests/rules/rules_message_fixture.h"

namespace zorel::test {
namespace {

using W = World;

class DevelopmentOrderTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        std::map<std::uint32_t, std::string> messages = {{12528, "LOCKED"}, {10530, "BUSY"}, {10529, "NOLETTER"}};
        // The message numbers come from the order table, so all orders answer with the same words
        // and one loop can check them. The {i0} in the money text is filled with the gold needed,
        // which gives "MONEY100" below.
        for (const SDevelopmentOrder& o : kDevelopmentOrders) {
            messages[static_cast<std::uint32_t>(o.noRoom)] = "ROOM";
            messages[static_cast<std::uint32_t>(o.noMoney)] = "MONEY{i0}";
            messages[static_cast<std::uint32_t>(o.noOfficer)] = "OFFICER";
        }
        LoadMessages(messages);
        for (int c : {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye, W::kLuoyang}) world.City(c).kin = 5000;
    }
    // Sets all five cities alike, so the result does not hang on which city the officer's order
    // looks at. With full, the four values stand where every order answers "ROOM"; minshin gets
    // there at 5000, the other three are set to 9999.
    void SetCities(int gold, bool full) {
        for (int c : {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye, W::kLuoyang}) {
            CCity& city = world.City(c);
            city.kin = gold;
            city.shougyou = city.nougyou = city.bunka = full ? 9999 : 0;
            city.minshin = full ? 5000 : 0;
        }
    }
};

// Each refusal is provoked from a state in which the order was allowed, so only the condition just
// changed can be its cause. The last step makes two conditions fail at once to show which is asked
// first.
TEST_F(DevelopmentOrderTest, TheRefusalsComeInTheirOrderForEveryOrder) {
    for (const EDevelopmentOrder order : {EDevelopmentOrder::kCommerce, EDevelopmentOrder::kFarming,
                                          EDevelopmentOrder::kCulture, EDevelopmentOrder::kPopularSupport}) {
        const SDevelopmentOrder& o = GetDevelopmentOrder(order);
        SCOPED_TRACE(o.subCommand);
        char reason[kCommandReasonSize];
        SetCities(5000, false);
        EXPECT_TRUE(CanExecuteDevelopment(order, W::kCao, reason)) << reason;
        EXPECT_STREQ(reason, "");
        EXPECT_EQ(FindCommandLockOfSubCommand(o.subCommand), o.lock);
        SetCommandLock(o.lock, true);
        EXPECT_FALSE(CanExecuteDevelopment(order, W::kCao, reason));
        EXPECT_STREQ(reason, "LOCKED");
        // The lock comes off before gold and room are tested, or it would go on refusing the
        // order.
        SetCommandLock(o.lock, false);
        // 99 is one below the 100 that the message names, so this is the highest gold that is
        // still refused.
        SetCities(99, false);
        EXPECT_FALSE(CanExecuteDevelopment(order, W::kCao, reason));
        EXPECT_STREQ(reason, "MONEY100");
        SetCities(99, true);
        EXPECT_FALSE(CanExecuteDevelopment(order, W::kCao, reason));
        EXPECT_STREQ(reason, "ROOM") << "no room comes before no money";
    }
    char reason[kCommandReasonSize];
    SetCities(5000, false);
    // Gold and room are restored first, so the refusal can only come from the letter that Xun has
    // just been given.
    world.GiveLetter(543, 1, {W::kXun});
    EXPECT_FALSE(CanExecuteDevelopment(EDevelopmentOrder::kFarming, W::kXun, reason));
    EXPECT_STREQ(reason, "NOLETTER");
}

TEST_F(DevelopmentOrderTest, TheCityPaysWhatItHasAndThePurseTakesWhatItCanHold) {
    struct Case {
        int gold, purse, cost;
        bool toPurse;
        int taken, goldAfter, purseAfter;
    };
    // The amount taken is the least of the cost, the city's gold and, if it goes to the purse, the
    // space left there below 500000. With 499900 in the purse only 100 of the 300 fit, so the city
    // keeps 4900. A stored gold of 2000000 is first cut to 1000000 and then pays 300, leaving
    // 999700.
    const Case cases[] = {
        {5000, 0, 300, false, 300, 4700, 0},
        {5000, 0, 300, true, 300, 4700, 300},
        {250, 0, 300, true, 250, 0, 250},                 // gold below the cost
        {5000, 499900, 300, true, 100, 4900, 500000},     // the rest stays in the city
        {5000, 500000, 300, true, 0, 5000, 500000},
        {2000000, 0, 300, false, 300, 1000000 - 300, 0},  // a stored gold above the stock limit
    };
    for (const Case& c : cases) {
        world.City(W::kXuchang).kin = c.gold;
        world.Game().player.money = c.purse;
        EXPECT_EQ(PayDevelopmentCost(W::kXuchang, c.cost, c.toPurse), c.taken) << c.gold << " " << c.purse;
        EXPECT_EQ(world.City(W::kXuchang).kin, c.goldAfter);
        EXPECT_EQ(world.Game().player.money, c.purseAfter);
    }
    // City number 60 pays nothing, and the call returns 0 instead of the cost.
    EXPECT_EQ(PayDevelopmentCost(60, 300, true), 0);
}

TEST_F(DevelopmentOrderTest, TheLetterMatchesAHandBuiltOne) {
    struct Case {
        int today, duration, dueDay, durationWord;
    };
    // The due day is today plus the duration, held to 65535: 65445 + 90 just reaches it, 65446 +
    // 90 would be 65536 and is cut. The duration word has its own limit of 32767, so 40000 days
    // are cut there while the due day still becomes 10 + 40000 = 40010.
    const Case cases[] = {{100, 90, 190, 90}, {65445, 90, 65535, 90}, {65446, 90, 65535, 90},
                          {10, 40000, 40010, 32767}};
    for (const Case& c : cases) {
        world.Game().state.dayCount = static_cast<std::uint16_t>(c.today);
        CNinmujou& letter = world.GiveLetter(540, 5, {W::kCao});
        // This value must not survive the writing; the due day replaces it.
        letter.letterValue = 7;
        SDevelopmentLetter fields;
        fields.city = W::kChenliu;
        fields.cost = 250;
        fields.units = 3;
        fields.duration = c.duration;
        fields.goal = 80;
        fields.level = 1;
        fields.actor = W::kCao;
        fields.worker = W::kLi;
        WriteDevelopmentLetter(letter, EDevelopmentOrder::kFarming, fields);

        CNinmujou expected;
        expected.id = 540;
        expected.Clear();
        expected.letterKind = 1;
        expected.targetWord = {7, W::kChenliu, 250, 3};
        expected.letterValue = c.dueDay;
        expected.letterWordA = static_cast<std::int16_t>(c.durationWord);
        expected.goalWord = {80, 1};
        expected.letterByte = 100;
        expected.letterWordB = W::kCao;
        // The worker takes the first officer slot, which held Cao since the letter was given to
        // him. Cao stays on record as the actor in letterWordB.
        expected.bushouId[0] = W::kLi;
        SCOPED_TRACE(c.today);
        EXPECT_EQ(letter.letterKind, expected.letterKind);
        EXPECT_EQ(letter.targetWord, expected.targetWord);
        EXPECT_EQ(letter.letterValue, expected.letterValue);
        EXPECT_EQ(letter.letterWordA, expected.letterWordA);
        EXPECT_EQ(letter.goalWord, expected.goalWord);
        EXPECT_EQ(letter.letterByte, expected.letterByte);
        EXPECT_EQ(letter.letterWordB, expected.letterWordB);
        EXPECT_EQ(letter.bushouId, expected.bushouId);
        // Both ends of the link are undone, the officer's and the letter's, because the next row
        // gives letter 540 to Cao again.
        world.Officer(W::kCao).ninmujouId = -1;
        letter.Clear();
    }
    // Without a worker the first officer slot keeps its officer; popular support has no work code.
    CNinmujou& letter = world.GiveLetter(540, 5, {W::kCao});
    SDevelopmentLetter fields;
    // An actor number of 1300 is not stored as it is: the letter gets -1. The worker is left
    // unset.
    fields.actor = 1300;
    WriteDevelopmentLetter(letter, EDevelopmentOrder::kPopularSupport, fields);
    EXPECT_EQ(letter.letterKind, 12);
    EXPECT_EQ(letter.targetWord[0], -1);
    EXPECT_EQ(letter.letterWordB, -1);
    EXPECT_EQ(letter.bushouId[0], W::kCao);
    world.Officer(W::kCao).ninmujouId = -1;
    letter.Clear();
}

}  // namespace
}  // namespace zorel::test
