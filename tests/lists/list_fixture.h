// The list views' test fixture: a test-only list kind over small records (id, key and name in
// columns 0, 1 and 2 of two tabs), and the popup harness with the dimming filter on its layers and
// helpers that click a list's lines, column buttons and bottom buttons where a player would.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "lists/bushou_list.h"
#include "lists/record_list.h"
#include "tests/ui/popup_harness.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"

namespace zorel::test {

struct SListTestRecord {
    int id = 0;
    int key = 0;
};

struct SListTestTraits {
    using Record = SListTestRecord;
    static constexpr int kNoSort = 3;
    static constexpr int kShownLimit = 3;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = 1000;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = 2;
    static int PresetColumn(int tab, int index) {
        static constexpr int kPresets[2][3] = {{0, 1, 2}, {1, -1, -1}};
        return tab >= 0 && tab < 2 && index >= 0 && index < 3 ? kPresets[tab][index] : -1;
    }
    static const char* TabLabel(int tab) { return tab == 0 ? "all" : "keys"; }
    static const char* Header(int column) {
        static constexpr const char* kHeaders[3] = {"id", "key", "name"};
        return column >= 0 && column < 3 ? kHeaders[column] : "";
    }
    static int Width(int column) { return column == 2 ? 412 : 112; }
    static int Anchor(int /*column*/) { return 0; }
    static const char* Value(int column, const SListTestRecord* record) {
        static char text[64];
        std::snprintf(text, sizeof(text), "%s %d", column == 2 ? "name" : "", column == 1 ? record->key : record->id);
        return text;
    }
    // Column 0 first puts smaller ids first; column 1 larger keys.
    static int DefaultDirection(int column) { return column == 0 ? 1 : 0; }
    static void SetSortState(int column, int direction, int /*context*/) {
        Sort().column = column;
        Sort().direction = direction;
    }
    static bool ComesBefore(const SListTestRecord* a, const SListTestRecord* b) {
        const int ka = Sort().column == 1 ? a->key : a->id;
        const int kb = Sort().column == 1 ? b->key : b->id;
        return Sort().direction != 0 ? ka < kb : ka > kb;
    }
    static int RecordId(const SListTestRecord* record) { return record->id; }
    struct SSortState {
        int column = 3;
        int direction = 0;
    };
    static SSortState& Sort() {
        static SSortState state;
        return state;
    }
};

class CTestIchiranList : public CIchiranRecordList<SListTestTraits> {
public:
    using CCmnWindow::Setup;
    // Rows, mode and the two tabs, refreshed.
    void Setup(const std::vector<SListTestRecord*>& records, int listMode) {
        SetRows(records);
        SetMode(listMode);
        SetTabList({0, 1});
        RefreshLines();
    }
};

class ListHarness : public PopupHarness {
protected:
    void SetUp() override {
        PopupHarness::SetUp();
        // The real officer list runs, not the tests' standing answer.
        savedListDouble_ = GetBushouListDouble();
        InstallBushouListDouble(nullptr);
        ResetFilterWinMgr();
        CFilterWinMgr* manager = GetFilterWinMgr();
        manager->filterWindow.AttachToLayers();
        manager->captionWindow.AttachToLayers();
        records.resize(40);
        for (int i = 0; i < 40; ++i) records[static_cast<std::size_t>(i)] = SListTestRecord{i, (i * 7) % 40};
    }
    void TearDown() override {
        Layers().Clear();
        ResetFilterWinMgr();
        InstallBushouListDouble(savedListDouble_);
        PopupHarness::TearDown();
    }
    [[nodiscard]] std::vector<SListTestRecord*> Rows(int count) {
        std::vector<SListTestRecord*> out;
        for (int i = 0; i < count; ++i) out.push_back(&records[static_cast<std::size_t>(i)]);
        return out;
    }
    // The list window's origin on the screen.
    static SViewPoint Origin() {
        const SAnchor a = GetDialogAnchor(kIchiranWidth, kIchiranAnchorHeight);
        return {a.x, a.y};
    }
    static std::vector<PopupPass> ClickAt(int x, int y) { return Then(LeftClick(x, y), {{{x, y, 0}}}); }
    static std::vector<PopupPass> ClickLine(int line) {
        return ClickAt(Origin().x + 14 + 200, Origin().y + 88 + 32 * line + 16);
    }
    static std::vector<PopupPass> ClickControl(const CCmnControl& control) {
        const SViewRect r = control.GetAbsoluteRect();
        return ClickAt(r.x + r.width / 2, r.y + r.height / 2);
    }
    static std::vector<PopupPass> Idle(int passes) { return std::vector<PopupPass>(static_cast<std::size_t>(passes), PopupPass{{5, 5, 0}}); }
    // The record ids the lines show (-1 for a line without a record).
    template <class List>
    static std::vector<int> LineIds(const List& list) {
        std::vector<int> ids;
        for (const auto& line : list.lineObjects) ids.push_back(line.row.record != nullptr ? line.row.record->id : -1);
        return ids;
    }
    template <class List>
    static std::vector<int> RowIds(const List& list) {
        std::vector<int> ids;
        for (const auto& row : list.rows) ids.push_back(row.record->id);
        return ids;
    }
    // Gives the bottom buttons a size (the bare stations have no sprites to take one from).
    static void SizeButtons(CIchiranListBase& list) {
        for (CCmnControl* b : {static_cast<CCmnControl*>(&list.closeButtons.buttons[0]),
                               static_cast<CCmnControl*>(&list.closeButtons.buttons[1]),
                               static_cast<CCmnControl*>(&list.okButtons.buttons[0]),
                               static_cast<CCmnControl*>(&list.okButtons.buttons[1]),
                               static_cast<CCmnControl*>(&list.switchButtons.buttons[0]),
                               static_cast<CCmnControl*>(&list.switchButtons.buttons[1])}) {
            b->width = 120;
            b->height = 36;
        }
    }

    std::vector<SListTestRecord> records;

private:
    BushouListDouble savedListDouble_ = nullptr;
};

}  // namespace zorel::test
