#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "command/diplomacy_candidates.h"
#include "command/envoy_commands.h"
#include "rules/command_advisor.h"
#include "rules/command_state.h"
#include "rules/diplomacy_checks.h"
#include "rules/ninmujou_posts.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "tests/command/envoy_fixture.h"
#include "text/text_getters.h"
#include "tests/rules/city_links.h"

namespace zorel::test {
namespace {

using W = World;

// Wei next to Shu and far stronger, its ruler far more esteemed, so that every envoy's advice
// would succeed; or, unlinked, so that none would. A speaker without text is the closeness
// notice of the intimacy rule.
class AdviceTest : public EnvoyTest {
protected:
    void Overwhelm() {
        world.Officer(W::kCao).intimacyTotal = 1000;
        world.Officer(W::kLiu).intimacyTotal = 10;
        LinkCities(world.City(W::kXinye), world.City(W::kPuyang));
        for (int c : {W::kXuchang, W::kChenliu, W::kPuyang}) world.City(c).heiJinkou = 100000;
        world.City(W::kXinye).heiJinkou = 100;
    }
    std::vector<CBushou*> WeiOfficers() {
        std::vector<CBushou*> out;
        for (int id : {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi, W::kBian, W::kPi, W::kQing, W::kRui})
            out.push_back(&world.Officer(id));
        return out;
    }
    static std::vector<int> Draws(const std::vector<CBushou*>& envoys) {
        std::vector<int> out;
        for (const CBushou* e : envoys) out.push_back(SeededRandom(100, 30, 35, W::kShu, ReadBushouId(e->id), 0, 0));
        return out;
    }
};

// The adviser foresees the draw against the chance; a draw at his threshold or above turns his
// forecast round, unless the envoy has no chance at all. The forecast holds for 30 days.
TEST_F(AdviceTest, TheForecastAndItsThreshold) {
    const std::vector<CBushou*> envoys = WeiOfficers();
    world.SetDay(95);
    const std::vector<int> draws = Draws(envoys);
    bool low = false;
    bool high = false;
    for (const int d : draws) (d < 60 ? low : high) = true;
    ASSERT_TRUE(low && high) << "the day gives draws on both sides of 60";
    world.SetDay(119);
    EXPECT_EQ(Draws(envoys), draws) << "the same period";
    world.SetDay(120);
    EXPECT_NE(Draws(envoys), draws) << "the next period";
    world.SetDay(95);

    struct Case {
        const char* what;
        bool overwhelm;
        int advisorAbility;
        std::function<bool(int draw)> foreseen;
    };
    const Case cases[] = {
        {"a sure chance, a plain adviser: the high draws are misread", true, 50, [](int d) { return d < 60; }},
        {"a sure chance, an adviser of 80", true, 80, [](int d) { return d < 80; }},
        {"no chance: never misread", false, 50, [](int) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.overwhelm) Overwhelm();
        ASSERT_EQ(GetKankokuDebateChance(nullptr, W::kXun, W::kShu), c.overwhelm ? 100 : 0);
        SetAbilities(W::kXun, 50, 50, c.advisorAbility, 50);
        EXPECT_EQ(GetPredictionThreshold(W::kXun), std::max(60, c.advisorAbility));
        CCmdKankokuParam advice;
        advice.envoyList.AssignFrom(envoys);
        advice.advisorId = W::kXun;
        SetDiplomacyTarget(advice, W::kShu);
        advice.PredictEnvoys();
        EXPECT_EQ(advice.envoyDrawList, draws);
        std::vector<CBushou*> likely;
        for (std::size_t i = 0; i < envoys.size(); ++i)
            if (c.foreseen(draws[i])) likely.push_back(envoys[i]);
        EXPECT_EQ(std::vector<CBushou*>(advice.likelyEnvoyList.begin(), advice.likelyEnvoyList.end()), likely);
        const auto indexOf = [&envoys](const CBushou* e) {
            return static_cast<std::size_t>(std::find(envoys.begin(), envoys.end(), e) - envoys.begin());
        };
        if (!likely.empty()) {
            EXPECT_EQ(advice.envoyDraw, draws[indexOf(likely[0])]);
        }
        // The likely envoys lead, each keeping his draw.
        advice.SortEnvoys();
        for (std::size_t i = 0; i < likely.size(); ++i)
            EXPECT_NE(std::find(likely.begin(), likely.end(), advice.envoyList[i]), likely.end());
        for (std::size_t i = 0; i < advice.envoyList.size(); ++i)
            EXPECT_EQ(advice.envoyDrawList[i], draws[indexOf(advice.envoyList[i])]);
        ResetRun();
        world.SetDay(95);
    }
}

// The advice's envoys: one who knows the player's officer first, then the abler in ability 2, at
// equal ability the one with skill 7, then the readings; the likely envoys lead the whole list.
TEST_F(AdviceTest, TheEnvoysGoByAcquaintanceAbilitySkillSevenThenReading) {
    const int four[] = {W::kXiahou, W::kDian, W::kCaoRen, W::kLi};
    for (int id : four) {
        world.Officer(id).acquaintance = {};
        world.Officer(id).skillLevel[7] = 0;
        SetAbilities(id, 50, 50, 70, 50);
    }
    world.SetPlayer(W::kCao);
    world.Officer(W::kXiahou).SetKnowsBushou(W::kCao, true);
    SetAbilities(W::kXiahou, 50, 50, 40, 50);
    world.Officer(W::kCaoRen).skillLevel[7] = 1;
    const char* dian = GetBushouFullReading(W::kDian);
    const char* li = GetBushouFullReading(W::kLi);
    ASSERT_NE(std::string_view(dian != nullptr ? dian : ""), std::string_view(li != nullptr ? li : ""));
    const bool dianFirst = std::string_view(dian != nullptr ? dian : "") < std::string_view(li != nullptr ? li : "");
    const std::vector<int> expected = {W::kXiahou, W::kCaoRen, dianFirst ? W::kDian : W::kLi, dianFirst ? W::kLi : W::kDian};

    CCmdKankokuParam advice;
    advice.envoyList.AssignFrom({&world.Officer(W::kLi), &world.Officer(W::kDian), &world.Officer(W::kCaoRen),
                                 &world.Officer(W::kXiahou)});
    advice.SortEnvoys();
    std::vector<int> order;
    for (const CBushou* e : advice.envoyList) order.push_back(ReadBushouId(e->id));
    EXPECT_EQ(order, expected);

    // A likely envoy leads even an officer who knows the player's officer.
    advice.likelyEnvoyList.AssignFrom({&world.Officer(W::kLi)});
    advice.SortEnvoys();
    ASSERT_FALSE(advice.envoyList.empty());
    EXPECT_EQ(ReadBushouId(advice.envoyList[0]->id), W::kLi);
    EXPECT_EQ(ReadBushouId(advice.envoyList[1]->id), W::kXiahou);
}

TEST_F(AdviceTest, TheAdviser) {
    world.SetPlayer(W::kXun);
    EXPECT_EQ(GetCommandAdvisorId(W::kCao, W::kCao, 3, 0), W::kXun);
    EXPECT_EQ(GetCommandAdvisorId(W::kCao, W::kCao, 3, 4), W::kXun);
    world.SetPlayer(W::kGuan);
    SetAbilities(W::kCao, 50, 50, 70, 50);
    SetAbilities(W::kXun, 50, 50, 90, 50);
    EXPECT_EQ(GetCommandAdvisorId(W::kLi, W::kCao, 3, 1), W::kXun) << "the ruler's abler key retainer";
    SetAbilities(W::kXun, 50, 50, 70, 50);
    EXPECT_EQ(GetCommandAdvisorId(W::kLi, W::kCao, 3, 2), W::kCao) << "a tie goes to the lower id";
    world.SetPlayer(W::kXun);
    EXPECT_EQ(GetCommandAdvisorId(W::kLi, W::kCao, 3, 1), W::kXun) << "or to the player's officer";
    EXPECT_EQ(GetCommandAdvisorId(W::kLi, -1, 3, 1), -1);
}

// The ruler consults the player's officer, his key retainer at home: the dialog runs in kind 0;
// yes writes the letter with the envoy's draw, no pauses the consultations for 90 days.
TEST_F(AdviceTest, TheConsultedKeyRetainer) {
    Overwhelm();
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "he agrees" : "he objects");
        world.SetPlayer(W::kXun);
        SetPlayerConsultationWaitDay(0);
        CCmdKankokuExec exec;
        exec.actorId = W::kCao;
        exec.envoyId = W::kDian;
        SetDiplomacyTarget(exec, W::kShu);
        exec.Refresh();
        ASSERT_EQ(exec.mode, 0);
        EXPECT_EQ(exec.advisorId, W::kXun);
        exec.Init();
        exec.envoyDraw = 42;
        const int letter = FindBushouNinmujou(W::kCao);
        ScriptDialogs([yes](std::string_view, void*) { return yes; });
        StartCommandTrace();
        EXPECT_EQ(exec.Run(), yes);
        const std::vector<std::string> said = Speakers(TakeCommandTrace());
        if (yes) {
            EXPECT_EQ(said, (std::vector<std::string>{"10 M11219", "11 M11232", "10 M11233", "10 "}));
            EXPECT_EQ(Letter(letter).letterKind, 35);
            EXPECT_EQ(Letter(letter).targetWord[0], W::kShu);
            EXPECT_EQ(Letter(letter).letterWordA, 30);
            EXPECT_EQ(Letter(letter).letterByte, 42) << "the envoy's draw";
            EXPECT_EQ(Letter(letter).GetBushouId(0), W::kDian);
            EXPECT_EQ(GetPlayerConsultationWaitDay(), 0);
        } else {
            EXPECT_EQ(said, (std::vector<std::string>{"10 M11219", "11 M11234", "10 M11235", "10 "}));
            EXPECT_NE(Letter(letter).letterKind, 35);
            EXPECT_EQ(GetPlayerConsultationWaitDay(), 190);
        }
        ResetRun();
    }
}

// The advice's button: its own refusals, and an officer out of range stands for the player's.
TEST_F(AdviceTest, TheAvailabilityTest) {
    world.SetPlayer(W::kCao);
    char reason[kCommandReasonSize];
    EXPECT_FALSE(CCmdKankokuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "M11217") << "Shu is out of reach";
    Overwhelm();
    EXPECT_TRUE(CCmdKankokuExec::CanExecute(W::kCao, reason));
    EXPECT_TRUE(CCmdKankokuExec::CanExecute(1300, reason));
    SetCommandLock(command_lock::kAdviseSurrender, true);
    EXPECT_FALSE(CCmdKankokuExec::CanExecute(1300, reason));
    EXPECT_STREQ(reason, "LOCKED");
    SetCommandLock(command_lock::kAdviseSurrender, false);
}

}  // namespace
}  // namespace zorel::test
