// The post-effect manager: reading the scene-look tables (mistyped columns, the kept elements,
// rows beyond a table), the calls before set-up, the set-up over the demo archive and its
// failures, and the height fog's draw keeping the device's render states.
#include "render/post_effect_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "tests/render/post_effect_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/demo_entries.h"
#include "tools/databuild/xls_writer.h"

namespace zorel::test {
namespace {

using databuild::XlsWriter;

// A table image of the column types with rows of value(row, column), kept alive for the view.
template <class F>
std::string TableImage(const std::vector<std::uint8_t>& types, std::size_t rows, F value) {
    // The column types are fixed when the writer is made, and each cell must be written with the
    // setter that fits its column: SetFloat for float columns, SetInt for the integer and flag
    // ones. A refused cell is reported with its row and column, and the loop goes on.
    XlsWriter writer(types);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t row = writer.AddRow();
        for (std::size_t c = 0; c < types.size(); ++c) {
            const bool ok = types[c] == databuild::kXlsColumnFloat
                                ? writer.SetFloat(row, c, static_cast<float>(value(r, c)))
                                : writer.SetInt(row, c, value(r, c));
            EXPECT_TRUE(ok) << r << ", " << c;
        }
    }
    std::string image;
    EXPECT_TRUE(writer.Build(&image));
    return image;
}

// The cell values of the test tables: distinct for every row and column.
std::int64_t Cell(std::size_t row, std::size_t column) { return static_cast<std::int64_t>(10000 * (row + 1) + 100 * column); }

class PostEffectTableTest : public ::testing::Test {
protected:
    // The manager is made without Init(), so these tests need no device, archive or game heap.
    // They attach table images directly, and every test gets a fresh manager with no tables.
    std::unique_ptr<CPostEffectManager> manager_ = std::make_unique<CPostEffectManager>();
};

TEST_F(PostEffectTableTest, AToneRowFillsAllButElements12And13AndAMistypedColumnReadsZero) {
    // All columns are 32-bit integers but two, which are given other types on purpose. The reader
    // must give 0 for those and not reinterpret their bytes, while the columns around them still
    // read correctly.
    std::vector<std::uint8_t> types(26, databuild::kXlsColumnInt32);
    types[2] = databuild::kXlsColumnFloat;  // saturation stored as a float
    types[20] = databuild::kXlsColumnU16;
    const std::string image = TableImage(types, 2, [](std::size_t r, std::size_t c) {
        return c == 20 ? static_cast<std::int64_t>(r + 1) : Cell(r, c);
    });
    ASSERT_TRUE(manager_->toneTable.XlsAttach(image.data(), image.size()));
    for (std::uint32_t row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        SToneRecord record;
        // A marker that no table value can produce, so that elements the reader leaves alone can
        // be told from elements it sets to zero.
        for (float& v : record.values) v = -7.0f;
        ASSERT_TRUE(manager_->ReadToneRow(record, row));
        for (int column = 0; column < 26; ++column) {
            // Columns 0 to 11 go to the elements of the same number; from column 12 on they move
            // up by two, past the kept elements 12 and 13. Column 12 lands in element 14 and
            // column 25 in element 27. The stored integers are ten-thousandths: cell 20300 reads
            // as 2.03.
            const int element = column < 12 ? column : column + 2;
            const float expected = column == 2 || column == 20 ? 0.0f : static_cast<float>(Cell(row, static_cast<std::size_t>(column))) * 0.0001f;
            EXPECT_FLOAT_EQ(record[element], expected) << "column " << column;
        }
        EXPECT_EQ(record[12], -7.0f) << "the caller's element 12 is kept";
        EXPECT_EQ(record[13], -7.0f);
        // Elements 28 and 29 have no column in the table; a successful read sets them to the
        // constants 8 and 2.
        EXPECT_EQ(record[28], 8.0f);
        EXPECT_EQ(record[29], 2.0f);
    }
}

TEST_F(PostEffectTableTest, ARowBeyondATableLeavesTheRecordOrGivesZeros) {
    const std::string tone = TableImage(std::vector<std::uint8_t>(26, databuild::kXlsColumnInt32), 4, Cell);
    const std::string shaft = TableImage(std::vector<std::uint8_t>(7, databuild::kXlsColumnInt32), 4, Cell);
    const std::string fog = TableImage({databuild::kXlsColumnFlag8, databuild::kXlsColumnFlag8, databuild::kXlsColumnFlag8,
                                        databuild::kXlsColumnFlag8, databuild::kXlsColumnInt32, databuild::kXlsColumnInt32,
                                        databuild::kXlsColumnInt32, databuild::kXlsColumnInt32},
                                       2, [](std::size_t r, std::size_t c) {
                                           // The flag columns hold one byte each, so their values
                                           // are kept small: row 1 gives 52, 103, 154 and 205. The
                                           // other columns use the ordinary cell values.
                                           return c < 4 ? static_cast<std::int64_t>(51 * (c + 1) + r) : Cell(r, c);
                                       });
    ASSERT_TRUE(manager_->toneTable.XlsAttach(tone.data(), tone.size()));
    ASSERT_TRUE(manager_->shaftTable.XlsAttach(shaft.data(), shaft.size()));

    SToneRecord toneRecord;
    toneRecord[0] = 3.0f;
    // The tables have four rows, so index 4 is the first one beyond the end.
    EXPECT_FALSE(manager_->ReadToneRow(toneRecord, 4));
    EXPECT_EQ(toneRecord[0], 3.0f);
    EXPECT_EQ(toneRecord[28], 0.0f) << "nothing of a refused row is written";
    SLightShaftRecord shaftRecord;
    shaftRecord[6] = 5.0f;
    EXPECT_FALSE(manager_->ReadShaftRow(shaftRecord, 4));
    EXPECT_EQ(shaftRecord[6], 5.0f);
    ASSERT_TRUE(manager_->ReadShaftRow(shaftRecord, 3));
    // Row 3, column 6 holds 40000 + 600 = 40600, which is 4.06 after the scaling by 0.0001. The
    // table has seven columns, so element 7 keeps its initial zero.
    EXPECT_FLOAT_EQ(shaftRecord[6], 4.06f);
    EXPECT_EQ(shaftRecord[7], 0.0f) << "element 7 is not the table's";

    // Without a fog table, then beyond it: zeros; inside it the colour bytes / 255.
    SFogLayer layer;
    // ReadFogRow reports no failure. Unlike the tone and shaft readers, which leave the record as
    // it is, it writes zeros when there is no table or no such row.
    manager_->ReadFogRow(layer, 0);
    EXPECT_EQ(layer.distanceEnd, 0.0f) << "no table gives zeros";
    ASSERT_TRUE(manager_->fogTable.XlsAttach(fog.data(), fog.size()));
    manager_->ReadFogRow(layer, 1);
    EXPECT_FLOAT_EQ(layer.colour[0], 52.0f / 255.0f);
    EXPECT_FLOAT_EQ(layer.colour[3], 205.0f / 255.0f);
    // Distances and bands are taken over unscaled, so row 1 gives 20400 here and 20700 for the end
    // of the band.
    EXPECT_EQ(layer.distanceStart, static_cast<float>(Cell(1, 4)));
    EXPECT_EQ(layer.bandEnd, static_cast<float>(Cell(1, 7)));
    // The layer still holds the values of row 1, so the zeros below must have been written by this
    // call.
    manager_->ReadFogRow(layer, 2);
    for (float c : layer.colour) EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(layer.distanceEnd, 0.0f);
    EXPECT_EQ(layer.bandEnd, 0.0f);
}

TEST_F(PostEffectTableTest, AVolumeSetTakesTenModelRowsWithTheWidthAlsoAsDepth) {
    // Twenty rows make two sets of ten volumes.
    const std::string model = TableImage(std::vector<std::uint8_t>(5, databuild::kXlsColumnInt32), 20, Cell);
    ASSERT_TRUE(manager_->fogModelTable.XlsAttach(model.data(), model.size()));
    SFogVolumeSet set;
    for (auto& p : set.positions) p.w = 9.0f;
    // Set 1 begins at row 10, hence the offset in the loop. Its first volume reads 110000 for x
    // and 110300 for the width, and the width is used for the z scale as well because the table
    // has no depth column.
    manager_->ReadFogVolumes(set, 0, 1);
    for (std::uint32_t k = 0; k < kFogVolumes; ++k) {
        SCOPED_TRACE(k);
        const std::size_t row = 10 + k;
        EXPECT_EQ(set.positions[k].x, static_cast<float>(Cell(row, 0)));
        EXPECT_EQ(set.positions[k].z, static_cast<float>(Cell(row, 2)));
        EXPECT_EQ(set.scales[k].x, static_cast<float>(Cell(row, 3)));
        EXPECT_EQ(set.scales[k].y, static_cast<float>(Cell(row, 4)));
        EXPECT_EQ(set.scales[k].z, set.scales[k].x);
        EXPECT_EQ(set.positions[k].w, 9.0f) << "the fourth components are left";
    }
    // Set 2 would begin at row 20, one past the end. The scales must be overwritten with 0, or the
    // volumes of the set read before would stay in place.
    manager_->ReadFogVolumes(set, 0, 2);
    EXPECT_EQ(set.scales[0].x, 0.0f) << "a set beyond the table has no volumes";
}

TEST_F(PostEffectTableTest, BeforeSetUpALookOnlyReadsTheTables) {
    const std::string tone = TableImage(std::vector<std::uint8_t>(26, databuild::kXlsColumnInt32), 4, Cell);
    ASSERT_TRUE(manager_->toneTable.XlsAttach(tone.data(), tone.size()));
    SLightShaftRecord shaft;
    shaft[0] = 1.0f;
    // Before set-up the record is refused as a whole: neither the stored values nor the dirty flag
    // change, so nothing is left waiting to be applied later.
    EXPECT_FALSE(manager_->SetLightShaftRecord(shaft));
    EXPECT_FALSE(manager_->shaftDirty);
    EXPECT_EQ(manager_->shaftRecord[0], 0.0f);

    // A tone table is attached, so the tone record staying at zero is not for want of a table.
    // Only the technique selector is taken over at this stage.
    manager_->SetLook(kLookBattleField, 0xC4);
    EXPECT_EQ(manager_->pfx.techniqueSelector, 0xC4) << "the selector is written all the same";
    EXPECT_FALSE(manager_->toneDirty);
    EXPECT_EQ(manager_->toneRecord[0], 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The set-up over the demo archive

class PostEffectManagerTest : public PostEffectFixture {
protected:
    // The manager is released while the device and the archive are still there, since the base
    // tear-down stops the device. Several tests release it themselves, so Release() must bear a
    // second call, and also one after a failed Init().
    void TearDown() override {
        manager_->Release();
        PostEffectFixture::TearDown();
    }

    // The demo archive's post-effect entries but `missing`, written in place of the archive.
    void WriteArchiveWithout(int missing) {
        struct Entry {
            int number;
            const char* kind;
            std::vector<std::string> args;
        };
        // The new archive holds these entries and nothing else of the demo archive. A number that
        // is not in the list leaves nothing out.
        const Entry entries[] = {
            {23, "fog_shader", {"height_fog_mdl.txt"}}, {24, "fog_shader", {"height_fog_mdl_msk.txt"}},
            {25, "fog_shader", {"height_fog_msk.txt"}}, {26, "sea_clouds", {}},
            {28, "look_table", {"fog_model"}},          {29, "look_table", {"fog"}},
            {30, "look_table", {"tone"}},               {31, "look_table", {"shaft"}},
        };
        // The archive is closed before its files are replaced and opened again afterwards, so that
        // later reads come from the new files.
        ShutdownDataArchive();
        databuild::ArchiveWriter writer;
        for (const Entry& e : entries) {
            if (e.number == missing) continue;
            std::string bytes;
            std::string error;
            ASSERT_TRUE(databuild::BuildDemoEntry(e.kind, DemoFolder(), e.args, &bytes, &error)) << error;
            ASSERT_TRUE(writer.AddStored(e.number, bytes));
        }
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        ASSERT_TRUE(InitDataArchive());
    }

    std::unique_ptr<CPostEffectManager> manager_ = std::make_unique<CPostEffectManager>();
};

TEST_F(PostEffectManagerTest, InitLoadsTheTablesAndTheFogAndMarksItselfOnlyWithTheParameterManager) {
    // The result is not required to be true; it only has to agree with the two marks checked
    // below. The tables and the fog are checked either way, so they must be loaded even when the
    // parameter manager does not come up.
    const bool ready = manager_->Init();
    EXPECT_EQ(manager_->tableHeap.HasHeap(), true);
    EXPECT_EQ(manager_->toneTable.RowCount(), 4);
    EXPECT_EQ(manager_->shaftTable.RowCount(), 4);
    EXPECT_GE(manager_->fogTable.RowCount(), 3);
    EXPECT_EQ(manager_->fogModelTable.RowCount(), 20);
    EXPECT_NE(manager_->heightFog.seaCloudTextures, nullptr);
    // The height fog and the parameter manager both allocate from the manager's table heap, so
    // that heap must stay alive until both have let go of their memory.
    EXPECT_EQ(manager_->heightFog.allocator, &manager_->tableHeap);
    // The parameter manager marks itself, on success only; the manager follows it.
    EXPECT_EQ(ready, manager_->pfx.IsInitialised());
    EXPECT_EQ(manager_->initialised, manager_->pfx.IsInitialised());
    EXPECT_EQ(manager_->pfx.allocator, &manager_->tableHeap);

    // The demo's map look is plain: gamma, saturation and value 1, the exposure that leaves the
    // scene as it is (3), inside the exposure range.
    SToneRecord tone;
    ASSERT_TRUE(manager_->ReadToneRow(tone, kLookMap));
    for (const int element : {0, 2, 3}) EXPECT_FLOAT_EQ(tone[element], 1.0f) << element;
    EXPECT_FLOAT_EQ(tone[8], 3.0f);
    EXPECT_LE(tone[10], tone[8]);
    EXPECT_GE(tone[11], tone[8]);
    SFogLayer layer;
    manager_->ReadFogRow(layer, 0);
    // A layer can only be seen with an alpha above zero, and its distance and band ranges must not
    // be empty or reversed.
    EXPECT_GT(layer.colour[3], 0.0f);
    EXPECT_LT(layer.distanceStart, layer.distanceEnd);
    EXPECT_LT(layer.bandStart, layer.bandEnd);

    // Released here and not left to TearDown(), so that the state afterwards can be checked: no
    // table block, no attached table, a middle slot of -1 and an empty technique table.
    manager_->Release();
    EXPECT_FALSE(manager_->initialised);
    EXPECT_FALSE(manager_->pfx.IsInitialised());
    EXPECT_EQ(manager_->tableBlock, nullptr);
    EXPECT_FALSE(manager_->toneTable.IsAttached());
    EXPECT_EQ(manager_->heightFog.middleSlot, -1);
    EXPECT_EQ(GetTechniqueShaderTable().shader[0], nullptr);
}

TEST_F(PostEffectManagerTest, InitFailsWithoutATableEntry) {
    // The same manager goes through every round, so a failed Init() followed by Release() must
    // leave it fit for another Init().
    for (const int missing : {kToneTableEntry, kShaftTableEntry, kFogTableEntry, kFogModelTableEntry}) {
        SCOPED_TRACE(missing);
        WriteArchiveWithout(missing);
        EXPECT_FALSE(manager_->Init());
        EXPECT_FALSE(manager_->initialised);
        EXPECT_FALSE(manager_->pfx.IsInitialised()) << "a failed set-up never marks the parameter manager";
        manager_->Release();
    }
}

TEST_F(PostEffectManagerTest, InitFailsWhenTheGameHeapHasNoRoomForTheTables) {
    const std::size_t free = GetGameHeap().FreeBytes();
    // Keeps the unsigned subtraction below from wrapping round when the heap has less free space
    // than the table block needs.
    ASSERT_GT(free, kPostEffectTableBlock + 4096);
    // Takes all but kPostEffectTableBlock - 64 bytes of the free space, so the table block is at
    // least 64 bytes short whatever the heap adds for its own use.
    void* taken = GameHeapAlloc(16, free - kPostEffectTableBlock + 64);
    ASSERT_NE(taken, nullptr);
    EXPECT_FALSE(manager_->Init());
    EXPECT_EQ(manager_->tableBlock, nullptr);
    EXPECT_FALSE(manager_->initialised);
    manager_->Release();
    GameHeapFree(taken);
}

TEST_F(PostEffectManagerTest, DrawingTheHeightFogKeepsTheDeviceRenderStates) {
    (void)manager_->Init();
    // Both layers get a visible colour and non-empty ranges, and one volume gets a scale. That
    // makes up the three draws expected below; the other volumes must add none.
    manager_->heightFog.fogLayerA = SFogLayer{{0.8f, 0.8f, 0.9f, 0.5f}, 10.0f, 1000.0f, 0.0f, 100.0f};
    manager_->heightFog.volumeSet.fogLayerB = manager_->heightFog.fogLayerA;
    manager_->heightFog.volumeSet.scales[0] = {10.0f, 10.0f, 10.0f, 0.0f};
    device_->SetDepthWrite(1);
    device_->SetColorWriteEnable(1, 1, 1);
    device_->SetAlphaBlendEnable(0, 0);
    // This has to be a copy. States() is read again by reference after the draw, and with a
    // reference here as well both names would mean the same cache and every comparison would hold.
    const vhgl::S_DX9_STATE_CACHE before = device_->States();
    const std::uint32_t draws = device_->GetDrawCalls();
    manager_->DrawHeightFog();
    EXPECT_EQ(device_->GetDrawCalls() - draws, 3u) << "one volume and the two layers";
    const vhgl::S_DX9_STATE_CACHE& after = device_->States();
    EXPECT_EQ(after.depthWrite, before.depthWrite);
    EXPECT_EQ(after.colorWrite[1], before.colorWrite[1]);
    EXPECT_EQ(after.alphaWrite[1], before.alphaWrite[1]);
    EXPECT_EQ(after.alphaBlend[0], before.alphaBlend[0]);
    EXPECT_EQ(after.fillMode, before.fillMode);
}

}  // namespace
}  // namespace zorel::test
