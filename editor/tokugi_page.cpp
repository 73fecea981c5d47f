/*
 * Edits twenty skill levels of one officer record through ten rows, which two tabs share. The
 * current tab and the row together pick the skill, as 10 * currentTab + row, and the titles,
 * values, arrow steps and stop test all use that sum. Changes go straight into the record, with
 * backup holding the levels that Restore writes back. The information button closes the page,
 * shows the skill list and opens the page again, so Open and Close must be able to run repeatedly
 * on the same object.
 */
#include "editor/tokugi_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "data/entry_bushou.h"
#include "data/game.h"
#include "data/skill.h"
#include "lists/master_lists.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kTokugiNameText = 15657;
constexpr int kTokugiTabTexts[2] = {1096, 1097};
// All zero, because the titles depend on the tab: ShowSkills sets them right after
// SetupEditPageRows.
constexpr int kTokugiRowTitles[kTokugiPageRows] = {};
constexpr int kTokugiListGuide = 95;

// A stored 12 reads as 9. The byte is unsigned, so no lower bound is needed.
int TokugiLevel(std::uint8_t stored) { return std::min<int>(stored, 9); }

}  // namespace

int StepTokugiLevel(int stored, int hoveredId) {
    const int v = std::clamp(stored, 0, 9);
    if (hoveredId == kValueRowLeftArrowId) return v > 0 ? v - 1 : 9;
    if (hoveredId == kValueRowRightArrowId) return v < 9 ? v + 1 : 0;
    return stored;
}

CBushouTokugiEditWin::CBushouTokugiEditWin()
    : CBushouEditPage({kTokugiPageGuide, kTokugiPageOk, kTokugiPageCancel, {328, 14, 344, 512}}) {}

void CBushouTokugiEditWin::TakeBackup() {
    if (record == nullptr) return;
    // Saved through TokugiLevel, so each entry is 0-9 and passes the range test in Restore.
    for (std::size_t n = 0; n < backup.size(); ++n) backup[n] = TokugiLevel(record->skillLevel[n]);
}

void CBushouTokugiEditWin::Restore() {
    if (record == nullptr) return;
    for (std::size_t n = 0; n < backup.size(); ++n)
        if (backup[n] >= 0 && backup[n] <= 9) record->skillLevel[n] = static_cast<std::uint8_t>(backup[n]);
}

void CBushouTokugiEditWin::Open() {
    OpenFrame();
    // Open runs again after the skill list, so the group is emptied first; otherwise the same two
    // tabs would be added a second time.
    tabSwitch.members.clear();
    tabSwitch.selected = nullptr;
    tabSwitch.owner = this;
    tabSwitch.SetId(kTokugiTabSwitch);
    tabSwitch.x = tabSwitch.y = tabSwitch.width = tabSwitch.height = 0;
    for (std::size_t n = 0; n < tabs.size(); ++n) {
        CListTabButton& tab = tabs[n];
        tab.SetId(kTokugiFirstTab + static_cast<int>(n));
        const char* text = GetSystemText(kTokugiTabTexts[n]);
        tab.SetText(text != nullptr ? text : "");
        tab.x = 385 + 80 * static_cast<int>(n);
        tab.y = 34;
        tab.width = 80;
        tab.height = 28;
        tab.SetVisible(true);
        tabSwitch.AddButton(&tab, false);
    }
    tabSwitch.SetClickHandler(this, &CBushouTokugiEditWin::OnTabSwitch);
    tabSwitch.AddToFrame();
    // currentTab is not reset on opening, so the page comes back from the skill list on the tab it
    // was left on.
    tabSwitch.Select(&tabs[static_cast<std::size_t>(currentTab)]);
    TakeBackup();
    using Handler = void (CBushouTokugiEditWin::*)();
    constexpr Handler handlers[kTokugiPageRows] = {
        &CBushouTokugiEditWin::OnRow0Changed, &CBushouTokugiEditWin::OnRow1Changed, &CBushouTokugiEditWin::OnRow2Changed,
        &CBushouTokugiEditWin::OnRow3Changed, &CBushouTokugiEditWin::OnRow4Changed, &CBushouTokugiEditWin::OnRow5Changed,
        &CBushouTokugiEditWin::OnRow6Changed, &CBushouTokugiEditWin::OnRow7Changed, &CBushouTokugiEditWin::OnRow8Changed,
        &CBushouTokugiEditWin::OnRow9Changed};
    SetupEditPageRows(*this, rows, 82, 44, kTokugiRowTitles, handlers);
    ShowSkills();
    information.layer = layer;
    information.Open();
}

void CBushouTokugiEditWin::Close() {
    // Takes things down in the reverse order of Open, with the frame last.
    information.Close();
    CloseEditPageRows(*this, rows);
    tabSwitch.RemoveFromFrame();
    tabSwitch.members.clear();
    tabSwitch.selected = nullptr;
    CloseFrame();
}

void CBushouTokugiEditWin::Draw() {
    if (IsVisible()) DrawPanel();
}

void CBushouTokugiEditWin::OnTabSwitch() {
    // The group keeps a pointer to the chosen button, so the tab number is found by comparing
    // addresses. With nothing selected, the page stays as it is.
    for (std::size_t n = 0; n < tabs.size(); ++n)
        if (tabSwitch.selected == &tabs[n]) ShowTab(static_cast<int>(n));
}

void CBushouTokugiEditWin::ShowTab(int tab) {
    // Any value but 1 becomes 0, which keeps 10 * currentTab + row within 0-19.
    currentTab = tab == 1 ? 1 : 0;
    ShowSkills();
}

void CBushouTokugiEditWin::ShowSkills() {
    for (int n = 0; n < kTokugiPageRows; ++n) {
        // On tab 1, row 3 shows text 15657 + 10 + 3 = 15670 beside skillLevel[13].
        rows[static_cast<std::size_t>(n)].SetTitle(GetGameText(kTokugiNameText + 10 * currentTab + n));
        RefreshRow(n);
    }
}

void CBushouTokugiEditWin::RefreshRow(int row) {
    if (record == nullptr) return;
    char text[8] = {};
    (void)std::snprintf(text, sizeof text, "%d", TokugiLevel(record->skillLevel[static_cast<std::size_t>(10 * currentTab + row)]));
    rows[static_cast<std::size_t>(row)].SetValue(text);
}

void CBushouTokugiEditWin::ChangeRow(int row) {
    if (record == nullptr) return;
    const CCmnControl* hovered = GetActiveFrame().layers.hovered;
    std::uint8_t& level = record->skillLevel[static_cast<std::size_t>(10 * currentTab + row)];
    // The level is capped before the step, so a stored 12 steps left to 8. With nothing hovered
    // the id is -1, which matches no arrow and takes no step.
    level = static_cast<std::uint8_t>(StepTokugiLevel(TokugiLevel(level), hovered != nullptr ? hovered->GetId() : -1));
    RefreshRow(row);
}

void CBushouTokugiEditWin::Input() {
    if (record != nullptr)
        StepValueRowsInput(rows, [this](int row, bool leftArrow, bool rightArrow) {
            const int level = TokugiLevel(record->skillLevel[static_cast<std::size_t>(10 * currentTab + row)]);
            // True stops a held arrow: left at 0, right at 9. A fresh click is not asked and wraps
            // in StepTokugiLevel.
            return leftArrow != rightArrow && (leftArrow ? level == 0 : level == 9);
        });
    PressCancelWhenAsked();
}

bool CBushouTokugiEditWin::RunLoop() {
    return RunPage(
        [this](int fired) {
            if (fired != kEditInformationButton) return;
            // Valid only when the page was built as CBushouEditAnimeWin<CBushouTokugiEditWin>, the
            // type that has CloseAndWait and OpenAndWait.
            auto& self = static_cast<CBushouEditAnimeWin<CBushouTokugiEditWin>&>(*this);
            // The reopening takes the backup afresh: the first opening's levels are kept across it.
            const std::array<int, kTokugiSkillCount> kept = backup;
            GetActiveFrame().layers.ClearFocus();
            self.CloseAndWait();
            SetEditorGuide(kTokugiListGuide);
            std::vector<CSkill*> skills;
            CGame& game = GetGameData();
            for (CSkill& skill : game.skills) {
                // The skill's number is its distance from the start of the array, so the loop must
                // take each skill by reference; a copy would have an unrelated address. Skills
                // with an empty name are left out.
                const char* name = GetGameText(kTokugiNameText + static_cast<int>(&skill - game.skills.data()));
                if (name != nullptr && *name != '\0') skills.push_back(&skill);
            }
            RunSkillView(skills);
            self.OpenAndWait();
            // Must follow OpenAndWait, whose TakeBackup has just saved the edited levels. A skill
            // opened at 3 and raised to 7 before the list was shown thus still goes back to 3 on
            // Cancel.
            backup = kept;
        },
        [this] { Restore(); });
}
