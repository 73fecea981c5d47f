// The far figures' billboards: the animation pack read into its 192 animations, the frame lookup
// over a cell's frames, the sprite rows' tables and extents, and the records the far figures
// write in a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "battle/figures/billboard_sprites.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/unit_model_system.h"
#include "render/view.h"
#include "render/view_set.h"
#include "tests/battle/figure_fixture.h"
#include "tools/databuild/billboard_animation_writer.h"
#include "tools/databuild/billboard_sprite_writer.h"
#include "tools/databuild/command_pack_writer.h"

namespace zorel::test {
namespace {

// Wait: two frames of 30 ticks; run: four of 8; a one-frame cell of 5 ticks.
databuild::BillboardAnimationSource Source() {
    databuild::BillboardAnimationSource source;
    source.cellWidth = 64;
    source.cellHeight = 96;
    // Each pair is a frame count and the ticks per frame, so the rows last 2 x 30 = 60, 4 x 8 = 32
    // and 1 x 5 = 5 ticks.
    source.actions = {{2, 30}, {4, 8}, {1, 5}};
    return source;
}

// The check is a non-fatal one because a fatal assertion cannot be used in a function that returns
// a value. A failed read is reported and the caller goes on with the animation it left.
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
    // The last index is checked, not the first, so a pack that was read only in part would show.
    // Index 192 is one past the end and gives null.
    ASSERT_NE(manager.Get(191), nullptr);
    EXPECT_EQ(manager.Get(192), nullptr);
    const CBillboardAnimation& last = *manager.Get(191);
    EXPECT_EQ(last.Rows(), 3);
    EXPECT_EQ(last.Columns(), 12);
    // Seven frames in each of the twelve columns make 84 frames for one animation.
    EXPECT_EQ(last.FrameCount(), (2 + 4 + 1) * 12);
    EXPECT_EQ(last.RowLength(0), 60);
    EXPECT_EQ(last.RowLength(1), 32);
    EXPECT_EQ(last.RowLength(2), 5);
    // After the release even index 0, which is within range, gives null.
    manager.ReleaseBillboardAnimations();
    EXPECT_EQ(manager.Get(0), nullptr);
}

TEST(BillboardsTest, BrokenPacksAndRecordsAreRefused) {
    const std::vector<std::uint8_t> record = databuild::WriteBillboardAnimation(Source());
    std::vector<std::uint8_t> farCell = record;
    databuild::SetPackWord(farCell, 16, static_cast<std::uint32_t>(record.size()));  // cell 0's frames past the end
    std::vector<std::uint8_t> manyCells = record;
    // The word at offset 8 is the row count. With twelve columns, 4000 rows would need 48000 cell
    // entries of 8 bytes, far more than a record of three rows holds.
    databuild::SetPackWord(manyCells, 8, 4000);
    std::vector<std::uint8_t> rowsWithoutColumns = record;
    // No columns make the number of cells 0 whatever the row count is, so a check of the table's
    // size alone would let this record through. It has to be refused for its dimensions.
    databuild::SetPackWord(rowsWithoutColumns, 8, 0x7FFFFFFF);
    databuild::SetPackWord(rowsWithoutColumns, 12, 0);
    // The last case loses 28 bytes, the size of one frame, so the table of cells is whole but the
    // frames it points to are not.
    const std::vector<std::uint8_t> cases[] = {{1, 2, 3}, farCell, manyCells, rowsWithoutColumns,
                                               std::vector<std::uint8_t>(record.begin(), record.end() - 28)};
    for (const std::vector<std::uint8_t>& bad : cases) {
        CBillboardAnimation animation;
        EXPECT_FALSE(animation.Read(bad)) << bad.size();
        // A refused read must leave no frames behind, so that a lookup cannot reach half-read
        // data.
        EXPECT_EQ(animation.FrameCount(), 0);
    }
    // A pack of 191 records, and one whose last record is cut.
    CBillboardAnimationManager manager;
    // Each of these records is good; the pack is refused because it holds one too few.
    EXPECT_FALSE(manager.ReadPack(databuild::WriteCommandPackItems(std::vector<std::vector<std::uint8_t>>(191, record))));
    std::vector<std::vector<std::uint8_t>> items(192, record);
    // One short record at the very end spoils the whole pack: the 191 good ones before it are not
    // kept, and the manager still counts as not loaded.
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
    // A frame's end time still belongs to it: in row 0, whose frames end at 30 and 60, time 30
    // shows frame 0 and 30.5 shows frame 1. Time 61 wraps to 1 and shows frame 0, but without
    // wrapping it lies past the end and holds the last frame, 1. In row 1 the ends are 8, 16, 24
    // and 32, so 17 falls in frame 2.
    const Case cases[] = {
        {0, 0.0f, true, 0},    {0, 30.0f, true, 0},  {0, 30.5f, true, 1},  {0, 60.0f, true, 0},
        {0, 61.0f, true, 0},   {0, 61.0f, false, 1}, {1, 17.0f, true, 2},  {1, 33.0f, false, 3},
        {2, 0.0f, true, 0},    {2, 4.0f, false, 0},  {2, 500.0f, false, 0}, {2, 5.0f, true, 0},
    };
    for (const Case& c : cases) {
        const SBillboardFrame* frame = FindBillboardFrame(&animation, c.row, 4, c.time, c.wrap);
        // The lookup returns a pointer and no index. Because a cell's frames lie one after another
        // in memory, the distance from the frame at time 0 gives the frame's number within the
        // cell.
        const SBillboardFrame* first = FindBillboardFrame(&animation, c.row, 4, 0.0f, false);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame - first, c.frameOfCell) << "row " << c.row << " at " << c.time << (c.wrap ? " wrapped" : "");
    }
    // The frames' rectangles lie side by side in the sprite image.
    const SBillboardFrame* second = FindBillboardFrame(&animation, 1, 0, 9.0f, false);
    // Time 9 is past the first run frame's end at 8, so this is the second frame: it begins one
    // cell width, 64, into the image and is 96 high.
    EXPECT_EQ(second->values[0], 64);
    EXPECT_EQ(second->values[3], 96);
    EXPECT_EQ(FindBillboardFrame(nullptr, 0, 0, 0.0f, false), nullptr);
}

TEST(BillboardsTest, ACellWhoseLastFrameEndsAtZeroAlwaysShowsItsFirst) {
    std::vector<std::uint8_t> record = databuild::WriteBillboardAnimation(Source());
    // Cell (2, 0): one frame; its end time made 0.
    const std::size_t base = 16 + 8 * 3 * 12;
    // Before this cell lie 2 x 12 frames of row 0 and 4 x 12 of row 1, 72 in all at 28 bytes each.
    // The end time is the first word of a frame, so the offset needs nothing added to it.
    databuild::SetPackWord(record, base + 28 * (2 * 12 + 4 * 12), 0);
    const CBillboardAnimation animation = ReadOne(record);
    EXPECT_EQ(animation.RowLength(2), 0);
    // A row of length 0 must not stop the lookup from giving a frame, however late the time. The
    // end time of 0 checked below shows that it is the patched one.
    const SBillboardFrame* frame = FindBillboardFrame(&animation, 2, 0, 123.0f, false);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->endTime, 0);
}

// The box of a frame's drawn pixels: its width and height (0 for an empty frame) and whether it
// shows the white coat.
struct SSpriteFrameBox {
    int width = 0;
    int height = 0;
    bool coat = false;
};
// Scans one frame of an image whose frames stand side by side, and gives the smallest box around
// its drawn pixels.
SSpriteFrameBox SpriteFrameBox(const std::vector<std::uint32_t>& pixels, int frame) {
    // The minima start beyond the frame and the maxima before it, so the first drawn pixel sets
    // all four. If none is drawn, x1 stays at -1, which marks the frame as empty.
    int x0 = 1000, x1 = -1, y0 = 1000, y1 = -1;
    bool coat = false;
    for (int y = 0; y < databuild::kBillboardSpriteFrameHeight; ++y) {
        for (int x = 0; x < databuild::kBillboardSpriteFrameWidth; ++x) {
            // The image is stored row by row over its full width, so y steps by the image's width
            // while the frame's number moves the start by whole frame widths.
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * databuild::kBillboardSpriteImageWidth +
                                           static_cast<std::size_t>(frame * databuild::kBillboardSpriteFrameWidth + x)];
            // The top byte is the alpha; a pixel with none counts as clear, whatever its colour
            // bits hold.
            if ((p >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            coat = coat || (p & 0xFFFFFF) == 0xF4F4F4;
        }
    }
    // Both edges belong to the box, hence the added 1: pixels 10 to 12 make a width of 3.
    return x1 < 0 ? SSpriteFrameBox{} : SSpriteFrameBox{x1 - x0 + 1, y1 - y0 + 1, coat};
}

TEST(BillboardsTest, TheSpritePacksDrawAStandingFigureInEveryFrameThatTheFallLaysDown) {
    // Packs by class and action, then each pack's twelve images.
    const int expected[][2] = {{0, 0}, {0, 4}, {1, 0}, {1, 5}, {2, 0}, {2, 4}};
    // The classes do not have equally many packs: class 0 has 0 to 4, class 1 has 5 to 10 and
    // class 2 has 11 to 15. The samples sit on both ends of each range, where dividing by a fixed
    // number of actions would go wrong.
    const int packs[] = {0, 4, 5, 10, 11, 15};
    for (std::size_t i = 0; i < std::size(packs); ++i) {
        const databuild::BillboardSpritePackKind kind = databuild::BillboardSpritePackOf(packs[i]);
        EXPECT_EQ(kind.troopClass, expected[i][0]) << packs[i];
        EXPECT_EQ(kind.action, expected[i][1]) << packs[i];
    }
    for (int troopClass = 0; troopClass < 3; ++troopClass) {
        // Every third of the twelve directions is drawn, the four quarter turns, so that front,
        // back and both sides are covered.
        for (int direction = 0; direction < 12; direction += 3) {
            // Class and direction share one number in a failure's trace: 203 is class 2, direction
            // 3. Directions stay below 12, so the two cannot mix.
            SCOPED_TRACE(troopClass * 100 + direction);
            const std::vector<std::uint32_t> wait = databuild::DrawBillboardSprite(troopClass, 0, direction);
            for (int f = 0; f < databuild::BillboardSpriteFrames(0); ++f) {
                const SSpriteFrameBox box = SpriteFrameBox(wait, f);
                EXPECT_TRUE(box.coat);
                EXPECT_GT(box.height, box.width / 2) << "standing";
                EXPECT_GT(box.height, 40);
            }
            // Frame 2 is the first one after the two of the waiting action. Pixels there would
            // show up if an animation ever pointed past its frames.
            EXPECT_EQ(SpriteFrameBox(wait, 2).width, 0) << "a two-frame action leaves the rest clear";
            const std::vector<std::uint32_t> fall = databuild::DrawBillboardSprite(troopClass, 4, direction);
            const SSpriteFrameBox first = SpriteFrameBox(fall, 0);
            const SSpriteFrameBox last = SpriteFrameBox(fall, 3);
            EXPECT_LT(last.height, first.height) << "the fall ends lower than it starts";
        }
    }
    // A rider stands taller than a spearman.
    EXPECT_GT(SpriteFrameBox(databuild::DrawBillboardSprite(1, 0, 3), 0).height,
              SpriteFrameBox(databuild::DrawBillboardSprite(0, 0, 3), 0).height);
    EXPECT_FALSE(databuild::WriteBillboardSpritePack(0).empty());
    // Packs run from 0 to 15, so 16 is the first number without one and yields no data.
    EXPECT_TRUE(databuild::WriteBillboardSpritePack(16).empty());
}

TEST(BillboardsTest, SpriteRowsByClassStartRowsAndARidersDoubleExtents) {
    struct Case {
        int row;
        int troopClass;
        int index;
        int startRow;
    };
    // Twelve images per pack give the classes 60, 72 and 60 rows, so they begin at 0, 60 and 132,
    // and the index counts from there: row 84 is 84 - 60 = 24. The start row is not the animation
    // row used for drawing: row 60 starts at 1, while BillboardAnimationRow gives 0 for the images
    // that begin there.
    const Case cases[] = {{0, 0, 0, 0}, {13, 0, 13, 1}, {59, 0, 59, 0}, {60, 1, 0, 1},
                          {84, 1, 24, 5}, {131, 1, 71, 0}, {132, 2, 0, 0}, {191, 2, 59, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(BillboardSpriteRow(c.row).troopClass, c.troopClass) << c.row;
        EXPECT_EQ(BillboardSpriteRow(c.row).index, c.index) << c.row;
        EXPECT_EQ(BillboardStartRow(c.row), c.startRow) << c.row;
    }
    // Row 10 belongs to class 0 and row 70 to class 1. At a scale of 0.35 the first measures 0.63
    // by 0.7 and the second 1.26 by 1.4.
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

namespace zorel::test {
namespace {

// The far figures' records, through the frame's update and late update with the demo's rows: wait
// two frames of 30 ticks, run four of 8, attack four of 10, hit two of 12, fall four of 10.
class BillboardsComponentTest : public FigureFixture {
protected:
    // The steps build on one another: the manager and the sprite set are fetched only after the
    // model system exists and its resources have loaded. A failed assertion here ends the set-up
    // and the test's body is not run.
    void SetUp() override {
        FigureFixture::SetUp();
        CreateUnitModelSystem();
        OpenShaderPackArchive();
        ASSERT_TRUE(LoadUnitModelResources());
        databuild::BillboardAnimationSource source;
        // The rows last 60, 32, 40, 24, 40 and 40 ticks. The frames and wrap points that the cases
        // below expect are worked out from these numbers.
        source.actions = {{2, 30}, {4, 8}, {4, 10}, {2, 12}, {4, 10}, {4, 10}};
        ASSERT_TRUE(GetBillboardAnimationManager()->ReadPack(databuild::WriteBillboardAnimationPack(source)));
        sprites_ = GetBillboardSpriteSet();
        ASSERT_NE(sprites_, nullptr);
        (void)sprites_->BuildBillboardSpriteSet(kBillboardSetUpScale);
        // The camera at the origin looks down -z (view sector 0).
        ResetMainView();
        GetMainView().SetLookAt({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f,
                                0.7f, 10.0f, 80000.0f, 1.5f, 1.0f);
    }
    void TearDown() override {
        // Taken down in the reverse order of the set-up: the model system goes while the fixture
        // beneath it still stands.
        TearDownUnitModelSystem();
        FigureFixture::TearDown();
    }
    // A foot soldier of side 0 far ahead (or behind), facing the camera's way.
    CUnitDataBase* Far(int slot, float z) {
        CUnitDataBase* figure = Make(0, slot, kInfantryKind);
        // The height of 5 lets the tests tell a record that is raised from one that merely copies
        // the position.
        figure->GetPositionComponent()->position = {0.0f, 5.0f, z, 1.0f};
        // Half a turn in view sector 0 selects direction 6, the image that the tests look for.
        figure->GetPositionComponent()->angles.y = std::numbers::pi_v<float>;
        return figure;
    }
    static CUnitMdBillboard& Billboard(CUnitDataBase* figure) {
        // The cast is unchecked, so this helper is fit only for figures whose billboard component
        // really has this type.
        return static_cast<CUnitMdBillboard&>(*figure->GetBillboardComponent());
    }
    // The record the billboard would write at the clock.
    SBillboardRecord RecordAt(CUnitDataBase* figure, float clock, int* image = nullptr) {
        // This changes the figure: its clock stays at the given time afterwards. The view sector
        // is passed as 0 and not taken from the camera, so the image depends on the figure's own
        // facing.
        CUnitMdBillboard& b = Billboard(figure);
        b.SetTime(clock);
        SBillboardRecord record;
        int shown = -1;
        EXPECT_TRUE(b.MakeRecord(0, GetBillboardAnimationManager(), &record, &shown));
        if (image != nullptr) *image = shown;
        return record;
    }
    CBillboardSpriteSet* sprites_ = nullptr;
};

TEST_F(BillboardsComponentTest, AFarFigureInViewWritesOneRecordAndAnOutOfViewOrHiddenOneNone) {
    CUnitDataBase* seen = Far(0, -8000.0f);
    CUnitDataBase* behind = Far(1, 8000.0f);
    CUnitDataBase* hidden = Far(2, -8000.0f);
    // Set before the update, which decides for the frame which figures count.
    hidden->GetStatusComponent()->hidden = 1;
    UpdateUnitModels();
    ASSERT_EQ(seen->GetStatusComponent()->far, 1);
    // The figure behind the camera is far as well, yet one billboard is counted below: being far
    // and being in view are decided separately.
    EXPECT_EQ(behind->GetStatusComponent()->far, 1);
    EXPECT_EQ(CountFrameBillboards(), 1);
    BuildUnitModelDrawLists(GetMainView());
    // Waiting, facing the camera's way: image 6 of the spear row.
    const std::span<const SBillboardRecord> records = sprites_->SegmentRecords(0, 6);
    // A fatal check, because the lines after it read the first record.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FLOAT_EQ(records[0].position[1], 25.0f) << "raised by 20";
    EXPECT_FLOAT_EQ(records[0].position[2], -8000.0f);
    EXPECT_FLOAT_EQ(records[0].colour[0], 1.0f);
    EXPECT_EQ(sprites_->Billboard(0, 6).drawn, 1);
    // Adding up the records of all images shows that neither of the other figures was filed under
    // a different image, which looking at image 6 alone would miss.
    int total = 0;
    for (int image = 0; image < kBillboardSpriteRows; ++image) total += static_cast<int>(sprites_->SegmentRecords(0, image).size());
    EXPECT_EQ(total, 1);

    // The one-on-one scenes build no billboards.
    SetUnitModelOneOnOneMode(true);
    UpdateUnitModels();
    BuildUnitModelDrawLists(GetMainView());
    EXPECT_EQ(sprites_->Billboard(0, 6).drawn, 1) << "the last records stay unbuilt";
}

TEST_F(BillboardsComponentTest, WithoutAMotionTheLengthIsTwoSecondsAndTheFallStopsOnItsLastFrame) {
    CUnitDataBase* figure = Far(0, -8000.0f);
    // Row 0 of animation 0 lasts 60: the clock runs through it in 120 ticks.
    struct Case {
        int action;
        float clock;
        float frameX;
    };
    // The time within the animation is half the clock. Clock 60 gives 30, which still belongs to
    // the first frame; 62 gives 31, the second frame at x 64. Clock 1000 gives 500: past the
    // fall's 40 ticks it holds the fourth frame, at 3 x 64 = 192.
    const Case cases[] = {
        {0, 60.0f, 0.0f},
        {0, 62.0f, 64.0f},
        {0, 120.0f, 0.0f},      // the time reaches the cell's length and wraps to its start
        {0, 122.0f, 0.0f},
        {3, 1000.0f, 192.0f},   // the fall's row 2 (four frames) does not wrap: its last frame
        {2, 1000.0f, 64.0f},    // the attack's row 3 wraps: 500 mod 24 is 20, the second frame
    };
    for (const Case& c : cases) {
        // One figure serves all cases, so the action must be set before the record is made: it
        // selects the row and whether the time wraps.
        figure->GetActionComponent()->SetActionKind(c.action);
        EXPECT_FLOAT_EQ(RecordAt(figure, c.clock).frame[0], c.frameX) << "action " << c.action << " at " << c.clock;
    }
}

TEST_F(BillboardsComponentTest, ImagesFollowTroopTypeActionAndFacing) {
    struct Case {
        int troopType;
        int action;
        int rowBase;
        int animationRow;
    };
    // A row base is the class's first row plus twelve for each pack before the action's own: troop
    // type 2 in action 3 gives 132 + 4 x 12 = 180. The riders' extra pack pushes their action 3 to
    // 60 + 5 x 12 = 120. Action 5 of a foot soldier and action 4 of a bow troop use the waiting
    // images.
    const Case cases[] = {
        {0, 0, 0, 0},     {0, 1, 12, 1},    {0, 2, 24, 3},    {0, 3, 48, 2},   {0, 5, 0, 0},
        {1, 0, 60, 0},    {1, 2, 84, 5},    {1, 3, 120, 2},   {2, 0, 132, 0},  {2, 1, 144, 1},
        {2, 2, 156, 3},   {2, 3, 180, 2},   {2, 4, 132, 0},
        // Bow troops in any other action show the riders' waiting row.
        {2, 6, 60, 0},    {2, -1, 60, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BillboardRowBase(c.troopType, c.action), c.rowBase) << c.troopType << "/" << c.action;
        EXPECT_EQ(BillboardAnimationRow(c.troopType, c.action), c.animationRow) << c.troopType << "/" << c.action;
    }
    const float pi = std::numbers::pi_v<float>;
    struct Facing {
        int sector;
        float yaw;
        int direction;
    };
    // A direction covers 30 degrees, and the result is the view sector plus the yaw in such steps:
    // sector 3 with half a turn is 3 + 6 = 9, and sector 0 with a quarter turn is 3.
    const Facing facings[] = {{0, pi, 6}, {0, 0.0f, 0}, {3, pi, 9}, {6, 0.0f, 6}, {0, pi / 2, 3}};
    for (const Facing& f : facings) EXPECT_EQ(BillboardDirection(f.sector, f.yaw), f.direction) << f.sector << "/" << f.yaw;
    // A waiting foot soldier's image follows each turn of its own and of the camera's, whichever
    // changed last, asked once or again.
    CUnitDataBase* figure = Far(0, -8000.0f);
    // The order matters: from one entry to the next sometimes the yaw alone changes, sometimes the
    // sector alone, and once both. An image kept from the entry before would be caught in each of
    // these cases.
    const Facing turns[] = {{0, pi, 6}, {0, 0.0f, 0}, {6, 0.0f, 6}, {3, pi, 9}, {0, pi, 6}, {0, pi / 2, 3}};
    for (const Facing& f : turns) {
        figure->GetPositionComponent()->angles.y = f.yaw;
        // The second ask changes nothing in between, so it must give the same image as the first.
        for (int ask = 0; ask < 2; ++ask) {
            SBillboardRecord record;
            int image = -1;
            ASSERT_TRUE(Billboard(figure).MakeRecord(f.sector, GetBillboardAnimationManager(), &record, &image));
            // The waiting images of troop type 0 begin at row 0, so here the image number equals
            // the direction.
            EXPECT_EQ(image, f.direction) << f.sector << "/" << f.yaw;
        }
    }
    EXPECT_EQ(BillboardTroopType(kCavalryKind), 1);
    EXPECT_EQ(BillboardTroopType(kBowKind), 2);
    // An unknown kind is treated as troop type 0, so the row lookups still get a usable type.
    EXPECT_EQ(BillboardTroopType(-1), 0);
    const std::array<std::uint8_t, 6> second{0, 1, 0, 0, 1, 0};
    EXPECT_FLOAT_EQ(BillboardHighlightColour(second)[2], 12.0f);
    EXPECT_FLOAT_EQ(BillboardHighlightColour({0, 0, 0, 0, 0, 1})[0], 1.0f);
}

}  // namespace
}  // namespace zorel::test
