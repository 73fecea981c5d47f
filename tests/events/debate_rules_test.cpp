// A debate played through its phases: the player's commands come in as his buttons send them,
// the other side's from a script, and each round's outcome, the blocks, the declarations, the
// end after five rounds and the player's record are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <vector>

#include "data/bushou.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "events/debate/debate_manager.h"
#include "events/match/match_entry.h"
#include "rules/achievement.h"
#include "rules/address_forms.h"
#include "rules/random.h"
#include "tests/events/match_world.h"

namespace {

using W = zorel::test::World;
using zessen::CManager;
using zessen::GetDebateManager;

// Side B's commands round by round.
std::array<int, 5> g_debateRulesScriptB{};

int DebateRulesScriptB(const MatchChoice& c) { return g_debateRulesScriptB[static_cast<std::size_t>(c.round - 1)]; }

class DebateRulesTest : public zorel::test::MatchWorldTest {
protected:
    void SetUp() override {
        MatchWorldTest::SetUp();
        for (const int id : {W::kCao, W::kXun}) {
            CBushou& o = world.Officer(id);
            o.ability[2] = 70;
            o.abilityExp.fill(0);
        }
        world.SetPlayer(W::kCao);
        GetPlayRecord().Clear();
        request.Init(W::kCao, W::kXun, 0, 1, 0);
        g_CurrentDebateRequest = request;
        CManager& m = GetDebateManager();
        m.commandHook = &DebateRulesScriptB;
        m.Begin();
    }
    void TearDown() override {
        CManager& m = GetDebateManager();
        m.End();
        m.commandHook = nullptr;
    }
    // Runs passes until the predicate holds (at most the limit); the player's command of each
    // round is sent when the debate waits for it.
    template <class Pred>
    bool RunUntil(Pred done, const std::array<int, 5>& player, int limit = 20000) {
        CManager& m = GetDebateManager();
        for (int n = 0; n < limit; ++n) {
            if (done(m)) return true;
            if (m.phase == zessen::DP_CHOOSE && m.debaters[0].roundValues[static_cast<std::size_t>(m.round)] < 0)
                (void)m.SetExchangeValue(0, player[static_cast<std::size_t>(m.round)]);
            m.Step();
            m.Update();
        }
        return done(m);
    }
    bool RunToEnd(const std::array<int, 5>& player) {
        return RunUntil([](const CManager& m) { return m.phase == zessen::DP_DONE; }, player);
    }
    static int Count(int phase) {
        const std::vector<int>& p = GetDebateManager().phases;
        return static_cast<int>(std::count(p.begin(), p.end(), phase));
    }
    static bool SaidMessage(int id) {
        const auto& s = GetDebateManager().said;
        return std::any_of(s.begin(), s.end(), [id](const zessen::SDebateSpeech& x) { return x.message == id; });
    }
    DebateRequest request;
};

TEST_F(DebateRulesTest, AnOrdinaryDebateOpensAndWaitsForThePlayersCommand) {
    CManager& m = GetDebateManager();
    EXPECT_EQ(m.phase, zessen::DP_DEBATE_START);
    EXPECT_EQ(DebateMatchResult().valid, 0);
    g_debateRulesScriptB = {2, 2, 2, 2, 2};
    // Without a click the debate stays in the choice of the first round.
    for (int n = 0; n < 2000; ++n) {
        m.Step();
        m.Update();
    }
    EXPECT_EQ(m.phase, zessen::DP_CHOOSE);
    EXPECT_EQ(m.round, 0);
    const std::vector<int> opening(m.phases.begin(), m.phases.begin() + 6);
    EXPECT_EQ(opening, (std::vector<int>{15, 16, 17, 31, 28, 27}));
    EXPECT_EQ(m.debaters[0].points, 100);
    EXPECT_EQ(m.debaters[1].points, 100);
}

TEST_F(DebateRulesTest, AnAdvantageOfFiveLeavesTheOtherSideSeventyFive) {
    CManager& m = GetDebateManager();
    g_CurrentDebateRequest.advantage = 5;
    g_CurrentDebateRequest.advantaged = W::kCao;
    g_debateRulesScriptB = {2, 2, 2, 2, 2};
    ASSERT_TRUE(RunUntil([](const CManager& x) { return x.phase == zessen::DP_FIRST_ROUND; }, {2, 2, 2, 2, 2}));
    EXPECT_EQ(m.debaters[1].points, 75);
    EXPECT_EQ(m.debaters[0].points, 100);
    EXPECT_TRUE(SaidMessage(13455));
    // Sixteen stops at 20 points.
    m.End();
    g_CurrentDebateRequest.advantage = 16;
    g_CurrentDebateRequest.advantaged = W::kXun;
    m.Begin();
    ASSERT_TRUE(RunUntil([](const CManager& x) { return x.phase == zessen::DP_FIRST_ROUND; }, {2, 2, 2, 2, 2}));
    EXPECT_EQ(m.debaters[0].points, 20);
    EXPECT_TRUE(SaidMessage(13456));
}

TEST_F(DebateRulesTest, RoundsByTheCommandsPlayed) {
    struct Case {
        const char* name;
        int a;
        int b;
        int winner;
        int maxDamage;
        bool bigCutIn;
        int nextPhase;
    };
    const Case cases[] = {
        {"both charge: no winner, the round ends", 0, 0, -1, 0, false, zessen::DP_BOND_A},
        {"guard against special: at most 10, no cut-in, a gain next round", 1, 4, 1, 10, false, zessen::DP_GUARD_GAIN},
        {"heavy wins and blocks", 3, 0, 0, 100, false, zessen::DP_BLOCK_NOTICE},
        {"special against quick: the big cut-in", 4, 2, 0, 100, true, zessen::DP_BOND_A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CManager& m = GetDebateManager();
        m.End();
        m.Begin();
        g_debateRulesScriptB = {c.b, 2, 2, 2, 2};
        ASSERT_TRUE(RunUntil([](const CManager& x) { return x.phase == zessen::DP_CHOOSE; }, {c.a, 2, 2, 2, 2}));
        // Spirit enough for any command.
        for (zessen::CUnit& d : m.debaters) d.spiritTarget = 5;
        const int spiritA = m.debaters[0].spiritTarget;
        const int spiritB = m.debaters[1].spiritTarget;
        const std::size_t mark = m.phases.size();
        ASSERT_TRUE(RunUntil([](const CManager& x) { return x.round == 1; }, {c.a, 2, 2, 2, 2}));
        EXPECT_EQ(m.outcome.winner, c.winner);
        // The first phase of the next round.
        const auto next = std::find_if(m.phases.begin() + static_cast<std::ptrdiff_t>(mark), m.phases.end(), [](int p) {
            return p == zessen::DP_BOND_A || p == zessen::DP_GUARD_GAIN || p == zessen::DP_BLOCK_NOTICE;
        });
        ASSERT_NE(next, m.phases.end());
        EXPECT_EQ(*next, c.nextPhase);
        EXPECT_EQ(Count(zessen::DP_EX_CUTIN) > 0, c.bigCutIn);
        if (c.winner < 0) {
            EXPECT_EQ(m.debaters[0].spiritTarget, spiritA + 2);
            EXPECT_EQ(m.debaters[1].spiritTarget, spiritB + 2);
            EXPECT_EQ(Count(zessen::DP_EXCHANGE), 1);  // only the opening's
        } else {
            const int lost = 100 - m.debaters[static_cast<std::size_t>(1 - c.winner)].points;
            EXPECT_GT(lost, 0);
            EXPECT_LE(lost, c.maxDamage);
        }
        if (c.nextPhase == zessen::DP_BLOCK_NOTICE) {
            EXPECT_TRUE(m.blocked[1]);
            EXPECT_FALSE(m.CanUseCommand(1, 1));
            EXPECT_FALSE(m.CanUseCommand(1, 4));
            EXPECT_TRUE(m.CanUseCommand(1, 2));
            // The block lasts one round.
            ASSERT_TRUE(RunUntil([](const CManager& x) { return x.round == 2; }, {c.a, 2, 2, 2, 2}));
            EXPECT_FALSE(m.blocked[1]);
            // The notice named the blocked officer, the commands he could not use (1 and 4) and
            // the one that struck him (3), and showed no face.
            const auto notice = std::find_if(m.said.begin(), m.said.end(),
                                             [](const zessen::SDebateSpeech& x) { return x.message == 13439; });
            ASSERT_NE(notice, m.said.end());
            EXPECT_EQ(notice->fills.officers[0], W::kXun);
            EXPECT_EQ(notice->fills.texts, (std::array<int, 3>{42, 50, 44}));
            EXPECT_FALSE(notice->face);
        }
    }
}

TEST_F(DebateRulesTest, CommandsByCostSpiritAndStance) {
    CManager& m = GetDebateManager();
    zessen::CUnit& a = m.debaters[0];
    a.spiritMaximum = 10;
    a.spiritTarget = 10;
    EXPECT_FALSE(m.CanUseCommand(0, 0));
    a.spiritTarget = 1;
    EXPECT_TRUE(m.CanUseCommand(0, 0));
    EXPECT_TRUE(m.CanUseCommand(0, 3));
    EXPECT_FALSE(m.CanUseCommand(0, 4));
    m.debaters[1].spiritTarget = 2;
    m.stance = 0;
    EXPECT_FALSE(m.CanUseCommand(1, 1));
    EXPECT_TRUE(m.CanUseCommand(1, 4));
    m.stance = 1;
    EXPECT_TRUE(m.CanUseCommand(1, 0));
    EXPECT_FALSE(m.CanUseCommand(1, 2));
    EXPECT_FALSE(m.CanUseCommand(2, 0));
}

TEST_F(DebateRulesTest, FiveEvenRoundsEndEvenAndValidWithNoDeclarationInTheLast) {
    CManager& m = GetDebateManager();
    // Both charge or guard: nobody wins any round.
    g_debateRulesScriptB = {1, 1, 1, 1, 1};
    ASSERT_TRUE(RunToEnd({1, 1, 1, 1, 1}));
    EXPECT_EQ(m.round, 5);
    EXPECT_EQ(DebateMatchResult().result, 2);
    EXPECT_EQ(DebateMatchResult().valid, 1);
    // Declarations came only in rounds 1-4: the last round goes from the supporters to the choice.
    const std::vector<int>& p = m.phases;
    const auto lastChoice = std::find(p.rbegin(), p.rend(), static_cast<int>(zessen::DP_CHOOSE));
    ASSERT_NE(lastChoice, p.rend());
    EXPECT_NE(*(lastChoice + 1), zessen::DP_DECLARATION);
    EXPECT_EQ(Count(zessen::DP_DECLARATION), 4);
    EXPECT_EQ(m.cutIn, 2);
    // An even debate is no win.
    EXPECT_EQ(GetPlayRecord().recordWordB, 0);
    EXPECT_EQ(GetPlayRecord().GetUnlocked(19), 0);
}

// What side B declared, round by round (-1 nothing).
std::array<int, 5> g_debateDeclared{};
void DebateRulesNoteDeclaration(const zessen::SDebateSpeech& speech) {
    const int round = GetDebateManager().round;
    if ((speech.message == 13427 || speech.message == 13429) && round >= 0 && round < 5)
        g_debateDeclared[static_cast<std::size_t>(round)] = speech.message;
}

// Side B, choosing as the computer does, keeps what it declares: after an argument declared
// (13427, toward side A, with the line of situation 91) it argues with command 2-4, after a
// rebuttal declared (13429, situation 90) it charges or guards.
TEST_F(DebateRulesTest, TheOpponentKeepsWhatHeDeclares) {
    CManager& m = GetDebateManager();
    m.commandHook = nullptr;
    m.speechHook = &DebateRulesNoteDeclaration;
    int declared = 0;
    for (int debate = 0; debate < 6; ++debate) {
        SCOPED_TRACE(debate);
        m.End();
        world.Officer(W::kXun).ability[2] = static_cast<std::uint8_t>(40 + 10 * debate);
        m.Begin();
        g_debateDeclared.fill(-1);
        ASSERT_TRUE(RunToEnd({2, 0, 2, 1, 3}));
        for (int round = 0; round < 5; ++round) {
            const int said = g_debateDeclared[static_cast<std::size_t>(round)];
            if (said < 0) continue;
            ++declared;
            const int played = m.debaters[1].roundValues[static_cast<std::size_t>(round)];
            if (said == 13427) EXPECT_GE(played, 2) << "round " << round;
            else EXPECT_LE(played, 1) << "round " << round;
        }
        EXPECT_EQ(g_debateDeclared[4], -1) << "nothing is declared in the last round";
        const auto line = std::find_if(m.said.begin(), m.said.end(), [](const zessen::SDebateSpeech& x) {
            return x.message == 13427 || x.message == 13429;
        });
        if (line != m.said.end()) {
            EXPECT_EQ(line->speaker, W::kXun);
            EXPECT_EQ(line->listener, W::kCao);
            EXPECT_EQ(line->situation, line->message == 13427 ? 91 : 90);
        }
    }
    m.speechHook = nullptr;
    EXPECT_GT(declared, 0) << "side B declared in some round";
}

// The declaration's draw: side B declares when his draw is 74 or less, never above. Side B's
// points are chosen so that the draw falls on each value about the bar.
TEST_F(DebateRulesTest, SideBDeclaresOnADrawOfSeventyFourOrLess) {
    CManager& m = GetDebateManager();
    m.commandHook = nullptr;
    const struct {
        int draw;
        bool declares;
    } cases[] = {{73, true}, {74, true}, {75, false}, {76, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        m.End();
        m.Begin();
        ASSERT_TRUE(RunUntil([](const CManager& x) { return x.phase == zessen::DP_DECLARATION; }, {2, 2, 2, 2, 2}));
        const auto& b = m.debaters[1];
        int points = -1;
        for (int p = 0; p < 100000 && points < 0; ++p)
            if (SeededRandom(100, 1, p, b.spiritTarget, m.round, b.officer, 0) == c.draw) points = p;
        ASSERT_GE(points, 0) << "no points give this draw";
        m.debaters[1].points = points;
        m.said.clear();
        m.Step();
        EXPECT_EQ(m.phase, zessen::DP_CHOOSE);
        EXPECT_EQ(SaidMessage(13427) || SaidMessage(13429), c.declares);
        EXPECT_EQ(m.stance != -1, c.declares);
    }
}

TEST_F(DebateRulesTest, APlayersWinCountsAndUnlocks) {
    CManager& m = GetDebateManager();
    g_debateRulesScriptB = {0, 0, 0, 0, 0};
    m.debaters[0].spiritTarget = 10;
    ASSERT_TRUE(RunToEnd({3, 2, 2, 2, 2}));
    ASSERT_EQ(DebateMatchResult().result, 0);
    EXPECT_EQ(DebateMatchResult().valid, 1);
    EXPECT_EQ(m.cutIn, 0);
    EXPECT_EQ(GetPlayRecord().recordWordB, 1);
    EXPECT_EQ(GetPlayRecord().GetUnlocked(19), 1);
    EXPECT_EQ(GetPlayRecord().GetUnlocked(10), 0);
    // The hundredth win opens unlock 10.
    GetPlayRecord().recordWordB = 99;
    m.End();
    m.Begin();
    ASSERT_TRUE(RunToEnd({3, 2, 2, 2, 2}));
    EXPECT_EQ(GetPlayRecord().recordWordB, 100);
    EXPECT_EQ(GetPlayRecord().GetUnlocked(10), 1);
    // The counter saturates.
    GetPlayRecord().recordWordB = 0xFFFF;
    m.End();
    m.Begin();
    ASSERT_TRUE(RunToEnd({3, 2, 2, 2, 2}));
    EXPECT_EQ(GetPlayRecord().recordWordB, 0xFFFF);
}

TEST_F(DebateRulesTest, TheLampsLightAtALeadOfTwentyNotNineteen) {
    CManager& m = GetDebateManager();
    m.round = 1;
    m.debaters[0].points = 100;
    m.debaters[1].points = 81;
    m.UpdateLamps();
    EXPECT_EQ(m.lampStates, (std::array<int, 4>{1, 1, 1, 1}));
    m.debaters[1].points = 80;
    m.UpdateLamps();
    EXPECT_EQ(m.lampStates, (std::array<int, 4>{2, 2, 0, 0}));
}

}  // namespace

namespace {

class DebateIntroductionTest : public DebateRulesTest {};

// The versus picture holds both debaters as a debate (not a duel); the side that opens follows
// flag B; flag B then follows how the two address each other: Xun, of humble birth, is spoken to
// from above by Cao, so Cao argues from the near side whichever way the request put them.
TEST_F(DebateIntroductionTest, TheVersusPictureTheOpeningLinesAndFlagBByHowTheyAddressEachOther) {
    world.Officer(W::kXun).kind = 8;
    ASSERT_EQ(GetBushouAddressFormById(W::kCao, W::kXun), kAddressFromAbove);
    ASSERT_NE(GetBushouAddressFormById(W::kXun, W::kCao), kAddressFromAbove);
    struct Case {
        int first;
        int second;
        std::uint8_t flagB;
        int opener;
        std::uint8_t revised;
    };
    for (const Case c : {Case{W::kCao, W::kXun, 0, W::kXun, 0}, Case{W::kCao, W::kXun, 1, W::kCao, 0},
                         Case{W::kXun, W::kCao, 0, W::kCao, 1}, Case{W::kXun, W::kCao, 1, W::kXun, 1}}) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " flag B " << int{c.flagB});
        CManager& m = GetDebateManager();
        m.End();
        request.Init(c.first, c.second, 0, 1, c.flagB);
        g_CurrentDebateRequest = request;
        m.Begin();
        m.Step();
        EXPECT_EQ(m.phase, zessen::DP_DEBATE_MUSIC);
        EXPECT_EQ(m.versus.officers[0].officer, c.first);
        EXPECT_EQ(m.versus.officers[1].officer, c.second);
        EXPECT_FALSE(m.versus.params[0].duel);
        EXPECT_FALSE(m.versus.versus.duelEmblem);
        ASSERT_GE(m.said.size(), 2u);
        EXPECT_EQ(m.said[0].speaker, c.opener);
        EXPECT_EQ(m.said[0].situation, 34);
        EXPECT_EQ(m.said[1].speaker, c.opener == c.first ? c.second : c.first);
        EXPECT_EQ(m.said[1].situation, 35);
        EXPECT_EQ(g_CurrentDebateRequest.flagB, c.revised);
    }
}

}  // namespace

namespace {

TEST(DebateResultVariantTest, TheWinnersLineByHowTheDebateWasWon) {
    struct Case {
        int round;  // index 0..5
        int lead;
        int gap;  // the winner's intelligence over the loser's
        int variant;
    };
    const Case cases[] = {
        {0, 5, 0, 32},   {2, 0, 0, 32},   {3, 5, 0, 33},   {3, 80, 20, 32},
        {5, 80, 20, 32}, {5, 79, 20, 33}, {5, 80, 19, 33}, {5, 100, 99, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zessen::DebateResultVariant(c.round, c.lead, c.gap), c.variant)
            << "round " << c.round << " lead " << c.lead << " gap " << c.gap;
}

}  // namespace
