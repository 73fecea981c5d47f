/*
 * Opens, draws and closes the list window and its lines, cells, tab strip and bottom buttons, and
 * switches off the screen layers beneath. The rows belong to the derived kind: this code calls its
 * virtual hooks, and FillLines followed by RefreshLines brings new rows onto the lines. Scrolling
 * starts at the scroll bar, whose position Update copies into topRow. Clicks arrive through
 * handlers bound in Open, and a finished choice is left in the shared window layers' activated
 * slot together with chosen. Open hides the buttons, so SetMode has to follow it to show the ones
 * a mode needs.
 */
#include "lists/list_window.h"

#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "ui/toolkit/button_sets.h"
#include "rules/bushou_getters.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/text_tables.h"
#include "ui/pictures/picture_caches.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The x of 906 is the line width 884 plus 22, the same sum SetLineWidth uses, so the two must
// change together.
constexpr SViewRect kListScrollBarRect{906, 91, 16, 411};
constexpr int kListLineWidth = 884;
constexpr int kListLineHeight = 32;
constexpr int kListCheckInset = 30;
// Two pixels below the 530-pixel plate, inside the 584 pixels for which Open asks its anchor.
constexpr int kListButtonsY = 532;

// The colour slot of a cell by the line's state.
constexpr int kListCellColours[6] = {9, 15, 15, 16, 15, 17};

// Parent and layer are filled in first, because AddView receives nothing but the view itself. The
// owner's layer must therefore already be final.
void ListAddView(CCmnControl* view, CCmnView* owner) {
    view->parent = owner;
    view->layer = owner->layer;
    GetWindowLayers().AddView(view);
}

void ListRemoveView(CCmnControl* view) {
    GetWindowLayers().RemoveView(view);
    view->parent = nullptr;
}

}  // namespace

// Blocks while it runs frames, so other windows go on updating inside this call. If RunFrame
// returns nonzero the wait is dropped, but the layers stay switched.
void SwitchIchiranScreenLayers(bool on) {
    SLayerSwitch entries[9];
    for (int i = 0; i < 9; ++i) {
        // Off runs 1, 2, 3, 8, 7, 9, 13, 14, 11; on runs the same list backwards, starting with 11
        // and ending with 1.
        const int layer = on ? kIchiranScreenLayers[8 - i] : kIchiranScreenLayers[i];
        entries[i] = SLayerSwitch{layer, on, false};
    }
    CWindowLayerSet& layers = GetWindowLayers();
    layers.SetLayersActive(entries, 9, true, false);
    // One frame lets the switched layers settle (the windows there start their animations), so
    // that a list opened next on one of them does not take the switch for its own; then the
    // windows there are waited for.
    bool unsettled = false;
    // A layer that is steady or has no state needs no wait. If that holds for all nine, the
    // function returns without running a frame.
    for (const int layer : kIchiranScreenLayers) {
        const int state = layers.LayerState(layer);
        if (state != kLayerSteady && state != kLayerStateNone) unsettled = true;
    }
    if (!unsettled || RunFrame() != 0) return;
    for (;;) {
        // Worked out afresh on each pass, since a frame may change which controls are on a layer.
        // The scan is over before RunFrame is called, so no iteration spans a frame.
        bool busy = false;
        for (const int layer : kIchiranScreenLayers)
            for (const CCmnControl* control : layers.Layer(layer)) busy = busy || control->IsBusy();
        if (!busy || RunFrame() != 0) return;
    }
}

// Everything is registered first and hidden last, which leaves it to the caller to show the sets
// it wants.
void SetUpIchiranBottomButtons(CCmnView* owner, CCmnButtonSet& closeSet, const std::array<std::int32_t, 2>& closeKinds,
                               CCmnButtonSet& okSet, const std::array<std::int32_t, 2>& okKinds,
                               CCmnIchiranKirikaeButtonSet& switchSet, CCmnIchiranKirikaeButtonSet& secondSet) {
    for (CCmnControl* set : std::array<CCmnControl*, 4>{&closeSet, &okSet, &switchSet, &secondSet}) {
        set->parent = owner;
        set->layer = owner->layer;
    }
    // Kinds 0 to 209 give a button. With {-1, 22} only the second is shown and the set goes to x
    // 399; with two valid kinds it starts further left, at 333.
    const bool shownA = closeKinds[0] >= 0 && closeKinds[0] < 210;
    const bool shownB = closeKinds[1] >= 0 && closeKinds[1] < 210;
    closeSet.Setup(kIchiranCloseSetId, shownA ? closeKinds[0] : -1, shownB ? closeKinds[1] : -1,
                   shownA && shownB ? 333 : 399, kListButtonsY);
    // The close pair keeps its own ids whichever of the two is shown.
    closeSet.buttons[0].SetId(kIchiranCloseId);
    closeSet.buttons[1].SetId(kIchiranChainCloseId);
    // When only the second kind is valid, button 1 is set up again on its own with id 72, so the
    // lone button still reports the chained close and not 71.
    if (!shownA && shownB) {
        closeSet.buttons[0].SetVisible(false);
        closeSet.buttons[1].Setup(kIchiranChainCloseId, closeKinds[1], 8, 8, 1.0f);
        closeSet.buttons[1].SetVisible(true);
    }
    okSet.Setup(kIchiranOkSetId, okKinds[0], okKinds[1], 333, kListButtonsY);
    switchSet.Setup(kIchiranSwitchSetId, kIchiranCheckAllKind, 164, 16, kListButtonsY);
    switchSet.buttons[1].SetVisible(false);
    // Disabled as well as hidden: CIchiranListBase::Update reads this enabled state to pick the
    // key guide text.
    switchSet.buttons[1].SetEnabled(false);
    // Same origin as the first switch set, so showing both at once would put one on top of the
    // other.
    secondSet.Setup(kIchiranSecondSwitchSetId, 164, -1, 16, kListButtonsY);
    // The close and OK sets are registered as dialog buttons, while the switch sets are added to
    // the frame. TakeDownIchiranBottomButtons has to undo each in its own way.
    RegisterDialogButtons(closeSet);
    RegisterDialogButtons(okSet);
    switchSet.AddToFrame();
    secondSet.AddToFrame();
    for (CCmnControl* set : std::array<CCmnControl*, 4>{&closeSet, &okSet, &switchSet, &secondSet}) set->SetVisible(false);
}

void TakeDownIchiranBottomButtons(CCmnButtonSet& closeSet, CCmnButtonSet& okSet, CCmnIchiranKirikaeButtonSet& switchSet,
                                  CCmnIchiranKirikaeButtonSet& secondSet) {
    switchSet.RemoveFromFrame();
    secondSet.RemoveFromFrame();
    UnregisterDialogButtons(closeSet);
    UnregisterDialogButtons(okSet);
}

// ---------------------------------------------------------------------------------------------
// Cells

CIchiranLineString::CIchiranLineString() {
    // Slot 9 is also the first entry of kListCellColours, so a new cell already has the colour of
    // state 0.
    cell.colourSlot = 9;
    cell.glyphSize = 20.0f;
}

void CIchiranLineString::SetText(const char* source) {
    // A null source empties the cell. The copy means the caller's buffer may change or go away
    // afterwards.
    if (source == nullptr) source = "";
    (void)CopyBig5Text(text, sizeof(text), source, sizeof(text) - 1);
    cell.text = text;
}

void CIchiranLineString::Draw() {
    if (!IsVisible()) return;
    const SViewRect r = GetAbsoluteRect();
    // Points the label at this object's own buffer again. After a memberwise copy of a cell, the
    // pointer would otherwise still lead to the buffer of the cell it was copied from.
    cell.text = text;
    // Six pixels are kept free on the left, right and top; in a 32-pixel line the 20-pixel text
    // leaves six below as well.
    cell.Draw(0, kDrawKeyDefault, r.x + 6, r.y + 6, r.width - 12, 20);
}

// ---------------------------------------------------------------------------------------------
// Lines

CIchiranListLine::CIchiranListLine() {
    // The cells are not put on the window layers here; the line updates and draws them itself, and
    // the parent link makes their rectangles follow the line.
    for (CIchiranLineString& c : cells) c.parent = this;
    HidePrims(&checkPlate.face, &checkPlate.highlight, &checkMark, &plate.face, &plate.highlight, &hoverPicture);
}

// The result indexes the six entries of kListCellColours, so it must stay within 0 to 5. The fixed
// 0 in view mode also keeps the hover picture away, which needs state 1, 4 or 5.
int CIchiranListLine::DrawState() const { return lineMode == kIchiranModeView ? 0 : GetVisualState(); }

void CIchiranListLine::Update() {
    const int s = DrawState();
    for (CIchiranLineString& c : cells) {
        c.Update();
        // Slot 11 is left alone, so a cell given that colour keeps it through every state. Another
        // slot set by hand is overwritten at the next update.
        if (c.cell.colourSlot != 11) c.cell.colourSlot = c.cell.effectColourSlot = kListCellColours[s];
    }
    // Steps 0, 2, up to 58 and back to 0, a cycle of 30 updates. A negative value stops the
    // counter.
    if (pulseCounter >= 0) pulseCounter = (pulseCounter + 2) % 60;
}

// The right edge stays put. A line at x 14 with width 884 gives cells from 44 with width 854, in
// step with the 44 that GetHeaderOrigin returns in check mode.
SViewRect CIchiranListLine::GetCellArea() const {
    SViewRect r = GetAbsoluteRect();
    if (lineMode == kIchiranModeCheck || !fullWidth) {
        r.x += kListCheckInset;
        r.width -= kListCheckInset;
    }
    return r;
}

void CIchiranListLine::Draw() {
    if (!IsVisible()) return;
    const int s = DrawState();
    const SViewPoint at = GetAbsolutePosition(*this);
    if (lineMode == kIchiranModeCheck) {
        SetListLineBack(&checkPlate, {static_cast<float>(at.x), static_cast<float>(at.y)},
                        {static_cast<float>(kListCheckInset), static_cast<float>(height)}, s);
        // Only states 2 and 4 carry a tick, drawn with sprites 372 and 374. Without the station
        // table, or when painting fails, the mark is hidden so that an earlier tick does not
        // linger.
        const bool ticked = (s == 2 || s == 4) && g_RscStationTable != nullptr;
        if (!ticked || !PaintSprite(&checkMark, 370 + s, {static_cast<float>(at.x + 3), static_cast<float>(at.y + 7)}))
            HidePrims(&checkMark);
    } else {
        // These prims are queued below in every mode, so they must be hidden here or a line that
        // left check mode would keep its box.
        HidePrims(&checkPlate.face, &checkPlate.highlight, &checkMark);
    }
    const SViewRect area = GetCellArea();
    SetListLineBack(&plate, {static_cast<float>(area.x), static_cast<float>(area.y)},
                    {static_cast<float>(area.width), static_cast<float>(area.height)}, s);
    DrawHoverPicture(s, at);
    QueueControlPrims(&checkPlate);
    QueueControlPrims(&checkMark);
    QueueControlPrims(&plate);
    for (CIchiranLineString& c : cells) c.Draw();
}

void CIchiranListLine::DrawHoverPicture(int drawState, const SViewPoint& at) {
    bool shown = false;
    if (drawState == 1 || drawState == 4 || drawState == 5) {
        // Both sizes end three pixels left of the line: -105 + 102 and -57 + 54 each give -3.
        const bool large = GetScreenWidth() >= 1280;
        const SPrimPoint position = large ? SPrimPoint{static_cast<float>(at.x - 105), static_cast<float>(at.y - 66)}
                                          : SPrimPoint{static_cast<float>(at.x - 57), static_cast<float>(at.y - 42)};
        const SPrimPoint size = large ? SPrimPoint{102.0f, 102.0f} : SPrimPoint{54.0f, 54.0f};
        // The unsigned cast turns -1 into a huge number, so one comparison rejects unset ids too.
        // The first id in range decides: if its picture fails to draw, the later ids are not
        // tried.
        if (static_cast<std::uint32_t>(hoverBushouId) < 1300) {
            shown = DrawBushouFace(&hoverPicture, GetBushouKaoIdById(static_cast<std::uint32_t>(hoverBushouId), 0),
                                   position, size);
        } else if (static_cast<std::uint32_t>(hoverItemId) < 400) {
            shown = DrawItemPicture(&hoverPicture, hoverItemId, position, &size, 0);
        } else if (static_cast<std::uint32_t>(hoverKaoId) < 1400) {
            shown = DrawBushouFace(&hoverPicture, hoverKaoId, position, size);
        }
    }
    hoverPicture.SetHidden(!shown);
}

// Puts the width back to 884 and empties the cells, so a reopened window shows no text from its
// last run. It leaves fullWidth and the cells' positions alone; LayoutCells runs later, from
// SetMode.
void CIchiranListLine::Place(int index, int px, int py) {
    SetId(kIchiranFirstLineId + index);
    x = px;
    y = py;
    width = kListLineWidth;
    height = kListLineHeight;
    for (CIchiranLineString& c : cells) {
        c.SetText("");
        c.cell.glyphSize = 20.0f;
        c.parent = this;
    }
    ClearRow();
}

// ---------------------------------------------------------------------------------------------
// The tab strip

void CIchiranListTab::Open() {
    SetIdAndRect(-1, SViewRect{});
    CCmnWindow::Open();
    SetActive(false);
    group.SetId(kIchiranTabGroupId);
    group.x = group.y = group.width = group.height = 0;
    group.owner = this;
    // Emptied before the tabs are added, or a second Open could list each button twice.
    group.members.clear();
    group.selected = nullptr;
    selectedTab = nullptr;
    for (int i = 0; i < kIchiranTabCount; ++i) {
        CListTabButton& tab = tabButtons[static_cast<std::size_t>(i)];
        tab.SetId(kIchiranFirstTabId + i);
        tab.label.anchor = 4;
        tab.label.glyphSize = 20.0f;
        tab.SetText("");
        group.AddButton(&tab, false);
    }
    // A click reaches the group first, then OnTabButtonSelected records the tab, and only then
    // does stripHandler tell the owner.
    group.SetClickHandler(this, &CIchiranListTab::OnTabButtonSelected);
    group.AddToFrame();
    selectedTab = group.selected;
    selectedIndex = 0;
}

void CIchiranListTab::Close() {
    // The group holds pointers to buttons that belong to this strip, so it leaves the frame before
    // its member list is emptied.
    group.RemoveFromFrame();
    group.members.clear();
    group.selected = nullptr;
    CCmnWindow::Close();
}

void CIchiranListTab::SetTabLabels(int count, const char* const* texts) {
    int left = 45;
    for (int i = 0; i < kIchiranTabCount; ++i) {
        CListTabButton& tab = tabButtons[static_cast<std::size_t>(i)];
        // A null table hides every tab, while a null entry within the count still gives a visible
        // tab with no text.
        if (i >= count || texts == nullptr) {
            tab.SetVisible(false);
            continue;
        }
        tab.SetText(texts[i] != nullptr ? texts[i] : "");
        STextSize size;
        tab.label.Measure(&size);
        // Measure needs the new text, so the layout follows SetText. Texts 60 and 80 wide give
        // tabs at x 45 with width 80 and at x 125 with width 100.
        tab.x = left;
        tab.y = 20;
        tab.width = static_cast<int>(size.width) + 20;
        tab.height = 28;
        tab.SetVisible(true);
        left += tab.width;
    }
}

// Does not check whether the tab is shown or enabled; Input does that before calling. The owner is
// notified even if the tab was already selected.
void CIchiranListTab::SelectTab(int index) {
    if (index < 0 || index >= kIchiranTabCount) return;
    CCmnControl* wanted = &tabButtons[static_cast<std::size_t>(index)];
    group.Select(wanted);
    selectedTab = wanted;
    selectedIndex = index;
    stripHandler();
}

void CIchiranListTab::OnTabButtonSelected() {
    selectedTab = group.selected;
    // Starts at 17, meaning no tab matched. That is one past the last button, so check it before
    // using it as an index.
    selectedIndex = kIchiranTabCount;
    for (int i = 0; i < kIchiranTabCount; ++i)
        if (selectedTab == &tabButtons[static_cast<std::size_t>(i)]) selectedIndex = i;
    stripHandler();
}

// Relies on the shown tabs being an unbroken run from index 0, as SetTabLabels leaves them.
int CIchiranListTab::GetTabCount() const {
    for (int i = 0; i < kIchiranTabCount - 1; ++i)
        if (!tabButtons[static_cast<std::size_t>(i)].visible) return i;
    return kIchiranTabCount - 1;
}

void CIchiranListTab::Input() {
    int step = 0;
    if (IsPadKeyPressed(kIchiranKeyPreviousTab)) {
        // Adding 16 modulo 17 steps back by one without going negative: from tab 3, 19 % 17 is 2,
        // and from tab 0 it is 16.
        step = kIchiranTabCount - 1;
    } else if (IsPadKeyPressed(kIchiranKeyNextTab)) {
        step = 1;
    }
    if (step == 0) return;
    const int current = selectedIndex < kIchiranTabCount ? selectedIndex : 0;
    int next = current;
    // Seventeen steps lead back to the start, so if no other tab is shown and enabled, next equals
    // current and nothing is played or selected.
    for (int n = 0; n < kIchiranTabCount; ++n) {
        next = (next + step) % kIchiranTabCount;
        const CListTabButton& tab = tabButtons[static_cast<std::size_t>(next)];
        if (tab.visible != 0 && tab.IsEnabled()) break;
    }
    if (next == current) return;
    PlaySystemSe1();
    SelectTab(next);
}

void CIchiranListTab::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetTabFrame(&frame, {static_cast<float>(at.x + 16), static_cast<float>(at.y + 48)}, 906.0f);
    QueueControlPrims(&frame);
}

// ---------------------------------------------------------------------------------------------
// The list window

CIchiranListBase::CIchiranListBase() {
    layer = kIchiranWindowLayer;
    // The member's default initializer would leave zeros; -1 is what GetClickedColumnId reports
    // for no column.
    visibleColumnIds.fill(-1);
    HidePrims(&headerFiller);
    checkColumnButton.SetVisible(false);
    for (CListCulumnButton& b : columnButtons) b.SetVisible(false);
    for (CCmnSkillMarkerString& m : skillMarkers) m.SetVisible(false);
    for (CCmnMarkerString& m : markers) m.SetVisible(false);
}

// Used by Close to decide whether the layers are this list's to restore. A list outside the shared
// state goes by its own run, a sharing one by the strategy screen's flag, or by topLevel when
// there is no such screen.
bool CIchiranListBase::LayersCountOff() const {
    if (!sharesScreenState) return true;
    if (g_StrategyScreen != nullptr) return g_StrategyScreen->listLayersOff != 0;
    return topLevel;
}

void CIchiranListBase::Open() {
    // 1. The screen layers below the list.
    if (switchesLayers && ownsFilter) {
        // A list opened over another finds the layers off already and must not switch them again.
        // Without a strategy screen, not being topLevel stands for the same thing.
        const bool alreadyOff = g_StrategyScreen != nullptr ? g_StrategyScreen->listLayersOff != 0 : !topLevel;
        if (!alreadyOff) {
            // Layer 14, the list's own, is among the nine, so this has to happen before the window
            // joins it.
            SwitchIchiranScreenLayers(false);
            if (sharesScreenState && g_StrategyScreen != nullptr) g_StrategyScreen->listLayersOff = 1;
        }
    }
    // 2. The window.
    CWindowLayerSet& layers = GetWindowLayers();
    savedHover = layers.hovered;
    // Set before any child is added, because the children copy their layer from this window.
    layer = kIchiranWindowLayer;
    const SAnchor anchor = GetDialogAnchor(kIchiranWidth, kIchiranAnchorHeight);
    SetIdAndRect(-1, SViewRect{anchor.x, anchor.y, kIchiranWidth, kIchiranHeight});
    CCmnWindow::Open();
    // 3. The check-column button.
    checkColumnButton.SetId(kIchiranCheckColumnId);
    checkColumnButton.SetVisible(false);
    checkColumnButton.SetClickHandler(this, &CIchiranListBase::SortByChecked);
    ListAddView(&checkColumnButton, this);
    // 4. The column buttons.
    for (int i = 0; i < kIchiranColumnCount; ++i) {
        CListCulumnButton& b = columnButtons[static_cast<std::size_t>(i)];
        b.SetId(kIchiranFirstColumnId + i);
        b.SetVisible(false);
        b.label.glyphSize = 20.0f;
        b.label.anchor = 4;
        b.SetClickHandler(this, &CIchiranListBase::SortByColumn);
        ListAddView(&b, this);
    }
    // 5. The tab strip.
    if (tabStrip != nullptr) {
        tabStrip->parent = this;
        tabStrip->layer = layer;
        tabStrip->Open();
        tabStrip->SetTabClickHandler(this, &CIchiranListBase::OnTabStripClicked);
    }
    // 6. The lines.
    for (int i = 0; i < kIchiranLineCount; ++i) {
        CIchiranListLine* line = lines[static_cast<std::size_t>(i)];
        // A kind may supply fewer than 13 lines; empty slots are skipped here and in the other
        // loops over lines.
        if (line == nullptr) continue;
        line->parent = this;
        if (hasHeaderBand) {
            // The header band starts at y 59 and is 28 high, so lines begin at 88. The thirteenth
            // starts at 472 and ends at 504, inside the plate.
            line->Place(i, 14, 88 + kListLineHeight * i);
        } else {
            line->Place(i, 16, 59 + kListLineHeight * i);
            line->fullWidth = false;
        }
        line->SetPressHandler(this, &CIchiranListBase::SyncCheckedRows);
        line->SetClickHandler(this, &CIchiranListBase::OnLineClicked);
        ListAddView(line, this);
    }
    // 7. The attached window.
    if (attachedWindow != nullptr) {
        attachedWindow->parent = this;
        attachedWindow->Open();
        attachedWindow->SetActive(false);
    }
    // 8. The scroll bar.
    scrollBar.Setup(kIchiranScrollBarId, this, kListScrollBarRect.x, kListScrollBarRect.y, kListScrollBarRect.width,
                    kListScrollBarRect.height, 0, static_cast<std::uint32_t>(visibleLineCount), 0);
    scrollBar.parent = this;
    scrollBar.layer = layer;
    scrollBar.AddToFrame();
    // 9. The bottom buttons.
    SetUpIchiranBottomButtons(this, closeButtons, closeButtonKinds, okButtons, {15, 17}, switchButtons,
                              secondSwitchButtons);
    // 10. The key guide and the start state.
    ListAddView(&keyGuide, this);
    // Flags from an earlier run are reset here, so a kind that forbids cancelling must clear
    // cancellable after this point, for instance in OnOpened.
    chosen = false;
    cancellable = true;
    topRow = 0;
    // The total stays 0 until the kind, which knows its row count, sets the range.
    scrollBar.SetRange(0, static_cast<std::uint32_t>(visibleLineCount), 0);
    // 11. The markers.
    for (int i = 0; i < 20; ++i) {
        CCmnSkillMarkerString& m = skillMarkers[static_cast<std::size_t>(i)];
        m.SetId(kIchiranFirstSkillMarkerId + i);
        m.SetVisible(false);
        ListAddView(&m, this);
    }
    for (int i = 0; i < 16; ++i) {
        CCmnMarkerString& m = markers[static_cast<std::size_t>(i)];
        m.SetId(kIchiranFirstMarkerId + i);
        m.SetVisible(false);
        ListAddView(&m, this);
    }
    // Comes last so that the hook finds every control placed and registered.
    OnOpened();
}

void CIchiranListBase::Close() {
    // Runs while all the controls are still in place; the teardown then goes roughly backwards
    // through Open.
    OnClosing();
    for (CCmnMarkerString& m : markers) ListRemoveView(&m);
    for (CCmnSkillMarkerString& m : skillMarkers) ListRemoveView(&m);
    ListRemoveView(&keyGuide);
    TakeDownIchiranBottomButtons(closeButtons, okButtons, switchButtons, secondSwitchButtons);
    scrollBar.RemoveFromFrame();
    for (CIchiranListLine* line : lines)
        if (line != nullptr) ListRemoveView(line);
    if (attachedWindow != nullptr) attachedWindow->Close();
    if (tabStrip != nullptr) tabStrip->Close();
    for (CListCulumnButton& b : columnButtons) ListRemoveView(&b);
    ListRemoveView(&checkColumnButton);
    CCmnWindow::Close();
    // Must precede the next test: a list that does not share the screen state counts as finished
    // on every close.
    if (!sharesScreenState) runFinished = true;
    // The layers come back when the list that owns the filter has finished its run, or when the
    // chain byte has been cleared to 0.
    const bool ending = (switchesLayers && ownsFilter && runFinished) || (chainFlag != nullptr && *chainFlag == 0);
    if (LayersCountOff() && ending) {
        SwitchIchiranScreenLayers(true);
        if (sharesScreenState && g_StrategyScreen != nullptr) g_StrategyScreen->listLayersOff = 0;
    }
}

void CIchiranListBase::Update() {
    // The scroll bar leads and topRow follows. Writing topRow alone does not scroll, since this
    // copies the bar's position back over it.
    if (scrollBar.position != static_cast<std::uint32_t>(topRow)) {
        topRow = static_cast<std::int32_t>(scrollBar.position);
        scrollBar.SetRange(scrollBar.total, scrollBar.visibleCount, scrollBar.position);
        // FillLines gives the lines their rows and RefreshLines then writes the cells; the other
        // way round the old rows would be shown.
        FillLines(topRow);
        RefreshLines();
    }
    if (keyGuideShown) {
        const bool extraOn = switchButtons.buttons[1].IsEnabled();
        keyGuide.SetText(GetMapScreenText(extraOn ? 13 : 12));
    }
}

void CIchiranListBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x), static_cast<float>(at.y)},
                  {static_cast<float>(kIchiranWidth), static_cast<float>(kIchiranHeight)}, plateStyle != 0);
    HidePrims(&headerFiller);
    if (hasHeaderBand) {
        int right = 0;
        for (const CListCulumnButton& b : columnButtons)
            if (b.visible != 0 && b.x + b.width > right) right = b.x + b.width;
        const CIchiranListLine* first = nullptr;
        for (const CIchiranListLine* line : lines)
            if (first == nullptr && line != nullptr) first = line;
        // Covers the band to the right of the last shown column. With columns ending at 600 and a
        // line from 14 to 898, the filler is 298 wide.
        if (first != nullptr && right < first->x + first->width) {
            SetListColumnButtonSprite(&headerFiller, {static_cast<float>(at.x + right), static_cast<float>(at.y + 59)},
                                      {static_cast<float>(first->x + first->width - right), 28.0f}, 0);
        }
    }
    QueueControlPrims(&back);
    QueueControlPrims(&headerFiller);
}

void CIchiranListBase::Input() {
    if (!cancellable) return;
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || !mouse->IsClick(kMouseRight)) return;
    PlaySystemSe2();
    // The same signal a chosen line gives, but chosen stays as it was, which is what tells a
    // cancel from a choice.
    GetWindowLayers().activated = this;
}

void CIchiranListBase::RefreshLines() {
    for (CIchiranListLine* line : lines)
        if (line != nullptr) line->UpdateCells();
}

void CIchiranListBase::SetMode(int newMode) {
    // Only shows button sets and hides none, so it counts on Open having hidden them all.
    mode = newMode;
    for (CIchiranListLine* line : lines) {
        if (line == nullptr) continue;
        line->lineMode = newMode;
        line->SetToggle(newMode == kIchiranModeCheck || newMode == kIchiranModeMark);
        line->SetIgnoresMouse(newMode == kIchiranModeView);
        // After lineMode is set, because the cell area depends on it.
        line->LayoutCells();
    }
    if (newMode == kIchiranModeCheck) {
        okButtons.SetVisible(true);
        switchButtons.SetVisible(true);
    } else if (newMode == kIchiranModeSingleOk) {
        okButtons.SetVisible(true);
    } else {
        closeButtons.SetVisible(true);
        // Takes cancellable as it is now; a later change to the flag does not reach the button
        // from here.
        closeButtons.buttons[1].SetEnabled(cancellable);
    }
}

void CIchiranListBase::OnLineClicked() {
    // A view-only list's lines (those that still take the hover) choose and tick nothing.
    if (mode == kIchiranModeView) return;
    if (mode == kIchiranModeSingle || mode == kIchiranModeSingleOk) {
        GetWindowLayers().activated = this;
        chosen = true;
    }
    SyncCheckedRows();
}

void CIchiranListBase::OnTabStripClicked() {
    // The kind shows and hides its columns in this hook, so counting has to wait until it returns.
    OnTabChanged();
    visibleColumnCount = 0;
    for (const CListCulumnButton& b : columnButtons)
        if (b.visible != 0) ++visibleColumnCount;
}

void CIchiranListBase::FocusCursorLine() {
    if (cursorLine < 0 || cursorLine >= kIchiranLineCount) return;
    CIchiranListLine* line = lines[static_cast<std::size_t>(cursorLine)];
    if (line != nullptr) GetWindowLayers().SetFocus(line);
}

// Only meaningful while the clicked button is still in the activated slot, as in the SortByColumn
// handler.
int CIchiranListBase::GetClickedColumn() const {
    const CCmnControl* clicked = GetWindowLayers().activated;
    for (int i = 0; i < kIchiranColumnCount; ++i)
        if (clicked == &columnButtons[static_cast<std::size_t>(i)]) return i;
    return kIchiranColumnCount;
}

int CIchiranListBase::GetClickedColumnId() const {
    const int index = GetClickedColumn();
    // The no-match result 17 is one past the end of the array, hence the test before indexing.
    return index < kIchiranColumnCount ? visibleColumnIds[static_cast<std::size_t>(index)] : -1;
}

SViewPoint CIchiranListBase::GetHeaderOrigin() const { return {mode == kIchiranModeCheck ? 44 : 14, 59}; }

void CIchiranListBase::SetToggleAllKind(int kind) { switchButtons.buttons[0].imageKind = kind; }

void CIchiranListBase::SetLineWidth(int lineWidth) {
    // A line width of 600 puts the bar at 622. Call this after Open, which resets both the bar and
    // the line widths.
    scrollBar.x = lineWidth + 22;
    scrollBar.Resize(scrollBar.x, kListScrollBarRect.y, kListScrollBarRect.height);
    for (CIchiranListLine* line : lines)
        if (line != nullptr) line->width = lineWidth;
}

void CIchiranListBase::UseElevenLines() {
    visibleLineCount = 11;
    // Two lines of 32 pixels fewer make the bar 347 high instead of 411. Taking it from the
    // constant means a second call does not shorten it again.
    scrollBar.Resize(scrollBar.x, scrollBar.y, kListScrollBarRect.height - 64);
    for (int i = 0; i < kIchiranLineCount; ++i) {
        CIchiranListLine* line = lines[static_cast<std::size_t>(i)];
        if (line != nullptr) line->SetVisible(i < 11);
    }
}
