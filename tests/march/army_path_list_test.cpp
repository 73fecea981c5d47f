// What an army record saves of the march: its road path, its target with a one-byte kind and
// its list of waypoints.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/archive.h"
#include "march/node_path.h"
#include "march/target_func.h"
#include "march/target_ref_list.h"
#include "tests/support/bytes.h"

namespace {

using zorel::test::ByteWriter;

// Runs `transfer` over `bytes` in the reading mode; returns whether it succeeded and the bytes
// taken through *used.
template <typename Transfer>
bool ReadWith(const std::string& bytes, Transfer transfer, std::uint32_t* used = nullptr) {
    // The bytes are opened read-only at their exact size, so a transfer that wants more than the
    // case supplies runs out of stream instead of reading past the string.
    CArchive archive;
    EXPECT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    const bool ok = transfer(archive);
    // The transfer's own result and the archive's failure state must agree, for refused input as
    // well as for good input.
    EXPECT_EQ(ok, !archive.Failed());
    if (used != nullptr) *used = archive.Position();
    return ok;
}

// Runs `transfer` in the writing mode and returns just the bytes it wrote. The buffer starts as
// 0x55, so a byte that the archive passes over without writing shows up in the comparison.
// `capacity` has to cover the whole output, since the transfer is expected to succeed.
template <typename Transfer>
std::string WriteWith(std::uint32_t capacity, Transfer transfer) {
    std::string bytes(capacity, '\x55');
    CArchive archive;
    EXPECT_TRUE(archive.Open(ArchiveMode::Write, capacity, bytes.data()));
    EXPECT_TRUE(transfer(archive));
    bytes.resize(archive.Position());
    return bytes;
}

TEST(NodePathTest, AnEmptyPathAndThePathsOfASave) {
    CNodePath path;
    EXPECT_TRUE(path.IsEmpty());
    const std::string written = WriteWith(64, [&](CArchive& a) { return path.Serialize(a); });
    // An empty path still writes two words, a signed and an unsigned zero, so 8 bytes.
    EXPECT_EQ(written, ByteWriter().I32(0).U32(0).Str());

    struct Case {
        std::uint32_t count;
        bool ok;
    };
    // 128 entries are the most a path accepts; 129 is the first refused count.
    for (const Case& c : {Case{0, true}, Case{3, true}, Case{128, true}, Case{129, false}}) {
        ByteWriter w;
        // The stream carries 129 entries in each case, so the refusal of 129 comes from the limit
        // and not from a stream that ends early.
        w.I32(7).U32(c.count).Fill(4 * 129);
        CNodePath read;
        std::uint32_t used = 0;
        EXPECT_EQ(ReadWith(w.Str(), [&](CArchive& a) { return read.Serialize(a); }, &used), c.ok) << c.count;
        if (c.ok) {
            // With 3 entries the read takes 8 + 4 * 3 = 20 bytes and leaves the remaining filler
            // alone.
            EXPECT_EQ(used, 8 + 4 * c.count);
        }
        // This holds for the accepted counts too: after 3 or 128 entries have been read, the path
        // still counts as empty.
        EXPECT_TRUE(read.IsEmpty());
    }
}

TEST(TargetRefByteKindTest, RoundTripAndDamage) {
    const STargetRef place = STargetRef::Place(GetPlaceFunc(360));
    // The transfer may also write into the reference, so it runs on a copy of the constant
    // `place`. The result is three bytes, the kind 2 and then the 16-bit id 360.
    const std::string bytes = WriteWith(8, [&](CArchive& a) { return STargetRef(place).SerializeWithKindByte(a); });
    EXPECT_EQ(bytes, ByteWriter().U8(2).U16(360).Str());
    STargetRef read;
    EXPECT_TRUE(ReadWith(bytes, [&](CArchive& a) { return read.SerializeWithKindByte(a); }));
    EXPECT_EQ(read, place);

    // It starts as an officer so that the check for none proves that the failed read cleared it.
    STargetRef damaged = STargetRef::Officer(5);
    EXPECT_FALSE(ReadWith(ByteWriter().U8(9).U16(1).Str(), [&](CArchive& a) { return damaged.SerializeWithKindByte(a); }));
    EXPECT_TRUE(damaged.IsNone());
}

TEST(TargetRefListTest, RoundTripEmptyAndDamagedLists) {
    TargetRefList list{STargetRef::Officer(3), STargetRef::Army(GetGunzeiFunc(999)), STargetRef()};
    const std::string bytes = WriteWith(64, [&](CArchive& a) { return TransferTargetRefList(a, list); });
    // A 4-byte count is followed by 6 bytes for each reference, 22 in all; the empty reference
    // takes up an entry like the others.
    EXPECT_EQ(bytes.size(), 4u + 3 * 6);
    // The list starts with a foreign entry, so equality afterwards shows that reading replaces the
    // contents and does not append.
    TargetRefList read{STargetRef::Force(1)};
    EXPECT_TRUE(ReadWith(bytes, [&](CArchive& a) { return TransferTargetRefList(a, read); }));
    EXPECT_EQ(read, list);

    TargetRefList empty;
    EXPECT_EQ(WriteWith(8, [&](CArchive& a) { return TransferTargetRefList(a, empty); }), ByteWriter().U32(0).Str());
    // `read` still holds the three entries from above, so a count of zero has to empty it.
    EXPECT_TRUE(ReadWith(ByteWriter().U32(0).Str(), [&](CArchive& a) { return TransferTargetRefList(a, read); }));
    EXPECT_TRUE(read.empty());

    // A count beyond what the stream holds, and a kind beyond the table: refused, list empty.
    const std::string tooMany = ByteWriter().U32(0xFFFFFFFF).U32(1).U16(2).Str();
    // The first of the two entries is valid and the second has kind 9, so the entry already read
    // must be dropped as well.
    const std::string badKind = ByteWriter().U32(2).U32(1).U16(2).U32(9).U16(0).Str();
    for (const std::string& damaged : {tooMany, badKind}) {
        TargetRefList target{STargetRef::Force(1)};
        EXPECT_FALSE(ReadWith(damaged, [&](CArchive& a) { return TransferTargetRefList(a, target); }));
        EXPECT_TRUE(target.empty());
    }
}

}  // namespace
