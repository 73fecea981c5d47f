// The candidates of rumour, scouting, recruiting and investigation: the refreshers from a letter,
// from the player's officer and from a computer actor, the 30-day draws and the advisor's
// forecast, the envoy and target orders and the copy.
#include "command/stratagem_candidates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rules/bushou_recruit.h"
#include "rules/bushou_values.h"
#include "rules/random.h"
#include "rules/stratagem_rules.h"
#include "tests/command/stratagem_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using Refresher = void (CCmdForceOfficerParam::*)();

// One row per refresher. The letter kind does more than pick a letter: it also goes into the seed
// of the envoy's draw and tells the tests which chance function to expect.
struct Member {
    const char* name;
    int letterKind;
    Refresher refresh;
};
// The order matters to the loyalty check further down, which takes rumour as kMembers[2].
const Member kMembers[] = {
    {"recruiting", 21, &CCmdForceOfficerParam::RefreshTouyou},
    {"scouting", 22, &CCmdForceOfficerParam::RefreshSakuteki},
    {"rumour", 23, &CCmdForceOfficerParam::RefreshRyuugen},
};

class StratagemCandidateTest : public StratagemTest {
protected:
    // Xiahou's investigation of Puyang by Dian, refreshed on the day.
    CCmdForceChousaParam XiahouSendsDianToPuyang(int day) {
        // The day must be set before Refresh, because the envoy's draw depends on the day's 30-day
        // period.
        world.SetDay(day);
        CCmdForceChousaParam c;
        c.actorId = W::kXiahou;
        c.envoyId = W::kDian;
        c.targetCityId = W::kPuyang;
        c.Refresh();
        return c;
    }
};

TEST_F(StratagemCandidateTest, TheRefreshersFromALetter) {
    CNinmujou& letter = world.GiveLetter(600, 21, {W::kDian});
    // The candidates below are given just the letter's id. The actor they end up with comes from
    // this word, the envoy from the letter's officer list and the target from target word 0.
    letter.letterWordB = W::kXiahou;
    letter.SetTargetWord(0, W::kZhang);
    for (const Member& m : kMembers) {
        // One letter serves the three refreshers, so its kind is changed to suit the one about to
        // run.
        letter.letterKind = static_cast<std::uint8_t>(m.letterKind);
        CCmdForceOfficerParam c;
        c.ninmujouId = 600;
        (c.*m.refresh)();
        EXPECT_EQ(c.actorId, W::kXiahou) << m.name;
        EXPECT_EQ(c.superiorId, W::kXiahou) << m.name << ": a head is his own superior";
        EXPECT_EQ(c.targetBushouId, W::kZhang) << m.name;
        EXPECT_EQ(c.envoyId, W::kDian) << m.name;
        EXPECT_EQ(IdsOf(c.targetList), std::vector<int>{W::kZhang}) << m.name;
        EXPECT_EQ(IdsOf(c.envoyList), std::vector<int>{W::kDian}) << m.name;
        EXPECT_EQ(c.listsGiven, 1) << m.name;
        EXPECT_EQ(c.advisorId, -1) << m.name << ": no advisor on the letter's road";
        EXPECT_TRUE(c.envoyDrawList.empty()) << m.name << ": and no forecast";
        EXPECT_EQ(c.routeLength, 3) << m.name << ": from Dian's Puyang to Zhang's Xinye";
    }
    letter.letterKind = 20;
    // For kind 20 the same target word holds a city id instead of an officer id.
    letter.SetTargetWord(0, W::kXinye);
    CCmdForceChousaParam c;
    c.ninmujouId = 600;
    c.Refresh();
    EXPECT_EQ(c.actorId, W::kXiahou);
    EXPECT_EQ(c.envoyId, W::kDian);
    EXPECT_EQ(c.targetCityId, W::kXinye);
    EXPECT_EQ(c.listsGiven, 1);
    EXPECT_TRUE(c.envoyDrawList.empty());
}

TEST_F(StratagemCandidateTest, TheRefreshersForThePlayersOfficer) {
    world.SetPlayer(W::kCao);
    for (const Member& m : kMembers) {
        CCmdForceOfficerParam c;
        c.actorId = W::kCao;
        c.envoyId = W::kXun;  // a choice the refresher forgets
        (c.*m.refresh)();
        EXPECT_EQ(c.envoyId, -1) << m.name;
        EXPECT_EQ(c.mode, 8) << m.name << ": the player heads and has no envoy yet";
        EXPECT_EQ(c.listsGiven, 0) << m.name;
        EXPECT_EQ(c.envoyFixed, 0) << m.name;
        EXPECT_EQ(c.advisorId, W::kCao) << m.name << ": the ablest at hand";
        // Scouting sends only from cities with a facility of kind 2, which none has.
        EXPECT_EQ(c.envoyList.empty(), m.letterKind == 22) << m.name;
        // Checks the order between neighbours: no candidate may rank before the one ahead of him.
        // Ties pass, and starting at 1 lets an empty list or a list of one through without reading
        // outside it.
        for (std::size_t n = 1; n < c.targetList.size(); ++n)
            EXPECT_FALSE(CCmdForceOfficerParam::CompareTargetCandidates(c.targetList[n], c.targetList[n - 1])) << m.name;
    }
    CCmdForceOfficerParam recruiting;
    recruiting.actorId = W::kCao;
    recruiting.RefreshTouyou();
    EXPECT_EQ(IdsOf(recruiting.targetList).size(), 4u) << "Lu, Guan, Zhang and Wander";
    // The player's officer on post 12 cannot change his envoy.
    world.SetPlayer(W::kBian);
    // The contrast to Cao above: with this officer as the player, envoyFixed is 1 and the mode is
    // 3 instead of 8.
    CCmdForceOfficerParam own;
    own.actorId = W::kBian;
    own.RefreshRyuugen();
    EXPECT_EQ(own.envoyFixed, 1);
    EXPECT_EQ(own.mode, 3);

    world.SetPlayer(W::kCao);
    // For the player an investigation without a city keeps target -1 and offers a list to choose
    // from. For a computer actor, in the next test, the actor's own city is filled in instead.
    CCmdForceChousaParam chousa;
    chousa.actorId = W::kCao;
    chousa.Refresh();
    EXPECT_EQ(chousa.targetCityList.size(), 3u) << "the force's own three cities";
    EXPECT_EQ(chousa.targetCityId, -1);
    EXPECT_FALSE(chousa.envoyList.empty());
    EXPECT_EQ(chousa.mode, 8);
}

TEST_F(StratagemCandidateTest, TheRefreshersForAComputerActor) {
    // The player is someone outside the proposal, so Xiahou's candidates take the computer's
    // branch. The target and envoy given beforehand are kept here, unlike the player's choice,
    // which is forgotten.
    world.SetPlayer(W::kGuan);
    for (const Member& m : kMembers) {
        CCmdForceOfficerParam c;
        c.actorId = W::kXiahou;
        c.targetBushouId = W::kZhang;
        c.envoyId = W::kDian;
        (c.*m.refresh)();
        EXPECT_EQ(c.mode, 5) << m.name;
        EXPECT_EQ(c.listsGiven, 1) << m.name;
        EXPECT_EQ(IdsOf(c.envoyList), std::vector<int>{W::kDian}) << m.name;
        // Fatal, because the next check reads element 0.
        ASSERT_EQ(c.envoyDrawList.size(), 1u) << m.name;
        EXPECT_EQ(c.envoyDraw, c.envoyDrawList[0]) << m.name;
        // The draw can be worked out again from the day (100, set by the fixture), the period of
        // 30 days, the letter kind, the target and the envoy. Changing what goes into the seed, or
        // its order, changes the draws.
        EXPECT_EQ(c.envoyDraw, SeededRandom(100, 30, m.letterKind, W::kZhang, W::kDian, 0, 0)) << m.name;
    }
    CCmdForceChousaParam chousa;
    chousa.actorId = W::kXiahou;
    chousa.envoyId = W::kDian;
    chousa.Refresh();
    EXPECT_EQ(chousa.targetCityId, W::kPuyang) << "no city given: the actor's own";
    EXPECT_EQ(chousa.mode, 5);
    EXPECT_EQ(chousa.listsGiven, 1);
    // The same seed for an investigation, with 20 as the kind and the city id in the target's
    // place.
    EXPECT_EQ(chousa.envoyDraw, SeededRandom(100, 30, 20, W::kPuyang, W::kDian, 0, 0));
    // Dian proposes to the player's Xiahou, his corps leader: Dian, the wittier, advises, and he
    // and the player's officer come to know each other; a run without the player marks nobody.
    world.SetPlayer(W::kXiahou);
    SetAbilities(W::kDian, 50, 50, 90, 50);
    SetAbilities(W::kXiahou, 50, 50, 50, 50);
    // Both sides start out knowing nobody, so the two acquaintance checks below can pass only
    // through the refresh itself.
    world.Officer(W::kXiahou).acquaintance = {};
    world.Officer(W::kDian).acquaintance = {};
    CCmdForceOfficerParam proposal;
    proposal.actorId = W::kDian;
    proposal.targetBushouId = W::kLu;
    proposal.RefreshTouyou();
    EXPECT_EQ(proposal.mode, 1);
    EXPECT_EQ(proposal.advisorId, W::kDian);
    EXPECT_TRUE(world.Officer(W::kXiahou).KnowsBushou(W::kDian));
    EXPECT_TRUE(world.Officer(W::kDian).KnowsBushou(W::kXiahou));
    // The same proposal is refreshed with a player who has no part in it. The mode goes from 1 to
    // 2, and his emptied acquaintance must stay without the advisor.
    world.SetPlayer(W::kGuan);
    world.Officer(W::kGuan).acquaintance = {};
    proposal.RefreshTouyou();
    EXPECT_EQ(proposal.mode, 2);
    EXPECT_FALSE(world.Officer(W::kGuan).KnowsBushou(proposal.advisorId));
    // A computer actor without a valid actor id resets the candidate.
    CCmdForceOfficerParam gone;
    gone.actorId = 1300;
    gone.targetBushouId = W::kZhang;
    gone.RefreshTouyou();
    EXPECT_EQ(gone.targetBushouId, -1);
}

// Draws stand for the 30 days of their period; the advisor errs only past his insight, where
// recruiting, scouting and rumour invert above it and investigation from it on; a chance of 0
// is never forecast to succeed.
TEST_F(StratagemCandidateTest, DrawsHoldForThirtyDaysAndInvertPastTheAdvisorsInsight) {
    world.SetPlayer(W::kGuan);
    SetAbilities(W::kXiahou, 50, 50, 50, 50);  // insight 60
    // Builds a new candidate on each call, so nothing from an earlier day carries over. Only the
    // world's day and the refresher differ between calls.
    const auto refreshed = [&](const Member& m) {
        CCmdForceOfficerParam c;
        c.actorId = W::kXiahou;
        c.targetBushouId = W::kLu;
        c.envoyId = W::kDian;
        (c.*m.refresh)();
        return c;
    };
    for (const Member& m : kMembers) {
        // Days 90 and 119 share a period, since both give 3 when divided by 30. Day 120 gives 4
        // and opens the next one, which is where the long loop starts.
        world.SetDay(90);
        const int first = refreshed(m).envoyDraw;
        world.SetDay(119);
        EXPECT_EQ(refreshed(m).envoyDraw, first) << m.name << ": the same period";
        bool changed = false;
        bool atInsight = false;
        bool aboveInsight = false;
        // Steps through 600 periods so that draws of exactly 60 and above 60 turn up. The flags
        // checked after the loop fail the test if the edge was never met.
        for (int day = 120; day < 120 + 30 * 600; day += 30) {
            world.SetDay(day);
            const CCmdForceOfficerParam c = refreshed(m);
            changed = changed || c.envoyDraw != first;
            int reason = -1;
            // Scouting is measured by the recruiting chance. Rumour alone has a function of its
            // own.
            const int chance = m.letterKind == 23 ? GetRyuugenChance(&reason, W::kDian, W::kLu)
                                                  : GetTouyouChance(&reason, W::kDian, W::kLu);
            const bool right = chance > c.envoyDraw;
            // With insight 60, a chance of 80 and a draw of 70 is a success but is forecast as a
            // failure, and a chance of 40 with the same draw is a failure forecast as a success. A
            // draw of exactly 60 is still forecast rightly. A chance of 0 is left out, so that a
            // hopeless attempt is not turned into a hopeful one.
            const bool inverted = chance != 0 && c.envoyDraw > 60;
            atInsight = atInsight || c.envoyDraw == 60;
            aboveInsight = aboveInsight || (inverted && c.envoyDraw > 60);
            EXPECT_EQ(!c.likelyEnvoyList.empty(), inverted ? !right : right) << m.name << " day " << day;
        }
        EXPECT_TRUE(changed) << m.name << ": a new period draws anew";
        EXPECT_TRUE(atInsight) << m.name;
        EXPECT_TRUE(aboveInsight) << m.name;
    }
    // Too loyal to be turned: never forecast, whatever the draw.
    world.Officer(W::kLu).SetGauge(100);
    // Many periods are tried, so that draws past the insight come up too. With a chance of 0 these
    // must not be inverted.
    for (int day = 0; day < 30 * 100; day += 30) {
        world.SetDay(day);
        EXPECT_TRUE(refreshed(kMembers[2]).likelyEnvoyList.empty()) << day;
    }
}

TEST_F(StratagemCandidateTest, InvestigationInvertsFromTheInsightOnAndReadsChancesAAndB) {
    world.SetPlayer(W::kGuan);
    SetAbilities(W::kDian, 60, 60, 90, 60);
    // Four officers kept at Puyang: chance A = sqrt(4) x 90 x 90 / 150 = 108.
    for (const int id : {50, 51, 52, 53}) world.AddInState(id, 1, W::kPuyang);
    const SChousaChances own = GetChousaChances(W::kDian, W::kPuyang);
    EXPECT_EQ(own.a, 108);
    EXPECT_EQ(own.b, 0) << "no towns";
    // Four undiscovered towns of Puyang: chance B = sqrt(4) x 90 x 90 / 300 = 54.
    for (const int t : {20, 21, 22, 23}) {
        CTown& town = world.Game().towns[static_cast<std::size_t>(t)];
        town.id = static_cast<std::uint16_t>(t);
        town.cityId = W::kPuyang;
        town.townCode = 0;
    }
    EXPECT_EQ(GetChousaChances(W::kDian, W::kPuyang).b, 54);
    world.Game().towns[23].townCode = 1;  // one already known
    // Three towns left give sqrt(3) x 8100 / 300 = 46.77, cut down to 46 by the cast. The town
    // with code 1 no longer counts.
    EXPECT_EQ(GetChousaChances(W::kDian, W::kPuyang).b, static_cast<int>(std::sqrt(3.0F) * 8100.0F / 300.0F));
    // Clearing the towns brings chance B back to 0, so the forecasts below rest on chance A alone.
    // The four officers kept at Puyang remain.
    for (const int t : {20, 21, 22, 23}) world.Game().towns[static_cast<std::size_t>(t)].Clear();
    const SChousaChances other = GetChousaChances(W::kGuan, W::kPuyang);
    EXPECT_EQ(other.a, 0) << "an envoy of another force finds nothing";
    EXPECT_EQ(other.b, 0);

    SetAbilities(W::kXiahou, 50, 50, 50, 50);
    SetAbilities(W::kDian, 60, 60, 40, 60);  // A = 2 x 1600 / 150 = 21
    bool atInsight = false;
    for (int day = 0; day < 30 * 300; day += 30) {
        const CCmdForceChousaParam c = XiahouSendsDianToPuyang(day);
        const int draw = c.envoyDraw;
        // With chance A at 21, draws of 0 to 20 succeed and are forecast so, and 21 to 59 fail and
        // are forecast so. From 60 on the draw is a failure too, but the advisor calls it a
        // success. Here 60 itself is already inverted, unlike in the other three commands.
        const bool success = draw < 21;
        bool forecast = success;
        if (draw >= 60 && !(!success && draw == 0)) forecast = !success;
        if (draw == 60) atInsight = true;
        EXPECT_EQ(!c.likelyEnvoyList.empty(), forecast) << "draw " << draw;
    }
    EXPECT_TRUE(atInsight);
}

// A failure whose draw, past the insight, equals chance A or chance B is still forecast as a
// failure; one point above the chance it is inverted into a success. Chance A of 65 from four
// officers kept at Puyang (2 x 70 x 70 / 150), chance B of 65 from four towns yet to be found
// there (2 x 99 x 99 / 300).
TEST_F(StratagemCandidateTest, InvestigationNeverInvertsAFailureDrawnAtItsChance) {
    world.SetPlayer(W::kGuan);
    SetAbilities(W::kXiahou, 50, 50, 50, 50);  // insight 60
    const struct {
        const char* name;
        int wit;
        bool towns;
    } kCases[] = {{"chance B", 99, true}, {"chance A", 70, false}};  // the officers once kept stay
    // The case with towns has to come first. It needs chance A to be 0, and the officers added for
    // the other case are not removed again.
    for (const auto& k : kCases) {
        SetAbilities(W::kDian, 60, 60, k.wit, 60);
        if (!k.towns)
            for (const int id : {50, 51, 52, 53}) world.AddInState(id, 1, W::kPuyang);
        for (const int t : {20, 21, 22, 23}) {
            CTown& town = world.Game().towns[static_cast<std::size_t>(t)];
            // Cleared in both cases, so the second one starts without the towns of the first and
            // its chance B is 0.
            town.Clear();
            if (!k.towns) continue;
            town.id = static_cast<std::uint16_t>(t);
            town.cityId = W::kPuyang;
            town.townCode = 0;
        }
        const SChousaChances chances = GetChousaChances(W::kDian, W::kPuyang);
        // Fatal, because the draws of 65 and 66 looked for below mean "at the chance" and "one
        // above it" only if the chance is exactly 65.
        ASSERT_EQ(k.towns ? chances.b : chances.a, 65) << k.name;
        ASSERT_EQ(k.towns ? chances.a : chances.b, 0) << k.name;
        bool atChance = false;
        bool above = false;
        // Ends as soon as both draws have been seen, and gives up after 3000 periods.
        for (int day = 0; day < 30 * 3000 && !(atChance && above); day += 30) {
            const CCmdForceChousaParam c = XiahouSendsDianToPuyang(day);
            // A draw of 65 against a chance of 65 is a failure, since the draw must be below the
            // chance. It is also past the insight of 60, yet the list of likely envoys stays
            // empty. At 66 the inversion sets in and the envoy is listed.
            if (c.envoyDraw == 65) {
                atChance = true;
                EXPECT_TRUE(c.likelyEnvoyList.empty()) << k.name << " day " << day;
            } else if (c.envoyDraw == 66) {
                above = true;
                EXPECT_FALSE(c.likelyEnvoyList.empty()) << k.name << " day " << day;
            }
        }
        // Draws other than 65 and 66 are passed over without a check, so this makes sure that both
        // were really tested.
        EXPECT_TRUE(atChance && above) << k.name;
    }
}

TEST_F(StratagemCandidateTest, TargetAndEnvoyOrders) {
    using C = CCmdForceOfficerParam;
    world.SetPlayer(W::kCao);
    CBushou& a = world.Officer(W::kGuan);
    CBushou& b = world.Officer(W::kZhang);
    // The two officers start out equal, so each check below turns on the one value changed just
    // before it.
    SetAbilities(W::kGuan, 50, 50, 50, 50);
    SetAbilities(W::kZhang, 50, 50, 50, 50);
    a.SetGauge(40);
    b.SetGauge(60);
    EXPECT_TRUE(C::CompareTargetCandidates(&a, &b)) << "the less loyal first";
    b.SetGauge(40);
    SetAbilities(W::kZhang, 50, 50, 50, 60);
    EXPECT_TRUE(C::CompareTargetCandidates(&b, &a)) << "then the abler";
    // The reverse must be false as well: a comparison that holds both ways is no valid order for
    // sorting.
    EXPECT_FALSE(C::CompareTargetCandidates(&a, &b));

    SetAbilities(W::kZhang, 50, 50, 80, 50);
    EXPECT_TRUE(C::CompareEnvoyCandidates(&b, &a)) << "the wittier first";
    // Guan's wit is 50 against Zhang's 80 at this point, so his coming first shows that the
    // acquaintance is weighed before wit.
    Know(W::kGuan, W::kCao);
    EXPECT_TRUE(C::CompareEnvoyCandidates(&a, &b)) << "one who knows the player's officer before all";
    // Now both know the player's officer and their wit is made equal again, which leaves skill 8
    // to decide.
    Know(W::kZhang, W::kCao);
    SetAbilities(W::kZhang, 50, 50, 50, 50);
    SetSkill8(W::kZhang, 2);
    EXPECT_TRUE(C::CompareEnvoyCandidates(&b, &a)) << "equal wit: skill 8 first";
    EXPECT_FALSE(C::CompareEnvoyCandidates(&a, &b));
}

// The recruiter's envoys by the list columns: skill 8 decides first, then whether the target knows
// the envoy, then ability 2, then the reading.
TEST_F(StratagemCandidateTest, TheRecruitersEnvoysGoBySkillEightThenWhomTheTargetKnows) {
    // This order differs from CompareEnvoyCandidates, where skill 8 comes last of the three, after
    // the acquaintance and wit. The two must not be swapped for each other.
    world.SetPlayer(W::kCao);
    const int pair[] = {W::kGuan, W::kZhang};
    for (int id : pair) {
        SetAbilities(id, 50, 50, 50, 50);
        SetSkill8(id, 0);
        world.Officer(id).acquaintance = {};
    }
    CBushou& target = world.Officer(W::kLu);
    target.acquaintance = {};
    // Each call sorts a new list that starts as Guan, Zhang, so the result depends on the
    // officers' state and not on an earlier sort. The draw list has one entry per envoy, as the
    // two lists go by the same index.
    const auto order = [&] {
        CCmdForceOfficerParam c;
        c.targetBushouId = W::kLu;
        c.envoyList.AssignFrom({&world.Officer(W::kGuan), &world.Officer(W::kZhang)});
        c.envoyDrawList = {1, 2};
        c.SortTouyouEnvoys();
        return IdsOf(c.envoyList);
    };
    // With the rest equal, the reading alone settles the order. The test takes whatever comes out
    // and then raises the one who came second, so it need not know how the names are read.
    const std::vector<int> byReading = order();
    ASSERT_EQ(byReading.size(), 2u);
    const int second = byReading[1];
    const int first = byReading[0];
    Know(W::kLu, second);
    EXPECT_EQ(order(), (std::vector<int>{second, first})) << "the one the target knows comes first";
    // The list columns count abilities from 0, so ability 2 is the third value given here.
    SetAbilities(first, 50, 50, 90, 50);
    EXPECT_EQ(order(), (std::vector<int>{second, first})) << "whom the target knows outweighs ability 2";
    SetSkill8(first, 1);
    EXPECT_EQ(order(), (std::vector<int>{first, second})) << "skill 8 outweighs whom the target knows";
}

TEST_F(StratagemCandidateTest, SortingPutsTheForecastEnvoysFirstWithTheirDraws) {
    CCmdForceOfficerParam c;
    c.envoyList.AssignFrom({&world.Officer(W::kXun), &world.Officer(W::kBian), &world.Officer(W::kPi)});
    // Draws belong to envoys by position: Xun has 10, Bian 20 and Pi 30.
    c.envoyDrawList = {10, 20, 30};
    c.likelyEnvoyList.AssignFrom({&world.Officer(W::kPi)});
    SetAbilities(W::kXun, 50, 50, 90, 50);
    SetAbilities(W::kBian, 50, 50, 30, 50);
    SetAbilities(W::kPi, 50, 50, 40, 50);
    c.SortEnvoys();
    // Pi leads with a wit of only 40 because he is on the likely list. The other two follow by
    // wit, 90 before 30.
    EXPECT_EQ(IdsOf(c.envoyList), (std::vector<int>{W::kPi, W::kXun, W::kBian}));
    // The draws have to move along with their envoys. Sorting the envoys alone would hand Pi the
    // draw of Xun.
    EXPECT_EQ(c.envoyDrawList, (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(c.DrawOf(W::kBian), 20);
    // An officer who is not among the envoys has no draw, which is told by -1.
    EXPECT_EQ(c.DrawOf(W::kCao), -1);
    // The recruiter's sort also puts the likely envoy first and keeps the draws matched. It starts
    // from the order just reached and must not disturb it.
    c.SortTouyouEnvoys();
    EXPECT_EQ(IdsOf(c.envoyList), (std::vector<int>{W::kPi, W::kXun, W::kBian}));
    EXPECT_EQ(c.envoyDrawList, (std::vector<int>{30, 10, 20}));
}

TEST_F(StratagemCandidateTest, CopyingOntoItselfLeavesTheListsAndCopiesKeepTheDialogResult) {
    CCmdForceOfficerParam c;
    c.envoyList.AssignFrom({&world.Officer(W::kXun), &world.Officer(W::kBian)});
    c.envoyDrawList = {5, 6};
    c.routeLength = 7;
    // A copy that emptied its own lists before reading the source would lose them here.
    c.CopyFrom(c);
    EXPECT_EQ(IdsOf(c.envoyList), (std::vector<int>{W::kXun, W::kBian}));
    EXPECT_EQ(c.envoyDrawList, (std::vector<int>{5, 6}));
    CCmdForceOfficerParam d;
    // Set on the receiving side alone, so that the check after the copy can tell a kept result
    // from an overwritten one.
    d.dialogResult = 1;
    d.CopyFrom(c);
    EXPECT_EQ(IdsOf(d.envoyList), IdsOf(c.envoyList));
    EXPECT_EQ(d.routeLength, 7);
    EXPECT_EQ(d.dialogResult, 1);
    CCmdForceChousaParam e;
    e.routeLength = 9;
    e.CopyFrom(e);
    EXPECT_EQ(e.routeLength, 9);
    // Reset brings the route length back to 1, not to 0.
    e.Reset();
    EXPECT_EQ(e.routeLength, 1);
}

}  // namespace
}  // namespace zorel::test
