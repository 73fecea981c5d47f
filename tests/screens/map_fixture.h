// A small strategic map for the map screen's tests: the rules' standard world (five cities: city
// 0, three more of two forces and one held by nobody) with two found towns and a gate, eight armies
// on the map with their figures, and a stage whose place objects and army figures a test can
// project. The main view is a flat projection, one pixel to 32 world units, so that a test puts
// a place or an army under any pixel it likes; the zoom level is set through the stage camera's
// distance alone. The road graph joins the places, so that their map objects stand where their
// stage objects do.
//
// Every test starts from the same map and leaves the records, the march, the figures, the stage
// objects it used and the main view as it found them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/system/allocator.h"
#include "engine/system/math_types.h"
#include "tests/rules/test_world.h"

class CArtificialObject;
class CGunzeiFunc;
class CGunzei;
class CStrategyWinMgr;

namespace zorel::test {

// The map's contents. Places are map place indexes (cities 0-59, towns 60-359, gates 360-379).
struct Map {
    // The player's officer (ruler of force kWei) and the two forces.
    static constexpr int kPlayer = World::kCao;
    static constexpr int kFriendlyForce = World::kWei;
    static constexpr int kHostileForce = World::kShu;
    // Cities: kXuchang (city 0), kChenliu and kPuyang of kWei, kXinye of kShu, kLuoyang of nobody.
    static constexpr int kCityCount = 5;
    static constexpr int kForcelessCity = World::kLuoyang;
    // Towns (found, status 1): town 0 with a share of kWei, town 1 with a share of kShu; a gate
    // of kShu.
    static constexpr int kFriendlyTown = 0;
    static constexpr int kHostileTown = 1;
    static constexpr int kGate = 0;
    static constexpr int kFriendlyTownPlace = 60 + kFriendlyTown;
    static constexpr int kHostileTownPlace = 60 + kHostileTown;
    static constexpr int kGatePlace = 360 + kGate;
    // Armies 0-7: three of kWei, two of kShu, the player's officer travelling alone, one of kWei
    // holding a town (state 10), one more of kShu.
    static constexpr int kArmyCount = 8;
    static constexpr int kFriendlyArmyA = 0;
    static constexpr int kFriendlyArmyB = 1;
    static constexpr int kFriendlyArmyC = 2;
    static constexpr int kHostileArmyA = 3;
    static constexpr int kHostileArmyB = 4;
    static constexpr int kTravellingParty = 5;
    static constexpr int kHoldingArmy = 6;
    static constexpr int kHostileArmyC = 7;
    // The army leaders, by army.
    static constexpr std::array<int, kArmyCount> kLeaders = {World::kXun,  World::kXiahou, World::kDian,
                                                            World::kGuan, World::kZhang,  World::kCao,
                                                            World::kLi,   World::kLiu};
    // World units to a screen pixel of the fixture's projection.
    static constexpr float kWorldPerPixel = 32.0f;
};

// A pixel of the screen, as floats.
struct MapPixel {
    float x = 0.0f;
    float y = 0.0f;
};

// Where each place and army stands at the start, as the pixel it projects to (at ground height).
[[nodiscard]] MapPixel MapPlacePixel(int place);
[[nodiscard]] MapPixel MapArmyPixel(int army);

class MapFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The stage camera at the distance of the zoom level (0-5), as GetZoomLevel reads it back.
    static void SetZoom(int level);
    // The fixture's projection of a world point: (pixel x, pixel y, depth, 1). Depth runs from
    // 0.2 at the top of the screen to about 0.56 at the bottom, so lower on the screen is farther.
    [[nodiscard]] static vhgl::S_VECTOR4 Project(const vhgl::S_VECTOR4& world);
    // The world point on the ground (height 0) that projects to the pixel.
    [[nodiscard]] static vhgl::S_VECTOR4 WorldAt(MapPixel pixel);
    // The grid point (march units) of that world point.
    [[nodiscard]] static std::int32_t GridOf(float pixel);

    // The map objects and records of the fixture.
    [[nodiscard]] static CGunzeiFunc* Army(int army);
    [[nodiscard]] static CGunzei& ArmyRecord(int army);
    // The stage object standing for a place (a city object for 0-59, a building for a town or a
    // gate); null for a place the fixture does not hold.
    [[nodiscard]] CArtificialObject* PlaceObject(int place) const;

    // Where a place's stage object and an army (its point raised by `raise` world units) project
    // now: (pixel x, pixel y, depth, 1).
    [[nodiscard]] vhgl::S_VECTOR4 ProjectedPlace(int place) const;
    [[nodiscard]] static vhgl::S_VECTOR4 ProjectedArmy(int army, float raise);

    // Moves an army (its map position and its figure) so that it stands on the pixel.
    static void MoveArmyTo(int army, MapPixel pixel);
    // Moves a place's stage object onto the pixel (its map node stays).
    void MovePlaceObjectTo(int place, MapPixel pixel);
    // Launches a further army of the force (its leader a fresh officer of the force's first corps)
    // on the pixel, with its figure; null when the march refuses it.
    CGunzeiFunc* AddArmyAt(int army, int force, MapPixel pixel);

    TestWorld world;

private:
    void BuildPlaces();
    void BuildArmies();
    void BuildStage();
    void BuildView();

    std::vector<std::uint8_t> marchBlock_ = std::vector<std::uint8_t>(std::size_t{4} << 20);
    vhgl::CMemoryAllocator marchHeap_;
    std::vector<std::uint8_t> figureBlock_ = std::vector<std::uint8_t>(std::size_t{24} << 20);
    vhgl::CMemoryAllocator figureHeap_;
    // The stage objects the fixture took, by place.
    std::vector<std::pair<int, CArtificialObject*>> placeObjects_;
    double savedDistance_ = 0.0;
};

// The map with the map screen over it: a fresh screen (its on-map plates shown) and a fresh
// balloon manager at the start, both back to their start at the end.
class MapScreenFixture : public MapFixture {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    [[nodiscard]] static CStrategyWinMgr& Screen();
};

}  // namespace zorel::test
