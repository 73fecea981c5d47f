// Mission letters: the save body, the grades of the letter blocks and the accessors' ranges.
#include <gtest/gtest.h>

#include "data/ninmujou.h"
#include "tests/data/record_body_table.h"

namespace zorel::test {
namespace {

const std::vector<RecordBodyCase> kNinmujouRows = {
    {"Ninmujou",
     [] {
         auto r = std::make_unique<CNinmujou>();
         r->id = 100;
         r->letterKind = 31;
         r->targetWord = {1, 2, 3, 4};
         r->letterValue = 0x12345678;
         r->letterWordA = 5;
         r->goalWord = {6, 7};
         r->letterByte = 8;
         r->letterWordB = 9;
         r->letterFlag = 1;
         for (std::size_t i = 0; i < r->bushouId.size(); ++i) r->bushouId[i] = static_cast<std::int16_t>(i * 20);
         return std::unique_ptr<CDataObject>(std::move(r));
     },
     [] {
         auto r = std::make_unique<CNinmujou>();
         r->id = 100;
         r->Clear();
         return std::unique_ptr<CDataObject>(std::move(r));
     },
     {{14, CNinmujou::kBodySize}}},
};

INSTANTIATE_TEST_SUITE_P(Ninmujou, RecordBodyTest, ::testing::ValuesIn(kNinmujouRows), RecordBodyCaseName);

TEST(Ninmujou, GradeByPlaceInTheBlock) {
    struct Case {
        int id;
        int grade;
    };
    const Case cases[] = {{0, 0},    {1, 0},    {2, 1},    {3, 2},    {4, 2},    {5, 3},   {6, 3},
                          {7, 4},    {8, 4},    {9, 0},    {539, 4},  {540, 0},  {548, 4}, {1082, 1},
                          {2159, 4}, {2160, -1}, {3159, -1}, {3160, -1}, {0xFFFF, -1}};
    for (const Case& c : cases) {
        CNinmujou letter;
        letter.id = static_cast<std::uint16_t>(c.id);
        EXPECT_EQ(letter.GetGrade(), c.grade) << "letter " << c.id;
    }
}

TEST(Ninmujou, ClearSetsTheDefaults) {
    CNinmujou letter;
    letter.id = 12;
    letter.letterKind = 3;
    letter.bushouId[59] = 4;
    letter.letterFlag = 1;
    letter.Clear();
    EXPECT_EQ(letter.id, 12);
    EXPECT_EQ(letter.letterKind, 0xFF);
    EXPECT_EQ(letter.bushouId[59], -1);
    EXPECT_EQ(letter.letterValue, -1);
    EXPECT_EQ(letter.letterFlag, 0);
}

TEST(Ninmujou, AccessorRanges) {
    CNinmujou letter;
    letter.id = 12;
    letter.Clear();
    letter.SetLetterValue(70000);
    EXPECT_EQ(letter.letterValue, -1);
    letter.SetLetterValue(65535);
    EXPECT_EQ(letter.GetLetterValue(), 65535);
    letter.SetLetterValue(-1);
    EXPECT_EQ(letter.letterValue, -1);
    letter.letterValue = 100000;
    EXPECT_EQ(letter.GetLetterValue(), 65535);
    letter.letterValue = -7;
    EXPECT_EQ(letter.GetLetterValue(), -1);

    letter.SetTargetWord(0, 40000);
    letter.SetTargetWord(1, -9);
    letter.SetTargetWord(4, 5);  // no such slot: nothing outside the record changes
    EXPECT_EQ(letter.GetTargetWord(0), 32767);
    EXPECT_EQ(letter.GetTargetWord(1), -1);
    EXPECT_EQ(letter.GetTargetWord(4), -1);
    letter.targetWord[2] = -50;
    EXPECT_EQ(letter.GetTargetWord(2), -1);

    letter.SetLetterWordA(32768);
    letter.SetGoalWord(0, -2);
    letter.SetGoalWord(2, 5);
    letter.SetLetterByte(128);
    EXPECT_EQ(letter.letterWordA, -1);
    EXPECT_EQ(letter.goalWord[0], -1);
    EXPECT_EQ(letter.letterByte, -1);
    letter.SetLetterWordA(32767);
    letter.SetGoalWord(1, 300);
    letter.SetLetterByte(127);
    EXPECT_EQ(letter.letterWordA, 32767);
    EXPECT_EQ(letter.goalWord[1], 300);
    EXPECT_EQ(letter.letterByte, 127);

    letter.bushouId[0] = 1299;
    letter.bushouId[1] = 1300;
    EXPECT_EQ(letter.GetBushouId(0), 1299);
    EXPECT_EQ(letter.GetBushouId(1), -1);
    EXPECT_EQ(letter.GetBushouId(60), -1);
    EXPECT_EQ(letter.GetBushouId(-1), -1);
}

}  // namespace
}  // namespace zorel::test
