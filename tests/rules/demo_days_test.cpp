// Thirty days of the demo's hours, run as the strategy loop runs them, keep the world whole.
#include <gtest/gtest.h>

#include <string>

#include "app/data_archive.h"
#include "app/hour_handlers.h"
#include "data/game.h"
#include "data/save_slot.h"
#include "rules/game_start.h"
#include "tests/rules/test_world.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_folder.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"

namespace zorel::test {
namespace {

// Builds the demo archive, starts a new game from it and runs 30 times 24 hours through
// RunClockHour, checking the world after each day. The setup order matters: the archive is built
// before it is opened, and texts and messages are loaded before the game starts.
class DemoDaysTest : public ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        ResetGameData();
        std::string error;
        ASSERT_TRUE(databuild::BuildDemoArchive(DemoFolder(), ArchiveFolder(), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(LoadTextTables());
        ASSERT_TRUE(LoadMessageSet());
        ASSERT_TRUE(StartNewGame(0));
    }
    void TearDown() override {
        // Teardown also runs when an assertion in SetUp fails, so these releases may meet a setup
        // that stopped halfway.
        ReleasePendingLoad();
        ResetGameData();
        ReleaseMessageSet();
        ReleaseTextTables();
        ArchiveFixture::TearDown();
    }
};

TEST_F(DemoDaysTest, ThirtyDaysKeepTheWorldConsistent) {
    CGame& game = GetGameData();
    for (int day = 0; day < 30; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            game.state.hour = static_cast<std::uint8_t>(hour);
            RunClockHour(hour);
        }
        ASSERT_TRUE(WorldIsConsistent(game)) << "after day " << game.GetDayCount();
        // The day advances only after its check, so a failure names the day just played.
        game.state.dayCount = static_cast<std::uint16_t>(game.state.dayCount + 1);
    }
    EXPECT_EQ(game.GetDayCount(), 30);
}

}  // namespace
}  // namespace zorel::test
