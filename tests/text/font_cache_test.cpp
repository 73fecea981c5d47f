// The standard font's pack and the big-glyph cache over a real archive and the headless graphics
// device: loading the pages, the cache's textures and index, labels that are drawn once the load
// job on the "BackRead" worker has filled their slots, and damaged font entries and items, which
// are refused without leaving anything behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "app/background_jobs.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/ui_colors.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "platform/kernel.h"
#include "tests/support/bytes.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "tests/support/test_env.h"
#include "text/font_big_glyphs.h"
#include "text/font_draw_list.h"
#include "text/font_glyph_table.h"
#include "text/font_layout.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/font_writer.h"
#include "tools/databuild/g1t_writer.h"
#include "tools/databuild/zp_writer.h"
#include "ui/prims/prim_stretch.h"

namespace {

using databuild::Coverage;
using zorel::test::ByteWriter;

// Lead byte 0xA4 is the fourth row of the glyph code table. A full row has 160 codes, so 0xA440 is
// 3 * 160 = glyph 480 and 0xA441 is its neighbour. The key constants below have to follow if these
// bytes change.
constexpr const char* kHan = "\xA4\x40";   // glyph 480
constexpr const char* kHan2 = "\xA4\x41";  // glyph 481
constexpr int kHanKey = 480;
constexpr int kHan2Key = 481;

// A picture that differs from key to key.
Coverage Picture(std::uint32_t edge, int seed) {
    Coverage c{edge, edge, std::vector<std::uint8_t>(std::size_t{edge} * edge, 0)};
    // Texels are either 0 or 255, in runs that depend on position and seed. With seed 1 the first
    // texel gives 31, hence 0, and texel 14 gives 98 + 31 = 129, hence 255.
    for (std::size_t i = 0; i < c.alpha.size(); ++i) c.alpha[i] = static_cast<std::uint8_t>((i * 7 + seed * 31) % 256 < 128 ? 0 : 255);
    return c;
}

// EXPECT_TRUE stands here because GoogleTest's fatal assertions can only be used in functions that
// return void. After a failure the test goes on, but it is reported as failed.
std::string BigItem(int seed) {
    std::string item;
    EXPECT_TRUE(databuild::BigGlyphItem(Picture(databuild::kBigGlyphEdge, seed), &item));
    return item;
}

// Polls until the condition holds, however long a loaded machine takes; true then.
bool Eventually(const std::function<bool()>& condition) {
    while (!condition()) platform::YieldThread();
    // Reached only once the condition holds, so the result is never false. There is no time limit:
    // a condition that cannot come true shows up as a test that does not end.
    return true;
}

// Owns the two memory blocks, the engine system inside the first and the game heap over the
// second. Tests add the rest in order: MakeDevice, Open with the archive entries, then
// InitGlyphTable and InitTextRenderer. TearDown undoes it and checks that neither the game heap
// nor the device's memory category has lost anything.
class FontCacheTest : public ::testing::Test {
protected:
    // No graphics device is made here, because one test needs to see the cache refuse to start
    // without it.
    void SetUp() override {
        platform::gfx::headless::ResetConfig();
        // std::aligned_alloc wants a size that is a multiple of the alignment. 16 MiB is a
        // multiple of both 64 and 4096, and a new block size has to stay one.
        block_ = std::aligned_alloc(64, kSystemBlock);
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        ASSERT_NE(system_, nullptr);
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        // Taken before anything is allocated from the heap, so TearDown can compare against it and
        // notice a block that was not returned.
        startFree_ = GetGameHeap().FreeBytes();
        SetDataArchiveFolder(zorel::test::TestPath("game"));
        BuildUiColorTable();
    }
    void TearDown() override {
        // The renderer goes first: its load job may still be running, and its release waits for
        // that job. Only then can the archive, the job table and the device be taken down.
        ReleaseTextRenderer();
        ReleaseGlyphTable();
        ResetGlyphDrawLists();
        ShutdownDataArchive();
        GetDataArchive().ClearSlots();
        SetDataArchiveFolder(".");
        ResetBackgroundJobTable();
        DropDevice();
        // Has to stand before Detach, while the heap still manages its region, and after the
        // releases above, whose blocks would otherwise count as kept.
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "the fonts kept game-heap memory";
        GetGameHeap().Detach();
        std::free(region_);
        // The system was created inside block_, so it is released before that memory is freed.
        // DropDevice has already run, since it still reads the system's allocator.
        system_->Release();
        std::free(block_);
        ResetUiColorTable();
        platform::gfx::headless::ResetConfig();
    }

    void MakeDevice() {
        platformSystem_ = platform::gfx::CreateHeadlessSystem();
        ASSERT_NE(platformSystem_, nullptr);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        // The device is built on the platform system, so that system has to outlive it. DropDevice
        // releases the two in that order.
        create.nativeGfx = platformSystem_;
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        ASSERT_NE(device_, nullptr);
        ASSERT_TRUE(device_->ApplyDisplayParams(vhgl::S_DX9_GD_DISPLAY_PARAM{}, true));
    }
    void DropDevice() {
        if (device_ != nullptr) device_->Release();
        if (platformSystem_ != nullptr) platformSystem_->Release();
        // Nulled so that a second call releases nothing twice.
        device_ = nullptr;
        platformSystem_ = nullptr;
        // The device category must be back at zero bytes once the device is released. A texture
        // that a cache or font page still held would show up here.
        if (system_ != nullptr) {
            EXPECT_EQ(system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryDevice), 0)
                << "a device object was not given back";
        }
    }

    // Writes the archive with the entries given and opens it.
    void Open(const std::map<int, std::string>& entries) {
        // Writes into the folder that SetUp gave to the data archive, which is how InitDataArchive
        // finds the result. A test that opens a second archive first calls ShutdownDataArchive and
        // ClearSlots.
        databuild::ArchiveWriter writer;
        for (const auto& [entry, bytes] : entries) ASSERT_TRUE(writer.AddStored(entry, bytes)) << entry;
        ASSERT_TRUE(writer.Write(zorel::test::TestPath("game")));
        ASSERT_TRUE(InitDataArchive());
    }

    // A big font with the two characters' pictures and whatever else is given.
    std::string BigFont(std::map<int, std::string> extra = {}) {
        // One item per key: 13982 glyphs of the code table followed by 256 single bytes, which
        // makes 14238. The key of 'A' is therefore 13982 + 65 = 14047. Items that are not set stay
        // empty.
        std::vector<std::string> items(14238);
        items[kHanKey] = BigItem(1);
        items[kHan2Key] = BigItem(2);
        // Applied after the two standard pictures, so a test could also replace one of those.
        for (auto& [key, item] : extra) items[static_cast<std::size_t>(key)] = item;
        return databuild::PackImage(items);
    }

    // Polls the job table (and the glyph job) until the slot holds the key.
    bool LoadsInto(int slot, int key) {
        // Both polls are needed on each pass: the first registers the job when a slot wants a key,
        // the second lets registered jobs move on. Other slots may still be unloaded when this
        // returns.
        return Eventually([&] {
            PollGlyphLoadJob(true);
            PollBackgroundJobs();
            return BigGlyphLoadedKey(slot) == key;
        });
    }
    // Lets the job run to its end.
    void RunJobOut() {
        PollGlyphLoadJob(true);
        // Inside the loop the glyph poll gets false. Slots whose item failed still need a load,
        // and polling with true would register the job again for them, so the wait might not end.
        ASSERT_TRUE(Eventually([&] {
            PollBackgroundJobs();
            PollGlyphLoadJob(false);
            return !IsBackgroundJobRegistered(&GlyphLoadJob);
        }));
    }

    static constexpr std::size_t kSystemBlock = 16 << 20;
    static constexpr std::size_t kHeapRegion = 16 << 20;
    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    platform::gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    void* region_ = nullptr;
    std::size_t startFree_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The standard font

TEST_F(FontCacheTest, TheFontPackGivesItsPagesToTheLayout) {
    MakeDevice();
    databuild::FontPagesSource source;
    // Cells of 4 pixels make the expected widths easy to follow: 64 columns give 256 for a glyph
    // page, and 16 columns give 64 for the single-byte page.
    source.cell = 4;
    source.glyphs[480] = Picture(4, 3);
    source.singleBytes['A'] = Picture(4, 4);
    std::string image;
    ASSERT_TRUE(databuild::FontPackImage(source, &image));
    Open({{kFontEntry, image}});
    ASSERT_TRUE(InitGlyphTable());
    CTextLayout* layout = GetTextLayout();
    ASSERT_NE(layout, nullptr);
    // Pages without a picture must exist as well. The source fills only page 0, where glyph 480
    // lies (480 / 512 = 0), and the single-byte page.
    for (int i = 0; i < kFontPageCount; ++i) ASSERT_NE(layout->Page(i), nullptr) << i;
    EXPECT_EQ(layout->Page(0)->width, 256);   // a page with a glyph: 64 x 8 cells
    EXPECT_EQ(layout->Page(1)->width, 4);     // an empty page: one blank block
    EXPECT_EQ(layout->Page(28)->width, 64);   // 16 x 16 cells
    // Glyph 0 is code 0xA140, the first in the code table.
    EXPECT_EQ(layout->SpaceGlyph(), 0);
    EXPECT_EQ(layout->FallbackGlyph(), GlyphIndexOf(kFallbackGlyphCode, nullptr));

    layout->Init(0.0f, 0.0f, 24.0f, 24.0f, 7, 0);
    CPrimFont prim;
    // Four glyphs come from four kinds of input: a two-byte character, a single byte, icon 3
    // through ESC P, and a code that the table does not have.
    ASSERT_EQ(layout->Draw(&prim, (std::string(kHan) + "A\x1BP3\xF9\xFF").c_str(), 0.0f), 4);
    EXPECT_EQ(prim.records[0].texture, layout->Page(0));
    EXPECT_EQ(prim.records[1].texture, layout->Page(kSingleBytePage));
    EXPECT_EQ(prim.records[2].texture, layout->Page(kFirstIconPage + 3));
    // 0xF9FF has no glyph: the fallback glyph's page and cell.
    const int fallback = layout->FallbackGlyph();
    // The fallback code 0xA1AF is glyph 79, so this expects page 0 and column 15, a u0 of 15/64.
    EXPECT_EQ(prim.records[3].texture, layout->Page(fallback / kGlyphsPerPage));
    EXPECT_FLOAT_EQ(prim.records[3].u0, (fallback % 64) / 64.0f);
}

TEST_F(FontCacheTest, TheFontPackIsReadWhenAPageIsFirstAskedFor) {
    MakeDevice();
    // The cell size marks which pack a page came from: page 0 is 64 cells wide, so a cell of 4
    // gives 256 pixels and a cell of 8 gives 512.
    const auto packOfCell = [](int cell) {
        databuild::FontPagesSource source;
        source.cell = cell;
        source.glyphs[0] = Picture(cell, 3);
        std::string image;
        EXPECT_TRUE(databuild::FontPackImage(source, &image));
        return image;
    };
    const auto reopen = [this](const std::string& image) {
        ShutdownDataArchive();
        GetDataArchive().ClearSlots();
        Open({{kFontEntry, image}});
    };
    // The archive changes between the start-up and the first page: the page is the later pack's.
    Open({{kFontEntry, packOfCell(4)}});
    ASSERT_TRUE(InitGlyphTable());
    // Swaps the archive after InitGlyphTable but before a page is asked for. A pack read at
    // start-up would give a width of 256 below instead of 512.
    reopen(packOfCell(8));
    ASSERT_NE(GetTextLayout()->Page(0), nullptr);
    EXPECT_EQ(GetTextLayout()->Page(0)->width, 8 * 64);
    // Once loaded it stays, through a second start-up too.
    reopen(packOfCell(4));
    ASSERT_TRUE(InitGlyphTable());
    // The archive now holds the 4-pixel pack again, so 512 shows that neither the new archive nor
    // the second InitGlyphTable replaced the loaded pages.
    EXPECT_EQ(GetTextLayout()->Page(0)->width, 8 * 64);
    // A pack released before its first page is never read.
    ReleaseGlyphTable();
    ASSERT_TRUE(InitGlyphTable());
    ReleaseGlyphTable();
    // The archive still has a valid font entry here. The pack is gone and the page null because of
    // the release alone, and asking for a page does not bring it back.
    EXPECT_FALSE(GetTextLayout()->HasPack());
    EXPECT_EQ(GetTextLayout()->Page(0), nullptr);
}

TEST_F(FontCacheTest, AFontEntryThatIsNotAPackLeavesEveryPageNull) {
    MakeDevice();
    std::string shortPack;
    databuild::G1tPack pack;
    pack.textures.push_back({});
    pack.textures[0].image = "x";  // far less data than the texture needs
    ASSERT_TRUE(databuild::WriteG1t(pack, &shortPack));
    struct Case {
        const char* name;
        std::string bytes;  // empty: no entry
    };
    const Case cases[] = {
        {"no entry", ""},
        {"not a texture pack", std::string(64, 'z')},
        {"a pack cut short", shortPack},
        {"a header only", shortPack.substr(0, 20)},
    };
    for (const Case& c : cases) {
        // Entry 1 is a filler that keeps the archive from being empty in the case without a font
        // entry.
        std::map<int, std::string> entries{{1, "x"}};
        if (!c.bytes.empty()) entries[kFontEntry] = c.bytes;
        Open(entries);
        // Start-up succeeds even with a bad entry, since the pack is only read when a page is
        // wanted. The damage shows as null pages.
        EXPECT_TRUE(InitGlyphTable()) << c.name;
        for (int i = 0; i < kFontPageCount; ++i) ASSERT_EQ(GetTextLayout()->Page(i), nullptr) << c.name;
        ReleaseGlyphTable();
        ShutdownDataArchive();
        GetDataArchive().ClearSlots();
    }
}

// ---------------------------------------------------------------------------------------------
// The big-glyph cache

TEST_F(FontCacheTest, TheCacheNeedsTheDeviceAndTheIndex) {
    Open({{kBigFontEntry, BigFont()}});
    // The archive entry is good at this point, so the missing device is the only reason to refuse.
    EXPECT_FALSE(InitTextRenderer()) << "no graphics device";
    ShutdownDataArchive();
    GetDataArchive().ClearSlots();

    MakeDevice();
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The index starts with a count. In the third case it claims 100 items although the entry is
    // only 12 bytes long. In the last, one item reaches to 500 and beyond in an entry of 20 bytes.
    const Case cases[] = {
        {"no entry", ""},
        {"a count of 0", ByteWriter().U32(0).Str()},
        {"an index beyond the entry", ByteWriter().U32(100).U32(12).U32(0).Str()},
        {"an item beyond the entry", ByteWriter().U32(1).U32(12).U32(500).Fill(8).Str()},
    };
    for (const Case& c : cases) {
        std::map<int, std::string> entries{{1, "x"}};
        if (!c.bytes.empty()) entries[kBigFontEntry] = c.bytes;
        Open(entries);
        EXPECT_FALSE(InitTextRenderer()) << c.name;
        EXPECT_FALSE(IsTextRendererReady()) << c.name;
        ShutdownDataArchive();
        GetDataArchive().ClearSlots();
    }
    Open({{kBigFontEntry, BigFont()}});
    ASSERT_TRUE(InitTextRenderer());
    EXPECT_TRUE(InitTextRenderer()) << "a second call keeps the cache";
    float width = 0.0f;
    // Slot textures exist as soon as the cache does, before a glyph has been loaded into them.
    const vhgl::S_DX9_GD_TEX_CTX* texture = BigGlyphSlotTexture(0, &width);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 128);
    EXPECT_EQ(texture->FormatCode(), vhgl::kFormatCodeDxt5);
    EXPECT_FLOAT_EQ(width, 128.0f);
}

TEST_F(FontCacheTest, ALabelIsDrawnOnceTheLoadJobHasFilledItsSlot) {
    MakeDevice();
    Open({{kBigFontEntry, BigFont()}});
    ASSERT_TRUE(InitGlyphTable());
    ASSERT_TRUE(InitTextRenderer());
    GetTextLayout()->Init(0.0f, 0.0f, 64.0f, 64.0f, 7, 0);
    CPrimFont prim;
    // Slot 5 (group 1, label 4): not loaded yet.
    EXPECT_EQ(RequestBigChar(4, &prim, kHan, 0.0f), 0);
    // Group 1 starts at slot 1, so label 4 uses slot 5. Its 22 labels end at slot 22, and group 2
    // starts at slot 23. The refused draw still has an effect: it records the wanted key that the
    // load job will read.
    EXPECT_EQ(BigGlyphWantedKey(5), kHanKey);
    EXPECT_TRUE(BigGlyphSlotNeedsLoad(5));
    EXPECT_FALSE(IsBigCharGroupReady(4));
    PollGlyphLoadJob(true);
    EXPECT_TRUE(IsBackgroundJobRegistered(&GlyphLoadJob));
    ASSERT_TRUE(LoadsInto(5, kHanKey));
    EXPECT_TRUE(IsBigCharGroupReady(4));
    RunJobOut();

    // Glyphs of 64 x 64 at the origin. The 128-pixel texture is scaled down to that, which is why
    // x1 is 64 while u1 is 1: a big glyph fills its whole texture.
    GetTextLayout()->Init(0.0f, 0.0f, 64.0f, 64.0f, 7, 0);
    ASSERT_EQ(RequestBigChar(4, &prim, kHan, 0.0f), 1);
    EXPECT_EQ(prim.records[0].texture, BigGlyphSlotTexture(5, nullptr));
    EXPECT_FLOAT_EQ(prim.records[0].x1, 64.0f);
    EXPECT_FLOAT_EQ(prim.records[0].u1, 1.0f);

    // The slot's texture holds the picture.
    std::string expected;
    ASSERT_TRUE(databuild::BigGlyphItem(Picture(128, 1), &expected));
    // Seed 1 is the picture BigFont gives to kHan, so the encoded blocks must match what the job
    // put into slot 5.
    const std::string blocks = databuild::EncodeAlphaBlocks(Picture(128, 1));
    auto* texture = static_cast<platform::gfx::Texture*>(BigGlyphSlotTexture(5, nullptr)->platformTexture);
    platform::gfx::LockedRect locked;
    ASSERT_TRUE(platform::gfx::Succeeded(texture->LockRect(0, &locked, nullptr, 0)));
    // DXT5 stores 4 x 4 texels in 16 bytes, so 128 texels make 32 blocks, 512 bytes. Comparing a
    // single block row keeps the check independent of the texture's pitch.
    EXPECT_EQ(std::memcmp(locked.bits, blocks.data(), 32 * 16), 0) << "the first block row";
    ASSERT_TRUE(platform::gfx::Succeeded(texture->UnlockRect(0)));

    // Another key wanted in slot 5: not drawn until the job has loaded it.
    EXPECT_EQ(RequestBigChar(4, &prim, kHan2, 0.0f), 0);
    // The slot still holds kHan when kHan2 is asked for. A draw needs the loaded key to equal the
    // wanted one, so the old picture is never shown for the new text.
    ASSERT_TRUE(LoadsInto(5, kHan2Key));
    GetTextLayout()->Init(0.0f, 0.0f, 64.0f, 64.0f, 7, 0);
    EXPECT_EQ(RequestBigChar(4, &prim, kHan2, 0.0f), 1);
}

TEST_F(FontCacheTest, ABigStringUsesOneSlotPerGlyph) {
    MakeDevice();
    Open({{kBigFontEntry, BigFont()}});
    ASSERT_TRUE(InitGlyphTable());
    ASSERT_TRUE(InitTextRenderer());
    CPrimFont prim;
    // The escape is a literal of its own because C and 2 are hexadecimal digits and would
    // otherwise be read as part of \x1B. Colour markup and the line feed take no slot, and the
    // repeated kHan gets a second one.
    const std::string label = std::string(kHan) + "\x1B" "C2" + kHan2 + "\n" + kHan;
    EXPECT_EQ(RequestBigString(1, &prim, label.c_str(), 0.0f), 0);
    EXPECT_EQ(BigGlyphWantedKey(53), kHanKey);
    EXPECT_EQ(BigGlyphWantedKey(54), kHan2Key);
    EXPECT_EQ(BigGlyphWantedKey(55), kHanKey);
    // Three glyphs fill slots 53 to 55, so the next slot must still want nothing.
    EXPECT_EQ(BigGlyphWantedKey(56), -1);
    ASSERT_TRUE(LoadsInto(55, kHanKey));
    ASSERT_TRUE(LoadsInto(54, kHan2Key));
    // Slot 53 has not been waited for by name. Running the job out covers it, and the draw of
    // three glyphs below would fail without it.
    RunJobOut();
    GetTextLayout()->Init(0.0f, 0.0f, 32.0f, 32.0f, 7, 0);
    ASSERT_EQ(RequestBigString(1, &prim, label.c_str(), 0.0f), 3);
    EXPECT_EQ(prim.records[1].texture, BigGlyphSlotTexture(54, nullptr));
    EXPECT_FLOAT_EQ(prim.records[2].y0, 32.0f);
    // Out-of-range labels draw nothing and want nothing.
    EXPECT_EQ(RequestBigChar(22, &prim, kHan, 0.0f), 0);
    EXPECT_EQ(RequestBigChar2(20, &prim, kHan, 0.0f), 0);
    EXPECT_EQ(RequestBigString(2, &prim, kHan, 0.0f), 0);
}

TEST_F(FontCacheTest, ItemsOfTheWrongSizeOrShapeLeaveTheirSlotUnloaded) {
    MakeDevice();
    // A one-texture pack of another size, and images past the job's buffers.
    databuild::G1tPack small;
    small.textures.push_back({});
    small.textures[0].format = 8;
    // The side is 2 to the power of 6 = 64, where the cache's textures have 128. Pack and
    // compression are otherwise well formed, so only the size can be the reason to refuse.
    small.textures[0].log2Width = small.textures[0].log2Height = 6;
    small.textures[0].image = std::string(64 * 64, '\0');
    std::string smallPack;
    ASSERT_TRUE(databuild::WriteG1t(small, &smallPack));
    std::string smallItem, hugeImage, bigItem, notG1t;
    ASSERT_TRUE(databuild::WriteZpImage(smallPack, {}, &smallItem));
    // 40000 equal bytes compress to a small item, so this case gets past the item limit and is
    // stopped by the size of the unpacked image.
    ASSERT_TRUE(databuild::WriteZpImage(std::string(40000, '\0'), {}, &hugeImage));
    ASSERT_TRUE(databuild::WriteZpImage(databuild::G1tPattern(20000, 5), {0, 0, false, -1}, &bigItem));
    // Makes sure the case tests what its name says: if the pattern compressed below the limit, the
    // item buffer would not be exceeded.
    ASSERT_GT(bigItem.size(), kBigGlyphItemLimit);
    ASSERT_TRUE(databuild::WriteZpImage(std::string(1000, 'q'), {}, &notG1t));
    struct Case {
        const char* name;
        int key;
        std::string item;
    };
    // Keys of single bytes are used so that a text of one letter asks for the item: 'a' is 97, key
    // 14079.
    const Case cases[] = {
        {"a texture of another size", 13982 + 'a', smallItem},
        {"an image larger than the image buffer", 13982 + 'b', hugeImage},
        {"an item larger than the item buffer", 13982 + 'c', bigItem},
        {"not a texture pack", 13982 + 'd', notG1t},
        {"not a compressed image", 13982 + 'e', std::string(3000, 'r')},
        {"an empty item", 13982 + 'f', ""},
    };
    std::map<int, std::string> extra;
    for (const Case& c : cases) extra[c.key] = c.item;
    Open({{kBigFontEntry, BigFont(extra)}});
    ASSERT_TRUE(InitGlyphTable());
    ASSERT_TRUE(InitTextRenderer());
    CPrimFont prim;
    // Group 2 labels 0-5 want the damaged items, label 6 a good one.
    for (int i = 0; i < 6; ++i) {
        const char text[2] = {static_cast<char>(cases[i].key - 13982), '\0'};
        EXPECT_EQ(RequestBigChar2(i, &prim, text, 0.0f), 0) << cases[i].name;
    }
    EXPECT_EQ(RequestBigChar2(6, &prim, kHan, 0.0f), 0);
    // Label 6 of group 2 is slot 23 + 6 = 29. Its loading shows that the six bad items before it
    // do not stop the job.
    ASSERT_TRUE(LoadsInto(29, kHanKey));
    RunJobOut();
    for (int i = 0; i < 6; ++i) {
        // A refused item leaves no key behind, so the slot is not drawn and still counts as
        // needing a load.
        EXPECT_EQ(BigGlyphLoadedKey(23 + i), -1) << cases[i].name;
        EXPECT_TRUE(BigGlyphSlotNeedsLoad(23 + i)) << cases[i].name;
    }
    // The failed slots ask for the job again at the next poll.
    PollGlyphLoadJob(true);
    EXPECT_TRUE(IsBackgroundJobRegistered(&GlyphLoadJob));
}

TEST_F(FontCacheTest, ReleaseWaitsForTheJobAndGivesEverythingBack) {
    MakeDevice();
    Open({{kBigFontEntry, BigFont()}});
    ASSERT_TRUE(InitGlyphTable());
    ASSERT_TRUE(InitTextRenderer());
    CPrimFont prim;
    EXPECT_EQ(RequestBigChar(0, &prim, kHan, 0.0f), 0);
    PollGlyphLoadJob(true);
    PollBackgroundJobs();  // the job starts
    // Called while the job may be reading into the cache's buffers. The release has to wait for
    // it, or the job would go on with memory that has been given back; TearDown then checks the
    // heap balance.
    ReleaseTextRenderer();
    EXPECT_FALSE(IsBackgroundJobRegistered(&GlyphLoadJob));
    EXPECT_FALSE(IsTextRendererReady());
    EXPECT_EQ(BigGlyphSlotTexture(1, nullptr), nullptr);
    // Without a cache, a request is answered with 0 and does not fail.
    EXPECT_EQ(RequestBigChar(0, &prim, kHan, 0.0f), 0);
}

TEST_F(FontCacheTest, TheDemoFontsLoadAndDrawTheDemoTexts) {
    MakeDevice();
    std::string error;
    ASSERT_TRUE(zorel::test::CopyDemoArchive(zorel::test::TestPath("game"), &error)) << error;
    ASSERT_TRUE(InitDataArchive());
    ASSERT_TRUE(InitGlyphTable());
    ASSERT_TRUE(InitTextRenderer());
    CTextLayout* layout = GetTextLayout();
    for (int i = 0; i < kFontPageCount; ++i) ASSERT_NE(layout->Page(i), nullptr) << i;
    EXPECT_EQ(layout->Page(kSingleBytePage)->width, 16 * 32);
    // A big label of printable ASCII, which the demo font always has.
    CPrimFont prim;
    EXPECT_EQ(RequestBigChar(0, &prim, "Z", 0.0f), 0);
    // Label 0 of group 1 is slot 1. Single-byte keys follow the glyph keys, so the byte value is
    // added to the base.
    ASSERT_TRUE(LoadsInto(1, kSingleByteKeyBase + 'Z'));
    RunJobOut();
    layout->Init(0.0f, 0.0f, 32.0f, 32.0f, 7, 0);
    EXPECT_EQ(RequestBigChar(0, &prim, "Z", 0.0f), 1);
}

TEST(NextGlyphKey, KeysOfATextInOrder) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> keys;
    };
    // In the second case, icons (ESC P) and blanks (ESC M) give no key either, which leaves just
    // 'A'. In the third, both bytes of the code without a glyph are consumed, so 0x40 does not
    // turn into a key of its own.
    const Case cases[] = {
        {"characters and bytes", std::string(kHan) + "A", {kHanKey, 13982 + 'A'}},
        {"line feeds and markup are passed", "\n\x1B" "C2\x1BRA\x1BP1\x1BM2", {13982 + 'A'}},
        {"codes without a glyph are passed over", "\xC7\x40" "B", {13982 + 'B'}},
        {"unprintable bytes give '*'", "\x01\xFF", {13982 + '*', 13982 + '*'}},
        {"a lone lead byte ends the text", "A\xA4", {13982 + 'A'}},
        {"markup cut short ends the text", "A\x1B" "C", {13982 + 'A'}},
        {"an empty text", "", {}},
    };
    for (const Case& c : cases) {
        const char* cursor = c.text.c_str();
        std::vector<int> keys;
        // The bound ends the loop even if a cursor stopped moving; no case has more than two keys.
        for (int guard = 0; guard < 10; ++guard) {
            int width = 0;
            const int key = NextGlyphKey(&cursor, &width);
            // The width is written on the call that reports the end as well, so it is checked
            // before the break.
            EXPECT_EQ(width, 128);
            if (key < 0) break;
            keys.push_back(key);
        }
        EXPECT_EQ(keys, c.keys) << c.name;
        // Matters most for texts that end in half a character or half a markup: stepping a full
        // two or three bytes there would pass the terminating zero.
        EXPECT_LE(cursor, c.text.c_str() + c.text.size()) << c.name << ": read past the end";
    }
    int width = 0;
    EXPECT_EQ(NextGlyphKey(nullptr, &width), -1);
}

}  // namespace
