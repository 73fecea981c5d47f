// The map fixture: records, road graph, armies with figures, stage objects and the flat view.
#include "tests/screens/map_fixture.h"

#include <cmath>
#include <string>

#include "data/game.h"
#include "march/army_tree.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_manager.h"
#include "march/gunzei_func.h"
#include "march/map_army_index.h"
#include "march/march_save.h"
#include "march/state_stack.h"
#include "march/target_func.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/overlay/balloon_manager.h"
#include "tests/support/road_graph_fixture.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

// Ties a place number to the pixel where its stage object and its road target stand.
struct MapFixturePlace {
    int place;
    MapPixel pixel;
};

// The places on the screen: cities spread over the middle, the towns and the gate between them.
constexpr MapFixturePlace kMapFixturePlaces[] = {
    {World::kXuchang, {400.0f, 400.0f}}, {World::kChenliu, {700.0f, 400.0f}}, {World::kPuyang, {1000.0f, 300.0f}},
    {World::kXinye, {400.0f, 600.0f}},   {World::kLuoyang, {700.0f, 200.0f}}, {Map::kFriendlyTownPlace, {550.0f, 450.0f}},
    {Map::kHostileTownPlace, {850.0f, 550.0f}}, {Map::kGatePlace, {550.0f, 600.0f}},
};

// The armies' start pixels, each well clear of the others and of the places.
constexpr MapPixel kMapFixtureArmies[Map::kArmyCount] = {
    {200.0f, 250.0f}, {300.0f, 250.0f}, {200.0f, 500.0f}, {1100.0f, 500.0f},
    {1100.0f, 650.0f}, {850.0f, 300.0f}, {560.0f, 470.0f}, {1000.0f, 150.0f},
};

// Roads between the places, each through a plain point half-way.
constexpr std::pair<int, int> kMapFixtureRoads[] = {
    {World::kXuchang, Map::kFriendlyTownPlace}, {Map::kFriendlyTownPlace, World::kChenliu},
    {World::kChenliu, World::kPuyang},          {World::kChenliu, Map::kHostileTownPlace},
    {World::kXuchang, Map::kGatePlace},         {Map::kGatePlace, World::kXinye},
    {World::kChenliu, World::kLuoyang},
};

// The screen the fixture's view projects to.
constexpr float kMapFixtureWidth = 1280.0f;
// Together with the width this turns pixels into device coordinates in BuildView.
constexpr float kMapFixtureHeight = 720.0f;
// Depth at world z = 0. At the bottom of the screen z is 720 * 32 = 23040, which adds 0.36, so
// ground points on the screen have depths from 0.2 to 0.56.
constexpr float kMapFixtureDepthBase = 0.2f;
constexpr float kMapFixtureDepthScale = 1.0f / 64000.0f;

// Grid (march) units per world unit.
constexpr float kMapFixtureGridPerWorld = 1.0f / kGridUnit;

// Writes the road graph as text for LoadRoadGraph: first a target line for each place, then for
// each road its half-way point and the road through it. Targets and points are thus named before a
// road uses them.
std::string MapFixtureRoadSource() {
    std::string source;
    for (const MapFixturePlace& p : kMapFixturePlaces) {
        source += "target " + std::to_string(p.place) + " " + std::to_string(MapFixture::GridOf(p.pixel.x)) + " " +
                  std::to_string(MapFixture::GridOf(p.pixel.y)) + "\n";
    }
    int n = 0;
    for (const auto& [a, b] : kMapFixtureRoads) {
        // Both ends must be in kMapFixturePlaces; an unknown place would give (-1, -1) and pull
        // the half-way point away.
        const MapPixel pa = MapPlacePixel(a);
        const MapPixel pb = MapPlacePixel(b);
        // Points are numbered in table order. The first road runs from (400, 400) to (550, 450),
        // so m0 lies at pixel (475, 425).
        const std::string name = "m" + std::to_string(n++);
        source += "point " + name + " " + std::to_string(MapFixture::GridOf((pa.x + pb.x) / 2.0f)) + " " +
                  std::to_string(MapFixture::GridOf((pa.y + pb.y) / 2.0f)) + "\n";
        source += "road " + std::to_string(a) + " " + name + " " + std::to_string(b) + "\n";
    }
    return source;
}

// The offset stands in the fourth row, since points are multiplied as row vectors; ProjectedPlace
// reads the position back from there.
vhgl::S_MATRIX MapFixtureTranslation(const vhgl::S_VECTOR4& at) {
    vhgl::S_MATRIX m{{{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {at.x, at.y, at.z, 1.0f}}};
    return m;
}

}  // namespace

// An unknown place gives (-1, -1), which lies off the screen.
MapPixel MapPlacePixel(int place) {
    for (const MapFixturePlace& p : kMapFixturePlaces) {
        if (p.place == place) return p.pixel;
    }
    return {-1.0f, -1.0f};
}

// Covers only the armies of the start table; an index outside it, such as one given to AddArmyAt,
// yields (-1, -1).
MapPixel MapArmyPixel(int army) {
    return army >= 0 && army < Map::kArmyCount ? kMapFixtureArmies[army] : MapPixel{-1.0f, -1.0f};
}

// The order matters: the scenario comes before the places written into it, each heap before the
// managers that take memory from it, and records, roads and figures before the armies that need
// them. The stage objects and the view follow.
void MapFixture::SetUp() {
    ResetGunzeiManager();
    world.BuildStandardScenario();
    world.SetPlayer(Map::kPlayer);
    BuildPlaces();
    ASSERT_TRUE(marchHeap_.InitHeap(marchBlock_.data(), marchBlock_.size(), 4, 4, 16));
    ASSERT_TRUE(GetGunzeiMapIndex().Init(&marchHeap_));
    ASSERT_TRUE(GetGunzeiTreeManager().Init(&marchHeap_));
    RebuildMarchState();
    ASSERT_TRUE(LoadRoadGraph(MapFixtureRoadSource()));
    ASSERT_TRUE(figureHeap_.InitHeap(figureBlock_.data(), figureBlock_.size(), 4, 4, 16));
    ASSERT_TRUE(GetGunzeiManager().Init(&figureHeap_));
    BuildArmies();
    BuildStage();
    BuildView();
    // The stage is shared between tests, so its camera distance is kept here before SetZoom
    // overwrites it; TearDown puts it back.
    savedDistance_ = GetStage().cameraCtrl.distance;
    SetZoom(3);
}

// Hands the shared stage, view and march state back. The managers are reset and released before
// the heaps they were initialised on are detached.
void MapFixture::TearDown() {
    CStage& stage = GetStage();
    for (auto& [place, object] : placeObjects_) {
        // The objects belong to the stage, so they are marked unused rather than deleted;
        // placeObjects_ holds only pointers to them.
        object->flags = 0;
        object->placeIndex = CArtificialObject::kNoPlace;
    }
    placeObjects_.clear();
    // The list still points at the objects just given up.
    stage.drawList.clear();
    stage.cameraCtrl.distance = savedDistance_;
    ResetMainView();
    ResetGunzeiManager();
    RebuildMarchState();
    GetGunzeiTreeManager().Release();
    GetGunzeiMapIndex().Release();
    ClearRoadGraph();
    marchHeap_.DetachHeap();
    figureHeap_.DetachHeap();
}

// Adds one town on each side and a hostile gate to the scenario's cities. Each record is cleared
// first, so fields not set here hold their cleared values.
void MapFixture::BuildPlaces() {
    CGame& game = world.Game();
    const struct {
        int town;
        int force;
        int city;
    } towns[] = {{Map::kFriendlyTown, Map::kFriendlyForce, World::kXuchang},
                 {Map::kHostileTown, Map::kHostileForce, World::kXinye}};
    for (const auto& t : towns) {
        CTown& town = game.towns[static_cast<std::size_t>(t.town)];
        town.Clear();
        town.id = static_cast<std::uint16_t>(t.town);
        town.townCode = 1;
        town.scenarioWord = static_cast<std::uint16_t>(60 + t.town);
        town.cityId = static_cast<std::uint8_t>(t.city);
        // Despite the name, the first slot receives the force that holds the town; the slots pair
        // by index with share, so this force has 60 and the other three are empty.
        town.shareCityId = {static_cast<std::uint8_t>(t.force), kNoId8, kNoId8, kNoId8};
        town.share = {60, 0, 0, 0};
    }
    CGate& gate = game.gates[Map::kGate];
    gate.Clear();
    gate.id = Map::kGate;
    gate.forceId = static_cast<std::uint8_t>(Map::kHostileForce);
    gate.maxDurability = 1000;
    gate.durability = 1000;
}

// For each army the record comes first, then the marching object launched from it, then the
// figure, which is placed last because it takes the army's position.
void MapFixture::BuildArmies() {
    for (int a = 0; a < Map::kArmyCount; ++a) {
        CGunzei& record = world.AddArmy(a, Map::kLeaders[static_cast<std::size_t>(a)]);
        // Set before the launch, so that the army starts with this mode in its record.
        if (a == Map::kTravellingParty) record.mode = 1;
        const MapPixel at = kMapFixtureArmies[a];
        CGunzeiFunc* army = world.LaunchArmy(a, GridOf(at.x), GridOf(at.y));
        ASSERT_NE(army, nullptr) << "army " << a;
        army->figure = GetGunzeiManager().AcquireFormation(army);
        ASSERT_NE(army->figure, nullptr) << "army " << a;
        PlaceFormationAtArmy(army->figure, army);
    }
    const STargetRef town = STargetRef::Place(GetPlaceFunc(Map::kFriendlyTownPlace));
    // Done after the loop, when the holding army exists; the target is the friendly town's place.
    ASSERT_TRUE(Army(Map::kHoldingArmy)->StateStack().Push(kStateHoldTown, Army(Map::kHoldingArmy), &town, 0));
}

// Gives each place an object from the stage's own pools, counted separately for cities, whose
// numbers are below 60, and for buildings.
void MapFixture::BuildStage() {
    CStage& stage = GetStage();
    std::uint32_t nextCity = 0;
    std::uint32_t nextBuilding = 0;
    for (const MapFixturePlace& p : kMapFixturePlaces) {
        CArtificialObject* object = nullptr;
        if (p.place < 60) {
            object = &stage.cityObjects.City(nextCity++);
            object->kind = static_cast<std::uint8_t>(p.place);
        } else {
            object = &stage.buildingObjects.Building(nextBuilding++);
            object->kind = static_cast<std::uint8_t>(p.place == Map::kGatePlace ? 123 : 1);
        }
        object->flags = CArtificialObject::kInUse | CArtificialObject::kVisible;
        object->placeIndex = static_cast<std::uint16_t>(p.place);
        // The box is 400 world units wide and high, which is 12.5 pixels at 32 units a pixel.
        object->boundsMin = {-200.0f, 0.0f, -200.0f, 1.0f};
        object->boundsMax = {200.0f, 400.0f, 200.0f, 1.0f};
        // Must come before MovePlaceObjectTo, which finds the object through this list and does
        // nothing when it is missing.
        placeObjects_.emplace_back(p.place, object);
        MovePlaceObjectTo(p.place, p.pixel);
        stage.drawList.push_back(object);
    }
}

// Sets a flat view by hand, without perspective, so that tests can work out pixels. World (12800,
// 0, 12800) falls on pixel (400, 400) with depth 0.4.
void MapFixture::BuildView() {
    CView& view = GetMainView();
    // sx = x / 32, sy = (z - y) / 32, depth = 0.2 + z / 64000, w = 1.
    const float s = 1.0f / Map::kWorldPerPixel;
    // Each row holds what one world axis adds to x, y, depth and w. Height counts negatively in y,
    // so raising a point by 320 moves it 10 pixels up.
    view.worldToPixel = vhgl::S_MATRIX{{{s, 0.0f, 0.0f, 0.0f},
                                        {0.0f, -s, 0.0f, 0.0f},
                                        {0.0f, s, kMapFixtureDepthScale, 0.0f},
                                        {0.0f, 0.0f, kMapFixtureDepthBase, 1.0f}}};
    // The same in device coordinates: ndc x = 2 sx / W - 1, ndc y = 1 - 2 sy / H.
    const float ax = 2.0f * s / kMapFixtureWidth;
    const float ay = 2.0f * s / kMapFixtureHeight;
    view.viewProjection = vhgl::S_MATRIX{{{ax, 0.0f, 0.0f, 0.0f},
                                          {0.0f, ay, 0.0f, 0.0f},
                                          {0.0f, -ay, kMapFixtureDepthScale, 0.0f},
                                          {-1.0f, 1.0f, kMapFixtureDepthBase, 1.0f}}};
    // The eye over the middle of the screen, a little towards the viewer.
    const vhgl::S_VECTOR4 middle = WorldAt({kMapFixtureWidth / 2.0f, kMapFixtureHeight / 2.0f});
    view.target = middle;
    // The matrices above do not depend on the eye or the target; these serve code that reads the
    // camera's position.
    view.eye = {middle.x, middle.y + 8000.0f, middle.z + 4000.0f, 1.0f};
}

// Changes only the camera distance. The matrices stay, so projected pixels are the same at every
// zoom level.
void MapFixture::SetZoom(int level) { GetStage().cameraCtrl.distance = GetZoomLevelDistance(level); }

// Multiplies the point as a row vector and divides by w, which is 1 with the matrix of BuildView.
// The input's own w is not read; it counts as 1.
vhgl::S_VECTOR4 MapFixture::Project(const vhgl::S_VECTOR4& world) {
    const vhgl::S_MATRIX& m = GetMainView().worldToPixel;
    vhgl::S_VECTOR4 q{};
    q.x = world.x * m.m[0][0] + world.y * m.m[1][0] + world.z * m.m[2][0] + m.m[3][0];
    q.y = world.x * m.m[0][1] + world.y * m.m[1][1] + world.z * m.m[2][1] + m.m[3][1];
    q.z = world.x * m.m[0][2] + world.y * m.m[1][2] + world.z * m.m[2][2] + m.m[3][2];
    const float w = world.x * m.m[0][3] + world.y * m.m[1][3] + world.z * m.m[2][3] + m.m[3][3];
    return {q.x / w, q.y / w, q.z / w, 1.0f};
}

// The inverse of Project for points on the ground: height is 0 and the pixel's y becomes world z.
vhgl::S_VECTOR4 MapFixture::WorldAt(MapPixel pixel) {
    return {pixel.x * Map::kWorldPerPixel, 0.0f, pixel.y * Map::kWorldPerPixel, 1.0f};
}

// Goes from pixels through world units to march units and rounds to the nearest whole one. The
// scale is the same on both axes, so one function serves x and y.
std::int32_t MapFixture::GridOf(float pixel) {
    return static_cast<std::int32_t>(std::lround(pixel * Map::kWorldPerPixel * kMapFixtureGridPerWorld));
}

CGunzeiFunc* MapFixture::Army(int army) { return GetGunzeiFunc(static_cast<std::uint32_t>(army)); }

CGunzei& MapFixture::ArmyRecord(int army) { return GetGameData().gunzeis[static_cast<std::size_t>(army)]; }

CArtificialObject* MapFixture::PlaceObject(int place) const {
    for (const auto& [p, object] : placeObjects_) {
        if (p == place) return object;
    }
    return nullptr;
}

// Reads the position from the object's matrix, so it follows MovePlaceObjectTo. A place without an
// object gives -1 in all three coordinates.
vhgl::S_VECTOR4 MapFixture::ProjectedPlace(int place) const {
    const CArtificialObject* object = PlaceObject(place);
    if (object == nullptr) return {-1.0f, -1.0f, -1.0f, 1.0f};
    const vhgl::S_MATRIX& m = object->GetMatrix(0);
    return Project({m.m[3][0], m.m[3][1], m.m[3][2], 1.0f});
}

// The raise is in world units above the army's ground position; 320 gives a point 10 pixels
// higher.
vhgl::S_VECTOR4 MapFixture::ProjectedArmy(int army, float raise) {
    std::int32_t x = 0;
    std::int32_t z = 0;
    Army(army)->GetPosition(&x, &z);
    vhgl::S_VECTOR4 w{};
    GridToWorldPosition(&w, SGridPoint{x, z});
    w.y += raise;
    return Project(w);
}

void MapFixture::MoveArmyTo(int army, MapPixel pixel) {
    CGunzeiFunc* a = Army(army);
    a->SetPosition(GridOf(pixel.x), GridOf(pixel.y));
    // The figure keeps its own position, so it has to be moved along with the army.
    if (a->figure != nullptr) PlaceFormationAtArmy(a->figure, a);
}

void MapFixture::MovePlaceObjectTo(int place, MapPixel pixel) {
    CArtificialObject* object = PlaceObject(place);
    if (object == nullptr) return;
    // Whole position steps, so that the object stands where a grid point of the pixel does.
    SGridPoint grid{GridOf(pixel.x), GridOf(pixel.y)};
    vhgl::S_VECTOR4 at{};
    GridToWorldPosition(&at, grid);
    const vhgl::S_MATRIX m = MapFixtureTranslation(at);
    if (place < 60) {
        // The cast holds because BuildStage takes the objects of places below 60 from the city
        // pool. Both branches set matrix 0, the one ProjectedPlace reads.
        static_cast<CCityObject*>(object)->matrices[0] = m;
    } else {
        object->SetMatrix(m, 0);
    }
}

// Returns null when the launch fails; an army whose figure could not be had is still returned,
// with a null figure. Any force other than the friendly one is given the second corps and city.
CGunzeiFunc* MapFixture::AddArmyAt(int army, int force, MapPixel pixel) {
    // A fresh officer of the force's first corps in its first city, officer 200 + army.
    const int corps = force == Map::kFriendlyForce ? World::kWeiMain : World::kShuMain;
    const int city = force == Map::kFriendlyForce ? World::kXuchang : World::kXinye;
    // Derived from the army index so that two added armies never share a leader; army 8 is led by
    // officer 208.
    const int officer = 200 + army;
    world.AddServing(officer, corps, city);
    world.AddArmy(army, officer);
    CGunzeiFunc* a = world.LaunchArmy(army, GridOf(pixel.x), GridOf(pixel.y));
    if (a == nullptr) return nullptr;
    a->figure = GetGunzeiManager().AcquireFormation(a);
    if (a->figure != nullptr) PlaceFormationAtArmy(a->figure, a);
    return a;
}

void MapScreenFixture::SetUp() {
    MapFixture::SetUp();
    ResetBalloonManager();
    ResetMapScreen();
    // Set after the reset, which prepares the same screen object.
    Screen().m_OnMapInfoShown = true;
}

// The screen and balloons are reset before the base takes away the armies and stage objects.
void MapScreenFixture::TearDown() {
    ResetMapScreen();
    ResetBalloonManager();
    MapFixture::TearDown();
}

CStrategyWinMgr& MapScreenFixture::Screen() { return GetStrategyWinMgr(); }

}  // namespace zorel::test
