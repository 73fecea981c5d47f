// The army figures' models read from an archive holding the demo's figure pack and table (built
// from demo/models/unit_figures.txt) on the headless device, and the figures of the table going
// into the unit list of the display-list buffer being written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/provisional_unit_figure_models.h"
#include "battle/provisional_unit_figures.h"
#include "battle/provisional_unit_models.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/unit_figure_models.h"

namespace zorel::test {
namespace {

class FigureTableModelsTest : public StageFixture {
protected:
    void TearDown() override {
        ReleaseUnitFigureModels();
        DestroyMapFigureTable();
        StageFixture::TearDown();
    }

    // The archive with the demo's figure pack and, unless left out, its table.
    void OpenFigureArchive(bool withTable) {
        std::map<int, std::string> entries;
        std::string error;
        for (const char* what : {"pack", "table"}) {
            if (std::string(what) == "table" && !withTable) continue;
            std::string bytes;
            ASSERT_TRUE(databuild::BuildUnitFiguresEntry(DemoFolder(), {what, "models/unit_figures.txt"}, &bytes, &error)) << error;
            entries[std::string(what) == "pack" ? kUnitFigurePackEntry : kUnitFigureTableEntry] = bytes;
        }
        OpenArchive(entries);
    }

    // The main view looking straight down from `height` on the point (x, 0, 0), 35 degrees high,
    // 16:9.
    static void LookDownOn(float x, float height) {
        GetMainView().SetLookAt({x, height, 0.0f, 1.0f}, {x, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 0.0f,
                                35.0f * 0.017453292f, 200.0f, 400000.0f, 16.0f / 9.0f, 1.0f);
    }

    // The table's figures submitted into a buffer taken for writing; the unit list's solid entries.
    static std::uint32_t Submit() {
        CDisplayListMgr& lists = *GetDisplayListMgr();
        EXPECT_TRUE(lists.BeginWrite());
        SubmitUnitFigures();
        const std::uint32_t b = lists.WriteBuffer();
        lists.EndWrite();
        return lists.List(0, kUnitFigureDisplayList)->solidCount[b];
    }
};

TEST_F(FigureTableModelsTest, EveryModelOfTheDemoIsReadAndTheWalkersWalk) {
    OpenFigureArchive(true);
    ASSERT_FALSE(HasFatalFailure());
    MakeDevice();
    const std::int32_t before = DeviceMemory();
    ASSERT_TRUE(LoadUnitFigureModels());
    std::vector<int> loaded = LoadedUnitFigureModels();
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, (std::vector<int>{38, 39, 40, 41, 53, 54, 63, 64, 65, 66, 166, 167}));
    for (int walker : {38, 39, 40, 41}) EXPECT_TRUE(UnitFigureModelWalks(walker)) << walker;
    for (int still : {53, 54, 63, 66}) EXPECT_FALSE(UnitFigureModelWalks(still)) << still;
    ReleaseUnitFigureModels();
    EXPECT_TRUE(LoadedUnitFigureModels().empty());
    EXPECT_EQ(DeviceMemory(), before) << "the models' device objects are given back";
}

TEST_F(FigureTableModelsTest, WithoutTheTableNoModelIsRead) {
    OpenFigureArchive(false);
    ASSERT_FALSE(HasFatalFailure());
    MakeDevice();
    EXPECT_FALSE(LoadUnitFigureModels());
    EXPECT_TRUE(LoadedUnitFigureModels().empty());
}

TEST_F(FigureTableModelsTest, WithoutADeviceNothingIsReadAndNothingFails) {
    OpenFigureArchive(true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(LoadUnitFigureModels());
    EXPECT_TRUE(LoadedUnitFigureModels().empty());
}

TEST_F(FigureTableModelsTest, OnlyLiveFiguresOfReadModelsGoIntoTheUnitList) {
    OpenFigureArchive(true);
    ASSERT_FALSE(HasFatalFailure());
    MakeDevice();
    ASSERT_TRUE(LoadUnitFigureModels());
    CreateMapFigureTable();
    CMapFigureTable& table = *GetMapFigureTable();
    const vhgl::S_VECTOR4 p{1000.0f, 0.0f, 1000.0f, 1.0f};
    EXPECT_EQ(Submit(), 0u) << "an empty table";

    // A soldier and a flag: each a plain part and a force-coloured one.
    const int soldier = CreateSoldierFigure(p, -1, 0.0f);
    const int flag = CreateForceFlagFigure(p, 0.0f);
    ASSERT_GE(flag, 0);
    EXPECT_EQ(Submit(), 4u);
    EXPECT_EQ(SubmittedUnitFigureCopies(), 4u);

    // A guard of the city has no model; a figure at scale 0, or marked for release, is not drawn.
    (void)CreateMapFigure(p, 0, 0.0f, -1);
    const int shrunk = CreateSoldierFigure(p, -1, 0.0f);
    SetFigureScale(shrunk, 0.0f);
    const int going = CreateSoldierFigure(p, -1, 0.0f);
    table.deferredRelease = true;
    table.DestroyFigure(going);
    table.deferredRelease = false;
    EXPECT_EQ(Submit(), 4u);

    // A walking soldier draws its walking parts; a boat its hull and its sail.
    SetFigureMotion(soldier, kFigureMotionWalk);
    (void)CreateBoatFigure(p, 22, 0.0f);
    EXPECT_EQ(Submit(), 6u);
    EXPECT_EQ(DroppedUnitFigureCopies(), 0u);

    // Without a buffer being written nothing is submitted.
    SubmitUnitFigures();
    EXPECT_EQ(SubmittedUnitFigureCopies(), 6u) << "the last submission's count stays";
}

TEST_F(FigureTableModelsTest, EverySoldierOfTheArmyPoolIsDrawnAndNoMore) {
    OpenFigureArchive(true);
    ASSERT_FALSE(HasFatalFailure());
    MakeDevice();
    ASSERT_TRUE(LoadUnitFigureModels());
    CreateMapFigureTable();
    // The figure pool holds 3840 soldiers; two more of the same model find no room in its parts.
    constexpr std::uint32_t kPool = 3840;
    LookDownOn(1920.0f, 6000.0f);
    for (std::uint32_t i = 0; i < kPool + 2; ++i) {
        ASSERT_GE(CreateSoldierFigure(vhgl::S_VECTOR4{static_cast<float>(i), 0.0f, 0.0f, 1.0f}, -1, 0.0f), 0);
    }
    EXPECT_EQ(Submit(), 2 * kPool);
    EXPECT_EQ(DroppedUnitFigureCopies(), 4u) << "the plain and the force part of each";
}

// A figure counts as seen while any pose of it may reach into the view: one wholly beyond a side
// of the view costs no copy, one standing just outside with its body reaching in stays.
TEST_F(FigureTableModelsTest, FiguresWhollyOutOfTheViewAreLeftOut) {
    OpenFigureArchive(true);
    ASSERT_FALSE(HasFatalFailure());
    MakeDevice();
    ASSERT_TRUE(LoadUnitFigureModels());
    CreateMapFigureTable();
    // From 3000 above the middle the ground is seen to about 946 north and south and 1682 east and
    // west of it.
    LookDownOn(0.0f, 3000.0f);
    struct Case {
        const char* what;
        vhgl::S_VECTOR4 at;
        std::uint32_t copies;
    };
    const Case cases[] = {
        {"in the middle", {0.0f, 0.0f, 0.0f, 1.0f}, 2},
        {"at the north edge", {0.0f, 0.0f, 940.0f, 1.0f}, 2},
        {"just beyond the east edge, reaching in", {1700.0f, 0.0f, 0.0f, 1.0f}, 2},
        {"far to the east", {5000.0f, 0.0f, 0.0f, 1.0f}, 0},
        {"far to the south", {0.0f, 0.0f, -4000.0f, 1.0f}, 0},
        {"above the eye", {0.0f, 5000.0f, 0.0f, 1.0f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int soldier = CreateSoldierFigure(c.at, -1, 0.0f);
        ASSERT_GE(soldier, 0);
        EXPECT_EQ(Submit(), c.copies);
        EXPECT_EQ(DroppedUnitFigureCopies(), 0u) << "a figure left out is not dropped";
        GetMapFigureTable()->DestroyFigure(soldier);
    }
}

}  // namespace
}  // namespace zorel::test
