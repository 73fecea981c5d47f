/*
 * Edits five settings of one officer record in place: three on/off bytes and two choices of 0-2.
 * Open saves all five in backup and ties each row's arrows to ChangeRow, which finds the hovered
 * arrow, writes the record and refreshes the row's text. Input decides whether a held arrow may go
 * on running that handler. Edits reach the record at once, so RunLoop's second callback can undo
 * them only from the backup taken in Open.
 */
#include "editor/shukou_page.h"

#include <cstdint>

#include "data/entry_bushou.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kShukouPageTitles[kShukouPageRows] = {888, 889, 890, 891, 892};
constexpr int kShukouPageChoiceTexts[2] = {19127, 19130};

std::uint8_t& ShukouChoiceField(CEntryBushou& e, int row) { return row == 3 ? e.profileCodeG : e.profileCodeH; }
// Every byte above 2 reads as -1, which RefreshRow shows as an empty text.
int ShukouChoice(std::uint8_t stored) { return stored <= 2 ? stored : -1; }

}  // namespace

int StepShukouChoice(int stored, int hoveredId) {
    // From none, right gives -1 + 1 = 0, and left gives 2 because -1 is not above 0.
    const int v = stored >= 0 && stored <= 2 ? stored : -1;
    if (hoveredId == kValueRowLeftArrowId) return v > 0 ? v - 1 : 2;
    if (hoveredId == kValueRowRightArrowId) return v < 2 ? v + 1 : 0;
    return stored;
}

bool IsShukouRepeatStopped(const CEntryBushou& e, int row, bool leftArrow, bool rightArrow) {
    if (leftArrow == rightArrow) return false;
    if (row < 3) return true;
    // The raw byte is compared, so a stored 255 equals neither end and a held arrow can still
    // bring it into 0-2.
    const std::uint8_t stored = row == 3 ? e.profileCodeG : e.profileCodeH;
    return leftArrow ? stored == 0 : stored == 2;
}

CBushouShukouEditWin::CBushouShukouEditWin()
    : CBushouEditPage({kShukouPageGuide, kShukouPageOk, kShukouPageCancel, {328, 107, 344, 324}}) {}

void CBushouShukouEditWin::Open() {
    OpenFrame();
    if (record != nullptr) {
        for (std::size_t i = 0; i < 3; ++i) backup[i] = record->profileSwitch[i];
        backup[3] = ShukouChoice(record->profileCodeG);
        backup[4] = ShukouChoice(record->profileCodeH);
    }
    using Handler = void (CBushouShukouEditWin::*)();
    constexpr Handler handlers[kShukouPageRows] = {&CBushouShukouEditWin::OnRow0Changed, &CBushouShukouEditWin::OnRow1Changed,
                                                   &CBushouShukouEditWin::OnRow2Changed, &CBushouShukouEditWin::OnRow3Changed,
                                                   &CBushouShukouEditWin::OnRow4Changed};
    SetupEditPageRows(*this, rows, 143, 56, kShukouPageTitles, handlers);
    for (int n = 0; n < kShukouPageRows; ++n) RefreshRow(n);
}

void CBushouShukouEditWin::Close() {
    CloseEditPageRows(*this, rows);
    CloseFrame();
}

void CBushouShukouEditWin::Draw() {
    if (IsVisible()) DrawPanel();
}

void CBushouShukouEditWin::RefreshRow(int row) {
    if (record == nullptr) return;
    auto& r = rows[static_cast<std::size_t>(row)];
    if (row < 3) {
        r.SetValue(GetSystemText(record->profileSwitch[static_cast<std::size_t>(row)] != 0 ? 1235 : 1234));
        return;
    }
    const int v = ShukouChoice(ShukouChoiceField(*record, row));
    // Each choice has its own run of texts: row 4 with choice 2 shows 19130 + 2 = 19132.
    r.SetValue(v >= 0 ? GetGameText(kShukouPageChoiceTexts[row - 3] + v) : "");
}

void CBushouShukouEditWin::ChangeRow(int row) {
    if (record == nullptr) return;
    // The handler is told only its row, so the direction comes from the hovered control. When that
    // is no arrow, the row is just refreshed.
    const CCmnControl* hovered = GetActiveFrame().layers.hovered;
    const int id = hovered != nullptr ? hovered->GetId() : -1;
    if (id == kValueRowLeftArrowId || id == kValueRowRightArrowId) {
        if (row < 3) {
            std::uint8_t& on = record->profileSwitch[static_cast<std::size_t>(row)];
            on = on != 0 ? 0 : 1;
        } else {
            std::uint8_t& field = ShukouChoiceField(*record, row);
            field = static_cast<std::uint8_t>(StepShukouChoice(field, id));
        }
    }
    RefreshRow(row);
}

void CBushouShukouEditWin::Input() {
    if (record != nullptr)
        StepValueRowsInput(rows, [this](int row, bool leftArrow, bool rightArrow) {
            return IsShukouRepeatStopped(*record, row, leftArrow, rightArrow);
        });
    PressCancelWhenAsked();
}

bool CBushouShukouEditWin::RunLoop() {
    return RunPage([](int) {},
                   [this] {
                       for (std::size_t i = 0; i < 3; ++i) record->profileSwitch[i] = static_cast<std::uint8_t>(backup[i]);
                       // A backup of -1 goes back as 255, which ShukouChoice reads as none again.
                       record->profileCodeG = static_cast<std::uint8_t>(backup[3] >= 0 ? backup[3] : 255);
                       record->profileCodeH = static_cast<std::uint8_t>(backup[4] >= 0 ? backup[4] : 255);
                   });
}
