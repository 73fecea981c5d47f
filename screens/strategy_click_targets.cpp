// What a left click on the 3-D map means: the pointed object, or, when other cities, towns,
// armies and parties stand near it on the screen, the one the player picks in the chooser; the
// place of a popup off the screen's fixed windows; and whether a plate is shown this frame.
#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <vector>

#include "app/screen_settings.h"
#include "data/game.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_manager.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "render/picking.h"
#include "render/view.h"
#include "render/view_set.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "screens/kyoten_butai_select_win.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/objects/building_object.h"
#include "stage/objects/city_object.h"
#include "stage/overlay/balloon_manager.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/input_state.h"

namespace {

// The mission-letter kind whose target town the player may click while he carries it out.
constexpr int kClickMissionTownKind = 25;
// The chooser opens this far right of the pointer.
constexpr int kClickChooserOffsetX = 32;
// How high over an army's and a party's foot their plates stand, in world units.
constexpr float kClickArmyRaise = 800.0f;
constexpr float kClickPartyRaise = 550.0f;
// The screen mode in which armies are no click candidates (the sortie dialog's pick).
constexpr int kClickNoArmyMode = 10;
constexpr int kClickCities = static_cast<int>(kMapCityPlates);
constexpr int kClickTowns = static_cast<int>(kMapTownPlates);
constexpr int kClickArmies = static_cast<int>(kMapArmyPlates);

// Half the side of the square round the clicked object that other candidates must stand in.
float ClickSearchHalfWidth(int zoomLevel) {
    switch (zoomLevel) {
    case 0:
        return 300.0f;
    case 1:
        return 500.0f;
    case 2:
        return 700.0f;
    default:
        return 1000.0f;
    }
}

// The world point of a map target on the ground.
vhgl::S_VECTOR4 ClickWorldPosition(const CTargetFunc& target) {
    std::int32_t px = 0;
    std::int32_t pz = 0;
    target.GetPosition(&px, &pz);
    vhgl::S_VECTOR4 world{};
    GridToWorldPosition(&world, SGridPoint{px, pz});
    return world;
}

// The search square round the clicked object, and the screen the candidates must show on.
struct SClickArea {
    float cx = 0.0f;
    float cz = 0.0f;
    float half = 0.0f;
    SScreenRect screen;

    // The point projects onto the screen in front of the camera and stands inside the square
    // (its edges excluded).
    [[nodiscard]] bool Holds(const CView& view, const vhgl::S_VECTOR4& world) const {
        vhgl::S_VECTOR4 out{};
        if (!ProjectToScreen(view.worldToPixel, world, screen, out)) return false;
        return cx - half < world.x && world.x < cx + half && cz - half < world.z && world.z < cz + half;
    }
};

// The town of the player officer's mission letter when its kind is 25; -1 otherwise.
int ClickMissionTown() {
    const CBushou* officer = GetPlayerBushou();
    if (officer == nullptr) return -1;
    const int letter = officer->GetNinmujouId();
    if (letter < 0 || letter >= CNinmujou::kCount) return -1;
    const CNinmujou& n = GetGameData().ninmujous[static_cast<std::size_t>(letter)];
    if (n.letterKind != kClickMissionTownKind) return -1;
    return std::clamp(n.GetTargetWord(0), -1, 32767);
}

// The town the player's officer stands in now; -1 when he is not in a town.
int ClickCurrentTown() {
    const int place = GetBushouPlaceIndex(GetPlayerBushou()) - 60;
    return place >= 0 && place < CTown::kCount ? place : -1;
}

}  // namespace

bool CStrategyWinMgr::IsCityPlateShown(int id) const {
    for (int i = std::min(m_ShownCityCount, kClickCities) - 1; i >= 0; --i) {
        const COnMapCityInfoWinBase* plate = m_ShownCityWins[static_cast<std::size_t>(i)];
        if (plate != nullptr && plate->CityId() == id) return true;
    }
    return false;
}

bool CStrategyWinMgr::IsTownPlateShown(int id) const {
    for (int i = std::min(m_ShownTownCount, kClickTowns) - 1; i >= 0; --i) {
        const COnMapTownInfoWinBase* plate = m_ShownTownWins[static_cast<std::size_t>(i)];
        if (plate != nullptr && plate->TownId() == id) return true;
    }
    return false;
}

bool CStrategyWinMgr::IsArmyPlateShown(int id) const {
    for (int i = std::min(m_ShownGunzeiCount, kClickArmies) - 1; i >= 0; --i) {
        const COnMapGunzeiInfoWinBase* plate = m_ShownGunzeiWins[static_cast<std::size_t>(i)];
        // A plate that shows no army matches nothing.
        if (plate != nullptr && plate->ArmyId() >= 0 && plate->ArmyId() == id) return true;
    }
    return false;
}

bool CStrategyWinMgr::ResolveClickTarget(STargetRef* target) {
    if (target == nullptr) return false;
    CBalloonManager& balloons = GetMapBalloonSet();
    // The place whose balloon is up.
    CTargetFunc* balloonPlace = nullptr;
    if (balloons.placeCandidate.Kind() == TargetKind::Place) balloonPlace = balloons.placeCandidate.Object();
    *target = balloons.current;
    balloons.selected = balloons.current;
    if (!ChooseOverlappingTarget(target, &balloonPlace)) return false;
    if (balloonPlace != nullptr && target->Object() == balloonPlace) {
        target->SetTarget(balloonPlace);
        return true;
    }
    // A place whose balloon is not up is not clickable.
    return target->Kind() == TargetKind::Army || target->Kind() == TargetKind::GraphNode;
}

bool CStrategyWinMgr::ChooseOverlappingTarget(STargetRef* target, CTargetFunc** place) {
    if (target == nullptr) return true;
    const TargetKind kind = target->Kind();
    const CTargetFunc* object = target->Object();
    if ((kind != TargetKind::Place && kind != TargetKind::Army) || object == nullptr) return true;

    CStage& stage = GetStage();
    const CView& view = GetMainView();
    const vhgl::S_VECTOR4 centre = ClickWorldPosition(*object);
    SClickArea area;
    area.cx = centre.x;
    area.cz = centre.z;
    area.half = ClickSearchHalfWidth(GetZoomLevel(stage.cameraCtrl.distance));
    // Places and armies alike must show on the screen in effect (the configured size may differ
    // from it until a mode change is applied).
    area.screen = {0.0f, static_cast<float>(GetScreenWidth()), 0.0f, static_cast<float>(GetScreenHeight())};
    const int missionTown = ClickMissionTown();
    const int currentTown = ClickCurrentTown();

    std::vector<STargetRef> candidates;
    // Cities and towns, the city objects first.
    std::vector<CArtificialObject*> models;
    CollectPickModels(view, stage.cityObjects, &models, FLT_MAX, 0);
    CollectPickModels(view, stage.buildingObjects, &models, FLT_MAX, 1);
    for (const CArtificialObject* model : models) {
        const vhgl::S_MATRIX& m = model->GetMatrix(0);
        if (!area.Holds(view, vhgl::S_VECTOR4{m.m[3][0], m.m[3][1], m.m[3][2], 1.0f})) continue;
        const int p = model->placeIndex;
        if (p >= 0 && p < kClickCities) {
            if (IsCityPlateShown(p) && m_CityInfoWins[static_cast<std::size_t>(p)].selectionLock == 0)
                candidates.push_back(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(p))));
        } else if (p >= 60 && p < 60 + kClickTowns) {
            const int town = p - 60;
            if (IsTownPlateShown(town) && m_TownInfoWins[static_cast<std::size_t>(town)].selectionLock == 0 &&
                (town == missionTown || town == currentTown))
                candidates.push_back(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(p))));
        }
    }
    // Armies and parties of the figures; parties go first, the one found last at the front.
    for (const CGunzeiFormation* f = GetGunzeiManager().FirstFormation(); f != nullptr; f = f->next) {
        CGunzeiFunc* army = f->army;
        if (army == nullptr) continue;
        const int index = army->GetIndex();
        if (index < kClickArmies && m_GunzeiInfoWins[static_cast<std::size_t>(index)].selectionLock != 0) continue;
        vhgl::S_VECTOR4 at = ClickWorldPosition(*army);
        if (army->IsTravellingParty()) {
            at.y += kClickPartyRaise;
            if (area.Holds(view, at) && m_BushouInfoWins[0].selectionLock == 0)
                candidates.insert(candidates.begin(), STargetRef::Army(army));
        } else if (IsArmyPlateShown(index) && m_ScreenMode != kClickNoArmyMode) {
            at.y += kClickArmyRaise;
            if (area.Holds(view, at)) candidates.push_back(STargetRef::Army(army));
        }
    }
    // The armies standing on the clicked object's node.
    if (target->IsValid()) {
        if (const CNode* node = target->GetNode(); node != nullptr) {
            const auto& onNode = GetNodeManager().ArmiesPerElement();
            for (std::int32_t n = NodeLinksBegin(node); n != NodeLinksEnd(node); n = onNode.Next(n)) {
                CGunzeiFunc* army = onNode.Value(n);
                if (army == nullptr || !army->IsActive() || army->IsOutOfAction() || army->IsTravellingParty())
                    continue;
                const int index = army->GetIndex();
                if (index < kClickArmies && m_GunzeiInfoWins[static_cast<std::size_t>(index)].selectionLock != 0)
                    continue;
                const STargetRef ref = STargetRef::Army(army);
                if (std::find(candidates.begin(), candidates.end(), ref) == candidates.end()) candidates.push_back(ref);
            }
        }
    }
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    if (candidates.size() < 2) return true;

    // Several stand there: the player picks one beside the pointer.
    int pointerX = -1;
    int pointerY = -1;
    if (const CMouseState* mouse = FindMouseState(); mouse != nullptr) {
        pointerX = static_cast<int>(mouse->x);
        pointerY = static_cast<int>(mouse->y);
    }
    CBalloonManager& balloons = GetMapBalloonSet();
    CKyotenButaiSelectWin chooser;
    chooser.SetTargets(candidates);
    PlaySystemSe0();
    balloons.CloseAll();
    chooser.Open();
    m_ChooserWin = &chooser;
    const SViewPoint at = FitPopupPosition(pointerX + kClickChooserOffsetX, pointerY, chooser.width, chooser.height);
    chooser.x = at.x;
    chooser.y = at.y;
    const bool chosen = chooser.Run();
    balloons.ResetSelection(false);
    chooser.Close();
    m_ChooserWin = nullptr;

    const int row = chooser.result;
    if (!chosen || row >= CKyotenButaiSelectWin::kRows || row >= static_cast<int>(candidates.size())) return false;
    const STargetRef& picked = candidates[static_cast<std::size_t>(row)];
    *target = picked;
    if (place != nullptr && picked.Kind() == TargetKind::Place) *place = picked.IsValid() ? picked.Object() : nullptr;
    return true;
}

SViewPoint FitPopupPosition(int x, int y, int width, int height) {
    const SAnchor log = GetJishouLogWinAnchor();
    // A popup that would cover the event log moves to the log's right.
    const int left = y + height > log.y && log.x + 206 > x ? log.x + 206 : 0;
    const int right = GetMainInfoWinAnchor().x;
    const int top = GetHeaderWinAnchor().y + 110;
    const int bottom = GetBottomLeftWinAnchor(64).y - 76;
    SViewPoint at{std::max(x, left), std::max(y, top)};
    if (at.x + width > right) at.x = right - width;
    if (at.y + height > bottom) at.y = bottom - height;
    return at;
}
