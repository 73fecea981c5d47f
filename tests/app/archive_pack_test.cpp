// Packs of items inside archive entries: whole loads, index-only loads with single items read
// from the archive, and packs whose counts or offsets do not fit their entry.
#include "app/archive_pack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/system/system.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/bytes.h"
#include "tests/support/test_env.h"
#include "tools/databuild/archive_writer.h"

namespace {

using zorel::test::ByteWriter;

// Repeats a numbered phrase until it covers n bytes, then cuts it to exactly n. Item(0, 10) gives
// "item 0;ite" and Item(2, 1) gives just "i".
std::string Item(int i, std::size_t n) {
    std::string out;
    while (out.size() < n) out += "item " + std::to_string(i) + ";";
    out.resize(n);
    return out;
}

// A system object with its file system, the game heap, and an archive in the test folder with
// the same pack stored (entry 1) and compressed in small chunks (entry 2), plus damaged packs.
class ArchivePackTest : public zorel::test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        // The sizes run from a single byte to 3000, so the items start at uneven offsets and a
        // wrong offset or length shows up as wrong text.
        items_ = {Item(0, 10), Item(1, 3000), Item(2, 1), Item(3, 700)};
        const std::string pack = databuild::PackImage(items_);
        databuild::ArchiveWriter writer;
        ASSERT_TRUE(writer.AddStored(1, pack));
        ASSERT_TRUE(writer.AddCompressed(2, pack, {512, 6, false, -1}));
        // The 12 bytes after the count leave enough room for an index record, so it is the zero
        // count that gets this pack refused, not a short entry.
        ASSERT_TRUE(writer.AddStored(3, ByteWriter().U32(0).Fill(12).Str()));
        // Two offset and size pairs follow the count, so the items start at 4 + 2 * 8 = 20. Item 0
        // fits at 20 to 24, but item 1 claims 24 + 100 = 124 bytes of an entry that has 28.
        ASSERT_TRUE(writer.AddStored(4, ByteWriter().U32(2).U32(20).U32(4).U32(24).U32(100).Fill(8).Str()));
        // A count of 1000 would need 4 + 1000 * 8 = 8004 bytes of index, while the entry holds 12.
        ASSERT_TRUE(writer.AddStored(5, ByteWriter().U32(1000).U32(12).U32(0).Str()));
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        ASSERT_TRUE(InitDataArchive());
    }

    std::vector<std::string> items_;
};

TEST_F(ArchivePackTest, WholeAndIndexOnlyPacksGiveTheirItems) {
    for (int entry : {1, 2}) {
        CArchivePack whole;
        ASSERT_TRUE(whole.Load(entry)) << entry;
        EXPECT_FALSE(whole.IsIndexOnly());
        EXPECT_EQ(whole.Entry(), entry);
        ASSERT_EQ(whole.GetCount(), items_.size());
        CArchivePack index;
        ASSERT_TRUE(index.OpenIndex(entry)) << entry;
        EXPECT_TRUE(index.IsIndexOnly());
        ASSERT_EQ(index.GetCount(), items_.size());
        for (std::uint32_t i = 0; i < items_.size(); ++i) {
            ASSERT_EQ(whole.GetItemSize(i), items_[i].size());
            EXPECT_EQ(std::string(static_cast<const char*>(whole.GetItem(i)), items_[i].size()), items_[i]);
            EXPECT_EQ(index.GetItem(i), nullptr) << "an index-only pack holds no items";
            // With no buffer given, LoadItem returns a new block that the caller owns and must
            // give back with GameHeapFree.
            void* item = index.LoadItem(i, nullptr);
            ASSERT_NE(item, nullptr) << entry << " item " << i;
            EXPECT_EQ(std::string(static_cast<const char*>(item), items_[i].size()), items_[i]);
            GameHeapFree(item);
        }
        // The buffer matches the 700 bytes of item 3. LoadItem then returns that same buffer, so
        // there is nothing to free.
        std::string buffer(700, '\0');
        EXPECT_EQ(index.LoadItem(3, buffer.data()), buffer.data());
        EXPECT_EQ(buffer, items_[3]);
        // Index 4 is one past the last item.
        EXPECT_EQ(index.LoadItem(4, nullptr), nullptr);
        EXPECT_EQ(index.GetItemSize(4), 0u);
        index.Release();
        EXPECT_EQ(index.Entry(), -1);
        EXPECT_EQ(index.GetCount(), 0u);
    }
}

TEST_F(ArchivePackTest, PacksThatDoNotFitTheirEntryAreRefused) {
    struct Case {
        const char* name;
        int entry;
    };
    for (const Case c : {Case{"a count of 0", 3}, Case{"an item beyond the entry", 4},
                         Case{"an index beyond the entry", 5}, Case{"no such entry", 6}}) {
        CArchivePack pack;
        EXPECT_FALSE(pack.Load(c.entry)) << c.name;
        EXPECT_EQ(pack.Bytes(), nullptr) << c.name;
        // OpenIndex runs on the pack that Load has just refused, so a failed load must leave no
        // state behind.
        EXPECT_FALSE(pack.OpenIndex(c.entry)) << c.name;
        EXPECT_EQ(pack.Bytes(), nullptr) << c.name;
        EXPECT_EQ(pack.Entry(), -1) << c.name;
    }
}

TEST_F(ArchivePackTest, AdoptedBytesAreFreedThroughTheirAllocator) {
    const std::string image = databuild::PackImage(items_);
    vhgl::IMemoryAllocator* allocator = vhgl::GetDefaultAllocator();
    ASSERT_NE(allocator, nullptr);
    // Counted before the allocation, so that equality at the end shows the adopted block was
    // freed.
    const std::int32_t used = allocator->GetUsedBlockCount();
    void* bytes = allocator->Alloc(static_cast<std::int32_t>(image.size()), {44, 0});
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes, image.data(), image.size());
    {
        // The inner scope makes the pack's destructor run before the blocks are counted again.
        CArchivePack pack;
        ASSERT_TRUE(pack.Adopt(bytes, image.size(), allocator, true));
        EXPECT_EQ(pack.GetItemSize(1), items_[1].size());
        // Three bytes cannot hold the 4-byte count. The refusal has to come before the pack lets
        // go of the block it already owns.
        EXPECT_FALSE(pack.Adopt(bytes, 3, nullptr, false)) << "a pack too small for its count";
        EXPECT_EQ(pack.GetCount(), items_.size()) << "a refused adoption keeps what the pack had";
    }
    EXPECT_EQ(allocator->GetUsedBlockCount(), used);
}

}  // namespace
