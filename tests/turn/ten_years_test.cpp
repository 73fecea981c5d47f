// Ten years of the month drivers over the demo scenario: officers fall ill, die, come of age and
// escape, and every month leaves the world's records in agreement.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/data_archive.h"
#include "data/game.h"
#include "dialogs/kouseki_ranking_dlg.h"
#include "dialogs/naisei_kekka_dlg.h"
#include "setup/new_game_setup.h"
#include "tests/rules/test_world.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "tests/support/manual_clock.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"
#include "turn/month_drivers.h"

namespace {

// Multiplied by 12 in the loop below, so the test drives 120 months, numbered from 1.
constexpr int kYears = 10;
// With 30 days to a month the last day set is 3600, well inside the 16 bits the day count is cast
// to.
constexpr int kMonthDays = 30;

class TenYearsTest : public zorel::test::ArchiveFixture {
protected:
    void SetUp() override {
        // Assigned before the base SetUp, so that whatever the base sets up there already finds
        // this size.
        heapRegionSize_ = 32 << 20;
        ArchiveFixture::SetUp();
        ResetGameData();
        std::string error;
        // The order matters: the archive has to lie in the folder before it is opened, and the
        // text tables and the new game come after it. A failed ASSERT leaves SetUp at once,
        // googletest then skips the test body, and TearDown still runs.
        ASSERT_TRUE(zorel::test::CopyDemoArchive(ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(LoadTextTables());
        ASSERT_TRUE(RunPlainNewGame());
        // The player reads the quarter's ranking and a finished work's result and goes on.
        InstallKousekiRankingDialogDouble([](const SKousekiRankingData&) {});
        InstallNaiseiKekkaWindowDouble([](const SNaiseiKekkaData&) {});
    }
    void TearDown() override {
        // Null takes out the doubles installed in SetUp, so they do not reach into the next test.
        InstallKousekiRankingDialogDouble(nullptr);
        InstallNaiseiKekkaWindowDouble(nullptr);
        ResetGameData();
        ReleaseTextTables();
        ArchiveFixture::TearDown();
    }

    // The quarter months' shows run their frames unpaced.
    zorel::test::ScopedManualClock clock_;
};

TEST_F(TenYearsTest, TheYearsTurnAndTheWorldStaysWhole) {
    CGame& game = GetGameData();
    ASSERT_TRUE(zorel::test::WorldIsConsistent(game)) << "at the start";
    std::array<int, 8> changes{};  // officers by the state they changed to
    std::array<std::uint8_t, CBushou::kCount> before{};
    int illnesses = 0;
    for (int month = 1; month <= kYears * 12; ++month) {
        // State and condition are copied before the driver runs, because the driver changes the
        // officers in place and the counts below come from comparing the two.
        for (std::size_t i = 0; i < before.size(); ++i) before[i] = game.bushous[i].state;
        std::array<std::uint8_t, CBushou::kCount> ill{};
        for (std::size_t i = 0; i < ill.size(); ++i) ill[i] = game.bushous[i].condition;
        // The date is set directly rather than played day by day: month 1 is day 30, month 2 day
        // 60. It must stand before GetMonth is asked, since the month picks the driver.
        game.state.dayCount = static_cast<std::uint16_t>(month * kMonthDays);
        game.state.hour = 0;
        // Months count from 0, so 0, 3, 6 and 9 open the quarters and have drivers of their own.
        switch (game.GetMonth()) {
            case 0: ProcessJanuary(); break;
            case 3: ProcessApril(); break;
            case 6: ProcessJuly(); break;
            case 9: ProcessOctober(); break;
            default: ProcessOrdinaryMonth(); break;
        }
        // ASSERT stops at the first month that breaks the records, so the day in the message is
        // the one to look into.
        ASSERT_TRUE(zorel::test::WorldIsConsistent(game)) << "after the driver of day " << game.state.dayCount;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const std::uint8_t now = game.bushous[i].state;
            // An officer who changes twice within one month counts once, under the state he ends
            // in. The bound keeps a state of 8 or more from indexing past the array.
            if (now != before[i] && now < changes.size()) ++changes[now];
            // Counts only the step from 0 to 1; an officer who stays ill over several months is
            // one illness.
            if (ill[i] == 0 && game.bushous[i].condition == 1) ++illnesses;
        }
    }
    // The counts are only held above zero, so a change in the random draws does not fail the test
    // as long as each kind of event still occurs.
    EXPECT_GT(illnesses, 0);
    EXPECT_GT(changes[5], 0) << "deaths";
    EXPECT_GT(changes[3], 0) << "debuts and escapes back to service";
    EXPECT_EQ(game.bushous[45].state, 3) << "45 joined his father";
    EXPECT_EQ(game.bushous[45].gundanId, game.bushous[0].gundanId);
    EXPECT_NE(game.bushous[51].state, 4) << "the ownerless city let its captive go";
}

}  // namespace
