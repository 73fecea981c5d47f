/*
 * Keeps each window's open flag and logs its calls under the window's name, such as
 * "CBattleCursorGuide::Open". A separate flag, false at start, holds the battle drawing mode; the
 * billboard functions do nothing.
 */
#include "battle/provisional_war_screen.h"

#include <cstddef>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "battle/unit_commands.h"
#include "ui/toolkit/input_state.h"

namespace {

bool g_figureBattleDrawing = false;

}  // namespace

void CWarScreenWindow::Record(const char* operation) const { RecordCall(std::string(name_) + "::" + operation); }

void CWarScreenWindow::Open() {
    // Opening an open window changes nothing but is logged again.
    open_ = 1;
    Record("Open");
}

void CWarScreenWindow::Close() {
    open_ = 0;
    Record("Close");
}

void CBattleCursorGuide::Refresh() { Record("Refresh"); }




void ClearUnitBillboards() {}
void RebuildUnitBillboards(float /*scale*/) {}
void SetUnitFigureBattleDrawing(bool battle) { g_figureBattleDrawing = battle; }
bool IsUnitFigureBattleDrawing() { return g_figureBattleDrawing; }

