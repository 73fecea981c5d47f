/*
 * Runs the view of the achievements and supplies the fixed id records that lists over plain ids
 * use as rows. The run function opens the window, gives it the ids 0-42, draws the lines and waits
 * until the player leaves. Rows are pointers into one constant table, so a list owns none of them;
 * the traits turn a row back into its id before calling the column functions. Each line writes its
 * cells again on every update, because the condition text depends on whether the mouse is over it.
 */
#include "lists/jisseki_list.h"

#include <cstring>

#include "text/big5_text.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"

namespace {

constexpr std::int16_t kJissekiListPresets[2][kIchiranColumnCount] = {
    {1, 2, 3, 4, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};
constexpr char kJissekiEscape = '\033';
// One byte less than the buffer, so that the terminator still fits behind 63 copied bytes.
constexpr std::size_t kJissekiScanBytes = kJissekiListPlainBytes - 1;

std::array<SIchiranIdRecord, kJissekiListRowLimit> MakeJissekiIdRecords() {
    std::array<SIchiranIdRecord, kJissekiListRowLimit> records{};
    for (std::size_t i = 0; i < records.size(); ++i) records[i].id = static_cast<std::int32_t>(i);
    return records;
}
// The table lives as long as the program, so a list may hold pointers to its records without
// copying or freeing them.
const std::array<SIchiranIdRecord, kJissekiListRowLimit> kJissekiIdRecords = MakeJissekiIdRecords();

}  // namespace

const SIchiranIdRecord* GetIchiranIdRecord(int id) {
    if (id < 0 || id >= kJissekiListRowLimit) return nullptr;
    return &kJissekiIdRecords[static_cast<std::size_t>(id)];
}

// The order and any duplicates are kept: {5, 50, 5} gives the record of 5 twice and nothing for
// 50.
std::vector<const SIchiranIdRecord*> GetIchiranIdRecords(const std::vector<int>& ids) {
    std::vector<const SIchiranIdRecord*> records;
    for (const int id : ids)
        if (const SIchiranIdRecord* record = GetIchiranIdRecord(id)) records.push_back(record);
    return records;
}

const char* GetJissekiTabLabel(int tab) { return GetSystemText(tab == 0 ? 793 : tab == 1 ? 807 : 808); }

void StripJissekiConditionMarkup(const char* text, std::array<char, kJissekiListPlainBytes>& out) {
    out.fill('\0');
    if (text == nullptr) return;
    char plain[kJissekiListPlainBytes] = {};
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < kJissekiScanBytes && text[i] != '\0') {
        if (text[i] != kJissekiEscape) {
            plain[n++] = text[i++];
            continue;
        }
        // A markup code: ESC R, or ESC and two bytes; the terminator always ends the text.
        const std::size_t skip = text[i + 1] == 'R' ? 2 : 3;
        // The terminator is tested before each step. For a text that ends with ESC and one more
        // byte the skip is 3, yet i stops on the NUL after two steps and the outer loop ends
        // there.
        for (std::size_t k = 0; k < skip && text[i] != '\0'; ++k) ++i;
    }
    plain[n] = '\0';
    (void)CopyBig5Text(out.data(), out.size(), plain, n);
}

int SJissekiListTraits::PresetColumn(int tab, int index) {
    if (tab < 0 || tab >= kPresetCount || index < 0 || index >= kIchiranColumnCount) return -1;
    return kJissekiListPresets[tab][index];
}

const char* SJissekiListTraits::Value(int column, const SIchiranIdRecord* row) {
    return GetJissekiColumnValue(column, RecordId(row), nullptr);
}

// ComesBefore passes no column or direction to the comparison, so both have to be stored here
// before rows are compared.
void SJissekiListTraits::SetSortState(int column, int direction, int /*context*/) {
    SJissekiColumnState& state = GetJissekiColumnState();
    state.sortColumn = column;
    state.sortAscending = direction;
}

bool SJissekiListTraits::ComesBefore(const SIchiranIdRecord* a, const SIchiranIdRecord* b) {
    return CompareJissekiByColumn(RecordId(a), RecordId(b));
}

void CIchiranJissekiListLine::Update() {
    CIchiranRecordLine<SJissekiListTraits>::Update();
    const int id = SJissekiListTraits::RecordId(row.record);
    // A line without a record has the id -1 and keeps what the base update gave its cells.
    if (id < 0 || id >= kJissekiListRowLimit) return;
    for (int i = 0; i < kIchiranColumnCount; ++i) {
        const int column = columnIds[static_cast<std::size_t>(i)];
        CIchiranLineString& cell = cells[static_cast<std::size_t>(i)];
        // Unused places of a preset hold -1. Tab 0 fills five columns and tab 1 three, so on tab 1
        // the fourth and fifth cells are hidden here.
        if (column < 0 || column >= kJissekiListNoSort) {
            cell.SetVisible(false);
            continue;
        }
        const char* text = SJissekiListTraits::Value(column, row.record);
        if (column == kJissekiListConditionColumn && IsHovered()) {
            // The stripped text goes into a member of the line, not a local, so the pointer given
            // to the cell outlives this call.
            StripJissekiConditionMarkup(text, plainCondition);
            text = plainCondition.data();
        }
        cell.SetText(text);
    }
}

void CIchiranJissekiList::SetViewMode() {
    SetMode(kIchiranModeView);
    // Has to follow SetMode, so that this setting is the last one the lines get; without mouse
    // handling no line would count as hovered.
    for (CIchiranJissekiListLine& line : lineObjects) line.SetIgnoresMouse(false);
}

void CIchiranJissekiList::Open() {
    tabStrip = &tab;
    for (std::size_t i = 0; i < kIchiranLineCount; ++i) lines[i] = &lineObjects[i];
    CIchiranList::Open();
    checkedRecords.clear();
}

void RunJissekiList() {
    CIchiranJissekiList list;
    std::vector<int> ids;
    for (int id = 0; id < kJissekiListRowLimit; ++id) ids.push_back(id);
    CFilterWinMgr* manager = GetFilterWinMgr();
    // Read before the run can change it: the caption's guide is taken down at the end only if the
    // filter was hidden here.
    const bool wasVisible = manager != nullptr && manager->IsVisible();
    if (manager != nullptr) {
        manager->Caption().captionImage = kJissekiListGuide;
        manager->Caption().SetVisible(true);
    }
    list.closeButtonKinds = {17, -1};
    list.Open();
    list.SetRowIds(ids);
    list.SetViewMode();
    list.SetTabs();
    list.RefreshLines();
    list.SelectFirst();
    (void)list.RunModal(true, true);
    list.Close();
    if (manager != nullptr && !wasVisible) {
        manager->Caption().captionImage = -1;
        manager->Caption().SetVisible(false);
    }
}
