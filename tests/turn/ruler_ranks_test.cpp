// The month step of the rulers' court ranks.
#include "turn/ruler_ranks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "data/game.h"
#include "events/story/event_manager.h"
#include "tests/support/record_list_player.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/turn/forces_world.h"
#include "turn/history_figures.h"
#include "turn/officer_upkeep.h"
#include "ui/system/message_win.h"

namespace ruler_ranks_test {

using zorel::test::AddRuledForce;
using zorel::test::HistoryText;
using zorel::test::RulesMessageTest;
using zorel::test::ScopedKingdomListPlayer;
using zorel::test::World;

// Runs the monthly promotion of rulers over a small rank ladder and checks the rank given, the
// force's state title, the messages, the history text and the scenes started. Setup adds two ruled
// forces to the standard world and writes the ladder. A test then places rulers on it with Ruler()
// and calls Run(), which takes the snapshot of ranks before the step, and reads the results from
// the world's records and two logs. A ruler who rises keeps his new rank, so a test that runs the
// step again must place him again first.
constexpr int kNoRank = 255;
constexpr int kWu = 2;
constexpr int kSun = 50;
constexpr int kYan = 3;
constexpr int kMa = 51;
constexpr int kSovereign = World::kWander;
constexpr int kSeal = 214;

// The rank scenes started since the last reset, oldest first.
std::vector<SStartedCommandScript>& EventSceneRuns() {
    // The list lives across calls because taking the started scripts hands over just those since
    // the last take. With a local list, a second look at the same run, such as Scenes() followed
    // by a check of the slots, would find nothing.
    static std::vector<SStartedCommandScript> runs;
    for (const SStartedCommandScript& r : TakeStartedCommandScripts()) runs.push_back(r);
    return runs;
}
void ResetEventScenes() {
    ResetEventManager();
    // The call first moves scripts still waiting into the list and then clears it, so a scene from
    // an earlier run can't turn up later as index 0.
    EventSceneRuns().clear();
}

class RulerRanksTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        // The text names its own id, so an expected "m10392" in a log shows which message was
        // chosen, whatever the game's real wording.
        for (std::uint32_t id = 10387; id <= 10401; ++id) messages[id] = "m" + std::to_string(id);
        LoadMessages(messages);
        AddRuledForce(world, kWu, 5, 6, kSun);
        AddRuledForce(world, kYan, 6, 7, kMa);
        // 0xFFFF means there is no sovereign. The tests that need one set the id themselves,
        // because his presence changes the conditions for the top rank.
        world.Game().state.specialOfficerId = 0xFFFF;
        // Levels and thresholds: 69 (3), 56 (4), 10 and 11 (5), 12 (6), 15 (8), 20 (9), the two
        // before the top (9) and the top (10).
        Rank(69, 3, 0);
        Rank(56, 4, 0);
        // Ranks 10 and 11 share level 5 and the threshold 1000, which gives two candidates for one
        // climb. The tests of held ranks depend on this pair.
        Rank(10, 5, 1000, 1);
        Rank(11, 5, 1000, 2);
        Rank(12, 6, 2000);
        Rank(15, 8, 2500);
        Rank(20, 9, 3000);
        // Ranks 2 and 1 have level 9 like rank 20, so the level alone can't tell them apart. The
        // step has to treat them by id, as the cases for 15, 20 and 2 show.
        Rank(2, 9, 4000);
        Rank(1, 9, 5000);
        Rank(0, 10, 6000);
        ResetEventScenes();
        ResetHistoryFigures();
        world.SetDay(400);
    }
    void TearDown() override {
        // The battle test leaves sceneMode at 2. It goes back to 0 first, so that the resets and
        // the base teardown run outside a battle.
        world.Game().state.sceneMode = 0;
        ResetEventScenes();
        ResetHistoryFigures();
        RulesMessageTest::TearDown();
    }
    // Overwrites one row of the world's rank table. The threshold is the influence a ruler needs
    // to be given this rank, and reaching it exactly is enough.
    void Rank(int id, int level, int threshold, int kind = 3) {
        CRank& r = world.Game().ranks[static_cast<std::size_t>(id)];
        r.id = static_cast<std::uint8_t>(id);
        r.rankLevel2 = static_cast<std::uint8_t>(level);
        r.valueB = static_cast<std::uint16_t>(threshold);
        r.rankKind = static_cast<std::uint8_t>(kind);
        r.valueA = 100;
        r.rankLevel = 2;
    }
    // The ruler's rank and the renown that, with his one city (500), gives the influence.
    void Ruler(int officer, int rank, int influence) {
        CBushou& o = world.Officer(officer);
        o.rankId = static_cast<std::uint8_t>(rank);
        const int renown = std::max(0, influence - 500);
        // The renown is split so that the first part holds at most 5000. An influence of 6000
        // leaves 5500 after the city's 500, stored as 5000 and 500. An influence below 500 can't
        // be expressed: 0 gives no renown, but the city still counts.
        o.repute = {static_cast<std::int16_t>(std::min(renown, 5000)), static_cast<std::int16_t>(std::max(0, renown - 5000)), 0};
        o.reputeCode = {0, 0, 0};
    }
    // The month's step as the month driver runs it: the snapshot first.
    std::vector<std::string> Run() {
        // The step skips a ruler whose rank differs from the snapshot, and it clears the snapshot
        // when it ends, so a new one is needed before each run.
        SnapshotBushouRanks();
        (void)TakeMessageLog();
        ProcessRulerRanks();
        return TakeMessageLog();
    }
    int RankOf(int officer) { return world.Officer(officer).rankId; }
    std::vector<int> Scenes() {
        std::vector<int> out;
        for (const SStartedCommandScript& r : EventSceneRuns()) out.push_back(r.number);
        return out;
    }
};

TEST_F(RulerRanksTest, TheFirstRuleThatAppliesGivesTheRank) {
    struct Case {
        const char* what;
        int rank;
        bool flagged;
        int soldiers;
        int influence;
        int expected;
    };
    // The numbers sit on both sides of the limits: 100000 soldiers lift rank 69 and 99999 don't,
    // 4000 gives rank 2 and 3999 doesn't. In the case of rank 15 the influence of 9000 would also
    // meet the thresholds of ranks 2 and 1, so the result 20 shows that these two are left out of
    // the ordinary climb.
    const Case cases[] = {
        {"no rank and a flagged city", kNoRank, true, 0, 9000, 69},
        {"no rank, no flag: nothing else", kNoRank, false, 200000, 9000, kNoRank},
        {"a strong force of rank 69", 69, false, 100000, 0, 56},
        {"rank 69 short of troops", 69, false, 99999, 9000, 69},
        {"56 to the next level", 56, false, 0, 1500, 10},
        {"the next level needs the threshold", 56, false, 0, 900, 56},
        {"level 8 to level 9 is never 1 or 2", 15, false, 0, 9000, 20},
        {"level 9 to rank 2", 20, false, 0, 4000, 2},
        {"level 9 short of rank 2's threshold", 20, false, 0, 3999, 20},
        {"rank 2 to rank 1", 2, false, 0, 5000, 1},
        {"rank 2 never straight to the top", 2, false, 0, 4999, 2},
        {"rank 1 to the top", 1, false, 0, 6000, 0},
        {"a flagged city counts only below rank 69's level", 10, true, 0, 9000, 12},
    };
    for (const Case& c : cases) {
        world.City(6).specialFlag = c.flagged ? 1 : 0;
        world.City(6).heiJinkou = c.soldiers;
        Ruler(kSun, c.rank, c.influence);
        // A promotion to the top rank gives the force another title. Resetting it keeps one case
        // from shaping the next.
        world.Force(kWu).titleCode = 0;
        (void)Run();
        EXPECT_EQ(RankOf(kSun), c.expected) << c.what;
    }
}

TEST_F(RulerRanksTest, HeldRanksAreSkippedUnlessEveryCandidateIsHeld) {
    Ruler(kSun, 56, 1500);
    // Cao holds rank 10 and stays there: with no renown he has 500 influence, short of the 2000
    // that rank 12 asks for. Sun's climb from 56 therefore finds 10 taken and gets 11.
    Ruler(World::kCao, 10, 0);
    (void)Run();
    EXPECT_EQ(RankOf(kSun), 11);
    Ruler(kSun, 56, 1500);
    // Now both ranks of level 5 are held, by Cao and Liu. The step then falls back to the first
    // candidate, 10, instead of leaving Sun at 56.
    Ruler(World::kLiu, 11, 0);
    Ruler(World::kCao, 10, 0);
    (void)Run();
    EXPECT_EQ(RankOf(kSun), 10) << "two rulers may share a rank";
    // Ranks granted in this run count as held for the forces after: Cao and Sun both climb from 56.
    Ruler(World::kCao, 56, 1500);
    // Liu gives up rank 11 so that it is free again. Without a flagged city he gets no new rank in
    // the run.
    Ruler(World::kLiu, kNoRank, 0);
    Ruler(kSun, 56, 1500);
    (void)Run();
    EXPECT_EQ(RankOf(World::kCao), 10);
    EXPECT_EQ(RankOf(kSun), 11);
}

TEST_F(RulerRanksTest, ARulerChangedThisMonthWaitsAndThePreviousRanksAreClearedAfter) {
    Ruler(kSun, 56, 1500);
    // Run() can't be used here, because the change of rank has to fall between the snapshot and
    // the step. The snapshot holds 56 while the officer already has 12.
    SnapshotBushouRanks();
    world.Officer(kSun).rankId = 12;  // raised by an earlier step this month
    // This renown is above the highest threshold in the ladder, 6000, so a lack of influence can't
    // be what keeps him at 12.
    world.Officer(kSun).repute[0] = 9000;
    ProcessRulerRanks();
    EXPECT_EQ(RankOf(kSun), 12);
    for (const CBushou& o : world.Game().bushous) EXPECT_EQ(o.lastRankId, kNoRank);
}

TEST_F(RulerRanksTest, TheTopRankUnderASovereignNeedsTheSeal) {
    world.Game().state.specialOfficerId = kSovereign;
    CItem& seal = world.Game().items[kSeal];
    seal.id = kSeal;
    struct Case {
        const char* what;
        int sealCity, sealOwner;
        int title;
        bool loyal;
        int expected;
    };
    // A sealCity of 0xFF or a sealOwner of 0xFFFF means none. Cases one to four vary where the
    // seal is; the last two leave it in Sun's own city, so that his title or his loyalty alone
    // blocks the promotion.
    const Case cases[] = {
        {"no seal", 0xFF, 0xFFFF, 0, false, 1},
        {"the seal in his city", 6, 0xFFFF, 0, false, 0},
        {"the seal in another force's city", World::kXinye, 0xFFFF, 0, false, 1},
        {"the seal in his hands", 0xFF, kSun, 0, false, 0},
        {"the sovereign's own state", 6, 0xFFFF, 36, false, 1},
        {"a ruler loyal to the sovereign", 6, 0xFFFF, 0, true, 1},
    };
    for (const Case& c : cases) {
        // A successful case removes the sovereign by setting the id to 0xFFFF, so he has to be put
        // back before the next one.
        world.Game().state.specialOfficerId = kSovereign;
        seal.holderPlace = static_cast<std::uint8_t>(c.sealCity);
        seal.ownerId = static_cast<std::uint16_t>(c.sealOwner);
        world.Force(kWu).titleCode = static_cast<std::uint8_t>(c.title);
        SHistoryFigures figures;
        if (c.loyal) figures.loyalToSovereign = {kSun, kSun};
        SetHistoryFigures(figures);
        // 6000 is exactly the top rank's threshold, so a result of 1 comes from the conditions
        // about the sovereign and not from the influence.
        Ruler(kSun, 1, 6000);
        (void)Run();
        EXPECT_EQ(RankOf(kSun), c.expected) << c.what;
        EXPECT_EQ(world.Game().state.specialOfficerId, c.expected == 0 ? 0xFFFF : kSovereign) << c.what;
    }
}

TEST_F(RulerRanksTest, WithoutASovereignTheTopRankNeedsAtMostTwoAtTheTop) {
    Ruler(World::kCao, 0, 0);
    Ruler(World::kLiu, 0, 0);
    Ruler(kSun, 1, 6000);
    // Two rulers are at the top when the run starts, which still allows a promotion. Sun and Ma
    // both rise, making four, because Sun's promotion isn't added to the count used for Ma.
    Ruler(kMa, 1, 6000);
    (void)Run();
    EXPECT_EQ(RankOf(kSun), 0);
    EXPECT_EQ(RankOf(kMa), 0) << "the count of the month's start holds for the whole run";
    Ruler(kSun, 1, 6000);
    // Cao and Liu are still at the top from the first run. Ma makes three, so Sun stays at rank 1
    // although his influence suffices.
    Ruler(kMa, 0, 0);
    (void)Run();
    EXPECT_EQ(RankOf(kSun), 1) << "three at the top already";
}

TEST_F(RulerRanksTest, TheTopRankGivesAStateTitleTheScenesTheHistoryAndTheAnnouncement) {
    for (int f : {World::kWei, World::kShu, kYan}) world.Force(f).titleCode = static_cast<std::uint8_t>(f + 1);
    // 50 lies outside the titles 0 to 34 that can be drawn, so finding a number from that range
    // afterwards proves that the title was replaced.
    world.Force(kWu).titleCode = 50;
    world.Force(kWu).scenarioTitleCode = 2;  // carried by Shu: a free one is drawn
    Ruler(kSun, 1, 6000);
    world.Officer(World::kCao).gauge = 20;
    EXPECT_EQ(Run(), (std::vector<std::string>{"Message m10392", "Close"}));
    const int title = world.Force(kWu).titleCode;
    EXPECT_TRUE(title == 0 || (title >= 5 && title <= 34)) << title;
    EXPECT_EQ(HistoryText(world.Game()), "m10390");
    EXPECT_EQ(Scenes(), (std::vector<int>{167}));
    // Ruler() set this part of the renown to 0, so the 1000 comes from the promotion itself.
    EXPECT_EQ(world.Officer(kSun).repute[2], 1000);
    EXPECT_EQ(world.Officer(kSun).gauge, 100);
    EXPECT_EQ(world.Officer(World::kCao).gauge, 20) << "only the promoted force's officers";
    // With its own title free the force takes it.
    world.Force(kYan).scenarioTitleCode = 30;
    Ruler(kMa, 1, 6000);
    (void)Run();
    EXPECT_EQ(world.Force(kYan).titleCode, 30);
}

TEST_F(RulerRanksTest, WithNoTitleFreeTheForceKeepsItsOwn) {
    // The 35 added forces take the titles 0 to 34 one by one; for t = 34 that is force 44 with
    // ruler 134. Nothing is left to draw, yet the rank is still granted.
    for (int t = 0; t <= 34; ++t) {
        const int f = 10 + t;
        AddRuledForce(world, f, 10 + t, 20 + t, 100 + t);
        world.Force(f).titleCode = static_cast<std::uint8_t>(t);
    }
    world.Force(kWu).titleCode = 40;
    Ruler(kSun, 1, 6000);
    (void)Run();
    EXPECT_EQ(RankOf(kSun), 0);
    EXPECT_EQ(world.Force(kWu).titleCode, 40);
}

TEST_F(RulerRanksTest, ThePlayerWhoLeavesTheTitleListKeepsHisForcesTitle) {
    world.SetPlayer(kSun);
    world.Force(kWu).titleCode = 40;
    Ruler(kSun, 1, 6000);
    ScopedKingdomListPlayer player;
    player.Choose({-1});
    (void)Run();
    // The list must have been opened once. Otherwise the unchanged title would prove nothing about
    // leaving it without a choice.
    ASSERT_EQ(player.runs.size(), 1u);
    EXPECT_EQ(world.Force(kWu).titleCode, 40) << "no choice stores nothing";
}

TEST_F(RulerRanksTest, ThePlayersRulerChoosesHisTitleAndSeesHisScenes) {
    world.SetPlayer(kSun);
    Ruler(kSun, 1, 6000);
    {
        ScopedKingdomListPlayer player;
        // The choice is a row counted from 0, not a title. The rows begin with title 1, so row 1
        // is title 2, which the force carries afterwards.
        player.Choose({1});
        EXPECT_EQ(Run(), (std::vector<std::string>{"Message m10389", "Close", "Message m10392", "Close"}));
        ASSERT_EQ(player.runs.size(), 1u);
        EXPECT_EQ(player.runs[0].shown.front(), 1) << "title 0 carried by every force";
        EXPECT_EQ(player.runs[0].mode, kIchiranModeSingle);
        EXPECT_EQ(player.runs[0].columns, (std::vector<int>{1, 3}));
    }
    EXPECT_EQ(world.Force(kWu).titleCode, 2);
    // Declined: the force keeps its title. A promotion below the top shows the player's scene.
    ResetEventScenes();
    // Going from rank 2 to rank 1 opens no title list; there is one message and scene 162. The
    // climb from 56 further down has its own message and scene, 10398 and 163.
    Ruler(kSun, 2, 5000);
    EXPECT_EQ(Run(), (std::vector<std::string>{"Message m10397", "Close"}));
    EXPECT_EQ(Scenes(), (std::vector<int>{162}));
    EXPECT_EQ(EventSceneRuns()[0].slots[0], kSun);
    EXPECT_EQ(EventSceneRuns()[0].slots[1], 970) << "nobody else serves in his city";
    ResetEventScenes();
    Ruler(kSun, 56, 1500);
    EXPECT_EQ(Run(), (std::vector<std::string>{"Message m10398", "Close"}));
    EXPECT_EQ(HistoryText(world.Game()), "m10388");
    EXPECT_EQ(Scenes(), (std::vector<int>{163}));
}

TEST_F(RulerRanksTest, InABattleThePlayersForceWaitsAndTheTopRankComesWithoutItsScene) {
    world.Game().state.sceneMode = 2;
    world.SetPlayer(World::kCao);
    // Cao would rise to rank 10 with this influence outside a battle, so his unchanged 56 shows
    // that the player's force was passed over.
    Ruler(World::kCao, 56, 1500);
    Ruler(kSun, 1, 6000);
    EXPECT_EQ(Run(), (std::vector<std::string>{"Message m10392", "Close"}));
    EXPECT_EQ(RankOf(World::kCao), 56);
    EXPECT_EQ(RankOf(kSun), 0);
    EXPECT_TRUE(Scenes().empty());
    EXPECT_EQ(HistoryText(world.Game()), "m10390");
}

TEST_F(RulerRanksTest, SettingTheSovereignAsideHasItsOwnScenes) {
    world.Game().state.specialOfficerId = kSovereign;
    world.Game().items[kSeal].holderPlace = 6;
    struct Case {
        int valuation;
        int second;
    };
    for (const Case c : {Case{1, 164}, Case{3, 165}}) {
        world.Game().state.specialOfficerId = kSovereign;
        ResetEventScenes();
        Ruler(kSun, 1, 6000);
        // This must follow Ruler(), which sets the reputation codes to 0. The code selects the
        // second scene: 1 leads to 164 and 3 to 165.
        world.Officer(kSun).reputeCode[0] = static_cast<std::uint8_t>(c.valuation);
        EXPECT_EQ(Run(), (std::vector<std::string>{"Message m10393", "Close"}));
        EXPECT_EQ(Scenes(), (std::vector<int>{62, c.second}));
        // The scene still receives the sovereign's id, although the promotion removes him from the
        // game state.
        EXPECT_EQ(EventSceneRuns()[0].slots[3], kSovereign);
        EXPECT_EQ(HistoryText(world.Game()), "m10391");
    }
}

TEST_F(RulerRanksTest, TheSupremeScenesSpeakersAndTheRivalLine) {
    // Wei's Cao takes the top rank: Xun (first key retainer) speaks first, then the officer of the
    // highest rank class, Li with his merit.
    world.Officer(World::kLi).merit = 20000;
    Ruler(World::kCao, 1, 6000);
    Ruler(World::kLiu, 0, 0);
    (void)Run();
    ASSERT_EQ(EventSceneRuns().size(), 1u);
    EXPECT_EQ(EventSceneRuns()[0].slots, (std::array<int, 10>{World::kCao, World::kXun, World::kLi, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(Scenes(), (std::vector<int>{167})) << "Liu is at the top, but Cao is of no old house";
    // Of an old house, with a ruler of another line at the top already: the rival scene.
    ResetEventScenes();
    SHistoryFigures figures;
    // The entries of -2 are fillers that match nobody, so Cao is the one ruler of an old house
    // here.
    figures.oldLineHouses = {World::kCao, -2, -2, -2};
    figures.oldLineForces = {-2, -2, -2, -2};  // Shu counts as another line
    SetHistoryFigures(figures);
    Ruler(World::kCao, 1, 6000);
    // The first run gave Wei a title from the list. It is set to one outside 0 to 34 again before
    // Cao rises a second time.
    world.Force(World::kWei).titleCode = 40;
    (void)Run();
    EXPECT_EQ(Scenes(), (std::vector<int>{166}));
}

}  // namespace ruler_ranks_test
