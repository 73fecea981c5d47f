// The territory map's texels on the headless device: each node's cell tinted with its owner's
// colour, the dark mark of node 500, the force and city highlight sets, the pulse, and a frame
// whose paint is skipped.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/game.h"
#include "engine/device/texture.h"
#include "platform/headless/gfx_headless.h"
#include "stage/scenery/stage_resource.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace {

// Blue, green, red, alpha as the texture holds them.
using Texel = std::array<std::uint8_t, 4>;

constexpr Texel kClear{0, 0, 0, 0};
constexpr Texel kMark{0, 0, 0, 180};
constexpr Texel kGreen{0, 255, 0, 255};
constexpr Texel Red(std::uint8_t a) { return {0, 0, 255, a}; }
constexpr Texel Green(std::uint8_t a) { return {0, 255, 0, a}; }
constexpr Texel Blue(std::uint8_t a) { return {255, 0, 0, a}; }

// Nodes of the small map (node n is target entry n, its id n): cities 0-3, a town of city 1, a
// gate, a place of the fourth kind in city 0, a node without a place in city 2, and node 500.
constexpr int kRedCity = 0;      // force 1, red
constexpr int kGreenCity = 1;    // force 2, green
constexpr int kBlueCity = 2;     // force 3, blue
constexpr int kFreeCity = 3;     // nobody's
constexpr int kYellowCity = 4;   // force 4, yellow
constexpr int kGreenTown = 60;   // town 0, of the green city
constexpr int kBlueGate = 360;   // gate 0, held by force 3
constexpr int kRedPlace = 380;   // of the red city
constexpr int kBlueNode = 470;   // no place, in the blue city
constexpr int kMarkedNode = 500;  // in the red city
constexpr int kTargetNodes = 520;
constexpr int kMissingNode = 700;

class TerritoryMapTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        MakeDevice();
        ResetGameData();
        CGame& game = GetGameData();
        for (std::size_t n = 0; n < CCity::kCount; ++n) game.cities[n].id = static_cast<std::uint8_t>(n);
        for (std::size_t n = 0; n < CForce::kCount; ++n) game.forces[n].id = static_cast<std::uint8_t>(n);
        for (std::size_t n = 0; n < CGundan::kCount; ++n) game.gundans[n].id = static_cast<std::uint8_t>(n);
        for (std::size_t n = 0; n < CTown::kCount; ++n) game.towns[n].id = static_cast<std::uint16_t>(n);
        for (std::size_t n = 0; n < CGate::kCount; ++n) game.gates[n].id = static_cast<std::uint16_t>(n);
        const std::array<std::array<std::uint8_t, 3>, 5> colours = {{{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}}};
        for (std::size_t f = 1; f < colours.size(); ++f) {
            game.forceColors[f].color = colours[f];
            game.forces[f].colorId = static_cast<std::uint8_t>(f);
        }
        Own(kRedCity, 1, 1);
        Own(kGreenCity, 2, 2);
        Own(kBlueCity, 3, 3);
        Own(kYellowCity, 4, 4);
        game.towns[kGreenTown - 60].cityId = kGreenCity;
        game.gates[kBlueGate - 360].forceId = 3;

        std::string source;
        for (int n = 0; n < kTargetNodes; ++n) {
            int city = n < 60 ? n : 65535;
            if (n == kRedPlace || n == kMarkedNode) city = kRedCity;
            if (n == kBlueNode) city = kBlueCity;
            source += "target " + std::to_string(n) + " " + std::to_string(n % 50 * 1000) + " " + std::to_string(n / 50 * 1000) + "\n";
            source += "city " + std::to_string(n) + " " + std::to_string(city) + "\n";
        }
        ASSERT_TRUE(LoadRoadGraph(source));
        ASSERT_TRUE(resources_.CreateTerritoryMap());
    }
    void TearDown() override {
        platform::gfx::headless::SetFailure(platform::gfx::headless::Failure::Lock, false);
        resources_.Release();
        ClearRoadGraph();
        ResetGameData();
        StageFixture::TearDown();
    }

    // Corps g of force f holds city c.
    static void Own(int c, int g, int f) {
        GetGameData().cities[static_cast<std::size_t>(c)].gundanId = static_cast<std::uint8_t>(g);
        GetGameData().gundans[static_cast<std::size_t>(g)].forceId = static_cast<std::uint8_t>(f);
    }
    static CForce* Force(int f) { return &GetGameData().forces[static_cast<std::size_t>(f)]; }
    static CCity* City(int c) { return &GetGameData().cities[static_cast<std::size_t>(c)]; }

    // Paints and keeps a copy of every texel.
    void Paint() {
        resources_.PaintTerritoryMap();
        Read();
    }
    void Read() {
        texels_.assign(std::size_t{kTerritoryMapSize} * kTerritoryMapSize, kClear);
        void* bits = nullptr;
        const std::int32_t pitch = resources_.territoryMap->LockRect(&bits, 0, vhgl::kTextureLockReadOnly);
        ASSERT_NE(bits, nullptr);
        for (std::uint32_t y = 0; y < kTerritoryMapSize; ++y) {
            std::memcpy(&texels_[std::size_t{y} * kTerritoryMapSize],
                        static_cast<const std::uint8_t*>(bits) + std::size_t{y} * static_cast<std::uint32_t>(pitch), kTerritoryMapSize * 4);
        }
        resources_.territoryMap->UnlockRect(0);
    }
    [[nodiscard]] Texel At(std::uint32_t x, std::uint32_t y) const { return texels_[std::size_t{y} * kTerritoryMapSize + x]; }
    // Every texel of a node's 5 x 5 cell is the one given.
    [[nodiscard]] ::testing::AssertionResult CellIs(int node, const Texel& want) const {
        const auto left = static_cast<std::uint32_t>(node % 50 * 5);
        const auto top = static_cast<std::uint32_t>(node / 50 * 5);
        for (std::uint32_t y = top; y < top + 5; ++y) {
            for (std::uint32_t x = left; x < left + 5; ++x) {
                const Texel got = At(x, y);
                if (got != want) {
                    return ::testing::AssertionFailure() << "node " << node << " texel (" << x << ", " << y << ") is " << int{got[0]} << " "
                                                         << int{got[1]} << " " << int{got[2]} << " " << int{got[3]};
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    struct CellCase {
        const char* what;
        int node;
        Texel want;
    };
    void ExpectCells(const std::vector<CellCase>& cases) const {
        for (const CellCase& c : cases) EXPECT_TRUE(CellIs(c.node, c.want)) << c.what;
    }

    CStageResource resources_;
    std::vector<Texel> texels_;
};

TEST_F(TerritoryMapTest, WithoutAHighlightEveryOwnedPlaceShowsItsForceColour) {
    Paint();
    ExpectCells({
        {"a city", kRedCity, Red(216)},
        {"another force's city", kGreenCity, Green(216)},
        {"a city nobody holds", kFreeCity, kClear},
        {"a town, by its city's owner", kGreenTown, Green(216)},
        {"a gate, by its own owner", kBlueGate, Blue(216)},
        {"a place of the fourth kind, by its city", kRedPlace, Red(216)},
        {"a node without a place, by its city", kBlueNode, Blue(216)},
        {"node 500, whatever holds its city", kMarkedNode, kMark},
        {"an entry past the node table", kMissingNode, kClear},
        {"the last of the 2500 cells", 2499, kClear},
    });
    // The six columns and rows beyond the cells keep what the texture was made with.
    for (std::uint32_t i : {0u, 120u, 255u}) {
        EXPECT_EQ(At(250, i), kGreen) << i;
        EXPECT_EQ(At(255, i), kGreen) << i;
        EXPECT_EQ(At(i, 250), kGreen) << i;
    }
}

TEST_F(TerritoryMapTest, TheForceSetTintsOnlyItsForcesAndListAWins) {
    CStageResource& r = resources_;
    r.forceHighlight = true;
    r.forceListA = {Force(1), Force(2)};
    r.forceListB = {Force(2), Force(3)};
    r.forceColorA = UiColor{30, 20, 10, 99};
    r.useForceColorA = true;
    r.pulseForceB = true;
    r.forcePulseCounter = 13;  // 15 after the paint: a quarter period
    Paint();
    const Texel fixedA{10, 20, 30, 216};
    ExpectCells({
        {"list A: the fixed colour at the tint alpha", kRedCity, fixedA},
        {"in both lists: A's colour and no pulse", kGreenCity, fixedA},
        {"list B: its own colour, pulsing", kBlueCity, Blue(108)},
        {"list B's gate pulses alike", kBlueGate, Blue(108)},
        {"a force in neither list", kYellowCity, kClear},
        {"nobody's city", kFreeCity, kClear},
        {"node 500", kMarkedNode, kMark},
    });

    r.ClearForceHighlight();
    EXPECT_EQ(r.forcePulseCounter, 0);
    Paint();
    ExpectCells({{"cleared: every owner again", kYellowCity, {0, 255, 255, 216}}, {"cleared", kGreenCity, Green(216)}});
}

TEST_F(TerritoryMapTest, TheCitySetHidesEveryOtherCityAndOverridesTheForceSet) {
    CStageResource& r = resources_;
    // A force set that would hide every city: the city set does not look at it.
    r.forceHighlight = true;
    r.cityHighlight = true;
    r.cityListA = {City(kRedCity)};
    r.cityColorA = UiColor{30, 20, 10, 77};
    r.useCityColorA = true;
    r.pulseCityA = true;
    // The red city in both lists takes A's members.
    r.cityListB = {City(kGreenCity), City(kFreeCity), City(kRedCity)};
    r.pulseCityB = false;
    Paint();
    ExpectCells({
        {"list A's fixed colour keeps its own alpha and does not pulse", kRedCity, {10, 20, 30, 77}},
        {"the fourth kind's place of a listed city", kRedPlace, {10, 20, 30, 77}},
        {"list B: the owner's colour", kGreenCity, Green(216)},
        {"a town of a listed city", kGreenTown, Green(216)},
        {"a listed city nobody holds", kFreeCity, kClear},
        {"an owned city outside the lists", kBlueCity, kClear},
        {"a gate has no city", kBlueGate, kClear},
        {"node 500", kMarkedNode, kMark},
    });

    // Cleared, the force set (active, with empty lists) decides again.
    r.ClearCityHighlight();
    Paint();
    EXPECT_TRUE(CellIs(kRedCity, kClear));
    r.forceHighlight = false;
    Paint();
    EXPECT_TRUE(CellIs(kBlueCity, Blue(216)));
}

// A city selection's candidates, given as the selection windows give them: only they are tinted,
// in their owners' colours; a null entry is passed over.
TEST_F(TerritoryMapTest, ASelectionsCandidateCitiesAreTheOnlyOnesTinted) {
    resources_.SetCityHighlight({City(kGreenCity), nullptr, City(kBlueCity)});
    Paint();
    ExpectCells({
        {"a candidate", kGreenCity, Green(216)},
        {"a town of a candidate", kGreenTown, Green(216)},
        {"the other candidate", kBlueCity, Blue(216)},
        {"a city that is no candidate", kRedCity, kClear},
        {"another", kYellowCity, kClear},
    });
    EXPECT_EQ(resources_.cityListA.size(), 2u);
}

TEST_F(TerritoryMapTest, ThePulseRunsFrom0Through216AndBackInThirtyFrames) {
    CStageResource& r = resources_;
    // The counter moves 2 before the alpha is taken: 0, 15 and 30 units into the period.
    struct Case {
        bool city;
        std::int32_t before;
        std::uint8_t alpha;
    };
    const Case cases[] = {
        {false, -2, 0}, {false, 13, 108}, {false, 28, 216}, {false, 58, 0},
        {true, -2, 0},  {true, 13, 108},  {true, 28, 216},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.city ? "city" : "force") << " counter " << c.before);
        r.ClearForceHighlight();
        r.ClearCityHighlight();
        if (c.city) {
            r.cityHighlight = true;
            r.cityListB = {City(kBlueCity)};
            r.pulseCityB = true;
            r.cityPulseCounter = c.before;
        } else {
            r.forceHighlight = true;
            r.forceListA = {Force(3)};
            r.pulseForceA = true;
            r.forcePulseCounter = c.before;
        }
        Paint();
        EXPECT_TRUE(CellIs(kBlueCity, c.alpha == 0 ? kClear : Blue(c.alpha)));
    }

    // From a clear set, frame by frame: the top at frame 15, back to nothing at frame 30.
    r.ClearCityHighlight();
    r.ClearForceHighlight();
    r.forceHighlight = true;
    r.forceListA = {Force(3)};
    r.pulseForceA = true;
    std::vector<int> alphas;
    for (int frame = 1; frame <= 30; ++frame) {
        Paint();
        alphas.push_back(At(kBlueCity % 50 * 5, kBlueCity / 50 * 5)[3]);
    }
    EXPECT_EQ(alphas[14], 216);
    EXPECT_EQ(alphas[29], 0);
    for (int i = 1; i < 15; ++i) EXPECT_GT(alphas[static_cast<std::size_t>(i)], alphas[static_cast<std::size_t>(i) - 1]) << i;
    for (int i = 15; i < 30; ++i) EXPECT_LT(alphas[static_cast<std::size_t>(i)], alphas[static_cast<std::size_t>(i) - 1]) << i;
    EXPECT_EQ(r.forcePulseCounter, 60);
    EXPECT_EQ(r.cityPulseCounter, 0) << "no city pulse was asked for";
}

TEST_F(TerritoryMapTest, ASkippedPaintLeavesWhatTheTextureShowed) {
    platform::gfx::headless::SetFailure(platform::gfx::headless::Failure::Lock, true);
    resources_.PaintTerritoryMap();
    platform::gfx::headless::SetFailure(platform::gfx::headless::Failure::Lock, false);
    Read();
    EXPECT_TRUE(CellIs(kRedCity, kGreen)) << "a failed lock paints nothing";
    EXPECT_TRUE(CellIs(kMarkedNode, kGreen));

    Paint();
    EXPECT_TRUE(CellIs(kRedCity, Red(216)));
    // Lost with the device: the frame goes on without it.
    ASSERT_TRUE(resources_.ReleaseDeviceTextures());
    resources_.PaintTerritoryMap();
    EXPECT_EQ(resources_.territoryMap, nullptr);
}

}  // namespace
}  // namespace zorel::test
