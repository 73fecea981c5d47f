// The map balloons: where a balloon goes on the screen, the pick of what the mouse points at over
// a small terrain with one building, one junction node and one army marker under the mouse, the
// choice of the pointed target, the balloon each target opens, and the registration of a balloon
// window's two part controls in the window layers.
#include "stage/overlay/balloon_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/data_archive.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "engine/scene/model_data.h"
#include "march/balloon_parts.h"
#include "march/battle_resolve.h"
#include "march/figures/gunzei_manager.h"
#include "march/figures/gunzei_squad.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "render/view_set.h"
#include "screens/mapinfo/journey_balloon.h"
#include "screens/mapinfo/map_balloon_windows.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/objects/building_object.h"
#include "stage/objects/model_resource.h"
#include "stage/terrain/stage_desc.h"
#include "tests/app/frame_test_support.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/map_camera.h"
#include "tests/support/march_armies.h"
#include "tests/support/road_graph_fixture.h"
#include "tests/support/test_terrain.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

// The point under the mouse: the centre of position step 100 on flat ground, and its grid point.
constexpr float kBalloonTestX = 100.5f * 7.8125f;
constexpr std::int32_t kBalloonTestGrid = 1608;
constexpr int kBalloonTestMouseX = 640;
constexpr int kBalloonTestMouseY = 360;
constexpr int kBalloonTestCity = 5;
constexpr int kBalloonTestArmy = 7;
constexpr int kBalloonTestNode = 470;
// The army's own node in the cases without the junction node.
constexpr std::uint32_t kBalloonTestArmyNode = 480;

class BalloonManagerTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ResetScreenSettings();
        ResetGameData();
        for (std::uint8_t id = 0; id < CCity::kCount; ++id) GetGameData().cities[id].id = id;
        CStage::ResetForTests();
        ResetMapScreen();
        ResetGunzeiManager();
        ResetBattleResolutions();
        ResetMapTargets();
        ResetBalloonManager();
        ResetPlayRender();
        PutMapCameraAtZoomLevel(2);
        box_.boundsMin = {-20.0f, 0.0f, -20.0f, 1.0f};
        box_.boundsMax = {20.0f, 40.0f, 20.0f, 1.0f};
        registry_ = std::make_unique<CModelResource>();
        for (int id = 0; id <= kLastStageModelId; ++id) registry_->models[static_cast<std::size_t>(id)] = &box_;
        SetModelResource(registry_.get());
        terrain_.emplace(8, 8);
        LookDownOnThePoint();
        CMouseState* mouse = GetMouseState();
        mouse->x = static_cast<float>(kBalloonTestMouseX);
        mouse->y = static_cast<float>(kBalloonTestMouseY);
        // Both display options off unless a test wants them.
        Screen().m_SystemButtonWin.switch273 = 0;
        Screen().m_SystemButtonWin.townSwitch = 0;
        Balloons().Init();
    }
    void TearDown() override {
        ResetBalloonManager();
        DestroyMouseState();
        terrain_.reset();
        SetModelResource(nullptr);
        registry_.reset();
        // The figures go before the graph their armies stand on.
        ResetGunzeiManager();
        if (figuresSetUp_) figureHeap_.DetachHeap();
        ClearRoadGraph();
        ResetMapTargets();
        ResetBattleResolutions();
        ResetMapScreen();
        CStage::ResetForTests();
        ResetPlayRender();
        ResetGameData();
        FrameFixture::TearDown();
    }

    static CBalloonManager& Balloons() { return GetBalloonManager(); }
    static CStrategyWinMgr& Screen() { return GetStrategyWinMgr(); }
    static CCmnWindow& Window(int i) { return *Balloons().windows[static_cast<std::size_t>(i)]; }
    // The balloons shown, by window index.
    static std::vector<int> Shown() {
        std::vector<int> shown;
        for (int i = 0; i < CBalloonManager::kWindows; ++i) {
            if (Window(i).IsVisible()) shown.push_back(i);
        }
        return shown;
    }

    static void LookDownOnThePoint() {
        GetMainView().SetLookAt({kBalloonTestX, 3000.0f, kBalloonTestX, 1.0f}, {kBalloonTestX, 0.0f, kBalloonTestX, 1.0f},
                                   {0.0f, 0.0f, 1.0f, 0.0f}, 0.0f, 35.0f * 0.017453292f, 200.0f, 400000.0f, 16.0f / 9.0f,
                                   1.0f);
    }

    // Building 0 of the stage at the point, shown this frame.
    static CBuildingObject& PutBuilding(int kind, std::uint16_t place = CArtificialObject::kNoPlace) {
        CBuildingObject& b = GetStage().buildingObjects.pool[0];
        b.flags = CArtificialObject::kInUse | CArtificialObject::kVisible;
        b.kind = static_cast<std::uint8_t>(kind);
        b.gridX = 100;
        b.gridZ = 100;
        b.height = 0.0f;
        b.placeIndex = place;
        b.Place();
        return b;
    }
    // The junction node at the point (info byte 1), with a second one far off and a road point
    // between them.
    static void PutNode() {
        ASSERT_TRUE(LoadRoadGraph("target 470 " + std::to_string(kBalloonTestGrid) + " " +
                                  std::to_string(kBalloonTestGrid) + " kind=1\ntarget 471 60000 60000 kind=1\n"
                                  "point m 30000 30000\nroad 470 m 471\n"));
    }
    // Army 7 in use, its figures under the mouse and its on-map window shown.
    CGunzeiFunc* PutArmy(std::uint8_t mode = 0) {
        CGunzeiFunc* army = PutFiguresAt(kBalloonTestArmy, kBalloonTestMouseX, kBalloonTestMouseY);
        GetGameData().gunzeis[kBalloonTestArmy].mode = mode;
        Screen().m_GunzeiInfoWins[kBalloonTestArmy].visible = true;
        return army;
    }
    // The army led by an officer of its own stands at the junction node; its formation is shown
    // by the figure manager's visibility pass with the main view, and its soldiers are moved onto
    // the ground point under the pixel, where the manager's pick finds them.
    CGunzeiFunc* PutFiguresAt(int index, int px, int py) {
        if (!figuresSetUp_) {
            EXPECT_TRUE(figureHeap_.InitHeap(figureBlock_.data(), figureBlock_.size(), 4, 4, 16));
            EXPECT_TRUE(GetGunzeiManager().Init(&figureHeap_));
            figuresSetUp_ = true;
        }
        // Without the junction node the army stands on a node of its own off the point.
        std::uint32_t node = kBalloonTestNode;
        if (GetNode(kBalloonTestNode) == nullptr) {
            node = kBalloonTestArmyNode;
            if (GetNode(node) == nullptr) {
                EXPECT_TRUE(LoadRoadGraph("target 480 " + std::to_string(kBalloonTestGrid + 2400) + " " +
                                          std::to_string(kBalloonTestGrid) +
                                          " kind=1\ntarget 481 60000 60000 kind=1\npoint m 30000 30000\nroad 480 m 481\n"));
            }
        }
        const auto officer = static_cast<std::uint16_t>(200 + index);
        (void)FormMarchArmy(static_cast<std::uint16_t>(index), officer, officer, 0);
        CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(index));
        army->flags |= gunzei_flag::kActive;
        const std::int32_t x = node == kBalloonTestNode ? kBalloonTestGrid : kBalloonTestGrid + 2400;
        army->PlaceAt({x, kBalloonTestGrid}, {32768, 0}, GetNode(node), nullptr);
        if (army->figure == nullptr) army->figure = GetGunzeiManager().AcquireFormation(army);
        GetGunzeiManager().UpdateVisibility(&GetMainView());
        EXPECT_TRUE(IsFormationShown(army->figure));
        vhgl::S_VECTOR4 from{};
        vhgl::S_VECTOR4 along{};
        ScreenToWorldRay(&from, &along, GetMainView(), SScreenPoint{px, py});
        const float ground = GetTerrainHeightAt(kBalloonTestX, kBalloonTestX);
        const float t = along.y != 0.0f ? (ground - from.y) / along.y : 0.0f;
        const SIntVector point{static_cast<std::int32_t>((from.x + along.x * t) / kGridUnit),
                               static_cast<std::int32_t>((from.z + along.z * t) / kGridUnit)};
        const SFormationSlot* slot = army->figure != nullptr ? GetFormationSlot(army->figure) : nullptr;
        EXPECT_NE(slot, nullptr) << "the formation has squads";
        for (CGunzeiSquad* squad = slot != nullptr ? slot->head : nullptr; squad != nullptr; squad = squad->next) {
            for (CGunzeiSoldier* soldier = squad->FirstSoldier(); soldier != nullptr; soldier = soldier->next) {
                soldier->position = soldier->previousPosition = soldier->displayPosition = point;
            }
        }
        return army;
    }
    // No army under any point: the figures go.
    static void TakeFiguresAway() { GetGunzeiManager().Release(); }
    // The mouse stays over the point: opening a main information window reads the input again.
    static void Repick() {
        CMouseState* mouse = GetMouseState();
        mouse->x = static_cast<float>(kBalloonTestMouseX);
        mouse->y = static_cast<float>(kBalloonTestMouseY);
        Balloons().repick = 1;
        Balloons().Update();
    }

    vhgl::CModelData box_;
    std::unique_ptr<CModelResource> registry_;
    std::optional<TestTerrain> terrain_;
    std::vector<std::uint8_t> figureBlock_ = std::vector<std::uint8_t>(24u << 20);
    vhgl::CMemoryAllocator figureHeap_;
    bool figuresSetUp_ = false;
};

// On a 1280 x 720 screen the free area runs from y 110 to 564; the event log's right edge is x 231
// from y 520 down.
TEST_F(BalloonManagerTest, ABalloonStaysInTheFreeAreaAndOffTheOverlayWindow) {
    struct Case {
        const char* what;
        SBalloonPoint point, size;
        SViewRect overlay;
        bool infoWindow;
        SBalloonPoint expected;
    };
    const Case cases[] = {
        {"above the point, centred", {640, 400}, {100, 40}, {}, false, {590, 330}},
        {"past the top it flips 30 below the point", {640, 150}, {100, 40}, {}, false, {590, 180}},
        {"its top on the bound stays above", {640, 180}, {100, 40}, {}, false, {590, 110}},
        {"a pixel above the bound flips", {640, 179}, {100, 40}, {}, false, {590, 209}},
        {"flipped and past the bottom: up, and three quarters of its width right", {640, 150}, {100, 450}, {}, false,
         {665, 114}},
        {"that shift past the right edge goes back by one and a half widths", {1200, 150}, {100, 450}, {}, false,
         {1075, 114}},
        {"kept inside the right edge", {1260, 400}, {100, 40}, {}, false, {1180, 330}},
        {"a main information window moves the right edge", {1260, 400}, {100, 40}, {}, true, {978, 330}},
        {"right of the event log when it reaches down beside it", {240, 500}, {100, 40}, {}, false, {231, 430}},
        {"left of the overlay window", {640, 400}, {100, 40}, {500, 300, 200, 100}, false, {400, 330}},
        {"right of it when the left has no room", {150, 400}, {100, 40}, {50, 300, 200, 100}, false, {250, 330}},
        {"below it when neither side has room", {640, 400}, {100, 40}, {50, 300, 1200, 100}, false, {50, 400}},
    };
    for (const Case& c : cases) {
        Screen().overlayRect = c.overlay;
        Screen().m_CityInfoWin.SetVisible(c.infoWindow);
        const SBalloonPoint at = PlaceBalloonNearPoint(c.point, c.size);
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

TEST_F(BalloonManagerTest, AnArmyBalloonStandsRightOfItsAnchorAndBelowItNearTheTop) {
    struct Case {
        const char* what;
        SBalloonPoint point;
        SBalloonPoint expected;
    };
    const Case cases[] = {
        {"at the anchor", {675, 350}, {675, 350}},
        {"above the top: under the anchor", {675, 60}, {675, 149}},
        {"past the right edge: left of the anchor", {1200, 350}, {992, 350}},
        {"past the bottom", {675, 540}, {675, 524}},
    };
    for (const Case& c : cases) {
        const SBalloonPoint at = PlaceArmyBalloon(c.point, {160, 40});
        EXPECT_EQ(at.x, c.expected.x) << c.what;
        EXPECT_EQ(at.y, c.expected.y) << c.what;
    }
}

TEST_F(BalloonManagerTest, InitSetsTheWindowsUpHiddenOnTheirLayerAndClearTakesThemOff) {
    const std::vector<CCmnControl*>& layer = GetWindowLayers().Layer(kMapBalloonLayer);
    for (int i = 0; i < CBalloonManager::kWindows; ++i) {
        EXPECT_FALSE(Window(i).IsVisible()) << i;
        EXPECT_NE(std::find(layer.begin(), layer.end(), &Window(i)), layer.end()) << i;
    }
    const CCmnWindow& region = Window(CBalloonManager::kRegionBalloon);
    EXPECT_EQ(region.GetId(), 306);
    EXPECT_EQ(region.width, 66);
    EXPECT_EQ(region.height, 36);

    const std::size_t listed = layer.size();
    Balloons().Clear();
    EXPECT_TRUE(GetWindowLayers().Layer(kMapBalloonLayer).empty());
    Balloons().Init();
    EXPECT_EQ(GetWindowLayers().Layer(kMapBalloonLayer).size(), listed);
    ResetBalloonManager();
    EXPECT_TRUE(GetWindowLayers().Layer(kMapBalloonLayer).empty()) << "the manager's end leaves no window listed";
}

TEST_F(BalloonManagerTest, TheArmyComesBeforeThePlaceAndThePlaceBeforeTheNode) {
    PutBuilding(1, kBalloonTestCity);
    Screen().m_CityInfoWins[kBalloonTestCity].visible = true;
    PutNode();
    CGunzeiFunc* army = PutArmy();

    Repick();
    EXPECT_EQ(Balloons().current, STargetRef::Army(army));
    EXPECT_EQ(Shown(), (std::vector<int>{CBalloonManager::kArmyBalloon}));
    EXPECT_EQ(Balloons().placeCandidate, STargetRef::Place(GetPlaceFunc(kBalloonTestCity)));
    EXPECT_EQ(Balloons().nodeCandidate.Kind(), TargetKind::GraphNode);

    TakeFiguresAway();
    Repick();
    EXPECT_EQ(Balloons().current, STargetRef::Place(GetPlaceFunc(kBalloonTestCity)));
    EXPECT_EQ(Shown(), (std::vector<int>{CBalloonManager::kCityBalloon}));

    Screen().m_CityInfoWins[kBalloonTestCity].selectionLock = 1;
    Repick();
    EXPECT_EQ(Balloons().current, STargetRef::Node(GetNode(kBalloonTestNode)));
    EXPECT_EQ(Shown(), (std::vector<int>{CBalloonManager::kRegionBalloon}));

    // While a map-target selection runs the node is taken only in modes 0, 9 and 11.
    Screen().m_SystemButtonWin.forcedDisplay = 1;
    Screen().m_ScreenMode = 5;
    Repick();
    EXPECT_TRUE(Balloons().current.IsNone());
    EXPECT_TRUE(Shown().empty());
    Screen().m_ScreenMode = 9;
    Repick();
    EXPECT_EQ(Balloons().current.Kind(), TargetKind::GraphNode);
}

TEST_F(BalloonManagerTest, AFailedTerrainPickClearsCurrentAndStillPicksTheArmyAtMinusOne) {
    terrain_.reset();
    PutArmy();
    // The figures at (-1, -1) are another army's.
    (void)PutFiguresAt(8, -1, -1);
    GetGameData().gunzeis[8].mode = 0;
    Screen().m_GunzeiInfoWins[8].visible = true;
    const STargetRef place = STargetRef::Place(GetPlaceFunc(kBalloonTestCity));
    Balloons().placeCandidate = place;
    Balloons().current = place;

    Repick();
    EXPECT_EQ(Balloons().armyCandidate, STargetRef::Army(GetGunzeiFunc(8)));
    EXPECT_EQ(Balloons().current, STargetRef::Army(GetGunzeiFunc(8)));
    EXPECT_EQ(Balloons().placeCandidate, place) << "the place candidate is left as it was";

    // Without an army there the place candidate left over becomes current.
    TakeFiguresAway();
    Repick();
    EXPECT_TRUE(Balloons().armyCandidate.IsNone());
    EXPECT_EQ(Balloons().current, place);
}

TEST_F(BalloonManagerTest, InModeEightOnlyShowForChoosesTheBalloon) {
    PutBuilding(1, kBalloonTestCity);
    Screen().m_CityInfoWins[kBalloonTestCity].visible = true;
    Screen().m_ScreenMode = 8;
    Repick();
    EXPECT_TRUE(Balloons().current.IsNone()) << "a re-pick leaves current none";
    EXPECT_TRUE(Shown().empty());

    const STargetRef city = STargetRef::Place(GetPlaceFunc(2));
    Balloons().ShowFor(city);
    EXPECT_EQ(Balloons().current, city);
    for (int update = 0; update < 3; ++update) {
        Balloons().Update();
        EXPECT_EQ(Balloons().current, city) << update;
        EXPECT_EQ(Shown(), (std::vector<int>{CBalloonManager::kCityBalloon})) << update;
    }
}

TEST_F(BalloonManagerTest, ShowForAForceKeepsCurrentAndShowsItsBalloonAgain) {
    const STargetRef city = STargetRef::Place(GetPlaceFunc(2));
    Balloons().ShowFor(city);
    Window(CBalloonManager::kCityBalloon).Close();
    Balloons().ShowFor(STargetRef::Force(3));
    EXPECT_EQ(Balloons().current, city);
    EXPECT_EQ(Shown(), (std::vector<int>{CBalloonManager::kCityBalloon}));
    EXPECT_EQ(Screen().m_CityInfoWin.city, 2);
    EXPECT_TRUE(Screen().m_CityInfoWin.IsVisible());
    EXPECT_EQ(Screen().mainInfoOpened, 1);
}

// The council balloon's proposal flag follows the screen mode at every opening: set in the
// council's second mode, cleared in its first, so that a later opening reads the city's own
// objective again.
TEST_F(BalloonManagerTest, TheCouncilBalloonsProposalFlagIsSetOnlyInTheSecondMode) {
    const int city = 3;
    const auto& council = static_cast<const CBalloonHyoujouInfoWinBase&>(
        static_cast<const CCouncilBalloonWin&>(Window(CBalloonManager::kCouncilBalloon)));
    for (const auto& [mode, flag] : {std::pair{28, 1}, std::pair{27, 0}, std::pair{28, 1}, std::pair{27, 0}}) {
        Screen().m_ScreenMode = mode;
        Balloons().ShowFor(STargetRef::Place(GetPlaceFunc(city)));
        EXPECT_EQ(Shown(), (std::vector<int>{CBalloonManager::kCouncilBalloon})) << mode;
        EXPECT_EQ(council.councilFlag, flag) << mode;
    }
}

TEST_F(BalloonManagerTest, AnAppointmentCityWithoutEntriesOpensNoBalloonButAsksForItsArcs) {
    CGame& game = GetGameData();
    const int city = 3;
    game.cities[city].gundanId = 0;
    game.gundans[0].forceId = 2;
    game.forces[2].id = 2;
    // Town 10 of the city: the second display option draws an arc to it below zoom level 4.
    game.towns[10].townCode = 1;
    game.towns[10].cityId = city;
    ASSERT_TRUE(game.townList.Add(10));
    Screen().m_SystemButtonWin.townSwitch = 1;
    Screen().m_SystemButtonWin.townUsable = 1;
    Screen().m_ScreenMode = 1;
    Screen().appointmentEntries = {{400, 7}};

    Balloons().ShowFor(STargetRef::Place(GetPlaceFunc(city)));
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(Balloons().arcRequests, 1u);

    Screen().appointmentEntries.push_back({401, city});
    Balloons().ShowFor(STargetRef::Place(GetPlaceFunc(city)));
    EXPECT_EQ(Shown(), (std::vector<int>{CBalloonManager::kAppointmentBalloon}));
    const auto& appointment = static_cast<const CBalloonNinmenInfoWinBase&>(
        static_cast<const CAppointmentBalloonWin&>(Window(CBalloonManager::kAppointmentBalloon)));
    EXPECT_EQ(appointment.officers, (std::vector<int>{401}));
    EXPECT_EQ(appointment.ref.cityId, city);
    EXPECT_FALSE(Screen().m_CityInfoWin.IsVisible()) << "the appointment balloon leaves the main window alone";
}

TEST_F(BalloonManagerTest, TheBuildingsHitRadiusWidensWithTheZoomAndLevelSixKeepsTheLast) {
    PutBuilding(88);
    // Off the centre of a box of half width 20: 80 is inside from a factor of 4 on, 88 only at
    // the last factor (4.5, reaching 90), 92 beyond every factor.
    struct Case {
        float offset;
        int level;
        bool hit;
    };
    // Each level's reach is its factor times 20: 30, 40, 50, 60, 60, 90.
    const Case cases[] = {{25.0f, 0, true},   {35.0f, 0, false}, {35.0f, 1, true},  {45.0f, 1, false},
                          {45.0f, 2, true},   {55.0f, 2, false}, {55.0f, 3, true},  {65.0f, 3, false},
                          {55.0f, 4, true},   {65.0f, 4, false},
                          {80.0f, 0, false}, {80.0f, 3, false}, {80.0f, 4, false}, {80.0f, 5, true},
                          {80.0f, 6, true},  {88.0f, 4, false}, {88.0f, 5, true},  {88.0f, 6, true},
                          {92.0f, 5, false}, {92.0f, 6, false}};
    for (const Case& c : cases) {
        PutMapCameraAtZoomLevel(c.level);
        const vhgl::S_VECTOR4 point{kBalloonTestX + c.offset, 10.0f, kBalloonTestX, 1.0f};
        EXPECT_EQ(FindStageObjectAtPoint(point) != nullptr, c.hit) << "level " << c.level << " at " << c.offset;
    }
}

TEST_F(BalloonManagerTest, BuildingKindsNameTheirTextsAndThePlaceBuildingsGoUnpickedFarOut) {
    struct Case {
        int kind;
        int level;
        bool picked;
        int message;  // -1: no balloon
    };
    const Case cases[] = {
        {88, 2, true, 1460},  {93, 2, true, 1465},  {119, 2, true, 1477}, {124, 2, true, 1472}, {88, 5, true, 1460},
        {123, 2, true, -1},   {123, 5, true, -1},   {0, 2, true, -1},     {80, 3, true, -1},    {0, 4, false, -1},
        {78, 4, false, -1},   {87, 6, false, -1},
    };
    for (const Case& c : cases) {
        PutBuilding(c.kind);
        PutMapCameraAtZoomLevel(c.level);
        Repick();
        EXPECT_EQ(Balloons().objectUnderPoint != nullptr, c.picked) << c.kind << " at level " << c.level;
        const auto& region = static_cast<const CBalloonChiikiInfoWin&>(Window(CBalloonManager::kRegionBalloon));
        EXPECT_EQ(region.IsVisible(), c.message >= 0) << c.kind << " at level " << c.level;
        if (c.message >= 0) {
            EXPECT_EQ(region.message, c.message) << c.kind;
            EXPECT_EQ(region.node, -1) << c.kind;
        }
    }
}

TEST_F(BalloonManagerTest, TheArmyBalloonOpensTheMainArmyWindowAndAMarchingOfficerHisOwnBalloon) {
    CGunzeiFunc* army = PutArmy();
    Repick();
    const CCmnWindow& balloon = Window(CBalloonManager::kArmyBalloon);
    ASSERT_TRUE(balloon.IsVisible());
    // Anchored 35 right of the mouse and its height plus 10 above it.
    EXPECT_EQ(balloon.x, kBalloonTestMouseX + 35);
    EXPECT_EQ(balloon.y, kBalloonTestMouseY - 10 - balloon.height);
    const auto& base = static_cast<const CBalloonGunzeiInfoWinBase&>(static_cast<const CArmyBalloonWin&>(balloon));
    EXPECT_EQ(base.ref.armyId, kBalloonTestArmy);
    EXPECT_EQ(base.ref.record, army->GetRecord());
    EXPECT_TRUE(Screen().m_GunzeiInfoWin.IsVisible());
    EXPECT_EQ(Screen().m_GunzeiInfoWin.ref.armyId, kBalloonTestArmy);
    EXPECT_EQ(Screen().armyInfoOpened, 1);
    EXPECT_EQ(Screen().mainInfoOpened, 1);

    // A marching officer shows his own balloon, and only while no army move is being chosen. A
    // travelling party is found under the mouse by its mount's figure, which these cases do not
    // draw: the balloon is asked for it directly.
    ResetMapScreen();
    Screen().m_SystemButtonWin.switch273 = 0;
    GetGameData().gunzeis[kBalloonTestArmy].mode = 1;
    Balloons().ShowFor(STargetRef::Army(army));
    EXPECT_EQ(Shown(), (std::vector<int>{CBalloonManager::kOfficerBalloon}));
    EXPECT_FALSE(Screen().m_GunzeiInfoWin.IsVisible());
    Screen().armyMove = 1;
    Balloons().armyCandidate.Clear();
    Repick();
    EXPECT_TRUE(Shown().empty());

    // In the diplomacy modes no army balloon opens.
    Screen().armyMove = 0;
    Screen().m_ScreenMode = 16;
    Balloons().ShowFor(STargetRef::Army(army));
    EXPECT_EQ(Balloons().current, STargetRef::Army(army));
    EXPECT_TRUE(Shown().empty());
}

// The screen's placement request moves the shown officer balloon beside the pointer once, at
// its next update; a hidden balloon leaves the request for later.
TEST_F(BalloonManagerTest, ThePlacementRequestMovesTheOfficerBalloonBesideThePointerOnce) {
    CGunzeiFunc* army = PutArmy();
    GetGameData().gunzeis[kBalloonTestArmy].mode = 1;
    g_StrategyScreen = &Screen();
    CCmnWindow& balloon = Window(CBalloonManager::kOfficerBalloon);
    Balloons().ShowFor(STargetRef::Army(army));
    ASSERT_TRUE(balloon.IsVisible());
    const SViewPoint opened{balloon.x, balloon.y};
    CMouseState* mouse = GetMouseState();
    mouse->x = 400.0f;
    mouse->y = 500.0f;
    balloon.Update();
    EXPECT_EQ((std::vector<int>{balloon.x, balloon.y}), (std::vector<int>{opened.x, opened.y})) << "no request";
    Screen().m_BalloonPlacementRequest = true;
    balloon.Update();
    EXPECT_FALSE(Screen().m_BalloonPlacementRequest);
    EXPECT_EQ((std::vector<int>{balloon.x, balloon.y}), (std::vector<int>{400 + 35, 500 - 84 - 10}));
    const SViewPoint fitted = PlaceJourneyBalloonAtPointer({1250, 500}, {158, 84});
    EXPECT_LT(fitted.x + 158, 1280) << "fitted into the free map area";
    mouse->x = 600.0f;
    balloon.Update();
    EXPECT_EQ(balloon.x, 435) << "the request was used up";
    balloon.SetVisible(false);
    Screen().m_BalloonPlacementRequest = true;
    balloon.Update();
    EXPECT_TRUE(Screen().m_BalloonPlacementRequest) << "kept while the balloon is hidden";
    EXPECT_EQ(balloon.x, 435);
    g_StrategyScreen = nullptr;
}

TEST_F(BalloonManagerTest, SwitchingTheBalloonsOffClearsTheTargetsAndHidesEveryBalloon) {
    PutBuilding(88, kBalloonTestCity);
    Screen().m_CityInfoWins[kBalloonTestCity].visible = true;
    PutNode();
    PutArmy();
    Repick();
    ASSERT_FALSE(Shown().empty());

    Balloons().SetEnabled(false);
    EXPECT_TRUE(Balloons().current.IsNone());
    EXPECT_TRUE(Balloons().placeCandidate.IsNone());
    EXPECT_TRUE(Balloons().armyCandidate.IsNone());
    EXPECT_TRUE(Balloons().nodeCandidate.IsNone());
    EXPECT_EQ(Balloons().objectUnderPoint, nullptr);
    EXPECT_TRUE(Shown().empty());
    Repick();
    EXPECT_TRUE(Balloons().current.IsNone()) << "switched off, the update picks nothing";
    EXPECT_EQ(Balloons().repick, 1);

    Balloons().SetEnabled(true);
    Repick();
    EXPECT_EQ(Balloons().current.Kind(), TargetKind::Army);
}

// A map screen torn down (the game left for the title, or for a battle) forgets what the pointer
// found on it: the next one's plates are not lit for a place of the last.
TEST_F(BalloonManagerTest, ClearingTheMapScreenForgetsThePointedTargetUntilTheNextPick) {
    PutBuilding(88, kBalloonTestCity);
    Screen().m_CityInfoWins[kBalloonTestCity].visible = true;
    PutNode();
    PutArmy();
    Repick();
    ASSERT_FALSE(Balloons().current.IsNone());

    Balloons().Clear();
    Balloons().Init();
    EXPECT_FALSE(Balloons().HasPending());
    EXPECT_TRUE(Balloons().placeCandidate.IsNone());
    EXPECT_TRUE(Balloons().armyCandidate.IsNone());
    EXPECT_TRUE(Balloons().nodeCandidate.IsNone());
    EXPECT_EQ(Balloons().objectUnderPoint, nullptr);
    EXPECT_EQ(Balloons().repick, 1) << "the next update picks again";
    Balloons().Update();
    EXPECT_EQ(Balloons().current.Kind(), TargetKind::Army) << "the pointer's target found again";
}

TEST_F(BalloonManagerTest, TheTwoPartsJoinTheWindowsLayerAroundItsOpenStep) {
    CCmnWindow window;
    window.layer = 4;
    CAnimeWindowState parts;
    parts.setTransform.kind = CCmnSetVSTrans2D::kOpen;
    parts.resetTransform.prim.alpha = 0.5f;
    parts.setTransform.layer = 9;
    AttachBalloonParts(window, parts, [&window] { GetWindowLayers().AddView(&window); });
    EXPECT_EQ(GetWindowLayers().Layer(4),
              (std::vector<CCmnControl*>{&parts.setTransform, &window, &parts.resetTransform}));
    EXPECT_EQ(parts.setTransform.parent, &window);
    EXPECT_EQ(parts.resetTransform.parent, &window);
    EXPECT_EQ(parts.setTransform.kind, CCmnSetVSTrans2D::kNone);
    EXPECT_EQ(parts.resetTransform.prim.alpha, 1.0f);
    EXPECT_EQ(&GetWindowLayers(), &GetDefaultFrame().layers) << "no frame is current: the default set";
    GetWindowLayers().Clear();

    // A window beyond the layers leaves each part on its own layer; a current frame takes them.
    CPlainFrame frame;
    ASSERT_EQ(PushFrame(&frame), 0);
    CCmnWindow outside;
    outside.layer = kWindowLayerCount;
    CAnimeWindowState others;
    others.setTransform.layer = 6;
    others.resetTransform.layer = 7;
    AttachBalloonParts(outside, others);
    EXPECT_EQ(frame.layers.Layer(6), (std::vector<CCmnControl*>{&others.setTransform}));
    EXPECT_EQ(frame.layers.Layer(7), (std::vector<CCmnControl*>{&others.resetTransform}));
    EXPECT_TRUE(GetDefaultFrame().layers.Layer(6).empty());
    frame.layers.Clear();
    PopFrame(&frame);
}

class BalloonDemoTextsTest : public ArchiveFixture {
protected:
    void TearDown() override {
        ReleaseMessageSet();
        ReleaseTextTables();
        ArchiveFixture::TearDown();
    }
};

TEST_F(BalloonDemoTextsTest, TheDemoNamesEveryBuildingThatOpensATextBalloon) {
    std::string error;
    ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
    ASSERT_TRUE(InitDataArchive());
    ASSERT_TRUE(LoadTextTables());
    ASSERT_TRUE(LoadMessageSet());
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    for (int kind = 0; kind < 256; ++kind) {
        const int id = CBalloonManager::ObjectBalloonMessage(kind);
        if (id < 0) continue;
        EXPECT_TRUE(messages.HasMessage(static_cast<std::uint32_t>(id))) << kind;
        EXPECT_NE(std::string(messages.GetText(static_cast<std::uint32_t>(id))), "") << kind;
    }
}

}  // namespace
}  // namespace zorel::test
