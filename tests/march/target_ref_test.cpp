#include "march/target_ref.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/archive.h"
#include "march/target_func.h"
#include "tests/support/bytes.h"

namespace {

using zorel::test::ByteWriter;

// The kind (32-bit) and the index (16-bit) of one reference.
constexpr std::uint32_t kRefSize = 6;

std::string Write(STargetRef ref) {
    std::string bytes(kRefSize, '\x55');
    CArchive archive;
    EXPECT_TRUE(archive.Open(ArchiveMode::Write, kRefSize, bytes.data()));
    EXPECT_TRUE(ref.Serialize(archive));
    EXPECT_EQ(archive.Position(), kRefSize);
    return bytes;
}

// Reads one reference into `ref`; returns whether the archive is still good.
bool Read(const std::string& bytes, STargetRef& ref) {
    CArchive archive;
    EXPECT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    const bool result = ref.Serialize(archive);
    EXPECT_EQ(result, !archive.Failed());
    return result;
}

TEST(TargetRefTest, RoundTripsEveryKindThatExists) {
    const struct {
        const char* name;
        STargetRef ref;
        TargetKind kind;
        std::uint16_t index;
    } cases[] = {
        {"none", STargetRef(), TargetKind::None, 0xFFFF},
        {"officer", STargetRef::Officer(1299), TargetKind::Officer, 1299},
        {"force", STargetRef::Force(0), TargetKind::Force, 0},
        {"first place", STargetRef::Place(GetPlaceFunc(0)), TargetKind::Place, 0},
        {"last place", STargetRef::Place(GetPlaceFunc(2499)), TargetKind::Place, 2499},
        {"last army", STargetRef::Army(GetGunzeiFunc(999)), TargetKind::Army, 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ref.Kind(), c.kind);
        const std::string bytes = Write(c.ref);
        EXPECT_EQ(bytes, ByteWriter().U32(static_cast<std::uint32_t>(c.kind)).U16(c.index).Str());

        STargetRef back = STargetRef::Officer(7);
        EXPECT_TRUE(Read(bytes, back));
        EXPECT_EQ(back, c.ref);
    }
    EXPECT_EQ(STargetRef::Place(GetPlaceFunc(17)).Object(), GetPlaceFunc(17));
    EXPECT_EQ(STargetRef::Army(GetGunzeiFunc(3)).Object(), GetGunzeiFunc(3));
    EXPECT_EQ(STargetRef::Officer(3).Object(), nullptr);
}

TEST(TargetRefTest, NoObjectOrNoIdMakesNone) {
    EXPECT_TRUE(STargetRef::Officer(0xFFFF).IsNone());
    EXPECT_TRUE(STargetRef::Force(0xFFFF).IsNone());
    EXPECT_TRUE(STargetRef::Place(nullptr).IsNone());
    EXPECT_TRUE(STargetRef::Army(nullptr).IsNone());
}

TEST(TargetRefTest, ReadingTakesNoneAndRefusesDamage) {
    const struct {
        const char* name;
        std::uint32_t kind;
        std::uint16_t index;
        bool good;
    } cases[] = {
        {"none with an index", 0, 17, true},
        {"officer none", 1, 0xFFFF, true},
        {"place none", 2, 0xFFFF, true},
        {"army none", 3, 0xFFFF, true},
        {"graph node, not built yet", 5, 12, true},
        {"road link, not built yet", 6, 12, true},
        {"kind 7", 7, 0, false},
        {"kind 9", 9, 3, false},
        {"kind all ones", 0xFFFFFFFF, 3, false},
        {"place past the array", 2, 2500, false},
        {"army past the array", 3, 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        STargetRef ref = STargetRef::Army(GetGunzeiFunc(1));
        EXPECT_EQ(Read(ByteWriter().U32(c.kind).U16(c.index).Str(), ref), c.good);
        EXPECT_TRUE(ref.IsNone());
        EXPECT_EQ(ref.Object(), nullptr);
    }
}

}  // namespace
