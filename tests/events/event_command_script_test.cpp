// A command script of several families run through the manager leaves the same records as the
// rules called directly in the same order.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/field_operate.h"
#include "events/story/event_manager.h"
#include "rules/bushou_merit.h"
#include "rules/bushou_moves.h"
#include "rules/coalition.h"
#include "rules/player_record.h"
#include "tests/events/command_desk.h"
#include "tools/databuild/command_pack_writer.h"

namespace {

using zorel::test::GamePicture;
using W = zorel::test::World;

class EventCommandScriptTest : public zorel::test::CommandWorldTest {
protected:
    void SetUp() override {
        CommandWorldTest::SetUp();
        ResetEventManager();
        StrategyLoopMode = kLoopRun;
    }
    void TearDown() override {
        ReleaseEventManager();
        StrategyLoopMode = kLoopPaused;
    }
};

TEST_F(EventCommandScriptTest, AScriptChangesRecordsAsItsRules) {
    databuild::CommandScriptSource script;
    script.headerWord = 12;
    script.blocks = {{
        {2390, 1300, 800, 1, 1, 1, 0, 0},   // slot 0's merit
        {360, 61, -70},                      // gold of the player officer's present city
        {290, 1234, 1},                      // the purse, without the cue
        {1310, 1310, W::kXinye, 1, 0, 0},    // the player's officer moves
        {1770, W::kShu},
        {1750, W::kWei, W::kShu, 6},
        {99999},
    }};
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonPackA, databuild::WriteCommandPack({script})));
    world.City(W::kXuchang).kin = 1000;
    SetEventContextSlot(0, W::kLi);
    ASSERT_TRUE(StartCommandScript(0));
    const auto byScript = GamePicture();

    ReleaseEventManager();
    Fresh();
    world.City(W::kXuchang).kin = 1000;
    AddBushouKousekiById(W::kLi, 800, false, false, false);
    world.City(W::kXuchang).SubGold(70);
    ChangePlayerKin(1234, false);
    TransferBushouToCity(W::kXun, W::kXinye, false, false, false);
    FormCoalition({&world.Force(W::kWei)}, W::kWei, W::kShu, 6, true);  // kShu left the list: it is the target
    EXPECT_TRUE(byScript == GamePicture());
}

}  // namespace
