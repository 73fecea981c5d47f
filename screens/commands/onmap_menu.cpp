/*
 * Keeps a small command menu on its window layer and reuses it by showing and hiding it. SetupMenu
 * has to come first, because it sets the button count that Init, Term, the layout and the layer
 * changes loop over. Open then runs the derived menu's Refresh, which sets the buttons and
 * reasons, before the window appears. PlaceCommandWindow stands apart and only computes a position
 * from the screen's anchors.
 */
#include "screens/commands/onmap_menu.h"

#include <algorithm>
#include <vector>

#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/map_painters.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kMenuLogColumn = 206;
constexpr int kMenuHeaderDrop = 110;
constexpr int kMenuBottomLeftHeight = 64;
constexpr int kMenuBottomRise = 76;

// Looks the control up by address in its layer's list, which lets Init and Open run again without
// joining twice. A layer out of range counts as not joined.
bool IsMenuOnLayer(const CCmnControl& control) {
    if (control.layer < 0 || control.layer >= kWindowLayerCount) return false;
    const std::vector<CCmnControl*>& list = GetWindowLayers().Layer(control.layer);
    return std::find(list.begin(), list.end(), &control) != list.end();
}

}  // namespace

bool COnMapMenuWin::Init() {
    // The layer must be set before the test below, which searches the list that this field names.
    layer = menuLayer;
    // The base Open is named outright: this class's own Open calls Init while the window is off
    // its layer, and the two would call each other without end.
    if (!IsMenuOnLayer(*this)) CCmnWindow::Open();
    SetActive(false);
    for (int i = 0; i < kMaxButtons; ++i) {
        COnMapCommandButton& button = Button(i);
        if (i >= menuButtons) {
            button.SetVisible(false);
            continue;
        }
        if (!IsMenuOnLayer(button)) AddChild(&button, kWindowLayerCount);
        button.SetVisible(false);
    }
    SetVisible(false);
    return true;
}

void COnMapMenuWin::Term() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (int i = 0; i < menuButtons; ++i) {
        COnMapCommandButton& button = Button(i);
        layers.RemoveView(&button);
        button.parent = nullptr;
    }
    // The base Close takes the window off its layer; this class's Close would just hide it.
    if (IsMenuOnLayer(*this)) CCmnWindow::Close();
    SetVisible(false);
    SetActive(false);
    // The click handler is dropped too, so the screen must set it again before the menu is reused.
    handler = CControlHandler{};
}

void COnMapMenuWin::Open() {
    if (!IsMenuOnLayer(*this)) (void)Init();
    Refresh();
    SetVisible(true);
    SetActive(true);
}

void COnMapMenuWin::Close() {
    SetVisible(false);
    SetActive(false);
}

void COnMapMenuWin::Update() {
    if (!IsVisible()) return;
    const int hovered = GetWindowLayers().GetHoveredControlId();
    for (int i = 0; i < menuButtons; ++i) {
        if (Button(i).GetId() != hovered) continue;
        const char* reason = Reason(i);
        // An empty reason leaves the hint line as it is, so text set by others is not wiped.
        if (reason[0] != '\0') SetFrameHintText(reason);
    }
}

void COnMapMenuWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetCommandMenuBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                       {static_cast<float>(width), static_cast<float>(height)}, true);
    QueueControlPrims(&back);
}

// Unlike Term, this keeps the handler and the buttons' parent, so Attach can restore the menu
// without another Init.
void COnMapMenuWin::Detach() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (int i = 0; i < menuButtons; ++i) layers.RemoveView(&Button(i));
    layers.RemoveView(this);
}

// There is no membership test here as in Init, so a call belongs after Detach.
void COnMapMenuWin::Attach() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.AddView(this);
    for (int i = 0; i < menuButtons; ++i) layers.AddView(&Button(i));
    SetVisible(false);
    SetActive(false);
}

const char* COnMapMenuWin::Reason(int index) const {
    if (index < 0 || index >= kMaxButtons) return "";
    return reasons[static_cast<std::size_t>(index)].data();
}

void COnMapMenuWin::SetupMenu(int windowId, int firstId, const int* captions, int count) {
    menuButtons = std::clamp(count, 0, static_cast<int>(kMaxButtons));
    buttonCount = menuButtons;
    SetId(windowId);
    layer = menuLayer;
    width = kMenuWidth;
    for (int i = 0; i < kMaxButtons; ++i) {
        COnMapCommandButton& button = Button(i);
        // Spare buttons get id -1, so an earlier, longer set-up leaves no old ids behind.
        button.SetId(i < menuButtons ? firstId + i : -1);
        button.SetEnabled(true);
        button.label.glyphSize = kMenuTextSize;
        button.x = 0;
        button.width = kMenuWidth;
        button.height = kMenuButtonHeight;
        button.SetVisible(false);
    }
    SetCaptions(captions, count);
}

void COnMapMenuWin::SetCaptions(const int* captions, int count) {
    for (int i = 0; i < menuButtons && i < count; ++i) Button(i).SetText(GetSystemText(captions[i]));
}

// Hidden buttons take no room, and a gap bit on a hidden or the first shown button has no effect.
// With three shown and gapBefore 4, they stand at y 1, 33 and 75 and the height is 75 + 39 = 114;
// with none shown it is 40.
void COnMapMenuWin::LayOut(unsigned gapBefore) {
    int at = 1;
    bool first = true;
    for (int i = 0; i < menuButtons; ++i) {
        COnMapCommandButton& button = Button(i);
        if (button.visible == 0) continue;
        if (!first) at += (gapBefore & (1u << i)) != 0 ? kMenuGroupStep : kMenuStep;
        first = false;
        button.x = 0;
        button.y = at;
        button.width = kMenuWidth;
        button.height = kMenuButtonHeight;
    }
    width = kMenuWidth;
    height = at + kMenuBottom;
}

void COnMapMenuWin::SetButton(int index, bool shown, bool enabled) {
    COnMapCommandButton& button = Button(index);
    button.SetVisible(shown);
    button.SetEnabled(enabled);
}

void COnMapMenuWin::SetReasonMessage(int index, int messageId) {
    const char* text = GetMessage(static_cast<std::uint32_t>(messageId));
    CopyBig5Text(ReasonText(index), kReasonBytes, text, kReasonBytes - 1);
}

bool COnMapMenuWin::RightPressed() {
    const CMouseState* mouse = FindMouseState();
    return mouse != nullptr && (mouse->pressed & kMouseRight) != 0;
}

SViewPoint PlaceCommandWindow(float px, float py, int w, int h) {
    const SAnchor header = GetHeaderWinAnchor();
    const SAnchor main = GetMainInfoWinAnchor();
    const SAnchor bottom = GetBottomLeftWinAnchor(kMenuBottomLeftHeight);
    const SAnchor log = GetJishouLogWinAnchor();
    // The log pushes the menu right only if the menu would reach below the log's top and starts
    // left of its column. With the log at (0, 500), a menu of height 100 at (100, 450) ends at 550
    // and moves to x 206.
    const float left = py + static_cast<float>(h) > static_cast<float>(log.y) &&
                               static_cast<float>(log.x + kMenuLogColumn) > px
                           ? static_cast<float>(log.x + kMenuLogColumn)
                           : 0.0f;
    float x = std::max(px, left);
    // The right limit is applied after the left one and wins if both cannot hold: with main.x 1000
    // and width 110, x 950 becomes 890.
    if (x + static_cast<float>(w) > static_cast<float>(main.x)) x = static_cast<float>(main.x - w);
    float y = std::max(py, static_cast<float>(header.y + kMenuHeaderDrop));
    const float bottomLimit = static_cast<float>(bottom.y - kMenuBottomRise);
    // The bottom limit likewise wins over the header: with bottom.y 700 the limit is 624, so a
    // menu 114 high stands at y 510 at the lowest.
    if (y + static_cast<float>(h) > bottomLimit) y = bottomLimit - static_cast<float>(h);
    return SViewPoint{static_cast<int>(x), static_cast<int>(y)};
}
