// The halt button of the player officer's on-map command window: his army stops at the road node
// it stands on; with an accompanying officer the player is asked first.
#include <gtest/gtest.h>

#include "rules/onmap_player_commands.h"
#include "tests/march/march_fixture.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using HaltTest = MarchTest;

TEST_F(HaltTest, TheHaltAimsTheArmyAtItsCurrentNode) {
    CGunzeiFunc* army = Launch(1, 0, 0, STargetRef::Place(GetPlaceFunc(2)));
    ASSERT_NE(army, nullptr);
    ASSERT_NE(army->GetCurrentNode(), nullptr);
    CGame& game = GetGameData();
    game.player.bushouId = 101;  // the army's leader
    EXPECT_EQ(FindPlayerGunzeiId(), 1);

    game.player.playerWordB = 5;  // travelling to visit officer 5: asked, and no keeps the march
    SetQuestionAnswers({false});
    const STargetRef before = army->pendingTarget;
    OnPlayerHaltCommand();
    EXPECT_EQ(army->pendingTarget, before);
    EXPECT_EQ(game.player.playerWordB, 5);

    SetQuestionAnswers({true});
    OnPlayerHaltCommand();
    EXPECT_EQ(game.player.playerWordB, 0xFFFF) << "the accompanying officer is cleared";
    EXPECT_EQ(army->pendingTarget, STargetRef::Node(army->GetCurrentNode()));
    EXPECT_EQ(army->pendingTarget.Kind(), TargetKind::GraphNode);

    game.player.bushouId = 150;  // in no army: nothing
    OnPlayerHaltCommand();
    EXPECT_EQ(FindPlayerGunzeiId(), -1);
}

}  // namespace
}  // namespace zorel::test
