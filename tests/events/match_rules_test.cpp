// The match rules: who lands the blow, how hard, which commands a side may choose, the opening
// strike of a duel and the experience the sides gain.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <utility>

#include "data/bushou.h"
#include "events/match/match_rules.h"
#include "rules/bushou_skills.h"
#include "tests/events/match_world.h"

namespace {

using W = zorel::test::World;

class MatchRulesTest : public zorel::test::MatchWorldTest {
protected:
    void Abilities(int cao, int xun, int ability = 1) {
        world.Officer(W::kCao).ability[static_cast<std::size_t>(ability)] = static_cast<std::uint8_t>(cao);
        world.Officer(W::kXun).ability[static_cast<std::size_t>(ability)] = static_cast<std::uint8_t>(xun);
    }
    ExchangeOutcome Exchange(int a, int b, bool duel = true) {
        SExchangeInput in;
        in.first = W::kCao;
        in.second = W::kXun;
        in.firstCommand = a;
        in.secondCommand = b;
        in.duel = duel;
        ExchangeOutcome out;
        ResolveMatchExchange(in, &out);
        return out;
    }
};

TEST_F(MatchRulesTest, ExchangeTableAndTieRule) {
    // The abler side lands the equal blow; with equal abilities the draw of the pair and round.
    Abilities(70, 50);
    for (int a = 0; a < kMatchCommandCount; ++a)
        for (int b = 0; b < kMatchCommandCount; ++b) {
            const int cell = MATCH_EXCHANGE_TABLE[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
            EXPECT_EQ(Exchange(a, b).winner, cell == kMatchTie ? 0 : cell) << a << " " << b;
        }
    Abilities(50, 70);
    EXPECT_EQ(Exchange(MATCH_QUICK, MATCH_QUICK).winner, 1);
    Abilities(60, 60);
    const int drawn = Exchange(MATCH_SPECIAL, MATCH_SPECIAL).winner;
    EXPECT_TRUE(drawn == 0 || drawn == 1);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(Exchange(MATCH_SPECIAL, MATCH_SPECIAL).winner, drawn);
    // Spirit gains: a charging side 2, a guard against a quick or special blow 1.
    const ExchangeOutcome charge = Exchange(MATCH_CHARGE, MATCH_GUARD);
    EXPECT_EQ(charge.winner, -1);
    EXPECT_EQ(charge.firstGain, 2);
    EXPECT_EQ(charge.secondGain, 0);
    EXPECT_EQ(Exchange(MATCH_GUARD, MATCH_SPECIAL).firstGain, 1);
    EXPECT_EQ(Exchange(MATCH_GUARD, MATCH_HEAVY).firstGain, 0);
}

TEST_F(MatchRulesTest, DamageOfABlow) {
    Abilities(60, 60);
    world.Officer(W::kXun).skillLevel[17] = 3;
    const int skill = GetBushouSkillValue(&world.Officer(W::kXun), 17);
    ASSERT_GT(skill, 0);
    // SPECIAL on a charging side, equal abilities 60: f 2, strength 2 x 20 x 60 / 100 = 24, half
    // again for the charge.
    const ExchangeOutcome special = Exchange(MATCH_CHARGE, MATCH_SPECIAL);
    EXPECT_EQ(special.winner, 1);
    EXPECT_EQ(special.damage, 2 * skill + 24 + 12);
    // A guard caps a blow at 10, but not a heavy one.
    EXPECT_EQ(Exchange(MATCH_GUARD, MATCH_SPECIAL).damage, 10);
    EXPECT_EQ(Exchange(MATCH_GUARD, MATCH_QUICK).damage, 10);
    EXPECT_EQ(Exchange(MATCH_GUARD, MATCH_HEAVY).damage, 2 * skill + 2 * 10 * 60 / 100);
    // A wide gap raises the factor to at most 6 and the damage to at most 100.
    Abilities(10, 100);
    EXPECT_EQ(Exchange(MATCH_CHARGE, MATCH_SPECIAL).damage, 100);
    // A debate reads intelligence and skill 7.
    Abilities(60, 60, 2);
    Abilities(1, 100, 1);
    EXPECT_EQ(Exchange(MATCH_CHARGE, MATCH_SPECIAL, false).damage, 24 + 12);
}

TEST_F(MatchRulesTest, OpeningStrike) {
    int side = -1;
    Abilities(70, 70);
    EXPECT_EQ(GetOpeningStrike(W::kCao, W::kXun, &side, true), 0);
    EXPECT_EQ(GetOpeningStrike(W::kCao, 1300, &side, true), 0);
    // Whatever the gap and the day, the strike is 5..50, or 100 when the one blow ends it.
    bool sawOneBlow = false;
    for (const int weak : {20, 40, 60, 79}) {
        Abilities(100, weak);
        for (int day = 0; day < 40; ++day) {
            world.SetDay(day);
            const int s = GetOpeningStrike(W::kCao, W::kXun, &side, true);
            EXPECT_EQ(side, 1);
            EXPECT_TRUE((s >= 5 && s <= 50) || s == 100) << s;
            sawOneBlow = sawOneBlow || s == 100;
            const int quiet = GetOpeningStrike(W::kCao, W::kXun, &side, false);
            EXPECT_TRUE(quiet >= 5 && quiet <= 50) << quiet;
        }
    }
    EXPECT_TRUE(sawOneBlow);
    Abilities(40, 50);
    static_cast<void>(GetOpeningStrike(W::kCao, W::kXun, &side, true));
    EXPECT_EQ(side, 0);
}

TEST_F(MatchRulesTest, Availability) {
    struct Case {
        int round;
        int spirit;
        bool blocked;
        int stance;
        int ownPoints;
        int opponentPoints;
        std::array<bool, kMatchCommandCount> expected;  // CHARGE GUARD QUICK HEAVY SPECIAL
    };
    const Case cases[] = {
        {1, 0, false, -1, 100, 100, {true, true, true, false, false}},
        {1, 2, false, -1, 50, 100, {true, true, true, true, true}},
        {1, 2, true, -1, 50, 100, {true, false, true, true, false}},
        {4, 2, false, -1, 100, 100, {false, true, true, false, true}},
        {5, 2, false, -1, 100, 100, {false, false, true, false, true}},
        {5, 0, false, -1, 100, 80, {false, true, true, false, false}},
        {1, 2, false, 0, 50, 100, {false, false, true, true, true}},
        {1, 2, false, 1, 50, 100, {true, true, false, false, false}},
        {5, 0, true, 1, 100, 100, {true, false, false, false, false}},  // nothing: CHARGE for stance 1
    };
    Abilities(60, 60);
    for (const Case& c : cases) {
        MatchChoice m;
        m.round = c.round;
        m.own = W::kCao;
        m.opponent = W::kXun;
        m.ownSpirit = c.spirit;
        m.blocked = c.blocked;
        m.stance = c.stance;
        m.ownPoints = c.ownPoints;
        m.opponentPoints = c.opponentPoints;
        EXPECT_EQ(GetAvailableMatchCommands(m), c.expected) << c.round << " " << c.spirit << " " << c.stance;
        // The computer only ever picks an available command.
        const int chosen = ChooseMatchCommand(m);
        EXPECT_TRUE(c.expected[static_cast<std::size_t>(chosen)]) << chosen;
    }
    // Equal abilities forbid answering a blow with the same one.
    MatchChoice same;
    same.own = W::kCao;
    same.opponent = W::kXun;
    same.ownSpirit = 2;
    same.opponentCommand = MATCH_SPECIAL;
    EXPECT_FALSE(GetAvailableMatchCommands(same)[MATCH_SPECIAL]);
    Abilities(61, 60);
    EXPECT_TRUE(GetAvailableMatchCommands(same)[MATCH_SPECIAL]);
}

TEST_F(MatchRulesTest, WeightedPickWithNothingAvailable) {
    MatchChoice m;
    const std::array<bool, kMatchCommandCount> none{};
    const std::array<std::array<int, 2>, 2> list{{{MATCH_HEAVY, 3}, {MATCH_QUICK, 2}}};
    EXPECT_EQ(PickWeightedCommand(m, none, list), MATCH_HEAVY);
    std::array<bool, kMatchCommandCount> quick{};
    quick[MATCH_QUICK] = true;
    EXPECT_EQ(PickWeightedCommand(m, quick, list), MATCH_QUICK);
    EXPECT_EQ(PickCounterCommand(7, true, 0, quick), -1);
    EXPECT_EQ(PickCounterCommand(MATCH_GUARD, false, 0, quick), MATCH_QUICK);
}

TEST_F(MatchRulesTest, ComputerReadsThePlayerOnlyOnHarderLevels) {
    Abilities(60, 55);
    const auto choices = [this](int level, bool player) {
        world.Game().state.option[0] = static_cast<std::uint8_t>(level);
        world.SetPlayer(player ? W::kXun : -1);
        std::array<int, 60> out{};
        for (int day = 0; day < 60; ++day) {
            world.SetDay(day);
            MatchChoice m;
            m.round = 1 + day % 4;
            m.own = W::kCao;
            m.opponent = W::kXun;
            m.ownSpirit = 2;
            m.opponentCommand = day % 5;
            out[static_cast<std::size_t>(day)] = ChooseMatchCommand(m);
        }
        return out;
    };
    EXPECT_EQ(choices(0, true), choices(0, false));
    EXPECT_NE(choices(2, true), choices(2, false));
}

TEST_F(MatchRulesTest, ExperienceStaysWithinBounds) {
    struct Case {
        int own;
        int opponent;
        int ownPoints;
        int opponentPoints;
        bool bonus;
    };
    const Case cases[] = {{100, 1, 100, 0, false}, {1, 100, 0, 100, true}, {1, 100, 100, 0, true},
                          {50, 50, 60, 60, false}, {90, 10, 0, 100, false}};
    for (const Case& c : cases) {
        Abilities(c.own, c.opponent);
        SExperienceInput in;
        in.own = W::kCao;
        in.opponent = W::kXun;
        in.ownPoints = c.ownPoints;
        in.opponentPoints = c.opponentPoints;
        in.bonusA = in.bonusB = c.bonus;
        const int e = ComputeMatchExperience(in);
        EXPECT_GE(e, 1);
        EXPECT_LE(e, 100);
    }
    // Winning against an abler officer: (m + o) x 100 / 100 plus the draw's 1 or 2.
    Abilities(40, 60);
    SExperienceInput win{W::kCao, W::kXun, 100, 40, false, false, true};
    const int e = ComputeMatchExperience(win);
    EXPECT_TRUE(e == 40 + 3 + 1 || e == 40 + 3 + 2) << e;
}

TEST_F(MatchRulesTest, RenownAndStartingSpirit) {
    Abilities(60, 50);
    ApplyMatchRenown(W::kCao, W::kXun, 1, true);
    EXPECT_EQ(world.Officer(W::kCao).repute[1], 50);
    Abilities(90, 50);
    ApplyMatchRenown(W::kCao, W::kXun, 1, true);
    EXPECT_EQ(world.Officer(W::kCao).repute[1], 90);
    world.Officer(W::kXun).kind = 7;
    ApplyMatchRenown(W::kCao, W::kXun, 1, true);
    ApplyMatchRenown(W::kCao, 1300, 1, true);
    EXPECT_EQ(world.Officer(W::kCao).repute[1], 90);
    const std::array<std::array<int, 2>, 6> spirit{{{0, 0}, {1, 1}, {4, 1}, {5, 2}, {8, 2}, {9, 3}}};
    for (const auto& [level, expected] : spirit) {
        world.Officer(W::kCao).skillLevel[17] = static_cast<std::uint8_t>(level);
        EXPECT_EQ(GetStartingSpirit(W::kCao, true), expected) << level;
    }
}

}  // namespace

namespace {

// Xiahou, bonded to Cao, lives in Cao's city and may step in for him between rounds.
class MatchSupportTest : public MatchRulesTest {
protected:
    void SetUp() override {
        MatchRulesTest::SetUp();
        world.AddServing(W::kXiahou, W::kWeiMain, W::kXuchang);
        world.SetBond(W::kXiahou, 0, W::kCao, 5);
    }
    void Fresh() {
        CBushou& x = world.Officer(W::kXiahou);
        x.state = 3;
        x.cityId = W::kXuchang;
        world.SetBond(W::kXiahou, 0, W::kCao, 5);
        world.SetBond(W::kXiahou, 1, -1, 0xFF);
    }
    // The supporter the duel's check finds for Cao on a day (-1 none) and its result.
    std::pair<int, int> Duel(int day, int points, int spirit, std::span<const int> used = {}) {
        world.SetDay(day);
        int who = -2;
        const int result = CheckDuelBondSupport(W::kCao, W::kXun, 2, points, spirit, false, used, &who);
        return {who, result};
    }
};

TEST_F(MatchSupportTest, WhoMayStepIn) {
    struct Case {
        const char* name;
        void (*change)(zorel::test::TestWorld&);
        bool duelFinds;    // the duel's check, which asks for the own city
        bool debateFinds;  // the debate's check over every officer
    };
    const Case cases[] = {
        {"bonded in the same city", [](zorel::test::TestWorld&) {}, true, true},
        {"bonded to the opponent as well", [](zorel::test::TestWorld& w) { w.SetBond(W::kXiahou, 1, W::kXun, 6); }, false, false},
        {"in another city", [](zorel::test::TestWorld& w) { w.Officer(W::kXiahou).cityId = W::kChenliu; }, false, true},
        {"a free officer (state 2)", [](zorel::test::TestWorld& w) { w.Officer(W::kXiahou).state = 2; }, true, true},
        {"a captive (state 4)", [](zorel::test::TestWorld& w) { w.Officer(W::kXiahou).state = 4; }, false, false},
        {"no bond", [](zorel::test::TestWorld& w) { w.SetBond(W::kXiahou, 0, -1, 0xFF); }, false, false},
        {"a bond id of 100", [](zorel::test::TestWorld& w) { w.SetBond(W::kXiahou, 0, W::kCao, 100); }, false, false},
    };
    for (const Case& c : cases) {
        Fresh();
        c.change(world);
        int who = -2;
        (void)CheckDuelBondSupport(W::kCao, W::kXun, 2, 100, 0, false, {}, &who);
        EXPECT_EQ(who, c.duelFinds ? W::kXiahou : -1) << c.name;
        (void)CheckBondSupport(W::kCao, W::kXun, 2, 100, 0, false, {}, {}, &who);
        EXPECT_EQ(who, c.debateFinds ? W::kXiahou : -1) << c.name;
    }
    Fresh();
    // A supporter already used in the match helps no more; nor does one outside a mission's list.
    const std::array<int, 2> used{-1, W::kXiahou};
    EXPECT_EQ(Duel(0, 100, 0, used).first, -1);
    int who = -2;
    std::array<CBushou*, 1> pool{&world.Officer(W::kXun)};
    (void)CheckBondSupport(W::kCao, W::kXun, 2, 100, 0, true, pool, {}, &who);
    EXPECT_EQ(who, -1);
    pool[0] = &world.Officer(W::kXiahou);
    (void)CheckBondSupport(W::kCao, W::kXun, 2, 100, 0, true, pool, {}, &who);
    EXPECT_EQ(who, W::kXiahou);
}

TEST_F(MatchSupportTest, TwentyPointsOnlyBelowFiftyAndSpiritOnlyUpToNine) {
    struct Case {
        int points;
        int spirit;
        bool points20;  // result 1 is seen over a year of days
        bool spirit1;   // result 2 is seen
    };
    const Case cases[] = {
        {49, 9, true, true},
        {50, 9, false, true},
        {49, 10, true, false},
        {50, 10, false, false},
    };
    for (const Case& c : cases) {
        std::array<int, 3> seen{};
        for (int day = 0; day < 360; ++day) {
            const auto [who, result] = Duel(day, c.points, c.spirit);
            ASSERT_EQ(who, W::kXiahou);
            ++seen[static_cast<std::size_t>(result)];
        }
        EXPECT_EQ(seen[1] > 0, c.points20) << c.points << " " << c.spirit;
        EXPECT_EQ(seen[2] > 0, c.spirit1) << c.points << " " << c.spirit;
        // Both are rare: about one day in twenty and one in ten.
        EXPECT_LT(seen[1], 60);
        EXPECT_LT(seen[2], 90);
        EXPECT_GT(seen[0], 200);
    }
    // Without a supporter there is no help at all.
    world.SetBond(W::kXiahou, 0, -1, 0xFF);
    for (int day = 0; day < 60; ++day) EXPECT_EQ(Duel(day, 10, 0).second, 0);
}

}  // namespace

namespace {

// The computer's choice in the last round and against a blocked opponent, where the rules leave
// it no draw; an officer without a temperament.
TEST_F(MatchRulesTest, TheLastRoundAndABlockedOpponentDecideTheChoice) {
    struct Case {
        const char* name;
        int round;
        int own;  // war ability; the opponent has 60
        int spirit;
        int opponentSpirit;
        int points;
        int opponentPoints;
        bool opponentBlocked;
        int expected;
    };
    const Case cases[] = {
        {"last round ahead, opponent spent", 5, 60, 2, 1, 60, 50, false, MATCH_SPECIAL},
        {"last round ahead, abler", 5, 61, 2, 5, 60, 50, false, MATCH_SPECIAL},
        {"last round far ahead without spirit", 5, 60, 0, 0, 100, 89, false, MATCH_GUARD},
        {"opponent blocked and spent", 2, 60, 2, 1, 100, 100, true, MATCH_SPECIAL},
        {"opponent blocked, abler", 2, 61, 2, 5, 100, 100, true, MATCH_SPECIAL},
        {"opponent blocked, no spirit, abler", 2, 61, 0, 1, 100, 100, true, MATCH_QUICK},
    };
    world.Officer(W::kCao).profileCodeE = 0xFF;
    for (const Case& c : cases) {
        Abilities(c.own, 60);
        for (int day = 0; day < 30; ++day) {
            world.SetDay(day);
            MatchChoice m;
            m.round = c.round;
            m.own = W::kCao;
            m.opponent = W::kXun;
            m.ownSpirit = c.spirit;
            m.opponentSpirit = c.opponentSpirit;
            m.ownPoints = c.points;
            m.opponentPoints = c.opponentPoints;
            m.opponentBlocked = c.opponentBlocked;
            EXPECT_EQ(ChooseMatchCommand(m), c.expected) << c.name << " day " << day;
        }
    }
    // Only ten points ahead in the last round: no longer sure to guard.
    Abilities(60, 60);
    int other = 0;
    for (int day = 0; day < 60; ++day) {
        world.SetDay(day);
        MatchChoice m;
        m.round = 5;
        m.own = W::kCao;
        m.opponent = W::kXun;
        m.ownPoints = 100;
        m.opponentPoints = 90;
        other += ChooseMatchCommand(m) != MATCH_GUARD ? 1 : 0;
    }
    EXPECT_EQ(other, 60) << "guarding needs a lead of more than ten in the last round";
}

}  // namespace
