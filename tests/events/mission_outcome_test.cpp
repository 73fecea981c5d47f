// The amounts of a mission by the letter's kind and the band just below it that goes to a debate.
#include <gtest/gtest.h>

#include "data/ninmujou.h"
#include "events/debate/mission_outcome.h"

namespace {

TEST(MissionOutcomeTest, AmountsAndTheDebateBandByKind) {
    const struct {
        int kind;
        int amount;
        int threshold;
    } amounts[] = {{29, 0, 0},       {30, 1000, 700},  {31, 3000, 2100}, {32, 5000, 3500},
                   {33, 4000, 2800}, {34, 3000, 2100}, {35, 5000, 3500}, {36, 0, 0}};
    for (const auto& a : amounts) {
        EXPECT_EQ(GetMissionAmount(a.kind), a.amount) << a.kind;
        EXPECT_EQ(GetMissionThreshold(a.kind), a.threshold) << a.kind;
    }
    const struct {
        int value;
        int kind;
        bool near;
    } band[] = {{2100, 31, true}, {2099, 31, false}, {2999, 31, true}, {3000, 31, false}, {700, 30, false},
                {999, 30, false}, {3500, 35, true},  {0, 40, false},   {-1, 40, false}};
    CNinmujou letter;
    for (const auto& b : band) {
        letter.letterKind = static_cast<std::uint8_t>(b.kind);
        EXPECT_EQ(IsMissionValueNearAmount(b.value, &letter), b.near) << b.value << " " << b.kind;
    }
    EXPECT_FALSE(IsMissionValueNearAmount(2500, nullptr));
}

}  // namespace
