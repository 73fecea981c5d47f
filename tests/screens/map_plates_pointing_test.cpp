// What the plates tell the screen and the pointer: each plate's record and map target, the plate
// under the pointer (the nearest, hovered and pointed unless locked), the plate clicked, the army
// list's highlighted row, the layer switched off, and the order in which the plates are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "data/game.h"
#include "engine/system/system.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "platform/headless/input_feed.h"
#include "platform/input.h"
#include "screens/strategy_screen.h"
#include "stage/overlay/balloon_manager.h"
#include "tests/app/headless_input_window.h"
#include "tests/screens/map_fixture.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/input_state.h"

namespace zorel::test {
namespace {

class MapPlatesPointingTest : public MapScreenFixture {
protected:
    void SetUp() override {
        MapScreenFixture::SetUp();
        ASSERT_TRUE(input_.Open("map plates"));
        mouse_ = GetMouseState();
        ASSERT_NE(mouse_, nullptr);
        Hover(-1, -1);
    }
    void TearDown() override {
        // A test that closed the input itself has left no mouse state to put back.
        if (mouse_ != nullptr) Hover(-1, -1);
        input_.Close();
        MapScreenFixture::TearDown();
    }

    // The pointer at (x, y) with no button; with a click, the left button pressed and released
    // there this frame.
    void Hover(int x, int y) {
        mouse_->x = static_cast<float>(x);
        mouse_->y = static_cast<float>(y);
        mouse_->held = mouse_->pressed = mouse_->released = 0;
    }
    void Click(int x, int y) {
        Hover(x, y);
        mouse_->released = kMouseLeft;
        mouse_->pressPos[0] = mouse_->releasePos[0] = {static_cast<float>(x), static_cast<float>(y)};
    }
    static STargetRef Pointed() { return GetBalloonManager().current; }
    static COnMapCityInfoWinBase& CityPlate(int city) { return Screen().m_CityInfoWins[static_cast<std::size_t>(city)]; }
    static COnMapGunzeiInfoWinBase& ArmyPlate(int army) { return Screen().m_GunzeiInfoWins[static_cast<std::size_t>(army)]; }
    // The middle of a plate.
    static std::pair<int, int> Middle(const CStrategyInfoWindow& plate) {
        return {plate.x + plate.width / 2, plate.y + plate.height / 2};
    }

    HeadlessInputWindow input_;
    CMouseState* mouse_ = nullptr;
};

// Each plate's record and map target, and the empty reference for a record out of range or
// with an id outside its table.
TEST_F(MapPlatesPointingTest, PlatesGiveTheirRecordAndItsMapTarget) {
    CGame& game = world.Game();
    COnMapCityInfoWinBase city;
    COnMapTownInfoWinBase town;
    COnMapGateInfoWinBase gate;
    COnMapGunzeiInfoWinBase army;
    COnMapBushouInfoWinBase officer;

    city.SetCity(World::kChenliu);
    EXPECT_EQ(city.GetRecord(), &game.cities[World::kChenliu]);
    EXPECT_EQ(city.GetMapTarget().GetPlace(), GetPlaceFunc(World::kChenliu));
    city.SetCity(-1);
    EXPECT_EQ(city.GetRecord(), nullptr);
    EXPECT_TRUE(city.GetMapTarget().IsNone());

    town.SetRecord(Map::kHostileTown);
    EXPECT_EQ(town.GetRecord(), &game.towns[Map::kHostileTown]);
    EXPECT_EQ(town.GetMapTarget().GetPlace(), GetPlaceFunc(Map::kHostileTownPlace));
    town.SetRecord(300);
    EXPECT_EQ(town.GetRecord(), nullptr);
    EXPECT_TRUE(town.GetMapTarget().IsNone());

    gate.SetRecord(Map::kGate);
    EXPECT_EQ(gate.GetMapTarget().GetPlace(), GetPlaceFunc(Map::kGatePlace));
    game.gates[Map::kGate].id = 20;
    EXPECT_NE(gate.GetRecord(), nullptr);
    EXPECT_TRUE(gate.GetMapTarget().IsNone()) << "a gate record whose id is outside 0-19";
    gate.SetRecord(20);
    EXPECT_EQ(gate.GetRecord(), nullptr);

    army.SetRecord(Map::kHostileArmyA);
    EXPECT_EQ(army.GetRecord(), &game.gunzeis[Map::kHostileArmyA]);
    EXPECT_EQ(army.GetMapTarget().GetArmy(), Army(Map::kHostileArmyA));
    army.SetRecord(1000);
    EXPECT_EQ(army.GetRecord(), nullptr);
    EXPECT_TRUE(army.GetMapTarget().IsNone());

    officer.SetRecord(Map::kTravellingParty);
    EXPECT_EQ(officer.GetRecord(), &game.gunzeis[Map::kTravellingParty]);
    EXPECT_EQ(officer.GetMapTarget().GetArmy(), Army(Map::kTravellingParty));
}

// The pointer on a plate hovers it and makes its target the pointed one; clicked, the plate is
// the answer. A locked plate is neither hovered nor pointed, but a click still returns it.
// The plates outlive a game: each kind's set-up for the next one (the map screen's Init) leaves
// none lit or pressed by the pointer of the last, which the new game's pointer may never cross.
TEST_F(MapPlatesPointingTest, EachKindOfPlateStartsTheNextGameUnlit) {
    CStrategyWinMgr& screen = Screen();
    const std::vector<std::pair<const char*, CStrategyInfoWindow*>> plates = {
        {"city", &screen.m_CityInfoWins[3]},   {"town", &screen.m_TownInfoWins[3]},
        {"gate", &screen.m_GateInfoWins[3]},   {"army", &screen.m_GunzeiInfoWins[3]},
        {"journey", &screen.m_BushouInfoWins[3]},
    };
    for (const auto& [kind, plate] : plates) {
        plate->SetHovered(true);
        plate->SetPressed(true);
    }
    (void)screen.m_CityInfoWins[3].Init();
    (void)screen.m_TownInfoWins[3].Init();
    (void)screen.m_GateInfoWins[3].Init();
    (void)screen.m_GunzeiInfoWins[3].Init();
    (void)screen.m_BushouInfoWins[3].Setup();
    for (const auto& [kind, plate] : plates) {
        EXPECT_FALSE(plate->IsHovered()) << kind;
        EXPECT_FALSE(plate->IsPressed()) << kind;
    }
}

TEST_F(MapPlatesPointingTest, ALockedPlateIsClickableButNotHovered) {
    SetZoom(3);
    Screen().UpdateOnMapInfoWins();
    COnMapCityInfoWinBase& plate = CityPlate(World::kChenliu);
    const auto [x, y] = Middle(plate);
    for (const std::uint8_t lock : {0, 1}) {
        plate.selectionLock = lock;
        plate.SetHovered(false);
        GetBalloonManager().current.Clear();
        Hover(x, y);
        bool first = true;
        EXPECT_EQ(Screen().FindClickedPlate(&first), nullptr) << int{lock};
        EXPECT_EQ(plate.IsHovered(), lock == 0) << int{lock};
        EXPECT_EQ(Pointed().GetPlace(), lock == 0 ? GetPlaceFunc(World::kChenliu) : nullptr) << int{lock};
        Click(x, y);
        EXPECT_EQ(Screen().FindClickedPlate(&first), &plate) << int{lock};
        EXPECT_FALSE(plate.IsPressed());
    }
    // Held down, the plate shows pressed.
    plate.selectionLock = 0;
    Hover(x, y);
    mouse_->held = kMouseLeft;
    EXPECT_EQ(Screen().FindClickedPlate(nullptr), nullptr);
    EXPECT_TRUE(plate.IsPressed());
    // Moved off, it loses the press but stays hovered while its target is the pointed one.
    Hover(5, 5);
    EXPECT_EQ(Screen().FindClickedPlate(nullptr), nullptr);
    EXPECT_TRUE(plate.IsHovered());
    EXPECT_FALSE(plate.IsPressed());
    GetBalloonManager().current.Clear();
    EXPECT_EQ(Screen().FindClickedPlate(nullptr), nullptr);
    EXPECT_FALSE(plate.IsHovered());
}

// Of two plates under the pointer the nearer one (smaller depth key) is hovered; the other loses
// its hover. With no plate under the pointer, the plate of the pointed record is hovered again.
TEST_F(MapPlatesPointingTest, TheNearestPlateUnderThePointerWins) {
    SetZoom(2);
    // An army just below Chenliu: its plate lies over the city's, nearer the eye.
    MoveArmyTo(Map::kHostileArmyA, {700.0f, 395.0f});
    Screen().UpdateOnMapInfoWins();
    COnMapCityInfoWinBase& city = CityPlate(World::kChenliu);
    COnMapGunzeiInfoWinBase& army = ArmyPlate(Map::kHostileArmyA);
    ASSERT_TRUE(army.HitTest(army.x + 2, army.y + 2));
    // The city plate is only as wide as its name: moved over the army's plate.
    city.x = army.x - 10;
    city.y = army.y - 10;
    ASSERT_TRUE(city.HitTest(army.x + 2, army.y + 2));
    city.SetHovered(true);
    Hover(army.x + 2, army.y + 2);
    (void)Screen().FindClickedPlate(nullptr);
    const bool armyNearer = army.depthKey < city.depthKey;
    EXPECT_EQ(army.IsHovered(), armyNearer);
    EXPECT_EQ(city.IsHovered(), !armyNearer);
    EXPECT_EQ(Pointed().GetArmy() != nullptr, armyNearer);

    // Off every plate: the pointed record's plate keeps the hover.
    GetBalloonManager().current = STargetRef::Place(GetPlaceFunc(World::kPuyang));
    Hover(2, 700);
    (void)Screen().FindClickedPlate(nullptr);
    EXPECT_TRUE(CityPlate(World::kPuyang).IsHovered());
    EXPECT_FALSE(army.IsHovered());
}

// A highlighted row of the army list points its army and marks its plate; the plates under the
// pointer are left alone.
TEST_F(MapPlatesPointingTest, TheArmyListsRowPointsItsArmy) {
    SetZoom(3);
    Screen().UpdateOnMapInfoWins();
    CGunzeiListWinBase& list = Screen().m_GunzeiListWin;
    list.rows = {Map::kFriendlyArmyB, Map::kHostileArmyB};
    list.highlightedRow = 1;
    COnMapCityInfoWinBase& city = CityPlate(World::kXuchang);
    const auto [x, y] = Middle(city);
    Hover(x, y);
    EXPECT_EQ(Screen().FindClickedPlate(nullptr), nullptr);
    EXPECT_FALSE(city.IsHovered());
    EXPECT_EQ(Pointed().GetArmy(), Army(Map::kHostileArmyB));
    EXPECT_TRUE(ArmyPlate(Map::kHostileArmyB).IsHovered());
    EXPECT_TRUE(ArmyPlate(Map::kHostileArmyB).IsPressed());
    EXPECT_FALSE(ArmyPlate(Map::kFriendlyArmyB).IsHovered());
}

// While a road node is the pointed target, Enter picks it: the answer is the plate in front
// under the pointer (a locked one, which leaves the node pointed), and nothing without Enter.
TEST_F(MapPlatesPointingTest, EnterOnAPointedRoadNodeAnswersTheFrontPlate) {
    // The keyboard's device wants the graphics library's system object.
    std::vector<std::uint8_t> block(std::size_t{256} << 10);
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0, 0, 0, 0, 0, 0}};
    vhgl::CDX9System* system = vhgl::CreateSystem(block.data(), block.size(), &params);
    ASSERT_NE(system, nullptr);
    input_.Close();
    ASSERT_TRUE(input_.Open("map plates"));
    mouse_ = GetMouseState();
    ASSERT_NE(FindPadState()->Device(), nullptr);
    SetZoom(3);
    Screen().UpdateOnMapInfoWins();
    COnMapCityInfoWinBase& plate = CityPlate(World::kChenliu);
    plate.selectionLock = 1;
    const auto [x, y] = Middle(plate);
    CNode* node = GetNode(World::kChenliu);
    ASSERT_NE(node, nullptr);
    for (const bool enter : {false, true}) {
        GetBalloonManager().current = STargetRef::Node(node);
        if (enter) platform::HeadlessInput::PushKey(platform::kKeyEnter, true);
        RefreshInputStates();
        Hover(x, y);
        EXPECT_EQ(Screen().FindClickedPlate(nullptr), enter ? &plate : nullptr) << enter;
        EXPECT_EQ(Pointed().GetNodePtr(), node) << enter;
    }
    platform::HeadlessInput::PushKey(platform::kKeyEnter, false);
    RefreshInputStates();
    input_.Close();
    mouse_ = nullptr;
    system->Release();
}

// With the on-map information layer switched off nothing is found, unless a map-target
// selection window is open.
TEST_F(MapPlatesPointingTest, TheLayerSwitchedOffFindsNothingOutsideASelection) {
    SetZoom(3);
    Screen().UpdateOnMapInfoWins();
    COnMapCityInfoWinBase& plate = CityPlate(World::kXuchang);
    const auto [x, y] = Middle(plate);
    Click(x, y);
    Screen().m_InfoLayerOff = true;
    EXPECT_EQ(Screen().FindClickedPlate(nullptr), nullptr);
    EXPECT_FALSE(plate.IsHovered());
    Screen().m_SelectionOpen = true;
    EXPECT_EQ(Screen().FindClickedPlate(nullptr), &plate);
}

// The drawing order: plates that are not hovered first, the farthest first; the hovered ones
// last, in the order they were gathered. The hover order: the nearest first.
TEST_F(MapPlatesPointingTest, HoveredPlatesAreDrawnLast) {
    std::array<COnMapCityInfoWinBase, 5> plates;
    const float depths[] = {0.3f, 0.6f, 0.2f, 0.5f, 0.4f};
    for (std::size_t i = 0; i < plates.size(); ++i) plates[i].depthKey = depths[i];
    plates[0].SetHovered(true);
    plates[3].SetHovered(true);
    std::vector<CStrategyInfoWindow*> order;
    for (auto& p : plates) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(), ComparePlateDrawOrder);
    const std::vector<CStrategyInfoWindow*> drawn = {&plates[1], &plates[4], &plates[2], &plates[0], &plates[3]};
    EXPECT_EQ(order, drawn);
    std::stable_sort(order.begin(), order.end(), ComparePlateDepth);
    const std::vector<CStrategyInfoWindow*> hover = {&plates[2], &plates[0], &plates[4], &plates[3], &plates[1]};
    EXPECT_EQ(order, hover);
    EXPECT_FALSE(ComparePlateDrawOrder(nullptr, &plates[1]));
    EXPECT_FALSE(ComparePlateDepth(&plates[1], nullptr));
}

// The placed plates are queued on the 2-D list in the drawing order, the hovered one last; with
// the information layer switched off nothing is queued, unless a selection window is open.
TEST_F(MapPlatesPointingTest, TheScreenQueuesThePlacedPlatesHoveredLast) {
    Prim2DContext context;
    Prim2DContext* const saved = g_Prim2DContext;
    g_Prim2DContext = &context;
    SetZoom(3);
    // The system buttons' first update has made the town button usable.
    Screen().m_SystemButtonWin.townUsable = 1;
    Screen().UpdateOnMapInfoWins();
    COnMapCityInfoWinBase& hovered = CityPlate(World::kLuoyang);
    hovered.SetHovered(true);
    // The plates in the order their prims draw: the ranges of each pass are held in one entry.
    const auto queued = [&context] {
        std::vector<const void*> order;
        for (int i = 0; i < context.RangeCount(); ++i) {
            if (const auto* run = dynamic_cast<const CPrimRangeRun*>(context.Entry(i).first)) {
                for (const SDrawListEntry& range : run->ranges) order.push_back(range.first);
            } else {
                order.push_back(context.Entry(i).first);
            }
        }
        return order;
    };
    Screen().DrawOnMapInfoWins();
    const std::vector<const void*> order = queued();
    EXPECT_LE(context.RangeCount(), 2) << "one entry for each pass of the plates";
    // A plate's first range: a city plate's own prims, the journey's flag, the plain plates' frame.
    const auto first = [](const CStrategyInfoWindow& plate) {
        if (const auto* city = dynamic_cast<const COnMapCityInfoWinBase*>(&plate)) return static_cast<const void*>(&city->platePrims);
        if (const auto* officer = dynamic_cast<const COnMapBushouInfoWinBase*>(&plate))
            return static_cast<const void*>(&officer->flag.prims);
        return static_cast<const void*>(&plate.prims.fill);
    };
    const auto at = [&order, &first](const CStrategyInfoWindow& plate) {
        return std::find(order.begin(), order.end(), first(plate)) - order.begin();
    };
    const int placed = Screen().m_ShownCityCount + Screen().m_ShownTownCount + Screen().m_ShownGateCount +
                       Screen().m_ShownGunzeiCount;
    // The city, army, town and gate plates queue several ranges each.
    EXPECT_GE(static_cast<int>(order.size()), placed + 1) << "every placed plate and the officer's";
    EXPECT_LT(at(Screen().m_BushouInfoWins[0]), static_cast<std::ptrdiff_t>(order.size()));
    for (int i = 0; i < Screen().m_ShownCityCount; ++i) {
        const COnMapCityInfoWinBase& plate = *Screen().m_ShownCityWins[static_cast<std::size_t>(i)];
        if (&plate == &hovered) continue;
        EXPECT_LT(at(plate), at(hovered)) << plate.CityId();
    }
    // Farther plates (greater depth) come first: Xinye lies lower on the screen than Xuchang.
    EXPECT_LT(at(CityPlate(World::kXinye)), at(CityPlate(World::kXuchang)));
    context.EmptyDrawList();

    Screen().m_InfoLayerOff = true;
    Screen().DrawOnMapInfoWins();
    EXPECT_EQ(context.RangeCount(), 0);
    Screen().m_SelectionOpen = true;
    Screen().DrawOnMapInfoWins();
    EXPECT_EQ(queued(), order);
    context.EmptyDrawList();
    g_Prim2DContext = saved;
}

// A city's place marks its city for the redistribution's plate button; a town's place gives its
// place index without marking, and no place gives -1.
TEST_F(MapPlatesPointingTest, ACitysPlaceMarksItsCityAndOtherPlacesMarkNothing) {
    CStrategyWinMgr& screen = Screen();
    screen.m_MarkedCity = -1;
    EXPECT_EQ(screen.MarkCityOfTarget(STargetRef::Place(GetPlaceFunc(2))), 2);
    EXPECT_EQ(screen.m_MarkedCity, 2);
    EXPECT_EQ(screen.MarkCityOfTarget(STargetRef::Place(GetPlaceFunc(Map::kFriendlyTownPlace))), Map::kFriendlyTownPlace);
    EXPECT_EQ(screen.m_MarkedCity, 2) << "a town marks nothing";
    EXPECT_EQ(screen.MarkCityOfTarget(STargetRef()), -1);
    EXPECT_EQ(screen.m_MarkedCity, 2);
    screen.m_MarkedCity = -1;
}

}  // namespace
}  // namespace zorel::test
