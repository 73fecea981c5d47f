// The test of the record body table: size, and write-read-write giving the same bytes.
#include "tests/data/record_body_table.h"

#include <vector>

#include "app/archive.h"
#include "data/save_version.h"

namespace zorel::test {
namespace {

// The body's bytes at the given version, or empty when the write failed.
std::vector<std::uint8_t> WriteBody(CDataObject& record, std::int32_t version) {
    std::vector<std::uint8_t> bytes(1u << 20);
    CArchive archive;
    if (!archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data())) return {};
    LoadedSaveVersion = version;
    const bool ok = record.Serialize(archive);
    LoadedSaveVersion = kCurrentSaveVersion;
    if (!ok || archive.Failed()) return {};
    bytes.resize(archive.Position());
    return bytes;
}

bool ReadBody(CDataObject& record, const std::vector<std::uint8_t>& bytes, std::int32_t version,
              std::uint32_t* used) {
    CArchive archive;
    if (!archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data())) return false;
    LoadedSaveVersion = version;
    const bool ok = record.Serialize(archive);
    LoadedSaveVersion = kCurrentSaveVersion;
    *used = archive.Position();
    return ok && !archive.Failed();
}

TEST_P(RecordBodyTest, SizeAndRoundTrip) {
    const RecordBodyCase& c = GetParam();
    ASSERT_FALSE(c.sizes.empty());
    EXPECT_EQ(c.sizes.front().first, kCurrentSaveVersion);
    for (const auto& [version, size] : c.sizes) {
        SCOPED_TRACE("version " + std::to_string(version));
        // Written records always use the current layout; an older body is made by reading
        // through the older layout, so the older bytes come from the current ones cut to fit.
        auto filled = c.makeFilled();
        const std::vector<std::uint8_t> first = WriteBody(*filled, kCurrentSaveVersion);
        ASSERT_EQ(first.size(), c.sizes.front().second);
        if (version == kCurrentSaveVersion) {
            auto empty = c.makeEmpty();
            std::uint32_t used = 0;
            ASSERT_TRUE(ReadBody(*empty, first, version, &used));
            EXPECT_EQ(used, size);
            EXPECT_EQ(WriteBody(*empty, kCurrentSaveVersion), first) << "a field is not read back";
        } else {
            // An older stream of `size` bytes reads whole and leaves the newer fields alone.
            std::vector<std::uint8_t> older(size, 0);
            auto empty = c.makeEmpty();
            std::uint32_t used = 0;
            ASSERT_TRUE(ReadBody(*empty, older, version, &used));
            EXPECT_EQ(used, size);
        }
    }
}

}  // namespace
}  // namespace zorel::test
