/*
 * Shows both sides of a coalition on the stage and takes the player's answer. SetCoalition has to
 * run before Open, which chooses the buttons, fills the pane and lights the forces from what it
 * stored. Open also enters the button set and the pane in the strategy window manager, and Close
 * takes them out and restores the map overlay. OnControlClick ends the run by returning true and
 * leaves the answer in joined.
 */
#include "screens/commands/rengou_sanka_win.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <list>
#include <vector>

#include "app/screen_settings.h"
#include "app/ui_colors.h"
#include "data/force.h"
#include "data/force_color.h"
#include "data/game.h"
#include "lists/force_list.h"
#include "march/target_func.h"
#include "rules/record_ids.h"
#include "screens/mapinfo/info_text.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "text/columns/force_columns.h"
#include "text/font_layout.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/fade_filter.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kRengouSankaForces = 60;
constexpr int kRengouSankaNotifyKind = 22;
constexpr int kRengouSankaJoinKind = 26;
constexpr int kRengouSankaDeclineKind = 27;
constexpr int kRengouSankaNarrowWidth = 140;
constexpr int kRengouSankaBottomRise = 68;
constexpr int kRengouSankaPaneLeft = 16;
constexpr int kRengouSankaPaneRise = 130;
constexpr int kRengouSankaJoinQuestion = 13275;
constexpr int kRengouSankaDeclineQuestion = 13276;
constexpr int kRengouSankaListFilterLayer = 12;
constexpr int kRengouSankaMembersCaption = 91;

// Guards the reads of the force table, so -1 can stand for no force throughout the window.
bool RengouSankaIsForce(int id) { return id >= 0 && id < kRengouSankaForces; }

// The force's colour made linear; false (the colour unused) unless its red, blue and alpha bytes
// are all above 0.
bool RengouSankaColour(int forceId, UiColor* colour) {
    if (!RengouSankaIsForce(forceId)) return false;
    const CForce& force = GetGameData().forces[static_cast<std::size_t>(forceId)];
    const UiColor c = GetForceColor(force.colorId, 255);
    // The colour is written before it is judged, so after a false result its contents must not be
    // used; Open copies it only on true.
    MakeLinearColor(*colour, c.r, c.g, c.b, c.a);
    return c.r != 0 && c.b != 0 && c.a != 0;
}

// Ids outside 0..59 are dropped without notice; order and duplicates stay. The list holds pointers
// into the game data, not copies.
void RengouSankaListForces(const std::vector<int>& ids, std::list<CForce*>* forces) {
    forces->clear();
    for (const int id : ids)
        if (RengouSankaIsForce(id)) forces->push_back(&GetGameData().forces[static_cast<std::size_t>(id)]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The pane

void CInfoRengouSankaButtonSet::Setup(int px, int py, int target, const std::vector<int>* memberList, int toLayer) {
    x = px;
    y = py;
    width = kWidth;
    height = kHeight;
    layer = toLayer;
    targetForce = target;
    // Only the pointer is kept, so the vector must live as long as the pane can be drawn.
    members = memberList;
    memberButton.SetId(kRengouSankaMembersId);
    // Relative to the pane through its parent link. The button ends at 74 + 28 = 102, exactly the
    // pane's height.
    memberButton.x = 47;
    memberButton.y = 74;
    memberButton.width = 112;
    memberButton.height = 28;
    memberButton.parent = this;
    memberButton.layer = toLayer;
    memberButton.SetText(GetSystemText(kRengouSankaMembersCaption));
    memberButton.SetVisible(true);
    memberButton.SetEnabled(true);
    SetVisible(true);
    CWindowLayerSet& layers = GetWindowLayers();
    layers.AddView(this);
    layers.AddView(&memberButton);
}

// Counterpart of Setup: both views go off the layers, the button before the pane that is its
// parent.
void CInfoRengouSankaButtonSet::Unregister() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&memberButton);
    layers.RemoveView(this);
    SetVisible(false);
}

// The pointer over the member button still counts as being over the pane.
bool CInfoRengouSankaButtonSet::IsHovered() const { return CCmnControl::IsHovered() || memberButton.IsHovered(); }

void CInfoRengouSankaButtonSet::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x0 = static_cast<float>(at.x);
    const float y0 = static_cast<float>(at.y);
    // The back is 66 high, not the full 102; the member button starts at 74, below it.
    SetCommonWinBack(&prims.back, {x0, y0}, {static_cast<float>(kWidth), 66.0f}, false);
    int key = 0;
    // Holds 16 bytes and the terminator; snprintf cuts a longer name there.
    char name[17] = {};
    (void)DrawInfoText(&prims.texts[0], GetSystemText(1570), x0 + 48, y0 + 8, 13, 80, kAnchorTopLeft);
    (void)std::snprintf(name, sizeof name, "%s",
                        RengouSankaIsForce(targetForce) ? GetForceColumnValueById(8, targetForce, &key) : "");
    (void)DrawInfoText(&prims.texts[1], name, x0 + 198, y0 + 8, 9, 100, kAnchorTopRight);
    (void)DrawInfoText(&prims.texts[2], GetSystemText(1571), x0 + 48, y0 + 38, 13, 80, kAnchorTopLeft);
    // A null or empty list gives -1, which the range check below turns into an empty name.
    const int first = members != nullptr && !members->empty() ? members->front() : -1;
    (void)std::snprintf(name, sizeof name, "%s", RengouSankaIsForce(first) ? GetForceColumnValueById(8, first, &key) : "");
    (void)DrawInfoText(&prims.texts[3], name, x0 + 198, y0 + 38, 9, 100, kAnchorTopRight);
    QueueControlPrims(&prims);
    if (memberButton.IsVisible()) memberButton.Draw();
}

// ---------------------------------------------------------------------------------------------
// The window

CCmnSelectStageRengouSankaWinBase::CCmnSelectStageRengouSankaWinBase() {
    selectionKind = kRengouSankaSelectKind;
    // UpdateCamera does nothing here and Open places the camera itself, so the steps count as
    // finished from the start.
    cameraStep = kCameraDone;
}

CCmnSelectStageRengouSankaWinBase::~CCmnSelectStageRengouSankaWinBase() {
    // The derived window closes itself in its own destructor. By the time this one runs the
    // derived part is gone, so the call names this class's Close.
    if (IsSelectionOpen()) CCmnSelectStageRengouSankaWinBase::Close();
}

void CCmnSelectStageRengouSankaWinBase::SetCoalition(const std::vector<int>& memberForces, int target, bool onlyNotify) {
    members = memberForces;
    targetForce = target;
    notifyOnly = onlyNotify ? 1 : 0;
    targets.clear();
    if (RengouSankaIsForce(target)) targets.push_back(target);
    pane.targetForce = target;
    // Points at the window's own copy, so the caller's vector need not outlive this call.
    pane.members = &members;
}

void CCmnSelectStageRengouSankaWinBase::Open() {
    // One selection at a time: while this or another one is open, the call changes nothing.
    if (IsSelectionOpen() || GetOpenSelection() != nullptr) return;
    CCmnSelectInfoWinBase::Open();
    // Close returns early on a window that is not open. Going on after a failed base open would
    // leave the buttons, the pane and the highlight with nothing to remove them.
    if (!IsSelectionOpen()) return;
    // The inherited decide set gives way to coalitionButtons.
    decideButtons.SetVisible(false);
    for (CDlgButton& b : decideButtons.buttons) b.SetVisible(false);

    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Told only, the second kind is -1 and a single button remains, which answers under the join
    // id 980. On a 1280 x 720 screen the set stands at x (1280 - 140) / 2 = 570 and y 720 - 68 =
    // 652.
    if (notifyOnly != 0) {
        coalitionButtons.Setup(kRengouSankaButtonBase, kRengouSankaNotifyKind, -1, (w - kRengouSankaNarrowWidth) / 2,
                               h - kRengouSankaBottomRise);
    } else {
        coalitionButtons.Setup(kRengouSankaButtonBase, kRengouSankaJoinKind, kRengouSankaDeclineKind,
                               (w - kRengouSankaNarrowWidth) / 2, h - kRengouSankaBottomRise);
    }
    coalitionButtons.layer = layer;
    for (CDlgButton& b : coalitionButtons.buttons) b.layer = layer;
    coalitionButtons.AddToFrame();
    screen.m_SelectionButtons = &coalitionButtons;
    results.clear();
    chosen.clear();

    // The pane's top is 130 above the screen's bottom and it is 102 high, which leaves 28 below
    // it.
    pane.Setup(kRengouSankaPaneLeft, h - kRengouSankaPaneRise, targetForce, &members, layer);
    screen.m_SelectionSecond = &pane;

    if (CFilterWinMgr* manager = GetFilterWinMgr(); manager != nullptr) {
        // Hides the whole set first, then brings back the button at index 2 alone.
        for (CImageButton& b : manager->SystemButtons().buttons) {
            b.SetVisible(false);
            b.SetEnabled(true);
        }
        manager->SystemButtons().buttons[2].SetVisible(true);
        manager->SystemButtons().buttons[2].SetEnabled(true);
    }

    // The diplomacy view, and on the territory map the members steady and the target pulsing,
    // each side in its force's colour when that colour can be used.
    CStage& stage = GetStage();
    // The overlay must be saved before the next line replaces it, since Close puts this value
    // back.
    savedDiplomacyView = stage.mapOverlay;
    stage.mapOverlay = 1;
    CStageResource& map = stage.resources;
    map.forceHighlight = true;
    RengouSankaListForces(members, &map.forceListA);
    RengouSankaListForces(targets, &map.forceListB);
    UiColor colour;
    // The first member stands for the whole coalition's colour. When the colour can't be used, the
    // map's colour and its flag stay as they were.
    if (RengouSankaColour(members.empty() ? -1 : members.front(), &colour)) {
        map.forceColorA = colour;
        map.useForceColorA = true;
    }
    if (RengouSankaColour(targetForce, &colour)) {
        map.forceColorB = colour;
        map.useForceColorB = true;
    }
    map.pulseForceA = false;
    map.pulseForceB = true;

    CCameraCtrl& camera = GetStage().cameraCtrl;
    camera.SnapToCurrent();
    camera.overview = false;
    // The limit of 60 serves here for the city number as well. Without a focus city only the
    // distance is set.
    if (focusCity >= 0 && focusCity < kRengouSankaForces) {
        const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(focusCity));
        vhgl::S_VECTOR4 at{};
        if (place != nullptr) place->GetWorldPosition(&at.x, &at.y, &at.z);
        camera.MoveToNow(at, kRengouSankaCameraDistance, 0.0);
    } else {
        camera.ZoomToNow(kRengouSankaCameraDistance);
    }
}

void CCmnSelectStageRengouSankaWinBase::Close() {
    // Makes a second Close harmless, as when the destructor follows an explicit one; otherwise the
    // overlay would be overwritten with the cleared saved value.
    if (!IsSelectionOpen()) return;
    GetStage().resources.ClearForceHighlight();
    GetStage().mapOverlay = savedDiplomacyView;
    savedDiplomacyView = 0;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // The slots are shared with other selections, so each is emptied only while it still holds
    // this window's control.
    if (screen.m_SelectionButtons == &coalitionButtons) screen.m_SelectionButtons = nullptr;
    if (screen.m_SelectionSecond == &pane) screen.m_SelectionSecond = nullptr;
    coalitionButtons.RemoveFromFrame();
    pane.Unregister();
    CCmnSelectInfoWinBase::Close();
}

bool CCmnSelectStageRengouSankaWinBase::OnControlClick(int controlId) {
    const int ruler = RengouSankaIsForce(targetForce)
                          ? ReadBushouId(GetGameData().forces[static_cast<std::size_t>(targetForce)].rulerId)
                          : -1;
    // The ruler has to be in place before GetMessage fetches a question. An invalid target passes
    // -1.
    GetMessageManager().SetBushouArg(ruler, 0);
    switch (controlId) {
    case kRengouSankaJoinId:
        // Nothing is asked when the player is only told, and joined keeps its value.
        if (notifyOnly != 0) return true;
        // Refusing the question returns false, so the selection stays open and joined is
        // unchanged.
        if (!RunYesNoBox(GetMessage(kRengouSankaJoinQuestion), true)) return false;
        joined = 1;
        return true;
    case kRengouSankaDeclineId:
        if (!RunYesNoBox(GetMessage(kRengouSankaDeclineQuestion), true)) return false;
        joined = 0;
        return true;
    case kRengouSankaMembersId: {
        CFilter filter;
        // Kept in a local so that Show and Hide stay paired even if the screen's flag changes
        // while the list is open.
        const bool dim = GetStrategyWinMgr().m_InSelection;
        if (dim) filter.Show(1, kRengouSankaListFilterLayer);
        RunForceListView(members);
        if (dim) filter.Hide();
        // Looking at the members is no answer, so the selection goes on.
        return false;
    }
    default: return false;
    }
}
