/*
 * Edits a birth year and a life span, from which the death year follows as birth + span - 1. The
 * span is kept in lifeSpan, so a changed birth year carries the death year along. Arrows come in
 * through Input and StepArrow, typed numbers through RunLoop; both write the record and end in
 * RefreshValues, which also hands the two years to the chronology. TakeBackup has to come first in
 * Open, since it sets lifeSpan as well as the years that Restore puts back.
 */
#include "editor/seibotsu_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/frame_stack.h"
#include "data/entry_bushou.h"
#include "editor/entry_kinship.h"
#include "editor/value_rows.h"
#include "sound/sound_entry.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/system/number_input.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSeibotsuFirstBirth = 135;
constexpr int kSeibotsuLastBirth = 250;
constexpr int kSeibotsuShortest = 30;
constexpr int kSeibotsuLongest = 100;
constexpr int kSeibotsuDownKind = 118;
constexpr int kSeibotsuUpKind = 119;
constexpr int kSeibotsuYearText = 528;
constexpr int kSeibotsuRangeText = 936;

// The page reads both years of the record through this cap, so the values it shows, steps and
// checks agree.
int SeibotsuYear(int stored) { return std::min(stored, CEntryBushou::kYearLimit); }

const char* SeibotsuText(int n) {
    const char* text = GetSystemText(n);
    return text != nullptr ? text : "";
}

// A step of v toward one end of low..high: a click past that end wraps to the other, a repeat
// stops at it. Only the end moved to is tested, so 350 steps down to 349.
bool SeibotsuStep(int& v, int low, int high, bool up, bool fresh) {
    // A held arrow stops here, before the wrap below can apply: a birth year of 135 stays under a
    // held down arrow, while a click takes it to 250.
    if (!fresh && v == (up ? high : low)) return false;
    int next = up ? v + 1 : v - 1;
    if (!up && next < low) next = high;
    if (up && next > high) next = low;
    if (next == v) return false;
    v = next;
    return true;
}

}  // namespace

CBushouSeibotsuEditWin::CBushouSeibotsuEditWin()
    : CBushouEditPage({kSeibotsuGuide, kSeibotsuOk, kSeibotsuCancel, {277, 42, 446, 454}}) {}

void CBushouSeibotsuEditWin::Open() {
    OpenFrame();
    TakeBackup();
    // Set before PlaceOn, which opens the chronology; its Open pumps frames while the scenarios
    // load.
    nenpyou.birthYear = backupBirth;
    nenpyou.deathYear = backupDeath;
    const int ids[2] = {kSeibotsuBirthButton, kSeibotsuSpanButton};
    for (std::size_t n = 0; n < values.size(); ++n) {
        CStringButton& value = values[n];
        value.SetId(ids[n]);
        value.x = 388;
        value.y = 78 + 44 * static_cast<int>(n);
        value.width = 90;
        value.height = 28;
        value.SetVisible(true);
        value.SetEnabled(true);
        AddChild(&value, kWindowLayerCount);
    }
    const int arrowIds[4] = {kSeibotsuBirthDown, kSeibotsuBirthUp, kSeibotsuSpanDown, kSeibotsuSpanUp};
    for (std::size_t n = 0; n < arrows.size(); ++n) {
        // The ids alternate down and up, so an odd index is an up arrow and n / 2 is the line: n =
        // 3 is the span's up arrow at 486, 126.
        const bool up = (n & 1) != 0;
        arrows[n].Setup(arrowIds[n], up ? kSeibotsuUpKind : kSeibotsuDownKind, up ? 486 : 360, 82 + 44 * static_cast<int>(n / 2), 1.0f);
        arrows[n].SetEnabled(true);
        AddChild(&arrows[n], kWindowLayerCount);
    }
    nenpyou.PlaceOn(*this, {361, 262, 278, 198});
    RefreshValues();
}

void CBushouSeibotsuEditWin::TakeBackup() {
    if (record == nullptr) return;
    backupBirth = SeibotsuYear(record->birthYear);
    backupDeath = SeibotsuYear(record->thirdYear);
    // Both the first and the last year count: 160 to 219 is a span of 60.
    lifeSpan = backupDeath - backupBirth + 1;
}

void CBushouSeibotsuEditWin::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    for (CStringButton& value : values) layers.RemoveView(&value);
    for (CImageButton& arrow : arrows) layers.RemoveView(&arrow);
    nenpyou.Close();
    // The chronology is a member and outlasts this opening of the page, so its link to the host is
    // cut once it is closed; PlaceOn makes it anew.
    nenpyou.parent = nullptr;
    CloseFrame();
}

void CBushouSeibotsuEditWin::RefreshValues() {
    if (record == nullptr) return;
    char text[16] = {};
    (void)std::snprintf(text, sizeof text, "%d", SeibotsuYear(record->birthYear));
    values[0].SetText(text);
    (void)std::snprintf(text, sizeof text, "%d", lifeSpan);
    values[1].SetText(text);
    nenpyou.birthYear = SeibotsuYear(record->birthYear);
    nenpyou.deathYear = SeibotsuYear(record->thirdYear);
}

// Returns true only when a value has changed, which Input relies on to keep a held arrow silent at
// its limit.
bool CBushouSeibotsuEditWin::StepArrow(int arrowId, bool fresh) {
    if (record == nullptr) return false;
    const int birth = SeibotsuYear(record->birthYear);
    if (arrowId == kSeibotsuBirthDown || arrowId == kSeibotsuBirthUp) {
        int v = birth;
        if (!SeibotsuStep(v, kSeibotsuFirstBirth, kSeibotsuLastBirth, arrowId == kSeibotsuBirthUp, fresh)) return false;
        record->SetBirthYear(v);
        // The span stays and the death year moves: with a span of 60, birth 160 to 161 takes death
        // from 219 to 220. On a wrap from 250 to 135 it goes from 309 to 194.
        record->SetThirdYear(v + lifeSpan - 1);
    } else if (arrowId == kSeibotsuSpanDown || arrowId == kSeibotsuSpanUp) {
        // Worked out from the record's years, and stored in lifeSpan only once the step has
        // succeeded.
        int v = SeibotsuYear(record->thirdYear) - birth + 1;
        if (!SeibotsuStep(v, kSeibotsuShortest, kSeibotsuLongest, arrowId == kSeibotsuSpanUp, fresh)) return false;
        lifeSpan = v;
        record->SetThirdYear(birth + v - 1);
    } else {
        return false;
    }
    RefreshValues();
    return true;
}

void CBushouSeibotsuEditWin::TakeTypedBirth(int typed) {
    if (record == nullptr) return;
    // A number outside 0..kYearLimit leaves the birth year as it was; the rest then works with the
    // stored one.
    if (typed >= 0 && typed <= CEntryBushou::kYearLimit) record->SetBirthYear(typed);
    const int birth = SeibotsuYear(record->birthYear);
    const int d = SeibotsuYear(record->thirdYear) - birth;
    if (d >= 0 && d <= 28) record->SetThirdYear(std::max(birth + 29, 184));
    if (d > 99 || d < 0) record->SetThirdYear(std::min(birth + 99, 349));
    // The death year that stands at the end comes from the kept span: birth 200 with a span of 50
    // gives 249.
    record->SetThirdYear(birth + lifeSpan - 1);
    RefreshValues();
}

bool CBushouSeibotsuEditWin::Confirm() {
    if (record == nullptr) return true;
    // A refusal returns false before anything is applied to the game, and RunLoop keeps the page
    // open with the edited years.
    if (!CheckEntryYearsAgainstRelations(SeibotsuYear(record->birthYear), SeibotsuYear(record->thirdYear), *record, false))
        return false;
    (void)ApplyEntryBushouToGame();
    return true;
}

// Puts back the years alone; lifeSpan may keep its edited value, because RunLoop leaves right
// after this and the next Open works it out again.
void CBushouSeibotsuEditWin::Restore() {
    if (record == nullptr) return;
    record->SetBirthYear(backupBirth);
    record->SetThirdYear(backupDeath);
}

void CBushouSeibotsuEditWin::Draw() {
    if (!IsVisible() || record == nullptr) return;
    DrawPanel();
    const SPrimPoint at = ControlOrigin(*this);
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    SetPanelFrame(&separator, {at.x + 301.0f, at.y + 206.0f}, 398.0f);
    QueueControlPrims(&separator);
    const int birth = SeibotsuYear(record->birthYear);
    const int death = SeibotsuYear(record->thirdYear);
    // Ten texts matched by index with `places` below: 0-2 the birth line, 3-5 the span line, 6-7
    // birth to death, 8-9 the year birth + 14. With the birth year counted as age 1, that is the
    // year of age 15: birth 160 gives 174. A text longer than 31 bytes is cut.
    char formatted[10][32] = {};
    (void)std::snprintf(formatted[0], 32, "%s", SeibotsuText(851));
    (void)std::snprintf(formatted[1], 32, "%s", SeibotsuText(1428));
    (void)std::snprintf(formatted[2], 32, "%d%s%d", kSeibotsuFirstBirth, SeibotsuText(kSeibotsuRangeText), kSeibotsuLastBirth);
    (void)std::snprintf(formatted[3], 32, "%s", SeibotsuText(1223));
    (void)std::snprintf(formatted[4], 32, "%s", SeibotsuText(1430));
    (void)std::snprintf(formatted[5], 32, "%d%s%d", kSeibotsuShortest, SeibotsuText(kSeibotsuRangeText), kSeibotsuLongest);
    (void)std::snprintf(formatted[6], 32, "%s", SeibotsuText(1796));
    (void)std::snprintf(formatted[7], 32, "%d%s%s%d%s", birth, SeibotsuText(kSeibotsuYearText), SeibotsuText(kSeibotsuRangeText),
                        death, SeibotsuText(kSeibotsuYearText));
    (void)std::snprintf(formatted[8], 32, "%s", SeibotsuText(852));
    (void)std::snprintf(formatted[9], 32, "%d%s", birth + 14, SeibotsuText(kSeibotsuYearText));
    const SViewRect places[10] = {{301, 82, 60, 20},  {512, 82, 80, 20},   {609, 82, 90, 20},  {301, 126, 60, 20},
                                  {512, 126, 80, 20}, {609, 126, 90, 20},  {301, 170, 60, 20}, {375, 170, 120, 20},
                                  {301, 227, 60, 20}, {375, 227, 50, 20}};
    for (std::size_t n = 0; n < texts.size(); ++n) {
        CTextLabel& label = texts[n];
        // The texts holding numbers get colour slot 9, the captions 13.
        const bool value = n == 2 || n == 5 || n == 7 || n == 9;
        label.glyphSize = 20.0f;
        label.colourSlot = value ? 9 : 13;
        label.SetText(formatted[n]);
        label.Draw(0, kDrawKeyDefault, x + places[n].x, y + places[n].y, places[n].width, places[n].height);
    }
}

void CBushouSeibotsuEditWin::Input() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    const CMouseState* mouse = GetMouseState();
    const bool fresh = mouse != nullptr && (mouse->pressed & kMouseLeft) != 0;
    const bool repeat = mouse != nullptr && (mouse->repeat & kMouseLeft) != 0;
    if ((fresh || repeat) && layers.hovered != nullptr) {
        // These arrows have four different ids, so the id alone tells StepArrow both the value and
        // the direction.
        for (const CImageButton& arrow : arrows) {
            if (layers.hovered != &arrow) continue;
            // The sound belongs to the auto-repeat: a first press steps without it, and so does a
            // repeat that changes nothing.
            if (StepArrow(arrow.GetId(), fresh) && !fresh) (void)PlaySe(kValueRowRepeatSound);
            break;
        }
    }
    PressCancelWhenAsked();
}

bool CBushouSeibotsuEditWin::RunLoop() {
    for (;;) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        layers.UpdateMouse();
        const int fired = layers.GetActivatedControlId();
        // A refused Confirm falls through to RunFrame, so the loop waits for another choice.
        if (fired == kSeibotsuOk && Confirm()) break;
        if (fired == kSeibotsuCancel) {
            Restore();
            break;
        }
        if ((fired == kSeibotsuBirthButton || fired == kSeibotsuSpanButton) && record != nullptr) {
            layers.ClearFocus();
            const SViewPoint at = GetAbsolutePosition(*this);
            const bool birth = fired == kSeibotsuBirthButton;
            // The lower edges of the two value buttons: 78 + 28 = 106 and 122 + 28 = 150.
            const std::int32_t position[2] = {at.x + 339, at.y + (birth ? 106 : 150)};
            if (birth) {
                // The stored year may lie outside the range that can be typed, so it is brought
                // inside before it is offered: 100 becomes 135.
                const auto current = static_cast<std::uint32_t>(std::clamp(SeibotsuYear(record->birthYear), kSeibotsuFirstBirth,
                                                                           kSeibotsuLastBirth));
                TakeTypedBirth(static_cast<int>(RunNumberInput(kSeibotsuFirstBirth, kSeibotsuLastBirth, current, position, nullptr)));
            } else {
                lifeSpan = static_cast<int>(RunNumberInput(kSeibotsuShortest, kSeibotsuLongest,
                                                           static_cast<std::uint32_t>(std::clamp(lifeSpan, kSeibotsuShortest, kSeibotsuLongest)),
                                                           position, nullptr));
                // The birth year stays here and the death year follows the typed span: birth 200
                // with 30 gives 229.
                record->SetThirdYear(SeibotsuYear(record->birthYear) + lifeSpan - 1);
                RefreshValues();
            }
        }
        // A frame that ends here skips both Confirm and Restore, so the years stay as last edited
        // and are not applied to the game by this page.
        if (RunFrame() != 0) break;
    }
    GetActiveFrame().layers.ClearFocus();
    return true;
}
