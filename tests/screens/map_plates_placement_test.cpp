// Where the map screen puts its plates each frame on the map fixture: the plates of places and
// armies by zoom level, the stacks of friendly army plates, the town and gate plates left out far
// off, and the city labels pushed apart over the whole map but kept off the header and the
// bottom windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "rules/bushou_getters.h"
#include "rules/force_names.h"
#include "render/view.h"
#include "render/view_set.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/overlay/balloon_manager.h"
#include "tests/screens/map_fixture.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/text_label.h"

namespace zorel::test {
namespace {

class MapPlatesPlacementTest : public MapScreenFixture {
protected:
    // Where an army's plate is anchored: its point raised by the height of the zoom level.
    static vhgl::S_VECTOR4 ArmyPoint(int army, float raise) { return ProjectedArmy(army, raise); }
    static float ArmyRaise(int zoom) { return zoom == 0 ? 120.0f : 300.0f; }
    static const COnMapGunzeiInfoWinBase& ArmyPlate(int army) {
        return Screen().m_GunzeiInfoWins[static_cast<std::size_t>(army)];
    }
    static bool IsShownCity(int city) {
        const CStrategyWinMgr& s = Screen();
        return std::any_of(s.m_ShownCityWins.begin(), s.m_ShownCityWins.begin() + s.m_ShownCityCount,
                           [city](const COnMapCityInfoWinBase* p) { return p->CityId() == city; });
    }
    static bool IsShownTown(int town) {
        const CStrategyWinMgr& s = Screen();
        return std::any_of(s.m_ShownTownWins.begin(), s.m_ShownTownWins.begin() + s.m_ShownTownCount,
                           [town](const COnMapTownInfoWinBase* p) { return p->TownId() == town; });
    }
    // Moves every army but the given ones far off to the screen's corner, apart from each other.
    static void MoveOthersAway(std::initializer_list<int> keep) {
        for (int a = 0; a < Map::kArmyCount; ++a) {
            if (std::find(keep.begin(), keep.end(), a) != keep.end()) continue;
            MoveArmyTo(a, {20.0f + 60.0f * static_cast<float>(a), 700.0f});
        }
    }
};

// Each kind of plate at each zoom level: a city's plate over its city, its label at 4 and its
// compact label at 5; the town and gate plates 70 above their point; an army's plate 49 above
// its raised point, and at 4 and 5 a label beside it.
TEST_F(MapPlatesPlacementTest, PlatesStandOverTheirPlacesAndArmiesByZoomLevel) {
    const int city = World::kXuchang;
    const vhgl::S_VECTOR4 c = ProjectedPlace(city);
    const vhgl::S_VECTOR4 t = ProjectedPlace(Map::kFriendlyTownPlace);
    const vhgl::S_VECTOR4 g = ProjectedPlace(Map::kGatePlace);
    const struct {
        int zoom;
        float cityDx;
        float cityDy;
    } cases[] = {{0, -100, -70}, {1, -100, -70}, {2, -100, -70}, {3, -100, -70}, {4, -14, -28}, {5, -10, -26}};
    for (const auto& k : cases) {
        SetZoom(k.zoom);
        Screen().UpdateOnMapInfoWins();
        const COnMapCityInfoWinBase& plate = Screen().m_CityInfoWins[city];
        ASSERT_TRUE(IsShownCity(city)) << k.zoom;
        EXPECT_EQ(plate.x, static_cast<int>(c.x + k.cityDx)) << k.zoom;
        EXPECT_EQ(plate.y, static_cast<int>(c.y + k.cityDy)) << k.zoom;
        EXPECT_TRUE(plate.IsVisible()) << k.zoom;
        EXPECT_EQ(Screen().m_ShownCityCount, Map::kCityCount) << k.zoom;
        if (k.zoom < 4) {
            const COnMapTownInfoWinBase& town = Screen().m_TownInfoWins[Map::kFriendlyTown];
            EXPECT_EQ(town.x, static_cast<int>(t.x)) << k.zoom;
            EXPECT_EQ(town.y, static_cast<int>(t.y - 70.0f)) << k.zoom;
            const COnMapGateInfoWinBase& gate = Screen().m_GateInfoWins[Map::kGate];
            EXPECT_EQ(gate.x, static_cast<int>(g.x)) << k.zoom;
            EXPECT_EQ(gate.y, static_cast<int>(g.y - 70.0f)) << k.zoom;
        }
        const vhgl::S_VECTOR4 a = ArmyPoint(Map::kHostileArmyB, ArmyRaise(k.zoom));
        const COnMapGunzeiInfoWinBase& army = ArmyPlate(Map::kHostileArmyB);
        EXPECT_TRUE(army.IsVisible()) << k.zoom;
        if (k.zoom < 4) {
            EXPECT_EQ(army.x, static_cast<int>(a.x)) << k.zoom;
            EXPECT_EQ(army.y, static_cast<int>(a.y - 49.0f)) << k.zoom;
        } else {
            EXPECT_EQ(army.x, static_cast<int>(a.x - 10.0f)) << k.zoom;
            EXPECT_EQ(army.y, static_cast<int>(a.y - 10.0f)) << k.zoom;
        }
        EXPECT_FLOAT_EQ(army.depthKey, a.z) << k.zoom;
    }
}

// Town and gate plates go at zoom levels 4 and 5: at 4 the town plate is placed but hidden and no
// gate plate is placed, at 5 neither is. A town of a force other than the player's shows only with
// the town display on.
TEST_F(MapPlatesPlacementTest, TownAndGatePlatesAreHiddenAtZoomLevelsFourAndFive) {
    Screen().m_SystemButtonWin.townSwitch = 1;
    Screen().m_SystemButtonWin.townUsable = 1;
    const struct {
        int zoom;
        bool townPlaced;
        bool townShown;
        bool gatePlaced;
    } cases[] = {{0, true, true, true}, {2, true, true, true}, {3, true, true, true},
                 {4, true, false, false}, {5, false, false, false}};
    for (const auto& k : cases) {
        SetZoom(k.zoom);
        Screen().m_TownInfoWins[Map::kFriendlyTown].SetVisible(false);
        Screen().UpdateOnMapInfoWins();
        EXPECT_EQ(IsShownTown(Map::kFriendlyTown), k.townPlaced) << k.zoom;
        EXPECT_EQ(IsShownTown(Map::kHostileTown), k.townPlaced) << k.zoom;
        EXPECT_EQ(Screen().m_TownInfoWins[Map::kFriendlyTown].IsVisible(), k.townShown) << k.zoom;
        EXPECT_EQ(Screen().m_ShownGateCount, k.gatePlaced ? 1 : 0) << k.zoom;
    }
    // With the town display off only the town the player's force has a share in is placed, and
    // it stays hidden.
    Screen().m_SystemButtonWin.townSwitch = 0;
    SetZoom(2);
    Screen().UpdateOnMapInfoWins();
    EXPECT_TRUE(IsShownTown(Map::kFriendlyTown));
    EXPECT_FALSE(IsShownTown(Map::kHostileTown));
    EXPECT_FALSE(Screen().m_TownInfoWins[Map::kFriendlyTown].IsVisible());
    // City-pick modes place neither towns nor gates.
    Screen().m_ScreenMode = 17;
    Screen().UpdateOnMapInfoWins();
    EXPECT_EQ(Screen().m_ShownTownCount, 0);
    EXPECT_EQ(Screen().m_ShownGateCount, 0);
}

// Two armies a few pixels apart: the later one's plate stands 48 pixels right of the earlier one
// when they may stack (one force, allied forces, a force without a ruler), and on its own
// place 49 above its figure when they are enemies.
TEST_F(MapPlatesPlacementTest, FriendlyArmyPlatesStackFortyEightApartHostileOnesDoNot) {
    const struct {
        const char* name;
        int other;
        void (*prepare)(TestWorld&);
        bool stacks;
    } cases[] = {
        {"one force", Map::kFriendlyArmyB, [](TestWorld&) {}, true},
        {"enemies", Map::kHostileArmyA, [](TestWorld&) {}, false},
        {"allies", Map::kHostileArmyA, [](TestWorld& w) { w.SetAgreement(World::kWei, World::kShu, 3, 0); }, true},
        {"a force without a ruler", Map::kHostileArmyA,
         [](TestWorld& w) { w.Force(World::kShu).rulerId = 0xFFFF; }, true},
    };
    SetZoom(2);
    for (const auto& c : cases) {
        c.prepare(world);
        MoveOthersAway({Map::kFriendlyArmyA, c.other});
        MoveArmyTo(Map::kFriendlyArmyA, {600.0f, 300.0f});
        MoveArmyTo(c.other, {610.0f, 300.0f});
        Screen().UpdateOnMapInfoWins();
        const vhgl::S_VECTOR4 a = ArmyPoint(Map::kFriendlyArmyA, 300.0f);
        const vhgl::S_VECTOR4 b = ArmyPoint(c.other, 300.0f);
        EXPECT_EQ(ArmyPlate(Map::kFriendlyArmyA).x, static_cast<int>(a.x)) << c.name;
        EXPECT_EQ(ArmyPlate(Map::kFriendlyArmyA).y, static_cast<int>(a.y - 49.0f)) << c.name;
        if (c.stacks) {
            EXPECT_EQ(ArmyPlate(c.other).x, static_cast<int>(a.x + 48.0f)) << c.name;
            EXPECT_EQ(ArmyPlate(c.other).y, static_cast<int>(a.y - 49.0f)) << c.name;
        } else {
            EXPECT_EQ(ArmyPlate(c.other).x, static_cast<int>(b.x)) << c.name;
            EXPECT_EQ(ArmyPlate(c.other).y, static_cast<int>(b.y - 49.0f)) << c.name;
        }
        world.SetAgreement(World::kWei, World::kShu, 0, 0);
        world.Force(World::kShu).rulerId = static_cast<std::uint16_t>(World::kLiu);
    }
}

// A crowd of armies of two hostile forces, a few pixels to a few stack steps apart across a
// stretch of the screen: every plate stands where the stacking rule puts it, taking the earlier
// plates (up the screen's diagonal) in their order, however far the stack walks from its figure.
TEST_F(MapPlatesPlacementTest, ACrowdOfArmiesStacksAsTheRuleSays) {
    constexpr int kCrowd = 30;
    std::vector<int> armies = {Map::kFriendlyArmyA, Map::kFriendlyArmyB, Map::kFriendlyArmyC, Map::kHostileArmyA,
                               Map::kHostileArmyB};
    for (int a = Map::kArmyCount; static_cast<int>(armies.size()) < kCrowd; ++a) {
        const int force = a % 3 == 0 ? Map::kHostileForce : Map::kFriendlyForce;
        ASSERT_NE(AddArmyAt(a, force, {0.0f, 0.0f}), nullptr) << a;
        armies.push_back(a);
    }
    MoveOthersAway({Map::kFriendlyArmyA, Map::kFriendlyArmyB, Map::kFriendlyArmyC, Map::kHostileArmyA,
                    Map::kHostileArmyB});
    for (int i = 0; i < kCrowd; ++i) {
        // Rows 37 apart, columns 29 apart, each row shifted: no two on one diagonal key.
        const float px = 400.0f + static_cast<float>((i % 6) * 29 + (i / 6) * 7);
        const float py = 250.0f + static_cast<float>((i / 6) * 37 + (i % 6) % 2 * 5);
        MoveArmyTo(armies[static_cast<std::size_t>(i)], {px, py});
    }
    SetZoom(2);
    Screen().UpdateOnMapInfoWins();

    struct Seen {
        int army;
        float x, y;
        bool hostile;
    };
    std::vector<Seen> seen;
    for (int a : armies) {
        const vhgl::S_VECTOR4 q = ArmyPoint(a, 300.0f);
        seen.push_back({a, q.x, q.y, a == Map::kHostileArmyA || a == Map::kHostileArmyB ||
                                         (a >= Map::kArmyCount && a % 3 == 0)});
    }
    std::sort(seen.begin(), seen.end(), [](const Seen& l, const Seen& r) { return l.x + l.y < r.x + r.y; });
    int stackedSomewhere = 0;
    for (std::size_t n = 0; n < seen.size(); ++n) {
        float bx = seen[n].x;
        float by = seen[n].y;
        int k = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const float dx = std::fabs(seen[i].x - bx);
            const float dy = std::fabs(seen[i].y - by);
            if (dx > 48.0f || dy > 48.0f || dx * dy / (48.0f * 48.0f) >= 0.2f) continue;
            if (seen[i].hostile != seen[n].hostile) continue;
            ++k;
            bx = seen[i].x;
            by = seen[i].y;
        }
        float px = seen[n].x;
        float py = seen[n].y - 49.0f;
        if (k > 0) {
            px = bx + static_cast<float>(k % 3) * 48.0f;
            py = by - static_cast<float>(k / 3) * 49.0f - 49.0f;
            ++stackedSomewhere;
        }
        EXPECT_EQ(ArmyPlate(seen[n].army).x, static_cast<int>(px)) << "army " << seen[n].army;
        EXPECT_EQ(ArmyPlate(seen[n].army).y, static_cast<int>(py)) << "army " << seen[n].army;
    }
    EXPECT_GT(stackedSomewhere, kCrowd / 2) << "the crowd stacks";
}

// Four friendly armies on one spot: three plates side by side, the fourth starts a second row
// 49 pixels higher, only half that (24.5) at zoom level 3.
TEST_F(MapPlatesPlacementTest, TheFourthStackedPlateStartsASecondRow) {
    ASSERT_NE(AddArmyAt(8, Map::kFriendlyForce, {0.0f, 0.0f}), nullptr);
    const int armies[] = {Map::kFriendlyArmyA, Map::kFriendlyArmyB, Map::kFriendlyArmyC, 8};
    MoveOthersAway({Map::kFriendlyArmyA, Map::kFriendlyArmyB, Map::kFriendlyArmyC});
    for (int i = 0; i < 4; ++i) MoveArmyTo(armies[i], {600.0f + static_cast<float>(i), 300.0f});
    for (const auto& [zoom, rise] : {std::pair{2, 49.0f}, std::pair{3, 24.5f}}) {
        SetZoom(zoom);
        Screen().UpdateOnMapInfoWins();
        const vhgl::S_VECTOR4 first = ArmyPoint(armies[0], 300.0f);
        const vhgl::S_VECTOR4 third = ArmyPoint(armies[2], 300.0f);
        EXPECT_EQ(ArmyPlate(armies[0]).y, static_cast<int>(first.y - 49.0f)) << zoom;
        EXPECT_EQ(ArmyPlate(armies[1]).x, static_cast<int>(first.x + 48.0f)) << zoom;
        EXPECT_EQ(ArmyPlate(armies[2]).y, static_cast<int>(first.y - 49.0f)) << zoom;
        // The fourth stacks on the third: back at the first column, a row higher.
        EXPECT_EQ(ArmyPlate(armies[3]).x, static_cast<int>(third.x)) << zoom;
        EXPECT_EQ(ArmyPlate(armies[3]).y, static_cast<int>(third.y - rise - 49.0f)) << zoom;
    }
}

// The plate of an army holding a town stands 3 x zoom + 48 higher; the player's officer
// travelling alone has his own plate 28 above his point raised by 400, only up to zoom level 3.
TEST_F(MapPlatesPlacementTest, AHoldingArmyRisesAndTheTravellingOfficerHasHisOwnPlate) {
    MoveOthersAway({Map::kHoldingArmy, Map::kTravellingParty});
    for (int zoom : {1, 3}) {
        SetZoom(zoom);
        Screen().UpdateOnMapInfoWins();
        const vhgl::S_VECTOR4 h = ArmyPoint(Map::kHoldingArmy, 300.0f);
        EXPECT_EQ(ArmyPlate(Map::kHoldingArmy).y, static_cast<int>(h.y - 49.0f - static_cast<float>(3 * zoom + 48)))
            << zoom;
        const vhgl::S_VECTOR4 p = ArmyPoint(Map::kTravellingParty, 400.0f);
        const COnMapBushouInfoWinBase& officer = Screen().m_BushouInfoWins[0];
        EXPECT_TRUE(officer.IsVisible()) << zoom;
        EXPECT_EQ(officer.ArmyId(), Map::kTravellingParty) << zoom;
        EXPECT_EQ(officer.x, static_cast<int>(p.x)) << zoom;
        EXPECT_EQ(officer.y, static_cast<int>(p.y - 28.0f)) << zoom;
        EXPECT_FALSE(ArmyPlate(Map::kTravellingParty).IsVisible()) << "no army plate for the officer alone";
    }
    SetZoom(4);
    Screen().UpdateOnMapInfoWins();
    EXPECT_FALSE(Screen().m_BushouInfoWins[0].IsVisible());
    // Held, the plate keeps its visibility whatever the placement finds.
    Screen().m_BushouInfoWins[0].visibilityHold = 1;
    Screen().m_BushouInfoWins[0].SetVisible(true);
    Screen().UpdateOnMapInfoWins();
    EXPECT_TRUE(Screen().m_BushouInfoWins[0].IsVisible());
}

// Every officer travelling alone on the screen has a plate of his own, as wide as his name needs.
TEST_F(MapPlatesPlacementTest, TwoJourneysOnTheScreenShowTwoJourneyPlates) {
    MoveOthersAway({Map::kTravellingParty, Map::kHostileArmyA});
    ArmyRecord(Map::kHostileArmyA).mode = 1;
    SetZoom(3);
    Screen().UpdateOnMapInfoWins();
    ASSERT_EQ(Screen().m_ShownBushouCount, 2);
    std::vector<int> armies;
    for (int i = 0; i < 2; ++i) {
        const COnMapBushouInfoWinBase& plate = Screen().m_BushouInfoWins[static_cast<std::size_t>(i)];
        EXPECT_TRUE(plate.IsVisible());
        armies.push_back(plate.ArmyId());
        CTextLabel name;
        name.glyphSize = 20.0f;
        name.SetText(GetGameData().bushous[static_cast<std::size_t>(ArmyRecord(plate.ArmyId()).GetLeaderId())].GetFullName());
        STextSize size;
        name.Measure(&size);
        EXPECT_EQ(plate.width, 32 + static_cast<int>(size.width) + 16);
        const vhgl::S_VECTOR4 p = ArmyPoint(plate.ArmyId(), 400.0f);
        EXPECT_EQ(plate.x, static_cast<int>(p.x));
        EXPECT_EQ(plate.y, static_cast<int>(p.y - 28.0f));
    }
    std::sort(armies.begin(), armies.end());
    EXPECT_EQ(armies, (std::vector<int>{Map::kHostileArmyA, Map::kTravellingParty}));
    EXPECT_FALSE(Screen().m_BushouInfoWins[2].IsVisible());
}

TEST_F(MapPlatesPlacementTest, AJourneyPlateBlinksLightsUpWhenSelectedAndHidesUnderASelection) {
    MoveOthersAway({Map::kTravellingParty});
    SetZoom(3);
    Screen().UpdateOnMapInfoWins();
    ASSERT_EQ(Screen().m_ShownBushouCount, 1);
    COnMapBushouInfoWinBase& plate = Screen().m_BushouInfoWins[0];
    ASSERT_TRUE(plate.IsVisible());
    EXPECT_EQ(plate.blinkCounter, 2) << "the placement's update";
    for (int i = 0; i < 29; ++i) plate.Update();
    EXPECT_EQ(plate.blinkCounter, 0) << "60 counts round";

    EXPECT_FALSE(plate.IsLit());
    GetBalloonManager().selected = STargetRef::Army(Army(Map::kTravellingParty));
    EXPECT_TRUE(plate.IsLit()) << "the journey selected on the map";
    GetBalloonManager().selected = STargetRef::Army(Army(Map::kHostileArmyA));
    EXPECT_FALSE(plate.IsLit());
    GetBalloonManager().selected = STargetRef{};

    plate.selectionLock = 1;
    plate.Update();
    EXPECT_FALSE(plate.IsVisible()) << "a selection hides the journey";
    plate.selectionLock = 0;
}

// The journey plate shows the leader's flag and full name as its own children, in the locked
// colour while a selection runs; a plate of the pool reused for a journey without a leader shows
// nothing of the one before.
TEST_F(MapPlatesPlacementTest, AJourneyPlateShowsItsLeadersFlagAndNameLockedInColourTwelve) {
    COnMapBushouInfoWinBase& plate = Screen().m_BushouInfoWins[1];
    ASSERT_TRUE(plate.Setup());
    EXPECT_EQ(plate.id, -1);
    EXPECT_FALSE(plate.IsVisible());
    EXPECT_FALSE(plate.IsActive());
    EXPECT_EQ(plate.height, 28);
    EXPECT_EQ(plate.flag.parent, &plate);
    EXPECT_EQ(plate.name.parent, &plate);
    EXPECT_EQ((std::vector<int>{plate.flag.x, plate.flag.y, plate.flag.width, plate.flag.height, plate.name.x, plate.name.y}),
              (std::vector<int>{8, 2, 20, 24, 32, 4}));

    CGunzei& army = ArmyRecord(Map::kHostileArmyA);
    army.mode = 1;
    const int leader = army.GetLeaderId();
    ASSERT_GE(leader, 0);
    const CBushou& officer = GetGameData().bushous[static_cast<std::size_t>(leader)];
    plate.SetRecord(Map::kHostileArmyA);
    struct Case {
        std::uint8_t lock;
        int slot;
    };
    for (const Case& c : {Case{0, 9}, Case{1, 12}, Case{0, 9}}) {
        plate.selectionLock = c.lock;
        plate.Open();
        EXPECT_TRUE(plate.IsVisible());
        EXPECT_STREQ(plate.name.GetText(), officer.GetFullName());
        EXPECT_EQ(plate.name.label.colourSlot, c.slot) << int{c.lock};
        EXPECT_EQ(plate.flag.colourId, GetBushouForceColorById(static_cast<std::uint32_t>(leader)));
        char label[4] = {};
        GetForceNameById(label, sizeof label, GetBushouForceIdById(static_cast<std::uint32_t>(leader)));
        EXPECT_STREQ(plate.flag.label, label);
        CTextLabel measured;
        measured.glyphSize = 20.0f;
        measured.SetText(officer.GetFullName());
        STextSize size;
        measured.Measure(&size);
        EXPECT_EQ(plate.name.width, static_cast<int>(size.width));
        EXPECT_EQ(plate.width, 32 + plate.name.width + 16);
    }
    plate.selectionLock = 0;

    const auto kept = army.leaderId;
    army.leaderId = CBushou::kCount;
    plate.Refresh();
    EXPECT_STREQ(plate.name.GetText(), "");
    EXPECT_EQ(plate.flag.colourId, -1);
    EXPECT_EQ(plate.width, 48);
    army.leaderId = kept;
    plate.Close();
}

// An army whose figure leaves the screen loses its plate; at zoom level 3 the shown list holds
// only the armies on the screen, at other levels every army on the map.
TEST_F(MapPlatesPlacementTest, AnArmyOffTheScreenLosesItsPlate) {
    SetZoom(3);
    Screen().UpdateOnMapInfoWins();
    ASSERT_TRUE(ArmyPlate(Map::kHostileArmyB).IsVisible());
    const int onScreen = Screen().m_ShownGunzeiCount;
    EXPECT_EQ(onScreen, Map::kArmyCount - 1) << "every army but the officer alone";
    MoveArmyTo(Map::kHostileArmyB, {1400.0f, 650.0f});
    Screen().UpdateOnMapInfoWins();
    EXPECT_FALSE(ArmyPlate(Map::kHostileArmyB).IsVisible());
    EXPECT_EQ(Screen().m_ShownGunzeiCount, onScreen - 1);
    SetZoom(2);
    Screen().UpdateOnMapInfoWins();
    EXPECT_EQ(Screen().m_ShownGunzeiCount, onScreen);
}

// Over the whole map the city labels are pushed apart until none overlap, never above the header
// band nor below the bottom windows, and never with more than 1000 moves.
TEST_F(MapPlatesPlacementTest, SpreadingStopsWithinAThousandMovesOffTheBands) {
    SetZoom(5);
    const int top = GetHeaderWinAnchor().y + 72;
    const int bottom = GetBottomLeftWinAnchor(64).y;
    const auto inBands = [&](const COnMapCityInfoWinBase& p) { return p.y + 14 >= top && p.y + 38 <= bottom; };
    // The five cities on one spot in the middle and near the top of the screen part; near the
    // bottom the lower label cannot move and the upper one only closes in on touching, so the
    // spreading runs to its limit there, the labels still inside the band.
    const struct {
        float y;
        bool parted;
    } cases[] = {{360.0f, true}, {40.0f, true}, {700.0f, false}};
    for (const auto& k : cases) {
        for (int c = 0; c < Map::kCityCount; ++c) MovePlaceObjectTo(c, {300.0f + static_cast<float>(c), k.y});
        Screen().UpdateOnMapInfoWins();
        ASSERT_EQ(Screen().m_ShownCityCount, Map::kCityCount);
        if (k.parted) {
            EXPECT_LT(GetLastSpreadMoveCount(), 1000) << k.y;
        } else {
            EXPECT_EQ(GetLastSpreadMoveCount(), 1000) << k.y;
        }
        for (int c = 0; c < Map::kCityCount; ++c) {
            const COnMapCityInfoWinBase& p = Screen().m_CityInfoWins[static_cast<std::size_t>(c)];
            EXPECT_TRUE(inBands(p)) << k.y << " city " << c << " at " << p.y;
            for (int other = 0; other < c && k.parted; ++other) {
                const COnMapCityInfoWinBase& q = Screen().m_CityInfoWins[static_cast<std::size_t>(other)];
                // A pixel of slack for the positions' truncation.
                const bool overlap = std::abs(p.x - q.x) < 20 && std::abs(p.y - q.y) < 23;
                EXPECT_FALSE(overlap) << k.y << " cities " << c << " and " << other;
            }
        }
    }
    // Sixty labels on one spot cannot all fit in the band: the spreading gives up at 1000 moves,
    // every label still inside it.
    std::vector<COnMapCityInfoWinBase*> plates;
    for (auto& plate : Screen().m_CityInfoWins) {
        plate.x = 600;
        plate.y = 300;
        plates.push_back(&plate);
    }
    Screen().SpreadCityLabels(plates.data(), static_cast<int>(plates.size()));
    EXPECT_EQ(GetLastSpreadMoveCount(), 1000);
    for (const COnMapCityInfoWinBase* p : plates) EXPECT_TRUE(inBands(*p)) << p->y;
}

// The label rectangle kept in the free area: below the header band, right of the left edge and
// above the bottom windows (by 38 compact, 42 otherwise); the right edge is free.
TEST_F(MapPlatesPlacementTest, LabelsAreClampedToTheFreeArea) {
    const float top = static_cast<float>(GetHeaderWinAnchor().y + 72);
    const float bottom = static_cast<float>(GetBottomLeftWinAnchor(64).y);
    const struct {
        SLabelRect in;
        bool compact;
        float x;
        float y;
    } cases[] = {
        {{100.0f, 0.0f, 0.0f, 0.0f}, true, 100.0f, top - 14.0f},
        {{-30.0f, 300.0f, 0.0f, 0.0f}, true, 0.0f, 300.0f},
        {{5000.0f, 900.0f, 0.0f, 0.0f}, true, 5000.0f, bottom - 38.0f},
        {{10.0f, 900.0f, 0.0f, 0.0f}, false, 10.0f, bottom - 42.0f},
    };
    for (const auto& c : cases) {
        const SLabelRect r = Screen().ClampLabelRect(c.in, c.compact);
        EXPECT_EQ(r.x, c.x) << c.in.x << ", " << c.in.y;
        EXPECT_EQ(r.y, c.y) << c.in.x << ", " << c.in.y;
    }
}

// The pick collector takes the objects in use within the range of the view's target point, the
// range cut to three times the eye's horizontal distance from the target (but not below 0.75 of
// itself), and with flag 1 only those whose box is in view.
TEST_F(MapPlatesPlacementTest, ThePickCollectorTakesObjectsInReachAndInView) {
    const CView& view = GetMainView();
    CStage& stage = GetStage();
    const auto collected = [&](float range, int flag) {
        std::vector<CArtificialObject*> out;
        CollectPickModels(view, stage.cityObjects, &out, range, flag);
        std::vector<int> places;
        for (const CArtificialObject* o : out) places.push_back(o->placeIndex);
        std::sort(places.begin(), places.end());
        return places;
    };
    const std::vector<int> all = {0, 1, 2, 3, 4};
    EXPECT_EQ(collected(std::numeric_limits<float>::max(), 1), all);
    // The target is the middle of the screen, pixel (640, 360); the eye stands 4000 from it, so no
    // range reaches beyond 12000. Chenliu lies about 2300 world units away, Puyang about 11700.
    EXPECT_EQ(collected(3000.0f, 1), (std::vector<int>{World::kChenliu}));
    EXPECT_EQ(collected(11000.0f, 1), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(collected(16000.0f, 1), all);
    MovePlaceObjectTo(World::kPuyang, {1046.0f, 360.0f});
    EXPECT_EQ(collected(16000.0f, 1), (std::vector<int>{0, 1, 3, 4})) << "13000 away, 16000 cut to 12000";
    EXPECT_EQ(collected(20000.0f, 1), all) << "20000 cut to 15000";
    // Off the screen to the right, out of view: flag 1 drops it, flag 0 keeps it.
    MovePlaceObjectTo(World::kPuyang, {3000.0f, 300.0f});
    EXPECT_EQ(collected(std::numeric_limits<float>::max(), 1), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(collected(std::numeric_limits<float>::max(), 0), all);
    // An object out of use is never taken.
    PlaceObject(World::kLuoyang)->flags = 0;
    EXPECT_EQ(collected(std::numeric_limits<float>::max(), 0), (std::vector<int>{0, 1, 2, 3}));
    PlaceObject(World::kLuoyang)->flags = CArtificialObject::kInUse | CArtificialObject::kVisible;
}

}  // namespace
}  // namespace zorel::test
