/*
 * Lets an officer's three aptitudes be stepped through the values 0 to 3, writing each step
 * straight into the record. Open first copies the values into backup, and RunLoop hands RunPage a
 * callback that writes them back. A separate small window holds a button that leads to the troop
 * type list; the page closes for it and opens again afterwards, carrying the first backup across.
 */
#include "editor/heika_page.h"

#include <algorithm>
#include <cstdint>

#include "data/entry_bushou.h"
#include "data/game.h"
#include "data/heika.h"
#include "lists/heika_lists.h"
#include "rules/city_troop_types.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kHeikaPageTitles[kHeikaPageRows] = {714, 715, 716};
constexpr int kHeikaPageListGuide = 91;
constexpr int kHeikaPagePlaceholder = 39;
constexpr int kEditInformationWidth = 186;
constexpr int kEditInformationKind = 3;

// Any stored byte above 3, such as 255, counts as no aptitude and becomes -1.
int HeikaAptitude(std::uint8_t stored) { return stored <= 3 ? stored : -1; }

}  // namespace

void CEditInformationWin::Open() {
    const SAnchor at = GetSystemButtonWinAnchor(kEditInformationWidth);
    SetIdAndRect(-1, {at.x, at.y, kEditInformationWidth, 48});
    CCmnWindow::Open();
    SetActive(false);
    button.Setup(kEditInformationButton, kEditInformationKind, 154, 24, 1.0f);
    button.SetVisible(true);
    button.SetEnabled(true);
    AddChild(&button, kWindowLayerCount);
}

void CEditInformationWin::Close() {
    RemoveChild(&button);
    CCmnWindow::Close();
}

// Steps wrap round: left from 0 gives 3, right from 3 gives 0. From no aptitude, left gives 3 and
// right gives 0, so a stored 255 becomes a valid value with one step. Any other control returns
// the stored value unchanged.
int StepHeikaAptitude(int stored, int hoveredId) {
    const int v = stored >= 0 && stored <= 3 ? stored : -1;
    if (hoveredId == kValueRowLeftArrowId) return v > 0 ? v - 1 : 3;
    if (hoveredId == kValueRowRightArrowId) return v < 3 ? v + 1 : 0;
    return stored;
}

std::vector<CHeika*> EntryTroopTypeRows() {
    std::vector<CHeika*> rows;
    CGame& game = GetGameData();
    for (const std::uint16_t id : game.heikaList) {
        // The id is checked before it indexes heikas.
        if (id >= CHeika::kCount || id == kHeikaPagePlaceholder) continue;
        CHeika* heika = &game.heikas[id];
        if (GetHeikaClassByte(heika) > 2) continue;
        rows.push_back(heika);
    }
    using Traits = THeikaListTraits<ETroopListKind::TroopTypes>;
    // The stable sort by column 6 comes last, so it sets the main order and column 0 decides among
    // equals. ComesBefore reads the state set by SetSortState, which must therefore precede each
    // sort.
    for (const int column : {0, 6}) {
        Traits::SetSortState(column, 1, -1);
        std::stable_sort(rows.begin(), rows.end(), &Traits::ComesBefore);
    }
    return rows;
}

CBushouHeikaEditWin::CBushouHeikaEditWin()
    : CBushouEditPage({kHeikaPageGuide, kHeikaPageOk, kHeikaPageCancel, {328, 156, 344, 228}}) {}

void CBushouHeikaEditWin::Open() {
    OpenFrame();
    if (record != nullptr)
        for (std::size_t i = 0; i < backup.size(); ++i) backup[i] = HeikaAptitude(record->aptitude[i]);
    using Handler = void (CBushouHeikaEditWin::*)();
    constexpr Handler handlers[kHeikaPageRows] = {&CBushouHeikaEditWin::OnRow0Changed, &CBushouHeikaEditWin::OnRow1Changed,
                                                  &CBushouHeikaEditWin::OnRow2Changed};
    SetupEditPageRows(*this, rows, 192, 64, kHeikaPageTitles, handlers);
    for (int n = 0; n < kHeikaPageRows; ++n) RefreshRow(n);
    information.layer = layer;
    information.Open();
}

void CBushouHeikaEditWin::Close() {
    information.Close();
    CloseEditPageRows(*this, rows);
    CloseFrame();
}

void CBushouHeikaEditWin::Draw() {
    if (IsVisible()) DrawPanel();
}

void CBushouHeikaEditWin::RefreshRow(int row) {
    if (record == nullptr) return;
    const int v = HeikaAptitude(record->aptitude[static_cast<std::size_t>(row)]);
    // The four texts are consecutive: aptitude 2 shows text 17351, and no aptitude an empty value.
    rows[static_cast<std::size_t>(row)].SetValue(v >= 0 ? GetGameText(17349 + v) : "");
}

void CBushouHeikaEditWin::ChangeRow(int row) {
    if (record == nullptr) return;
    // The handler is told only the row, so the direction comes from the arrow under the pointer.
    // With nothing hovered the id is -1 and the value stays.
    const CCmnControl* hovered = GetActiveFrame().layers.hovered;
    std::uint8_t& field = record->aptitude[static_cast<std::size_t>(row)];
    field = static_cast<std::uint8_t>(StepHeikaAptitude(field, hovered != nullptr ? hovered->GetId() : -1));
    RefreshRow(row);
}

void CBushouHeikaEditWin::Input() {
    if (record != nullptr)
        StepValueRowsInput(rows, [this](int row, bool leftArrow, bool rightArrow) {
            const std::uint8_t stored = record->aptitude[static_cast<std::size_t>(row)];
            // True when exactly one arrow is given and its step would wrap, left at 0 or right at
            // 3.
            return leftArrow != rightArrow && (leftArrow ? stored == 0 : stored == 3);
        });
    PressCancelWhenAsked();
}

void CBushouHeikaEditWin::ShowTroopTypes() {
    // The cast holds only if the page was created as a CBushouEditAnimeWin of this class.
    auto& self = static_cast<CBushouEditAnimeWin<CBushouHeikaEditWin>&>(*this);
    // The reopening takes the backup afresh: the first opening's values are kept across it.
    const std::array<int, kHeikaPageRows> kept = backup;
    GetActiveFrame().layers.ClearFocus();
    self.CloseAndWait();
    SetEditorGuide(kHeikaPageListGuide);
    RunHeikaListView(ETroopListKind::TroopTypes, EntryTroopTypeRows());
    self.OpenAndWait();
    // A value opened at 1 and stepped to 3 before the list was shown must still go back to 1.
    backup = kept;
}

bool CBushouHeikaEditWin::RunLoop() {
    return RunPage(
        [this](int fired) {
            if (fired == kEditInformationButton) ShowTroopTypes();
        },
        [this] {
            // No aptitude is held as -1 in the backup and returns to the byte as 255.
            for (std::size_t i = 0; i < backup.size(); ++i)
                record->aptitude[i] = static_cast<std::uint8_t>(backup[i] >= 0 ? backup[i] : 255);
        });
}
