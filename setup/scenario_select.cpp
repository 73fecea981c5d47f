/*
 * Lets the player pick a scenario in a modal dialog and returns its number, or -1 when nothing was
 * picked. The dialog owns the loaded headers, and its buttons and information windows hold only
 * pointers into them. OpenDialog registers the dialog globally, loads the headers and places the
 * views; Run then alternates mouse handling with frames until a click or the frame loop ends it,
 * and CloseDialog takes everything down. The page selector changes only its own state, which the
 * dialog's Update picks up and turns into new button records. A script, when one is set, replaces
 * the dialog entirely.
 */
#include "setup/scenario_select.h"

#include <cstdio>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "setup/setup_paint.h"
#include "setup/setup_sprites.h"
#include "sound/sound_entry.h"
#include "text/font_layout.h"
#include "text/text_getters.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

CScenarioSelDlg* g_OpenScenarioSelDlg = nullptr;

namespace {

constexpr int kButtonWidth = 394;
constexpr int kButtonHeight = 48;
constexpr int kButtonPitch = 54;
constexpr int kClearedMark = 47;
constexpr int kPreviousKind = 126;
constexpr int kNextKind = 127;
constexpr int kSelectorWidth = 146;
constexpr int kSelectorHeight = 28;
constexpr int kPageTextColour = 9;

ScenarioSelectScript g_script = nullptr;

}  // namespace

// ---------------------------------------------------------------------------------------------
// A scenario button

bool CScenarioSelBtn::HasScenario() const { return record != nullptr && record->IsValid(); }

int CScenarioSelBtn::TextColour() const { return IsHovered() || IsPressed() ? 15 : 14; }

// Grows by 2 on each update while hovered or pressed and drops straight to 0 otherwise, so it
// measures the current hover only.
void CScenarioSelBtn::Update() { hoverCounter = IsHovered() || IsPressed() ? hoverCounter + 2 : 0; }

void CScenarioSelBtn::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const auto x = static_cast<float>(at.x);
    const auto y = static_cast<float>(at.y);
    const int state = GetVisualState();
    const bool valid = HasScenario();
    const SRscSpriteRect* mark = GetSetupSprite(kClearedMark);
    // The valid test comes first because record may be null here; a missing setup sprite also just
    // hides the mark.
    if (valid && mark != nullptr && GetPlayRecord().IsFinished(record->id)) {
        SetSprtFromRectSized(&clearedMark, *mark, SetupAtlas, {x, y}, {48.0f, 48.0f});
        clearedMark.SetHidden(false);
    } else {
        clearedMark.SetHidden(true);
    }
    PaintSetupCmdButtonFrame(&plate, state, {x + 48.0f, y}, {348.0f, 48.0f});
    if (valid) {
        PaintSetupSmallButton(&badge, record->codeB, state, {x + 330.0f, y + 12.0f});
    } else {
        badge.SetHidden(true);
    }
    QueueControlPrims(&clearedMark, sizeof(clearedMark));
    QueueControlPrims(&plate, sizeof(plate));
    QueueControlPrims(&badge, sizeof(badge));
    // The texts below read the record, so a button without a scenario stops here with its plate
    // queued and the other two sprites hidden.
    if (!valid) return;
    const int colour = TextColour();
    char yearText[32];
    char monthText[32];
    DrawScenarioText(&year, FormatWithUnit(yearText, ShownScenarioYear(record->GetStartYear()), kYearUnitText),
                     x + 129.0f, y + 12.0f, colour, kAnchorTopRight);
    DrawScenarioText(&month,
                     FormatWithUnit(monthText, ShownScenarioMonth(static_cast<std::int8_t>(record->GetStartMonth())),
                                    kMonthUnitText),
                     x + 191.0f, y + 12.0f, colour, kAnchorTopRight);
    DrawScenarioText(&title, GetScenarioTitle(record->id), x + 206.0f, y + 12.0f, colour, kAnchorTopLeft);
}

// ---------------------------------------------------------------------------------------------
// The page selector

void CScenarioPageSelWin::Setup(int px, int py, int count, int current) {
    id = -1;
    x = px;
    y = py;
    width = kSelectorWidth;
    height = kSelectorHeight;
    pageCount = count;
    currentPage = current;
    // The buttons stand in the parent's coordinates, like the selector.
    previous.Setup(100, kPreviousKind, px + 1, py + 2, 1.0f);
    previous.SetClickHandler(this, &CScenarioPageSelWin::PrevPage);
    next.Setup(101, kNextKind, px + 113, py + 2, 1.0f);
    next.SetClickHandler(this, &CScenarioPageSelWin::NextPage);
    UpdateEnabled();
}

void CScenarioPageSelWin::UpdateEnabled() {
    // With three pages, page 0 enables only next, page 1 both and page 2 only previous; with one
    // page or none both stay off.
    previous.SetEnabled(pageCount > 1 && currentPage > 0);
    next.SetEnabled(pageCount > 1 && currentPage < pageCount - 1);
}

void CScenarioPageSelWin::Attach(CCmnControl* owner) {
    CWindowLayerSet& layers = GetWindowLayers();
    const bool shown = pageCount > 1;
    for (CCmnControl* view : {static_cast<CCmnControl*>(this), static_cast<CCmnControl*>(&previous),
                              static_cast<CCmnControl*>(&next)}) {
        // The buttons become siblings of the selector, not its children, since Setup gave them
        // positions in the owner's coordinates.
        view->parent = owner;
        if (owner != nullptr) view->layer = owner->layer;
        view->SetVisible(shown);
        layers.AddView(view);
    }
}

void CScenarioPageSelWin::Detach() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (CCmnControl* view : {static_cast<CCmnControl*>(&previous), static_cast<CCmnControl*>(&next),
                              static_cast<CCmnControl*>(this)}) {
        layers.RemoveView(view);
        view->parent = nullptr;
    }
}

void CScenarioPageSelWin::PrevPage() {
    currentPage = currentPage - 1 < 0 ? 0 : currentPage - 1;
    UpdateEnabled();
}

void CScenarioPageSelWin::NextPage() {
    currentPage = currentPage + 1 > pageCount - 1 ? pageCount - 1 : currentPage + 1;
    UpdateEnabled();
}

void CScenarioPageSelWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const auto px = static_cast<float>(at.x);
    const auto py = static_cast<float>(at.y);
    SetPlateSprite(&plate, {px, py}, {static_cast<float>(kSelectorWidth), static_cast<float>(kSelectorHeight)});
    QueueControlPrims(&plate, sizeof(plate));
    char page[32];
    // Pages count from 0 inside and from 1 on screen, so page 0 of 3 reads 1/3.
    std::snprintf(page, sizeof page, "%d/%d", currentPage + 1, pageCount);
    DrawScenarioText(&text, page, px + 73.0f, py + 2.0f, kPageTextColour, kAnchorTopCentre);
}

// ---------------------------------------------------------------------------------------------
// The dialog

CScenarioSelDlg::CScenarioSelDlg() {
    for (CScenario& record : headers) {
        record.id = kNoId8;
        record.Clear();
    }
}

void CScenarioSelDlg::ShowPage(int p) {
    shownPage = p;
    for (int i = 0; i < kScenarioButtonsPerPage; ++i) {
        CScenarioSelBtn& button = buttons[static_cast<std::size_t>(i)];
        // Page 1 starts at header 9: with 12 headers listed, buttons 0-2 take headers 9-11 and the
        // other six get null, which hides and disables them.
        const int index = p * kScenarioButtonsPerPage + i;
        button.record = index >= 0 && index < listedCount ? &headers[static_cast<std::size_t>(index)] : nullptr;
        button.SetVisible(button.record != nullptr);
        button.SetEnabled(button.record != nullptr);
    }
}

void CScenarioSelDlg::OpenDialog() {
    // Must precede LoadScenarioHeaders, which fills the headers through this pointer and does
    // nothing while it is null.
    g_OpenScenarioSelDlg = this;
    LoadScenarioHeaders();
    SViewRect rect;
    InitCenteredDialogRect(&rect);
    SetIdAndRect(-1, rect);
    CCmnWindow::Open();
    for (int i = 0; i < kScenarioButtonsPerPage; ++i) {
        CScenarioSelBtn& button = buttons[static_cast<std::size_t>(i)];
        button.id = kScenarioFirstButtonId + i;
        button.x = 0;
        button.y = 6 + kButtonPitch * i;
        button.width = kButtonWidth;
        button.height = kButtonHeight;
        button.record = &headers[static_cast<std::size_t>(i)];
        button.hoverCounter = 0;
        const bool valid = button.HasScenario();
        button.SetVisible(valid);
        button.SetEnabled(valid);
        AddChild(&button, kWindowLayerCount);
    }
    // Rounds up: 9 headers give 1 page, 10 give 2, and an empty list gives 0.
    const int pages = (listedCount + kScenarioButtonsPerPage - 1) / kScenarioButtonsPerPage;
    // Setup comes before Attach, which reads the page count to decide whether the selector shows.
    pageSelector.Setup(147, 501, pages, shownPage);
    pageSelector.Attach(this);
    back.Setup(kScenarioBackButtonId, kSetupBackKind, 438, 568, 1.0f);
    back.SetPressSound(2);
    AddChild(&back, kWindowLayerCount);
    minimap.x = 450;
    minimap.y = 29;
    minimap.width = kMinimapWidth;
    minimap.height = kMinimapHeight;
    titleWin.x = 435;
    titleWin.y = 13;
    explainWin.x = 435;
    explainWin.y = 343;
    explainWin.width = 520;
    explainWin.height = 186;
    // The first header fills the three information windows until the mouse reaches a button.
    minimap.record = titleWin.record = explainWin.record = &headers[0];
    AddChild(&minimap, kWindowLayerCount);
    AddChild(&titleWin, kWindowLayerCount);
    AddChild(&explainWin, kWindowLayerCount);
}

// Undoes OpenDialog: the views are members of the dialog, so they must leave the layers before it
// is destroyed.
void CScenarioSelDlg::CloseDialog() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&explainWin);
    layers.RemoveView(&titleWin);
    layers.RemoveView(&minimap);
    layers.RemoveView(&back);
    pageSelector.Detach();
    for (CScenarioSelBtn& button : buttons) {
        layers.RemoveView(&button);
        button.parent = nullptr;
    }
    CCmnWindow::Close();
    // The dialog lives on RunScenarioSelect's stack, so the global pointer is cleared before it
    // goes away.
    g_OpenScenarioSelDlg = nullptr;
}

void CScenarioSelDlg::Update() {
    const CCmnControl* hovered = GetWindowLayers().hovered;
    for (const CScenarioSelBtn& button : buttons) {
        if (hovered != &button) continue;
        // A record points into headers, not at the button, so the last scenario pointed at stays
        // on display after the mouse leaves or the page turns.
        minimap.record = titleWin.record = explainWin.record = button.record;
    }
    // PrevPage and NextPage do not call the dialog; the difference from shownPage is what makes
    // the buttons take their new records.
    if (pageSelector.currentPage != shownPage) ShowPage(pageSelector.currentPage);
}

void CScenarioSelDlg::Input() {
    PressSetupBackWhenAsked(GetWindowLayers(), back);
}

int CScenarioSelDlg::Run() {
    ShowMenuGuide(GetFilterWinMgr(), kScenarioSelectGuide);
    OpenDialog();
    int chosen = -1;
    for (;;) {
        CWindowLayerSet& layers = GetWindowLayers();
        // The mouse is handled before the click is read, and a choice leaves the loop without
        // running another frame.
        layers.UpdateMouse();
        const CCmnControl* clicked = layers.activated;
        for (const CScenarioSelBtn& button : buttons) {
            if (clicked == &button && button.HasScenario()) chosen = button.record->id;
        }
        if (chosen >= 0 || clicked == &back) break;
        // A nonzero result ends the dialog with chosen still at -1, which the caller can't tell
        // from the back button.
        if (RunFrame() != 0) break;
    }
    CloseDialog();
    return chosen;
}

void LoadScenarioHeaders() {
    if (g_OpenScenarioSelDlg == nullptr) return;
    g_OpenScenarioSelDlg->listedCount = LoadScenarioHeaderList(g_OpenScenarioSelDlg->headers);
}

int RunScenarioSelect() {
    // The script's value is returned unchanged, and no dialog is built.
    if (g_script != nullptr) return g_script();
    CScenarioSelDlg dialog;
    return dialog.Run();
}

void SetScenarioSelectScript(ScenarioSelectScript script) { g_script = script; }

bool IsScenarioSelectScripted() { return g_script != nullptr; }
