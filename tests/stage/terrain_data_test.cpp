// The terrain arena: its arrays carved from the game heap, the block words of "block.bin", the
// terrain sections of the stage files and the switch between the land map and a battle stage.
#include "stage/terrain/stage_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_main.h"
#include "app/archive.h"
#include "app/frame_services.h"
#include "app/game_heap.h"
#include "stage/terrain/stage_desc.h"
#include "tests/support/archive_fixture.h"
#include "tools/databuild/archive_writer.h"

namespace zorel::test {
namespace {

// Writes the low byte first, so 1440 (0x5A0) becomes A0 05 00 00.
void Put32(std::string& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(v >> (8 * k)));
}

// The bytes of a terrain section of sizeX x sizeZ cells that claims claimX x claimZ, every value
// a pattern of its position: seed tells two sections apart.
std::string Section(std::uint32_t sizeX, std::uint32_t sizeZ, std::uint32_t claimX, std::uint32_t claimZ,
                    std::uint8_t seed) {
    std::string out;
    // Eight bytes of sizes, 8 for each point, 4 for each cell and one coarse byte for each 4 x 4
    // cells. For 256 x 256 that is 8 + 528392 + 262144 + 4096 = 794640 bytes.
    out.reserve(8 + (sizeX + 1) * (sizeZ + 1) * 8 + sizeX * sizeZ * 4 + sizeX * sizeZ / 16);
    // The header takes the claimed size while the loops below use the real one, so a test can make
    // the two disagree.
    Put32(out, claimX);
    Put32(out, claimZ);
    // There is one more point than cells along each side, hence the <=. The second index runs
    // fastest, which fixes the place of point (i, j) at i * (sizeZ + 1) + j.
    for (std::uint32_t i = 0; i <= sizeX; ++i) {
        for (std::uint32_t j = 0; j <= sizeZ; ++j) {
            const char p[8] = {static_cast<char>(i * 7 + j * 3 + seed), 1, 2, 3, 4, 5, 6, static_cast<char>(i + j)};
            out.append(p, 8);
        }
    }
    for (std::uint32_t x = 0; x < sizeX; ++x) {
        for (std::uint32_t z = 0; z < sizeZ; ++z) {
            // The section sets just the low four bits of the flags. Building the layers adds upper
            // bits later: cell (1, 1) goes from 0x01 to 0x71.
            const char c[4] = {static_cast<char>(x & 0x0F), static_cast<char>((x + z + seed) % 40),
                               static_cast<char>((x * z) % 28), static_cast<char>(0xA5)};
            out.append(c, 4);
        }
    }
    for (std::uint32_t q = 0; q < (sizeX / 4) * (sizeZ / 4); ++q) out.push_back(static_cast<char>(q * 3 + seed));
    return out;
}
std::string Section(std::uint32_t sizeX, std::uint32_t sizeZ, std::uint8_t seed = 0) {
    return Section(sizeX, sizeZ, sizeX, sizeZ, seed);
}

// An FNV-1a digest of a grid's arrays as the reader fills them.
std::uint64_t Digest(const CTerrainCell* cells, const CGrid* points, const std::uint8_t* coarse, std::uint32_t sizeX,
                     std::uint32_t sizeZ) {
    // Points are hashed as raw bytes, but cells field by field, so atlasIndex, which the layers
    // fill, stays out of the digest.
    std::uint64_t h = 1469598103934665603ull;
    const auto add = [&h](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    const std::size_t pointCount = static_cast<std::size_t>(sizeX + 1) * (sizeZ + 1);
    const auto* pointBytes = reinterpret_cast<const std::uint8_t*>(points);
    for (std::size_t n = 0; n < pointCount * sizeof(CGrid); ++n) add(pointBytes[n]);
    for (std::size_t n = 0; n < static_cast<std::size_t>(sizeX) * sizeZ; ++n) {
        add(cells[n].flags);
        add(cells[n].kind);
        add(cells[n].textureType);
        add(cells[n].fourth);
    }
    for (std::size_t n = 0; n < static_cast<std::size_t>(sizeX / 4) * (sizeZ / 4); ++n) add(coarse[n]);
    return h;
}

class TerrainDataTest : public ArchiveFixture {
protected:
    void SetUp() override {
        // The arena and a little more.
        heapRegionSize_ = 96u << 20;
        ArchiveFixture::SetUp();
        desc_ = std::make_unique<CStageDesc>();
        desc_->Init();
        // A borrowed pointer: desc_ has to outlive the use data_ makes of it, so TearDown frees
        // data_ first and releases desc_ after it.
        data_.desc = desc_.get();
    }
    void TearDown() override {
        frame_services::ResetFrameServices();
        // The arena came from the game heap, so it goes back before the base fixture is torn down.
        data_.Free();
        desc_->Release();
        desc_.reset();
        ArchiveFixture::TearDown();
    }

    // The archive with "block.bin" of 45 x 35 words (word k = k, the first 395), or without it.
    void OpenArchive(bool withBlocks) {
        databuild::ArchiveWriter writer;
        if (withBlocks) {
            std::string words;
            for (std::uint32_t k = 0; k < 45 * 35; ++k) {
                // There is one word for each block of 32 x 32 cells of the land map: 1440 / 32 =
                // 45 and 1120 / 32 = 35. The first word differs from its index so that a zeroed
                // array cannot pass for a loaded one.
                const std::uint32_t w = k == 0 ? 395 : k;
                // Words are 16 bits, low byte first: 395 (0x18B) is stored as 8B 01. The largest,
                // 1574, fits easily.
                words.push_back(static_cast<char>(w & 0xFF));
                words.push_back(static_cast<char>(w >> 8));
            }
            ASSERT_TRUE(writer.AddStored(kStageBlockFileEntry, words));
        } else {
            ASSERT_TRUE(writer.AddStored(1, "x"));
        }
        // The archive has to be on disk before InitDataArchive opens it. A failed ASSERT here
        // leaves this helper alone, and the calling test goes on.
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        ASSERT_TRUE(InitDataArchive());
    }

    [[nodiscard]] bool Read(const std::string& bytes, int which) {
        CArchive archive;
        EXPECT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
        // The grid is chosen by which: 0 is the land map, 1 the battle stage, and other values are
        // refused.
        return data_.ReadTerrainSection(archive, which);
    }
    [[nodiscard]] bool ReadMain(const std::string& bytes) {
        CArchive archive;
        EXPECT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
        // Unlike Read, this path also makes the land map the current stage and builds its layers
        // when the section is accepted.
        return data_.ReadMainTerrain(archive);
    }
    [[nodiscard]] std::uint64_t BattleDigest() const {
        return Digest(data_.battleCells, data_.battlePoints, data_.battleCoarseWater, 256, 256);
    }
    [[nodiscard]] std::uint64_t MainDigest() const {
        return Digest(data_.mainCells, data_.mainPoints, data_.mainCoarseWater, 1440, 1120);
    }

    std::unique_ptr<CStageDesc> desc_;
    CStageData data_;
};

TEST_F(TerrainDataTest, TheArenaHoldsBothGridsInOrderAndTheBlockWords) {
    OpenArchive(true);
    data_.Allocate();
    ASSERT_NE(data_.arenaBase, nullptr);
    EXPECT_EQ(data_.arenaCursorBase, data_.arenaBase);
    EXPECT_EQ(data_.arenaCapacity, 77594624u);
    EXPECT_LE(data_.arenaUsed, data_.arenaCapacity);
    EXPECT_EQ(data_.stageMode, kStageModeNoGround);
    // The list follows the order in which the arrays lie in the arena, so a change to that order
    // has to be made here as well.
    const std::vector<const void*> order = {data_.mainCells,        data_.mainPoints,        data_.battleCells,
                                            data_.battlePoints,     data_.mainCoarseWater,   data_.battleCoarseWater,
                                            data_.cellVisibilityMask, data_.blockWords};
    for (std::size_t n = 0; n < order.size(); ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(order[n], nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(order[n]) % 16, 0u);
        if (n > 0) {
            EXPECT_LT(order[n - 1], order[n]);
        }
    }
    // Each array ends before the next begins.
    EXPECT_LE(static_cast<const void*>(data_.mainCells + 1440 * 1120), static_cast<const void*>(data_.mainPoints));
    EXPECT_LE(static_cast<const void*>(data_.cellVisibilityMask + 201600), static_cast<const void*>(data_.blockWords));
    ASSERT_EQ(data_.blockWordCount, 45u * 35u);
    EXPECT_EQ(data_.blockWords[0], 395);
    EXPECT_EQ(data_.blockWords[1574], 1574);
}

TEST_F(TerrainDataTest, NoArenaWithoutRoomOrWithoutAnEnabledGrid) {
    OpenArchive(false);
    desc_->enabled = 0;
    data_.Allocate();
    EXPECT_EQ(data_.arenaBase, nullptr) << "a grid that is not enabled";
    desc_->enabled = 1;
    data_.Allocate();
    EXPECT_NE(data_.arenaBase, nullptr);
    EXPECT_EQ(data_.blockWords, nullptr) << "no block file";
    EXPECT_EQ(data_.blockWordCount, 0u);
    // The arena must go before the next step: 74 MB for it and 26 MB for the block below would not
    // fit in 96.
    data_.Free();

    // A heap with less room than the arena.
    void* taken = GameHeapAlloc(16, (96u << 20) - (70u << 20));
    ASSERT_NE(taken, nullptr);
    data_.Allocate();
    EXPECT_EQ(data_.arenaCapacity, 0u);
    EXPECT_EQ(data_.mainCells, nullptr);
    EXPECT_EQ(data_.cellVisibilityMask, nullptr);
    EXPECT_EQ(data_.stageMode, kStageModeNoGround);
    // The section itself is well formed, so the refusal comes from the missing arrays. Switching
    // stages and asking for a height must also work without them, and the height is then 0.
    EXPECT_FALSE(Read(Section(256, 256), 1));
    data_.UseBattleTerrain();
    EXPECT_EQ(GetTerrainHeightAt(100.0f, 100.0f), 0.0f);
    GameHeapFree(taken);
}

TEST_F(TerrainDataTest, ABattleSectionFillsTheBattleGridWithFlatBorders) {
    OpenArchive(false);
    data_.Allocate();
    ASSERT_TRUE(Read(Section(256, 256), 1));
    // A row has 257 points for 256 cells, so the stride is 257 here but 256 for the cells further
    // down.
    const auto point = [this](std::uint32_t i, std::uint32_t j) { return data_.battlePoints[i * 257 + j]; };
    const CGrid inner = point(5, 9);
    EXPECT_EQ(inner.height, static_cast<std::uint8_t>(5 * 7 + 9 * 3));
    EXPECT_EQ((std::vector<int>{inner.normal[0], inner.normal[1], inner.normal[2], inner.axis[0], inner.axis[1],
                                inner.axis[2], inner.waterAlpha}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 14}));
    // Covers all four edges and two opposite corners. The section holds 1 to 6 in these normals
    // and axes, so the flat values can only come from the reader.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> border = {{0, 9}, {256, 9}, {5, 0}, {5, 256}, {0, 0},
                                                                         {256, 256}};
    for (const auto& [i, j] : border) {
        SCOPED_TRACE(testing::Message() << i << ", " << j);
        const CGrid p = point(i, j);
        EXPECT_EQ((std::vector<int>{p.normal[0], p.normal[1], p.normal[2], p.axis[0], p.axis[1], p.axis[2]}),
                  (std::vector<int>{127, 255, 127, 127, 127, 0}));
        // Heights and water wrap at 256: point (256, 9) has 1792 + 27 = 1819, stored as 27, and a
        // water value of 265, stored as 9.
        EXPECT_EQ(p.height, static_cast<std::uint8_t>(i * 7 + j * 3)) << "the height stays";
        EXPECT_EQ(p.waterAlpha, static_cast<std::uint8_t>(i + j));
    }
    // With x = 19 and z = 200 the four bytes are 3, 19, 20 and 0xA5. Swapping the axes would give
    // other flags, so the test notices a transposed grid.
    const CTerrainCell& cell = data_.battleCells[19 * 256 + 200];
    EXPECT_EQ((std::vector<int>{cell.flags, cell.kind, cell.textureType, cell.fourth}),
              (std::vector<int>{19 & 0x0F, (19 + 200) % 40, (19 * 200) % 28, 0xA5}));
    // The last of 64 x 64 coarse bytes: 12285 wraps to 253. It is right only if the points and
    // cells before it were read at their full length.
    EXPECT_EQ(data_.battleCoarseWater[4095], static_cast<std::uint8_t>(4095 * 3));
    EXPECT_EQ(data_.mainPoints[7].height, 0) << "the land map's arrays are left alone";
}

TEST_F(TerrainDataTest, AWrongOrShortSectionIsRefusedAndLeavesTheGridAsItWas) {
    OpenArchive(false);
    data_.Allocate();
    // The grid first gets a section with seed 1. The refused ones mostly carry other bytes, so
    // even a partial write would show in the digest.
    ASSERT_TRUE(Read(Section(256, 256, 1), 1));
    const std::uint64_t battle = BattleDigest();
    const std::uint64_t main = MainDigest();
    const std::string good = Section(256, 256, 2);
    const std::size_t cellsEnd = good.size() - 64 * 64;
    // The cases separate the reasons for refusal: sizes that are wrong although the bytes are all
    // there, right sizes with too few bytes, an unknown grid, and cuts within or between the
    // parts.
    const struct {
        const char* name;
        std::string bytes;
        int which;
    } cases[] = {
        {"256 x 255", Section(256, 255), 1},
        {"a battle section as the land map's", good, 0},
        {"1440 x 1121 with all its bytes", Section(1440, 1121, 1440, 1121, 2), 0},
        {"1440 x 1120 claimed over a battle section's bytes", Section(256, 256, 1440, 1120, 2), 0},
        {"another grid", good, 2},
        {"only the width", good.substr(0, 4), 1},
        {"only the sizes", good.substr(0, 8), 1},
        {"cut in the points", good.substr(0, 8 + 1000 * 8), 1},
        {"ending right after the last cell", good.substr(0, cellsEnd), 1},
        {"one coarse byte short", good.substr(0, good.size() - 1), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Read(c.bytes, c.which));
        // Even a section that lacks only its last byte must leave the points and cells alone, so
        // the length has to be known to suffice before the first array is written.
        EXPECT_EQ(BattleDigest(), battle);
    }
    EXPECT_EQ(MainDigest(), main);
    EXPECT_TRUE(Read(good + "more", 1)) << "what follows the section is the next section's";
    // Shows that the digest does react to the seed 2 section, so the equal digests above mean
    // something.
    EXPECT_NE(BattleDigest(), battle);
}

TEST_F(TerrainDataTest, AQuittingGameRefusesTheSection) {
    OpenArchive(false);
    data_.Allocate();
    // The same section is accepted in the tests above, so quitting is the one reason for the
    // refusal.
    RequestQuit();
    EXPECT_FALSE(Read(Section(256, 256), 1));
}

TEST_F(TerrainDataTest, TheLandMapAndABattleStageTakeTurnsOnTheGrid) {
    OpenArchive(true);
    data_.Allocate();
    // The header claims the right size, but only 92 bytes of points follow it, so the refusal
    // comes from the length.
    EXPECT_FALSE(ReadMain(Section(1440, 1120).substr(0, 100)));
    EXPECT_EQ(data_.stageMode, kStageModeNoGround) << "a refused ground switches nothing";

    std::string land = Section(1440, 1120);
    ASSERT_TRUE(ReadMain(land));
    land.clear();
    EXPECT_EQ(data_.stageMode, kStageModeLand);
    EXPECT_EQ(TerrainHeightScale(), 330);
    EXPECT_EQ(desc_->cellsX, 1440u);
    EXPECT_EQ(desc_->cells, data_.mainCells);
    EXPECT_EQ(desc_->blockWords, data_.blockWords);
    EXPECT_EQ(desc_->isBattleStage, 0);
    // Point (10, 20) at 130 steps.
    EXPECT_NEAR(desc_->GetTerrainHeightAt(2500.0f, 5000.0f), 130 * 33.0f, 0.01f);
    // The layers are built: cell (1, 1) lies over texture types 1, 2, 2 and 4 (two layers of
    // type 2, one of type 4).
    const CTerrainCell& cell = *desc_->Cell(1, 1);
    EXPECT_EQ(cell.atlasIndex[0], (1 % 16) * 64 + 16 + 1);
    EXPECT_EQ(cell.flags, 0x71);
    // The last block of the land map, 1440 / 32 - 1 and 1120 / 32 - 1, so the classification has
    // to have run to the far corner.
    ASSERT_NE(desc_->Block(44, 34), nullptr);
    EXPECT_EQ(desc_->Block(44, 34)->kind, 1) << "classified: partly covered, with coarse water";
    const std::uint16_t unit = cell.atlasIndex[0];

    // The mask and the height scale are spoiled on purpose, so the checks below pass only if the
    // switch sets both anew.
    data_.cellVisibilityMask[100] = 1;
    TerrainHeightScale() = 7;
    data_.UseBattleTerrain();
    EXPECT_EQ(data_.stageMode, kStageModeBattle);
    EXPECT_EQ(TerrainHeightScale(), 500);
    EXPECT_EQ(data_.cellVisibilityMask[100], 0);
    EXPECT_EQ(desc_->cellsX, 256u);
    EXPECT_EQ(desc_->points, data_.battlePoints);
    EXPECT_EQ(desc_->isBattleStage, 1);
    // 256 cells at 32 to a block make 8 blocks.
    EXPECT_EQ(desc_->BlocksX(), 8u);

    data_.cellVisibilityMask[100] = 1;
    data_.UseMainTerrain();
    EXPECT_EQ(data_.stageMode, kStageModeLand);
    EXPECT_EQ(TerrainHeightScale(), 330);
    EXPECT_EQ(data_.cellVisibilityMask[100], 0);
    EXPECT_EQ(desc_->cellsZ, 1120u);
    // Switching back does not read the section again, so the unit saved before the battle must
    // still be in the cell.
    EXPECT_EQ(desc_->Cell(1, 1)->atlasIndex[0], unit) << "the layers stay in the arena";
    EXPECT_EQ(desc_->Block(44, 34)->kind, 1);
    // A mark in the mask tells a real switch from a repeated one: asking for the stage that is
    // already current must not clear it.
    data_.cellVisibilityMask[100] = 1;
    data_.UseMainTerrain();
    EXPECT_EQ(data_.cellVisibilityMask[100], 1) << "already the land map";
}

}  // namespace
}  // namespace zorel::test
