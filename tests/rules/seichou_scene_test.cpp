// The government office's background and music, the announcements of rank changes, and the
// automatic rank assignment that announces the player's own choice.
#include "rules/seichou_scene.h"

#include <gtest/gtest.h>

#include "battle/war_mode.h"
#include "data/environment.h"
#include "rules/kanshaku_auto.h"
#include "tests/rules/officer_life_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using Log = std::vector<std::string>;

// Office scenes and rank announcements run here with message texts that print nothing but their
// arguments, so a case can compare whole log lines. KanshakuTest derives from this fixture because
// granting a rank to the player's officer leaves the same kind of history entry.
class SeichouTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        SetOfficeMusic(0xFFFF);
        // KanshakuTest hands ranks over as record pointers and reads the result by rank number, so
        // each record has to carry its own index as its id.
        for (std::size_t n = 0; n < CRank::kCount; ++n) world.Game().ranks[n].id = static_cast<std::uint8_t>(n);
        std::map<int, std::string> formats;
        // The s0 argument prints as nothing in these cases, which is why expected lines such as
        // "Speaker 10 11452 10 11 " end in a space.
        for (int id = 11452; id <= 11472; ++id) formats[id] = "o0 o1 s0";
        for (int id : {10395, 10396, 10400}) formats[id] = "i0 i1";
        Load(formats);
    }
    void TearDown() override {
        // The setting lives in the environment, not in the test world, so rebuilding the scenario
        // would not undo it.
        SetOfficeMusic(0xFFFF);
        OfficerLifeTest::TearDown();
    }
    // The settings' music list gives the office's situation (33) the track (0xFFFF: its own).
    static void SetOfficeMusic(int track) {
        auto& config = GetEnvironment().playConfig;
        // An entry takes two bytes, low byte first, so situation 33 starts 66 bytes into the list.
        // A track of 200 is stored as C8 00, and -1 becomes FF FF, the same bytes as 0xFFFF.
        const std::size_t at = CEnvironment::kTrackList + 2 * 33;
        config[at] = static_cast<std::uint8_t>(track & 0xFF);
        config[at + 1] = static_cast<std::uint8_t>((track >> 8) & 0xFF);
    }
    // Returns the record itself, so a case can go on to set further fields, as with valueA below.
    CRank& Rank(int id, int kind, int grade) {
        CRank& r = world.Game().ranks[static_cast<std::size_t>(id)];
        r.rankKind = static_cast<std::uint8_t>(kind);
        r.rankLevel2 = static_cast<std::uint8_t>(grade);
        return r;
    }
};

TEST_F(SeichouTest, OfficeBackgroundByResidentsAndThePlayersStanding) {
    struct Row {
        const char* what;
        int player;
        int city;
        std::function<void(TestWorld&)> setup;
        int background;
    };
    // Rows that share a city show which rule wins. Cao resides in Xuchang throughout, yet giving
    // Xun rank 0 turns 2 into 1 for a visitor and 29 into 28 for Cao himself. In the two council
    // rows only the order of the letter's officers differs: listed second, Cao gets the visitor's
    // 2; listed first, he keeps 29.
    const std::vector<Row> rows = {
        {"no player's officer", -1, W::kXuchang, [](TestWorld&) {}, 3},
        {"no governor", W::kXun, W::kXinye, [](TestWorld& w) { w.City(W::kXinye).taishuId = -1; }, 3},
        {"a ruler resides", W::kGuan, W::kXuchang, [](TestWorld&) {}, 2},
        {"rank 0 resides", W::kGuan, W::kXuchang, [](TestWorld& w) { w.Officer(W::kXun).rankId = 0; }, 1},
        {"neither", W::kGuan, W::kChenliu, [](TestWorld&) {}, 3},
        {"the ruler in his own capital", W::kCao, W::kXuchang, [](TestWorld&) {}, 29},
        {"and with rank 0 there", W::kCao, W::kXuchang, [](TestWorld& w) { w.Officer(W::kXun).rankId = 0; }, 28},
        {"a governor of his own city", W::kCaoRen, W::kChenliu, [](TestWorld&) {}, 30},
        {"a plain officer of the force", W::kLi, W::kChenliu, [](TestWorld&) {}, 3},
        {"the ruler as a council guest", W::kCao, W::kXuchang,
         [](TestWorld& w) { w.GiveLetter(540, 40, {W::kXun, W::kCao}).targetWord[0] = W::kXuchang; }, 2},
        {"the council's own lead is no guest", W::kCao, W::kXuchang,
         [](TestWorld& w) { w.GiveLetter(540, 40, {W::kCao, W::kXun}).targetWord[0] = W::kXuchang; }, 29},
    };
    for (const Row& row : rows) {
        // A new world for each row keeps one row's governor, rank or letter out of the next. The
        // player is set before the row's own setup runs.
        TestWorld fresh;
        fresh.BuildStandardScenario();
        fresh.SetPlayer(row.player);
        row.setup(fresh);
        EXPECT_EQ(GetSeichouBackgroundId(row.city), row.background) << row.what;
    }
    world.BuildStandardScenario();
    // City ids end at 59, so 60 is the first invalid one and yields -1 instead of a background.
    EXPECT_EQ(GetSeichouBackgroundId(60), -1);
}

TEST_F(SeichouTest, OfficeMusicFallsBackToTrack33) {
    world.SetPlayer(W::kCao);
    // This world has no music manager, so no setting names a track that exists.
    const std::vector<std::pair<int, std::string>> rows = {{5, "Bgm 33"}, {200, "Bgm 33"}, {-1, "Bgm 33"}, {7, "Bgm 33"}};
    for (const auto& [setting, played] : rows) {
        SetOfficeMusic(setting);
        (void)TakeSoundLog();
        ShowSeichouBackground(W::kXuchang);
        const Log log = TakeSoundLog();
        // The size is asserted first because front() and back() need a log that is not empty.
        ASSERT_EQ(log.size(), 11u);
        EXPECT_EQ(log.front(), "StopSeCategory 0 0 0");
        EXPECT_EQ(log.back(), played) << setting;
    }
    const CStillBgWinMgr* stills = GetStillBgWinMgr();
    // Nothing pops the office between calls, so four settings leave four entries on the stack.
    ASSERT_EQ(stills->stack.size(), rows.size()) << "each call pushes the office";
    EXPECT_EQ(stills->stack.back().id, 29) << "his own capital's office";
}

TEST_F(SeichouTest, AFirstGrantFarAwayComesByTheMessenger) {
    // Rank 5 is given kind 1 and grade 2. Dian holds no rank yet, so the call below passes -1 as
    // the old one.
    Rank(5, 1, 2).valueA = 25000;
    world.Game().ranks[5].rankLevel = 12;
    ShowRankChangeMessages(W::kCao, W::kDian, -1, 5);
    // Officer 971 speaks in place of Cao (10) and is also the one named in the texts, while the
    // history entry checked at the end still names 10 as the giver.
    EXPECT_EQ(TakeMessageLog(), (Log{"Speaker 971 11462 971 13 ", "Speaker 13 11463 13 971 ", "Close",
                                     "Wait 10395 20000 10"}));
    EXPECT_EQ(TakeStillWatch(), (Log{"still 21 x3", "still 36 x1"}))
        << "the lines far away, the summary over its picture";
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground()) << "both popped";
    EXPECT_EQ(GetJingleLog(), (Log{"Jingle 18", "StopJingle"}));
    const Log sound = TakeSoundLog();
    EXPECT_EQ(sound.front(), "Voice 119 13 971");
    EXPECT_EQ(sound.back(), "StopBgm 1000");
    // 255 is the byte form of "no rank": the announcement leaves the officer's record untouched.
    EXPECT_EQ(world.Officer(W::kDian).rankId, 255) << "the caller stores the rank";
    EXPECT_EQ(History(), (Log{"11471 10 13 "}));
}

TEST_F(SeichouTest, RankChangeCases) {
    // Ranks 3 and 4 share grade 4 and rank 6 has grade 2, so the rows below cover losing a rank,
    // moving to a lower grade and changing within a grade.
    Rank(3, 0, 4);
    Rank(4, 0, 4);
    Rank(6, 0, 2);
    world.SetPlayer(W::kXun);  // with his ruler in Xuchang
    struct Row {
        int oldRank;
        int newRank;
        Log messages;
        std::string voice;
        std::string history;
    };
    // With ruler and officer in one city, Cao (10) speaks for himself and no messenger appears.
    // Each case has its own pair of lines and its own history entry, and only the change within a
    // grade is voiced.
    const std::vector<Row> rows = {
        {3, -1, {"Speaker 10 11452 10 11 ", "Speaker 11 11453 11 10 ", "Close"}, "", "11469 10 11 "},
        {3, 6, {"Speaker 10 11456 10 11 ", "Speaker 11 11457 11 10 ", "Close"}, "", "11470 10 11 "},
        {3, 4, {"Speaker 10 11465 10 11 ", "Speaker 11 11466 11 10 ", "Close"}, "Voice 117 11 10", "11472 10 11 "},
    };
    for (const Row& row : rows) {
        ShowRankChangeMessages(W::kCao, W::kXun, row.oldRank, row.newRank);
        EXPECT_EQ(TakeMessageLog(), row.messages) << row.history;
        const Log sound = TakeSoundLog();
        // An empty voice stands for a sound log without entries.
        EXPECT_EQ(sound.empty() ? "" : sound.front(), row.voice);
        EXPECT_EQ(History().back(), row.history);
    }
    // Nothing for equal ranks or two nones, bad ids, or during a running battle.
    const std::size_t entries = History().size();
    ShowRankChangeMessages(W::kCao, W::kXun, 4, 4);
    ShowRankChangeMessages(W::kCao, W::kXun, -1, 90);
    // Officer ids end at 1299, so 1300 is the first that is refused.
    ShowRankChangeMessages(1300, W::kXun, -1, 4);
    // The battle exists only around the last call. That call passes a valid officer and a real new
    // rank, so the running state alone accounts for its silence.
    CreateWarMode();
    GetWarMode()->state = kWarStateRun;
    ShowRankChangeMessages(W::kCao, W::kXun, -1, 4);
    DestroyWarMode();
    // The log was last emptied inside the loop, so this one check covers all four calls.
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_EQ(History().size(), entries);
}

// Ranks 10 to 12 have kinds 1 to 3, and each kind has an officer whose raised abilities fit it: Li
// for 1, Cao Ren for 2, Xiahou for 3. Ranks 13 and 14 are of kind 0 and differ in grade.
class KanshakuTest : public SeichouTest {
protected:
    void SetUp() override {
        SeichouTest::SetUp();
        Rank(10, 1, 1);
        Rank(11, 2, 1);
        Rank(12, 3, 1);
        Rank(13, 0, 10);
        Rank(14, 0, 2);
        world.Officer(W::kLi).ability[0] = 80;
        world.Officer(W::kCaoRen).ability[2] = 80;
        world.Officer(W::kCaoRen).ability[3] = 80;
        world.Officer(W::kXiahou).ability.fill(80);
        // The table maps a rank number to an officer id. Zero is a valid officer id, so free
        // entries must be marked with -1.
        table.fill(-1);
    }
    // Keeps the order given, as does Officers below; the order of candidates decides who is served
    // first when free ranks are filled.
    std::vector<CRank*> Ranks(std::initializer_list<int> ids) {
        std::vector<CRank*> out;
        for (int id : ids) out.push_back(&world.Game().ranks[static_cast<std::size_t>(id)]);
        return out;
    }
    std::vector<CBushou*> Officers(std::initializer_list<int> ids) {
        std::vector<CBushou*> out;
        for (int id : ids) out.push_back(Rec(id));
        return out;
    }
    int At(int rank) const { return table[static_cast<std::size_t>(rank)]; }
    KanshakuAssignment table{};
};

TEST_F(KanshakuTest, FreshAssignmentMeetsEachRanksKind) {
    // Dian heads the candidates but ends without a rank, since in a fresh assignment the abilities
    // count before the order.
    AssignKanshakuRanksAuto(table, W::kCao, Ranks({10, 11, 12, 13}),
                            Officers({W::kDian, W::kLi, W::kCaoRen, W::kXiahou}), true);
    EXPECT_EQ(At(10), W::kLi);
    EXPECT_EQ(At(11), W::kCaoRen);
    EXPECT_EQ(At(12), W::kXiahou) << "kind 3 asks for both";
    EXPECT_EQ(At(13), -1) << "grade 10 only for a ruler or an officer without a force";
    // Filling what is free: no ability conditions, the earlier candidate first.
    table.fill(-1);
    table[10] = W::kLi;
    // Li already holds rank 10 and is passed over, so Dian takes 11 and Cao Ren 12. Rank 13 goes
    // to Cao, the ruler, as its grade demands.
    AssignKanshakuRanksAuto(table, W::kCao, Ranks({10, 11, 12, 13}),
                            Officers({W::kDian, W::kLi, W::kCaoRen, W::kCao}), false);
    EXPECT_EQ(At(10), W::kLi);
    EXPECT_EQ(At(11), W::kDian);
    EXPECT_EQ(At(12), W::kCaoRen);
    EXPECT_EQ(At(13), W::kCao);
    EXPECT_TRUE(TakeMessageLog().empty());
}

TEST_F(KanshakuTest, ThePlayersOfficerChoosesTheClassAboveHisRank) {
    world.SetPlayer(W::kDian);
    // Li comes first and has the ability for rank 10, yet the player's officer gets it. Unlike
    // ShowRankChangeMessages, this path also stores the rank in the officer's record.
    AssignKanshakuRanksAuto(table, W::kCao, Ranks({14, 11, 10}), Officers({W::kLi, W::kDian}), true);
    EXPECT_EQ(At(10), W::kDian) << "without a rank: bound 8, the first kind by his abilities";
    EXPECT_EQ(world.Officer(W::kDian).rankId, 10);
    EXPECT_EQ(History(), (Log{"11471 10 13 "}));
    EXPECT_EQ(At(11), -1);
    EXPECT_EQ(At(14), -1);
    // Holding rank 10 (grade 1) and of merit class 7 he is offered grade 2.
    world.Officer(W::kDian).merit = 600;
    // The table is not refilled before this call. Rank 10 is not among the ranks offered, but its
    // entry still has to be released when Dian moves to 14, or he would hold two.
    AssignKanshakuRanksAuto(table, W::kCao, Ranks({11, 14}), Officers({W::kDian}), true);
    EXPECT_EQ(At(14), W::kDian);
    EXPECT_EQ(At(10), -1);
    EXPECT_EQ(world.Officer(W::kDian).rankId, 14);
}

}  // namespace
}  // namespace zorel::test
