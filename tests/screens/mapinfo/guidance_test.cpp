// The guidance line: the hint each situation of the player's officer gives (with a fixed random
// key, so the day's draws are fixed), the same hint on a second call that day and after the game
// is saved and loaded again, the order in which the rules are tried, the three pulses
// of a pulsing hint (none left running into the next set-up), and the line break the hero-story
// task loses.
#include "screens/mapinfo/main_line_navi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/game_heap.h"
#include "data/butai.h"
#include "data/environment.h"
#include "data/save_stream.h"
#include "data/story_fields.h"
#include "data/scenario_load.h"
#include "rules/bushou_recruit.h"
#include "rules/candidate_lists.h"
#include "rules/city_values.h"
#include "rules/game_start.h"
#include "rules/command_state.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_missions.h"
#include "rules/random.h"
#include "setup/hero_story.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "tests/data/save_test_world.h"
#include "tests/rules/test_world.h"
#include "text/message_manager.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/layout_anchors.h"

namespace zorel::test {
namespace {

using W = World;

TEST(GuidanceTextTest, OnlyTheFirstLineFeedIsRemoved) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""}, {"one line", "one line"}, {"first\nsecond", "firstsecond"}, {"a\nb\nc", "ab\nc"}, {"\n", ""},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.text);
        RemoveFirstLineBreak(buffer);
        EXPECT_STREQ(buffer, c.shown) << c.text;
    }
}

TEST(GuidancePulseTest, APulsingHintPulsesThreeTimesOfThirtyFramesThenStops) {
    CMainLineNaviWinBase navi;
    navi.Update();
    EXPECT_EQ(navi.pulsePhase, 0) << "no pulse: the phase stays 0";
    navi.pulse = true;
    // The phase reaches 58 on frames 29, 59 and 89.
    for (int frame = 1; frame <= 88; ++frame) {
        navi.Update();
        ASSERT_TRUE(navi.pulse) << frame;
    }
    EXPECT_EQ(navi.pulseCount, 2);
    navi.Update();
    EXPECT_FALSE(navi.pulse);
    EXPECT_EQ(navi.pulseCount, 0);
    navi.Update();
    EXPECT_EQ(navi.pulsePhase, 0);
    // A game that ended in the middle of a pulse leaves none to the next game's screen set-up.
    navi.pulse = true;
    for (int frame = 0; frame < 40; ++frame) navi.Update();
    ASSERT_EQ(navi.pulseCount, 1);
    (void)navi.Init();
    EXPECT_FALSE(navi.pulse);
    EXPECT_EQ(navi.pulseCount, 0);
    EXPECT_EQ(navi.pulsePhase, 0);
    // Set up at the bottom-left anchor of a 64-unit window, 32 units higher, on layer 7.
    const SAnchor anchor = GetBottomLeftWinAnchor(64);
    EXPECT_EQ(navi.x, anchor.x);
    EXPECT_EQ(navi.y, anchor.y - 32);
    EXPECT_EQ(navi.layer, 7);
}

constexpr int kGuidanceLetter = 100;

// A mission letter of the kind held by the officer, with its two target words.
CNinmujou& GiveGuidanceLetter(TestWorld& world, int officer, int kind, int first, int second) {
    CNinmujou& letter = world.GiveLetter(kGuidanceLetter, kind, {officer});
    letter.SetTargetWord(0, first);
    letter.SetTargetWord(1, second);
    return letter;
}

// The active officers as the runtime list holds them (the world's officers have no names, by
// which the list's own rebuild knows the records in use).
void ListActiveOfficers(CGame& game) {
    game.officerList.Clear();
    for (const CBushou& officer : game.bushous)
        if (officer.state <= 4) (void)game.officerList.Add(officer.id);
}

// The standard world with a fixed random key and money to spare.
void SetUpGuidanceWorld(TestWorld& world, int player) {
    world.BuildStandardScenario();
    world.Game().state.randomKey = 4321;
    world.Game().player.money = 5000;
    world.SetPlayer(player);
    ListActiveOfficers(world.Game());
}

class GuidanceTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpGuidanceWorld(world, -1); }
    TestWorld world;
};

// A game heap for the load's copy of the game data.
class GuidanceChoiceTest : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapRegion = 48u << 20;
    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
    }
    void TearDown() override {
        ResetGameData();
        GetGameHeap().Detach();
        std::free(region_);
    }
    void* region_ = nullptr;
};

TEST_F(GuidanceChoiceTest, EachSituationGivesItsHintAgainThatDayAndAfterAReload) {
    struct Case {
        const char* name;
        int player;
        std::function<void(TestWorld&)> set;
        int message;
        bool pulse;
    };
    const Case cases[] = {
        {"a plain officer with money", W::kZhang, [](TestWorld&) {}, 13404, false},
        {"an army of his with no provisions day left", W::kZhang,
         [](TestWorld& t) { (void)t.AddArmy(3, W::kZhang); }, 13415, true},
        {"standing idle in a town", W::kZhang,
         [](TestWorld& t) { t.Officer(W::kZhang).locationKind = 3; }, 13411, false},
        {"a request about an officer", W::kZhang,
         [](TestWorld& t) {
             t.Game().player.playerCodeC = 5;
             t.Game().player.playerCodeD = 4;
             t.Game().player.bushouRefD = W::kGuan;
         },
         13385, true},
        {"another request", W::kZhang,
         [](TestWorld& t) {
             t.Game().player.playerCodeC = 5;
             t.Game().player.playerCodeD = 1;
         },
         13386, true},
        {"a letter to a force's ruler's city", W::kZhang, [](TestWorld& t) { GiveGuidanceLetter(t, W::kZhang, 40, 0, W::kWei); },
         13390, true},
        {"a letter to the capital", W::kZhang, [](TestWorld& t) { GiveGuidanceLetter(t, W::kZhang, 41, 0, 0); }, 13390, true},
        {"a letter to a corps leader's city", W::kZhang,
         [](TestWorld& t) { GiveGuidanceLetter(t, W::kZhang, 42, 0, W::kPuyang); }, 13390, true},
        {"an envoy who failed", W::kZhang,
         [](TestWorld& t) {
             GiveGuidanceLetter(t, W::kZhang, 30, W::kWei, 0);
             t.Officer(W::kZhang).missionValue[0] = -1;
         },
         13405, true},
        {"an envoy not started, without progress", W::kZhang,
          [](TestWorld& t) {
             GiveGuidanceLetter(t, W::kZhang, 31, W::kWei, 0);
             t.Officer(W::kZhang).missionValue[0] = 0;
         },
         13407, false},
        {"a work letter not done", W::kZhang,
         [](TestWorld& t) { GiveGuidanceLetter(t, W::kZhang, 0, 0, W::kXinye).SetGoalWord(0, 500); }, 13394, false},
        {"a letter about an officer he knows", W::kZhang,
         [](TestWorld& t) {
             GiveGuidanceLetter(t, W::kZhang, 21, W::kCao, 0);
             t.Officer(W::kZhang).SetKnowsBushou(W::kCao, true);
         },
         13397, true},
        {"busy with an action", W::kZhang,
         [](TestWorld& t) { (void)t.AddAction(7, 20, 0, 30, {W::kZhang}); }, 13412, false},
        {"the ruler", W::kCao, [](TestWorld&) {}, 13404, false},
        // The order of the rules: the first that applies gives the hint.
        {"an army out of days before a request", W::kZhang,
         [](TestWorld& t) {
             (void)t.AddArmy(3, W::kZhang);
             t.Game().player.playerCodeC = 5;
             t.Game().player.playerCodeD = 1;
         },
         13415, true},
        {"idle in a town before a request", W::kZhang,
         [](TestWorld& t) {
             t.Officer(W::kZhang).locationKind = 3;
             t.Game().player.playerCodeC = 5;
             t.Game().player.playerCodeD = 1;
         },
         13411, false},
        {"a request before a letter to the capital", W::kZhang,
         [](TestWorld& t) {
             t.Game().player.playerCodeC = 5;
             t.Game().player.playerCodeD = 1;
             GiveGuidanceLetter(t, W::kZhang, 41, 0, 0);
         },
         13386, true},
        {"a letter to the capital while busy with an action", W::kZhang,
         [](TestWorld& t) {
             GiveGuidanceLetter(t, W::kZhang, 41, 0, 0);
             (void)t.AddAction(7, 20, 0, 30, {W::kZhang});
         },
         13390, true},
        {"a work letter while busy with an action", W::kZhang,
         [](TestWorld& t) {
             GiveGuidanceLetter(t, W::kZhang, 0, 0, W::kXinye).SetGoalWord(0, 500);
             (void)t.AddAction(7, 20, 0, 30, {W::kZhang});
         },
         13412, false},
        // The edges of the rules.
        {"request number 99", W::kZhang,
         [](TestWorld& t) {
             t.Game().player.playerCodeC = 99;
             t.Game().player.playerCodeD = 1;
         },
         13386, true},
        {"request number 100 is none", W::kZhang,
         [](TestWorld& t) {
             t.Game().player.playerCodeC = 100;
             t.Game().player.playerCodeD = 1;
         },
         13404, false},
        {"an envoy of the last diplomacy kind who failed", W::kZhang,
         [](TestWorld& t) {
             GiveGuidanceLetter(t, W::kZhang, 35, W::kWei, 0);
             t.Officer(W::kZhang).missionValue[0] = -1;
         },
         13405, true},
        {"a letter to a force's ruler's city while idle in a town", W::kZhang,
         [](TestWorld& t) {
             GiveGuidanceLetter(t, W::kZhang, 40, 0, W::kWei);
             t.Officer(W::kZhang).locationKind = 3;
         },
         13411, false},
        {"the ruler with an army out of days", W::kCao, [](TestWorld& t) { (void)t.AddArmy(3, W::kCao); }, 13415, true},
        {"a free officer", W::kWander, [](TestWorld&) {}, 13388, false},
    };
    for (const Case& c : cases) {
        TestWorld world;
        SetUpGuidanceWorld(world, c.player);
        c.set(world);
        SMainLineNaviChoice choice;
        ASSERT_TRUE(ChooseMainLineNavi(&choice)) << c.name;
        EXPECT_EQ(choice.messageId, c.message) << c.name;
        EXPECT_EQ(choice.pulse, c.pulse) << c.name;
        SMainLineNaviChoice again;
        (void)ChooseMainLineNavi(&again);
        EXPECT_EQ(again.messageId, choice.messageId) << c.name << ": the same again that day";
        // Saved and loaded into fresh game data: the day's draws and the records give the same.
        GiveRecordIds(GetGameData());
        std::vector<std::uint8_t> body(kSaveBodySize);
        ASSERT_TRUE(SaveGameToBuffer(body.data(), kSaveBodySize)) << c.name;
        // The records as a scenario read gives them (their ids, nothing else), then the save.
        TestWorld fresh;
        GiveRecordIds(GetGameData());
        ASSERT_TRUE(LoadGameFromBuffer(body.data(), kSaveBodySize)) << c.name;
        // What the resume does after the read.
        RebuildRuntimeLists();
        RebuildBushouLists();
        ListActiveOfficers(GetGameData());
        SMainLineNaviChoice reloaded;
        ASSERT_TRUE(ChooseMainLineNavi(&reloaded)) << c.name;
        EXPECT_EQ(reloaded.messageId, choice.messageId) << c.name << ": the same after a reload";
        EXPECT_EQ(reloaded.pulse, choice.pulse) << c.name;
    }
}

// A free officer without a force: on a day whose first draw is below 70 he is told one of the two
// free-officer hints by the day's second draw (below 50 the first); on the other days the hints
// that follow decide. The days walked include draws on both sides of each threshold.
TEST(GuidanceFreeOfficerTest, TheDaysDrawsChooseTheFreeHintAtSeventyAndFifty) {
    TestWorld world;
    SetUpGuidanceWorld(world, W::kWander);
    std::array<bool, 4> edges{};  // first draw 69, 70; second draw 49, 50 under a first below 70
    for (int day = 1; day <= 600; ++day) {
        world.SetDay(day);
        const int first = SeededRandomOfDay(100, W::kWander, 1, 0, 0, 0);
        const int second = SeededRandomOfDay(100, W::kWander, 2, 0, 0, 0);
        if (first == 69) edges[0] = true;
        if (first == 70) edges[1] = true;
        if (first < 70 && second == 49) edges[2] = true;
        if (first < 70 && second == 50) edges[3] = true;
        SMainLineNaviChoice choice;
        ASSERT_TRUE(ChooseMainLineNavi(&choice)) << day;
        if (first < 70) {
            EXPECT_EQ(choice.messageId, second < 50 ? 13387 : 13388) << "day " << day;
        } else {
            EXPECT_NE(choice.messageId, 13387) << "day " << day;
            EXPECT_NE(choice.messageId, 13388) << "day " << day;
        }
    }
    EXPECT_EQ(edges, (std::array<bool, 4>{true, true, true, true})) << "the walk reaches every threshold";
}

// The rules the draws of the day decide, each walked over enough days to meet every draw on both
// sides of its threshold: a plain officer short of money (draw 6 below 30: the money hint), a
// letter of a kind without rules of its own not yet done (draw 3 below 60: go on with it), and the
// ruler holding letters to give (draw 5 below 30: give one; a stronger hostile neighbour and draw 9
// below 40; officers waiting or draw 10 below 20, and draw 11 below 20; then draw 8 below 20: find
// an officer). Otherwise the final hint.
TEST(GuidanceDrawTest, EachDrawnRuleTurnsAtItsThreshold) {
    using Draw = std::function<int(int)>;
    struct Case {
        const char* name;
        int player;
        std::function<void(TestWorld&)> set;
        std::function<int(const Draw&)> expected;
        std::vector<std::pair<int, int>> thresholds;  // (draw key, threshold)
    };
    const Case cases[] = {
        {"short of money", W::kZhang, [](TestWorld& t) { t.Game().player.money = 1499; },
         [](const Draw& d) { return d(6) < 30 ? 13402 : 13404; }, {{6, 30}}},
        {"a letter of another kind not done", W::kZhang, [](TestWorld& t) { (void)GiveGuidanceLetter(t, W::kZhang, 5, 0, 0); },
         [](const Draw& d) { return d(3) < 60 ? 13398 : 13404; }, {{3, 60}}},
        {"the ruler with letters to give", W::kCao, [](TestWorld&) {},
         [](const Draw& d) {
             std::vector<CCity*> cities;
             ListGundanCitiesOfBushou(cities, W::kCao);
             if (d(5) < 30) return 13392;
             if (HasStrongerHostileNeighbour(cities) && d(9) < 40) return 13413;
             if ((HasCityWithStateOneOfficers(cities) || d(10) < 20) && d(11) < 20) return 13414;
             return d(8) < 20 ? 13402 : 13404;
         },
         {{5, 30}, {10, 20}, {11, 20}, {8, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        SetUpGuidanceWorld(world, c.player);
        c.set(world);
        const Draw draw = [&c](int key) { return SeededRandomOfDay(100, c.player, key, 0, 0, 0); };
        std::vector<std::array<bool, 2>> edges(c.thresholds.size());  // the draw at threshold - 1, at the threshold
        for (int day = 1; day <= 900; ++day) {
            world.SetDay(day);
            for (std::size_t i = 0; i < c.thresholds.size(); ++i) {
                const int v = draw(c.thresholds[i].first);
                if (v == c.thresholds[i].second - 1) edges[i][0] = true;
                if (v == c.thresholds[i].second) edges[i][1] = true;
            }
            SMainLineNaviChoice choice;
            ASSERT_TRUE(ChooseMainLineNavi(&choice)) << day;
            ASSERT_EQ(choice.messageId, c.expected(draw)) << "day " << day;
        }
        for (std::size_t i = 0; i < edges.size(); ++i)
            EXPECT_EQ(edges[i], (std::array<bool, 2>{true, true})) << "the walk reaches draw " << c.thresholds[i].first << "'s threshold";
    }
    // Money of exactly 1500 is enough: the final hint whatever the day.
    TestWorld world;
    SetUpGuidanceWorld(world, W::kZhang);
    world.Game().player.money = 1500;
    for (int day = 1; day <= 60; ++day) {
        world.SetDay(day);
        SMainLineNaviChoice choice;
        ASSERT_TRUE(ChooseMainLineNavi(&choice));
        ASSERT_EQ(choice.messageId, 13404) << "day " << day;
    }
}

// An envoy who has set out (progress 0) on an alliance letter is told how near his mission stands:
// below 70 of 100 only to go on, from 70 to 99 on the days draw 8 is below 30 that it is near,
// at 100 that it is done. Days on which draw 7 sends him to the target's cities come first.
TEST(GuidanceEnvoyTest, TheEnvoysStandingTurnsAtSeventyAndAHundred) {
    constexpr int kKind = 31;
    struct Case {
        int value;
        bool nearOnSomeDays;
        bool done;
    };
    for (const Case& c : {Case{69, false, false}, Case{70, true, false}, Case{99, true, false}, Case{100, false, true}}) {
        SCOPED_TRACE(c.value);
        TestWorld world;
        SetUpGuidanceWorld(world, W::kZhang);
        (void)GiveGuidanceLetter(world, W::kZhang, kKind, W::kWei, 0);
        CBushou& envoy = world.Officer(W::kZhang);
        envoy.missionValue[0] = 0;
        for (int slot = 0; slot < kSupporterSlots; ++slot) SetBushouSupporterId(envoy, slot, -1);
        const int target = static_cast<int>(GetGaikouTargetPoints(kKind - 30));
        SetBushouMissionGathered(envoy, (c.value * target + 99) / 100);
        ASSERT_EQ(GetBushouGaikouMissionValue(W::kZhang), c.value);
        std::vector<CCity*> cities;
        std::array<int, 60> reasons{};
        ListYouseiTargetCitiesForBushou(cities, reasons, W::kZhang, W::kWei, 1);
        std::array<bool, 2> edges{};
        for (int day = 1; day <= 600; ++day) {
            world.SetDay(day);
            const int toCities = SeededRandomOfDay(100, W::kZhang, 7, 0, 0, 0);
            const int nearDraw = SeededRandomOfDay(100, W::kZhang, 8, 0, 0, 0);
            int expected = 13407;
            if (!cities.empty() && toCities < 60) expected = 13406;
            else if (c.done) expected = 13409;
            else if (c.nearOnSomeDays && nearDraw < 30) expected = 13408;
            if (expected == 13407 || expected == 13408) {
                if (nearDraw == 29) edges[0] = true;
                if (nearDraw == 30) edges[1] = true;
            }
            SMainLineNaviChoice choice;
            ASSERT_TRUE(ChooseMainLineNavi(&choice));
            ASSERT_EQ(choice.messageId, expected) << "day " << day;
            EXPECT_EQ(choice.pulse, expected == 13408 || expected == 13409) << "day " << day;
        }
        if (!c.done) {
            EXPECT_EQ(edges, (std::array<bool, 2>{true, true})) << "the walk meets draw 8 at 29 and 30";
        }
    }
}

// A letter to win over an officer of a corps: while the player's officer has a chance to
// persuade him, some days the hint is to find someone to speak for him (13396); an officer who
// cannot be won over only ever gets the plain hint to go and see him (13397).
TEST(GuidanceApproachTest, AnOfficerWhomThePlayerMayPersuadeIsApproachedThroughAnotherOnSomeDays) {
    struct Case {
        const char* name;
        int loyalty;
        bool throughAnother;
    };
    for (const Case& c : {Case{"a wavering officer", 40, true}, Case{"an officer loyal to the end", 100, false}}) {
        SCOPED_TRACE(c.name);
        TestWorld t;
        SetUpGuidanceWorld(t, W::kZhang);
        GiveGuidanceLetter(t, W::kZhang, 21, W::kLi, 0);
        t.Officer(W::kZhang).SetKnowsBushou(W::kLi, true);
        t.Officer(W::kLi).gauge = static_cast<std::uint8_t>(c.loyalty);
        int reason = -1;
        ASSERT_EQ(GetBushouPersuasionChance(&reason, W::kZhang, W::kLi) > 0, c.throughAnother);
        std::vector<int> hints;
        for (int day = 0; day < 30; ++day) {
            t.SetDay(day);
            SMainLineNaviChoice choice;
            ASSERT_TRUE(ChooseMainLineNavi(&choice));
            hints.push_back(choice.messageId);
        }
        const auto through = std::count(hints.begin(), hints.end(), 13396);
        EXPECT_EQ(through + std::count(hints.begin(), hints.end(), 13397), 30) << "no other hint";
        if (c.throughAnother) {
            EXPECT_GT(through, 0);
            EXPECT_LT(through, 30) << "only on the days its draw allows";
        } else {
            EXPECT_EQ(through, 0);
        }
    }
}

TEST_F(GuidanceTest, TheRequestsOfficerAndTheLettersCityAreTheMessagesArguments) {
    world.SetPlayer(W::kZhang);
    world.Game().player.playerCodeC = 5;
    world.Game().player.playerCodeD = 4;
    world.Game().player.bushouRefD = W::kGuan;
    SMainLineNaviChoice choice;
    ASSERT_TRUE(ChooseMainLineNavi(&choice));
    EXPECT_EQ(GetMessageManager().ReferenceArg(MessageArgKind::Bushou, 0), W::kGuan);
    world.Game().player.playerCodeC = 255;
    GiveGuidanceLetter(world, W::kZhang, 0, 0, W::kXinye).SetGoalWord(0, 500);
    ASSERT_TRUE(ChooseMainLineNavi(&choice));
    EXPECT_EQ(choice.messageId, 13394);
    EXPECT_EQ(GetMessageManager().ReferenceArg(MessageArgKind::City, 0), W::kXinye);
}

TEST_F(GuidanceTest, WithoutAPlayersOfficerOrAShownWindowNothingIsWritten) {
    SMainLineNaviChoice choice;
    EXPECT_FALSE(ChooseMainLineNavi(&choice));
    world.SetPlayer(W::kZhang);
    CMainLineNaviWinBase navi;
    navi.SetVisible(false);
    std::strcpy(navi.text, "kept");
    EXPECT_FALSE(UpdateMainLineNavi(navi));
    EXPECT_STREQ(navi.text, "kept");
    navi.SetVisible(true);
    EXPECT_TRUE(UpdateMainLineNavi(navi));
    EXPECT_STRNE(navi.text, "kept");
}

TEST_F(GuidanceTest, SubordinatesAndSlotsByPost) {
    world.SetPlayer(W::kCao);
    std::vector<CBushou*> out;
    EXPECT_TRUE(ListPostSubordinates(out, 0));
    const std::size_t force = out.size();
    EXPECT_TRUE(ListPostSubordinates(out, 4));
    EXPECT_LT(out.size(), force) << "his corps is part of his force";
    EXPECT_FALSE(ListPostSubordinates(out, 12));
    EXPECT_TRUE(out.empty());
    // The player's pairs: only their first officers count.
    world.Game().player.bushouRefA = {W::kXun, 0xFFFF, 0xFFFF};
    world.Game().player.bushouRefB = {W::kDian, 0xFFFF, 0xFFFF};
    EXPECT_TRUE(IsPlayerSlotOfficer(W::kXun));
    EXPECT_FALSE(IsPlayerSlotOfficer(W::kDian));
    EXPECT_FALSE(IsPlayerSlotOfficer(-1));
    // The walk passes over the first officers of the pairs, not over the officers whose ids are
    // the slots' numbers.
    CGame& game = world.Game();
    game.officerList.Clear();
    for (const int id : {W::kXun, 1, W::kDian}) (void)game.officerList.Add(static_cast<std::uint16_t>(id));
    int found = -1;
    ASSERT_TRUE(FindOfficerOutsidePlayerSlots(&found));
    EXPECT_EQ(found, 1);
    game.officerList.Clear();
    (void)game.officerList.Add(W::kXun);
    EXPECT_FALSE(FindOfficerOutsidePlayerSlots(&found));
    for (const int kind : {3, 10}) EXPECT_EQ(GetNinmuWorkKind(kind), -1);
    EXPECT_EQ(GetNinmuWorkKind(11), 4);
    EXPECT_EQ(GetNinmuWorkKind(12), 3);
}

// The guidance option of the settings: off, the line is neither drawn nor worked out, and it is
// worked out again on the first draw after the option is back on.
TEST_F(GuidanceTest, TheGuidanceOptionOffDrawsNothingAndMarksTheTextForTheNextDraw) {
    world.SetPlayer(W::kZhang);
    std::uint8_t& option = GetEnvironment().playConfig[CEnvironment::kGuidanceShown];
    const std::uint8_t saved = option;
    ASSERT_NE(saved, 0) << "the option is on by default";
    CMainLineNaviWinBase navi;
    navi.SetVisible(true);
    navi.dirty = false;
    std::strcpy(navi.text, "kept");
    Prim2DContext context;
    Prim2DContext* const savedContext = g_Prim2DContext;
    g_Prim2DContext = &context;
    option = 0;
    navi.Draw();
    EXPECT_TRUE(navi.dirty);
    EXPECT_STREQ(navi.text, "kept");
    EXPECT_EQ(context.RangeCount(), 0) << "nothing drawn";
    option = 1;
    navi.Draw();
    EXPECT_FALSE(navi.dirty);
    EXPECT_STRNE(navi.text, "kept");
    EXPECT_GT(context.RangeCount(), 0) << "the plate is drawn";
    g_Prim2DContext = savedContext;
    option = saved;
}

// A neighbour counts as a stronger hostile one when it holds more troops than the city, is of
// another force and has neither alliance nor truce with it; one more soldier than the city is
// enough, as many is not.
TEST_F(GuidanceTest, AStrongerHostileNeighbourHoldsMoreTroopsAndNoAgreement) {
    CCity& own = world.City(W::kXuchang);
    CCity& other = world.City(W::kXinye);
    own.neighbourCityId.fill(0xFF);
    own.neighbourCityId[0] = static_cast<std::uint8_t>(W::kXinye);
    const std::vector<CCity*> cities = {&own};
    const auto level = [&](int more) {
        other.heiJinkou += GetCityTotalTroops(&own, true) - GetCityTotalTroops(&other, true) + more;
    };
    struct Case {
        const char* name;
        int more;
        int alliance;
        int truce;
        bool stronger;
    };
    const Case cases[] = {
        {"as many", 0, 0, 0, false},
        {"one more", 1, 0, 0, true},
        {"one more, allied", 1, 10, 0, false},
        {"one more, in truce", 1, 0, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.SetAgreement(W::kWei, W::kShu, c.alliance, c.truce);
        level(c.more);
        EXPECT_EQ(HasStrongerHostileNeighbour(cities), c.stronger);
    }
    world.SetAgreement(W::kWei, W::kShu, 0, 0);
    // A neighbour of the city's own force never counts.
    own.neighbourCityId[0] = static_cast<std::uint8_t>(W::kChenliu);
    CCity& friendly = world.City(W::kChenliu);
    friendly.heiJinkou += GetCityTotalTroops(&own, true) - GetCityTotalTroops(&friendly, true) + 100;
    EXPECT_FALSE(HasStrongerHostileNeighbour(cities));
    // The city posts 9 to 12 hold a city post; 8 and 13 do not.
    std::vector<CBushou*> officers = {&world.Officer(W::kGuan)};
    for (const auto& [post, holds] : std::initializer_list<std::pair<int, bool>>{{8, false}, {9, true}, {12, true}, {13, false}}) {
        world.Officer(W::kGuan).post = static_cast<std::uint8_t>(post);
        EXPECT_EQ(ListHasCityPostOfficer(officers), holds) << post;
    }
}

// From zoom level 5 on the line is not drawn, though its text is still worked out first; at level 4
// it is drawn.
TEST_F(GuidanceTest, FromZoomFiveTheLineIsNotDrawnButItsTextIsWorkedOut) {
    world.SetPlayer(W::kZhang);
    CCameraCtrl& camera = GetStage().cameraCtrl;
    const double saved = camera.distance;
    Prim2DContext context;
    Prim2DContext* const savedContext = g_Prim2DContext;
    g_Prim2DContext = &context;
    for (const int level : {4, 5, 6}) {
        SCOPED_TRACE(level);
        camera.distance = level < 6 ? GetZoomLevelDistance(level) : GetZoomLevelDistance(5) * 4.0;
        ASSERT_EQ(camera.ZoomLevel(), level);
        CMainLineNaviWinBase navi;
        navi.SetVisible(true);
        std::strcpy(navi.text, "kept");
        context.EmptyDrawList();
        navi.Draw();
        EXPECT_FALSE(navi.dirty);
        EXPECT_STRNE(navi.text, "kept") << "worked out before the zoom test";
        EXPECT_EQ(context.RangeCount() > 0, level < 5);
    }
    g_Prim2DContext = savedContext;
    camera.distance = saved;
}

// In a hero-story scenario the line shows the task line the story events wrote last (story text
// B) without its first line feed, and keeps working it out while that is empty.
TEST_F(GuidanceTest, AHeroStoryTaskShowsItsSecondLineAndRetriesWhileEmpty) {
    world.SetPlayer(W::kZhang);
    GameStateBlock& state = world.Game().state;
    state.scenarioNo = kFirstHeroScenario;
    const auto write = [&state](int which, const char* text) {
        const std::span<std::uint8_t> to = StoryText(state, which);
        std::fill(to.begin(), to.end(), std::uint8_t{0});
        std::memcpy(to.data(), text, std::strlen(text));
    };
    write(0, "the first task");
    write(1, "");
    CMainLineNaviWinBase navi;
    navi.SetVisible(true);
    navi.retry = true;
    ASSERT_TRUE(UpdateMainLineNavi(navi));
    EXPECT_STREQ(navi.text, "");
    EXPECT_TRUE(navi.retry) << "an empty task keeps the retry";
    write(1, "go to\nthe pass\nat dawn");
    ASSERT_TRUE(UpdateMainLineNavi(navi));
    EXPECT_STREQ(navi.text, "go tothe pass\nat dawn");
    EXPECT_FALSE(navi.retry);
    EXPECT_FALSE(navi.pulse) << "the task text does not pulse";
    state.scenarioNo = 0xFF;
}

}  // namespace
}  // namespace zorel::test
