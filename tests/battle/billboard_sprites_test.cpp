// The far figures' billboards: the animation pack read into its 192 animations, the frame lookup
// over a cell's frames, and the sprite rows' tables and extents.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "battle/figures/billboard_sprites.h"
#include "tools/databuild/billboard_animation_writer.h"
#include "tools/databuild/command_pack_writer.h"

namespace zorel::test {
namespace {

// Wait: two frames of 30 ticks; run: four of 8; a one-frame cell of 5 ticks.
databuild::BillboardAnimationSource Source() {
    databuild::BillboardAnimationSource source;
    source.cellWidth = 64;
    source.cellHeight = 96;
    source.actions = {{2, 30}, {4, 8}, {1, 5}};
    return source;
}

CBillboardAnimation ReadOne(const std::vector<std::uint8_t>& record) {
    CBillboardAnimation animation;
    EXPECT_TRUE(animation.Read(record));
    return animation;
}

TEST(BillboardsTest, ThePackReadsIntoAllHundredAndNinetyTwoAnimations) {
    const std::vector<std::uint8_t> pack = databuild::WriteBillboardAnimationPack(Source());
    CBillboardAnimationManager manager;
    ASSERT_TRUE(manager.ReadPack(pack));
    EXPECT_FALSE(manager.ReadPack(pack)) << "loaded once";
    ASSERT_NE(manager.Get(191), nullptr);
    EXPECT_EQ(manager.Get(192), nullptr);
    const CBillboardAnimation& last = *manager.Get(191);
    EXPECT_EQ(last.Rows(), 3);
    EXPECT_EQ(last.Columns(), 12);
    EXPECT_EQ(last.FrameCount(), (2 + 4 + 1) * 12);
    EXPECT_EQ(last.RowLength(0), 60);
    EXPECT_EQ(last.RowLength(1), 32);
    EXPECT_EQ(last.RowLength(2), 5);
    manager.ReleaseBillboardAnimations();
    EXPECT_EQ(manager.Get(0), nullptr);
}

TEST(BillboardsTest, BrokenPacksAndRecordsAreRefused) {
    const std::vector<std::uint8_t> record = databuild::WriteBillboardAnimation(Source());
    std::vector<std::uint8_t> farCell = record;
    databuild::SetPackWord(farCell, 16, static_cast<std::uint32_t>(record.size()));  // cell 0's frames past the end
    std::vector<std::uint8_t> manyCells = record;
    databuild::SetPackWord(manyCells, 8, 4000);
    const std::vector<std::uint8_t> cases[] = {{1, 2, 3}, farCell, manyCells,
                                               std::vector<std::uint8_t>(record.begin(), record.end() - 28)};
    for (const std::vector<std::uint8_t>& bad : cases) {
        CBillboardAnimation animation;
        EXPECT_FALSE(animation.Read(bad)) << bad.size();
        EXPECT_EQ(animation.FrameCount(), 0);
    }
    // A pack of 191 records, and one whose last record is cut.
    CBillboardAnimationManager manager;
    EXPECT_FALSE(manager.ReadPack(databuild::WriteCommandPackItems(std::vector<std::vector<std::uint8_t>>(191, record))));
    std::vector<std::vector<std::uint8_t>> items(192, record);
    items.back().resize(40);
    EXPECT_FALSE(manager.ReadPack(databuild::WriteCommandPackItems(items)));
    EXPECT_FALSE(manager.IsLoaded());
}

TEST(BillboardsTest, TheFrameLookupWrapsAtTheCellsLength) {
    const CBillboardAnimation animation = ReadOne(databuild::WriteBillboardAnimation(Source()));
    struct Case {
        int row;
        float time;
        bool wrap;
        int frameOfCell;
    };
    const Case cases[] = {
        {0, 0.0f, true, 0},    {0, 30.0f, true, 0},  {0, 30.5f, true, 1},  {0, 60.0f, true, 0},
        {0, 61.0f, true, 0},   {0, 61.0f, false, 1}, {1, 17.0f, true, 2},  {1, 33.0f, false, 3},
        {2, 0.0f, true, 0},    {2, 4.0f, false, 0},  {2, 500.0f, false, 0}, {2, 5.0f, true, 0},
    };
    for (const Case& c : cases) {
        const SBillboardFrame* frame = FindBillboardFrame(&animation, c.row, 4, c.time, c.wrap);
        const SBillboardFrame* first = FindBillboardFrame(&animation, c.row, 4, 0.0f, false);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame - first, c.frameOfCell) << "row " << c.row << " at " << c.time << (c.wrap ? " wrapped" : "");
    }
    // The frames' rectangles lie side by side in the sprite image.
    const SBillboardFrame* second = FindBillboardFrame(&animation, 1, 0, 9.0f, false);
    EXPECT_EQ(second->values[0], 64);
    EXPECT_EQ(second->values[3], 96);
    EXPECT_EQ(FindBillboardFrame(nullptr, 0, 0, 0.0f, false), nullptr);
}

TEST(BillboardsTest, ACellWhoseLastFrameEndsAtZeroAlwaysShowsItsFirst) {
    std::vector<std::uint8_t> record = databuild::WriteBillboardAnimation(Source());
    // Cell (2, 0): one frame; its end time made 0.
    const std::size_t base = 16 + 8 * 3 * 12;
    databuild::SetPackWord(record, base + 28 * (2 * 12 + 4 * 12), 0);
    const CBillboardAnimation animation = ReadOne(record);
    EXPECT_EQ(animation.RowLength(2), 0);
    const SBillboardFrame* frame = FindBillboardFrame(&animation, 2, 0, 123.0f, false);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->endTime, 0);
}

TEST(BillboardsTest, SpriteRowsByClassStartRowsAndARidersDoubleExtents) {
    struct Case {
        int row;
        int troopClass;
        int index;
        int startRow;
    };
    const Case cases[] = {{0, 0, 0, 0}, {13, 0, 13, 1}, {59, 0, 59, 0}, {60, 1, 0, 1},
                          {84, 1, 24, 5}, {131, 1, 71, 0}, {132, 2, 0, 0}, {191, 2, 59, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BillboardSpriteRow(c.row).troopClass, c.troopClass) << c.row;
        EXPECT_EQ(BillboardSpriteRow(c.row).index, c.index) << c.row;
        EXPECT_EQ(BillboardStartRow(c.row), c.startRow) << c.row;
    }
    const SBillboardExtents foot = BillboardSpriteExtents(10, 0.35f);
    const SBillboardExtents rider = BillboardSpriteExtents(70, 0.35f);
    EXPECT_FLOAT_EQ(foot.x, 2.0f * 0.9f * 0.35f);
    EXPECT_FLOAT_EQ(foot.y, 0.7f);
    EXPECT_FLOAT_EQ(rider.x, 2.0f * foot.x);
    EXPECT_FLOAT_EQ(rider.y, 2.0f * foot.y);
    EXPECT_EQ(BillboardBatchSegments(1), 144);
    EXPECT_EQ(BillboardBatchSegments(2), 96);
}

}  // namespace
}  // namespace zorel::test
