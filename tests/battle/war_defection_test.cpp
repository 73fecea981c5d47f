// The defection's speech by voice type, its table pinned in order and read safely past its end,
// and the troops a unit loses when officers of the calling force leave it without its leader.
#include "battle/war_defection.h"

#include <gtest/gtest.h>

#include "battle/war_unit.h"
#include "data/butai.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {
namespace {

TEST(DefectionSpeech, TheTablesRowsInOrderAndTheTypesPastItsEnd) {
    const struct {
        int type;
        int voice;
        int message;
    } cases[] = {
        {0, 723, 49284 + 1784},  {2, 837, 49284 + 858},   {18, 784, 49284 + 1977}, {37, 3935, 49284 + 3969},
        {42, 908, 49284 + 2138}, {43, -1, 50000},         {47, -1, 50000},         {255, -1, 50000},
        {-1, -1, 50000},
    };
    for (const auto& c : cases) {
        const SDefectionSpeech s = GetDefectionSpeech(c.type);
        EXPECT_EQ(s.voice, c.voice) << c.type;
        EXPECT_EQ(s.message, c.message) << c.type;
    }
    int rows = 0;
    while (GetDefectionSpeechRow(rows).voice >= 0) ++rows;
    EXPECT_EQ(rows, kDefectionSpeechRows);
    EXPECT_EQ(GetDefectionSpeechRow(24).voice, 788) << "the row after the first pair of 1707";
    EXPECT_EQ(GetDefectionSpeechRow(24).text, 816);
}

class DefectionLossTest : public WarGridTest {};

TEST_F(DefectionLossTest, SeventyInAHundredKeptUnlessTheLeaderIsOursOrACommander) {
    // Force 0 calls: Cao is of force 0, Liu and Guan of force 1.
    CWarUnit& small = Unit(0, W::kLiu, 1, 10000.0f, 10000.0f, 33);
    CWarUnit& ours = Unit(1, W::kCao, 1, 12000.0f, 10000.0f, 3000);
    CWarUnit& commander = Unit(2, W::kGuan, 1, 14000.0f, 10000.0f, 3000);
    SetCommander(1, W::kGuan);
    EXPECT_EQ(ApplyDefectionLoss(&small, 0), 10);
    EXPECT_EQ(small.GetButai()->troops, 23) << "33 x 70 / 100";
    EXPECT_EQ(ApplyDefectionLoss(&ours, 0), 0) << "the whole unit comes over";
    EXPECT_EQ(ours.GetButai()->troops, 3000);
    EXPECT_EQ(ApplyDefectionLoss(&commander, 0), 0) << "a side's commander's unit loses nothing";
    EXPECT_EQ(commander.GetButai()->troops, 3000);
    EXPECT_EQ(ApplyDefectionLoss(nullptr, 0), 0);
}

}  // namespace
}  // namespace zorel::test
