/*
 * Steps eight coded fields of the record through value rows and plays samples of the voice type
 * held in row 1. ReadValues turns the stored codes into an array indexed by row, with -1 for none;
 * stepping, limits, texts and the backup all work from that array. A step writes the record at
 * once, so Cancel has to go through Restore, and OK through Confirm, which may refuse. Rows 0 and
 * 1 are tied together, because the voice types are split by sex.
 */
#include "editor/person_page.h"

#include <cstdint>

#include "app/frame_stack.h"
#include "data/content_tables.h"
#include "data/entry_bushou.h"
#include "editor/entry_kinship.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kPersonIconFirstSprite = 38;

constexpr int kPersonTitles[kPersonPageRows] = {850, 1033, 1434, 803, 893, 895, 897, 918};
constexpr int kPersonRowY[kPersonPageRows] = {87, 135, 183, 231, 279, 327, 375, 423};
// Indexed by voice type 0-26. The -1 entries are types 18, 24 and 25, the same ones
// StepPersonVoice jumps over, so the table and those jumps must change together.
constexpr int kPersonSamples[27] = {1773, 1876, 1980, 2083, 2187, 2291, 2395, 2499, 2603, 2707, 2810, 2914, 3018, 3122,
                                    3226, 3297, 3368, 3438, -1,   3509, 3580, 3651, 3722, 3792, -1,   -1,   3862};
constexpr int kPersonLastSample = 4014;
constexpr int kPersonFadeMs = 100;
constexpr int kPersonExtraFirst = 1300;
constexpr int kPersonExtraLast = 1399;

// `last` is inclusive: with 4, a stored 4 is kept while 5 or 255 reads as none.
int PersonIn(int v, int last) { return v >= 0 && v <= last ? v : -1; }

// A plain range stepped with wrap: left from the lowest (or none) to the highest.
int PersonStep(int v, int last, bool right) {
    // To the right, none and the highest both lead to 0: with last = 4, the values -1, 3 and 4
    // become 0, 4 and 0.
    if (right) return v < 0 || v >= last ? 0 : v + 1;
    return v <= 0 ? last : v - 1;
}

// A two-valued row: either arrow flips it; a none value becomes 1 by the left arrow, 0 by the right.
int PersonFlip(int v, bool right) {
    if (v == 0) return 1;
    if (v == 1) return 0;
    return right ? 0 : 1;
}

}  // namespace

int PersonVoiceSample(int voiceType) { return voiceType >= 0 && voiceType <= 26 ? kPersonSamples[voiceType] : -1; }

int StepPersonVoice(int v, int sex, bool right) {
    // A value outside 10-13 enters at the end the arrow starts from: 5 becomes 10 by the right
    // arrow and 13 by the left.
    if (sex != 0) {
        if (right) return v < 10 || v >= 13 ? 10 : v + 1;
        return v <= 10 || v > 13 ? 13 : v - 1;
    }
    // ReadValues lets types up to 47 through, but only 0-26 are stepped here: 30 goes to 0 by the
    // right arrow and to 26 by the left.
    int next = 0;
    if (right) {
        next = v < 0 || v >= 26 ? 0 : v + 1;
    } else {
        next = v <= 0 || v > 26 ? 26 : v - 1;
    }
    // The women's voices and the types without a sample are stepped over.
    if (next >= 10 && next <= 13) next = right ? 14 : 9;
    // Each jump lands beyond the gap in the direction of the step: 23 to the right gives 24 and so
    // 26, 26 to the left gives 25 and so 23. No landing value is itself skipped, so one pass
    // through the tests is enough.
    if (next == 18) next = right ? 19 : 17;
    if (next == 24 || next == 25) next = right ? 26 : 23;
    return next;
}

CBushouPersonEditWin::CBushouPersonEditWin()
    : CBushouEditPage({kPersonPageGuide, kPersonPageOk, kPersonPageCancel, {328, 51, 344, 436}}) {}

// The order here is the row order that Restore, StepRow, IsRowAtLimit and RefreshRow index by; a
// field moved here must move there too.
std::array<int, kPersonPageRows> CBushouPersonEditWin::ReadValues() const {
    if (record == nullptr) return {-1, -1, -1, -1, -1, -1, -1, -1};
    const CEntryBushou& e = *record;
    return {PersonIn(e.sex, 1),           PersonIn(e.birthplace, 47),     PersonIn(e.profileCodeB, 10),
            PersonIn(e.profileCodeE, 3),  PersonIn(e.reputeCode[0], 4),   PersonIn(e.reputeCode[1], 4),
            PersonIn(e.reputeCode[2], 4), PersonIn(e.profileCodeF, 1)};
}

void CBushouPersonEditWin::TakeBackup() { backup = ReadValues(); }

void CBushouPersonEditWin::Restore() {
    if (record == nullptr) return;
    CEntryBushou& e = *record;
    // The backup's -1 has no place in a byte and is stored as 255, which lies above every limit in
    // ReadValues and so reads as none again.
    const auto put = [](int v) { return static_cast<std::uint8_t>(v >= 0 ? v : 255); };
    e.sex = put(backup[0]);
    e.birthplace = put(backup[1]);
    e.profileCodeB = put(backup[2]);
    e.profileCodeE = put(backup[3]);
    for (std::size_t g = 0; g < 3; ++g) e.reputeCode[g] = put(backup[4 + g]);
    e.profileCodeF = put(backup[7]);
}

void CBushouPersonEditWin::StepRow(int row, bool right) {
    if (record == nullptr) return;
    CEntryBushou& e = *record;
    // Taken before the switch writes anything, so the cases step from the values as they stood.
    const std::array<int, kPersonPageRows> v = ReadValues();
    switch (row) {
        case 0:
            e.sex = static_cast<std::uint8_t>(PersonFlip(v[0], right));
            // The voice type of the old sex would be out of range for the new one, so it starts
            // again at the first of the new range, 10 or 0. The sample counter starts again with
            // it, and row 1 is refreshed here because the end of the method refreshes the stepped
            // row alone.
            e.birthplace = e.sex != 0 ? 10 : 0;
            sampleCounter = 0;
            RefreshRow(1);
            break;
        case 1:
            // A sex of none steps through the women's voices; IsRowAtLimit makes the same choice,
            // so the limits fit the steps.
            e.birthplace = static_cast<std::uint8_t>(StepPersonVoice(v[1], v[0] == 0 ? 0 : 1, right));
            sampleCounter = 0;
            break;
        case 2: e.profileCodeB = static_cast<std::uint8_t>(PersonStep(v[2], 10, right)); break;
        case 3: e.profileCodeE = static_cast<std::uint8_t>(PersonStep(v[3], 3, right)); break;
        case 4:
        case 5:
        case 6: e.reputeCode[static_cast<std::size_t>(row - 4)] = static_cast<std::uint8_t>(PersonStep(v[static_cast<std::size_t>(row)], 4, right)); break;
        case 7: e.profileCodeF = static_cast<std::uint8_t>(PersonFlip(v[7], right)); break;
        default: return;
    }
    RefreshRow(row);
}

bool CBushouPersonEditWin::IsRowAtLimit(int row, bool left, bool right) const {
    if (left == right) return false;
    // These rows flip between two values, so a held arrow would make them flicker; reporting a
    // limit stops its repeats.
    if (row == 0 || row == 7) return true;
    const std::array<int, kPersonPageRows> v = ReadValues();
    int low = 0;
    int high = 4;
    if (row == 1) {
        low = v[0] == 0 ? 0 : 10;
        high = v[0] == 0 ? 26 : 13;
    } else if (row == 2) {
        high = 10;
    } else if (row == 3) {
        high = 3;
    }
    // A none value equals neither limit, so a held arrow moves on from it. In row 3, value 3 is a
    // limit for the right arrow but not for the left.
    const int value = v[static_cast<std::size_t>(row)];
    return (left && value == low) || (right && value == high);
}

int CBushouPersonEditWin::NextSample() {
    const int first = record != nullptr ? PersonVoiceSample(PersonIn(record->birthplace, 47)) : -1;
    // Type 0 gives 1773, 1774, 1775 and then 1773 again. The counter moves on even when the type
    // has no sample.
    const int cue = first >= 0 && first + sampleCounter <= kPersonLastSample ? first + sampleCounter : -1;
    sampleCounter = (sampleCounter + 1) % 3;
    return cue;
}

bool CBushouPersonEditWin::Confirm() {
    if (record == nullptr) return true;
    const int face = record->GetFaceId();
    const int sex = PersonIn(record->sex, 1);
    bool resetFace = false;
    // Compared with the sex the page opened with, so flipping it there and back asks nothing.
    if (face >= kPersonExtraFirst && face <= kPersonExtraLast && sex != backup[0]) {
        const ContentPackTables* tables = CurrentContentPackTables();
        // The flags are looked up from the start of the additional faces: face 1342 is entry 42.
        // Without tables, or with both flags 0, the face stays and no question is put.
        const int t = face - kPersonExtraFirst;
        if (tables != nullptr && (tables->GetKaoFlagA(t) != 0 || tables->GetKaoFlagB(t) != 0)) {
            if (!RunYesNoBox(GetSystemText(kPersonFaceQuestion), true)) return false;
            resetFace = true;
        }
    }
    if (sex != backup[0] && !ConfirmEntrySexChange(*record)) return false;
    // The face is replaced only after both checks have passed, so a refusal at either leaves the
    // record's face as it was.
    if (resetFace) record->faceId = static_cast<std::int16_t>(sex == 0 ? 1130 : 1180);
    (void)ApplyEntryBushouToGame();
    return true;
}

void CBushouPersonEditWin::Open() {
    OpenFrame();
    TakeBackup();
    using Handler = void (CBushouPersonEditWin::*)();
    // A handler gets no row number, so each row needs its own method, which passes its number to
    // ChangeRow.
    constexpr Handler handlers[kPersonPageRows] = {
        &CBushouPersonEditWin::OnRow0Changed, &CBushouPersonEditWin::OnRow1Changed, &CBushouPersonEditWin::OnRow2Changed,
        &CBushouPersonEditWin::OnRow3Changed, &CBushouPersonEditWin::OnRow4Changed, &CBushouPersonEditWin::OnRow5Changed,
        &CBushouPersonEditWin::OnRow6Changed, &CBushouPersonEditWin::OnRow7Changed};
    SetupEditPageRows(*this, rows, 0, 0, kPersonTitles, handlers);
    for (int n = 0; n < kPersonPageRows; ++n) {
        rows[static_cast<std::size_t>(n)].SetIdAndRect(-1, {375, kPersonRowY[n], 250, 28});
        RefreshRow(n);
    }
}

void CBushouPersonEditWin::Close() {
    CloseEditPageRows(*this, rows);
    CloseFrame();
    // A sample started by the icon would otherwise go on sounding after the page has closed.
    if (CVoiceManager* voices = GetActiveVoiceManager(); voices != nullptr && voices->IsAnyVoiceBusy())
        voices->StopAllVoices(kPersonFadeMs);
}

void CBushouPersonEditWin::RefreshRow(int row) {
    const std::array<int, kPersonPageRows> v = ReadValues();
    // For none, rows 1-3 show an empty text, while rows 4-7 show the entry just before their
    // first: 1710 or 1292. Value 2 in row 5 gives text 1713. Row 0 shows 1514 for whatever is not
    // 0.
    const int value = v[static_cast<std::size_t>(row)];
    const char* text = "";
    switch (row) {
        case 0: text = GetSystemText(value == 0 ? 1513 : 1514); break;
        case 1: text = value >= 0 ? GetGameText(18762 + value) : ""; break;
        case 2: text = value >= 0 ? GetGameText(19769 + value) : ""; break;
        case 3: text = value >= 0 ? GetGameText(19310 + value) : ""; break;
        case 4:
        case 5:
        case 6: text = GetSystemText(value >= 0 ? 1711 + value : 1710); break;
        case 7: text = GetSystemText(value >= 0 ? 1293 + value : 1292); break;
        default: break;
    }
    rows[static_cast<std::size_t>(row)].SetValue(text != nullptr ? text : "");
}

void CBushouPersonEditWin::ChangeRow(int row) {
    // The handler is not told which arrow fired, so the direction comes from the control under the
    // pointer; if that is no arrow, the row is refreshed without a step.
    const CCmnControl* hovered = GetActiveFrame().layers.hovered;
    const int id = hovered != nullptr ? hovered->GetId() : -1;
    if (id == kValueRowLeftArrowId || id == kValueRowRightArrowId) StepRow(row, id == kValueRowRightArrowId);
    RefreshRow(row);
}

void CBushouPersonEditWin::Update() {
    CBushouEditPage::Update();
    if (record == nullptr || record->profileCodeF != 0 || !IsMouseInClient()) return;
    const CMouseState* mouse = GetMouseState();
    const SViewPoint at = GetAbsolutePosition(*this);
    if (mouse == nullptr) return;
    const float x = mouse->x - static_cast<float>(at.x);
    const float y = mouse->y - static_cast<float>(at.y);
    // This is the rectangle of row 7 as Open places it (375, 423, 250 x 28); the two must move
    // together. The hint is asked for while the value of that row is 0.
    if (x >= 375 && x < 625 && y >= 423 && y < 451) GetActiveFrame().narration.Ask(GetMessage(kPersonHintMessage));
}

void CBushouPersonEditWin::Draw() {
    if (!IsVisible()) return;
    DrawPanel();
    const SPrimPoint at = ControlOrigin(*this);
    // Input tests the same 32 x 32 square at 627, 133 for the pointer, so a moved icon needs both
    // places changed.
    SetPrimSpriteRect(g_RscStationTable, &icon, kPersonIconFirstSprite + iconState, {at.x + 627.0f, at.y + 133.0f},
                      {32.0f, 32.0f});
    QueueControlPrims(&icon);
}

void CBushouPersonEditWin::Input() {
    if (record != nullptr)
        StepValueRowsInput(rows, [this](int row, bool left, bool right) { return IsRowAtLimit(row, left, right); });
    PressCancelWhenAsked();
    const CMouseState* mouse = GetMouseState();
    if (mouse == nullptr || !IsMouseInClient()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x = mouse->x - static_cast<float>(at.x);
    const float y = mouse->y - static_cast<float>(at.y);
    const bool overIcon = x >= 627 && x < 659 && y >= 133 && y < 165;
    CVoiceManager* voices = GetActiveVoiceManager();
    if (overIcon && mouse->IsClick(kMouseLeft)) {
        // The running sample is stopped first, so that quick clicks do not play samples over one
        // another.
        if (voices != nullptr) voices->StopAllVoices(kPersonFadeMs);
        const int cue = NextSample();
        if (cue >= 0 && voices != nullptr) (void)voices->RequestVoice(cue, 1.0f, 0.0f, 1.0f);
        iconState = 2;
    } else {
        iconState = overIcon ? 1 : 0;
    }
    // Comes last so that it overrides the pointer state: picture 40 stays up while a voice is
    // busy. After a click that found no sample, it lasts until the next Input.
    if (voices != nullptr && voices->IsAnyVoiceBusy()) iconState = 2;
}

bool CBushouPersonEditWin::RunLoop() {
    for (;;) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        layers.UpdateMouse();
        const int fired = layers.GetActivatedControlId();
        // When Confirm refuses, the loop goes on to RunFrame and the page stays open with its
        // edits.
        if (fired == kPersonPageOk && Confirm()) break;
        if (fired == kPersonPageCancel) {
            Restore();
            break;
        }
        // A frame that ends here leaves the loop without Confirm or Restore.
        if (RunFrame() != 0) break;
    }
    GetActiveFrame().layers.ClearFocus();
    return true;
}
