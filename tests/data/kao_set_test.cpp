// Face sets and the face-set change table: the face set's row and body, the outcome of every
// combination of the conditions, the conditions themselves over tables from the demo-data
// builder, and loading the table from the data archive once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/archive.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/xls_binary.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/kao_set.h"
#include "data/kao_set_change.h"
#include "engine/system/system.h"
#include "tests/data/record_body_table.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/test_env.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/officer_rows.h"
#include "tools/databuild/xls_writer.h"

namespace zorel::test {
namespace {

const std::vector<RecordBodyCase> kKaoSetRows = {
    {"KaoSet",
     [] {
         auto r = std::make_unique<CKaoSet>();
         r->id = 7;
         r->portraitId = {11, 12};
         return std::unique_ptr<CDataObject>(std::move(r));
     },
     [] {
         auto r = std::make_unique<CKaoSet>();
         r->id = 7;
         r->Clear();
         return std::unique_ptr<CDataObject>(std::move(r));
     },
     {{14, 0}}},
};

INSTANTIATE_TEST_SUITE_P(KaoSet, RecordBodyTest, ::testing::ValuesIn(kKaoSetRows), RecordBodyCaseName);

TEST(KaoSet, RowsFromTheBuilderAndThePortraitGetter) {
    std::string bytes;
    databuild::AppendKaoSetRow({{{100, 1399}}}, &bytes);
    databuild::AppendKaoSetRow({{{1400, -1}}}, &bytes);
    ASSERT_EQ(bytes.size(), 2 * CKaoSet::kScenarioRowSize);
    CArchive archive;
    ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    CKaoSet sets[2];
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(ReadKaoSetScenarioRecord(archive, i, sets[i]));
    EXPECT_EQ(sets[1].id, 1);
    EXPECT_EQ(sets[0].GetPortraitId(0), 100);
    EXPECT_EQ(sets[0].GetPortraitId(1), 1399);
    EXPECT_EQ(sets[1].portraitId[0], 1400);
    EXPECT_EQ(sets[1].GetPortraitId(0), -1);
    EXPECT_EQ(sets[1].GetPortraitId(1), -1);
    EXPECT_EQ(sets[0].GetPortraitId(2), -1);
    CKaoSet past;
    EXPECT_FALSE(ReadKaoSetScenarioRecord(archive, 2, past));
    sets[0].id = 1200;
    sets[0].Clear();
    EXPECT_EQ(sets[0].id, kNoId16);
    EXPECT_EQ(sets[0].portraitId[0], -1);
}

// Every combination of the five conditions and the outcome it picks.
TEST(FaceSetChange, OutcomeOfEveryCombination) {
    struct Case {
        bool age, rankOrPost, lesser, appearance, holder;
        int outcome;
    };
    const Case cases[] = {
        {true, true, false, true, false, 13},  {true, true, true, true, true, 13},
        {false, true, false, true, true, 12},  {true, false, true, true, true, 11},
        {false, false, true, true, true, 10},  {true, true, true, false, true, 9},
        {false, true, true, false, true, 8},   {true, false, true, false, true, 7},
        {false, false, true, false, true, 6},  {true, false, true, false, false, 5},
        {false, false, true, false, false, 4}, {true, true, false, false, false, 3},
        {true, true, true, false, false, 5},   {false, true, true, false, false, 4},
        {false, true, false, false, false, 2}, {true, false, false, false, false, 1},
        {false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FaceSetChangeOutcome(c.age, c.rankOrPost, c.lesser, c.appearance, c.holder), c.outcome)
            << c.age << c.rankOrPost << c.lesser << c.appearance << c.holder;
    }
    // And the other way round: each outcome is reached.
    bool reached[kFaceSetChangeOutcomes] = {};
    for (int bits = 0; bits < 32; ++bits) {
        reached[FaceSetChangeOutcome(bits & 1, bits & 2, bits & 4, bits & 8, bits & 16)] = true;
    }
    for (int m = 0; m < kFaceSetChangeOutcomes; ++m) EXPECT_TRUE(reached[m]) << "outcome " << m;
}

// A table of the rows, bound to a view that lives as long as the fixture.
class FaceSetChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        officer_.ClearWithId(20);
        officer_.birthYear = 160;
        officer_.faceSetId = 50;
        world_.year = 200;  // aged 41
    }
    void Bind(const std::vector<databuild::FaceSetChangeRow>& rows) {
        ASSERT_TRUE(databuild::FaceSetChangeTableImage(rows, &image_));
        ASSERT_TRUE(view_.XlsAttach(image_.data(), image_.size()));
    }
    // A row for officer 20 whose candidate for outcome m is 200 + m.
    static databuild::FaceSetChangeRow Row() {
        databuild::FaceSetChangeRow row;
        row.officerId = 20;
        for (int m = 0; m < kFaceSetChangeOutcomes; ++m) row.faceSet[static_cast<std::size_t>(m)] = static_cast<std::int16_t>(200 + m);
        return row;
    }
    int Outcome() {
        const int set = EvaluateFaceSetChange(view_, officer_, world_);
        return set < 0 ? -1 : set - 200;
    }

    std::string image_;
    CXLSBinary view_;
    CBushou officer_;
    FaceSetChangeWorld world_;
};

TEST_F(FaceSetChangeTest, NoTableNoRowOrTheSameFaceSetGiveNoChange) {
    EXPECT_EQ(EvaluateFaceSetChange(view_, officer_, world_), -1) << "no table";
    databuild::FaceSetChangeRow other = Row();
    other.officerId = 21;
    Bind({other});
    EXPECT_EQ(Outcome(), -1) << "no row names him";
    databuild::FaceSetChangeRow same = Row();
    same.faceSet[0] = 50;
    Bind({same});
    EXPECT_EQ(EvaluateFaceSetChange(view_, officer_, world_), -1) << "already his face set";
    officer_.id = 1300;
    EXPECT_EQ(EvaluateFaceSetChange(view_, officer_, world_), -1);
    EXPECT_EQ(EvaluateFaceSetChange(view_, 1300), -1);
}

TEST_F(FaceSetChangeTest, TheFirstRowOfTheOfficerCounts) {
    databuild::FaceSetChangeRow first = Row();
    databuild::FaceSetChangeRow second = Row();
    second.faceSet[0] = 400;
    Bind({first, second});
    EXPECT_EQ(EvaluateFaceSetChange(view_, officer_, world_), 200);
}

TEST_F(FaceSetChangeTest, AgeThresholdBothWays) {
    databuild::FaceSetChangeRow row = Row();
    row.ageOn = 1;
    row.ageThreshold = 40;
    Bind({row});
    struct Case {
        int year;
        int outcome;
    };
    for (const Case& c : {Case{199, 1}, Case{198, 0}}) {  // aged exactly 40, then 39
        world_.year = c.year;
        EXPECT_EQ(Outcome(), c.outcome) << c.year;
    }
    world_.year = 199;
    world_.faceAgeingLocked = true;
    EXPECT_EQ(Outcome(), 0) << "the scenario keeps faces from ageing";
    world_.faceAgeingLocked = false;

    row.ageBelow = 1;
    Bind({row});
    world_.year = 198;
    EXPECT_EQ(Outcome(), 1) << "below 40";
    world_.year = 199;
    EXPECT_EQ(Outcome(), 0);
}

TEST_F(FaceSetChangeTest, RankOrPost) {
    databuild::FaceSetChangeRow row = Row();
    row.rankOrPostOn = 1;
    row.rankThreshold = 30;
    row.post1 = 8;
    Bind({row});
    officer_.rankId = 30;
    EXPECT_EQ(Outcome(), 2);
    officer_.rankId = 31;
    EXPECT_EQ(Outcome(), 0);
    officer_.rankId = 255;
    officer_.post = 8;
    EXPECT_EQ(Outcome(), 2) << "his post is P1";
    officer_.post = 9;
    EXPECT_EQ(Outcome(), 0);
}

TEST_F(FaceSetChangeTest, LesserStanding) {
    databuild::FaceSetChangeRow row = Row();
    row.lesserOn = 1;
    row.lesserRankThreshold = 20;
    Bind({row});
    officer_.rankId = 20;
    EXPECT_EQ(Outcome(), 0);
    officer_.rankId = 21;
    EXPECT_EQ(Outcome(), 4);
    officer_.rankId = 255;
    EXPECT_EQ(Outcome(), 4) << "no rank counts as lesser";

    row.lesserRankThreshold = 0xFFFF;
    row.yearThreshold = 201;
    Bind({row});
    EXPECT_EQ(Outcome(), 4) << "before the year";
    world_.year = 201;
    EXPECT_EQ(Outcome(), 0);

    row.yearThreshold = -1;
    row.postThreshold = 8;
    Bind({row});
    officer_.post = 12;
    EXPECT_EQ(Outcome(), 4);
    officer_.post = 255;
    EXPECT_EQ(Outcome(), 0) << "an officer without a post";
}

TEST_F(FaceSetChangeTest, AppearanceAndHolder) {
    databuild::FaceSetChangeRow row = Row();
    row.appearanceOn = 1;
    row.holderOn = 1;
    Bind({row});
    EXPECT_EQ(Outcome(), 0);
    world_.firstItemOwnerId = 20;
    EXPECT_EQ(Outcome(), 6);
    officer_.faceSetId = 103;
    EXPECT_EQ(Outcome(), 10);
    officer_.faceSetId = 50;
    world_.appearanceFlag = true;
    EXPECT_EQ(Outcome(), 10);
}

TEST_F(FaceSetChangeTest, RankOrPostWithAppearanceAndAge) {
    databuild::FaceSetChangeRow row = Row();
    row.rankOrPostOn = 1;
    row.post2 = 0;
    row.appearanceOn = 1;
    row.ageOn = 1;
    row.ageThreshold = 60;
    Bind({row});
    officer_.post = 0;
    world_.appearanceFlag = true;
    EXPECT_EQ(Outcome(), 12);
    world_.year = 230;
    EXPECT_EQ(Outcome(), 13);
}

TEST_F(FaceSetChangeTest, AColumnOfAnotherTypeReadsAsZero) {
    // The age switch column written as a 32-bit integer: the condition stays off.
    std::vector<std::uint8_t> types(kFaceSetChangeColumns, databuild::kXlsColumnU16);
    for (int c : {1, 3, 4, 5, 8, 9, 12, 13}) types[static_cast<std::size_t>(c)] = databuild::kXlsColumnFlag8;
    types[10] = databuild::kXlsColumnInt32;
    databuild::XlsWriter writer(types);
    const std::size_t row = writer.AddRow();
    ASSERT_TRUE(writer.SetInt(row, 0, 20));
    ASSERT_TRUE(writer.SetInt(row, 10, 1));
    ASSERT_TRUE(writer.SetInt(row, 15, 201));
    ASSERT_TRUE(writer.SetInt(row, 14, 200));
    ASSERT_TRUE(writer.Build(&image_));
    ASSERT_TRUE(view_.XlsAttach(image_.data(), image_.size()));
    EXPECT_EQ(Outcome(), 0);
}

TEST_F(FaceSetChangeTest, TheGameGivesTheYearAndTheAppearanceFlag) {
    ResetGameData();
    CGame& game = GetGameData();
    game.state.startYear = 190;
    game.state.dayCount = 360 * 5;
    game.state.scenarioFlagBits[4] = 0x80;  // flag 39
    const FaceSetChangeWorld world = CurrentFaceSetChangeWorld();
    EXPECT_EQ(world.year, 195);
    EXPECT_TRUE(world.appearanceFlag);
    EXPECT_FALSE(world.faceAgeingLocked);

    databuild::FaceSetChangeRow row = Row();
    row.appearanceOn = 1;
    Bind({row});
    game.bushous[20] = officer_;
    EXPECT_EQ(EvaluateFaceSetChange(view_, 20), 210);
    ResetGameData();
}

// The table in archive entry 646, bound once.
class FaceSetChangeLoadTest : public zorel::test::ArchiveFixture {
protected:
    void Open(const std::string* table) {
        databuild::ArchiveWriter writer;
        if (table != nullptr) {
            ASSERT_TRUE(writer.AddCompressed(kFaceSetChangeEntry, *table));
        }
        ASSERT_TRUE(writer.AddStored(0, "x"));
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        ASSERT_TRUE(InitDataArchive());
    }
    void TearDown() override {
        ReleaseFaceSetChangeTable();
        ArchiveFixture::TearDown();
    }
};

TEST_F(FaceSetChangeLoadTest, LoadsOnceAndReadsTheRows) {
    std::vector<databuild::FaceSetChangeRow> rows(3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].officerId = static_cast<std::uint16_t>(i + 5);
        rows[i].faceSet[0] = static_cast<std::int16_t>(300 + i);
    }
    std::string image;
    ASSERT_TRUE(databuild::FaceSetChangeTableImage(rows, &image));
    Open(&image);
    EXPECT_FALSE(GetFaceSetChangeTable().IsAttached());
    ASSERT_TRUE(LoadFaceSetChangeTable());
    const std::uint8_t* first = GetFaceSetChangeTable().RowBlock();
    ASSERT_TRUE(LoadFaceSetChangeTable());
    EXPECT_EQ(GetFaceSetChangeTable().RowBlock(), first) << "bound once";
    EXPECT_EQ(GetFaceSetChangeTable().RowCount(), 3);
    CBushou officer;
    officer.ClearWithId(6);
    EXPECT_EQ(EvaluateFaceSetChange(GetFaceSetChangeTable(), officer, FaceSetChangeWorld{}), 301);
}

TEST_F(FaceSetChangeLoadTest, WithoutTheEntryTheViewStaysEmpty) {
    Open(nullptr);
    EXPECT_FALSE(LoadFaceSetChangeTable());
    EXPECT_FALSE(GetFaceSetChangeTable().IsAttached());
    EXPECT_EQ(EvaluateFaceSetChange(GetFaceSetChangeTable(), 0), -1);
}

}  // namespace
}  // namespace zorel::test
