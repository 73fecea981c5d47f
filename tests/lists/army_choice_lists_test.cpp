// The army commands' two lists run as windows: a troop type is chosen by a click on its line and
// a closed list chooses nothing; the unit list ticks at most its limit and gives the ticked units
// in the army's order, and a cancelled list gives none.
#include "lists/army_choice_lists.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "data/butai.h"
#include "data/game.h"
#include "data/heika.h"
#include "lists/butai_list.h"
#include "lists/heika_lists.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/record_list_player.h"

namespace zorel::test {

template <>
struct RecordListDoubleHook<CIchiranButaiList> : ArmyChoiceHook<CIchiranButaiList> {};

namespace {

class ArmyChoiceListTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadTestTexts({});
        CGame& game = world.Game();
        for (std::size_t i = 0; i < game.heikas.size(); ++i) game.heikas[i].id = static_cast<std::uint8_t>(i);
        for (const int id : {5, 6, 7, 8}) {
            CButai& unit = game.butais[static_cast<std::size_t>(id)];
            unit.Clear();
            unit.id = static_cast<std::uint16_t>(id);
        }
    }
};

TEST_F(ArmyChoiceListTest, ATroopTypeIsChosenByItsLineAndAClosedListChoosesNothing) {
    ScopedRecordListPlayer<CIchiranHeikaList> player;
    player.Choose({1, -1});
    EXPECT_EQ(RunHeikaChoiceList(EHeikaListKind::kMain, {2, 4, 9}), 4);
    EXPECT_EQ(RunHeikaChoiceList(EHeikaListKind::kMain, {2, 4, 9}), kHeikaListClosed);
    ASSERT_EQ(player.runs.size(), 2u);
    EXPECT_EQ(player.runs[0].shown, (std::vector<int>{2, 4, 9}));
    EXPECT_EQ(player.runs[0].mode, kIchiranModeSingleOk);
}

TEST_F(ArmyChoiceListTest, TheUnitListTicksAtMostItsLimitInTheArmysOrder) {
    ScopedRecordListPlayer<CIchiranButaiList> player;
    player.Check({{true, {3, 1, 0}}, {false, {0}}});
    EXPECT_EQ(RunButaiMarkList(74, {5, 6, 7, 8}, 2), (std::vector<int>{5, 6})) << "the third tick is refused";
    EXPECT_TRUE(RunButaiMarkList(76, {5, 6, 7, 8}, 0).empty()) << "cancelled";
    ASSERT_EQ(player.runs.size(), 2u);
    EXPECT_EQ(player.runs[0].mode, kIchiranModeCheck);
}

}  // namespace
}  // namespace zorel::test
