/*
 * Each frame the strip rebuilds its buttons' enabled and pressed states from the battle's flags
 * and offers the hovered button's guide text to the current frame. A click goes from the window
 * layers through one shared member function to ClickButton, which picks the handler by id and
 * brackets it with the busy flags that Update and the battle screen read. The key guide window
 * holds one text child: SetGuideText fills it, and Draw paints a box and the text only when there
 * is text. Both windows attach their children in Open and detach them in Close, so the two must be
 * paired.
 */
#include "battle/screen/battle_sys_buttons.h"

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/screen/war_view_settings.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "data/game.h"
#include "data/story_fields.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/instances/battle_bar_rule.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr std::uint32_t kKeyGuideBackColour = 0xA0100C08u;
constexpr int kKeyGuideTextInset = 12;
constexpr int kKeyGuideGlyph = 20;

struct SysButtonRow {
    int id;
    int kind;
    int x;
    int y;
    int guideText;
};
// Rows stand in id order, because Open and Update pair row i with buttons[i] while Button() and
// the handlers index by id - 1080. A row out of place would give a button another one's handler
// and guide text.
constexpr SysButtonRow kSysButtonRows[CBattleSystemButtonWin::kButtons] = {
    {1080, 6, 154, 0, 18}, {1081, 3, 154, 24, 13}, {1082, 157, 112, 0, 1528}, {1083, 186, 69, 0, 11}, {1084, 158, 32, -5, 1529}};
constexpr int kSysButtonsRightMargin = 16;
constexpr int kSysButtonsTop = 20;

}  // namespace

void CBattleSystemButtonWin::Update() {
    // Hover text, unless a handler's screen runs inside a click.
    const CCmnControl* hovered = GetWindowLayers().hovered;
    // With nothing hovered the frame's guide is left untouched, so another window's text can
    // stand.
    if (busy == 0 && hovered != nullptr) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (hovered != &buttons[i]) continue;
            if (CFrame* frame = GetCurrentFrame()) {
                frame->keyGuide = GetSystemText(kSysButtonRows[i].guideText);
                frame->keyGuideSet = true;
            }
        }
    }
    Button(kRelationship).SetPressed(false);
    if (const CWarViewSettings* settings = GetWarViewSettings()) Button(kPlates).SetPressed(settings->plateStyle != 0);

    // All five start enabled each frame and the cases below only switch off, so a button comes
    // back by itself once its reason is gone.
    for (CImageButton& b : buttons) b.SetEnabled(true);
    if (IsBattlePresentationActive()) {
        for (CImageButton& b : buttons) b.SetEnabled(false);
    } else if (const CWarField* root = GetWarField(); root != nullptr && root->deployPhase != 0) {
        Button(kEndBattle).SetEnabled(false);
        Button(kPlates).SetEnabled(false);
    } else if (GetWarAdvice() != nullptr && IsGuidedScenario()) {
        Button(kEndBattle).SetEnabled(false);
    }
    // This stands outside the chain above, so it holds in every phase of the battle.
    if (IsNoWithdrawal(GetGameData().state)) Button(kEndBattle).SetEnabled(false);
}

void CBattleSystemButtonWin::Draw() { FollowBattleFlags(*this); }

void CBattleSystemButtonWin::Relayout() {
    // On a screen 1280 wide the left edge is 1280 - 186 - 16 = 1078, which leaves 16 free on the
    // right.
    SetIdAndRect(id, SViewRect{GetScreenWidth() - kWidth - kSysButtonsRightMargin, kSysButtonsTop, kWidth, kHeight});
}

void CBattleSystemButtonWin::Open() {
    Relayout();
    CCmnWindow::Open();
    SetActive(false);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        CImageButton& b = buttons[i];
        const SysButtonRow& row = kSysButtonRows[i];
        b.Setup(row.id, row.kind, row.x, row.y, 1.0f);
        b.SetEnabled(true);
        AddChild(&b, kWindowLayerCount);
        b.SetClickHandler(this, &CBattleSystemButtonWin::OnButtonClick);
    }
    busy = 0;
}

void CBattleSystemButtonWin::Close() {
    for (CImageButton& b : buttons) GetWindowLayers().RemoveView(&b);
    CCmnWindow::Close();
    busy = 0;
}

// All five buttons share this handler, so the clicked one is told by the id of the activated
// control.
void CBattleSystemButtonWin::OnButtonClick() {
    const CCmnControl* clicked = GetWindowLayers().activated;
    if (clicked != nullptr) ClickButton(clicked->GetId());
}

void CBattleSystemButtonWin::ClickButton(int controlId) {
    if (controlId < kFirstId || controlId >= kFirstId + kButtons) return;
    CWarField* root = GetWarField();
    const CControlHandler& handler = handlers[static_cast<std::size_t>(controlId - kFirstId)];
    // The selection is emptied before any handler runs, the plate style's included.
    if (root != nullptr) root->EmptyList(root->selection);
    // The plate style handler runs without the busy and menu flags and without resetting the
    // field's windows.
    if (controlId == kPlates) {
        handler();
        return;
    }
    // Set before the handler, so that an Update running inside it leaves the guide text to the
    // screen the handler shows.
    busy = 1;
    SetBattleScreenBusy(true);
    ResetWarFieldWindows(root);
    const bool menu = controlId != kEndBattle;
    if (menu && root != nullptr) root->menuOpen = true;
    handler();
    // The field is looked up again, since the handler may have ended the battle and the earlier
    // pointer could be stale.
    if (menu && (root = GetWarField()) != nullptr) root->menuOpen = false;
    busy = 0;
    SetBattleScreenBusy(false);
}

// The text child takes its size from the window here, so width and height must be set before
// opening.
void CBattleKeyGuideWinBase::Open() {
    CCmnWindow::Open();
    SetActive(false);
    guide.x = 0;
    guide.y = 0;
    guide.width = width;
    guide.height = height;
    AddChild(&guide, kWindowLayerCount);
}

void CBattleKeyGuideWinBase::Draw() {
    if (!IsVisible() || guide.GetText()[0] == '\0') return;
    const SViewPoint at = GetAbsolutePosition(*this);
    back.SetBox({static_cast<float>(at.x), static_cast<float>(at.y)}, {static_cast<float>(width), static_cast<float>(height)});
    back.colour = kKeyGuideBackColour;
    QueueControlPrims(&back);
    // The text is centred by its glyph height: in a window 32 high it starts (32 - 20) / 2 = 6
    // below the top. It is drawn after the box is queued so that it lies over it.
    guide.label.Draw(0, kDrawKeyDefault, at.x + kKeyGuideTextInset, at.y + (height - kKeyGuideGlyph) / 2, width - 2 * kKeyGuideTextInset,
                     kKeyGuideGlyph);
}

void CBattleKeyGuideWinBase::Close() {
    RemoveChild(&guide);
    CCmnWindow::Close();
}

// A negative id is ignored too, so an invalid id cannot blank the line.
void CBattleKeyGuideWinBase::SetGuideText(int id) {
    if (id < 0 || id >= kGuideTexts) return;
    guide.SetText(GetMapScreenText(id));
}
