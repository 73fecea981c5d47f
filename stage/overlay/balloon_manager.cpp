// The map balloons (see balloon_manager.h): the pick of what the mouse points at, the choice of
// the pointed target and the balloon shown for it, and where a balloon goes on the screen.
#include "stage/overlay/balloon_manager.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/town.h"
#include "march/gunzei_func.h"
#include "march/figures/gunzei_manager.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "render/picking.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "screens/mapinfo/journey_balloon.h"
#include "screens/mapinfo/map_balloon_windows.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/objects/building_object.h"
#include "stage/objects/city_object.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Place indexes run in consecutive blocks: cities 0-59, towns 60-359, gates 360-379 and regions
// 380-459. A place's number within its kind is its index minus the block's start, so place 75 is
// town 15 and place 372 is gate 12. The last region's index is itself included, while the other
// limits are the start of the next block.
constexpr int kBalloonCityCount = 60;
constexpr int kBalloonFirstTown = 60;
constexpr int kBalloonFirstGate = 360;
constexpr int kBalloonFirstRegion = 380;
constexpr int kBalloonLastRegion = 459;
// A node id from here up is shown as -1, and an army index from the limit below is neither picked
// nor shown.
constexpr std::uint32_t kBalloonNodeLimit = 2500;
constexpr std::uint32_t kBalloonArmyLimit = 1000;
// The screen modes the balloons test.
constexpr int kBalloonModeAppointPicked = 1;
constexpr int kBalloonModeAppointOwn = 2;
constexpr int kBalloonModeChooseKeep = 8;
constexpr int kBalloonModeCouncilSecond = 28;
constexpr int kBalloonModeNoTownPick = 30;
// The node pick's radius in grid units, and world units to grid units.
constexpr std::int32_t kBalloonNodeRadius = 500;
// With this factor the node radius of 500 grid units comes to about 244 world units.
constexpr float kBalloonGridPerWorld = 2.048f;
// The buildings' hit-radius factor by zoom level 0-5; the levels beyond take the last.
constexpr std::array<float, 6> kBalloonBuildingRadius = {1.5f, 2.0f, 2.5f, 3.0f, 3.0f, 4.5f};
// Arc kinds.
constexpr int kBalloonArcAllied = 0;
constexpr int kBalloonArcTruce = 3;

// A city that is in no mode's list of its own: "other" modes use the plain, council or
// diplomacy-city balloon.
bool BalloonNoPlaceBalloonMode(int m) { return (m >= 1 && m <= 6) || m == 12 || (m >= 15 && m <= 22); }

SBalloonPoint BalloonMouse() {
    SBalloonPoint at{-1, -1};
    GetMousePos(&at.x, &at.y);
    return at;
}

// With no filter window manager there is no caption, so the side information windows may open.
bool BalloonCaptionShown() {
    const CFilterWinMgr* manager = GetFilterWinMgr();
    return manager != nullptr && manager->Caption().IsVisible();
}

// A building of kind 0 or 78-87 (the place buildings) counts as no hit at zoom level 4 and beyond.
bool BalloonIsPlaceBuilding(int kind) { return kind == 0 || (kind >= 78 && kind <= 87); }

// A place's or node's exclusion: taken for other work (its flag bits 6 and 7).
bool BalloonIsExcluded(const CTargetFunc* target) { return target != nullptr && target->HasFlag40Or80(); }

// A node is shown while its place, when it has one, is on the map.
bool BalloonIsNodeShown(const CNode* node) {
    const CPlaceFunc* place = node->GetTarget();
    return place == nullptr || place->IsOnMap();
}

// Any force id outside the table becomes -1, so callers need only test for force >= 0 before they
// index with it.
int BalloonCityForce(int city) {
    const int force = GetCityForceIdById(city);
    return force >= 0 && force < static_cast<int>(CForce::kCount) ? force : -1;
}

// The twelve windows and their detach, one window at a time: an Init balloon loses its bracket
// round a close, the appointment balloon runs its own detach, the region balloon only closes.
template <class W>
void BalloonDetach(W& window) {
    // The exact type is tested first, so the appointment balloon gets its own detach whatever its
    // bases are.
    if constexpr (std::is_same_v<W, CAppointmentBalloonWin>) {
        window.Detach();
    } else if constexpr (std::is_base_of_v<CAnimeWindowState, W>) {
        // The order matters: setTransform leaves before the close and resetTransform after it. The
        // qualified Close runs the CCmnWindow version itself, not an override in the balloon's
        // class.
        ResetControlTransform(window.setTransform);
        window.RemoveChild(&window.setTransform);
        window.CCmnWindow::Close();
        window.RemoveChild(&window.resetTransform);
    } else {
        window.CCmnWindow::Close();
    }
    window.parent = nullptr;
}

// Off the current frame's lists only: what the manager's end does, without touching the focus.
template <class W>
void BalloonUnlist(W& window) {
    // Only the layer lists change here. The window's parent, children and open state stay as they
    // were, unlike in BalloonDetach.
    CWindowLayerSet& layers = GetWindowLayers();
    if constexpr (std::is_base_of_v<CAnimeWindowState, W>) {
        layers.RemoveView(&window.setTransform);
        layers.RemoveView(&window.resetTransform);
    }
    layers.RemoveView(&window);
}

}  // namespace

// The balloons live here by value, and the manager's windows array points into this object. Those
// pointers hold because the object stays at one heap address for as long as the manager exists.
struct CBalloonManager::SWindowObjects {
    CCityBalloonWin city;
    CTownBalloonWin town;
    CGateBalloonWin gate;
    CBalloonChiikiInfoWin region;
    CArmyBalloonWin army;
    COfficerBalloonWin officer;
    CAppointmentBalloonWin appointment;
    CCityWorkBalloonWin cityWork;
    CTrainingBalloonWin training;
    CDiplomacyBalloonWin diplomacy;
    CCouncilBalloonWin council;
    CDiplomacyCityBalloonWin diplomacyCity;
    // Set up on a frame's layers (from Init to Clear).
    bool attached = false;

    template <class F>
    void ForEach(F&& f) {
        // This order also fixes each balloon's slot in the windows array, from city in slot 0 to
        // diplomacyCity in slot 11. A new balloon has to be added here to be set up, hidden,
        // detached and unlisted with the rest, and the array needs a slot for it.
        f(city);
        f(town);
        f(gate);
        f(region);
        f(army);
        f(officer);
        f(appointment);
        f(cityWork);
        f(training);
        f(diplomacy);
        f(council);
        f(diplomacyCity);
    }
};

namespace {

std::unique_ptr<CBalloonManager>& BalloonInstance() {
    static std::unique_ptr<CBalloonManager> manager;
    return manager;
}

}  // namespace

// Construction only creates the balloons and empties the candidates. They cannot be opened through
// OpenNear until Init has entered them in the windows array.
CBalloonManager::CBalloonManager() : windowObjects(std::make_unique<SWindowObjects>()) {
    placeCandidate.Clear();
    armyCandidate.Clear();
    nodeCandidate.Clear();
}

// The destructor is defined here because the unique_ptr needs the complete SWindowObjects type to
// delete it, and that type is complete only in this source.
CBalloonManager::~CBalloonManager() = default;

CBalloonManager& GetBalloonManager() {
    std::unique_ptr<CBalloonManager>& manager = BalloonInstance();
    if (!manager) manager = std::make_unique<CBalloonManager>();
    return *manager;
}

// The windows leave the current frame's lists before they go, so that no frame keeps them. (The
// manager's own end at program exit leaves the frames alone: they may be gone by then.)
void ResetBalloonManager() {
    std::unique_ptr<CBalloonManager>& manager = BalloonInstance();
    // After Clear the attached flag is false and the lists are left alone. The generic lambda
    // hands over each window with its own type, which BalloonUnlist needs to tell whether there
    // are transform views to remove.
    if (manager && manager->windowObjects->attached) manager->windowObjects->ForEach([](auto& w) { BalloonUnlist(w); });
    manager.reset();
}

// ---------------------------------------------------------------------------------------------
// Set-up and tear-down

void CBalloonManager::Init() {
    // Init fills the windows array that HideAll walks and IsWindowSetUp searches. The marker
    // pointers are only set to null, not released, so Clear has to come before a second Init.
    SWindowObjects& w = *windowObjects;
    int i = 0;
    w.ForEach([this, &i](auto& window) {
        (void)window.Init();
        windows[static_cast<std::size_t>(i++)] = &window;
    });
    w.attached = true;
    cursorMarker = nullptr;
    hoverMarker = nullptr;
    selectionMarker = nullptr;
}

void CBalloonManager::Clear() {
    // Clear detaches the windows but does not destroy them, so the pointers in the windows array
    // still refer to live objects. With attached set to false, a later ResetBalloonManager has
    // nothing to unlist.
    windowObjects->ForEach([](auto& w) { BalloonDetach(w); });
    windowObjects->attached = false;
    ReleaseMarker(cursorMarker);
    ReleaseMarker(hoverMarker);
    ReleaseMarker(selectionMarker);
    // What the pointer found belongs to the map just torn down: the next map screen (a new game's,
    // or this game's after a battle) picks again, and a plate of the last one stays unlit.
    ForgetPick();
    // Update picks only while this is nonzero, so raising it here makes the first enabled Update
    // after the next Init pick anew.
    repick = 1;
}

// Only these three windows are detached and attached stays true, so ResetBalloonManager still
// unlists all twelve.
void CBalloonManager::DetachMainBalloons() {
    BalloonDetach(windowObjects->city);
    BalloonDetach(windowObjects->army);
    BalloonDetach(windowObjects->officer);
}

void CBalloonManager::HideAll() {
    for (CCmnWindow* window : windows) {
        if (window != nullptr) window->Close();
    }
}

void CBalloonManager::CloseAll() { HideAll(); }

// Setting the same value again does nothing. Switching off drops the pick and closes the balloons
// at once, because a disabled Update does not hide them. Switching on only sets the flag, and the
// next Update picks if repick is nonzero.
void CBalloonManager::SetEnabled(bool on) {
    const std::uint8_t value = on ? 1 : 0;
    if (value == enabled) return;
    enabled = value;
    if (on) return;
    ForgetPick();
    HideAll();
}

void CBalloonManager::ForgetPick() {
    current.Clear();
    placeCandidate.Clear();
    armyCandidate.Clear();
    nodeCandidate.Clear();
    objectUnderPoint = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The update

void CBalloonManager::Update() {
    // While disabled, a pending repick is kept for the first Update after switching on.
    if (enabled == 0) {
        ReleaseMarker(cursorMarker);
        return;
    }
    // Every enabled Update closes all balloons and lets the Show methods reopen the one that still
    // applies. A target that has gone therefore needs no closing code of its own.
    HideAll();
    if (repick != 0) {
        repick = 0;
        current.Clear();
        // The position stays at -1, -1 when no terrain is hit, and the army pick below is then
        // made with that instead of the real mouse position.
        SBalloonPoint mouse{-1, -1};
        if (PickTerrainPoint(&pointedPoint, false)) {
            PickCandidates(pointedPoint);
            mouse = BalloonMouse();
        }
        if ((pickKinds & kPickArmies) != 0) {
            PickArmyCandidate(mouse.x, mouse.y);
        } else {
            armyCandidate.Clear();
        }
    }
    // In mode 8 the candidates do not decide. The current target, for instance one given through
    // ShowFor, stays until a repick clears it.
    if (GetStrategyWinMgr().m_ScreenMode != kBalloonModeChooseKeep) ChooseCurrent();
    // Each Show method tests the current target itself, so they can all be called in turn. The
    // place, node and army balloons need different target kinds and the object balloon needs no
    // target at all, which is why the place, node and object cases can share the region window.
    ShowPlaceBalloon();
    ShowNodeBalloon();
    ShowObjectBalloon();
    ShowArmyBalloon();
    DrawNodeMarkers();
}

void CBalloonManager::ShowFor(const STargetRef& target) {
    bool named = false;
    switch (target.Kind()) {
        case TargetKind::Place: named = target.GetPlace() != nullptr; break;
        case TargetKind::Army: named = target.GetArmy() != nullptr; break;
        case TargetKind::GraphNode: named = target.GetNodePtr() != nullptr; break;
        case TargetKind::RoadLink: named = target.GetRoutePtr() != nullptr; break;
        default: break;
    }
    // A target whose pointer is null is not taken over, and the balloons are then shown again for
    // the previous one. Outside mode 8 the next enabled Update chooses from the candidates again,
    // so a target set here lasts only until then.
    if (named) current = target;
    HideAll();
    ShowPlaceBalloon();
    ShowNodeBalloon();
    ShowObjectBalloon();
    ShowArmyBalloon();
}

void CBalloonManager::PickCandidates(const vhgl::S_VECTOR4& point) {
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    if ((pickKinds & kPickPlaces) != 0) {
        const CArtificialObject* object = FindStageObjectAtPoint(point);
        CPlaceFunc* place = object != nullptr ? GetPlaceFunc(object->placeIndex) : nullptr;
        const int i = place != nullptr ? place->GetIndex() : -1;
        // Any place counts as taken at first, and the branches below then narrow this for cities,
        // towns and gates by their plates. Regions match none of the branches, so finding one is
        // enough. For example, place 372 is accepted if the plate of gate 12 is pickable and the
        // mode is not 30.
        bool taken = place != nullptr;
        if (i >= 0 && i < kBalloonCityCount) {
            taken = IsPlatePickable(screen.m_CityInfoWins[static_cast<std::size_t>(i)]);
        } else if (i >= kBalloonFirstTown && i < kBalloonFirstGate) {
            taken = IsPlatePickable(screen.m_TownInfoWins[static_cast<std::size_t>(i - kBalloonFirstTown)]) &&
                    screen.m_ScreenMode != kBalloonModeNoTownPick;
        } else if (i >= kBalloonFirstGate && i < kBalloonFirstRegion) {
            taken = IsPlatePickable(screen.m_GateInfoWins[static_cast<std::size_t>(i - kBalloonFirstGate)]) &&
                    screen.m_ScreenMode != kBalloonModeNoTownPick;
        }
        if (taken) {
            placeCandidate.SetPlace(place);
        } else {
            placeCandidate.Clear();
        }
    }
    if ((pickKinds & kPickNodes) != 0) {
        CNode* node = FindNodeNearPoint(point);
        if (node != nullptr && BalloonIsExcluded(node->GetTarget())) node = nullptr;
        const int m = screen.m_ScreenMode;
        // While the system buttons' forcedDisplay is set, nodes can be picked only in modes 0, 9
        // and 11.
        if (screen.m_SystemButtonWin.forcedDisplay != 0 && m != 0 && m != 9 && m != 11) node = nullptr;
        nodeCandidate.SetNode(node);
    }
    // This is kept apart from the place candidate, so an object without a place, or one whose
    // plate refused the pick, can still give a message balloon.
    objectUnderPoint = (pickKinds & kPickObjects) != 0 ? FindStageObjectAtPoint(point) : nullptr;
}

void CBalloonManager::PickArmyCandidate(std::int32_t mouseX, std::int32_t mouseY) {
    CGunzeiFunc* army = GetGunzeiManager().PickArmy(mouseX, mouseY);
    if (army == nullptr) {
        armyCandidate.Clear();
        return;
    }
    const std::uint32_t index = army->GetIndex();
    // The limit has to be tested before the index is used on m_GunzeiInfoWins below.
    if (index >= kBalloonArmyLimit) return;
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    const CGunzei* record = army->GetRecord();
    // An army whose record has a nonzero mode is not tested by its plate; it can be picked while
    // armyMove is 0. An army without a record takes the plate test.
    const bool taken = record != nullptr && record->mode != 0 ? screen.armyMove == 0
                                                              : IsPlatePickable(screen.m_GunzeiInfoWins[index]);
    if (taken) armyCandidate.SetArmy(army);
}

void CBalloonManager::ChooseCurrent() {
    // The order of the codes in priority settles overlaps: if army comes before place and both are
    // under the pointer, the army wins. An army candidate must also resolve to a non-null army, or
    // the next code is tried. When no code matches, the target is cleared and the object balloon
    // may show.
    for (std::uint8_t code : priority) {
        if (code == kArmyCandidate && armyCandidate.Kind() == TargetKind::Army && armyCandidate.GetArmy() != nullptr) {
            current = armyCandidate;
            return;
        }
        if (code == kPlaceCandidate && placeCandidate.Kind() == TargetKind::Place) {
            current = placeCandidate;
            return;
        }
        if (code == kNodeCandidate && nodeCandidate.Kind() == TargetKind::GraphNode) {
            current = nodeCandidate;
            return;
        }
    }
    current.Clear();
}

// ---------------------------------------------------------------------------------------------
// The balloons

bool CBalloonManager::IsWindowSetUp(const CCmnWindow& window) const {
    return std::find(windows.begin(), windows.end(), &window) != windows.end();
}

// The position is worked out from the window's present width and height, so callers fill the
// window before they come here. A window that Init has not entered is neither moved nor opened.
void CBalloonManager::OpenNear(CCmnWindow& window, SBalloonPoint point) {
    if (!IsWindowSetUp(window)) return;
    const SBalloonPoint at = PlaceBalloonNearPoint(point, SBalloonPoint{window.width, window.height});
    window.x = at.x;
    window.y = at.y;
    window.Open();
}

void CBalloonManager::ShowPlaceBalloon() {
    // This is reset ahead of the early returns, so the count is 0 after a call that draws no arcs.
    arcRequests = 0;
    if (current.Kind() != TargetKind::Place || !current.IsValid()) return;
    CPlaceFunc* place = current.GetPlace();
    if (!place->IsOnMap()) return;
    const int i = place->GetIndex();
    const SBalloonPoint mouse = BalloonMouse();
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    const int m = screen.m_ScreenMode;
    SWindowObjects& w = *windowObjects;
    if (i >= 0 && i < kBalloonCityCount) {
        ShowCityBalloon(i, mouse);
        DrawCityArcs(i);
    } else if (i >= kBalloonFirstTown && i < kBalloonFirstGate) {
        const int town = i - kBalloonFirstTown;
        // The mode suppresses only the town's balloon; the arc to its city is still drawn below.
        // For gates and regions the same test ends the whole method.
        if (!BalloonNoPlaceBalloonMode(m)) {
            w.town.SetTown(town);
            w.town.Refresh();
            OpenNear(w.town, mouse);
        }
        const CTown& record = GetGameData().towns[static_cast<std::size_t>(town)];
        // The town's city id must be a real city index before it is used as a place index. The arc
        // is also left out at far zoom and while the town display is off.
        if (GetStage().cameraCtrl.ZoomLevel() < kFarZoomLevel && record.cityId < kBalloonCityCount &&
            screen.IsTownDisplayOn()) {
            CArchMarker& arcs = GetStage().archMarker;
            arcs.Begin();
            arcs.AddNodeArc(GetPlaceFunc(record.cityId), place);
            ++arcRequests;
            arcs.End();
        }
    } else if (i >= kBalloonFirstGate && i < kBalloonFirstRegion) {
        if (BalloonNoPlaceBalloonMode(m)) return;
        w.gate.SetGate(i - kBalloonFirstGate);
        w.gate.Refresh();
        OpenNear(w.gate, mouse);
    } else if (i >= kBalloonFirstRegion && i <= kBalloonLastRegion) {
        if (BalloonNoPlaceBalloonMode(m)) return;
        const CNode* node = GetTargetNode(place);
        if (node == nullptr) return;
        w.region.Set(node->id, -1);
        w.region.Refresh();
        OpenNear(w.region, mouse);
    }
}

void CBalloonManager::ShowCityBalloon(int city, SBalloonPoint mouse) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    SWindowObjects& w = *windowObjects;
    const CityInfoRef reference{city, nullptr, kCityRefNoCity};
    const int m = screen.m_ScreenMode;
    if (m == kBalloonModeAppointPicked || m == kBalloonModeAppointOwn) {
        std::vector<int> officers;
        // Mode 1 gathers the officers of the appointment entries for this city and shows nothing
        // when there are none. Mode 2 takes the city's own list and opens the balloon even when
        // that is missing or empty.
        if (m == kBalloonModeAppointPicked) {
            for (const SAppointmentEntry& entry : screen.appointmentEntries) {
                if (entry.cityId == city) officers.push_back(entry.officerId);
            }
            if (officers.empty()) return;
        } else if (const CityIdList* list = GetCityBushouList(&GetGameData().cities[static_cast<std::size_t>(city)])) {
            for (std::size_t n = 0; n < list->Size(); ++n) officers.push_back(list->At(n));
        }
        w.appointment.SetBushouList(officers);
        w.appointment.SetCityRef(reference);
        OpenNear(w.appointment, mouse);
        return;
    }
    if (m >= 3 && m <= 6) {
        w.cityWork.SetCityRef(reference);
        OpenNear(w.cityWork, mouse);
        return;
    }
    if (m == 12) {
        w.training.SetCityRef(reference);
        OpenNear(w.training, mouse);
        return;
    }
    if (m >= 15 && m <= 22) {
        w.diplomacy.SetCityRef(reference);
        w.diplomacy.Refresh();
        OpenNear(w.diplomacy, mouse);
        return;
    }
    if (m == 27 || m == kBalloonModeCouncilSecond) {
        // The same window also serves the plain council case further down, so the flag is written
        // on each use. Otherwise a 1 from mode 28 would linger.
        w.council.councilFlag = m == kBalloonModeCouncilSecond ? 1 : 0;
        w.council.SetCityRef(reference);
        w.council.Refresh();
        OpenNear(w.council, mouse);
        return;
    }
    const int force = BalloonCityForce(city);
    const int leader = GetCityGundanLeaderIdById(city);
    const bool hasLeader = leader >= 0 && leader < static_cast<int>(CBushou::kCount);
    const int playerForce = GetPlayerForceId();
    // Modes without a balloon of their own reach this point. A force's capital with a valid leader
    // comes first while switch 273 is on, then the player's own cities in close view, and the
    // plain city balloon takes the rest.
    if (screen.IsSwitch273On() && hasLeader && force >= 0 && GetForceCapitalIdById(force) == city) {
        w.diplomacyCity.SetCityRef(reference);
        w.diplomacyCity.Refresh();
        OpenNear(w.diplomacyCity, mouse);
    } else if (IsMapCloseView() && force >= 0 && force == playerForce) {
        w.council.councilFlag = 0;
        w.council.SetCityRef(reference);
        w.council.Refresh();
        OpenNear(w.council, mouse);
    } else {
        w.city.SetCityRef(reference);
        OpenNear(w.city, mouse);
    }
    if (BalloonCaptionShown()) return;
    // The side window gets the city even when it is not opened, unless a caption is visible. Modes
    // that returned earlier leave it untouched.
    screen.m_CityInfoWin.SetCity(city);
    if (screen.m_CityInfoWin.suppressOpen == 0 && screen.m_SystemButtonWin.forcedDisplay == 0) {
        screen.m_CityInfoWin.SetVisible(true);
        screen.mainInfoOpened = 1;
    }
}

void CBalloonManager::DrawCityArcs(int city) {
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    const bool a = screen.IsSwitch273On();
    const bool b = screen.IsTownDisplayOn();
    const int force = BalloonCityForce(city);
    if (!(a || b) || force < 0) return;
    CGame& game = GetGameData();
    CPlaceFunc* from = GetPlaceFunc(static_cast<std::uint32_t>(city));
    CArchMarker& arcs = GetStage().archMarker;
    // All returns come before Begin, and the loops below only use continue, so End is reached on
    // every path after it.
    arcs.Begin();
    // Arcs between forces start only from a force's capital and lead to the other forces'
    // capitals. The other force's record is asked about this force; if both values are set the
    // allied kind wins, and if neither is set no arc is drawn.
    if (a && GetForceCapitalIdById(force) == city) {
        for (std::size_t n = 0; n < game.forceList.Size(); ++n) {
            const std::uint16_t other = game.forceList.At(n);
            if (other >= CForce::kCount) continue;
            const int capital = GetForceCapitalIdById(other);
            if (capital < 0 || capital >= kBalloonCityCount) continue;
            const CForce& record = game.forces[other];
            int kind = -1;
            if (record.GetDiploValue1(static_cast<unsigned>(force)) != 0) {
                kind = kBalloonArcAllied;
            } else if (record.GetDiploValue2(static_cast<unsigned>(force)) != 0) {
                kind = kBalloonArcTruce;
            }
            if (kind < 0) continue;
            arcs.AddCityArc(from, GetPlaceFunc(static_cast<std::uint32_t>(capital)), kind);
            ++arcRequests;
        }
    }
    if (b && GetStage().cameraCtrl.ZoomLevel() < kFarZoomLevel) {
        // Town arcs are left out when switch 273 is also on and the city's leader belongs to this
        // very city. For city 7 with a leader whose cityId is 7, both switches on give no town
        // arcs, while the town display alone does.
        const int leader = GetCityGundanLeaderIdById(city);
        const bool leadersHome = leader >= 0 && leader < static_cast<int>(CBushou::kCount) &&
                                 game.bushous[static_cast<std::size_t>(leader)].cityId == city;
        if (!(a && leadersHome)) {
            for (std::size_t n = 0; n < game.townList.Size(); ++n) {
                const std::uint16_t id = game.townList.At(n);
                if (id >= CTown::kCount) continue;
                const CTown& town = game.towns[id];
                if (town.townCode != 1 || town.cityId != city) continue;
                // Town ids turn into place indexes by adding 60, so town 15 is place 75.
                arcs.AddNodeArc(from, GetPlaceFunc(static_cast<std::uint32_t>(kBalloonFirstTown + id)));
                ++arcRequests;
            }
        }
    }
    arcs.End();
}

void CBalloonManager::ShowNodeBalloon() {
    if (current.Kind() != TargetKind::GraphNode || !current.IsValid()) return;
    const CNode* node = current.GetNodePtr();
    if (node == nullptr || node->kind == 0 || !BalloonIsNodeShown(node)) return;
    CBalloonChiikiInfoWin& region = windowObjects->region;
    // The region window takes either a node id or a message, with -1 for the one that is not used.
    region.Set(node->id >= kBalloonNodeLimit ? -1 : node->id, -1);
    region.Refresh();
    OpenNear(region, BalloonMouse());
}

int CBalloonManager::ObjectBalloonMessage(int k) {
    struct Range {
        int first;
        int last;
        int message;
    };
    static constexpr Range kRanges[] = {
        {88, 88, 1460},   {89, 89, 1461},   {90, 90, 1462},   {91, 91, 1463},   {92, 92, 1464},
        {93, 95, 1465},   {96, 96, 1466},   {97, 98, 1467},   {99, 101, 1468},  {102, 104, 1469},
        {105, 106, 1470}, {107, 118, 1471}, {119, 122, 1477}, {124, 124, 1472}, {125, 125, 1473},
        {126, 126, 1474}, {127, 127, 1475}, {128, 128, 1476},
    };
    // The ranges do not overlap, so their order does not affect the result. Kind 94 gives 1465,
    // while 123 falls in the gap between 122 and 124 and gives -1, which means no balloon.
    for (const Range& r : kRanges) {
        if (k >= r.first && k <= r.last) return r.message;
    }
    return -1;
}

void CBalloonManager::ShowObjectBalloon() {
    // Any current target takes precedence over the object's message.
    if (!current.IsNone() || objectUnderPoint == nullptr) return;
    const int message = ObjectBalloonMessage(objectUnderPoint->kind);
    if (message < 0) return;
    CBalloonChiikiInfoWin& region = windowObjects->region;
    region.Set(-1, message);
    region.Refresh();
    OpenNear(region, BalloonMouse());
}

void CBalloonManager::ShowArmyBalloon() {
    CStageArrows& arrows = GetStage().arrows;
    // The previous army's arrows go before any of the early returns, so they do not stay on the
    // map once the pointer has left it or the mode forbids the balloon.
    arrows.RemoveShownArmy(arrowArmy);
    arrowArmy = nullptr;
    if (current.Kind() != TargetKind::Army || !current.IsValid()) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const int m = screen.m_ScreenMode;
    if (m == 10 || m == 11 || (m >= 15 && m <= 22)) return;
    CGunzeiFunc* army = current.GetArmy();
    const std::uint32_t index = army->GetIndex();
    if (index >= kBalloonArmyLimit) return;
    const CGunzei* record = army->GetRecord();
    const bool officerOnly = record != nullptr && record->mode != 0;
    SWindowObjects& w = *windowObjects;
    // These are two views of one window: the first takes the army reference, the second the
    // position and the opening. The cast on one side gives both branches a common type.
    CMapArmyBalloonBase& base = officerOnly ? static_cast<CMapArmyBalloonBase&>(w.officer) : w.army;
    CCmnWindow& window = officerOnly ? static_cast<CCmnWindow&>(w.officer) : w.army;
    if (!IsWindowSetUp(window)) return;
    const SBalloonPoint mouse = BalloonMouse();
    // The balloon starts 35 to the right of the mouse with its bottom edge 10 above it. With the
    // mouse at 400, 500 and a height of 120, the anchor is 435, 370.
    const SBalloonPoint anchor{mouse.x + 35, mouse.y - 10 - window.height};
    const SBalloonPoint at = PlaceArmyBalloon(anchor, SBalloonPoint{window.width, window.height});
    window.x = at.x;
    window.y = at.y;
    GunzeiInfoRef reference;
    reference.armyId = static_cast<std::int32_t>(index);
    base.SetArmyRef(reference);
    window.Open();
    // The side window follows only armies shown in the army balloon, not those in the officer
    // balloon.
    if (!officerOnly && screen.m_SystemButtonWin.forcedDisplay == 0 && !BalloonCaptionShown()) {
        screen.m_GunzeiInfoWin.SetArmy(base.ref);
        screen.m_GunzeiInfoWin.Open();
        screen.m_GunzeiInfoWin.SetActive(false);
        screen.armyInfoOpened = 1;
        screen.mainInfoOpened = 1;
    }
    arrows.AddShownArmy(army);
    // This is remembered so that the next call can take the same army's arrows off again.
    arrowArmy = army;
}

// ---------------------------------------------------------------------------------------------
// Placement

namespace {

struct SBalloonBounds {
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
    SViewRect obstacle;
};

// The free area of the map for a balloon reaching down to py + h; the event log's right edge is
// the left bound when the balloon reaches below its top and its left would lie left of that edge.
SBalloonBounds BalloonFreeArea(std::int32_t py, std::int32_t h, std::int32_t leftEdge) {
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    SBalloonBounds b;
    b.top = GetHeaderWinAnchor().y + 110;
    b.bottom = GetBottomLeftWinAnchor(64).y - 76;
    // The right bound moves in while one of the three side windows is visible. ShowCityBalloon
    // opens the city one after placing its balloon, so that window affects only later placements.
    b.right = (screen.m_CityInfoWin.IsVisible() || screen.m_TownInfoWin.IsVisible() || screen.m_GunzeiInfoWin.IsVisible()) ? GetMainInfoWinAnchor().x : GetScreenWidth();
    const SAnchor log = GetJishouLogWinAnchor();
    // With the log at x 0, a balloon that reaches below the log's top gets 206 as its left bound
    // if it would start at 150, but 0 if it would start at 300.
    b.left = py + h > log.y && log.x + 206 > leftEdge ? log.x + 206 : 0;
    b.obstacle = screen.GetOverlayRect();
    return b;
}

// Off the overlay window: to its left when there is room, else below it when its right side has
// none either, else to its right.
void BalloonAvoidObstacle(std::int32_t* x, std::int32_t* y, std::int32_t w, std::int32_t h, const SBalloonBounds& b) {
    const SViewRect& r = b.obstacle;
    // Edges that merely touch do not count as overlap. With the overlay at x 600, 300 wide, and a
    // balloon 200 wide, the balloon goes to x 400 if the left bound allows it. Otherwise it goes
    // to x 900 when the right bound is at least 1100, and below the overlay at x 600 when it is
    // not.
    if (!(*y > r.y - h && *y < r.y + r.height && *x > r.x - w && *x < r.x + r.width)) return;
    if (r.x - w >= b.left) {
        *x = r.x - w;
    } else if (r.x + r.width + w > b.right) {
        *x = r.x;
        *y = r.y + r.height;
    } else {
        *x = r.x + r.width;
    }
}

}  // namespace

SBalloonPoint PlaceBalloonNearPoint(SBalloonPoint point, SBalloonPoint size) {
    const std::int32_t w = size.x;
    const std::int32_t h = size.y;
    const SBalloonBounds b = BalloonFreeArea(point.y, h, point.x - w / 2);
    // The balloon normally sits centred over the point, 30 above it. A 200 by 100 balloon for
    // point 500, 400 goes to 400, 270. If that would cross the top bound, it goes 30 below the
    // point instead.
    std::int32_t dy = -30 - h;
    bool below = false;
    if (point.y + dy < b.top) {
        dy = 30;
        below = true;
    }
    std::int32_t x = std::max(point.x - w / 2, b.left);
    std::int32_t y = point.y + dy;
    // The right bound is applied after the left one, so it wins when the balloon is wider than the
    // free area.
    if (x + w > b.right) x = b.right - w;
    y = std::max(y, b.top);
    if (y + h > b.bottom) {
        y = b.bottom - h;
        // A balloon below the point that is pushed up from the bottom could cover the pointer, so
        // it is moved sideways. With width 200, point x 500 and x at 400, it goes to 550, a
        // quarter width right of the point. If that crosses the right bound it goes back by 300 to
        // 250, ending a quarter width left of the point.
        if (below) {
            x = x + w - w / 4;
            if (x + w > b.right) x = x - static_cast<std::int32_t>(1.5f * static_cast<float>(w));
        }
    }
    BalloonAvoidObstacle(&x, &y, w, h, b);
    return SBalloonPoint{x, y};
}

SBalloonPoint PlaceArmyBalloon(SBalloonPoint point, SBalloonPoint size) {
    const std::int32_t w = size.x;
    const std::int32_t h = size.y;
    const SBalloonBounds b = BalloonFreeArea(point.y, h, point.x);
    std::int32_t x = std::max(point.x, b.left);
    // The point is already 35 right of the mouse, so this flip puts the balloon on the mouse's
    // other side. With the mouse at 400, the point at 435 and a width of 200, x becomes 187 and
    // the right edge 387.
    if (x + w > b.right) x = x - w - 48;
    std::int32_t y = point.y;
    // The point lies the height plus 10 above the mouse, so this puts the top 39 below the mouse.
    // With the mouse at 150 and a height of 120, the point is 20 and y becomes 189.
    if (point.y < b.top) y = point.y + h + 49;
    if (y + h > b.bottom) y = b.bottom - h;
    BalloonAvoidObstacle(&x, &y, w, h, b);
    return SBalloonPoint{x, y};
}

// ---------------------------------------------------------------------------------------------
// Look-ups at a world point

CNode* FindNodeNearPoint(const vhgl::S_VECTOR4& point) {
    // The casts cut the fraction towards zero, and the point's height is not used. World x 1000
    // becomes grid x 2048.
    const auto gx = static_cast<std::int32_t>(point.x * kBalloonGridPerWorld);
    const auto gz = static_cast<std::int32_t>(point.z * kBalloonGridPerWorld);
    return FindNearestNodeInRadius(gx, gz, kBalloonNodeRadius);
}

CArtificialObject* FindStageObjectAtPoint(const vhgl::S_VECTOR4& point) {
    CStage& stage = GetStage();
    // Cities are tried first, with a factor of 1 at every zoom level, so a city wins over a
    // building at the same point. A negative result means no hit.
    const std::int32_t city = stage.cityObjects.FindObjectAtPoint(point, 1.0f);
    if (city >= 0) return &stage.cityObjects.GetObject(static_cast<std::uint32_t>(city));
    // The level is raised to at least 0 before the unsigned conversion below. Otherwise -1 would
    // wrap to a huge value and select the last factor, 4.5, instead of the first, 1.5.
    const int level = stage.cameraCtrl.ZoomLevel();
    // The table stops at level 5: the farther levels keep its last factor.
    const std::size_t row = std::min<std::size_t>(static_cast<std::size_t>(std::max(level, 0)), kBalloonBuildingRadius.size() - 1);
    const std::int32_t hit = stage.buildingObjects.FindObjectAtPoint(point, kBalloonBuildingRadius[row]);
    if (hit < 0) return nullptr;
    CArtificialObject& building = stage.buildingObjects.GetObject(static_cast<std::uint32_t>(hit));
    // The kind is tested only after the hit, so a rejected building ends the search with null and
    // no other building is tried.
    if (level >= kFarZoomLevel && BalloonIsPlaceBuilding(building.kind)) return nullptr;
    return &building;
}
