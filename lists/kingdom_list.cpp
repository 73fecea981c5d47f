/*
 * Lets the player pick one state title from the ids the caller offers and returns the id. An
 * installed answer function is asked first, and then no window is made; otherwise the list is
 * opened, set up, run and closed. The rows are the shared records of the achievement list.
 */
#include "lists/kingdom_list.h"

#include "text/text_tables.h"

namespace {

constexpr std::int16_t kKingdomListPreset[kIchiranColumnCount] = {1, 3, -1, -1, -1, -1, -1, -1, -1,
                                                                    -1, -1, -1, -1, -1, -1, -1, -1};

// The pointer sits in a function-local static, so it starts as null and is ready even for a call
// made during start-up.
KingdomListDouble& KingdomListAnswer() {
    static KingdomListDouble answer = nullptr;
    return answer;
}

}  // namespace

const char* GetKingdomTabLabel(int tab) { return GetSystemText(tab == 0 ? 793 : 808); }

int SKingdomListTraits::PresetColumn(int tab, int index) {
    // Columns 1 and 3 fill the first two places of tab 0; the other places, and other tabs, give
    // -1.
    if (tab != 0 || index < 0 || index >= kIchiranColumnCount) return -1;
    return kKingdomListPreset[index];
}

const char* SKingdomListTraits::Value(int column, const SIchiranIdRecord* row) {
    return GetKokugouColumnValue(column, RecordId(row), nullptr);
}

void SKingdomListTraits::SetSortState(int column, int direction, int /*context*/) {
    SSmallColumnState& state = GetSmallColumnState(SmallListKind::Kokugou);
    state.sortColumn = column;
    state.sortAscending = direction;
}

bool SKingdomListTraits::ComesBefore(const SIchiranIdRecord* a, const SIchiranIdRecord* b) {
    return CompareKokugouByColumn(RecordId(a), RecordId(b));
}

// Needs an opened list. The lines are refreshed last, once rows, mode and columns are all in
// place.
void CIchiranKingdomList::Setup(const std::vector<int>& titles) {
    SetRows(GetIchiranIdRecords(titles));
    SetMode(kIchiranModeSingle);
    SetTabList({0});
    RefreshLines();
}

void InstallKingdomListDouble(KingdomListDouble answer) { KingdomListAnswer() = answer; }

KingdomListDouble GetKingdomListDouble() { return KingdomListAnswer(); }

int AnswerKingdomListAsOpened(const std::vector<int>& /*titles*/) { return -1; }

int RunKingdomList(const std::vector<int>& titles) {
    if (KingdomListDouble answer = KingdomListAnswer(); answer != nullptr) return answer(titles);
    CIchiranKingdomList list;
    list.Open();
    list.Setup(titles);
    const bool chosen = list.RunModal(true, true);
    list.Close();
    const SIchiranIdRecord* title = list.GetChosen();
    // Both tests are needed: a cancelled run gives -1 even if a row is still marked as chosen.
    return chosen && title != nullptr ? title->id : -1;
}
