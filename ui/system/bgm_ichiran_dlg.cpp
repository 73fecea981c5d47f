/*
 * Runs the dialog that assigns a track to each music situation and, once it ends, starts the setup
 * screen's music. Opening loads the stored table, and the rows are always filled from its working
 * copy for the current page. A track chosen for a row waits in that row until the next Update
 * moves it into the table and refills the page. The loop handles the buttons and is the one place
 * where the dialog ends: storing writes the table, cancelling may ask first. The tab strip holds
 * its own page number, which the dialog copies through the page handler before it refills the
 * rows.
 */
#include "ui/system/bgm_ichiran_dlg.h"

#include <cstdio>

#include "app/run_frame.h"
#include "data/environment.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/bgm_chooser.h"
#include "ui/system/config_pages.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/text_input_dlg.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kKeyRight = 79;
constexpr int kKeyLeft = 80;
constexpr int kChangeText = 1249;
constexpr int kPageTexts[2] = {1207, 1208};
constexpr int kSetupSituation = 1;
constexpr int kSetupFallbackTrack = 1;
constexpr float kListTrackVolume = 0.5f;

enum class ELabel : std::uint8_t { kNone, kOfficer, kRegion, kSystem, kRank, kPlace, kTrack };
// The index means something different for each source: {kRegion, 0} is read with GetRegionName(0),
// {kTrack, 33} with GetBgmName(33).
struct SSituationLabel {
    ELabel source;
    std::int16_t index;
};
// Situations 0-33; those not listed have no label.
constexpr SSituationLabel kSituationLabels[34] = {
    {ELabel::kNone, 0},      {ELabel::kNone, 0},      {ELabel::kOfficer, 333}, {ELabel::kOfficer, 610},
    {ELabel::kOfficer, 356}, {ELabel::kOfficer, 283}, {ELabel::kOfficer, 380}, {ELabel::kOfficer, 94},
    {ELabel::kOfficer, 241}, {ELabel::kOfficer, 635}, {ELabel::kSystem, 1225}, {ELabel::kRegion, 0},
    {ELabel::kRegion, 1},    {ELabel::kRegion, 2},    {ELabel::kRegion, 5},    {ELabel::kRegion, 4},
    {ELabel::kRegion, 3},    {ELabel::kRank, 0},      {ELabel::kPlace, 104},   {ELabel::kSystem, 1070},
    {ELabel::kSystem, 1070}, {ELabel::kSystem, 1208}, {ELabel::kSystem, 1208}, {ELabel::kSystem, 1208},
    {ELabel::kSystem, 1208}, {ELabel::kSystem, 1208}, {ELabel::kSystem, 1208}, {ELabel::kSystem, 1208},
    {ELabel::kSystem, 1208}, {ELabel::kSystem, 1208}, {ELabel::kTrack, 30},   {ELabel::kSystem, 1208},
    {ELabel::kSystem, 1486}, {ELabel::kTrack, 33},
};

void ShowCaption(int guide, bool buttonsShown) {
    // Without a filter window manager the caption and its buttons are left as they are.
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = guide;
        manager->SystemButtons().ShowButtons(buttonsShown);
    }
}

// The stored entry of a situation, 0xFFFF for its own track.
int StoredEntry(int situation) {
    const CEnvironment& environment = GetEnvironment();
    // Each situation takes two bytes, so situation 1 starts 2 bytes into the track list.
    const std::size_t at = static_cast<std::size_t>(CEnvironment::kTrackList + 2 * situation);
    // Low byte first: the bytes 42 and 0 give track 42, and two bytes of 255 give 0xFFFF.
    return environment.playConfig[at] | (environment.playConfig[at + 1] << 8);
}

bool TrackPlayable(int track) {
    // This also turns away 0xFFFF, the entry for a situation's own track, because 65535 is above
    // 199.
    if (track < 0 || track >= 200) return false;
    return track < 100 ? HasBgmTrack(track) : IsBgmTrackAvailable(track);
}

}  // namespace

const char* GetBgmSituationLabel(int situation) {
    // The table ends at situation 33 although there are 100 situations, so 34-99 get an empty name
    // here instead of reading past it.
    if (situation < 0 || situation >= static_cast<int>(std::size(kSituationLabels))) return "";
    const SSituationLabel& label = kSituationLabels[situation];
    switch (label.source) {
        case ELabel::kOfficer: return GetBushouName(label.index);
        case ELabel::kRegion: return GetRegionName(label.index);
        case ELabel::kSystem: return GetSystemText(label.index);
        case ELabel::kRank: return GetRankName(label.index);
        case ELabel::kPlace: return GetPlaceName(label.index);
        case ELabel::kTrack: return GetBgmName(label.index);
        case ELabel::kNone: break;
    }
    return "";
}

// ---------------------------------------------------------------------------------------------
// A row

void CBgmListLine::Fill(int newSituation, int displayedTrack) {
    situation = newSituation;
    track = displayedTrack;
    // Refilling a row drops a choice still waiting in it, so Update reads the waiting choices
    // before it refills.
    pending = -1;
    char line[256];
    // The name is padded with spaces to at least 6 bytes, so a 4-byte name gets two before the
    // colon; a longer one is not cut here. The copy below then limits the whole line to 64 bytes.
    std::snprintf(line, sizeof(line), "%-6s:%s", GetBgmSituationLabel(situation), GetBgmName(track));
    (void)CopyBig5Text(text, sizeof(text), line, kBgmLineTextBytes);
}

void CBgmListLine::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetPlateSprite(&frame, {static_cast<float>(at.x), static_cast<float>(at.y)},
                   {static_cast<float>(width), static_cast<float>(height)});
    QueueControlPrims(&frame);
    label.text = text;
    label.glyphSize = 20.0f;
    label.colourSlot = TextColour();
    label.Draw(0, -1, at.x + 8, at.y + 4, 320, 28);
}

// ---------------------------------------------------------------------------------------------
// The page tabs

void CBgmIchiranListTab::Open(CCmnView* ownerDialog) {
    parent = ownerDialog;
    if (ownerDialog != nullptr) layer = ownerDialog->layer;
    GetWindowLayers().AddView(this);
    // The members are emptied first, so that opening again does not add the same two tabs twice.
    tabSwitch.members.clear();
    tabSwitch.selected = nullptr;
    tabSwitch.owner = ownerDialog;
    tabSwitch.SetId(-1);
    int runningX = 106;
    for (int i = 0; i < 2; ++i) {
        CListTabButton& tab = tabs[i];
        tab.SetId(22 + i);
        tab.SetText(GetSystemText(kPageTexts[i]));
        STextSize size;
        tab.label.glyphSize = 18.0f;
        // The width depends on the text and the glyph size, so both are set before measuring. A
        // first label 60 wide gives a tab of 80 and puts the second at x = 106 + 80 = 186.
        tab.label.Measure(&size);
        tab.x = runningX;
        tab.y = 43;
        tab.width = static_cast<int>(size.width) + 20;
        tab.height = 28;
        runningX += tab.width;
        tab.SetVisible(true);
        // The tab of the current page starts selected, so the page must be set before Open is
        // called.
        tabSwitch.AddButton(&tab, i == page);
    }
    tabSwitch.SetClickHandler(this, &CBgmIchiranListTab::OnSelect);
    tabSwitch.AddToFrame();
}

void CBgmIchiranListTab::Close() {
    tabSwitch.RemoveFromFrame();
    tabSwitch.members.clear();
    tabSwitch.selected = nullptr;
    GetWindowLayers().RemoveView(this);
}

void CBgmIchiranListTab::SelectPage(int index) {
    if (index < 0 || index > 1) return;
    tabSwitch.Select(&tabs[index]);
    OnSelect();
}

void CBgmIchiranListTab::OnSelect() {
    // The page is set before the handler runs, because the dialog's OnPage reads it from here.
    for (int i = 0; i < 2; ++i)
        if (tabSwitch.selected == &tabs[i]) page = i;
    pageHandler();
}

void CBgmIchiranListTab::Input() {
    if (!IsPadKeyPressed(kKeyLeft) && !IsPadKeyPressed(kKeyRight)) return;
    // With two pages, Left and Right both lead to the other one: 0 to 1, and 1 back to 0.
    const int next = (page + 1) % 2;
    if (!tabs[next].IsEnabled()) return;
    PlayControlSound(tabs[next].pressSound);
    SelectPage(next);
}

void CBgmIchiranListTab::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetTabFrame(&panel, {static_cast<float>(at.x + 77), static_cast<float>(at.y + 71)}, 846.0f);
    QueueControlPrims(&panel);
}

// ---------------------------------------------------------------------------------------------
// The dialog

void CBgmIchiranDlgBase::Open() {
    layer = kBgmDialogLayer;
    SetIdAndRect(-1, InitCenteredDialogRect());
    CCmnWindow::Open();
    // Takes both the working and the opening copy from the environment; a later cancel compares
    // the two and can write the opening one back.
    table.Load(GetEnvironment());
    page = 0;
    hoveredRow = -1;
    pressedRow = -1;
    ended_ = changed_ = closeRequested_ = false;
    ShowCaption(kBgmCaptionGuide, true);

    CWindowLayerSet& layers = GetWindowLayers();
    buttons.x = 314;
    buttons.y = 568;
    buttons.width = 388;
    buttons.height = 52;
    buttons.parent = this;
    buttons.layer = layer;
    constexpr int kIds[3] = {kBgmStoreId, kBgmCancelId, kBgmDefaultsId};
    constexpr int kKinds[3] = {15, 17, 31};
    for (int i = 0; i < 3; ++i) {
        CDlgButton& button = buttons.buttons[i];
        // The buttons sit at x = 8, 132 and 256 inside the set; the last ends at 380, leaving the
        // same 8 on the right of its 388.
        button.Setup(kIds[i], kKinds[i], 8 + 124 * i, 8, 1.0f);
        button.width = 124;
        button.height = 36;
        button.parent = &buttons;
        button.layer = layer;
    }
    buttons.AddToFrame();

    for (int r = 0; r < kBgmRowsPerPage; ++r) {
        CBgmListLine& row = rows[r];
        row.SetId(r + 39);
        // Two columns of ten, filled downwards: row 12 is the third of the right column, at x =
        // 525 and y = 85 + 38 * 2 = 161.
        row.x = r < 10 ? 77 : 525;
        row.y = 85 + 38 * (r % 10);
        row.width = 368;
        row.height = 28;
        AddChild(&row, kWindowLayerCount);
        CStringButton& change = row.changeButton;
        change.SetId(kBgmChangeButtonId);
        change.SetText(GetSystemText(kChangeText));
        change.x = 330;
        change.y = 0;
        change.width = 68;
        change.height = 28;
        change.parent = &row;
        change.layer = layer;
        layers.AddView(&change);
    }
    // Set before the strip opens, which selects the tab of this page.
    tabStrip.page = 0;
    tabStrip.Open(this);
    tabStrip.SetPageHandler(this, &CBgmIchiranDlgBase::OnPage);
    keyGuide.parent = this;
    keyGuide.layer = layer;
    layers.AddView(&keyGuide);
    // Done last, when the table is loaded and the page is set; the rows are blank until then.
    FillBgmSituationRows();
}

void CBgmIchiranDlgBase::Close() {
    ShowCaption(-1, false);
    CWindowLayerSet& layers = GetWindowLayers();
    layers.RemoveView(&keyGuide);
    buttons.RemoveFromFrame();
    tabStrip.Close();
    for (CBgmListLine& row : rows) {
        // The change button was added as a view of its own, so removing the row is not relied on
        // to remove it.
        layers.RemoveView(&row.changeButton);
        RemoveChild(&row);
    }
    CCmnWindow::Close();
}

void CBgmIchiranDlgBase::FillBgmSituationRows() {
    for (int r = 0; r < kBgmRowsPerPage; ++r) {
        CBgmListLine& row = rows[r];
        const int situation = BgmRowSituation(page, r);
        row.SetVisible(situation >= 0);
        if (situation >= 0) {
            row.Fill(situation, table.DisplayedTrack(situation));
        } else {
            // A hidden row is given no situation, so that Update passes over it.
            row.situation = row.track = row.pending = -1;
        }
    }
}

void CBgmIchiranDlgBase::Update() {
    hoveredRow = -1;
    for (int r = 0; r < kBgmRowsPerPage; ++r) {
        const CBgmListLine& row = rows[r];
        // Stores the position among the visible rows and not r, because the descriptions are
        // looked up by that position; hidden rows make the two differ.
        if (row.IsVisible() && (row.IsHovered() || row.changeButton.IsHovered())) hoveredRow = BgmVisibleIndex(page, r);
    }
    bool changed = false;
    for (CBgmListLine& row : rows) {
        const int s = row.situation;
        const int t = row.pending;
        if (s < 0 || s >= 200 || t < 0 || t >= 200) continue;
        // The table holds -1 for a situation's own track. Choosing track 5 for situation 5
        // therefore differs from the stored -1 and calls Choose, which stores -1 again and changes
        // nothing.
        if (t != table.working[static_cast<std::size_t>(s)]) table.Choose(s, t);
        row.pending = -1;
        changed = true;
    }
    // One refill after the loop is enough, and it brings the new names and colours into the rows.
    if (changed) FillBgmSituationRows();
}

int CBgmIchiranDlgBase::HoveredDescription() const { return BgmRowDescription(page, hoveredRow); }

void CBgmIchiranDlgBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetDlgWinBack(&back, {static_cast<float>(at.x + 45), static_cast<float>(at.y + 24)}, {910.0f, 528.0f}, true);
    QueueControlPrims(&back);
    SetPanelFrame(&separator, {static_cast<float>(at.x + 77), static_cast<float>(at.y + 476)}, 846.0f);
    QueueControlPrims(&separator);
    DrawRowDescription(description, HoveredDescription(), at.x + 314, at.y + 488, 400, 48);
}

void CBgmIchiranDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if ((mouse != nullptr && mouse->IsClick(kMouseRight)) || IsPadKeyPressed(kKeyUsageEscape)) {
        PlaySystemSe2();
        // The question is left to RunLoop, which sees this flag in its next pass.
        closeRequested_ = true;
    }
}

void CBgmIchiranDlgBase::OnPage() {
    // Copied first, since the refill looks the situations up by the dialog's own page.
    page = tabStrip.page;
    hoveredRow = -1;
    FillBgmSituationRows();
}

void CBgmIchiranDlgBase::ConfirmDiscardBgmChanges() {
    if (!table.Changed()) {
        ended_ = true;
        return;
    }
    // On a no the dialog is not marked as ended, so the loop goes on with the edits kept.
    if (!RunYesNoBox(GetMessage(kBgmDiscardQuestion), false)) return;
    table.Discard(GetEnvironment());
    ended_ = true;
}

void CBgmIchiranDlgBase::OnBgmChangeButton(int row) {
    if (row < 0 || row >= kBgmRowsPerPage) return;
    CWindowLayerSet& layers = GetWindowLayers();
    const SLayerSwitch off{kBgmDialogLayer, false, false};
    // The dialog's layer is switched off while the chooser runs and on again below. The chooser
    // uses the same layer 13, so the first switch comes before its Open and the second after its
    // Close.
    layers.SetLayersActive(&off, 1, false, false);
    {
        CBgmList chooser;
        chooser.Open();
        chooser.FillBgmTrackList();
        // Only OK leaves a choice in the row; after a cancel the pending track stays as it was,
        // and the table is not touched.
        if (chooser.RunBgmChooser()) rows[row].pending = chooser.PickedTrack();
        // The chooser adds its own members to the layer set by address, so it must be closed
        // before the block ends and destroys it.
        chooser.Close();
    }
    const SLayerSwitch on{kBgmDialogLayer, true, false};
    layers.SetLayersActive(&on, 1, false, false);
}

bool CBgmIchiranDlgBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    ended_ = changed_ = false;
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* activated = layers.activated;
        // The change buttons share one id, so the row is found by address. Unlike the hovered row,
        // the pressed row is the plain row number 0-19.
        for (int r = 0; r < kBgmRowsPerPage; ++r) {
            if (activated == &rows[r].changeButton) OnBgmChangeButton(r);
            if (activated == &rows[r]) pressedRow = r;
        }
        // Read after the chooser may have run; its own ids 74, 75 and 77 match none of the three
        // tested below.
        const int id = activated != nullptr ? layers.GetActivatedControlId() : -1;
        if (id == kBgmStoreId) {
            // True only when the working table differed from the stored one, so storing without
            // edits ends the dialog but returns false.
            changed_ = table.Store(GetEnvironment());
            ended_ = true;
        } else if (id == kBgmCancelId || closeRequested_) {
            // Cleared before the question is asked; if it stayed set, answering no would bring the
            // question up again in the next pass.
            closeRequested_ = false;
            ConfirmDiscardBgmChanges();
        } else if (id == kBgmDefaultsId) {
            if (RunYesNoBox(GetMessage(kBgmDefaultsQuestion), false)) {
                // Changes the working table only: cancelling can still undo it, and nothing is
                // written until the store button is used.
                table.ResetToDefaults();
                FillBgmSituationRows();
            }
        }
        if (ended_) return changed_;
        // A nonzero result from the frame leaves at once, with neither a store nor a question.
        if (RunFrame() != 0) return false;
    }
}

bool RunBgmSettings() {
    bool changed = false;
    {
        CCmnAnimeWindow<CBgmIchiranDlgBase> dialog;
        dialog.Open();
        changed = dialog.RunModal();
        dialog.Close();
    }
    // Read after the dialog has closed, so a track just stored for this situation is the one that
    // plays.
    const int stored = StoredEntry(kSetupSituation);
    // A track tried in the chooser may still be playing, so the music is started again after a
    // cancel too. An entry of 0xFFFF is not playable and gives track 1, which is also the
    // situation's own track.
    PlayBgm(TrackPlayable(stored) ? stored : kSetupFallbackTrack, kListTrackVolume);
    return changed;
}
