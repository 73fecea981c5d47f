/*
 * Runs a sliding submenu of commands through its whole life, from placing it to handing back how
 * it ended. `RunSubCommandMenu` drives the order: position, `Open`, the modal run, an optional
 * closing slide, then removal. `Open` stores the number of buttons in `shownCount`, on which both
 * the placement and the height of the drawn back depend. A cancel is passed through shared state:
 * `Input` makes the menu itself the activated control, and `RunLoop` sees that and ends without
 * success.
 */
#include "screens/commands/sub_menu_frame.h"

#include "app/run_frame.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/gov_office_win.h"
#include "screens/strategy_screen.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/map_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSubMenuMarkSprite = 888;
constexpr int kSubMenuMarkX = 110;
constexpr int kSubMenuMarkLeftX = -22;
constexpr int kSubMenuMarkY = 6;
constexpr int kSubMenuLimitWindowHeight = 64;
constexpr int kSubMenuBackPadding = 8;

// The control the pointer is over, as the mouse dispatch finds it: the topmost shown control
// with an id that takes the mouse.
const CCmnControl* SubMenuPointedControl() {
    int px = -1;
    int py = -1;
    GetMousePos(&px, &py);
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = kWindowLayerCount - 1; layer >= 0; --layer) {
        const auto& list = layers.Layer(layer);
        // Searching from the last entry finds the view on top first; the loop form also copes with
        // an empty list, as the index is unsigned.
        for (std::size_t i = list.size(); i-- > 0;) {
            const CCmnControl* view = list[i];
            if (!view->IsVisible() || view->IgnoresMouse() || view->GetId() < 0) continue;
            if (view->HitTest(px, py)) return view;
        }
    }
    return nullptr;
}

}  // namespace

void CSubCmdButton::Draw() {
    if (!IsVisible()) return;
    CImageButton::Draw();
    // A negative mark means none. Others count up from the base sprite, so mark 2 paints sprite
    // 890.
    if (mark < 0) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const int dx = markLeft != 0 ? kSubMenuMarkLeftX : kSubMenuMarkX;
    if (PaintSprite(&markPrim, kSubMenuMarkSprite + mark,
                    {static_cast<float>(at.x + dx), static_cast<float>(at.y + kSubMenuMarkY)}))
        QueueControlPrims(&markPrim);
}

void CBtnSubCmdBaseBase::Open() {
    // Has to be read before the window opens and `BuildMenu` adds its buttons.
    hoveredAtOpen = GetWindowLayers().hovered;
    CCmnWindow::Open();
    SetActive(false);
    shownCount = BuildMenu();
    const SViewPoint at = GetAbsolutePosition(*this);
    int limit = GetBottomLeftWinAnchor(kSubMenuLimitWindowHeight).y;
    if (GetStrategyWinMgr().m_LineNaviWin.IsVisible()) limit -= kSubMenuGuidanceRise;
    int top = y;
    int bottom = at.y + kSubMenuButtonY + kSubMenuButtonStep * shownCount;
    // Raises the menu in whole button steps until it fits, so an overflow of one and a half steps
    // moves it by two. A bottom exactly at the limit is left alone.
    while (bottom > limit) {
        top -= kSubMenuButtonStep;
        bottom -= kSubMenuButtonStep;
    }
    int left = x;
    // A menu already set to open left is not shifted again.
    if (opensLeft == 0 && GetMainInfoWinAnchor().x < at.x + kSubMenuRightRoom) {
        opensLeft = 1;
        left -= kSubMenuLeftShift;
    }
    SetSlideAnimation();
    AfterPlace();
    // Written last, so `AfterPlace` still sees the position given by the caller, while `opensLeft`
    // is already settled for the slide direction.
    x = left;
    y = top;
}

void CBtnSubCmdBaseBase::Close() {
    RemoveButtons();
    CCmnWindow::Close();
    hoveredAtOpen = nullptr;
}

void CBtnSubCmdBaseBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetCommandMenuBack(&back, {static_cast<float>(at.x + kSubMenuButtonX), static_cast<float>(at.y + kSubMenuButtonY)},
                       {static_cast<float>(kSubMenuBackWidth),
                        static_cast<float>(kSubMenuButtonStep * shownCount + kSubMenuBackPadding)},
                       true);
    QueueControlPrims(&back);
}

void CBtnSubCmdBaseBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr) return;
    bool cancel = mouse->IsClick(kMouseRight);
    if (!cancel && mouse->IsClick(kMouseLeft)) {
        const CCmnControl* pointed = SubMenuPointedControl();
        // A left click cancels when it hits no control or one whose id lies past the commands.
        cancel = pointed == nullptr || pointed->GetId() >= cmdid::kFirstNonCommandId;
    }
    if (cancel) GetWindowLayers().activated = this;
}

bool CBtnSubCmdBaseBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    bool keep = true;
    bool ranOk = true;
    for (;;) {
        layers.UpdateMouse();
        ShowHoverText();
        keep = RunCommand();
        // Tested after `RunCommand`, so a cancel overrides its answer. One more frame still runs
        // before the loop returns.
        if (layers.activated == this) {
            keep = false;
            ranOk = false;
        }
        // Both early exits return true without regard to a cancel or to `ranOk`.
        if (const int state = RunFrame(); state != 0) return true;
        if (g_OfficeOpen != 0 && g_OfficeLeaveRequest != 0) return true;
        if (GetStrategyWinMgr().m_Leaving) {
            keep = false;
            ranOk = false;
        }
        if (!IsVisible()) return false;
        if (!keep) return ranOk;
    }
}

bool CBtnSubCmdBaseBase::FinishCommandStep(bool keep) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (!screen.IsKeyGuideShown()) screen.m_KeyGuideWin.SetVisible(true);
    // An activated control of the office or mission family ends the menu even if the step asked to
    // keep it.
    const int id = GetWindowLayers().GetActivatedControlId();
    if (cmdid::InRange(id, cmdid::kOfficeFamilyFirst, cmdid::kOfficeFamilyLast) ||
        cmdid::InRange(id, cmdid::kMissionFamilyFirst, cmdid::kMissionFamilyLast))
        return false;
    return keep;
}

void CBtnSubCmdBase::SetSlideAnimation() {
    // A menu opening to the left starts displaced to the right and slides left; otherwise the
    // reverse.
    SetStartOffset(opensLeft != 0 ? kAnimeSlide : -kAnimeSlide, 0.0f);
}

bool RunSubCommandMenu(CBtnSubCmdBase& menu, CCmnWindow* parent, int px, int py, bool closeAnimation,
                       int* endedBy) {
    menu.parent = parent;
    menu.SetIdAndRect(-1, SViewRect{px, py, 0, 0});
    menu.Open();
    CWindowLayerSet& layers = GetWindowLayers();
    const bool result = menu.RunModal(false);
    // Read before the closing slide, during which the activated control could change.
    const int ended = layers.GetActivatedControlId();
    if (closeAnimation) {
        menu.OwnClose(menu);
        WaitAnimeWindows(&menu, false);
    }
    if (endedBy != nullptr) *endedBy = ended;
    ResetControlTransform(menu.setTransform);
    // The menu belongs to the caller, so the layers must not keep pointers to its transforms after
    // this function.
    layers.RemoveView(&menu.setTransform);
    layers.RemoveView(&menu.resetTransform);
    menu.Close();
    return result;
}
