// The map markers of the balloon manager: the cursor, hover and selection markers and the
// road-node plates (see balloon_manager.h).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "march/target_func.h"
#include "render/picking.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/objects/city_object.h"
#include "stage/overlay/balloon_manager.h"
#include "stage/overlay/node_marker.h"

namespace {

// The owner tags the three markers start their effects with: a slot that no longer carries its
// marker's tag has been handed to another effect by the render manager.
// The hover and selection markers are not shown from the far zoom level out.
constexpr vhgl::S_VECTOR4 kMarkerDirection{0.0f, 0.0f, 1.0f, 0.0f};
// The cursor marker's scale: the eye distance over this, times two, within 0.01 and 100.
constexpr float kMarkerCursorScaleDistance = 11000.0f;
constexpr float kMarkerCursorRaise = 10.0f;
constexpr int kMarkerLastCity = 59;
constexpr int kMarkerLastTown = 359;
constexpr int kMarkerLastFourthRange = 459;
constexpr int kMarkerTownBase = 60;
// The mission letter that sends the player's officer to win a town over.
constexpr std::uint8_t kMarkerTownLetterKind = 25;
// The map screen's modes in which gates and places of the fourth range are marked.
constexpr int kMarkerGateModeA = 9;
constexpr int kMarkerGateModeB = 11;

// A marker whose slot has ended (freed by the render manager, or given to another effect) is no
// marker any more: the pointer is let go.
void ForgetEndedMarker(CEffectSlot*& marker) {
    if (marker == nullptr) return;
    if (marker->IsOwnedBy(&marker) && !marker->IsFree()) return;
    marker = nullptr;
}

// The marker's slot (kept in the handle), or null when none can be had.
CEffectSlot* StartMarker(int kind, const vhgl::S_VECTOR4& at, float scale, CEffectSlot*& handle) {
    CRenderManager* effects = GetRenderManager();
    if (effects == nullptr) return nullptr;
    return effects->PlayEffectAt(kind, at, kMarkerDirection, scale, scale, &handle, 0);
}

void MoveMarker(CEffectSlot& marker, const vhgl::S_VECTOR4& at) { marker.SetPosition(at); }

// The force of the player's officer, -1 when none.
int MarkerPlayerForce() {
    const int officer = GetPlayerBushouId();
    return officer >= 0 ? GetBushouForceIdById(static_cast<std::uint32_t>(officer)) : -1;
}

bool IsMarkerOwnForce(const CForce* force, int playerForce) {
    return playerForce >= 0 && playerForce <= kMarkerLastCity && force != nullptr && force->id == playerForce;
}

// A town is marked when the player's officer is there or his mission letter sends him to win it.
bool IsMarkedTown(int placeIndex) {
    const CBushou* officer = GetPlayerBushou();
    if (officer == nullptr) return false;
    if (GetBushouCurrentCityId(officer) == placeIndex) return true;
    const int letter = officer->GetNinmujouId();
    if (letter < 0) return false;
    const CNinmujou& record = GetGameData().ninmujous[static_cast<std::size_t>(letter)];
    return record.letterKind == kMarkerTownLetterKind && record.GetTargetWord(0) == placeIndex - kMarkerTownBase;
}

enum class EMarkerSpot : std::uint8_t {
    Keep,     // the marker stays as it is
    Release,  // the marker goes
    Show,     // the marker stands at `at`
};

struct SMarkerSpot {
    EMarkerSpot what = EMarkerSpot::Release;
    vhgl::S_VECTOR4 at{0.0f, 0.0f, 0.0f, 1.0f};
    bool ownForce = false;
    // The place index or the army index the marker stands on.
    std::int32_t index = -1;
};

// Where the hover and selection markers of a place or an army stand, with the map screen's
// filters for towns, gates and the places of the fourth range.
SMarkerSpot PlaceOrArmySpot(const STargetRef& target, int playerForce) {
    SMarkerSpot spot;
    if (!target.IsValid()) return spot;
    if (target.Kind() == TargetKind::Place) {
        const CPlaceFunc* place = target.GetPlace();
        const int i = place->GetIndex();
        place->GetWorldPosition(&spot.at.x, &spot.at.y, &spot.at.z);
        const CStrategyWinMgr& screen = GetStrategyWinMgr();
        if (i <= kMarkerLastCity) {
            const auto [x, z] = GetCityMapPosition(i);
            spot.at.x = static_cast<float>(x);
            spot.at.z = static_cast<float>(z);
        } else if (i <= kMarkerLastTown) {
            if (g_StrategyScreen != nullptr && screen.m_SystemButtonWin.forcedDisplay == 0 && !IsMarkedTown(i)) {
                spot.what = EMarkerSpot::Keep;
                return spot;
            }
        } else if (i <= kMarkerLastFourthRange) {
            if (g_StrategyScreen != nullptr && screen.m_ScreenMode != kMarkerGateModeA && screen.m_ScreenMode != kMarkerGateModeB) {
                spot.what = EMarkerSpot::Keep;
                return spot;
            }
        }
        spot.index = i;
    } else {
        const CGunzeiFunc* army = target.GetArmy();
        army->GetWorldPosition(&spot.at.x, &spot.at.y, &spot.at.z);
        const CNode* node = army->GetCurrentNode();
        if (node != nullptr && node->id <= kMarkerLastCity && node->IsCityNode()) {
            const auto [x, z] = GetCityMapPosition(node->id);
            spot.at.x = static_cast<float>(x);
            spot.at.z = static_cast<float>(z);
        }
        spot.index = army->GetIndex();
    }
    spot.ownForce = IsMarkerOwnForce(target.GetForce(), playerForce);
    spot.what = EMarkerSpot::Show;
    return spot;
}

vhgl::S_VECTOR4 NodeMarkerPosition(const CNode& node) {
    vhgl::S_VECTOR4 at{};
    GridToWorldPosition(&at, SGridPoint{node.x, node.z});
    return at;
}

// A node counts as shown while the place it stands for is on the map.
bool IsMarkerNodeShown(const CNode& node) {
    const CPlaceFunc* place = node.GetTarget();
    return place == nullptr || place->IsOnMap();
}

// A node is drawn when one of its roads is open: neither closed nor closed to the player.
bool HasOpenRoad(const CTargetNode& node) {
    for (unsigned i = 0; i < CTargetNode::kMaxNeighbours; ++i) {
        const CRouteData* road = node.GetDirectionRoute(i);
        if (road != nullptr && (road->Flags() & (CRouteData::kClosed | CRouteData::kRestricted)) == 0) return true;
    }
    return false;
}

}  // namespace

void CBalloonManager::ForgetEndedMarkers() {
    ForgetEndedMarker(cursorMarker);
    ForgetEndedMarker(hoverMarker);
    ForgetEndedMarker(selectionMarker);
}

void CBalloonManager::UpdateMarkerEffect(bool show) {
    ForgetEndedMarkers();
    if (!show) {
        if (cursorMarker == nullptr) return;
        if (cursorMarker->IsSubmitted()) {
            markerReleasePending = 1;
            return;
        }
        ReleaseMarker(cursorMarker);
        return;
    }
    markerReleasePending = 0;
    if (cursorMarker != nullptr) return;
    CView& view = GetMainView();
    vhgl::S_VECTOR4& cursor = MapCursorPoint();
    const vhgl::S_VECTOR4 screen = view.WorldToScreen(cursor);
    const auto width = static_cast<float>(GetScreenWidth());
    const auto height = static_cast<float>(GetScreenHeight());
    const bool onScreen = screen.w != 0.0f && screen.x >= 0.0f && screen.x <= width && screen.y >= 0.0f &&
                          screen.y <= height && screen.z >= 0.0f && screen.z <= 1.0f;
    if (!onScreen) {
        vhgl::S_VECTOR4 hit{};
        if (PickTerrainAtPixel(&hit, false, static_cast<float>(GetScreenWidth() / 2),
                               static_cast<float>(GetScreenHeight() / 2))) {
            cursor = hit;
            pointedPoint = hit;
        }
    }
    g_PointerWorldAnchor = cursor;
    const float dx = cursor.x - view.eye.x;
    const float dy = cursor.y + kMarkerCursorRaise - view.eye.y;
    const float dz = cursor.z - view.eye.z;
    float scale = std::sqrt(dx * dx + dy * dy + dz * dz) / kMarkerCursorScaleDistance * 2.0f;
    if (scale >= 100.0f) {
        scale = 100.0f;
    } else if (scale <= 0.01f) {
        scale = 0.01f;
    }
    cursorMarker = StartMarker(kCursorMarkerKind, cursor, scale, cursorMarker);
}

void CBalloonManager::UpdateHoverMarker(const STargetRef& target) {
    ForgetEndedMarkers();
    // The selection marker marks the selected target already.
    if (target.Equals(selected)) {
        ReleaseMarker(hoverMarker);
        return;
    }
    const float scale = GetTargetMarkerScale(target);
    const int playerForce = MarkerPlayerForce();
    SMarkerSpot spot;
    if (target.Kind() == TargetKind::GraphNode) {
        const CNode* node = target.GetNode();
        if (node == nullptr || !IsMarkerNodeShown(*node)) return;
        spot.what = EMarkerSpot::Show;
        spot.at = NodeMarkerPosition(*node);
        spot.ownForce = IsMarkerOwnForce(target.GetForce(), playerForce);
    } else if (target.Kind() == TargetKind::Place || target.Kind() == TargetKind::Army) {
        spot = PlaceOrArmySpot(target, playerForce);
    }
    if (spot.what == EMarkerSpot::Keep) return;
    if (spot.what == EMarkerSpot::Release) {
        ReleaseMarker(hoverMarker);
        return;
    }
    const int kind = spot.ownForce ? kOwnHoverMarkerKind : kHoverMarkerKind;
    if (hoverMarker != nullptr) {
        if (hoverMarker->kind == kind) {
            MoveMarker(*hoverMarker, spot.at);
            return;
        }
        ReleaseMarker(hoverMarker);
    }
    hoverMarker = StartMarker(kind, spot.at, scale, hoverMarker);
}

void CBalloonManager::UpdateSelectionMarker(const STargetRef& target) {
    ForgetEndedMarkers();
    const float scale = GetTargetMarkerScale(target);
    SMarkerSpot spot;
    bool isArmy = false;
    if (target.Kind() == TargetKind::GraphNode) {
        const CNode* node = target.GetNode();
        if (node == nullptr) return;
        spot.what = EMarkerSpot::Show;
        spot.at = NodeMarkerPosition(*node);
        spot.index = node->id;
    } else if (target.Kind() == TargetKind::Place || target.Kind() == TargetKind::Army) {
        spot = PlaceOrArmySpot(target, -1);
        isArmy = target.Kind() == TargetKind::Army;
    }
    if (spot.what == EMarkerSpot::Keep) return;
    if (spot.what == EMarkerSpot::Release) {
        ReleaseMarker(selectionMarker);
        selectedPlaceIndex = -1;
        selectedArmyIndex = -1;
        return;
    }
    const std::int32_t marked = isArmy ? selectedArmyIndex : selectedPlaceIndex;
    if (selectionMarker != nullptr && selectionMarker->kind == kSelectionMarkerKind && marked == spot.index) {
        MoveMarker(*selectionMarker, spot.at);
    } else {
        ReleaseMarker(selectionMarker);
        selectionMarker = StartMarker(kSelectionMarkerKind, spot.at, scale, selectionMarker);
    }
    selectedPlaceIndex = isArmy ? -1 : spot.index;
    selectedArmyIndex = isArmy ? spot.index : -1;
}

void CBalloonManager::RefreshMarkers() {
    ForgetEndedMarkers();
    if (GetStage().cameraCtrl.ZoomLevel() >= kFarZoomLevel) {
        ReleaseMarker(hoverMarker);
        ReleaseMarker(selectionMarker);
        return;
    }
    UpdateHoverMarker(current);
    UpdateSelectionMarker(selected);
}

void CBalloonManager::ResetSelection(bool keep) {
    ForgetEndedMarkers();
    selected.Clear();
    if (keep) {
        selected = current;
        return;
    }
    ReleaseMarker(hoverMarker);
    if (selectionMarker != nullptr) {
        ReleaseMarker(selectionMarker);
        selectedPlaceIndex = -1;
        selectedArmyIndex = -1;
    }
}

void CBalloonManager::ClearSelection() {
    ForgetEndedMarkers();
    selected.Clear();
    if (selectionMarker != nullptr) {
        ReleaseMarker(selectionMarker);
        selectedPlaceIndex = -1;
        selectedArmyIndex = -1;
    }
    if (GetStage().cameraCtrl.ZoomLevel() < kFarZoomLevel) UpdateHoverMarker(current);
}

void CBalloonManager::DrawNodeMarkers() {
    if (showNodeMarkers != 1) return;
    const CNode* currentNode = current.Kind() == TargetKind::GraphNode ? current.GetNode() : nullptr;
    const CNodeManager& graph = GetNodeManager();
    CNodeMarker& plates = GetStage().nodeMarker;
    const std::uint32_t count = std::min(graph.GetTargetCount(), CNode::kMaxIdCount);
    for (std::uint32_t i = 0; i < count; ++i) {
        const CTargetNode* node = graph.GetTargetNodeAt(i);
        if (node == nullptr) continue;
        // A node whose target is taken for other work (its flag bits 6 and 7), as the pick skips it.
        if (const CTargetFunc* target = node->GetTarget(); target != nullptr && target->HasFlag40Or80()) continue;
        if (!HasOpenRoad(*node)) continue;
        plates.AddMarker(node, highlightAllNodes != 0, node == currentNode);
    }
}

void CBalloonManager::ReleaseMarker(CEffectSlot*& marker) {
    if (marker == nullptr) return;
    // A slot the render manager has given to another effect is that effect's: it is only let go.
    // A slot being drawn is never forced: it is only marked, and freed after its draw.
    if (marker->IsOwnedBy(&marker) && !marker->IsFree()) StopEffectSlot(marker, false, true);
    marker = nullptr;
}

float GetTargetMarkerScale(const STargetRef& target) {
    if (target.Kind() == TargetKind::Place && target.IsValid()) {
        const int i = target.GetPlace()->GetIndex();
        if (i <= kMarkerLastCity) return 1.2f;
        if (i <= kMarkerLastTown) return 0.5f;
        if (i > kMarkerLastFourthRange) return 2.0f;
        return 0.5f;
    }
    if (target.Kind() == TargetKind::Army && target.IsValid()) {
        const CGunzei* record = target.GetArmy()->GetRecord();
        return record != nullptr && record->mode != 0 ? 0.3f : 0.5f;
    }
    return 0.5f;
}

vhgl::S_VECTOR4& MapCursorPoint() {
    static vhgl::S_VECTOR4 point{0.0f, 0.0f, 0.0f, 1.0f};
    return point;
}
