/*
 * Moves the birth years of a group of registered officers by one common shift, which the player
 * sets on a reference officer. RunBundleChangeBirth drives it: it collects the ticked records,
 * derives the bounds from their earliest and latest births, and runs the window. The window only
 * edits its own copy of the years and reports through decided. ApplyBundleBirthChange then writes
 * the records, after which the change is applied to the game and the edit data saved.
 */
#include "editor/bundle_birth.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "editor/entry_edit.h"
#include "editor/entry_file.h"
#include "editor/entry_kinship.h"
#include "editor/entry_slot.h"
#include "editor/value_rows.h"
#include "lists/entry_list.h"
#include "lists/list_window.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/system/message_win.h"
#include "ui/system/number_input.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr int kBundleBirthShortestSpan = 30;
constexpr int kBundleBirthLongestSpan = 100;
constexpr int kBundleBirthArrowEarlierKind = 118;
constexpr int kBundleBirthArrowLaterKind = 119;
constexpr int kBundleBirthFirstText = 851;
constexpr int kBundleBirthSecondText = 853;
constexpr std::uint32_t kBundleBirthQuestion = 10075;
constexpr std::uint32_t kBundleBirthConfirm = 10076;
constexpr std::uint32_t kBundleBirthNotSaved = 10079;

// Stored years are held to 0..kYearLimit before any arithmetic, so an out-of-range value cannot
// distort a span, a shift or the bounds.
int BundleBirthYear(int stored) { return std::clamp(stored, 0, CEntryBushou::kYearLimit); }

}  // namespace

int EntryLifeSpan(int birthYear, int deathYear) {
    const int span = BundleBirthYear(deathYear) - BundleBirthYear(birthYear);
    return std::clamp(span, kBundleBirthShortestSpan, kBundleBirthLongestSpan);
}

void ApplyBundleBirthChange(const std::vector<CEntryBushou*>& records, int newBirth, int referenceBirth) {
    // One shift serves the whole group: a reference moved from 180 to 190 gives 10, and each
    // record adds that to its own year.
    const int d = newBirth - referenceBirth;
    for (CEntryBushou* e : records) {
        if (e == nullptr) continue;
        const int b = BundleBirthYear(e->birthYear);
        // The span has to be taken before the writes below, as it needs the old birth and death
        // years together.
        const int s = EntryLifeSpan(e->birthYear, e->thirdYear);
        int nb = b + d;
        if (d > 0) {
            // Only the limit on the side of the move is tested. With a shift of 20, a birth in 240
            // stops at 250, and a span of 50 then puts the death year at 300.
            nb = std::min(nb, kBundleBirthHighest);
        } else if (nb < kBundleBirthLowest) {
            // A shift of 0 comes here too, so a record born in 120 is raised to 135 even when the
            // reference did not move.
            nb = kBundleBirthLowest;
        }
        if (nb <= CEntryBushou::kYearLimit) e->birthYear = static_cast<std::uint16_t>(nb);
        // A sum above the limit leaves the old death year in place. Spans reach at most 100, so
        // this takes a new birth year above 250.
        if (nb + s <= CEntryBushou::kYearLimit) e->thirdYear = static_cast<std::uint16_t>(nb + s);
    }
    // A separate pass, so that each check runs when all listed records have their new years; in
    // one loop, related officers could be compared with one moved and the other not.
    for (CEntryBushou* e : records) {
        if (e == nullptr) continue;
        (void)CheckEntryYearsAgainstRelations(std::min<int>(e->birthYear, CEntryBushou::kYearLimit),
                                              std::min<int>(e->thirdYear, CEntryBushou::kYearLimit), *e, true);
    }
}

CBundleChangeBirthWindow::CBundleChangeBirthWindow()
    : CBushouEditPage({kBundleBirthGuide, kBundleBirthOk, kBundleBirthBack, {325, 86, 350, 366}}) {}

void CBundleChangeBirthWindow::SetYears(int birth, int death) {
    startBirthYear = birth;
    birthYear = birth;
    lifeSpan = EntryLifeSpan(birth, death);
    // The death year is rebuilt from the held span, so it can differ from the one passed in: 200
    // and 210 give a span of 30 and show 230.
    deathYear = birth + lifeSpan;
    RefreshYears();
}

void CBundleChangeBirthWindow::RefreshYears() {
    char text[16] = {};
    (void)std::snprintf(text, sizeof text, "%d", birthYear);
    yearButton.SetText(text);
    (void)std::snprintf(text, sizeof text, "%d", deathYear);
    deathLabel.SetText(text);
    nenpyou.birthYear = birthYear;
    nenpyou.deathYear = deathYear;
}

bool CBundleChangeBirthWindow::StepYear(bool toLater, bool fresh) {
    // Each arrow tests its own bound only, so that crossed bounds make a click jump between them.
    int next = birthYear;
    if (toLater) {
        // A held button stops at the bound, while a fresh press goes on to the wrap below. With
        // bounds 145 and 230, a new click on the later arrow at 230 gives 145.
        if (!fresh && birthYear >= upperBound) return false;
        next = birthYear + 1 > upperBound ? lowerBound : birthYear + 1;
    } else {
        if (!fresh && birthYear <= lowerBound) return false;
        next = birthYear - 1 < lowerBound ? upperBound : birthYear - 1;
    }
    // With equal bounds the wrap lands on the same year, which counts as no step.
    if (next == birthYear) return false;
    birthYear = next;
    deathYear = birthYear + lifeSpan;
    RefreshYears();
    return true;
}

void CBundleChangeBirthWindow::Open() {
    OpenFrame();
    yearButton.SetId(kBundleBirthYearButton);
    yearButton.x = 504;
    yearButton.y = 122;
    yearButton.width = 110;
    yearButton.height = 28;
    yearButton.SetVisible(true);
    yearButton.SetEnabled(true);
    AddChild(&yearButton, kWindowLayerCount);
    earlier.Setup(kBundleBirthEarlier, kBundleBirthArrowEarlierKind, 476, 126, 1.0f);
    later.Setup(kBundleBirthLater, kBundleBirthArrowLaterKind, 622, 126, 1.0f);
    for (CImageButton* arrow : {&earlier, &later}) {
        arrow->SetEnabled(true);
        AddChild(arrow, kWindowLayerCount);
    }
    // The chart keeps its own copy of the years, filled before it is placed; RefreshYears updates
    // that copy after each change.
    nenpyou.birthYear = birthYear;
    nenpyou.deathYear = deathYear;
    nenpyou.PlaceOn(*this, {361, 218, 278, 198});
    RefreshYears();
}

void CBundleChangeBirthWindow::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    // The layers were given pointers to members of this window, so the controls come off here,
    // before the window object goes out of scope in RunBundleChangeBirth.
    layers.RemoveView(&yearButton);
    layers.RemoveView(&earlier);
    layers.RemoveView(&later);
    nenpyou.Close();
    nenpyou.parent = nullptr;
    CloseFrame();
}

void CBundleChangeBirthWindow::Draw() {
    if (!IsVisible()) return;
    DrawPanel();
    const SPrimPoint at = ControlOrigin(*this);
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    for (CTextLabel* label : {&firstLabel, &secondLabel, &deathLabel}) {
        label->glyphSize = 20.0f;
        label->colourSlot = 13;
    }
    firstLabel.SetText(GetSystemText(kBundleBirthFirstText));
    secondLabel.SetText(GetSystemText(kBundleBirthSecondText));
    firstLabel.Draw(0, kDrawKeyDefault, x + 396, y + 126, 40, 20);
    secondLabel.Draw(0, kDrawKeyDefault, x + 396, y + 174, 40, 20);
    // This label's text is not set here: it comes from RefreshYears, so SetYears must have run
    // before the first draw.
    deathLabel.Draw(0, kDrawKeyDefault, x + 539, y + 174, 30, 20);
}

void CBundleChangeBirthWindow::Input() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    const CMouseState* mouse = GetMouseState();
    const bool fresh = mouse != nullptr && (mouse->pressed & kMouseLeft) != 0;
    const bool repeat = mouse != nullptr && (mouse->repeat & kMouseLeft) != 0;
    if ((fresh || repeat) && IsMouseInClient() && (layers.hovered == &earlier || layers.hovered == &later)) {
        // The sound belongs to repeats that really moved the year; a fresh press plays none here,
        // and a repeat held at a bound stays silent.
        if (StepYear(layers.hovered == &later, fresh) && !fresh) (void)PlaySe(kValueRowRepeatSound);
    }
    PressCancelWhenAsked();
}

bool CBundleChangeBirthWindow::RunLoop() {
    for (;;) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        layers.UpdateMouse();
        const int fired = layers.GetActivatedControlId();
        if (fired == kBundleBirthYearButton) {
            layers.ClearFocus();
            const SViewPoint at = GetAbsolutePosition(*this);
            const std::int32_t position[2] = {at.x + yearButton.x + yearButton.width / 2 - 94, at.y + yearButton.y + yearButton.height};
            // The number input takes unsigned limits, so they are floored at 0 and put in order.
            // The bounds cross when the ticked births lie more than 115 years apart, the distance
            // from 135 to 250.
            const int low = std::max(0, std::min(lowerBound, upperBound));
            const int high = std::max(low, std::max(lowerBound, upperBound));
            birthYear = static_cast<int>(RunNumberInput(static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(high),
                                                        static_cast<std::uint32_t>(birthYear), position, nullptr));
            // The typed year bypasses StepYear, so the death year and the shown texts must be
            // brought up to date here.
            deathYear = birthYear + lifeSpan;
            RefreshYears();
        } else if (fired == kBundleBirthOk) {
            layers.ClearFocus();
            CMessageManager& messages = GetMessageManager();
            messages.ClearArgs();
            messages.SetBushouArg(referenceId < CEntryBushou::kIdLimit ? referenceId : -1, 0);
            const bool yes = RunYesNoBox(GetMessage(kBundleBirthQuestion), true);
            GetMessageWin().CloseMessage(true);
            if (yes) {
                const bool sure = RunYesNoBox(GetMessage(kBundleBirthConfirm), true);
                GetMessageWin().CloseMessage(true);
                if (sure) {
                    // Set only after both questions are answered yes; a no to either returns to
                    // the loop with the chosen year kept.
                    decided = true;
                    break;
                }
            }
        } else if (fired == kBundleBirthBack) {
            break;
        }
        // When the frame ends, the loop is left with decided still false, so the caller applies
        // nothing.
        if (RunFrame() != 0) break;
    }
    GetActiveFrame().layers.ClearFocus();
    return true;
}

namespace {

// The reference officer among the ticked ones; null when the list is left.
CEntryBushou* ChooseBundleBirthReference(const std::vector<CEntryBushou*>& rows) {
    // Sorting works on a copy, which leaves the caller's order of ticked records alone.
    std::vector<CEntryBushou*> sorted = rows;
    SortEntryBushouRowsForList(sorted);
    CIchiranEntryBushouList list;
    list.Open();
    list.Setup(sorted, kIchiranModeSingle, true);
    list.RefreshLines();
    const bool confirmed = list.RunModal(true, true);
    list.Close();
    return confirmed && !list.checkedRecords.empty() ? list.checkedRecords.front() : nullptr;
}

}  // namespace

void RunBundleChangeBirth() {
    SetEditorGuide(kBundleBirthGuide);
    EditData& data = GetEditData();
    std::vector<CEntryBushou*> inUse;
    for (int n = 0; n < CEntryBushou::kRegisteredCount; ++n) {
        const int id = CEntryBushou::kFirstRegisteredId + n;
        if (IsEntryBushouSlotNamed(id)) inUse.push_back(data.GetEntryBushou(id));
    }
    for (;;) {
        const std::vector<const CEntryBushou*> ticked = RunEntryFileCheckList(inUse, {}, CEntryBushou::kRegisteredCount, true);
        if (ticked.empty()) return;
        std::vector<CEntryBushou*> checked;
        // The extremes start at the opposite ends, so the first record replaces both.
        int lowest = CEntryBushou::kYearLimit;
        int highest = 0;
        for (const CEntryBushou* e : ticked) {
            // The check list hands back const records; the writable one is fetched again by its
            // id.
            checked.push_back(data.GetEntryBushou(e->id));
            lowest = std::min(lowest, BundleBirthYear(e->birthYear));
            highest = std::max(highest, BundleBirthYear(e->birthYear));
        }
        for (;;) {
            CEntryBushou* reference = ChooseBundleBirthReference(checked);
            // Leaving the reference list goes back to the tick list, and leaving that with nothing
            // ticked ends the command.
            if (reference == nullptr) break;
            const int b = BundleBirthYear(reference->birthYear);
            CBushouEditAnimeWin<CBundleChangeBirthWindow> window;
            window.SetYears(b, BundleBirthYear(reference->thirdYear));
            window.referenceId = reference->id;
            window.highestBirth = highest;
            window.lowestBirth = lowest;
            // The bounds are those of the reference, set so that the whole group fits. With the
            // reference at 180 and births from 170 to 200, they are 145 and 230: the first moves
            // 170 to 135, the second moves 200 to 250.
            window.lowerBound = b - lowest + kBundleBirthLowest;
            window.upperBound = b - highest + kBundleBirthHighest;
            window.Open();
            (void)window.RunModal();
            window.Close();
            // Back returns to the reference list with the same ticks, and the next round builds a
            // new window whose decided is false again.
            if (!window.decided) continue;
            // A year of 0 on either side skips the change and the save, but the command still
            // ends.
            if (window.birthYear != 0 && b != 0) {
                ApplyBundleBirthChange(checked, window.birthYear, b);
                (void)ApplyEntryBushouToGame();
                if (!SaveEditData()) TellEntryEdit(GetMessage(kBundleBirthNotSaved));
            }
            return;
        }
    }
}
