/*
 * Checks how mission letters are numbered, how results turn into reward grades and merit factors,
 * and what the queries on a single letter answer. The numbering and table tests call pure lookups
 * and need no world. The query tests fill letters in a test world, where a letter's id, kind and
 * officers decide the answer. Some of them change stored letters, the global strategy screen or
 * the loop mode by hand, and put those back afterwards so that later cases start clean.
 */
#include "rules/ninmujou_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/field_operate.h"
#include "data/game.h"
#include "rules/gundan_rules.h"
#include "screens/strategy_screen.h"
#include "tests/rules/test_world.h"
#include "tests/support/map_screen_reset.h"

namespace {

using zorel::test::RulesWorldTest;
using W = zorel::test::World;

// An id is base + issuer * 9 + slot. The 60 cities take 0 to 539, the 60 forces 540 to 1079 and
// the 120 corps 1080 to 2159, so the blocks touch without overlapping. Slot 8 of corps 119 gives
// 1080 + 1071 + 8 = 2159.
TEST(NinmujouNumbering, ByIssuerAndSlot) {
    struct Case {
        int city, force, corps;
    };
    EXPECT_EQ(GetCityNinmujouId(0, 0), 0);
    EXPECT_EQ(GetCityNinmujouId(59, 8), 539);
    EXPECT_EQ(GetForceNinmujouId(0, 0), 540);
    EXPECT_EQ(GetForceNinmujouId(59, 8), 1079);
    EXPECT_EQ(GetGundanNinmujouId(0, 0), 1080);
    EXPECT_EQ(GetGundanNinmujouId(119, 8), 2159);
    EXPECT_EQ(GetGundanNinmujouId(3, 4), 1080 + 27 + 4);
    for (const Case& bad : {Case{60, 60, 120}, Case{-1, -1, -1}}) {
        EXPECT_EQ(GetCityNinmujouId(bad.city, 0), -1);
        EXPECT_EQ(GetForceNinmujouId(bad.force, 0), -1);
        EXPECT_EQ(GetGundanNinmujouId(bad.corps, 0), -1);
    }
    // Slot 9 must be refused and not added: for city 1 it would give 18, which is slot 0 of city
    // 2.
    for (const int slot : {9, -1}) {
        EXPECT_EQ(GetCityNinmujouId(1, slot), -1);
        EXPECT_EQ(GetForceNinmujouId(1, slot), -1);
        EXPECT_EQ(GetGundanNinmujouId(1, slot), -1);
    }
}

// The tables as the game ships them, pinned row by row.
TEST(NinmujouTables, GradesFactorsAndGoalBonus) {
    struct Grade {
        int kind, result, grade;
    };
    // The meaning of a result depends on the letter's kind, and results are not in order of merit:
    // for kind 20, result 3 gives grade 0 and result 0 gives grade 3. A pair without a grade gives
    // -1, while a result of -1 is itself valid input for kinds 25 and 30.
    for (const Grade& g : {Grade{0, 0, 0}, Grade{12, 0, 0}, Grade{12, 1, -1}, Grade{20, 3, 0}, Grade{20, 4, 1},
                           Grade{20, 2, 2}, Grade{20, 0, 3}, Grade{20, 1, -1}, Grade{21, 1, 1}, Grade{22, 0, 0},
                           Grade{23, 1, 0}, Grade{23, 4, 1}, Grade{25, -1, 0}, Grade{25, 1, 1}, Grade{30, -1, 0},
                           Grade{35, 2, 1}, Grade{35, 3, -1}, Grade{40, 0, -1}, Grade{3, 0, -1}})
        EXPECT_EQ(GetNinmujouRewardGrade(g.kind, g.result), g.grade) << g.kind << " " << g.result;

    struct Factor {
        int kind, group, grade, factor, mode;
    };
    for (const Factor& f :
         {Factor{0, 0, 0, 60, 2}, Factor{2, 1, 0, 60, 0}, Factor{1, 2, 0, 60, 0}, Factor{0, 0, 1, 0, 3},
          Factor{11, 0, 0, 60, 1}, Factor{11, 2, 0, 60, 1}, Factor{12, 1, 0, 60, 0}, Factor{20, 0, 3, -30, 2},
          Factor{20, 0, 2, 60, 2}, Factor{20, 1, 0, 0, 3}, Factor{21, 0, 0, -30, 2}, Factor{21, 0, 1, 300, 2},
          Factor{22, 0, 1, 500, 2}, Factor{23, 0, 3, 200, 2}, Factor{25, 0, 0, -20, 2}, Factor{25, 0, 1, 200, 2},
          Factor{30, 0, 1, 300, 2}, Factor{31, 0, 1, 1300, 2}, Factor{32, 0, 1, 2000, 2}, Factor{33, 0, 1, 500, 2},
          Factor{34, 0, 1, 1000, 2}, Factor{35, 0, 1, 2000, 2}, Factor{35, 0, 2, 0, 3}, Factor{41, 0, 0, 0, 3},
          Factor{60, 0, 0, 0, 3}, Factor{0, 0, 4, 0, 3}, Factor{0, 3, 0, 0, 3}})
    {
        // A combination without a row gives factor 0 with mode 3, so mode 3 marks that there is
        // nothing to apply. Factors may be negative, as the -30 for kind 21 at grade 0, and must
        // be kept in a signed type.
        const NinmujouMeritFactor e = GetNinmujouMeritFactor(f.kind, f.group, f.grade);
        EXPECT_EQ(e.factor, f.factor) << f.kind << " " << f.group << " " << f.grade;
        EXPECT_EQ(e.mode, f.mode) << f.kind << " " << f.group << " " << f.grade;
    }
    // The bonus is 10 per grade from 1 to 4. Grade 5 drops to 0 and does not go on to 50, and -1
    // gives 0 as well.
    const int bonus[] = {0, 10, 20, 30, 40, 0};
    for (int grade = 0; grade <= 5; ++grade) EXPECT_EQ(GetNinmujouGoalGradeBonus(grade), bonus[grade]);
    EXPECT_EQ(GetNinmujouGoalGradeBonus(-1), 0);
}

class NinmujouQueriesTest : public RulesWorldTest {};

TEST_F(NinmujouQueriesTest, OfficersThePlayerAndArmyOrders) {
    CNinmujou& letter = world.GiveLetter(2200, 20, {W::kXun, W::kDian});
    EXPECT_EQ(CountNinmujouBushou(&letter), 2);
    EXPECT_EQ(CountNinmujouBushou(nullptr), 0);
    EXPECT_FALSE(IsPlayerInNinmujou(&letter));
    world.SetPlayer(W::kDian);
    EXPECT_TRUE(IsPlayerInNinmujou(&letter));
    EXPECT_FALSE(IsPlayerInNinmujou(nullptr));
    for (const int kind : {49, 50, 56, 57}) {
        // The kind is changed in the stored letter itself, so the lookup by id sees it. Kinds 49
        // and 57 check both edges of the range 50 to 56.
        letter.letterKind = static_cast<std::uint8_t>(kind);
        EXPECT_EQ(IsGunzeiOrderNinmujouById(2200), kind >= 50 && kind <= 56) << kind;
    }
    EXPECT_FALSE(IsGunzeiOrderNinmujouById(3160));
    EXPECT_FALSE(IsGunzeiOrderNinmujouById(-1));
}

TEST_F(NinmujouQueriesTest, ScopeCitiesOfTheLeadOfficersSuperior) {
    // The corps' city list is rebuilt before the queries, so that the scope of a corps letter is
    // checked against the cities as they stand now.
    RebuildGundanCityList(&world.Corps(W::kWeiMain));
    const auto ids = [](const std::vector<CCity*>& cities) {
        std::vector<int> out;
        for (const CCity* c : cities) out.push_back(c->id);
        return out;
    };
    // The block of the letter's id sets how wide the scope is, and the lead officer's superior
    // sets where it lies: his city, his corps or his force. Id 2160 is just past the corps block
    // and gives no cities, as do a lead of -1 and an officer without a force.
    struct Case {
        int letterId;
        int lead;
        std::vector<int> cities;
    };
    // kLi's superior is Chenliu's governor kCaoRen, of the ruler's corps; kDian's is kXiahou.
    for (const Case& c : {Case{GetCityNinmujouId(1, 0), W::kLi, {W::kChenliu}},
                          Case{GetGundanNinmujouId(W::kWeiMain, 0), W::kLi, {W::kXuchang, W::kChenliu}},
                          Case{GetForceNinmujouId(W::kWei, 0), W::kDian, {W::kXuchang, W::kChenliu, W::kPuyang}},
                          Case{2160, W::kLi, {}}, Case{GetCityNinmujouId(1, 0), -1, {}},
                          Case{GetCityNinmujouId(1, 0), W::kWander, {}}}) {
        CNinmujou& letter = world.Game().ninmujous[static_cast<std::size_t>(c.letterId)];
        const std::uint16_t oldId = letter.id;
        letter.id = static_cast<std::uint16_t>(c.letterId);
        letter.letterWordB = static_cast<std::int16_t>(c.lead);
        // The vector starts with a city that belongs in no expected result, so a call that
        // appended without clearing first would fail. This matters most in the cases that expect
        // nothing.
        std::vector<CCity*> out{&world.City(W::kXinye)};
        ListNinmujouScopeCities(&out, &letter);
        EXPECT_EQ(ids(out), c.cities) << c.letterId << " " << c.lead;
        letter.letterWordB = -1;
        letter.id = oldId;
    }
    std::vector<CCity*> out{&world.City(W::kXinye)};
    ListNinmujouScopeCities(&out, nullptr);
    EXPECT_TRUE(out.empty());
}

TEST_F(NinmujouQueriesTest, ThePlayersLetterStopsTheClock) {
    world.SetPlayer(W::kDian);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CStrategyWinMgr* const current = g_StrategyScreen;
    const int loopMode = StrategyLoopMode;
    g_StrategyScreen = &screen;
    FocusMapScreenCity(0);
    // Letter 10 does not pause because the player is second in it, but kind 41 pauses for him in
    // that same place. Kind 55 is an army order and 2161 lies past the corps block, so neither
    // stops the clock.
    struct Case {
        int letterId;
        int kind;
        std::initializer_list<int> officers;
        bool pauses;
    };
    for (const Case& c : {Case{9, 1, {W::kDian}, true}, Case{10, 1, {W::kXun, W::kDian}, false},
                          Case{11, 41, {W::kXun, W::kDian}, true}, Case{12, 55, {W::kDian}, false},
                          Case{2161, 1, {W::kDian}, false}}) {
        CNinmujou& letter = world.GiveLetter(c.letterId, c.kind, c.officers);
        // The loop mode, the window and the refresh count are reset for each case, otherwise the
        // pause left by one case would hide a missing pause in the next.
        StrategyLoopMode = kLoopRun;
        screen.m_CityInfoWin.SetVisible(false);
        screen.cityInfoRefresh = 0;
        PauseForPlayerNinmujouById(c.letterId);
        EXPECT_EQ(StrategyLoopMode == kLoopPaused, c.pauses) << c.letterId;
        EXPECT_EQ(screen.m_CityInfoWin.IsVisible(), c.pauses) << c.letterId;
        EXPECT_EQ(screen.cityInfoRefresh, c.pauses ? 1 : 0) << c.letterId;
        // Letter and officers refer to each other, so both sides are cut before the next case
        // gives the player another letter.
        for (std::int16_t& slot : letter.bushouId) slot = -1;
        for (const int id : c.officers) world.Officer(id).ninmujouId = -1;
        letter.Clear();
    }
    // These two calls have no expectation: they need only return without touching a letter that
    // does not exist.
    PauseForPlayerNinmujouById(3160);
    PauseForPlayerNinmujou(nullptr);
    // EXPECT failures do not leave the test, so these lines run even after a failed case and the
    // global screen does not stay changed for other tests.
    StrategyLoopMode = loopMode;
    g_StrategyScreen = current;
    screen.m_CityInfoWin.SetVisible(false);
    screen.cityInfoRefresh = 0;
}

}  // namespace
