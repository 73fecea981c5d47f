// The sortie dialog as a player sees it, on SDL's offscreen driver at 1280 x 720: the tour's
// scripted player starts a plain new game and on the map the player's officer, at his city, opens
// the bar's gate menu with a click and calls a sortie of his own from its entry. The target step with its buttons and the outline panel is read
// back against its reference; the first city offered on the roads within the camera's reach is picked by a click on
// its plate and confirmed; in the army step
// the first base city picked opens the army composition dialog, read back too; its auto
// composition and OK plan one army, and the army step with it is read back over the middle of its
// route; there the planned army's route arrow is looked for along its nodes, in the frame beside one drawn without the
// arrows; the target step is read over the whole map in its selection kind, the base city's plate
// is read with the planned army's preview against the frame without it, and a waypoint picked
// through the outline's button is read with its marker against the frame without the marker, and a
// click on the marker's button gives it up; the dialog's OK then sends the army onto the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_main.h"
#include "command/sortie_exec.h"
#include "command/sortie_plan.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/hensei_dlg.h"
#include "dialogs/hensei_unit_panel.h"
#include "dialogs/sortie_dlg.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/main_command_bar.h"
#include "render/view_set.h"
#include "screens/mapinfo/city_pane_sortie.h"
#include "screens/mapinfo/city_plate_panes.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/overlay/arrow_tex_marker.h"
#include "stage/overlay/stage_arrows.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/driver/march_script.h"
#include "tools/tour/scripted_player.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::sortie_scene {
namespace {

constexpr int kSgFrameLimit = 20000;
constexpr int kSgSettleFrames = 40;
constexpr int kSgWaitFrames = 300;
constexpr int kSgGridColumns = 40;
constexpr int kSgGridRows = 24;
constexpr int kSgGridTolerance = 8;
constexpr int kSgWidth = 1280;
constexpr int kSgHeight = 720;
constexpr std::uint32_t kSgCities = 60;
// A route's point counts as drawn when a pixel within this many of it changes by more than the
// tolerance once the arrows are taken away.
constexpr int kSgArrowReach = 3;
constexpr int kSgRouteZoom = 3;
constexpr int kSgArrowTolerance = 24;
constexpr int kSgPickZoom = 2;

struct SgShot {
    std::string name;
    int step = -1;
    int off = -1;
    std::string seen;
    std::string picture;
};

struct SgScene {
    bool onMap = false;
    bool done = false;
    int frames = 0;
    std::vector<SgShot> shots;
    int plannedAtOk = 0;
    // The city whose plate the target step's click went to, and the target the dialog then had.
    int clickedCity = -1;
    int targetTaken = -1;
    bool applied = false;
    int armiesBefore = 0;
    int armiesAfter = 0;
    // The army step's route arrows: the routes planned, the marker's groups, the route's points on
    // the screen and those where the arrow shows.
    std::size_t routes = 0;
    std::uint32_t arrowGroups = 0;
    int arrowPoints = 0;
    int arrowSeen = 0;
    std::string arrowPicture;
    // The target step's map: the selection kind and the camera's zoom level as it was shot.
    int targetKind = -1;
    int targetZoom = -1;
    // The army step's sortie pane on the base city's plate: drawn, its preview's pixels, and how
    // many of them change when the map screen leaves the army step's selection kind.
    int armyKind = -1;
    bool paneDrawn = false;
    int panePixels = 0;
    int paneChanged = 0;
    std::string panePicture;
    // The waypoint picked through the outline's button: the candidate's waypoint, the marker over
    // it and how many of its pixels change once the marker is taken away.
    int waypoint = -1;
    int waypointKind = -1;
    bool markerShown = false;
    int markerPixels = 0;
    int markerChanged = 0;
    std::string markerPicture;
    bool markerAfterCancel = true;
    // The composition's faces once the auto composition has filled its units: the pixels of the
    // face areas of the units' officers and how many of them change when the faces are not in.
    int faceAreas = 0;
    int facePixels = 0;
    int faceChanged = 0;
    // The right half of each leader's face, which only the wide medium face reaches.
    int leaderPixels = 0;
    int leaderChanged = 0;
    std::string facePicture;
    // The unit panels' backs (read while the faces wait, against the dialog's back), the commander's
    // mark (against the frame without it) and the away marks (against the bare face area, read while
    // the faces wait).
    int backPanels = 0;
    int backPixels = 0;
    int backShown = 0;
    int markPixels = 0;
    int markChanged = 0;
    int awayMarks = 0;
    int awayPixels = 0;
    int awayBlue = 0;
    std::string marksPicture;
    // The unit given an officer from another city as its first deputy while the marks are read.
    CButai* awayUnit = nullptr;
    std::string failure;
};
SgScene g_sg;

int SgArmiesOnMap() {
    int n = 0;
    for (const CGunzei& army : GetGameData().gunzeis)
        if (!IsGunzeiUnused(&army)) ++n;
    return n;
}

void SgFail(const std::string& why) {
    if (g_sg.failure.empty()) g_sg.failure = why;
    g_sg.done = true;
    RequestQuit();
}

void SgWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_sg.done) return true;
        if (condition()) {
            g_sg.frames = 0;
            return true;
        }
        if (++g_sg.frames > kSgWaitFrames) {
            g_sg.frames = 0;
            SgFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    player.QueueFrames(kSgSettleFrames);
}

CCmdShutsujinDlgBase* SgSortie() { return dynamic_cast<CCmdShutsujinDlgBase*>(g_CmdDlgTop); }
CCmdHenseiDlgBase* SgComposition() { return dynamic_cast<CCmdHenseiDlgBase*>(g_CmdDlgTop); }

// The sortie dialog on top in the step, its map selection waiting for a pick.
bool SgInStep(int step) {
    const CCmdShutsujinDlgBase* d = SgSortie();
    return d != nullptr && d->Step() == step && GetStrategyWinMgr().m_TargetPickActive;
}

// The frame read over the area (the whole screen when the area is empty) against the reference.
void SgShoot(const std::string& name, std::function<SViewRect()> area, std::function<int()> step) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name, area, step] {
        if (g_sg.done) return true;
        if (!mapgl::FrameRead() && ++g_sg.frames <= kSgWaitFrames) return false;
        g_sg.frames = 0;
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        SViewRect r = area();
        if (r.width <= 0 || r.height <= 0)
            r = SViewRect{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, r, kSgGridColumns, kSgGridRows), kSgGridTolerance);
        SgShot shot{name, step(), check.off, check.seen, ""};
        if (name == "sortie_target_step") {
            g_sg.targetKind = GetStrategyWinMgr().m_ScreenMode;
            g_sg.targetZoom = GetStage().cameraCtrl.ZoomLevel();
        }
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_sg.shots.push_back(shot);
        return true;
    });
}

void SgThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_sg.done) next();
        return true;
    });
}

void SgClick(const CCmnControl* control, const char* what) {
    if (control == nullptr || !control->IsVisible() || !control->IsEnabled()) {
        SgFail(std::string("no ") + what + " to click");
        return;
    }
    const SViewRect r = control->GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    tour::GetScriptedPlayer().QueueFrames(2);
    tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
}

// The targets offered that stand on the roads, the cities first, and none of the player's own
// cities (a march on one of them moves an army rather than sending it): the first of them is
// picked, so that the planned army has a route to show.
const std::vector<STargetRef>& SgTargetsOnTheRoads() {
    static std::vector<STargetRef> targets;
    targets.clear();
    const int own = GetPlayerForceId();
    for (const bool cities : {true, false}) {
        for (const STargetRef& t : GetSortieTargetList()) {
            const bool city = t.Kind() == TargetKind::Place && t.GetPlace() != nullptr && t.GetPlace()->GetIndex() < kSgCities;
            if (city && own >= 0 && GetCityForceIdById(t.Index()) == own) continue;
            if (t.GetNode() != nullptr && city == cities) targets.push_back(t);
        }
    }
    return targets;
}

// The first city offered on the roads that the camera can reach, with the camera over it near
// enough for its plate; then a click on the plate, as the player picks it; `then` follows the click.
void SgClickOfferedCity(void (*then)()) {
    tour::GetScriptedPlayer().Queue([] {
        if (g_sg.done) return true;
        const CCameraCtrl& camera = GetStage().cameraCtrl;
        for (const STargetRef& t : SgTargetsOnTheRoads()) {
            if (t.Kind() != TargetKind::Place || t.Index() >= kSgCities) continue;
            float x = 0.0f;
            float y = 0.0f;
            float z = 0.0f;
            t.GetPlace()->GetWorldPosition(&x, &y, &z);
            if (x < camera.boundsMin.x || x > camera.boundsMax.x || z < camera.boundsMin.z || z > camera.boundsMax.z) continue;
            g_sg.clickedCity = t.Index();
            GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z, 1.0f}, GetZoomLevelDistance(kSgPickZoom), 0.0);
            return true;
        }
        SgFail("no city offered within the camera's reach");
        return true;
    });
    still::QueueUntilStill(tour::GetScriptedPlayer(), kSgSettleFrames);
    tour::GetScriptedPlayer().Queue([then] {
        if (g_sg.done) return true;
        const CStrategyWinMgr& screen = GetStrategyWinMgr();
        const COnMapCityInfoWinBase& plate = screen.m_CityInfoWins[static_cast<std::size_t>(g_sg.clickedCity)];
        bool shown = false;
        for (int i = 0; i < screen.m_ShownCityCount; ++i) shown = shown || screen.m_ShownCityWins[static_cast<std::size_t>(i)] == &plate;
        if (!shown || !plate.IsVisible()) {
            SgFail("the offered city's plate is not on the map");
            return true;
        }
        const SViewRect r = plate.GetAbsoluteRect();
        tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
        tour::GetScriptedPlayer().QueueFrames(2);
        tour::GetScriptedPlayer().QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
        SgThen(then);
        return true;
    });
}

// A pick on the map, as a click on the target's plate or figure hands it to the selection.
void SgPick(std::function<const std::vector<STargetRef>&()> list, const char* what) {
    const std::string name = what;
    tour::GetScriptedPlayer().Queue([list, name] {
        if (g_sg.done) return true;
        if (list().empty()) {
            SgFail("no " + name + " offered");
            return true;
        }
        GetStrategyWinMgr().AddClickedTarget(list().front());
        return true;
    });
}

SViewRect SgWholeScreen() { return SViewRect{0, 0, 0, 0}; }

// The rectangle's points on the screen counted into *pixels, and those where the test holds into
// *hits.
template <typename Hit>
void SgCountIn(const SViewRect& r, const Hit& hit, int* pixels, int* hits) {
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, kSgHeight); ++y) {
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, kSgWidth); ++x) {
            ++*pixels;
            if (hit(x, y)) ++*hits;
        }
    }
}

// The rectangle's points on the screen, and those where the two pictures differ.
void SgCountChanged(const zorel::probes::SPictureProbe& a, const zorel::probes::SPictureProbe& b, const SViewRect& r,
                    int* pixels, int* changed) {
    const auto differ = [&a, &b](int x, int y) {
        return zorel::probes::SPictureProbe::Distance(a.At(x, y), b.At(x, y)) > kSgArrowTolerance;
    };
    SgCountIn(r, differ, pixels, changed);
}

int SgSortieStep() { return SgSortie() != nullptr ? SgSortie()->Step() : -1; }

void SgPhaseSend() {
    const CCmdShutsujinDlgBase* d = SgSortie();
    if (d == nullptr) return SgFail("the sortie dialog went away before its OK");
    g_sg.plannedAtOk = d->PlannedArmies();
    SgClick(&d->buttonSets[1].buttons[0], "sortie OK button");
    // The armies are counted as the dialog closes, before the computer's forces march again.
    SgWaitFor(
        [] {
            if (g_CmdDlgTop != nullptr) return false;
            g_sg.armiesAfter = SgArmiesOnMap();
            return true;
        },
        "the sortie dialog to close");
    SgThen([] {
        InstallShutsujinDialogDouble([](CCmdShutsujinExec&) { return false; });
        g_sg.applied = g_sg.armiesAfter > g_sg.armiesBefore && GetOpenSortieDlg() == nullptr;
        g_sg.done = true;
        RequestQuit();
    });
}

// The planned route's points on the screen (the middle of each step between its nodes, where the
// marker lays the ribbon).
std::vector<std::pair<int, int>> SgRoutePoints() {
    std::vector<std::pair<int, int>> out;
    const CStageArrows& arrows = GetStage().arrows;
    const CArrowTexMarker& marker = GetStage().arrowTexMarker;
    for (const CStageArrows::SPlannedRoute& route : arrows.plannedRoutes) {
        for (std::uint32_t k = 1; k < route.record.nodeCount; ++k) {
            const vhgl::S_VECTOR4 a = marker.NodePosition(route.record.nodes[k - 1], CStageArrows::kTypeDefault);
            const vhgl::S_VECTOR4 b = marker.NodePosition(route.record.nodes[k], CStageArrows::kTypeDefault);
            const vhgl::S_VECTOR4 s =
                GetMainView().WorldToScreen(vhgl::S_VECTOR4{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 1.0f});
            if (s.w == 0.0f || s.x < kSgArrowReach || s.y < kSgArrowReach || s.x >= kSgWidth - kSgArrowReach ||
                s.y >= kSgHeight - kSgArrowReach)
                continue;
            out.emplace_back(static_cast<int>(s.x), static_cast<int>(s.y));
        }
    }
    return out;
}

// The camera over the middle of the planned route, near enough for the arrows to be drawn.
void SgOverTheRoute() {
    tour::GetScriptedPlayer().Queue([] {
        if (g_sg.done) return true;
        const std::vector<CStageArrows::SPlannedRoute>& routes = GetStage().arrows.plannedRoutes;
        if (routes.empty() || routes[0].record.nodeCount < 2) {
            SgFail("no planned route to look at");
            return true;
        }
        const SRouteRecord& r = routes[0].record;
        const vhgl::S_VECTOR4 mid = GetStage().arrowTexMarker.NodePosition(r.nodes[r.nodeCount / 2], CStageArrows::kTypeDefault);
        GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{mid.x, 0.0f, mid.z, 1.0f}, GetZoomLevelDistance(kSgRouteZoom), 0.0);
        return true;
    });
    tour::GetScriptedPlayer().QueueFrames(kSgSettleFrames);
}

// The army step's frame with its route arrows, then one with the arrows taken away (drawn again
// after): along the route the two must differ.
void SgLookAtTheRoutes() {
    auto withArrows = std::make_shared<mapgl::MapFrame>();
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([withArrows] {
        if (g_sg.done) return true;
        if (!mapgl::FrameRead() && ++g_sg.frames <= kSgWaitFrames) return false;
        g_sg.frames = 0;
        *withArrows = mapgl::ShownFrame();
        g_sg.routes = GetStage().arrows.plannedRoutes.size();
        g_sg.arrowGroups = GetStage().arrowTexMarker.groupCount;
        GetStage().arrows.ClearRouteArrows();
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([withArrows] {
        if (g_sg.done) return true;
        if (!mapgl::FrameRead() && ++g_sg.frames <= kSgWaitFrames) return false;
        g_sg.frames = 0;
        const mapgl::MapFrame without = mapgl::ShownFrame();
        if (CCmdShutsujinDlgBase* d = SgSortie()) d->DrawSortieRoutes();
        const std::vector<std::pair<int, int>> points = SgRoutePoints();
        const zorel::probes::SPictureProbe a = withArrows->Probe();
        const zorel::probes::SPictureProbe b = without.Probe();
        g_sg.arrowPoints = static_cast<int>(points.size());
        for (const auto& [x, y] : points) {
            bool seen = false;
            for (int dy = -kSgArrowReach; dy <= kSgArrowReach && !seen; ++dy)
                for (int dx = -kSgArrowReach; dx <= kSgArrowReach && !seen; ++dx)
                    seen = zorel::probes::SPictureProbe::Distance(a.At(x + dx, y + dy), b.At(x + dx, y + dy)) > kSgArrowTolerance;
            g_sg.arrowSeen += seen ? 1 : 0;
        }
        if (g_sg.arrowSeen * 2 < g_sg.arrowPoints || g_sg.arrowPoints == 0 || mapgl::WritingReferences()) {
            g_sg.arrowPicture = mapgl::KeepFrame(*withArrows, "sortie_route_arrows");
            (void)mapgl::KeepFrame(without, "sortie_route_arrows_taken_away");
        }
        return true;
    });
}

// The base city's plate near enough for its pane, the frame read with the army step's pane, then
// with the map screen out of the army step's selection kind (the plate's pane goes): over the
// pane's army preview the two must differ.
void SgLookAtThePane() {
    static int base = -1;
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        if (g_sg.done) return true;
        const CCmdShutsujinDlgBase* d = SgSortie();
        base = d != nullptr ? d->Candidate()->armies[0].baseCity : -1;
        if (base < 0 || base >= static_cast<int>(kSgCities)) {
            SgFail("no planned base city");
            return true;
        }
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        GetPlaceFunc(static_cast<std::uint32_t>(base))->GetWorldPosition(&x, &y, &z);
        GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z, 1.0f}, GetZoomLevelDistance(kSgPickZoom), 0.0);
        return true;
    });
    still::QueueUntilStill(player, kSgSettleFrames);
    auto withPane = std::make_shared<mapgl::MapFrame>();
    auto area = std::make_shared<SViewRect>();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([withPane, area] {
        if (g_sg.done) return true;
        if (!mapgl::FrameRead() && ++g_sg.frames <= kSgWaitFrames) return false;
        g_sg.frames = 0;
        *withPane = mapgl::ShownFrame();
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        g_sg.armyKind = screen.m_ScreenMode;
        const CInfoCityShutsugekiWin& pane = screen.m_CityInfoWins[static_cast<std::size_t>(base)].panes->sortie;
        g_sg.paneDrawn = pane.drawnThisFrame != 0 && pane.valid != 0;
        *area = pane.armyPlate.GetAbsoluteRect();
        screen.m_ScreenMode = 0;
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([withPane, area] {
        if (g_sg.done) return true;
        if (!mapgl::FrameRead() && ++g_sg.frames <= kSgWaitFrames) return false;
        g_sg.frames = 0;
        GetStrategyWinMgr().m_ScreenMode = kSortieKindArmies;
        const mapgl::MapFrame without = mapgl::ShownFrame();
        const zorel::probes::SPictureProbe a = withPane->Probe();
        const zorel::probes::SPictureProbe b = without.Probe();
        SgCountChanged(a, b, *area, &g_sg.panePixels, &g_sg.paneChanged);
        if (g_sg.paneChanged * 2 < g_sg.panePixels || g_sg.panePixels == 0 || mapgl::WritingReferences())
            g_sg.panePicture = mapgl::KeepFrame(*withPane, "sortie_base_pane");
        return true;
    });
}

// The outline's waypoint button, a place offered picked in the waypoint step, then the camera over
// it: the frame with the waypoint's marker against one with the marker hidden.
void SgPickTheWaypoint() {
    const CCmdShutsujinDlgBase* d = SgSortie();
    SgClick(d != nullptr ? &d->outline.buttons[1] : nullptr, "outline's waypoint button");
    SgWaitFor([] { return SgSortie() != nullptr && SgSortie()->Step() == 2 && GetStrategyWinMgr().m_TargetPickActive; },
              "the waypoint step");
    tour::GetScriptedPlayer().Queue([] {
        if (g_sg.done) return true;
        g_sg.waypointKind = GetStrategyWinMgr().m_ScreenMode;
        return true;
    });
    SgPick(&GetSortiePlaceList, "waypoint");
    SgWaitFor([] { return SgInStep(1) && SgSortie()->Candidate()->meetingNode >= 0; }, "the waypoint taken");
    tour::GetScriptedPlayer().Queue([] {
        if (g_sg.done) return true;
        g_sg.waypoint = SgSortie()->Candidate()->meetingNode;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        GetPlaceFunc(static_cast<std::uint32_t>(g_sg.waypoint))->GetWorldPosition(&x, &y, &z);
        GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z, 1.0f}, GetZoomLevelDistance(kSgPickZoom), 0.0);
        return true;
    });
    still::QueueUntilStill(tour::GetScriptedPlayer(), kSgSettleFrames);
    auto withMarker = std::make_shared<mapgl::MapFrame>();
    auto area = std::make_shared<SViewRect>();
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([withMarker, area] {
        if (g_sg.done) return true;
        if (!mapgl::FrameRead() && ++g_sg.frames <= kSgWaitFrames) return false;
        g_sg.frames = 0;
        *withMarker = mapgl::ShownFrame();
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        g_sg.markerShown = screen.m_MusterTargetWin.IsVisible();
        *area = screen.m_MusterTargetWin.GetAbsoluteRect();
        screen.m_MusterTargetWin.SetVisible(false);
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([withMarker, area] {
        if (g_sg.done) return true;
        if (!mapgl::FrameRead() && ++g_sg.frames <= kSgWaitFrames) return false;
        g_sg.frames = 0;
        GetStrategyWinMgr().m_MusterTargetWin.SetVisible(true);
        const mapgl::MapFrame without = mapgl::ShownFrame();
        const zorel::probes::SPictureProbe a = withMarker->Probe();
        const zorel::probes::SPictureProbe b = without.Probe();
        SgCountChanged(a, b, *area, &g_sg.markerPixels, &g_sg.markerChanged);
        if (g_sg.markerChanged * 4 < g_sg.markerPixels || g_sg.markerPixels == 0 || mapgl::WritingReferences())
            g_sg.markerPicture = mapgl::KeepFrame(*withMarker, "sortie_waypoint_marker");
        return true;
    });
    // A click on the marker's own button gives the waypoint up; then the sortie is sent.
    SgThen([] {
        SgClick(&GetStrategyWinMgr().m_MusterTargetWin.button, "waypoint marker's cancel button");
        SgWaitFor([] { return SgInStep(1) && SgSortie()->Candidate()->meetingNode < 0; }, "the waypoint given up");
        SgThen([] {
            g_sg.markerAfterCancel = GetStrategyWinMgr().m_MusterTargetWin.IsVisible();
            SgPhaseSend();
        });
    });
}

// An officer who stands in another city than the army's base, as the first deputy of the first
// shown unit that has none, so that the panel shows its away mark.
void SgSeatAnAwayDeputy(CCmdHenseiDlgBase& d) {
    for (CHenseiUnitPanel& p : d.panels) {
        if (p.OfficerOf(0) < 0 || p.OfficerOf(1) >= 0 || p.candidate == nullptr) continue;
        const CCmdShutsujinArmy* army = p.candidate->GetArmy(p.armyIndex);
        if (army == nullptr) return;
        for (int id = 0; id < CBushou::kCount; ++id) {
            const int city = GetBushouCurrentCityIdById(static_cast<std::uint32_t>(id));
            const int face = GetBushouKaoIdById(static_cast<std::uint32_t>(id), 0);
            if (city < 0 || city == army->baseCity || face < 0 || face >= 1400 || id == p.OfficerOf(0)) continue;
            p.unit->bushouId[1] = static_cast<std::int16_t>(id);
            g_sg.awayUnit = p.unit;
            return;
        }
        return;
    }
}

// The officers' faces on the composition's unit panels: the frame with them in, against the
// frame drawn while every panel's faces wait to come in (their counters held back).
void SgLookAtTheFaces() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    auto withFaces = std::make_shared<mapgl::MapFrame>();
    player.Queue([] {
        if (CCmdHenseiDlgBase* d = SgComposition()) SgSeatAnAwayDeputy(*d);
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([withFaces] {
        if (g_sg.done) return true;
        if (!mapgl::FrameRead() && ++g_sg.frames <= kSgWaitFrames) return false;
        g_sg.frames = 0;
        *withFaces = mapgl::ShownFrame();
        if (CCmdHenseiDlgBase* d = SgComposition())
            for (CHenseiUnitPanel& p : d->panels) p.counter = -kSgFrameLimit;
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([withFaces] {
        if (g_sg.done) return true;
        if (!mapgl::FrameRead() && ++g_sg.frames <= kSgWaitFrames) return false;
        g_sg.frames = 0;
        CCmdHenseiDlgBase* d = SgComposition();
        if (d == nullptr) {
            SgFail("the composition dialog went while its faces were read");
            return true;
        }
        const zorel::probes::SPictureProbe a = withFaces->Probe();
        const zorel::probes::SPictureProbe b = mapgl::ShownFrame().Probe();
        for (CHenseiUnitPanel& p : d->panels) {
            p.counter = kSgFrameLimit;
            if (p.unit == nullptr) continue;
            for (std::size_t k = 0; k < p.faceAreas.size(); ++k) {
                if (p.OfficerOf(static_cast<int>(k)) < 0) continue;
                ++g_sg.faceAreas;
                SgCountChanged(a, b, p.faceAreas[k].GetAbsoluteRect(), &g_sg.facePixels, &g_sg.faceChanged);
                if (k == 0) {
                    const SViewRect r = p.faceAreas[0].GetAbsoluteRect();
                    SgCountChanged(a, b, {r.x + 66, r.y + 8, 52, 44}, &g_sg.leaderPixels, &g_sg.leaderChanged);
                }
            }
        }
        if (g_sg.faceChanged * 2 < g_sg.facePixels || g_sg.facePixels == 0 || g_sg.leaderChanged * 2 < g_sg.leaderPixels ||
            mapgl::WritingReferences())
            g_sg.facePicture = mapgl::KeepFrame(*withFaces, "sortie_composition_faces");
        for (CHenseiUnitPanel& p : d->panels) {
            if (p.unit == nullptr) continue;
            // The panel's corner: the leader's face stands 126 right of it and 4 down, on the back.
            const SViewRect leaderFace = p.faceAreas[0].GetAbsoluteRect();
            const SViewPoint origin{leaderFace.x - 126, leaderFace.y - 4};
            ++g_sg.backPanels;
            // The back under the leader's face, bare while the faces wait, against the dialog's back
            // between the back and the unit's values right of it.
            SgCountIn({origin.x + 130, origin.y + 8, 8, 48},
                      [&b, &origin](int x, int y) {
                          return zorel::probes::SPictureProbe::Distance(b.At(x, y), b.At(origin.x + 376, y)) > kSgArrowTolerance;
                      },
                      &g_sg.backPixels, &g_sg.backShown);
            if (p.leaderIsCommander)
                SgCountChanged(a, b, {origin.x + 230, origin.y + 44, 16, 16}, &g_sg.markPixels, &g_sg.markChanged);
            for (std::size_t k = 0; k < p.faceAreas.size(); ++k) {
                if (!p.IsOfficerAway(static_cast<int>(k))) continue;
                ++g_sg.awayMarks;
                const SViewRect r = p.faceAreas[k].GetAbsoluteRect();
                SgCountIn({r.x + 5, r.y + 5, 14, 14},
                          [&b, &r](int x, int y) {
                              // Against the face area's lower right, bare while the face waits.
                              return zorel::probes::SPictureProbe::Distance(b.At(x, y), b.At(r.x + 48, r.y + 48)) >
                                     kSgArrowTolerance;
                          },
                          &g_sg.awayPixels, &g_sg.awayBlue);
            }
        }
        if (g_sg.backShown * 2 < g_sg.backPixels || g_sg.markChanged * 2 < g_sg.markPixels ||
            g_sg.awayBlue * 4 < g_sg.awayPixels || mapgl::WritingReferences())
            g_sg.marksPicture = mapgl::KeepFrame(*withFaces, "sortie_composition_marks");
        if (g_sg.awayUnit != nullptr) g_sg.awayUnit->bushouId[1] = -1;
        return true;
    });
}

void SgPhaseComposition() {
    SgShoot("sortie_composition",
            [] { return SgComposition() != nullptr ? SgComposition()->GetAbsoluteRect() : SgWholeScreen(); },
            [] { return SgComposition() != nullptr ? 1 : -1; });
    SgThen([] {
        CCmdHenseiDlgBase* d = SgComposition();
        if (d == nullptr) return SgFail("no composition dialog");
        SgClick(&d->armyButtons[CCmdHenseiDlgBase::kAutoCompose], "auto composition button");
        SgWaitFor([] { return SgComposition() != nullptr && SgComposition()->okButton.IsEnabled(); },
                  "the composition to pass");
        SgLookAtTheFaces();
        SgThen([] {
            SgClick(SgComposition() != nullptr ? &SgComposition()->okButton : nullptr, "composition OK button");
            SgWaitFor([] { return SgInStep(1) && SgSortie()->PlannedArmies() > 0; }, "the army step with an army");
            SgOverTheRoute();
            SgShoot("sortie_army_step", &SgWholeScreen, &SgSortieStep);
            SgLookAtTheRoutes();
            SgLookAtThePane();
            SgThen(&SgPickTheWaypoint);
        });
    });
}

void SgPhaseTargetTaken();

void SgPhaseTarget() {
    SgWaitFor([] { return SgInStep(0); }, "the sortie's target step");
    SgShoot("sortie_target_step", &SgWholeScreen, &SgSortieStep);
    SgClickOfferedCity(&SgPhaseTargetTaken);
}

void SgPhaseTargetTaken() {
    SgWaitFor([] { return SgSortie() != nullptr && !SgSortie()->Candidate()->target.IsNone(); }, "the target taken");
    SgThen([] {
        g_sg.targetTaken = SgSortie()->Candidate()->target.Index();
        const CCmdShutsujinDlgBase* d = SgSortie();
        SgClick(d != nullptr ? &d->buttonSets[0].buttons[0] : nullptr, "target confirm button");
        SgWaitFor([] { return SgInStep(1); }, "the army step");
        SgPick(&GetSortieBaseCityList, "base city");
        SgWaitFor([] { return SgComposition() != nullptr; }, "the composition dialog");
        SgThen(&SgPhaseComposition);
    });
}

// The first shown control with the id, or null.
const CCmnControl* SgShownControl(int id) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (const CCmnControl* control : layers.Layer(layer))
            if (control->GetId() == id && control->IsVisible()) return control;
    return nullptr;
}

// The player's city in focus, a click on the bar's gate button and one on its menu's sortie
// entry; the decline the reading player stands in the dialog's place is put aside for it.
void SgOpenSortieFromTheGate() {
    tour::GetScriptedPlayer().Queue([] {
        if (!g_sg.done && !mapgl::FocusPlayersCity()) SgFail("no city of the player's officer");
        return true;
    });
    SgWaitFor([] { return GetStrategyWinMgr().m_MainCmdWin.CityButton(cmdid::kCityGate).IsVisible(); },
              "the bar's gate button");
    SgThen([] {
        g_sg.armiesBefore = SgArmiesOnMap();
        InstallShutsujinDialogDouble(nullptr);
        SgClick(&GetStrategyWinMgr().m_MainCmdWin.CityButton(cmdid::kCityGate), "gate button");
        SgWaitFor([] { return SgShownControl(cmdid::kGateSortie) != nullptr; }, "the gate menu's sortie entry");
        SgThen([] {
            SgClick(SgShownControl(cmdid::kGateSortie), "gate menu's sortie entry");
            SgPhaseTarget();
        });
    });
}

void SgAfterPass() {
    if (g_sg.done || g_sg.onMap) return;
    g_sg.onMap = true;
    // An army of another force out of its ruler's city, on the roads as a target.
    const CGame& game = GetGameData();
    const int day = static_cast<int>(game.GetDayCount());
    const int hour = game.state.hour;
    RunMarchScriptHour(LaunchesOutOfRulersCities(day, hour, 1, GetPlayerForceId(), 1), day, hour);
    tour::GetScriptedPlayer().QueueFrames(kSgSettleFrames);
    SgOpenSortieFromTheGate();
}

void SgCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kSgFrameLimit || g_sg.done) return;
    SgFail("the scene did not come to its end");
}

class SortieDlgGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sg = SgScene{};
        mapgl::MapGameOptions options;
        options.home = "sortie_dlg_home";
        options.clockSpeed = 0;
        options.afterPass = &SgAfterPass;
        options.everyFrame = &SgCheckFrameLimit;
        options.desktopWidth = kSgWidth;
        options.desktopHeight = kSgHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override {
        InstallShutsujinDialogDouble([](CCmdShutsujinExec&) { return false; });
        run_.Stop();
    }
    mapgl::MapGameRun run_;
};

TEST_F(SortieDlgGlTest, FromTheGateMenuTheTargetStepTheCompositionAndTheArmyStepThenTheArmyMarches) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_sg.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_sg.failure.empty()) << g_sg.failure;
    ASSERT_EQ(g_sg.shots.size(), 3u);
    const int steps[] = {0, 1, 1};
    for (std::size_t i = 0; i < g_sg.shots.size(); ++i) {
        const SgShot& s = g_sg.shots[i];
        EXPECT_EQ(s.step, steps[i]) << s.name;
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    }
    EXPECT_EQ(g_sg.routes, 1u) << "the planned army's route";
    EXPECT_GE(g_sg.arrowGroups, 1u) << "the route arrow's groups in the army step's frame";
    EXPECT_GT(g_sg.arrowPoints, 0) << "the route on the screen";
    EXPECT_GE(g_sg.arrowSeen * 2, g_sg.arrowPoints)
        << g_sg.arrowSeen << " of " << g_sg.arrowPoints << " route points show the arrow in " << g_sg.arrowPicture;
    EXPECT_EQ(g_sg.targetKind, kSortieKindTarget);
    EXPECT_EQ(g_sg.targetZoom, kOverviewZoomLevel) << "the target is chosen over the whole map";
    EXPECT_EQ(g_sg.armyKind, kSortieKindArmies);
    EXPECT_TRUE(g_sg.paneDrawn) << "the base city's plate shows the planned army";
    EXPECT_GT(g_sg.panePixels, 0);
    EXPECT_GE(g_sg.paneChanged * 2, g_sg.panePixels)
        << g_sg.paneChanged << " of " << g_sg.panePixels << " pixels of the army preview show it in " << g_sg.panePicture;
    EXPECT_EQ(g_sg.waypointKind, kSortieKindWaypoint);
    EXPECT_GE(g_sg.waypoint, 0);
    EXPECT_TRUE(g_sg.markerShown) << "the waypoint's marker";
    EXPECT_GT(g_sg.markerPixels, 0);
    EXPECT_GE(g_sg.markerChanged * 4, g_sg.markerPixels)
        << g_sg.markerChanged << " of " << g_sg.markerPixels << " pixels of the waypoint marker show it in " << g_sg.markerPicture;
    EXPECT_FALSE(g_sg.markerAfterCancel) << "the cancelled waypoint's marker went";
    EXPECT_GE(g_sg.clickedCity, 0);
    EXPECT_EQ(g_sg.targetTaken, g_sg.clickedCity) << "the click on the offered city's plate made it the target";
    EXPECT_GE(g_sg.faceAreas, 1) << "the auto composition's unit with its officers";
    EXPECT_GT(g_sg.facePixels, 0);
    EXPECT_GE(g_sg.faceChanged * 2, g_sg.facePixels)
        << g_sg.faceChanged << " of " << g_sg.facePixels << " pixels of the units' face areas show the faces in "
        << g_sg.facePicture;
    EXPECT_GT(g_sg.leaderPixels, 0);
    EXPECT_GE(g_sg.leaderChanged * 2, g_sg.leaderPixels)
        << g_sg.leaderChanged << " of " << g_sg.leaderPixels
        << " pixels of the right half of the leaders' faces show the wide medium face in " << g_sg.facePicture;
    EXPECT_GE(g_sg.backPanels, 1);
    EXPECT_GE(g_sg.backShown * 2, g_sg.backPixels)
        << g_sg.backShown << " of " << g_sg.backPixels << " pixels of the unit panels' left strips show their backs in "
        << g_sg.marksPicture;
    EXPECT_GT(g_sg.markPixels, 0) << "the army's commander leads one of the shown units";
    EXPECT_GE(g_sg.markChanged * 2, g_sg.markPixels)
        << g_sg.markChanged << " of " << g_sg.markPixels << " pixels show the commander's mark in " << g_sg.marksPicture;
    EXPECT_NE(g_sg.awayUnit, nullptr) << "a unit given a deputy from another city";
    EXPECT_GE(g_sg.awayMarks, 1);
    EXPECT_GT(g_sg.awayPixels, 0);
    EXPECT_GE(g_sg.awayBlue * 4, g_sg.awayPixels)
        << g_sg.awayBlue << " of " << g_sg.awayPixels << " pixels show the away marks in " << g_sg.marksPicture;
    EXPECT_EQ(g_sg.plannedAtOk, 1);
    EXPECT_TRUE(g_sg.applied) << "the sortie's OK was not applied";
    EXPECT_EQ(g_sg.armiesAfter, g_sg.armiesBefore + 1);
    EXPECT_EQ(GetOpenSortieDlg(), nullptr);
}

}  // namespace
}  // namespace zorel::test::sortie_scene
