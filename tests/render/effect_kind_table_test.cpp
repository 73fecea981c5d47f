// The render manager's kind table: which tables are taken, what a taken table sets and what the
// kinds it does not reach keep.
#include "render/effect_kind_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/effect_kind_table.h"

namespace zorel::test {
namespace {

// Builds the bytes of a table whose records can be told apart by index. Record i names file 1000 +
// i while an untouched kind keeps file i, so a check on fileIndex shows whether the reader reached
// that kind.
std::string Table(std::size_t records) {
    std::vector<databuild::EffectKindRecord> r(records);
    for (std::size_t i = 0; i < records; ++i) {
        // The mask keeps to the low five bits, so no record made here can carry the 0x40 that the
        // refusal test uses as its mark.
        r[i].flags = static_cast<std::uint8_t>(i & 0x1F);
        // The subtraction is unsigned and wraps when i % 7 is below 3; the cast to eight bits
        // brings the negative value back. Record 2 gives 2 - 3, whose low byte 0xFF is -1.
        r[i].priority = static_cast<std::int8_t>(i % 7 - 3);
        r[i].file = static_cast<std::uint16_t>(1000 + i);
    }
    return databuild::WriteEffectKindTable(r);
}

TEST(RenderManagerKindTable, CountsThatDoNotFitAreRefusedAndChangeNothing) {
    const std::string three = Table(3);
    struct Case {
        const char* what;
        std::string bytes;
        bool read;
    };
    std::string lying = three;
    lying[0] = 4;  // four records claimed, three there
    const Case cases[] = {
        {"three records whole", three, true},
        {"cut inside the last record", three.substr(0, three.size() - 1), false},
        {"a count beyond the records", lying, false},
        {"no room for the count", three.substr(0, 3), false},
        {"a count of none", Table(0), true},
    };
    for (const Case& c : cases) {
        EffectKindTable kinds;
        // A fresh reset for each case keeps the kinds set by one taken table out of the next case.
        ResetEffectKinds(kinds);
        kinds[0].flags = 0x40;  // a mark a refused table must leave
        EXPECT_EQ(ReadEffectKindTable(c.bytes.data(), c.bytes.size(), kinds), c.read) << c.what;
        // The mark is checked for refused tables only, since a taken table with records overwrites
        // kind 0 with flags 0.
        if (!c.read) {
            EXPECT_EQ(kinds[0].flags, 0x40) << c.what;
        }
    }
}

// The kinds run from 0 to 422, so the last seven of the 430 records have no kind to set. The
// reader must still return true and drop them without writing past the table.
TEST(RenderManagerKindTable, FourHundredThirtyRecordsSetTheFirst423) {
    const std::string bytes = Table(430);
    EffectKindTable kinds;
    ResetEffectKinds(kinds);
    ASSERT_TRUE(ReadEffectKindTable(bytes.data(), bytes.size(), kinds));
    EXPECT_EQ(kinds[0].fileIndex, 1000);
    EXPECT_EQ(kinds[422].fileIndex, 1422);
    // 422 & 0x1F is 6, as 422 = 13 * 32 + 6.
    EXPECT_EQ(kinds[422].flags, 422 & 0x1F);
    EXPECT_EQ(kinds[4].priority, 1);
    EXPECT_EQ(kinds[2].priority, -1) << "the priority byte is signed";
}

TEST(RenderManagerKindTable, KindsBeyondTheTableKeepTheirDefaults) {
    const std::string bytes = Table(5);
    EffectKindTable kinds;
    ResetEffectKinds(kinds);
    ASSERT_TRUE(ReadEffectKindTable(bytes.data(), bytes.size(), kinds));
    EXPECT_EQ(kinds[4].fileIndex, 1004);
    // The first kind after the five records, one in the middle and the last one.
    for (int k : {5, 200, 422}) {
        EXPECT_EQ(kinds[static_cast<std::size_t>(k)].flags, 0) << k;
        EXPECT_EQ(kinds[static_cast<std::size_t>(k)].priority, 0) << k;
        EXPECT_EQ(kinds[static_cast<std::size_t>(k)].reserved1, 1) << k;
        EXPECT_EQ(kinds[static_cast<std::size_t>(k)].fileIndex, k) << "the file index is the kind's number";
    }
}

TEST(RenderManagerKindTable, TheDemoTableGivesItsKindsTheirFlags) {
    std::string source;
    ASSERT_TRUE(platform::ReadWholeFile(platform::JoinPath(DemoFolder(), "effects/kinds.txt"), source));
    std::vector<databuild::EffectKindRecord> records;
    std::string error;
    ASSERT_TRUE(databuild::ParseEffectKinds(source, &records, &error)) << error;
    const std::string bytes = databuild::WriteEffectKindTable(records);
    EffectKindTable kinds;
    ResetEffectKinds(kinds);
    ASSERT_TRUE(ReadEffectKindTable(bytes.data(), bytes.size(), kinds));
    EXPECT_EQ(kinds[1].flags, kEffectKindContinuous) << "a strengthened unit's sparkle lasts with its status";
    EXPECT_EQ(kinds[10].flags, kEffectKindOneShot) << "a strike's sparks burst once";
    EXPECT_EQ(kinds[6].flags, kEffectKindContinuous) << "a marching unit's dust lasts while it marches";
    EXPECT_EQ(kinds[6].fileIndex, 195) << "the dust of an army on the march";
    EXPECT_EQ(kinds[5].flags, kEffectKindOneShot);
    EXPECT_EQ(kinds[5].fileIndex, 10) << "a struck unit's hit plays the strike's sparks";
    EXPECT_EQ(kinds[16].flags, kEffectKindHighLayer | kEffectKindContinuous);
    EXPECT_EQ(kinds[71].flags, kEffectKindContinuous) << "the battle keeps its selection ring";
    EXPECT_EQ(kinds[3].fileIndex, 3) << "a kind the source leaves out plays its own file";
    std::string bad;
    // One past the last kind, 422. The records can be reused here because their bytes were written
    // and read above.
    EXPECT_FALSE(databuild::ParseEffectKinds("423 0 0\n", &records, &bad)) << "no kind 423";
}

}  // namespace
}  // namespace zorel::test
