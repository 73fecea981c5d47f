// The stage files' writers against the layouts the stage reads: sizes from the field widths and
// bytes at offsets computed from the record sizes, never from the writer's own code.
#include "tools/databuild/stage_files_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace databuild;

// Bytes are joined low byte first, so 34 12 00 00 reads as 0x1234 whatever the host's byte order.
// The cast through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
// higher bytes. There is no bounds check, so tests assert the image's size before reading deep
// into it.
std::uint32_t U32At(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
std::uint16_t U16At(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}
std::uint8_t U8At(const std::string& s, std::size_t at) { return static_cast<std::uint8_t>(s[at]); }
float FloatAt(const std::string& s, std::size_t at) { return std::bit_cast<float>(U32At(s, at)); }

// The ground section's size and offsets from its fields: 8 bytes of sizes, 8-byte points,
// 4-byte cells, one coarse byte per 4 x 4 cells.
std::size_t GroundBytes(std::size_t w, std::size_t h) { return 8 + (w + 1) * (h + 1) * 8 + w * h * 4 + (w / 4) * (h / 4); }
// Points sit on cell corners, so a column holds h + 1 of them, not h. With h = 12, point (3, 5) is
// number 3 * 13 + 5 = 44 and starts at 8 + 44 * 8 = 360.
std::size_t PointAt(std::size_t h, std::size_t i, std::size_t j) { return 8 + (i * (h + 1) + j) * 8; }
// Cells follow the whole point block and step by h, without the extra corner. For w = 8, h = 12,
// cell (2, 7) is at 8 + 936 + 31 * 4 = 1068.
std::size_t CellAt(std::size_t w, std::size_t h, std::size_t x, std::size_t z) { return 8 + (w + 1) * (h + 1) * 8 + (x * h + z) * 4; }
std::size_t CoarseAt(std::size_t w, std::size_t h, std::size_t cx, std::size_t cz) {
    return 8 + (w + 1) * (h + 1) * 8 + w * h * 4 + cx * (h / 4) + cz;
}

TEST(StageFilesWriterTest, HeaderIsMagicThenVersionAsCharacters) {
    EXPECT_EQ(StageHeaderImage("CGTS", "0010"), std::string("CGTS0010"));
    EXPECT_EQ(StageHeaderImage("EGTS", "0001"), std::string("EGTS0001"));
    // The magic read as one little-endian word: 'C' is its low byte.
    EXPECT_EQ(U32At(StageHeaderImage("CGTS", "0010"), 0), 0x53544743u);
}

TEST(StageFilesWriterTest, UnitEncodingTruncatesAndClamps) {
    // The expected bytes match (v + 1) * 127.5 cut toward zero: 0.5 gives 191.25 and so 191, and
    // -0.5 gives 63.75 and so 63, where rounding would give 64. The last two cases lie outside
    // -1..1 and must stop at the ends instead of wrapping round.
    struct Case {
        float v;
        int byte;
    } cases[] = {{-1.0f, 0}, {0.0f, 127}, {1.0f, 255}, {0.5f, 191}, {-0.5f, 63}, {1.5f, 255}, {-2.0f, 0}};
    for (const Case& c : cases) EXPECT_EQ(EncodeUnit(c.v), c.byte) << c.v;
}

// A small ground with marked points, cells and coarse bytes lands each at its x-major place.
TEST(StageFilesWriterTest, GroundSectionPlacesRecordsXMajor) {
    // The sides differ so that a point or cell written with the wrong stride lands at another
    // offset, and both are multiples of 4 so that the coarse grid comes out whole, here 2 x 3.
    const std::size_t w = 8;
    const std::size_t h = 12;
    GroundSection g = BlankGround(w, h);
    ASSERT_EQ(g.points.size(), (w + 1) * (h + 1));
    // The eight values differ from one another, so two fields swapped in the image would fail the
    // byte loop below.
    g.points[3 * (h + 1) + 5] = {200, {1, 2, 3}, {4, 5, 6}, 255};
    g.cells[2 * h + 7] = {0x05, 17, 27, 9};
    g.coarseWater[1 * (h / 4) + 2] = 44;
    const std::string image = GroundSectionImage(g);
    ASSERT_EQ(image.size(), GroundBytes(w, h));
    EXPECT_EQ(U32At(image, 0), w);
    EXPECT_EQ(U32At(image, 4), h);
    const std::size_t p = PointAt(h, 3, 5);
    const std::array<int, 8> marked = {200, 1, 2, 3, 4, 5, 6, 255};
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(U8At(image, p + k), marked[k]) << k;
    // A blank point is flat: normal (127, 255, 127), axis (127, 127, 0), no water.
    const std::size_t flat = PointAt(h, 0, 0);
    const std::array<int, 8> flatBytes = {0, 127, 255, 127, 127, 127, 0, 0};
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(U8At(image, flat + k), flatBytes[k]) << k;
    const std::size_t c = CellAt(w, h, 2, 7);
    EXPECT_EQ(U8At(image, c), 0x05);
    EXPECT_EQ(U8At(image, c + 1), 17);
    EXPECT_EQ(U8At(image, c + 2), 27);
    EXPECT_EQ(U8At(image, c + 3), 9);
    EXPECT_EQ(U8At(image, CoarseAt(w, h, 1, 2)), 44);
    // The marked coarse byte is number 1 * 3 + 2 = 5. These two neighbours, numbers 2 and 4, must
    // keep the blank ground's zero.
    EXPECT_EQ(U8At(image, CoarseAt(w, h, 0, 2)), 0);
    EXPECT_EQ(U8At(image, CoarseAt(w, h, 1, 1)), 0);
}

TEST(StageFilesWriterTest, LandGroundFileHasHeaderAndFullSize) {
    GroundFile file;
    file.ground = BlankGround(1440, 1120);
    file.ground.cells.back().kind = 3;
    const std::string image = GroundFileImage(file);
    ASSERT_EQ(image.size(), 8 + GroundBytes(1440, 1120));
    EXPECT_EQ(image.substr(0, 8), "CGTS0010");
    EXPECT_EQ(U32At(image, 8), 1440u);
    EXPECT_EQ(U32At(image, 12), 1120u);
    // The last cell in x-major order is (1439, 1119). CellAt counts from the start of the ground
    // section, so the file's 8 header bytes are added, and the kind is the second byte of the
    // cell.
    EXPECT_EQ(U8At(image, 8 + CellAt(1440, 1120, 1439, 1119) + 1), 3);
}

TEST(StageFilesWriterTest, BlockFileIsHeaderlessWords) {
    BlockFile file;
    file.words.assign(45 * 35, 395);
    // Word 7 + 3 * 45 = 142 must come out at byte 284, since no header shifts it. Both its bytes
    // are nonzero and differ, so their order is checked too.
    file.words[7 + 3 * 45] = 0x1234;
    const std::string image = BlockFileImage(file);
    ASSERT_EQ(image.size(), 45u * 35u * 2u);
    EXPECT_EQ(U16At(image, 0), 395);
    EXPECT_EQ(U16At(image, (7 + 3 * 45) * 2), 0x1234);
}

TEST(StageFilesWriterTest, ObjectFileHasACountedSectionOfSevenByteCitiesThenOneOfFifteenByteBuildings) {
    ObjectFile file;
    file.cities = {CityObjectRecord(0x1234, 0x5678, 45, 0, 1), CityObjectRecord(1, 2, 3, 59, 0xAB)};
    file.buildings = {BuildingObjectRecord(0x0102, 0x0304, 90, 87, 2, 1.5f, 25.0f), BuildingObjectRecord(0, 0, 0, 0, 0, 0.0f, 1.0f),
                      BuildingObjectRecord(0, 0, 0, 123, 0, 0.0f, 1.0f)};
    // With two cities and three buildings, the city count is at 8, the cities at 12 and 19, the
    // building count at 26 and the buildings at 30, 45 and 60. The records are packed, which is
    // why the height falls on the odd offset 37.
    const std::string image = ObjectFileImage(file);
    ASSERT_EQ(image.size(), 8u + 4 + 2 * 7 + 4 + 3 * 15);
    EXPECT_EQ(image.substr(0, 8), "SGTS0010");
    EXPECT_EQ(U32At(image, 8), 2u);
    const struct {
        const char* field;
        std::size_t at;
        std::uint8_t value;
    } bytes[] = {
        {"city x, low byte first", 12, 0x34}, {"city x, high byte", 13, 0x12}, {"city z", 14, 0x78},
        {"city heading", 16, 45},             {"city id", 17, 0},              {"city state", 18, 1},
        {"second city's id", 12 + 7 + 5, 59}, {"second city's state", 12 + 7 + 6, 0xAB},
        {"building x", 30, 0x02},             {"building z", 32, 0x04},        {"building heading", 34, 90},
        {"building kind", 35, 87},            {"building state", 36, 2},       {"third building's kind", 30 + 30 + 5, 123},
    };
    for (const auto& b : bytes) EXPECT_EQ(U8At(image, b.at), b.value) << b.field;
    EXPECT_EQ(U32At(image, 12 + 2 * 7), 3u);
    EXPECT_EQ(U32At(image, 37), std::bit_cast<std::uint32_t>(1.5f)) << "the height";
    EXPECT_EQ(U32At(image, 41), std::bit_cast<std::uint32_t>(25.0f)) << "the scale";
    // Empty lists still write their counts: 8 header bytes and two 4-byte zeros.
    EXPECT_EQ(ObjectFileImage({}).size(), 16u);
}

TEST(StageFilesWriterTest, RiverFileCarriesGroupsAndCurves) {
    RiverFile file;
    file.rivers.groups.push_back({7, {{1.0f, 2.0f, 3.0f, 0}, {4.0f, 5.0f, 6.0f, 9}}});
    file.rivers.groups.push_back({0, {{10.0f, 0.0f, 20.0f, 0}}});
    file.rivers.curves.push_back({{11, 12, 13}, {0, 0x8001}});
    const std::string image = RiverFileImage(file);
    // header, P, two groups (4 + 16n), C, one curve (16 + 2m)
    ASSERT_EQ(image.size(), 8u + 4 + (4 + 32) + (4 + 16) + 4 + (16 + 4));
    EXPECT_EQ(image.substr(0, 8), "LGTS0010");
    EXPECT_EQ(U32At(image, 8), 2u);
    EXPECT_EQ(U16At(image, 12), 2);   // point count
    EXPECT_EQ(U16At(image, 14), 7);   // group value
    EXPECT_EQ(FloatAt(image, 16 + 16 + 8), 6.0f);
    EXPECT_EQ(U32At(image, 16 + 16 + 12), 9u);
    // The header and group count take 12 bytes, the two-point group 4 + 32 and the one-point group
    // 4 + 16, so the curve count is at 68. The curve starts at 72 with three 32-bit values, then
    // its own count at 84 and its 16-bit entries at 88 and 90.
    const std::size_t curves = 12 + 36 + 20;
    EXPECT_EQ(U32At(image, curves), 1u);
    EXPECT_EQ(U32At(image, curves + 4 + 8), 13u);
    EXPECT_EQ(U32At(image, curves + 4 + 12), 2u);
    EXPECT_EQ(U16At(image, curves + 4 + 18), 0x8001);
}

// The battle stage's versions: two style bytes from 7010, a 32-bit one before; a river network
// from 5010 on.
TEST(StageFilesWriterTest, BattleStageLayoutFollowsTheVersion) {
    const std::size_t ground = GroundBytes(256, 256);
    struct Case {
        const char* version;
        std::size_t styleBytes;
        // The cases stand on both sides of each change: 7010 and 6010 for the style's width, 5010
        // and 4010 for the river network.
        bool rivers;
    } cases[] = {{"9010", 2, true}, {"7010", 2, true}, {"6010", 4, true}, {"5010", 4, true}, {"4010", 4, false}, {"3010", 4, false}};
    for (const Case& c : cases) {
        BattleStageFile file;
        file.version = c.version;
        file.styleA = 2;
        file.styleB = 5;
        file.ground = BlankGround(256, 256);
        file.ground.cells[0].kind = 11;
        const std::string image = BattleStageImage(file);
        const std::size_t afterGround = 8 + c.styleBytes + ground;
        // After the ground come two 4-byte counts, zero here, the second being the trees'. A
        // version with rivers adds 8 bytes even when the network is empty.
        ASSERT_EQ(image.size(), afterGround + 4 + 4 + (c.rivers ? 8 : 0)) << c.version;
        EXPECT_EQ(image.substr(0, 4), "BGTS");
        EXPECT_EQ(image.substr(4, 4), c.version);
        if (c.styleBytes == 2) {
            EXPECT_EQ(U8At(image, 8), 2);
            EXPECT_EQ(U8At(image, 9), 5);
        } else {
            // The wide form carries styleB alone; styleA's 2 does not reach the image.
            EXPECT_EQ(U32At(image, 8), 5u) << c.version;
        }
        EXPECT_EQ(U32At(image, 8 + c.styleBytes), 256u);
        EXPECT_EQ(U8At(image, 8 + c.styleBytes + CellAt(256, 256, 0, 0) + 1), 11);
        EXPECT_EQ(U32At(image, afterGround), 0u);
    }
}

TEST(StageFilesWriterTest, BattleTreesAreTwentyNineBytes) {
    BattleStageFile file;
    file.version = "4010";
    file.ground = BlankGround(256, 256);
    file.trees.push_back({3, 100.0f, 2.0f, 300.0f, 1.0f, 1.5f, 1.0f, 0.25f});
    file.trees.push_back({8, 1.0f, 2.0f, 3.0f, 1.0f, 1.0f, 1.0f, 0.0f});
    const std::string image = BattleStageImage(file);
    // Version 4010 has the 4-byte style and no rivers, so the trees end the file and the size
    // check covers them exactly. A tree is one byte and seven floats, 1 + 28 = 29.
    const std::size_t trees = 8 + 4 + GroundBytes(256, 256) + 4;
    ASSERT_EQ(image.size(), trees + 4 + 2 * 29);
    EXPECT_EQ(U32At(image, trees), 2u);
    EXPECT_EQ(U8At(image, trees + 4), 3);
    EXPECT_EQ(FloatAt(image, trees + 4 + 1 + 8), 300.0f);
    EXPECT_EQ(FloatAt(image, trees + 4 + 1 + 6 * 4), 0.25f);
    EXPECT_EQ(U8At(image, trees + 4 + 29), 8);
}

TEST(StageFilesWriterTest, EffectFileHasCountAndTwentyEightByteRecords) {
    EffectFile file;
    file.placements.push_back({0, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f}});
    file.placements.push_back({-1, {10.0f, 20.0f, 30.0f}, {1.0f, 0.0f, 0.0f}});
    const std::string image = EffectFileImage(file);
    ASSERT_EQ(image.size(), 8u + 4 + 2 * 28);
    EXPECT_EQ(image.substr(0, 8), "EGTS0001");
    EXPECT_EQ(U32At(image, 8), 2u);
    // The first field is signed: -1 is stored as four 0xFF bytes, and the cast turns the unsigned
    // read back. The two triples of floats follow at 4 and 16 within the 28-byte record.
    EXPECT_EQ(static_cast<std::int32_t>(U32At(image, 12 + 28)), -1);
    EXPECT_EQ(FloatAt(image, 12 + 28 + 4 + 8), 30.0f);
    EXPECT_EQ(FloatAt(image, 12 + 28 + 16), 1.0f);
    EXPECT_EQ(EffectFileImage({}).size(), 12u);
}

}  // namespace
