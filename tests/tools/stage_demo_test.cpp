// The demo's stage files as the data build makes them: the land map's ground under the cities of
// the grown road graph, its sea and lakes, block.bin, the battle stages and the stage effects.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/demo_folder.h"
#include "tools/databuild/demo_entries.h"
#include "tools/databuild/land_nodes.h"
#include "tools/databuild/node_file_writer.h"

namespace {

constexpr std::size_t kStageW = 1440;
constexpr std::size_t kStageH = 1120;
constexpr std::size_t kPoints = 8 + 8;                            // header, then W and H
constexpr std::size_t kCells = kPoints + (kStageW + 1) * (kStageH + 1) * 8;  // 8-byte points before the cells
constexpr std::size_t kCoarse = kCells + kStageW * kStageH * 4;              // 4-byte cells before the coarse bytes
// The kinds and levels that demo/stage/ground.txt gives.
constexpr int kCityKind = 5;
constexpr int kStageWaterKind = 3;
constexpr int kSeaLevel = 3;
constexpr int kSeaTexture = 4;

const std::vector<std::string> kLandArgs = {"stage/ground.txt", "stage/node.txt", "scenario/full_tables.txt"};

std::string BuiltStage(const std::string& kind, const std::vector<std::string>& args) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(databuild::BuildDemoEntry(kind, zorel::test::DemoFolder(), args, &bytes, &error)) << error;
    return bytes;
}

std::uint8_t U8(const std::string& s, std::size_t at) { return static_cast<std::uint8_t>(s[at]); }
std::uint32_t U32(const std::string& s, std::size_t at) {
    return U8(s, at) | U8(s, at + 1) << 8 | U8(s, at + 2) << 16 | static_cast<std::uint32_t>(U8(s, at + 3)) << 24;
}
std::size_t Point(std::size_t i, std::size_t j) { return kPoints + (i * (kStageH + 1) + j) * 8; }
std::size_t Cell(std::size_t x, std::size_t z) { return kCells + (x * kStageH + z) * 4; }

class StageDemoTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ground_ = new std::string(BuiltStage("ground", kLandArgs)); }
    static void TearDownTestSuite() {
        delete ground_;
        ground_ = nullptr;
    }
    static const std::string& Ground() { return *ground_; }
    static std::string* ground_;
};
std::string* StageDemoTest::ground_ = nullptr;

TEST_F(StageDemoTest, TheLandGroundHasTheFullSize) {
    ASSERT_EQ(Ground().size(), kCoarse + (kStageW / 4) * (kStageH / 4));
    EXPECT_EQ(Ground().substr(0, 8), "CGTS0010");
    EXPECT_EQ(U32(Ground(), 8), kStageW);
    EXPECT_EQ(U32(Ground(), 12), kStageH);
}

// Every city of the full-size land stands on dry, level ground of the city kind.
TEST_F(StageDemoTest, EveryCityStandsOnLevelLand) {
    std::string source;
    std::string error;
    ASSERT_TRUE(databuild::ReadLandNodeSource(zorel::test::DemoFolder(), {kLandArgs[1], kLandArgs[2]}, &source, &error));
    databuild::NodeFile graph;
    ASSERT_TRUE(databuild::ParseNodeSource(source, &graph, &error)) << error;
    int cities = 0;
    for (const databuild::NodeFileNode& n : graph.targets) {
        if (n.id >= 60) continue;
        ++cities;
        const std::size_t x = static_cast<std::size_t>(n.x) / 512;
        const std::size_t z = static_cast<std::size_t>(n.z) / 512;
        EXPECT_EQ(U8(Ground(), Cell(x, z) + 1), kCityKind) << "city " << n.id;
        const std::uint8_t h = U8(Ground(), Point(x, z));
        EXPECT_GT(h, kSeaLevel) << "city " << n.id;
        for (std::size_t di = 0; di < 2; ++di) {
            for (std::size_t dj = 0; dj < 2; ++dj) {
                EXPECT_EQ(U8(Ground(), Point(x + di, z + dj)), h) << "city " << n.id;
                EXPECT_EQ(U8(Ground(), Point(x + di, z + dj) + 7), 0) << "water under city " << n.id;
            }
        }
    }
    EXPECT_EQ(cities, 60);
}

// The sea: water cells with the sea texture, their points under full water below the sea's level,
// and coarse bytes at its level over them.
// The road from Luoyang (city 0, at 295682 53391 on the map) to the crossing (11, at 265427 92579)
// runs through the river valley, map area 6, whose cells (250 map units each, the cell's fourth
// byte) hold it; the two cities and the rest of the land lie in no area (255).
TEST_F(StageDemoTest, TheRoadToTheCrossingRunsThroughTheRiverValley) {
    const auto areaAt = [](int x, int z) { return U8(Ground(), Cell(static_cast<std::size_t>(x / 250), static_cast<std::size_t>(z / 250)) + 3); };
    EXPECT_EQ(areaAt(280554, 72985), 6) << "the road's middle point";
    EXPECT_EQ(areaAt(295682, 53391), 255);
    EXPECT_EQ(areaAt(265427, 92579), 255);
    EXPECT_EQ(areaAt(251203, 71266), 255) << "the junction where the field battle of the battle script is fought";
}

TEST_F(StageDemoTest, TheSeaLiesUnderWaterAtItsLevel) {
    std::size_t sea = 0;
    for (std::size_t qx = 0; qx < kStageW / 4; ++qx) {
        for (std::size_t qz = 0; qz < kStageH / 4; ++qz) {
            if (U8(Ground(), kCoarse + qx * (kStageH / 4) + qz) != kSeaLevel) continue;
            ++sea;
            const std::size_t x = qx * 4 + 2;
            const std::size_t z = qz * 4 + 2;
            EXPECT_EQ(U8(Ground(), Point(x, z) + 7), 255) << x << "," << z;
            // The ground at most at the water's step: the water stands 0.075 of a step over it.
            EXPECT_LE(U8(Ground(), Point(x, z)), kSeaLevel) << x << "," << z;
        }
    }
    EXPECT_GT(sea, 1000u);
    // The north-east corner is sea, the south-west land.
    EXPECT_EQ(U8(Ground(), Cell(kStageW - 1, 0) + 1), kStageWaterKind);
    EXPECT_EQ(U8(Ground(), Cell(kStageW - 1, 0) + 2), kSeaTexture);
    EXPECT_NE(U8(Ground(), Cell(0, kStageH - 1) + 1), kStageWaterKind);
    // Texture types stay within the 28 the ground has.
    for (std::size_t c = kCells; c < kCoarse; c += 4) ASSERT_LE(U8(Ground(), c + 2), 27);
}

TEST(StageDemo, BlocksMarkTheSeaAndNumberTheLand) {
    const std::string blocks = BuiltStage("stage_blocks", kLandArgs);
    ASSERT_EQ(blocks.size(), 45u * 35u * 2u);
    std::set<int> land;
    int sea = 0;
    for (std::size_t b = 0; b < 45 * 35; ++b) {
        const int word = U8(blocks, 2 * b) | U8(blocks, 2 * b + 1) << 8;
        if (word == 395) {
            ++sea;
        } else {
            EXPECT_TRUE(land.insert(word).second) << "block word " << word << " given twice";
        }
    }
    EXPECT_GT(sea, 0);
    EXPECT_GT(land.size(), 1000u);
    // Block (44, 0), the north-east corner, is all sea; block (0, 34) is land.
    EXPECT_EQ(U8(blocks, 2 * 44) | U8(blocks, 2 * 44 + 1) << 8, 395);
    EXPECT_NE(U8(blocks, 2 * (34 * 45)) | U8(blocks, 2 * (34 * 45) + 1) << 8, 395);
}

TEST(StageDemo, BattleStagesHaveTheirVersionsAndGrounds) {
    const std::size_t ground = 8 + 257 * 257 * 8 + 256 * 256 * 4 + 64 * 64;
    struct Case {
        const char* source;
        const char* version;
        std::size_t style;
        std::size_t rivers;
        std::uint32_t trees;
        std::uint32_t structures;  // 15 bytes each
    } cases[] = {{"stage/battle_castle.txt", "7010", 2, 8, 0, 2}, {"stage/battle_field.txt", "6010", 4, 8, 3, 0},
                 {"stage/battle_river.txt", "4010", 4, 0, 2, 0}};
    for (const Case& c : cases) {
        const std::string bytes = BuiltStage("battle_stage", {c.source, c.version});
        EXPECT_EQ(bytes.substr(0, 4), "BGTS");
        EXPECT_EQ(bytes.substr(4, 4), c.version);
        const std::size_t objects = 15 * std::size_t{c.structures};
        ASSERT_EQ(bytes.size(), 8 + c.style + ground + 4 + objects + 4 + 29 * c.trees + c.rivers) << c.source;
        EXPECT_EQ(U32(bytes, 8 + c.style), 256u);
        EXPECT_EQ(U32(bytes, 8 + c.style + ground), c.structures) << c.source;
        EXPECT_EQ(U32(bytes, 8 + c.style + ground + 4 + objects), c.trees) << c.source;
        // The file's trees stand on the map with a model number 0-8 and a size.
        for (std::uint32_t t = 0; t < c.trees; ++t) {
            const std::size_t at = 8 + c.style + ground + 8 + objects + 29 * std::size_t{t};
            EXPECT_LE(U8(bytes, at), 8) << c.source << " tree " << t;
            const float x = std::bit_cast<float>(U32(bytes, at + 1));
            const float z = std::bit_cast<float>(U32(bytes, at + 9));
            EXPECT_GT(x, 0.0f);
            EXPECT_LT(x, 64000.0f);
            EXPECT_GT(z, 0.0f);
            EXPECT_LT(z, 64000.0f);
            EXPECT_GT(std::bit_cast<float>(U32(bytes, at + 17)), 0.0f) << "its height scale";
        }
        // Its woods are forest cells, terrain kind 4, where the trees are planted.
        std::size_t forest = 0;
        for (std::size_t cell = 0; cell < 256 * 256; ++cell) {
            if (U8(bytes, 8 + c.style + 8 + 257 * 257 * 8 + cell * 4 + 1) == 4) ++forest;
        }
        EXPECT_GT(forest, 500u) << c.source;
        // Each has ground of its own look: some relief above its plain.
        std::set<int> heights;
        for (std::size_t p = 0; p < 257 * 257; ++p) heights.insert(U8(bytes, 8 + c.style + 8 + p * 8));
        EXPECT_GT(heights.size(), 3u) << c.source;
    }
}

// The battle stages mark their camps inside the battle area (cells 80-175, where the stage looks
// for them): each camp kind once, both main camps (16 and 17); the castle also has its two gate
// parts (26, 27), three cells each.
TEST(StageDemo, BattleStagesMarkTheirCampsInsideTheBattleArea) {
    struct Case {
        const char* source;
        const char* version;
        std::size_t style;
        std::vector<int> marked;  // the kinds marked, each once or as one gate part
    } cases[] = {{"stage/battle_field.txt", "6010", 4, {16, 17, 18, 19}},
                 {"stage/battle_castle.txt", "7010", 2, {16, 17, 18, 19, 26, 27}},
                 {"stage/battle_river.txt", "4010", 4, {16, 17}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string bytes = BuiltStage("battle_stage", {c.source, c.version});
        std::map<int, std::vector<std::pair<std::size_t, std::size_t>>> found;
        for (std::size_t x = 0; x < 256; ++x) {
            for (std::size_t z = 0; z < 256; ++z) {
                const int kind = U8(bytes, 8 + c.style + 8 + 257 * 257 * 8 + (x * 256 + z) * 4 + 1);
                if (kind >= 16) found[kind].emplace_back(x, z);
            }
        }
        std::vector<int> kinds;
        for (const auto& [kind, cells] : found) {
            kinds.push_back(kind);
            EXPECT_EQ(cells.size(), kind >= 26 ? 3u : 1u) << "kind " << kind;
            for (const auto& [x, z] : cells) {
                EXPECT_TRUE(x >= 80 && x <= 175 && z >= 80 && z <= 175) << "kind " << kind << " at " << x << ", " << z;
            }
        }
        EXPECT_EQ(kinds, c.marked);
    }
    // The castle's wall ramps (kind 11) stand three cells out from its moat (kind 7), the cell
    // between not of the moat, as the besiegers' ramps need.
    const std::string castle = BuiltStage("battle_stage", {"stage/battle_castle.txt", "7010"});
    const auto kindAt = [&castle](std::size_t x, std::size_t z) { return U8(castle, 8 + 2 + 8 + 257 * 257 * 8 + (x * 256 + z) * 4 + 1); };
    int ramps = 0;
    for (std::size_t x = 3; x + 3 < 256; ++x) {
        for (std::size_t z = 3; z + 3 < 256; ++z) {
            if (kindAt(x, z) != 11) continue;
            ++ramps;
            const bool faces = (kindAt(x + 3, z) == 7 && kindAt(x + 2, z) != 7) || (kindAt(x - 3, z) == 7 && kindAt(x - 2, z) != 7) ||
                               (kindAt(x, z + 3) == 7 && kindAt(x, z + 2) != 7) || (kindAt(x, z - 3) == 7 && kindAt(x, z - 2) != 7);
            EXPECT_TRUE(faces) << "the ramp at " << x << ", " << z;
        }
    }
    EXPECT_EQ(ramps, 2);
}

// The river stage's main camps lie on the two banks: on foot (open water, kind 15, refused) no way
// inside the battle area leads from side 0's camp (kind 16) to side 1's (17); over the water, one does.
TEST(StageDemo, TheRiverLiesBetweenTheTwoCamps) {
    const std::string river = BuiltStage("battle_stage", {"stage/battle_river.txt", "4010"});
    const auto kindAt = [&river](int x, int z) {
        return U8(river, 8 + 4 + 8 + 257 * 257 * 8 + (static_cast<std::size_t>(x) * 256 + static_cast<std::size_t>(z)) * 4 + 1);
    };
    const auto reaches = [&](bool overWater) {
        std::vector<bool> seen(256 * 256, false);
        std::vector<std::pair<int, int>> open = {{128, 100}};
        EXPECT_EQ(kindAt(128, 100), 16);
        EXPECT_EQ(kindAt(128, 156), 17);
        seen[128 * 256 + 100] = true;
        while (!open.empty()) {
            const auto [x, z] = open.back();
            open.pop_back();
            if (kindAt(x, z) == 17) return true;
            for (const auto& [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx;
                const int nz = z + dz;
                if (nx < 80 || nx > 175 || nz < 80 || nz > 175 || seen[static_cast<std::size_t>(nx * 256 + nz)]) continue;
                if (kindAt(nx, nz) == 2 || (!overWater && kindAt(nx, nz) == 15)) continue;
                seen[static_cast<std::size_t>(nx * 256 + nz)] = true;
                open.emplace_back(nx, nz);
            }
        }
        return false;
    };
    EXPECT_FALSE(reaches(false));
    EXPECT_TRUE(reaches(true));
}

// A battle stage's structure lines become its placed structures: each at its cell's middle, on
// the ground there, with its heading in steps of 2 degrees; a line out of range stops the build.
TEST(StageDemo, AStructureLineStandsItsStructureOnItsCell) {
    std::ifstream in(zorel::test::DemoFolder() + "/stage/battle_castle.txt");
    const std::string castle((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(castle.empty());
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zorel_structure_lines";
    std::filesystem::create_directories(folder / "stage");
    const auto build = [&folder, &castle](const std::string& lines, std::string* bytes, std::string* error) {
        std::ofstream(folder / "stage" / "s.txt") << castle << lines;
        return databuild::BuildDemoEntry("battle_stage", folder.string(), {"stage/s.txt", "7010"}, bytes, error);
    };
    std::string plain;
    std::string placed;
    std::string error;
    ASSERT_TRUE(build("", &plain, &error)) << error;
    ASSERT_TRUE(build("structure 21 120 100 90\nstructure 13 130 98 # a wall\n", &placed, &error)) << error;
    ASSERT_EQ(placed.size(), plain.size() + 2 * 15);
    std::size_t at = 0;
    while (at < plain.size() && plain[at] == placed[at]) ++at;
    // The castle's own two gates come first.
    ASSERT_EQ(U32(plain, at), 2u) << "the structures' count";
    EXPECT_EQ(U32(placed, at), 4u);
    const auto u16 = [&placed](std::size_t i) { return U8(placed, i) | U8(placed, i + 1) << 8; };
    const auto f32 = [&placed](std::size_t i) { return std::bit_cast<float>(U32(placed, i)); };
    EXPECT_EQ(u16(at + 4), 122 * 32 + 16);
    EXPECT_EQ(u16(at + 4 + 2), 112 * 32 + 16);
    EXPECT_EQ(U8(placed, at + 4 + 5), 21);
    EXPECT_EQ(placed.substr(at + 4, 2 * 15), plain.substr(at + 4, 2 * 15));
    const std::size_t gate = at + 4 + 2 * 15;
    EXPECT_EQ(u16(gate), 120 * 32 + 16);
    EXPECT_EQ(u16(gate + 2), 100 * 32 + 16);
    EXPECT_EQ(U8(placed, gate + 4), 45) << "90 degrees";
    EXPECT_EQ(U8(placed, gate + 5), 21);
    EXPECT_GT(f32(gate + 7), 0.0f) << "on the castle's rise";
    EXPECT_EQ(f32(gate + 11), 25.0f);
    EXPECT_EQ(U8(placed, gate + 15 + 5), 13);
    EXPECT_EQ(placed.substr(gate + 30), plain.substr(at + 4 + 2 * 15)) << "the trees follow unchanged";

    for (const char* bad : {"structure 21 120\n", "structure 21 256 100\n", "structure 256 1 1\n", "structure 21 1 1 91\n",
                            "structure 21 1 1 360\n", "structure 21 1 1 0 7\n"}) {
        SCOPED_TRACE(bad);
        std::string bytes;
        error.clear();
        EXPECT_FALSE(build(bad, &bytes, &error));
        EXPECT_NE(error.find("structure <kind"), std::string::npos) << error;
    }
    std::filesystem::remove_all(folder);
}

// The built castle stage's cell kinds (its ground grid of 256 x 256 cells), and the cells a man on
// foot reaches from a cell by steps to the four neighbours that `canStep` (from kind, to kind) allows.
struct CastleCells {
    std::string stage = BuiltStage("battle_stage", {"stage/battle_castle.txt", "7010"});

    int KindAt(int x, int z) const {
        return U8(stage, 8 + 2 + 8 + 257 * 257 * 8 + (static_cast<std::size_t>(x) * 256 + static_cast<std::size_t>(z)) * 4 + 1);
    }

    std::pair<int, int> FirstOf(int kind) const {
        for (int x = 0; x < 256; ++x) {
            for (int z = 0; z < 256; ++z) {
                if (KindAt(x, z) == kind) return {x, z};
            }
        }
        return {-1, -1};
    }

    template <class CanStep>
    std::vector<bool> ReachedFrom(std::pair<int, int> from, CanStep canStep) const {
        std::vector<bool> seen(256 * 256, false);
        std::vector<std::pair<int, int>> open{from};
        seen[static_cast<std::size_t>(from.first * 256 + from.second)] = true;
        while (!open.empty()) {
            const auto [x, z] = open.back();
            open.pop_back();
            for (const auto& [dx, dz] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx;
                const int nz = z + dz;
                if (nx < 0 || nz < 0 || nx > 255 || nz > 255 || seen[static_cast<std::size_t>(nx * 256 + nz)]) continue;
                if (!canStep(KindAt(x, z), KindAt(nx, nz))) continue;
                seen[static_cast<std::size_t>(nx * 256 + nz)] = true;
                open.emplace_back(nx, nz);
            }
        }
        return seen;
    }
};

// The castle's walls (kind 13) close the court and the keep all round: from the keep the way out
// to the besiegers' camp passes a gate cell (26-29), and with the gate shut there is none.
TEST(StageDemo, TheCastlesWallsLeaveTheGateAsTheOnlyWayIn) {
    const CastleCells castle;
    const std::pair<int, int> keep = castle.FirstOf(16);
    const std::pair<int, int> camp = castle.FirstOf(17);
    ASSERT_GE(keep.first, 0);
    ASSERT_GE(camp.first, 0);
    for (const bool gateOpen : {true, false}) {
        const std::vector<bool> seen = castle.ReachedFrom(keep, [gateOpen](int, int kind) {
            return kind != 13 && (gateOpen || kind < 26 || kind > 29);
        });
        EXPECT_EQ(seen[static_cast<std::size_t>(camp.first * 256 + camp.second)], gateOpen) << (gateOpen ? "through the gate" : "the gate shut");
    }
}

// The castle's river runs across the whole field between the besiegers' camp (kind 17) and the
// gate. A man on foot steps only to a cell whose water is at most one step deeper or shallower
// (plain ground 0, the shallows of kinds 10, 9 and 8 one, two and three steps, the deep water of
// kind 7 four), and never onto the walls: from the camp he reaches the ground before gate part 1
// over the ford (kind 9), and with the ford closed he does not reach it at all.
TEST(StageDemo, TheCastlesRiverIsCrossedAtItsFordAlone) {
    const CastleCells castle;
    const auto depth = [](int kind) { return kind >= 7 && kind <= 10 ? 11 - kind : 0; };
    const std::pair<int, int> camp = castle.FirstOf(17);
    ASSERT_GE(camp.first, 0);
    EXPECT_GE(castle.FirstOf(9).first, 0) << "a ford";
    for (const bool fordOpen : {true, false}) {
        SCOPED_TRACE(fordOpen ? "the ford open" : "the ford closed");
        const std::vector<bool> seen = castle.ReachedFrom(camp, [&depth, fordOpen](int from, int kind) {
            return kind != 13 && (fordOpen || kind != 9) && std::abs(depth(kind) - depth(from)) <= 1;
        });
        EXPECT_EQ(seen[134 * 256 + 111], fordOpen) << "the ground before gate part 1";
    }
}

TEST(StageDemo, FiveEffectsOfTheFiveKindsOnTheLand) {
    const std::string bytes = BuiltStage("stage_effects", {"stage/effects.txt", kLandArgs[0], kLandArgs[1], kLandArgs[2]});
    ASSERT_EQ(bytes.size(), 8u + 4 + 5 * 28);
    EXPECT_EQ(bytes.substr(0, 8), "EGTS0001");
    EXPECT_EQ(U32(bytes, 8), 5u);
    for (std::uint32_t k = 0; k < 5; ++k) {
        const std::size_t at = 12 + 28 * k;
        EXPECT_EQ(U32(bytes, at), k);
        const float x = std::bit_cast<float>(U32(bytes, at + 4));
        const float y = std::bit_cast<float>(U32(bytes, at + 8));
        const float z = std::bit_cast<float>(U32(bytes, at + 12));
        EXPECT_GT(x, 0.0f);
        EXPECT_LT(x, 360000.0f);
        EXPECT_GT(z, 0.0f);
        EXPECT_LT(z, 280000.0f);
        EXPECT_GT(y, 6 * 33.0f) << "effect " << k << " is not on the land";
    }
}

}  // namespace

namespace {

// The last texture of a pack, side x side pixels, ends the pack: its pixel as R, G, B, A.
std::array<int, 4> LastTexturePixel(const std::string& pack, std::size_t side, std::size_t x, std::size_t y) {
    const std::size_t at = pack.size() - side * side * 4 + (y * side + x) * 4;
    return {U8(pack, at + 2), U8(pack, at + 1), U8(pack, at), U8(pack, at + 3)};  // stored B, G, R, A
}

// The season's ground atlas: each texture type's rectangle of 8-pixel units (64 x 64 units) in
// its plain colour, edges and middles alike.
TEST(StageDemo, TheGroundAtlasColoursEachTypesRectangle) {
    const std::string pack = BuiltStage("ground_textures", {"season", "1"});
    struct Case {
        int type;
        std::size_t unitX, unitY;  // a unit inside the type's rectangle
        std::array<int, 4> rgba;
    } cases[] = {{0, 5, 5, {84, 150, 60, 255}},     {1, 20, 3, {150, 112, 72, 255}},  {2, 40, 10, {222, 204, 150, 255}},
                 {3, 63, 15, {132, 118, 104, 255}}, {4, 0, 16, {44, 92, 168, 255}},   {6, 35, 20, {238, 240, 248, 255}}};
    for (const Case& c : cases) {
        EXPECT_EQ(LastTexturePixel(pack, 512, c.unitX * 8 + 4, c.unitY * 8 + 4), c.rgba) << "type " << c.type;
        EXPECT_EQ(LastTexturePixel(pack, 512, c.unitX * 8, c.unitY * 8), c.rgba) << "a line on the edge of type " << c.type;
    }
    // The two grass types of spring and winter differ.
    EXPECT_NE(BuiltStage("ground_textures", {"season", "0"}), BuiltStage("ground_textures", {"season", "3"}));
}

// A battle field's ground atlas (the first of its pack's two textures, 256 pixels a side): the
// battle types' rectangles of 4-pixel units, the grass in the terrain's own green.
TEST(StageDemo, TheBattleGroundAtlasColoursTheBattleTypes) {
    constexpr std::size_t kSide = 256;
    constexpr std::size_t kLastTexture = 64 * 64 * 4;
    const auto atlasPixel = [](const std::string& pack, std::size_t ux, std::size_t uy) {
        const std::size_t at = pack.size() - kLastTexture - kSide * kSide * 4 + ((uy * 4 + 2) * kSide + ux * 4 + 2) * 4;
        return std::array<int, 4>{U8(pack, at + 2), U8(pack, at + 1), U8(pack, at), U8(pack, at + 3)};
    };
    const std::string first = BuiltStage("ground_textures", {"battle_ground", "0"});
    const struct {
        int type;
        std::size_t unitX, unitY;
        std::array<int, 4> rgba;
    } cases[] = {{0, 5, 5, {84, 150, 60, 255}}, {1, 40, 10, {150, 112, 72, 255}}, {4, 5, 55, {44, 92, 168, 255}}};
    for (const auto& c : cases) EXPECT_EQ(atlasPixel(first, c.unitX, c.unitY), c.rgba) << "type " << c.type;
    const std::string steppe = BuiltStage("ground_textures", {"battle_ground", "3"});
    EXPECT_NE(atlasPixel(steppe, 5, 5), atlasPixel(first, 5, 5)) << "each terrain its own grass";
    EXPECT_EQ(atlasPixel(steppe, 40, 10), atlasPixel(first, 40, 10)) << "the same earth";
    std::string bytes;
    std::string error;
    EXPECT_FALSE(databuild::BuildDemoEntry("ground_textures", zorel::test::DemoFolder(), {"battle_ground", "7"}, &bytes, &error));
    EXPECT_FALSE(error.empty());
}

// The whole-map textures: the far ground's picture and the region map of the ground pack, one
// texel for 1440 / 512 x 1120 / 512 cells, taken at the places of the demo's land.
TEST(StageDemo, TheWholeMapTexturesFollowTheLand) {
    std::vector<std::string> farArgs = {"far", "0"};
    std::vector<std::string> mainArgs = {"main"};
    farArgs.insert(farArgs.end(), kLandArgs.begin(), kLandArgs.end());
    mainArgs.insert(mainArgs.end(), kLandArgs.begin(), kLandArgs.end());
    const std::string far = BuiltStage("ground_textures", farArgs);
    const std::string regions = BuiltStage("ground_textures", mainArgs);
    // A position in node units (1/512 cell) as a texel.
    const auto texel = [](double x, double z) {
        return std::array<std::size_t, 2>{static_cast<std::size_t>(x / 512 / 1440 * 512),
                                          static_cast<std::size_t>(z / 512 / 1120 * 512)};
    };
    // The sea in the north-east: blue, and no place's.
    const std::array<int, 4> sea = LastTexturePixel(far, 512, 497, 4);
    EXPECT_GT(sea[2], sea[0] + 60) << "the far picture's sea is blue";
    EXPECT_EQ(LastTexturePixel(regions, 512, 497, 4)[3], 0) << "no place owns the sea";
    // A city's ground is earth, and its own region: its cell in the territory map (column id mod 50,
    // row id / 50).
    struct Place {
        int id;
        double x, z;
    } places[] = {{0, 605557, 109345}, {5, 458451, 171608}, {11, 543594, 189602}, {60, 601557, 105345}};
    for (const Place& p : places) {
        const auto [tx, ty] = texel(p.x, p.z);
        EXPECT_EQ(LastTexturePixel(regions, 512, tx, ty), (std::array<int, 4>{p.id % 50, p.id / 50, 0, 255})) << p.id;
    }
    const auto [cx, cy] = texel(605557, 109345);
    EXPECT_EQ(LastTexturePixel(far, 512, cx, cy), (std::array<int, 4>{150, 112, 72, 255})) << "city 0 on level earth";
    // Another season's far ground differs (its greens); a pack without the land is refused.
    farArgs[1] = "3";
    EXPECT_NE(BuiltStage("ground_textures", farArgs), far);
    std::string bytes;
    std::string error;
    EXPECT_FALSE(databuild::BuildDemoEntry("ground_textures", zorel::test::DemoFolder(), {"main"}, &bytes, &error));
    EXPECT_FALSE(error.empty());
}

// The blend patterns of the overlay layers: piece p (row p / 4, column p % 4 of 32 pixels) is
// opaque towards the corners its layer's type holds and clear towards the others.
TEST(StageDemo, TheBlendPatternsCoverTheirCorners) {
    const std::string sheet = BuiltStage("stage_textures", {"colorblend"});
    const auto alpha = [&](int pattern, std::size_t x, std::size_t y) {
        return LastTexturePixel(sheet, 512, static_cast<std::size_t>(pattern % 4) * 32 + x,
                                static_cast<std::size_t>(pattern / 4) * 32 + y)[3];
    };
    struct Case {
        int pattern;
        int corners;  // bit 0 top left (x, z), 1 top right, 2 bottom left, 3 bottom right
    } cases[] = {{15, 1}, {12, 2}, {3, 4}, {0, 8}, {14, 3}, {5, 7}, {10, 14}};
    const std::size_t at[4][2] = {{1, 1}, {30, 1}, {1, 30}, {30, 30}};
    for (const Case& c : cases) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(alpha(c.pattern, at[k][0], at[k][1]), (c.corners >> k & 1) != 0 ? 255 : 0)
                << "pattern " << c.pattern << " corner " << k;
        }
    }
    EXPECT_EQ(LastTexturePixel(sheet, 512, 300, 300)[3], 0) << "clear outside the sheet";
}

}  // namespace

namespace {

// The land map's other packs as flat tiles; a one-texture pack ends with its pixels.
TEST(StageDemo, TheLandMapsOtherPacksAreLegibleTiles) {
    const auto pixelOf = [](const std::string& pack, std::size_t side, std::size_t x, std::size_t y) {
        const std::size_t at = pack.size() - side * side * 4 + (y * side + x) * 4;
        return std::array<int, 4>{U8(pack, at + 2), U8(pack, at + 1), U8(pack, at), U8(pack, at + 3)};  // R, G, B, A
    };
    // The road-node plates, normal, highlighted and current, end the pack one after the other: a
    // round face in an opaque rim, clear outside.
    const std::string marker = BuiltStage("stage_textures", {"node_marker"});
    constexpr std::size_t kPlateBytes = 20 + 64 * 64 * 4;  // a texture's extended header and its pixels
    const auto plate = [&](std::size_t fromEnd) { return marker.substr(0, marker.size() - fromEnd * kPlateBytes); };
    struct PlateCase {
        std::size_t fromEnd;
        std::array<int, 4> face;
        std::array<int, 4> rim;
    };
    const PlateCase plates[] = {
        {2, {196, 186, 160, 230}, {70, 52, 34, 255}},
        {1, {236, 196, 64, 230}, {118, 72, 12, 255}},
        {0, {214, 58, 40, 230}, {250, 248, 240, 255}},
    };
    for (const PlateCase& c : plates) {
        EXPECT_EQ(pixelOf(plate(c.fromEnd), 64, 32, 32), c.face) << "plate " << 2 - c.fromEnd;
        EXPECT_EQ(pixelOf(plate(c.fromEnd), 64, 32, 3), c.rim) << "plate " << 2 - c.fromEnd;
        EXPECT_EQ(pixelOf(plate(c.fromEnd), 64, 0, 0)[3], 0) << "plate " << 2 - c.fromEnd << ": clear outside";
    }
    // The sky's five domes, the clear day's first: each its own zenith.
    const std::string skies = BuiltStage("scenery_textures", {"sky"});
    const auto skyOf = [&](std::size_t index) { return skies.substr(0, skies.size() - (4 - index) * kPlateBytes); };
    for (std::size_t a = 0; a < 5; ++a) {
        for (std::size_t b = a + 1; b < 5; ++b) {
            EXPECT_NE(pixelOf(skyOf(a), 64, 10, 0), pixelOf(skyOf(b), 64, 10, 0)) << "skies " << a << " and " << b;
        }
    }
    const std::string sky = skyOf(0);
    const std::array<int, 4> top = pixelOf(sky, 64, 10, 0);
    const std::array<int, 4> bottom = pixelOf(sky, 64, 10, 63);
    EXPECT_GT(bottom[0] + bottom[1], top[0] + top[1]) << "lighter at the horizon";
    EXPECT_EQ(top, (std::array<int, 4>{46, 96, 190, 255})) << "the zenith's deep blue";
    EXPECT_EQ(bottom, (std::array<int, 4>{196, 218, 240, 255})) << "the horizon's pale blue";
    // The sun's disc is opaque in its middle and clear at its corners; its companions' glare is
    // brightest in the middle.
    const std::string sun = BuiltStage("scenery_textures", {"sun"});
    EXPECT_EQ(pixelOf(sun, 64, 32, 32)[3], 255);
    EXPECT_EQ(pixelOf(sun, 64, 0, 0)[3], 0);
    const std::string glare = BuiltStage("scenery_textures", {"sun_sub"});
    EXPECT_GT(pixelOf(glare, 64, 32, 32)[3], 200);
    EXPECT_LT(pixelOf(glare, 64, 32, 12)[3], pixelOf(glare, 64, 32, 26)[3]) << "fading outwards";
    const std::string road = BuiltStage("scenery_textures", {"road"});
    // The dirt strip across u 0..0.5: opaque in its middle, its edges clear, its ruts darker.
    const std::array<int, 4> middle = pixelOf(road, 64, 16, 5);
    EXPECT_EQ(middle[3], 255);
    EXPECT_NEAR(middle[0], 198, 16);
    EXPECT_NEAR(middle[1], 166, 16);
    EXPECT_EQ(pixelOf(road, 64, 0, 5)[3], 0) << "the left edge";
    EXPECT_EQ(pixelOf(road, 64, 31, 5)[3], 0) << "the right edge";
    EXPECT_LT(pixelOf(road, 64, 9, 5)[0], middle[0]) << "a rut";
    // The autumn river differs from the spring one; every name builds and an unknown one does not.
    EXPECT_NE(BuiltStage("scenery_textures", {"river"}), BuiltStage("scenery_textures", {"river_aw"}));
    for (const char* name : {"water", "grass"}) EXPECT_FALSE(BuiltStage("stage_textures", {name}).empty()) << name;
    for (const char* name : {"lensflare", "farcloud", "pattern", "cloud", "sun", "sun_sub"}) {
        EXPECT_FALSE(BuiltStage("scenery_textures", {name}).empty()) << name;
    }
    std::string bytes;
    std::string error;
    for (const char* kind : {"stage_textures", "scenery_textures"}) {
        EXPECT_FALSE(databuild::BuildDemoEntry(kind, zorel::test::DemoFolder(), {"snow"}, &bytes, &error)) << kind;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
