/*
 * Builds each page of the settings dialogs from a constant row table, with controls placed by row
 * number and preset from the working record. A click on a choice row runs OnRow, which copies the
 * selections into the record and then calls AfterRow, where the game page applies its option
 * rules. The volume page puts in its own handlers, which write the record and the live Play Config
 * bytes together and then adjust or sample the sound. Setup hands the window layers pointers to
 * the page's member controls, so Close must run before the page is destroyed.
 */
#include "ui/system/config_pages.h"

#include <algorithm>

#include "app/application.h"
#include "app/screen_settings.h"
#include "data/environment.h"
#include "rules/player.h"
#include "sound/game_sound.h"
#include "sound/officer_voice.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/screen_mode_dlg.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

using K = EConfigRowKind;

// Positions are relative to the page. The last of seven rows starts at 72 + 52 * 6 = 384 and its
// label ends at 412, just above the separator at 424; an eighth row would start at 436, where the
// description box begins.
constexpr int kLabelX = 144;
constexpr int kPageRowTop = 72;
constexpr int kPageRowPitch = 52;
constexpr int kChoiceX = 376;
constexpr int kChoiceWidth = 480;
constexpr int kSampleVoiceKind = 96;
constexpr int kNoOfficer = 1300;
constexpr int kDefaultSampleOfficer = 333;

int RowY(int row) { return kPageRowTop + kPageRowPitch * row; }

// The label copies the page's layer as it stands now, so the page must have taken its dialog's
// layer before any label is placed.
void PlaceLabel(CKoumokuString& label, CCmnView* page, int row, int text) {
    label.SetIdAndRect(-1, kLabelX, RowY(row), 212, 28);
    label.parent = page;
    label.layer = page->layer;
    label.SetText(GetSystemText(text));
    GetWindowLayers().AddView(&label);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The tables

const SConfigRowLayout g_GameConfigRows[7] = {
    {1222, K::kChoices, 10000, kCfgGameOption0 + 0, 13596, 3, {1229, 1230, 1231}, false},
    {1223, K::kChoices, 11000, kCfgGameOption0 + 1, 13597, 3, {1232, 1233, 1234}, false},
    {1224, K::kChoices, 12000, kCfgGameOption0 + 2, 13598, 2, {1235, 1234}, false},
    {1225, K::kChoices, 12000, kCfgGameOption0 + 3, 13599, 2, {1236, 1238}, false},
    {1226, K::kChoices, 18000, kCfgGameOption0 + 4, 13600, 2, {1232, 1239}, false},
    {1227, K::kChoices, 19000, kCfgGameOption0 + 5, 13601, 2, {1235, 1234}, false},
    {1228, K::kChoices, 20000, kCfgGameOption0 + 6, 13602, 2, {1240, 1239}, false},
};

// The field of -1 keeps the button row out of the record, and SetupPage places only its label. For
// the choice rows the record holds the index of the choice, not its text number: graphics quality
// 2 selects the third text, 1260.
const SConfigRowLayout g_SystemConfig1Rows[5] = {
    {1241, K::kButton, 10000, -1, 13603, 0, {1249}, false},
    {1244, K::kChoices, 10100, kCfgGraphicsQuality, 13610, 3, {1258, 1259, 1260}, false},
    {1242, K::kChoices, 10200, kCfgDisplayA, 13604, 4, {1253, 1254, 1255, 1256}, false},
    {1243, K::kChoices, 10300, kCfgDisplayB, 13605, 4, {1257, 1254, 1255, 1256}, false},
    {1245, K::kChoices, 10400, kCfgFilmQuality, 13606, 3, {1258, 1260, 1262}, false},
};

// The first row's field is the inverse of its byte: byte 1 loads as 0 and selects the first
// choice, 1261, while byte 0 loads as 1 and selects 1262.
const SConfigRowLayout g_SystemConfig2Rows[4] = {
    {1523, K::kChoices, 10000, kCfgSwitchC, 13619, 2, {1261, 1262}, false},
    {1567, K::kChoices, 10100, kCfgOptionD, 13623, 2, {1568, 1569}, false},
    {1784, K::kChoices, 10200, kCfgOptionE, 13641, 4, {1760, 1761, 1762, 1763}, false},
    {1785, K::kChoices, 10300, kCfgOptionF, 13642, 4, {1760, 1761, 1762, 1763}, false},
};

// Row positions matter here: CSystemConfig3Tab binds its handlers to volumes[0] to volumes[3] and
// choices[4] by number, so moving a row means moving its handler too.
const SConfigRowLayout g_SystemConfig3Rows[5] = {
    {1246, K::kVolume, 10000, kCfgMusicVolume, 13607, 0, {}, true},
    {1247, K::kVolume, 10100, kCfgSeVolume, 13608, 0, {}, true},
    {1248, K::kVolume, 10200, kCfgVoiceVolume, 13609, 0, {}, true},
    {1566, K::kVolume, 10200, kCfgFilmVolume, 13624, 0, {}, true},
    {1726, K::kChoices, 10400, kCfgVoiceOption, 13626, 2, {1719, 1720}, true},
};

// ---------------------------------------------------------------------------------------------
// The page base

void CConfigPageBase::SetupPage(CCmnView* ownerDialog, SConfigSettings* record, const SConfigRowLayout* layouts,
                                int rowCount) {
    owner = ownerDialog;
    // Edits made without a given record stay in the page's own copy; the page does not apply it on
    // closing.
    if (record == nullptr) {
        ownRecord.Load();
        record = &ownRecord;
    }
    settings = record;
    layouts_ = layouts;
    // Caps the count at the size of the label and control arrays, which the loops here and in the
    // other methods index without a further check.
    rowCount_ = std::clamp(rowCount, 0, kConfigPageRowMax);
    parent = ownerDialog;
    if (ownerDialog != nullptr) layer = ownerDialog->layer;
    descriptionId = -1;
    GetWindowLayers().AddView(this);
    for (int r = 0; r < rowCount_; ++r) {
        const SConfigRowLayout& layout = layouts[r];
        PlaceLabel(labels[r], this, r, layout.label);
        const int value = layout.field >= 0 ? settings->field[static_cast<std::size_t>(layout.field)] : 0;
        if (layout.kind == K::kChoices) {
            CConfigSwitchControl& row = choices[r];
            // Cleared first so that no button or selection from an earlier setup of the same page
            // stays in the row.
            row.members.clear();
            row.selected = nullptr;
            row.owner = this;
            row.SetCount(layout.choiceCount);
            // The choices share 480 pixels equally: four get 120 each, three 160 and two 240. The
            // lower bound of 1 avoids a division by zero for a row with no choices.
            const int w = kChoiceWidth / std::max<int>(layout.choiceCount, 1);
            for (int i = 0; i < layout.choiceCount; ++i) {
                // Button i has the id baseId + i and starts selected only when i equals the
                // record's value. The row at 11000 with value 2 thus selects the button with id
                // 11002.
                row.SetButton(layout.baseId + i, i, kChoiceX + w * i, RowY(r) - 4, w, 32, GetSystemText(layout.choices[i]),
                              i == value, true);
                CStringButtonBase* button = row.GetButton(i);
                // The voice choice is such a row: its click plays a sample voice, so its buttons
                // get no sounds of their own.
                if (layout.silent && button != nullptr) {
                    button->pressSound = -1;
                    button->clickSound = -1;
                }
            }
            row.SetClickHandler(this, &CConfigPageBase::OnRow);
            row.AddToFrame();
        } else if (layout.kind == K::kVolume) {
            CConfigVolumeControl& row = volumes[r];
            row.owner = this;
            row.Setup(layout.baseId, value, kChoiceX, RowY(r));
            row.AddToFrame();
        }
    }
}

// Undoes SetupPage from the same table, so layouts_ and rowCount_ must still describe the rows
// that were placed. The settings pointer is left as it was.
void CConfigPageBase::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (int r = 0; r < rowCount_; ++r) {
        layers.RemoveView(&labels[r]);
        if (layouts_[r].kind == K::kChoices) choices[r].RemoveFromFrame();
        if (layouts_[r].kind == K::kVolume) volumes[r].RemoveFromFrame();
    }
    layers.RemoveView(this);
    owner = nullptr;
    parent = nullptr;
}

void CConfigPageBase::SetVisible(bool on) { visible = on ? 1 : 0; }

void CConfigPageBase::Update() {
    if (!IsVisible()) return;
    for (int r = 0; r < rowCount_; ++r) {
        const bool hovered = layouts_[r].kind == K::kVolume ? volumes[r].IsRowHovered() : choices[r].IsRowHovered();
        if (hovered) descriptionId = layouts_[r].description;
    }
}

void CConfigPageBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    SetPanelFrame(&separator, {static_cast<float>(at.x + 91), static_cast<float>(at.y + 424)}, 818.0f);
    QueueControlPrims(&separator);
    DrawRowDescription(description, descriptionId, at.x + 200, at.y + 436, 600, 84);
}

void DrawRowDescription(CTextLabel& label, int messageId, int px, int py, int w, int h) {
    if (messageId < 0) return;
    label.text = GetMessage(static_cast<std::uint32_t>(messageId));
    label.glyphSize = 20.0f;
    label.lineSpacing = 8.0f;
    label.colourSlot = 9;
    label.wrap = 1;
    label.wrapWidth = static_cast<float>(w);
    label.Draw(0, -1, px, py, w, h);
}

// Copies every choice row of the page, since the handler is not told which one was clicked. Volume
// rows are passed over because their own handlers store them. AfterRow comes last so that a page's
// rule can overrule a value just copied.
void CConfigPageBase::OnRow() {
    if (settings == nullptr) return;
    for (int r = 0; r < rowCount_; ++r) {
        const SConfigRowLayout& layout = layouts_[r];
        if (layout.kind != K::kChoices || layout.field < 0) continue;
        settings->field[static_cast<std::size_t>(layout.field)] = choices[r].GetSelected();
    }
    AfterRow();
}

// ---------------------------------------------------------------------------------------------
// The game page

void CGameConfigTab::Setup(CCmnView* ownerDialog, SConfigSettings* record) {
    // The locks act on buttons that SetupPage creates, and they are read right after it, so lockA
    // and lockB must be set before Setup is called. Rows are addressed by number, which on this
    // page equals the option number.
    SetupPage(ownerDialog, record, g_GameConfigRows, 7);
    if (lockB != 0) {
        for (int i = 0; i < 3; ++i)
            if (CStringButtonBase* b = choices[1].GetButton(i)) b->SetEnabled(i == 2);
    }
    if (lockA == 1) {
        for (int row : {5, 6})
            if (CStringButtonBase* b = choices[row].GetButton(0)) b->SetEnabled(false);
    }
    if (settings->field[kCfgGameOption0 + 5] == 1) HoldOption6();
}

// Sets both the record and the row's selection. OnRow copies the selection into the record at each
// click, so a row still showing 0 would undo the held value at the next one.
void CGameConfigTab::HoldOption6() {
    settings->field[kCfgGameOption0 + 6] = 1;
    CConfigSwitchControl& row = choices[6];
    if (CStringButtonBase* second = row.GetButton(1)) row.Select(second);
    if (CStringButtonBase* first = row.GetButton(0)) first->SetEnabled(false);
}

void CGameConfigTab::AfterRow() {
    // With option 6 at 0, choosing 1 for option 5 moves option 6 to 1 and disables its first
    // button. Putting option 5 back to 0 enables that button again but leaves option 6 at 1 until
    // it is changed by hand. With lockA at 1 the button stays disabled.
    if (settings->field[kCfgGameOption0 + 5] == 1) {
        HoldOption6();
    } else if (lockA != 1) {
        if (CStringButtonBase* first = choices[6].GetButton(0)) first->SetEnabled(true);
    }
}

// ---------------------------------------------------------------------------------------------
// The first system page

void CSystemConfig1PcTab::Setup(CCmnView* ownerDialog, SConfigSettings* record) {
    SetupPage(ownerDialog, record, g_SystemConfig1Rows, 5);
    // Fills the control place of row 0, whose kind gets no control from SetupPage.
    screenButton.SetId(g_SystemConfig1Rows[0].baseId);
    screenButton.x = kChoiceX;
    screenButton.y = kPageRowTop;
    screenButton.width = 180;
    screenButton.height = 28;
    screenButton.parent = this;
    screenButton.layer = layer;
    screenButton.SetText(GetSystemText(g_SystemConfig1Rows[0].choices[0]));
    screenButton.SetClickHandler(this, &CSystemConfig1PcTab::OnScreenMode);
    GetWindowLayers().AddView(&screenButton);
}

void CSystemConfig1PcTab::Close() {
    // The base removes only what its row table describes, so this extra button has to be taken off
    // here.
    GetWindowLayers().RemoveView(&screenButton);
    CConfigPageBase::Close();
}

void CSystemConfig1PcTab::Draw() {
    CConfigPageBase::Draw();
    if (!IsVisible()) return;
    // The configured mode (the one the next start uses), not the size in effect.
    FormatScreenMode(modeText, sizeof modeText, GetWindowWidth(), GetWindowHeight(),
                     GetScreenSettings().screenMode == kScreenModeFull ? 1 : 0);
    modeLabel.text = modeText;
    modeLabel.glyphSize = 20.0f;
    modeLabel.colourSlot = 9;
    const SViewPoint at = GetAbsolutePosition(*this);
    // The text starts at 576, 20 pixels to the right of the button, whose right edge is at 376 +
    // 180 = 556.
    modeLabel.Draw(0, -1, at.x + 576, at.y + 76, 300, 24);
}

void CSystemConfig1PcTab::OnScreenMode() {
    (void)RunScreenModeFromSettings(owner);
    if (settings == nullptr) return;
    const ScreenSettings& s = GetScreenSettings();
    // These three fields are read-only in the rule table, so Apply does not write them. They are
    // refreshed to keep the record in step with what the screen-mode dialog left in the settings,
    // within the same ranges that Load uses.
    settings->field[kCfgScreenWidth] = ClampScreenWidth(s.width);
    settings->field[kCfgScreenHeight] = ClampScreenHeight(s.height);
    settings->field[kCfgScreenMode] = std::min<int>(s.screenMode, 1);
}

// ---------------------------------------------------------------------------------------------
// The second and third system pages

void CSystemConfig2Tab::Setup(CCmnView* ownerDialog, SConfigSettings* record) {
    SetupPage(ownerDialog, record, g_SystemConfig2Rows, 4);
}

int CSystemConfig3Tab::SampleOfficer(int given) {
    // Numbers 0 to 1299 are accepted. With -1 given, a player number of 12 yields 12, while a
    // player number of 1300 falls through to 333.
    if (given >= 0 && given < kNoOfficer) return given;
    const int player = GetPlayerBushouId();
    if (player >= 0 && player < kNoOfficer) return player;
    return kDefaultSampleOfficer;
}

void CSystemConfig3Tab::Setup(CCmnView* ownerDialog, SConfigSettings* record, int officer) {
    sampleOfficer = SampleOfficer(officer);
    SetupPage(ownerDialog, record, g_SystemConfig3Rows, 5);
    // Set after SetupPage, which gives volume rows no handler and would leave OnRow on the voice
    // row.
    volumes[0].SetClickHandler(this, &CSystemConfig3Tab::OnMusicVolume);
    volumes[1].SetClickHandler(this, &CSystemConfig3Tab::OnSeVolume);
    volumes[2].SetClickHandler(this, &CSystemConfig3Tab::OnVoiceVolume);
    volumes[3].SetClickHandler(this, &CSystemConfig3Tab::OnFilmVolume);
    choices[4].SetClickHandler(this, &CSystemConfig3Tab::OnVoiceOption);
}

void CSystemConfig3Tab::PlaySample() const { (void)PlayOfficerVoiceIds(kSampleVoiceKind, sampleOfficer, -1, nullptr); }

namespace {

// The row's value into its field and Play Config byte; the value.
int TakeVolume(SConfigSettings& settings, CConfigVolumeControl& row, int field, std::size_t byte) {
    // The value goes into the record for the write-back and straight into the live byte, so it
    // counts before the dialog closes. The byte must be the one the rule table names for the
    // field, such as 2 for music; otherwise the write-back would store the value somewhere else.
    const int value = row.GetValue();
    row.SetValue(value);
    settings.field[static_cast<std::size_t>(field)] = value;
    GetEnvironment().playConfig[byte] = static_cast<std::uint8_t>(value);
    return value;
}

bool SoundMuted() {
    // Without an application object the sound counts as not muted.
    const CApplication* application = GetApplication();
    return application != nullptr && application->IsMuted();
}

}  // namespace

void CSystemConfig3Tab::OnMusicVolume() {
    if (settings == nullptr) return;
    (void)TakeVolume(*settings, volumes[0], kCfgMusicVolume, 2);
    // While muted, the new level is stored but the music is kept at 0.
    SetBgmMasterVolume(SoundMuted() ? 0.0f : GetBgmVolumeSetting());
}

void CSystemConfig3Tab::OnSeVolume() {
    if (settings == nullptr) return;
    (void)TakeVolume(*settings, volumes[1], kCfgSeVolume, 3);
    // The level is set before the test sound, so that the sound is heard at the new volume.
    SetSeMasterVolume(GetSeVolumeSetting());
    (void)PlaySe(0);
}

void CSystemConfig3Tab::OnVoiceVolume() {
    if (settings == nullptr) return;
    (void)TakeVolume(*settings, volumes[2], kCfgVoiceVolume, 4);
    (void)ApplySoundVolumes();
    PlaySample();
}

// Only stores the value; unlike the other three volumes, nothing is adjusted or played here.
void CSystemConfig3Tab::OnFilmVolume() {
    if (settings == nullptr) return;
    (void)TakeVolume(*settings, volumes[3], kCfgFilmVolume, 5);
}

void CSystemConfig3Tab::OnVoiceOption() {
    if (settings == nullptr) return;
    // This handler stands in for OnRow on its row, so it has to store the field itself.
    const int choice = std::min(choices[4].GetSelected(), 1);
    settings->field[kCfgVoiceOption] = choice;
    GetEnvironment().playConfig[CEnvironment::kFilmVoice] = static_cast<std::uint8_t>(choice);
    PlaySample();
}
