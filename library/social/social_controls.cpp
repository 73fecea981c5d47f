// The relationship screen's view, back and shortcut buttons: opened with the screen, shown or
// hidden with its controls, and the handlers the screen gives them.
#include "library/social/social_controls.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/game.h"
#include "engine/system/rotation.h"
#include "library/social/social_balloons.h"
#include "library/social/social_camera.h"
#include "library/social/social_menu.h"
#include "library/social/social_minimap.h"
#include "library/social/social_node.h"
#include "library/social/social_panels.h"
#include "library/social/social_query.h"
#include "library/social/social_state.h"
#include "library/social/social_wnd.h"
#include "lists/bushou_list.h"
#include "lists/info_bushou_list.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "text/columns/bushou_columns.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The view buttons stand in a row under the lower-left panels, the shortcut buttons in a row
// above them (both offset by the panel anchor).
constexpr int kSocialControlsViewWidth = 100;
constexpr int kSocialControlsViewHeight = 28;
// Four more than the width, which leaves a gap of four pixels between neighbours.
constexpr int kSocialControlsViewStep = 104;
constexpr int kSocialControlsViewTop = 250;
constexpr int kSocialControlsPlayerSize = 56;
constexpr int kSocialControlsShortcutSize = 40;
constexpr int kSocialControlsShortcutStep = 44;
constexpr int kSocialControlsShortcutX = 6;
constexpr int kSocialControlsShortcutY = 178;
constexpr float kSocialControlsTextSize = 20.0f;
constexpr int kSocialControlsBackImage = 75;
// The labels of the view buttons; the second differs in list and debate mode.
constexpr std::array<int, kSocialViewButtonCount> kSocialControlsLabels{8, 9, 78, 79};
constexpr int kSocialControlsPickLabel = 22;
// The keys of the officer list of button 2831, the primary one last.
constexpr std::array<int, 10> kSocialControlsListKeys{6, 141, 106, 104, 88, 89, 87, 86, 156, 150};
constexpr int kSocialControlsListTab = 18;
constexpr int kSocialControlsSetupListTab = 19;
constexpr double kSocialControlsMiddleZoom = 2500.0;
constexpr int kSocialControlsBackEffect = 245;
constexpr int kSocialControlsCentreEffect = 246;
constexpr int kSocialControlsBackEffectLayer = 8;
constexpr int kSocialControlsCentreEffectLayer = 4;
constexpr float kSocialControlsMarkerScale = 0.06f;

// Guards each index into the officer array; ids from the graph lists and from a list choice go
// through it first.
bool SocialControlsValid(int id) { return id >= 0 && id < kSocialOfficerCount; }

// The view button of a shown panel stays down.
void SocialControlsLatch(int id) {
    for (CSocialViewButtonWin& win : GetSocialControls().view)
        if (win.control.GetId() == id) {
            // Both flags are set here and both are cleared by ClosePanels, so a handler latches
            // its button only after that call.
            win.control.SetPressed(true);
            win.control.SetLatched(true);
        }
}

// The window takes the screen rectangle and the control fills it from 0, 0, because the control's
// place is relative to its window. The window itself gets id -1; the ids that the handlers compare
// are set on the controls.
template <class W>
void SocialControlsPlace(W& win, const SViewRect& r) {
    win.layer = kSocialControlLayer;
    win.SetIdAndRect(-1, r);
    win.control.x = 0;
    win.control.y = 0;
    win.control.width = r.width;
    win.control.height = r.height;
}

// The pulse on the node and the camera's one-step move to it at the middle zoom.
void SocialControlsFocusNode(CSocialButton* node) {
    // OnViewButton passes the result of GetNode on unchecked, so a choice without a node in the
    // graph ends here.
    if (node == nullptr) return;
    node->flags |= kSocNodePulse;
    // Starting again from 0 lets a node that is already pulsing begin a full pulse.
    node->pulseAge = 0;
    CSocCameraCtrl& cam = GetSocCameraCtrl();
    // With one step the move counter goes from 0 to 1 in the next camera update, which finishes
    // the move at once. Yaw and pitch are passed back as they are, so only the target and the
    // distance change; the pitch is still clamped to the range open at 2500.
    cam.MoveTo(1, static_cast<float>(node->x) + static_cast<float>(node->width) / 2.0f,
               static_cast<float>(node->y) + static_cast<float>(node->height) / 2.0f, static_cast<float>(cam.targetZ),
               static_cast<float>(cam.targetW), kSocialControlsMiddleZoom, cam.yaw, cam.pitch);
}

}  // namespace

SocialControls& GetSocialControls() {
    static SocialControls controls;
    return controls;
}

// Buttons are 104 apart from the panel anchor: index 0 starts at the anchor's x and index 3 at x +
// 312.
SViewRect GetSocialViewButtonRect(int index) {
    const SAnchor a = GetSocialQueryWinAnchor();
    return SViewRect{a.x + kSocialControlsViewStep * index, a.y + kSocialControlsViewTop, kSocialControlsViewWidth,
                     kSocialControlsViewHeight};
}

// Measured from the anchor, the player's button starts at x 6, slot 1 at 6 + 56 + 4 = 66 and slot
// 2 at 110. The larger button ends at y 234, above the view row at 250.
SViewRect GetSocialShortcutRect(int index) {
    const SAnchor a = GetSocialQueryWinAnchor();
    // The player's button is the larger one; the five slots follow it.
    const int x = index == 0 ? 0 : kSocialControlsPlayerSize + 4 + kSocialControlsShortcutStep * (index - 1);
    const int size = index == 0 ? kSocialControlsPlayerSize : kSocialControlsShortcutSize;
    return SViewRect{a.x + kSocialControlsShortcutX + x, a.y + kSocialControlsShortcutY, size, size};
}

// Returns null at once when the shortcut windows were not opened, as in list and debate mode. The
// button found still belongs to GetSocialControls.
CShortcutButton* FindSocialShortcutAt(int px, int py) {
    SocialControls& c = GetSocialControls();
    if (!c.shortcutsOpen) return nullptr;
    for (CSocialShortcutWin& win : c.shortcuts)
        if (win.IsVisible() && win.control.HitTest(px, py)) return &win.control;
    return nullptr;
}

// Gives every control its place, id, text and handler before its window is opened. The shortcut
// windows are opened only when the screen is neither in list mode nor in debate mode.
void CSocialWnd::OpenControls() {
    SocialControls& c = GetSocialControls();
    const bool browsing = state.listMode == 0 && state.debateMode == 0;
    for (std::size_t i = 0; i < c.view.size(); ++i) {
        CSocialViewButtonWin& win = c.view[i];
        SocialControlsPlace(win, GetSocialViewButtonRect(static_cast<int>(i)));
        // The ids count up from 2831 in array order, so the order of the array, of the labels and
        // of the cases in OnViewButton must agree.
        win.control.SetId(kSocialViewListId + static_cast<int>(i));
        win.control.label.glyphSize = kSocialControlsTextSize;
        const int text = i == 1 && !browsing ? kSocialControlsPickLabel : kSocialControlsLabels[i];
        win.control.SetText(GetSystemText(text));
        win.control.SetClickHandler(this, &CSocialWnd::OnViewButton);
        win.Open();
        win.SetVisible(true);
    }
    // Remembers whether the shortcut windows were opened; closing, showing and hit testing all
    // consult it and leave unopened windows alone.
    c.shortcutsOpen = browsing;
    if (browsing) {
        for (std::size_t i = 0; i < c.shortcuts.size(); ++i) {
            CSocialShortcutWin& win = c.shortcuts[i];
            SocialControlsPlace(win, GetSocialShortcutRect(static_cast<int>(i)));
            win.control.SetId(kSocialShortcutPlayerId + static_cast<int>(i));
            win.control.SetClickHandler(this, &CSocialWnd::OnShortcutButton);
            win.Open();
            win.SetVisible(true);
        }
    }
    const SAnchor at = GetSocialGuideWinAnchor();
    c.back.layer = kSocialControlLayer;
    // Setup comes before the rectangle, which takes its width and height from the control.
    c.back.control.Setup(kSocialBackId, kSocialControlsBackImage, 0, 0, 1.0f);
    c.back.control.SetPressSound(2);
    c.back.SetIdAndRect(-1, SViewRect{at.x, at.y, c.back.control.width, c.back.control.height});
    c.back.control.SetClickHandler(this, &CSocialWnd::OnBackButton);
    c.back.Open();
    c.back.SetVisible(true);
    c.dragIcon.layer = kSocialControlLayer;
    // The drag icon is a plain child of the screen instead of a window that is opened, so
    // CloseControls has to remove it. It starts hidden.
    AddChild(&c.dragIcon, kSocialControlLayer);
    c.dragIcon.SetVisible(false);
}

// Undoes OpenControls in reverse order. The flag is cleared only after the shortcut windows are
// closed, since it decides whether they are.
void CSocialWnd::CloseControls() {
    SocialControls& c = GetSocialControls();
    RemoveChild(&c.dragIcon);
    c.back.Close();
    if (c.shortcutsOpen)
        for (CSocialShortcutWin& win : c.shortcuts) win.Close();
    c.shortcutsOpen = false;
    for (CSocialViewButtonWin& win : c.view) win.Close();
}

// Changes visibility only: the windows stay open and shortcutsOpen keeps its value, so the
// controls can come back without OpenControls. The minimap follows them.
void CSocialWnd::ShowControls(bool on) {
    SocialControls& c = GetSocialControls();
    for (CSocialViewButtonWin& win : c.view) win.SetVisible(on);
    c.back.SetVisible(on);
    if (c.shortcutsOpen)
        for (CSocialShortcutWin& win : c.shortcuts) win.SetVisible(on);
    GetSocialMiniMap().SetVisible(on);
}

// Tells whether the point lies on a view button, the back button, one of the two panels or the
// menu. Shortcut buttons are not counted here; FindSocialShortcutAt finds those.
bool CSocialWnd::HitControls(int px, int py) const {
    SocialControls& c = GetSocialControls();
    const auto over = [px, py](const CCmnControl& control) {
        if (!control.IsVisible()) return false;
        const SViewRect r = control.GetAbsoluteRect();
        // The right and bottom edges are outside: a control at x 0 with width 100 covers 0 to 99,
        // so touching neighbours never both claim a point.
        return px >= r.x && py >= r.y && px < r.x + r.width && py < r.y + r.height;
    };
    for (const CSocialViewButtonWin& win : c.view)
        if (over(win.control)) return true;
    if (over(c.back.control)) return true;
    if (over(GetSocialQuery()) || over(GetSocialDisp())) return true;
    return IsSocialMenuOver(px, py);
}

// Closes whatever panel is open, then acts on the button that was pressed. A second click on a
// panel's button therefore only closes it: the panel was shown before, so it is set hidden again
// and the button is not latched.
void CSocialWnd::OnViewButton() {
    const int pressed = GetWindowLayers().GetActivatedControlId();
    // A view button toggles its panel: the one shown before the click closes with the others.
    const bool wasSearchShown = GetSocialQuery().IsVisible();
    const bool wasDisplayShown = GetSocialDisp().IsVisible();
    ClosePanels();
    if (pressed != kSocialViewSearchId) GetWindowLayers().ClearFocus();
    SocialScreenState& s = state;
    switch (pressed) {
    case kSocialViewListId: {
        std::vector<CBushou*> rows;
        auto& officers = GetGameData().bushous;
        const auto take = [&rows, &officers](int id) {
            if (SocialControlsValid(id)) rows.push_back(&officers[static_cast<std::size_t>(id)]);
        };
        // Collects the officers of the current view: the rings in ring mode, otherwise the
        // children of every root, the other roots and the leftovers.
        if (s.ringMode != 0) {
            for (const auto& ring : rings)
                for (const std::int16_t id : ring) take(id);
        } else {
            for (const auto& list : children)
                for (const std::int16_t id : list) take(id);
            for (const std::int16_t id : otherRoots) take(id);
            for (const std::int16_t id : leftovers) take(id);
        }
        // The centre is the officer the list is about and is passed as its context, so he is not a
        // row himself.
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&s](const CBushou* officer) { return officer->GetId() == s.centre; }),
                   rows.end());
        // Sorts once per key, from the least to the most important. An earlier key decides between
        // rows that the later ones find equal, which relies on the sort keeping equal rows in
        // order. Column 6 is the only one given the state 1.
        for (const int column : kSocialControlsListKeys) {
            SetBushouSortState(column, column == 6 ? 1 : 0, s.centre);
            SortRecordList(rows, CompareBushouByColumn);
        }
        SBushouListRequest request;
        request.officers = rows;
        request.firstTab = s.fromSetup != 0 ? kSocialControlsSetupListTab : kSocialControlsListTab;
        request.context = s.centre;
        // The screen's layer is switched off while the list runs and must be switched on again on
        // every way out, before the choice is used.
        const SLayerSwitch off{kSocialWndLayer, false, false};
        GetWindowLayers().SetLayersActive(&off, 1, false, false);
        const int chosen = RunBushouListChoice(request);
        const SLayerSwitch on{kSocialWndLayer, true, false};
        GetWindowLayers().SetLayersActive(&on, 1, false, false);
        SocialControlsFocusNode(GetNode(chosen));
        break;
    }
    case kSocialViewSearchId:
        // The same button does three things: in list mode it picks an officer, in debate mode it
        // only lets the officer set be browsed, and otherwise it toggles the search panel.
        if (s.listMode != 0) {
            std::vector<CBushou*> rows;
            for (const std::int16_t id : officerSet)
                if (SocialControlsValid(id)) rows.push_back(&GetGameData().bushous[static_cast<std::size_t>(id)]);
            SBushouListRequest request;
            request.officers = rows;
            request.firstTab = 17;
            const int chosen = RunBushouListChoice(request);
            // A result outside the officer range leaves the screen running with the earlier pick.
            // A valid one is stored before the screen is told to go on or stop.
            if (SocialControlsValid(chosen)) {
                s.pickedBushou = chosen;
                if (s.hasHandler != 0) ThirdAction();
                else s.running = 0;
            }
        } else if (s.debateMode != 0) {
            std::vector<CBushou*> rows;
            for (const std::int16_t id : officerSet)
                if (SocialControlsValid(id)) rows.push_back(&GetGameData().bushous[static_cast<std::size_t>(id)]);
            RunInfoIchiranBushouList(rows, SInfoBrowseArgs{});
        } else {
            CSocialQueryBase& query = GetSocialQuery();
            query.SetVisible(!wasSearchShown);
            query.LoadSearchToQuery();
            // ClosePanels has just released all view buttons, so the button is latched again only
            // when its panel has come up.
            if (!wasSearchShown) SocialControlsLatch(kSocialViewSearchId);
        }
        break;
    case kSocialViewDisplayId: {
        CSocialDisp& disp = GetSocialDisp();
        disp.SetVisible(!wasDisplayShown);
        disp.LoadDisplayToOptions();
        if (!wasDisplayShown) SocialControlsLatch(kSocialViewDisplayId);
        break;
    }
    case kSocialViewRingId:
        // The menu and the speech balloon belong to nodes of the old view, so both go before the
        // graph is rebuilt.
        HideSocialMenu();
        GetSocialSpeechBalloon().SetVisible(false);
        RestartChatter();
        s.ringMode = s.ringMode != 0 ? 0 : 1;
        // The nodes are rebuilt at once, but the new mode waits in pendingMode until CommitMode
        // copies it at the start of Draw. previousMode keeps the one being left.
        previousMode = mode;
        if (s.ringMode == 0) {
            pendingMode = kSocModeTree;
            BuildGraph(s.centre);
        } else {
            pendingMode = kSocModeRings;
            BuildRings();
        }
        break;
    default:
        break;
    }
}

// The panels close before the id is checked, so they go away even when the activated control is
// another one.
void CSocialWnd::OnBackButton() {
    ClosePanels();
    if (GetWindowLayers().GetActivatedControlId() != kSocialBackId) return;
    if (state.hasHandler != 0) ThirdAction();
    else state.running = 0;
}

// Finds the pressed button by its address and not by its id. Only the camera's target changes, at
// once and without a timed move; distance, yaw and pitch stay.
void CSocialWnd::OnShortcutButton() {
    const CCmnControl* pressed = GetWindowLayers().activated;
    for (CSocialShortcutWin& win : GetSocialControls().shortcuts) {
        if (&win.control != pressed) continue;
        CSocialButton* node = GetNode(win.control.GetShortcutOfficerId());
        if (node == nullptr) return;
        node->flags |= kSocNodePulse;
        node->pulseAge = 0;
        // The z of 1 is clamped by the camera's bounds, which by default turn it into 0.
        GetSocCameraCtrl().SetTarget(static_cast<float>(node->x) + static_cast<float>(node->width) / 2.0f,
                                     static_cast<float>(node->y) + static_cast<float>(node->height) / 2.0f, 1.0f,
                                     1.0f);
        return;
    }
}

// Whether the search panel was open is read before ClosePanels hides it. Only then is the graph
// rebuilt, for the tree or the rings; applying the display options or being in another mode
// rebuilds nothing.
void CSocialWnd::OnPanelApply() {
    const bool searched = GetSocialQuery().IsVisible();
    ClosePanels();
    if (!searched) return;
    if (mode == kSocModeTree) BuildGraph(state.centre);
    else if (mode == kSocModeRings) BuildRings();
}

// Shared first step of the view, back and apply handlers; one that needs to know which panel was
// open must ask before calling it. The view buttons are released even when no panel was shown.
void CSocialWnd::ClosePanels() {
    CSocialQueryBase& query = GetSocialQuery();
    CSocialDisp& disp = GetSocialDisp();
    if (query.IsVisible()) {
        query.SetVisible(false);
        query.LoadSearchToQuery();
    }
    if (disp.IsVisible()) {
        disp.SetVisible(false);
        disp.LoadDisplayToOptions();
    }
    for (CSocialViewButtonWin& win : GetSocialControls().view) {
        win.control.SetLatched(false);
        win.control.SetPressed(false);
    }
}

bool CSocialWnd::IsPanelShown() const { return GetSocialQuery().IsVisible() || GetSocialDisp().IsVisible(); }

// Keeps the two effects going and can be called repeatedly: the background one is started only
// while its pointer is null, and the centre one is started once and then moved.
void CSocialWnd::StepScreenEffects() {
    CRenderManager* manager = GetRenderManager();
    if (manager == nullptr) return;
    // Both face the camera, which looks at the plane from its negative side.
    const vhgl::S_VECTOR4 normal{0.0f, 0.0f, -1.0f, 0.0f};
    if (backEffect == nullptr)
        (void)manager->PlayEffectAt(kSocialControlsBackEffect, vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f}, normal, 1.0f, 1.0f,
                                    &backEffect, kSocialControlsBackEffectLayer);
    const CSocialButton* centre = GetNode(state.centre);
    if (centre == nullptr) {
        // Without a centre node the marker is stopped and its pointer cleared, so a later centre
        // starts a new one.
        if (centreEffect != nullptr) StopEffectSlot(centreEffect, false, true);
        centreEffect = nullptr;
        return;
    }
    vhgl::S_MATRIX m{};
    (void)vhgl::MatrixFromDirection(m, normal, vhgl::S_VECTOR4{0.0f, -1.0f, 0.0f, 0.0f});
    // The marker grows with the node: a width of 136 gives a scale of 8.16.
    const float scale = static_cast<float>(centre->width) * kSocialControlsMarkerScale;
    // Only the 3 by 3 part is scaled. The position goes into the fourth row afterwards, so the
    // scale does not touch it.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) m.m[row][column] *= scale;
    m.m[3][0] = static_cast<float>(centre->x) + static_cast<float>(centre->width) / 2.0f;
    m.m[3][1] = static_cast<float>(centre->y) + static_cast<float>(centre->height) / 2.0f;
    m.m[3][2] = 0.0f;
    // The slot may have passed to another effect since, so its ownership is checked before it is
    // moved; if it is no longer ours, a new effect is played and its slot stored.
    if (centreEffect != nullptr && centreEffect->IsOwnedBy(&centreEffect)) centreEffect->SetMatrix(m);
    else (void)manager->PlayEffect(kSocialControlsCentreEffect, m, &centreEffect, kSocialControlsCentreEffectLayer);
}

void CSocialWnd::ReleaseScreenEffects() {
    // Goes through the addresses of the pointers so that the members themselves become null;
    // StepScreenEffects would otherwise take them for running effects.
    for (CEffectSlot** slot : {&backEffect, &centreEffect}) {
        if (*slot != nullptr) StopEffectSlot(*slot, false, true);
        *slot = nullptr;
    }
}
