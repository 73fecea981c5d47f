// The duel and the debate fought out without a scene, and the entries that settle them so until
// the scenes are shown: the result records, the opening blow, the advantage, repeatability on a
// day and the abler officer's edge over a year.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "app/field_operate.h"
#include "battle/war_field.h"
#include "battle/war_helpers.h"
#include "battle/war_mode.h"
#include "data/butai.h"
#include "data/game.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "data/bushou.h"
#include "events/match/auto_match.h"
#include "events/match/match_entry.h"
#include "events/match/match_rules.h"
#include "rules/record_ids.h"
#include "tests/events/match_world.h"
#include "tests/support/manual_clock.h"
#include "tests/support/match_outcome.h"

namespace {

using W = zorel::test::World;

// Base for the tests below. Matches write to globals that outlive a test (the current debate
// request, the quit request, the frame stack, StrategyLoopMode), so SetUp and TearDown bring them
// back and no test sees what another left.
class AutoMatchTest : public zorel::test::MatchWorldTest {
protected:
    void SetUp() override {
        MatchWorldTest::SetUp();
        g_CurrentDebateRequest = DebateRequest{};
    }
    void TearDown() override {
        frame_services::ClearQuitRequest();
        // A quit also ends the frame a match ran on.
        ResetFrameStack();
        g_CurrentDebateRequest = DebateRequest{};
        // savedMode was read when the fixture object was built, before SetUp, and gtest builds a
        // new fixture for each test, so this puts back the mode the test found.
        StrategyLoopMode = savedMode;
    }
    // Abilities and the records a match changes, back to where a test put them.
    void Set(int cao, int xun, int ability) {
        // Both officers get the same ability slot. Experience and renown are cleared as well,
        // since a match adds to them: without that, a second match on the same day would start
        // from another state, and the renown checks would see sums over several matches. Other
        // abilities keep their values.
        for (const int id : {W::kCao, W::kXun}) {
            CBushou& o = world.Officer(id);
            o.ability[static_cast<std::size_t>(ability)] = static_cast<std::uint8_t>(id == W::kCao ? cao : xun);
            o.abilityExp.fill(0);
            o.repute.fill(0);
        }
    }
    // Only the blow setting varies: 1 lets an opening strike come before round 1, 0 starts with
    // the rounds. The -1 stands where FieldDuel passes kBattle, so these duels belong to no field
    // battle.
    static DuelRequest Duel(int blow) {
        DuelRequest r;
        r.Init(W::kCao, W::kXun, 0, blow, 0, 0, -1, nullptr);
        return r;
    }
    static DebateRequest Debate() {
        DebateRequest r;
        r.Init(W::kCao, W::kXun, 0, 1, 0);
        return r;
    }
    int savedMode = StrategyLoopMode;
    // The frames the entries run pace themselves on this clock, without waiting.
    zorel::test::ScopedManualClock clock_;
};

// A match that can't be held still returns a record, with result 2 and valid 0. Result 2 alone
// also means an even match, so a caller has to look at valid to tell the two apart.
TEST_F(AutoMatchTest, UnheldMatchesShowNothing) {
    frame_services::RequestQuit();
    const MatchResult* duel = Duel(1).StartDuel();
    EXPECT_EQ(duel->result, 2);
    EXPECT_EQ(duel->valid, 0);
    EXPECT_FALSE(world.Officer(W::kCao).KnowsBushou(W::kXun));
    // Cleared before the mode is changed, so that the debate below is turned down for the mode
    // alone and not for the quit request.
    frame_services::ClearQuitRequest();
    StrategyLoopMode = 3;
    const MatchResult* debate = Debate().StartDebate();
    EXPECT_EQ(debate->result, 2);
    EXPECT_EQ(debate->valid, 0);
    EXPECT_EQ(g_CurrentDebateRequest.first, -1);
}

// The returned pointer is to one record shared by all duels, not to a copy. A caller that needs a
// result must read it before the next duel starts.
TEST_F(AutoMatchTest, OneRecordPerKind) {
    Set(90, 30, 1);
    const MatchResult* kept = Duel(0).StartDuel();
    EXPECT_EQ(kept->valid, 1);
    EXPECT_EQ(g_CurrentDuelRequest.first, W::kCao);
    EXPECT_EQ(g_MatchFaceVariant, 0);
    Set(30, 90, 1);
    const MatchResult* next = Duel(0).StartDuel();
    EXPECT_EQ(kept, next);
    // Read through the first pointer, yet it gives the second duel's outcome: the 90 against 30
    // win has been overwritten by the 30 against 90 loss.
    EXPECT_EQ(kept->result, 1);
    // The debate is run inside this expectation, so the face variant checked next is the one the
    // debate set. It must have a record of its own, or it would wipe out the duel's result.
    EXPECT_NE(static_cast<const void*>(Debate().StartDebate()), static_cast<const void*>(kept));
    EXPECT_EQ(g_MatchFaceVariant, 1);
    // Both officers now know each other.
    EXPECT_TRUE(world.Officer(W::kCao).KnowsBushou(W::kXun));
    EXPECT_TRUE(world.Officer(W::kXun).KnowsBushou(W::kCao));
}

// The opening strike depends on the day, so the test looks for a day on which it takes all of
// kMatchPoints at once. The duel is then run on that same day with the same officers and meets the
// same strike.
TEST_F(AutoMatchTest, OneBlowOpeningWinsBeforeTheFirstRound) {
    Set(100, 20, 1);
    int day = 0;
    int side = -1;
    for (; day < 200; ++day) {
        world.SetDay(day);
        if (GetOpeningStrike(W::kCao, W::kXun, &side, true) == kMatchPoints) break;
    }
    // day reaches 200 only if no such strike was found; going on would then test an ordinary duel.
    ASSERT_LT(day, 200);
    const MatchResult* r = Duel(1).RunAutomaticDuel();
    EXPECT_EQ(r->result, 0);
    EXPECT_EQ(r->valid, 1);
    // The gap here is 100 - 20 = 80. With 75 against 60, a gap of 15, the winner gets 50 instead,
    // as RepeatableOnADayAndTheAblerWinsMore checks.
    EXPECT_EQ(world.Officer(W::kCao).repute[1], 40);  // 20 or more abler
    EXPECT_EQ(world.Officer(W::kXun).repute[1], 0);
}

TEST_F(AutoMatchTest, AdvantageOfADebate) {
    struct Case {
        int advantage;
        int points;
    };
    // The cases fit 5 points off 100 for each step of advantage, never below 20: 5 gives 100 - 25
    // = 75, 16 gives 100 - 80 = 20, and at 20 and 400 the lower limit holds.
    for (const Case c : {Case{0, 100}, Case{5, 75}, Case{16, 20}, Case{20, 20}, Case{400, 20}}) {
        DebateRequest r = Debate();
        r.advantage = c.advantage;
        EXPECT_EQ(r.DisadvantagedStartPoints(), c.points) << c.advantage;
    }
    // Equal minds, the second side handicapped to 20: the first wins every day.
    for (int day = 0; day < 30; ++day) {
        world.SetDay(day);
        // Repeated for each day because the win of the day before may have left experience and
        // renown that would make the minds unequal.
        Set(60, 60, 2);
        DebateRequest r = Debate();
        r.advantage = 20;
        r.advantaged = W::kCao;
        EXPECT_EQ(r.RunAutomaticDebate()->result, 0) << day;
    }
}

// The advantage never adds points to the favoured side; it lowers the other side's start. With
// nobody named (-1) the first side is the one lowered, just as when the second is favoured.
TEST_F(AutoMatchTest, TheAdvantageHandicapsOneSideOnly) {
    struct Case {
        int advantage;
        int advantaged;
        int first;  // the sides' points at the start
        int second;
    };
    for (const Case c : {Case{5, W::kCao, 100, 75}, Case{5, W::kXun, 75, 100}, Case{5, -1, 75, 100},
                         Case{0, W::kCao, 100, 100}, Case{30, W::kCao, 100, 20}}) {
        SCOPED_TRACE(testing::Message() << c.advantage << " " << c.advantaged);
        DebateRequest r = Debate();
        r.advantage = c.advantage;
        r.advantaged = c.advantaged;
        // Both sides start with 100 points here, which the case with advantage 0 shows, and
        // ApplyDebateAdvantage then changes them in place. The false asks for a debate.
        AutoMatchSides s = StartAutomaticMatch(W::kCao, W::kXun, false);
        ApplyDebateAdvantage(s, r);
        EXPECT_EQ(s[0].points, c.first);
        EXPECT_EQ(s[1].points, c.second);
    }
}

// Chance in a match comes from the day, so the same day and the same officers must give the same
// result twice. Across 360 days the results vary, and the abler officer must win more often than
// he loses.
TEST_F(AutoMatchTest, RepeatableOnADayAndTheAblerWinsMore) {
    struct Kind {
        int ability;
        bool duel;
    };
    for (const Kind k : {Kind{1, true}, Kind{2, false}}) {
        std::array<int, 3> tally{};
        for (int day = 0; day < 360; ++day) {
            world.SetDay(day);
            Set(75, 60, k.ability);
            const int once = k.duel ? Duel(1).RunAutomaticDuel()->result : Debate().RunAutomaticDebate()->result;
            // Has to be read before the next Set, which clears renown. Slot 1 holds the renown of
            // duels and slot 2 that of debates, the same numbers as the abilities used.
            const int reputeAfter = world.Officer(W::kCao).repute[k.duel ? 1 : 2];
            Set(75, 60, k.ability);
            const int again = k.duel ? Duel(1).RunAutomaticDuel()->result : Debate().RunAutomaticDebate()->result;
            EXPECT_EQ(once, again) << day;
            // Indexed by result: 0 for Cao's wins, 1 for Xun's, 2 for even matches. The even ones
            // count for neither in the comparison below.
            ++tally[static_cast<std::size_t>(once)];
            // Only a winner gains renown: none on an even match.
            if (once == 2) {
                EXPECT_EQ(reputeAfter, 0);
            } else if (once == 0) {
                EXPECT_EQ(reputeAfter, 50);
            }
        }
        EXPECT_GT(tally[0], tally[1]) << k.ability;
    }
}

TEST_F(AutoMatchTest, FarAblerOfficerWinsEveryMatch) {
    // What the tests of the matches' callers rely on.
    for (int day = 0; day < 360; ++day) {
        world.SetDay(day);
        zorel::test::FavourInMatches(world.Officer(W::kCao), world.Officer(W::kXun));
        EXPECT_EQ(Duel(1).RunAutomaticDuel()->result, 0) << day;
        EXPECT_EQ(Duel(0).RunAutomaticDuel()->result, 0) << day;
        EXPECT_EQ(Debate().RunAutomaticDebate()->result, 0) << day;
        // The roles are turned round while Cao stays the first officer, so the wins above can't
        // come from merely being named first.
        zorel::test::FavourInMatches(world.Officer(W::kXun), world.Officer(W::kCao));
        EXPECT_EQ(Duel(0).RunAutomaticDuel()->result, 1) << day;
        EXPECT_EQ(Debate().RunAutomaticDebate()->result, 1) << day;
    }
}

TEST_F(AutoMatchTest, EvenMatchGivesNoRenown) {
    // Equal officers: on some day the match ends with equal points.
    int evenDay = -1;
    // Stops at the first even day, so the record and the renown checked afterwards are those of
    // that duel and not of a later one.
    for (int day = 0; day < 360 && evenDay < 0; ++day) {
        world.SetDay(day);
        Set(60, 60, 1);
        if (Duel(0).RunAutomaticDuel()->result == 2) evenDay = day;
    }
    ASSERT_GE(evenDay, 0);
    // An even match was really fought: it shares result 2 with a match that was not held, but
    // there valid is 0.
    EXPECT_EQ(DuelMatchResult().valid, 1);
    EXPECT_EQ(world.Officer(W::kCao).repute[1], 0);
    EXPECT_EQ(world.Officer(W::kXun).repute[1], 0);
}

// The rounds of automatic matches between equal officers over a month of days, each with its log.
class AutoMatchRoundsTest : public AutoMatchTest {
protected:
    // start holds the sides after the test's own changes and before round 1. rounds is the log,
    // one entry per round fought, with the sides before and after it. result is 0, 1 or 2 as in
    // the match records.
    struct Fought {
        AutoMatchSides start;
        std::vector<SAutoMatchRound> rounds;
        int result = -1;
    };
    // One match on the day; start lets a test set the sides before round 1.
    template <class Start>
    Fought Fight(int day, bool duel, const AutoMatchSupport& support, Start start) {
        world.SetDay(day);
        Set(60, 60, MatchAbility(duel));
        Fought f;
        f.start = StartAutomaticMatch(W::kCao, W::kXun, duel);
        start(f.start);
        // The fight works on a copy, so f.start keeps the state before round 1 for LeftBy to
        // compare with.
        AutoMatchSides sides = f.start;
        f.result = FightAutomaticMatch(sides, duel, support, &f.rounds);
        return f;
    }
    Fought Fight(int day, bool duel) {
        return Fight(day, duel, NoHelp, [](AutoMatchSides&) {});
    }
    // A supporter check that finds nobody: it returns 0 and sets the supporter to -1.
    static int NoHelp(const SAutoMatchSide&, int, const AutoMatchUsed&, int* supporter) {
        *supporter = -1;
        return 0;
    }
    // The side before round r (1-based) as the previous round left it, before any help.
    static const SAutoMatchSide& LeftBy(const Fought& f, int r, std::size_t n) {
        return r == 1 ? f.start[n] : f.rounds[static_cast<std::size_t>(r - 2)].after[n];
    }
};

TEST_F(AutoMatchRoundsTest, FiveRoundsAtMostAndNoneAfterAFall) {
    int fullLength = 0;
    int cutShort = 0;
    for (const bool duel : {true, false}) {
        for (int day = 0; day < 60; ++day) {
            const Fought f = Fight(day, duel);
            ASSERT_FALSE(f.rounds.empty()) << day;
            ASSERT_LE(f.rounds.size(), std::size_t{5}) << day;
            const AutoMatchSides& last = f.rounds.back().after;
            if (last[0].points > 0 && last[1].points > 0) {
                // Both still standing: the match ran its five rounds and stopped.
                EXPECT_EQ(f.rounds.size(), std::size_t{5}) << day;
                ++fullLength;
            } else {
                ++cutShort;
            }
            // Leaves out the last round, the only one that may end with a side at 0 points.
            for (std::size_t r = 0; r + 1 < f.rounds.size(); ++r)
                EXPECT_TRUE(f.rounds[r].after[0].points > 0 && f.rounds[r].after[1].points > 0) << day;
            for (std::size_t r = 0; r < f.rounds.size(); ++r) EXPECT_EQ(f.rounds[r].round, static_cast<int>(r) + 1);
            // The result follows from the points left alone: 40 to 0 gives 0, 0 to 40 gives 1, and
            // equal points give 2, even after five full rounds.
            EXPECT_EQ(f.result, last[0].points > last[1].points ? 0 : last[0].points < last[1].points ? 1 : 2);
        }
    }
    EXPECT_GT(fullLength, 0);
    EXPECT_GT(cutShort + fullLength, 0);
}

// The block is checked in both directions: it must be there right after a lost round in which the
// other side used MATCH_HEAVY, and must be gone otherwise. So it ends after one round unless
// another heavy blow lands.
TEST_F(AutoMatchRoundsTest, HeavyBlowBlocksTheSideItHitsForOneRound) {
    int blockedRounds = 0;
    for (const bool duel : {true, false}) {
        for (int day = 0; day < 60; ++day) {
            // Spirit enough for heavy blows from the start.
            const Fought f = Fight(day, duel, NoHelp, [](AutoMatchSides& s) {
                for (SAutoMatchSide& side : s) side.spirit = 4;
            });
            for (std::size_t r = 0; r < f.rounds.size(); ++r) {
                const SAutoMatchRound& round = f.rounds[r];
                for (std::size_t n = 0; n < 2; ++n) {
                    bool hitByHeavy = false;
                    if (r > 0) {
                        const SAutoMatchRound& prev = f.rounds[r - 1];
                        // The heavy blow has to win its round; choosing it is not enough. If side
                        // 1 wins round 2 with it, side 0 is blocked in round 3. Nothing comes
                        // before round 1, so nobody is blocked there.
                        hitByHeavy = prev.outcome.winner == static_cast<int>(1 - n) && prev.command[1 - n] == MATCH_HEAVY;
                    }
                    EXPECT_EQ(round.before[n].blocked, hitByHeavy) << day << " round " << round.round << " side " << n;
                    if (!round.before[n].blocked) continue;
                    ++blockedRounds;
                    // A blocked side can neither guard nor use its special blow.
                    EXPECT_NE(round.command[n], MATCH_SPECIAL) << day;
                    EXPECT_NE(round.command[n], MATCH_GUARD) << day;
                }
            }
        }
    }
    // Without at least one blocked round the two command checks above would never have run.
    EXPECT_GT(blockedRounds, 0);
}

TEST_F(AutoMatchRoundsTest, EachRoundPaysItsCostsAndTheLoserTheDamage) {
    for (int day = 0; day < 30; ++day) {
        const Fought f = Fight(day, true, NoHelp, [](AutoMatchSides& s) { s[0].spirit = 3; });
        for (const SAutoMatchRound& round : f.rounds) {
            const std::array<int, 2> gains{round.outcome.firstGain, round.outcome.secondGain};
            for (std::size_t n = 0; n < 2; ++n) {
                // A round without a winner costs neither side any spirit, whatever they chose.
                // With a winner, both pay for their own command, the loser too.
                const int cost = round.outcome.winner < 0 ? 0 : g_MatchCommandCost[static_cast<std::size_t>(round.command[n])];
                // The order of the steps matters: the cost is taken first and stops at 0, then the
                // gain is added, then the sum is capped at 10. With 2 spirit, a cost of 3 and a
                // gain of 1 the side ends with 1, not 0.
                EXPECT_EQ(round.after[n].spirit, std::min(std::max(0, round.before[n].spirit - cost) + gains[n], 10)) << day;
                const bool lost = round.outcome.winner == static_cast<int>(1 - n);
                // Only the loser of the round is hurt, and points stop at 0: 15 points less 20
                // damage leaves 0. In a round without a winner both keep their points.
                EXPECT_EQ(round.after[n].points, lost ? std::max(0, round.before[n].points - round.outcome.damage) : round.before[n].points)
                    << day;
            }
        }
    }
}

// The supporter check is replaced by one that sends help to side 0 in round 2 only, so the effect
// of the help can be read apart from the chance that brings it. Result 1 stands for points, result
// 2 for spirit.
TEST_F(AutoMatchRoundsTest, SupporterGivesTwentyPointsOrOneSpiritOnce) {
    constexpr int kHelper = W::kXiahou;
    struct Case {
        const char* name;
        int result;       // what the supporter check gives
        int startPoints;  // side 0 before round 1
        int startSpirit;
    };
    const Case cases[] = {
        {"twenty points", 1, 40, 0},
        {"points capped at 100", 1, 100, 0},
        {"one spirit", 2, 100, 3},
        {"spirit capped at 10", 2, 100, 10},
    };
    for (const Case& c : cases) {
        int helped = 0;
        for (int day = 0; day < 30; ++day) {
            std::vector<AutoMatchUsed> seen;
            // Side 0 is helped in round 2 only; side 1 never.
            const AutoMatchSupport support = [&](const SAutoMatchSide& side, int round, const AutoMatchUsed& used, int* who) {
                // Stores a copy of the list of used helpers as it was when this check was made, to
                // be looked at after the match.
                seen.push_back(used);
                *who = side.own == W::kCao && round == 2 ? kHelper : -1;
                return *who >= 0 ? c.result : 0;
            };
            const Fought f = Fight(day, true, support, [&c](AutoMatchSides& s) {
                s[0].points = c.startPoints;
                s[0].spirit = c.startSpirit;
            });
            // A match that ended in round 1 never reached the round with the help, so it proves
            // nothing and is passed over.
            if (f.rounds.size() < 2) continue;
            ++helped;
            const SAutoMatchSide& left = LeftBy(f, 2, 0);
            // before is logged once the help has been added, so the change shows against what
            // round 1 left.
            const SAutoMatchSide& chose = f.rounds[1].before[0];
            EXPECT_EQ(chose.support, c.result) << c.name;
            EXPECT_EQ(chose.supporter, kHelper) << c.name;
            if (c.result == 1) {
                // 35 points left become 55, but 90 become 100 and not 110.
                EXPECT_EQ(chose.points, std::min(100, left.points + 20)) << c.name << " day " << day;
                EXPECT_EQ(chose.spirit, left.spirit) << c.name;
            } else {
                EXPECT_EQ(chose.spirit, std::min(10, left.spirit + 1)) << c.name << " day " << day;
                EXPECT_EQ(chose.points, left.points) << c.name;
            }
            // The other side is untouched.
            EXPECT_EQ(f.rounds[1].before[1].points, LeftBy(f, 2, 1).points) << c.name;
            EXPECT_EQ(f.rounds[1].before[1].spirit, LeftBy(f, 2, 1).spirit) << c.name;
            // The helper is noted in the first free entry and seen by every later check.
            ASSERT_GE(seen.size(), std::size_t{2});
            // The list is empty at the first check and names the helper at the second. So the
            // first check made is already side 0's in round 2: none is made in round 1, and a
            // helper is noted before the next side is asked.
            EXPECT_EQ(seen[0][0], -1);
            EXPECT_EQ(seen[1][0], kHelper) << c.name;
            for (std::size_t k = 2; k < seen.size(); ++k) {
                EXPECT_EQ(seen[k][0], kHelper) << c.name;
                EXPECT_EQ(seen[k][1], -1) << c.name;
            }
            // A round without a supporter changes nothing.
            for (std::size_t r = 2; r < f.rounds.size(); ++r) {
                EXPECT_EQ(f.rounds[r].before[0].points, f.rounds[r - 1].after[0].points);
                EXPECT_EQ(f.rounds[r].before[0].spirit, f.rounds[r - 1].after[0].spirit);
            }
        }
        EXPECT_GT(helped, 0) << c.name;
    }
}

// Uses the real bond check in place of a fixed answer, with the list of used helpers handed
// through; that list is what keeps Xiahou from coming twice.
TEST_F(AutoMatchRoundsTest, BondedOfficerOfTheCityStepsInDuringAMonth) {
    // Xiahou is bonded to Cao and lives in his city: over the days he helps Cao now and then,
    // never in round 1 and never twice in one match.
    world.AddServing(W::kXiahou, W::kWeiMain, W::kXuchang);
    world.SetBond(W::kXiahou, 0, W::kCao, 5);
    int helps = 0;
    for (int day = 0; day < 360; ++day) {
        const Fought f = Fight(
            day, true,
            [](const SAutoMatchSide& side, int round, const AutoMatchUsed& used, int* who) {
                return CheckDuelBondSupport(side.own, side.opponent, round, side.points, side.spirit, false, used, who);
            },
            [](AutoMatchSides&) {});
        int inMatch = 0;
        for (const SAutoMatchRound& round : f.rounds) {
            // Xun has no bonded officer here, so his side must never get help.
            EXPECT_EQ(round.before[1].supporter, -1) << day;
            if (round.before[0].supporter < 0) continue;
            EXPECT_GE(round.round, 2) << day;
            EXPECT_EQ(round.before[0].supporter, W::kXiahou);
            ++inMatch;
        }
        EXPECT_LE(inMatch, 1) << day;
        helps += inMatch;
    }
    // Help comes by chance; if it never came in 360 days, the limits checked above would hold for
    // nothing.
    EXPECT_GT(helps, 0);
}

// A duel inside a field battle: Cao leads unit 1, Xun unit 2, and the battle runs.
class AutoMatchFieldTest : public AutoMatchTest {
protected:
    void SetUp() override {
        AutoMatchTest::SetUp();
        world.AddArmy(1, W::kCao);
        world.AddArmy(2, W::kXun);
        CreateWarMode();
        GetWarMode()->state = kWarStateRun;
        SetWarFieldPresent(true);
    }
    void TearDown() override {
        DestroyWarMode();
        SetWarFieldPresent(false);
        AutoMatchTest::TearDown();
    }
    static DuelRequest FieldDuel() {
        DuelRequest r;
        r.Init(W::kCao, W::kXun, 1, 0, 0, 0, kBattle, nullptr);
        return r;
    }
    // Looks at unit 1's member list itself, so the captured flag can be compared with what really
    // happened to the unit. Without a unit 1 the answer is false.
    [[nodiscard]] bool XunHeldByCao() {
        const CButai* unit = FindButai(1);
        return unit != nullptr && std::find(unit->memberId.begin(), unit->memberId.end(), W::kXun) != unit->memberId.end();
    }
    // Xun free again at the head of his unit.
    void Release() {
        for (std::int16_t& slot : FindButai(1)->memberId)
            if (slot == W::kXun) slot = -1;
        world.AddServing(W::kXun, W::kWeiMain, W::kXuchang);
        world.AddArmy(2, W::kXun);
    }
    // The duel's outcome the battle root keeps.
    static SWarDuelSide& Kept() { return GetWarField()->duelResult; }
    static constexpr int kBattle = 7;
};

TEST_F(AutoMatchFieldTest, TheBeatenOfficerMayBeTakenOrDieAndTheBattleHearsOfIt) {
    struct Case {
        int noDeath;  // the game's option that forbids deaths in battle
        bool killed;  // the fate looked for over the days
    };
    // The case with deaths comes last on purpose of order: it ends with Xun slain, and Release
    // only undoes a capture.
    for (const Case c : {Case{1, false}, Case{0, true}}) {
        GetGameData().state.option[2] = static_cast<std::uint8_t>(c.noDeath);
        bool seen = false;
        for (int day = 0; day < 120 && !seen; ++day) {
            world.SetDay(day);
            zorel::test::FavourInMatches(world.Officer(W::kCao), world.Officer(W::kXun));
            // Clears the day before's report; a pending flag left standing would hide a duel that
            // reported nothing.
            Kept().Reset();
            ASSERT_EQ(FieldDuel().RunAutomaticDuel()->result, 0) << day;
            const SWarDuelSide& r = Kept();
            ASSERT_TRUE(r.pending) << day;
            EXPECT_EQ(r.battleBase, kBattle);
            EXPECT_EQ(r.winner, W::kCao);
            EXPECT_EQ(r.loser, W::kXun);
            EXPECT_GT(r.margin, 0);
            EXPECT_GE(r.winnerTally, 1);
            EXPECT_GE(r.loserTally, 1);
            // A win that is not decisive leaves the beaten officer alone: neither slain nor taken.
            // The search then goes on to the next day.
            if (!r.decisive) {
                EXPECT_FALSE(r.slain || r.captured) << day;
                continue;
            }
            EXPECT_FALSE(r.slain && r.captured);
            if (c.noDeath != 0) {
                EXPECT_FALSE(r.slain) << day;
            }
            EXPECT_EQ(r.captured, XunHeldByCao()) << day;
            if (r.slain) {
                EXPECT_EQ(world.Officer(W::kXun).state, 5) << day;
            }
            // With deaths allowed a capture doesn't end the search; Xun is released and the days
            // go on until he is slain.
            seen = c.killed ? r.slain : r.captured;
            // Also done on the day that ends the search, so that the next case starts with Xun
            // free.
            if (r.captured) Release();
        }
        EXPECT_TRUE(seen) << c.noDeath;
    }
}

// Two conditions are needed for a report, and each is taken away once: first the duel's own
// fieldBattle mark while the battle runs, then the running state while the mark is set. The duel
// is still fought and won both times.
TEST_F(AutoMatchFieldTest, OnlyADuelOfARunningBattleIsReported) {
    zorel::test::FavourInMatches(world.Officer(W::kCao), world.Officer(W::kXun));
    GetGameData().state.option[2] = 1;
    DuelRequest outside = FieldDuel();
    outside.fieldBattle = 0;
    EXPECT_EQ(outside.RunAutomaticDuel()->result, 0);
    EXPECT_FALSE(Kept().pending);
    EXPECT_FALSE(XunHeldByCao());
    GetWarMode()->state = kWarStateIdle;
    EXPECT_EQ(FieldDuel().RunAutomaticDuel()->result, 0);
    EXPECT_FALSE(Kept().pending);
}

TEST_F(AutoMatchFieldTest, AnEvenDuelReportsNoFate) {
    // Deaths are allowed here, so it is the even result and not the option that spares Xun.
    GetGameData().state.option[2] = 0;
    bool even = false;
    for (int day = 0; day < 360 && !even; ++day) {
        world.SetDay(day);
        Set(60, 60, 1);
        Kept().Reset();
        even = FieldDuel().RunAutomaticDuel()->result == 2;
    }
    ASSERT_TRUE(even);
    const SWarDuelSide& r = Kept();
    EXPECT_TRUE(r.pending);
    // The winner and loser fields are filled with the first and second officer even when nobody
    // won. A reader must go by margin and decisive, not by these names.
    EXPECT_EQ(r.winner, W::kCao);
    EXPECT_EQ(r.loser, W::kXun);
    EXPECT_EQ(r.margin, 0);
    EXPECT_FALSE(r.decisive || r.slain || r.captured);
    // Xun's state still equals that of Cao, who was in no danger of being marked slain, so the
    // duel changed neither officer's standing against the other.
    EXPECT_EQ(world.Officer(W::kXun).state, world.Officer(W::kCao).state);
}

}  // namespace
