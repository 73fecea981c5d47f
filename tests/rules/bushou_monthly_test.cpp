// The monthly face-set and historical bond steps, and the change of court rank.
#include "rules/bushou_monthly.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/xls_binary.h"
#include "rules/bonds.h"
#include "tests/rules/test_world.h"
#include "tools/databuild/officer_rows.h"

namespace zorel::test {
namespace {

using W = World;
using MonthlyTest = RulesWorldTest;

// The expected bond numbers are listed by hand, one for each row, so a row added to the table
// needs its number added here as well.
TEST(HistoricKizunaTables, RowsInOrderAndNoneEmpty) {
    const int bonds[] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
    for (std::size_t n = 0; n < kHistoricKizunaRows.size(); ++n) {
        EXPECT_EQ(kHistoricKizunaRows[n].kizunaId, bonds[n]) << n;
        EXPECT_GE(kHistoricKizunaRows[n].first, 0) << n;
        EXPECT_GE(kHistoricKizunaRows[n].second, 0) << n;
    }
    EXPECT_EQ(kHistoricKizunaRows[0].third, 418);
    EXPECT_EQ(kHistoricMarriageRows[0].first, 648);
    EXPECT_EQ(kHistoricMarriageRows[8].second, 356);
    // A marriage row needs something to start it, either a year or a story flag. Year 0 means that
    // only the flag counts.
    for (const auto& row : kHistoricMarriageRows) EXPECT_TRUE(row.year != 0 || row.storyFlag >= 0);
    EXPECT_EQ(kHistoricGroupRows[2].year, 184);
}

// The table image is built in memory and attached as if it had been loaded, so the test chooses
// the rows. A dead officer and a face number out of range must both leave the old face set in
// place.
TEST_F(MonthlyTest, FaceSetsFollowTheTableButTheDeadKeepTheirs) {
    auto row = [](int officer, int face) {
        databuild::FaceSetChangeRow r;
        r.officerId = static_cast<std::uint16_t>(officer);
        r.faceSet[0] = static_cast<std::int16_t>(face);
        return r;
    };
    std::string image;
    ASSERT_TRUE(databuild::FaceSetChangeTableImage({row(W::kZhang, 300), row(W::kCaoSong, 301), row(W::kGuan, 1200)},
                                                   &image));
    // The image is declared before the table and so outlives it, which matters if the table reads
    // from the buffer it was attached to.
    CXLSBinary table;
    ASSERT_TRUE(table.XlsAttach(image.data(), image.size()));
    Rec(W::kZhang)->faceSetId = 5;
    Rec(W::kCaoSong)->faceSetId = 6;
    Rec(W::kGuan)->faceSetId = 7;
    RefreshBushouKaoSetsFrom(table);
    EXPECT_EQ(Rec(W::kZhang)->faceSetId, 300);
    EXPECT_EQ(Rec(W::kCaoSong)->faceSetId, 6) << "dead";
    EXPECT_EQ(Rec(W::kGuan)->faceSetId, 7) << "1200 is no face set";
    EXPECT_EQ(Rec(W::kLiu)->faceSetId, world.Officer(W::kLiu).faceSetId);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

// Rank numbers out of range, 82 as well as -3, are stored as 255, no rank. They replace the old
// rank and do not leave it standing. An officer id out of range is ignored.
TEST_F(MonthlyTest, RankIsStoredOrNone) {
    SetBushouRank(W::kZhang, 12);
    EXPECT_EQ(Rec(W::kZhang)->rankId, 12);
    SetBushouRank(W::kZhang, 82);
    EXPECT_EQ(Rec(W::kZhang)->rankId, 255);
    SetBushouRank(W::kZhang, -3);
    EXPECT_EQ(Rec(W::kZhang)->rankId, 255);
    SetBushouRank(1300, 12);
}

// The historical officers, placed as a case needs them.
class HistoricBondTest : public MonthlyTest {
protected:
    void SetUp() override {
        MonthlyTest::SetUp();
        // With codeA at 0 the monthly step runs; at 1 it does nothing. The base set-up must come
        // first, because it prepares the world changed here.
        world.Game().scenario.codeA = 0;
        // The oaths' own records rank above the plain sworn bond, so a pair reads them.
        for (std::size_t oath : {20u, 26u}) world.Game().kizunas[oath].bondGrade = 4;
    }
    // Collected in a set because one officer can stand in several rows, and each should be placed
    // only once. A third officer of -1 means the bond is between two.
    std::set<int> Officers() {
        std::set<int> ids;
        for (const auto& r : kHistoricKizunaRows) {
            ids.insert(r.first);
            ids.insert(r.second);
            if (r.third >= 0) ids.insert(r.third);
        }
        for (const auto& r : kHistoricMarriageRows) ids.insert({r.first, r.second});
        for (const auto& r : kHistoricGroupRows) ids.insert({r.first, r.second});
        return ids;
    }
    // State 3 is service, which needs a corps and its city. In other states the officers are
    // simply put in Luoyang.
    void AllInState(int state) {
        for (int id : Officers()) {
            if (state == 3) {
                world.AddServing(id, W::kShuMain, W::kXinye);
            } else {
                world.AddInState(id, state, W::kLuoyang);
            }
        }
    }
    int Bond(int a, int b) { return GetBushouKizunaIdById(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)); }
};

// All the officers serve, so it is codeA that holds the bonds back, both at the set-up and in the
// monthly run.
TEST_F(HistoricBondTest, NothingInAScenarioWithoutTheStep) {
    AllInState(3);
    world.Game().scenario.codeA = 1;
    UpdateMonthlyKizuna(true);
    UpdateMonthlyKizuna(false);
    for (int id : Officers()) EXPECT_EQ(world.Officer(id).GetKizunaId(0), -1) << id;
}

TEST_F(HistoricBondTest, TheScenarioOptionFormsEveryRowAtTheSetUp) {
    AllInState(0);
    // With this option the set-up forms each row of the bond table, even for officers in state 0.
    // In rows of three, all three pairs must hold the bond.
    world.Game().scenario.bytesB[1] = 2;
    UpdateMonthlyKizuna(true);
    for (const auto& r : kHistoricKizunaRows) {
        EXPECT_EQ(Bond(r.first, r.second), r.kizunaId) << int{r.kizunaId};
        if (r.third >= 0) {
            EXPECT_EQ(Bond(r.first, r.third), r.kizunaId);
            EXPECT_EQ(Bond(r.second, r.third), r.kizunaId);
        }
    }
    // Officers not yet appeared marry only when active.
    EXPECT_EQ(Bond(651, 103), -1);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(HistoricBondTest, TheThreeOathFormsMonthAfterMonthAndOnce) {
    for (int id : {610, 94, 418}) world.AddServing(id, W::kShuMain, W::kXinye);
    UpdateMonthlyKizuna(false);
    // The second month must change nothing. Officer 610 has two partners, so a repeated bond would
    // show up in his slot 2.
    UpdateMonthlyKizuna(false);
    EXPECT_EQ(Bond(610, 94), 20);
    EXPECT_EQ(Bond(94, 418), 20);
    EXPECT_EQ(Bond(418, 610), 20);
    EXPECT_EQ(world.Officer(610).GetKizunaId(2), -1) << "one slot per partner";
    EXPECT_EQ(world.Officer(94).swornGroupId, world.Officer(610).swornGroupId) << "one sworn group";
    EXPECT_EQ(world.Officer(418).swornGroupId, world.Officer(610).swornGroupId);
    // Without the option the others wait for their month rules: 283 rules the force of 610.
    EXPECT_EQ(Bond(610, 380), -1);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

// A row's own conditions count in the monthly run: bond 24 forms within one force, while bond 21
// also needs 610 to rule. The player's officer is passed over then, but not at the set-up.
TEST_F(HistoricBondTest, MonthRulesAskForTheRulerTheForceAndNoPlayer) {
    world.AddServing(283, W::kShuMain, W::kXinye);
    world.AddServing(610, W::kShuMain, W::kXinye);
    world.AddServing(129, W::kShuMain, W::kXinye);
    UpdateMonthlyKizuna(false);
    EXPECT_EQ(Bond(283, 610), -1) << "bond 21 wants 610 to rule";
    EXPECT_EQ(Bond(283, 129), 24) << "bond 24 wants one force";
    world.SetPlayer(283);
    world.AddServing(496, W::kShuMain, W::kXinye);
    world.SetYear(230);
    UpdateMonthlyKizuna(false);
    EXPECT_EQ(Bond(283, 496), -1) << "the player's officer";
    UpdateMonthlyKizuna(true);
    EXPECT_EQ(Bond(283, 496), 34) << "the set-up by the year";
}

TEST_F(HistoricBondTest, MarriagesAndSwornGroups) {
    CGame& game = world.Game();
    for (int id : {648, 418, 651, 103, 104, 500}) world.AddServing(id, W::kShuMain, W::kXinye);
    // In 226 the marriage of 651 and 103 (bond 4) and the sworn pair 104 and 500 (bond 5) are both
    // due in the monthly run.
    world.SetYear(226);
    UpdateMonthlyKizuna(false);
    EXPECT_EQ(Bond(651, 103), 4);
    EXPECT_EQ(Bond(648, 418), -1) << "year 0: only the set-up by its flag";
    EXPECT_EQ(Bond(104, 500), 5);
    // Sets story flag 46, which is bit 6 of byte 5. The flag alone is not enough in the monthly
    // run; the marriage waits for the call with true.
    game.state.scenarioFlagBits[46 / 8] = static_cast<std::uint8_t>(1 << (46 % 8));
    UpdateMonthlyKizuna(false);
    EXPECT_EQ(Bond(648, 418), -1);
    UpdateMonthlyKizuna(true);
    EXPECT_EQ(Bond(648, 418), 4);
    EXPECT_TRUE(WorldIsConsistent(game));
}

TEST_F(HistoricBondTest, ThePlayersPairsFormOnlyAtTheSetUp) {
    for (int id : {651, 103}) world.AddServing(id, W::kShuMain, W::kXinye);
    world.SetYear(226);
    world.SetPlayer(651);
    UpdateMonthlyKizuna(false);
    EXPECT_EQ(Bond(651, 103), -1);
    UpdateMonthlyKizuna(true);
    EXPECT_EQ(Bond(651, 103), 4);
    // This pair is placed only now, because the set-up call above would already have formed its
    // bond and left nothing to test.
    for (int id : {104, 500}) world.AddServing(id, W::kShuMain, W::kXinye);
    world.SetPlayer(500);
    UpdateMonthlyKizuna(false);
    EXPECT_EQ(Bond(104, 500), -1);
    UpdateMonthlyKizuna(true);
    EXPECT_EQ(Bond(104, 500), 5);
}

}  // namespace
}  // namespace zorel::test
