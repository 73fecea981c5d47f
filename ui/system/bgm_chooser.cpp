/*
 * Shows the tracks ten rows at a time, plays one when its button is clicked and reports whether
 * the choice was confirmed. The caller opens the window, fills the list, runs the modal loop,
 * reads the picked track and then closes. Each pass of the loop turns an activated pick button
 * into a row click, while Update compares the scroll bar with the shown position and refills the
 * rows when the two differ. The pick is held in three places, the selection, the current pick and
 * the flags of the entries, and a click, a fill or a restore has to keep them in step.
 */
#include "ui/system/bgm_chooser.h"

#include <cstring>

#include "app/run_frame.h"
#include "data/content_pack_tables.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/text_input_dlg.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kDialogWidth = 1000;
constexpr int kDialogHeight = 542;
constexpr int kRowX = 271;
constexpr int kRowTop = 73;
constexpr int kRowPitch = 40;
constexpr float kTrackVolume = 0.5f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// A row

void CBgmIchiranListLine::SetTrack(int newTrack) {
    track = newTrack;
    name[0] = '\0';
    // Track -1 leaves the name empty; the buffer has one byte more than the 64 passed here, for
    // the terminator.
    if (track >= 0) (void)CopyBig5Text(name, sizeof(name), GetBgmName(track), kBgmTrackNameBytes);
}

// Grows by 2 an update while the row or its button is hovered, and falls back to 0 as soon as
// neither is.
void CBgmIchiranListLine::Update() { blinkCounter = IsHovered() || pickButton.IsHovered() ? blinkCounter + 2 : 0; }

void CBgmIchiranListLine::Draw() {
    if (!IsVisible() || track < 0) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetPlateSprite(&frame, {static_cast<float>(at.x), static_cast<float>(at.y + 2)}, {428.0f, 28.0f});
    QueueControlPrims(&frame);
    sourceLabel.text = GetSystemText(BgmTrackSourceText(track, content_pack::AreTablesLoaded()));
    sourceLabel.colourSlot = 9;
    sourceLabel.anchor = kAnchorTopCentre;
    sourceLabel.glyphSize = 20.0f;
    sourceLabel.Draw(0, -1, at.x + 335, at.y + 4, 48, 24);
    nameLabel.text = name;
    nameLabel.glyphSize = 20.0f;
    nameLabel.Draw(0, -1, at.x + 4, at.y + 6, 320, 24);
}

// ---------------------------------------------------------------------------------------------
// The window

void CBgmChangeListBase::Open() {
    const SAnchor origin = GetDialogAnchor(kDialogWidth, kDialogHeight);
    layer = kBgmChooserLayer;
    SetIdAndRect(-1, SViewRect{origin.x, origin.y, 528, 514});
    CCmnWindow::Open();
    CWindowLayerSet& layers = GetWindowLayers();
    // The base reaches the rows only through these pointers, so a derived list must set them
    // before this runs; null ones are skipped. Row 9, the last, lands at y = 73 + 40 * 9 = 433.
    for (int i = 0; i < rowsPerPage; ++i) {
        CBgmIchiranListLine* row = rows[i];
        if (row == nullptr) continue;
        row->SetId(i + 39);
        row->x = kRowX;
        row->y = kRowTop + kRowPitch * i;
        row->width = 460;
        row->height = 32;
        AddChild(row, kWindowLayerCount);
        CBgmPickButton& pick = row->pickButton;
        pick.SetId(kBgmPickButtonId);
        pick.x = 388;
        pick.y = 0;
        pick.width = 72;
        pick.height = 32;
        // With the row as parent, x and y count from the row: 388 + 72 ends at its right edge,
        // 460.
        pick.parent = row;
        pick.layer = layer;
        layers.AddView(&pick);
    }
    const SViewRect centred = InitCenteredDialogRect();
    buttonSet.layer = layer;
    buttonSet.Setup(kBgmChooserOkId - 1, 15, 17, centred.x + 364, centred.y + 560);
    buttonSet.AddToFrame();
    // OK stays disabled until a row click leaves a track in the selection.
    OkButton().SetEnabled(false);
    scrollBar.Setup(kBgmChooserScrollId, this, 739, 75, 16, 388, 20, kBgmChooserRows, 0);
    scrollBar.layer = layer;
    scrollBar.AddToFrame();
    keyGuide.parent = this;
    keyGuide.layer = layer;
    layers.AddView(&keyGuide);
    // No scroll position equals -1, so the next Update shows a page unless a fill has done so
    // first.
    shownPosition = -1;
}

void CBgmChangeListBase::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&keyGuide);
    buttonSet.RemoveFromFrame();
    scrollBar.RemoveFromFrame();
    for (CBgmIchiranListLine* row : rows) {
        if (row == nullptr) continue;
        // The button was added to the layer set on its own, so it is taken out on its own, apart
        // from its row.
        layers.RemoveView(&row->pickButton);
        RemoveChild(row);
    }
    CCmnWindow::Close();
}

void CBgmChangeListBase::Update() {
    hoveredTrack = -1;
    for (const CBgmIchiranListLine* row : rows)
        if (row != nullptr && row->IsVisible() && (row->IsHovered() || row->pickButton.IsHovered()))
            hoveredTrack = row->track;
    const int position = static_cast<int>(scrollBar.position);
    // ShowPage records the position it was given, so the rows are refilled once for each move of
    // the bar and not every frame.
    if (position != shownPosition) {
        ShowPage(position);
        Refresh();
    }
}

void CBgmChangeListBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x + 235), static_cast<float>(at.y + 43)}, {552.0f, 452.0f}, true);
    QueueControlPrims(&back);
}

void CBgmChangeListBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        // Only a request: RunLoop acts on it in its next pass, where the selection is restored.
        keepRunning = false;
    }
}

bool CBgmChangeListBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    keepRunning = true;
    for (;;) {
        layers.UpdateMouse();
        // The pick buttons all carry the same id, so the clicked row is found by the button's
        // address.
        for (int i = 0; i < rowsPerPage; ++i)
            if (rows[i] != nullptr && layers.activated == &rows[i]->pickButton) OnRowClicked(i);
        const int id = layers.GetActivatedControlId();
        if (id == kBgmChooserOkId) return true;
        if (id == kBgmChooserCancelId) return false;
        if (!keepRunning || id == kBgmChooserCloseId) {
            RestoreSelection();
            layers.ClearFocus();
            return false;
        }
        if (RunFrame() != 0) return false;
    }
}

// ---------------------------------------------------------------------------------------------
// The list

CBgmList::CBgmList() {
    for (int i = 0; i < kBgmChooserRows; ++i) rows[i] = &lines[i];
}

void CBgmList::Open() {
    // Must come before the base Open, which walks these pointers.
    for (int i = 0; i < kBgmChooserRows; ++i) rows[i] = &lines[i];
    CBgmChangeList::Open();
    selection.clear();
    savedSelection.clear();
    current.Clear();
}

void CBgmList::FillBgmTrackList() {
    trackList.clear();
    for (int track : BuildBgmTrackList()) trackList.push_back({track, false});
    // The range can only be set once the tracks are counted, and after Open, which sets the bar
    // up.
    scrollBar.SetRange(static_cast<std::uint32_t>(trackList.size()), kBgmChooserRows, 0);
    selection.clear();
    // Cleared along with the selection; otherwise clicking the track picked earlier would count as
    // no change and be ignored.
    current.Clear();
    ShowPage(0);
}

void CBgmList::ShowPage(int position) {
    const int count = static_cast<int>(trackList.size());
    const int start = BgmChooserPageStart(position, count);
    for (int i = 0; i < kBgmChooserRows; ++i) {
        CBgmIchiranListLine& line = lines[i];
        // Rows past the end are hidden and given track -1: with 43 tracks and a start of 40, rows
        // 0-2 would be filled and rows 3-9 empty.
        const int index = start + i;
        const bool shown = index < count;
        line.SetVisible(shown);
        line.SetTrack(shown ? trackList[static_cast<std::size_t>(index)].track : -1);
        const bool picked = shown && trackList[static_cast<std::size_t>(index)].selected;
        line.pickButton.SetPressed(picked);
        line.pickButton.SetLatched(picked);
    }
    shownPosition = position;
}

void CBgmList::UpdateRowMarks() {
    for (CBgmIchiranListLine& line : lines) {
        // An empty row's -1 equals the picked track when nothing is picked, so the first test
        // keeps it unmarked.
        const bool picked = line.track >= 0 && line.track == PickedTrack();
        line.pickButton.SetPressed(picked);
        line.pickButton.SetLatched(picked);
    }
}

void CBgmList::OnRowClicked(int row) {
    if (row < 0 || row >= kBgmChooserRows) return;
    const int track = lines[row].track;
    // Pick is false for the track already picked, so a second click on it does not start the music
    // again.
    if (track >= 0 && current.Pick(track)) {
        selection.assign(1, track);
        PlayBgm(track, kTrackVolume);
        GetWindowLayers().SetFocus(&lines[row].pickButton);
    }
    for (SEntry& entry : trackList) entry.selected = !selection.empty() && entry.track == selection.front();
    OkButton().SetEnabled(!selection.empty());
    // Shows the same position again, so that the buttons take their pressed state from the new
    // flags.
    ShowPage(shownPosition);
}

void CBgmList::RestoreSelection() {
    selection = savedSelection;
    // PickedTrack reads the selection, which therefore has to be restored first.
    current.picked = PickedTrack();
    for (SEntry& entry : trackList) entry.selected = !selection.empty() && entry.track == selection.front();
}
