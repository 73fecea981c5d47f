// Stand-in until the list views are built.
// The information list views of the map screen's information menu (and the event
// history window), until the list views are built. A run takes its rows, the view's mode, tab and
// guide, records them and returns at once as if the player had closed the view. Tests read the runs.
// The town list of the town selection records its run the same way and ends at once with the
// answer a test has set (closed, unless a row is to be chosen).
#pragma once

#include <cstdint>
#include <vector>

class CTown;

enum class EInfoListView {
    Force,
    Gundan,
    City,
    Bushou,
    Gunzei,
    Butai,
    Item,
    EventHistory,
    Town,
};

inline constexpr int kInfoListNone = -1;

struct SInfoListRun {
    EInfoListView view = EInfoListView::Force;
    std::vector<int> rows;  // the record ids, in the order shown
    int mode = kInfoListNone;
    int tab = kInfoListNone;
    int guide = kInfoListNone;
};

void RunInfoListView(EInfoListView view, std::vector<int> rows, int mode, int tab, int guide);
[[nodiscard]] std::vector<SInfoListRun>& InfoListRuns();
// For tests: no run recorded, and the town list's next runs end closed.
void ResetProvisionalInfoLists();

// The town list view: built, opened, given its towns, a list mode and the two options that set its
// tabs, refreshed and run modally. Its run records the town ids (null entries left out) with the
// mode and the first option as the tab, and ends as scripted: true with the scripted row as the
// current one, or false (closed).
class CIchiranTownList {
public:
    void Open() { open = true; }
    void SetTowns(const std::vector<CTown*>& list);
    void SetMode(int listMode) { mode = listMode; }
    void SetTabs(std::int32_t value, std::uint8_t flag) {
        tabValue = value;
        tabFlag = flag;
    }
    void Refresh() {}
    // True when a row was chosen; the current row's town is then readable.
    [[nodiscard]] bool RunModal(int first, int second);
    // The town of the current row; null when the row holds none.
    [[nodiscard]] CTown* GetCurrentTown() const;
    void Close() { open = false; }

    std::vector<CTown*> towns;
    std::int32_t mode = 0;
    std::int32_t tabValue = -1;
    std::uint8_t tabFlag = 1;
    std::uint8_t runOptions[2] = {};
    std::int32_t currentRow = -1;
    bool open = false;
};

// For tests: the next town list run ends with this row chosen (a row the list may not have;
// kInfoListNone closes the view without a choice).
void ScriptTownListChoice(int row);
