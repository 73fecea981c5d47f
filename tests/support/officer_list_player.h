// A player for the real officer list in tests that have no frame harness of their own (the
// rules, the month steps, the commands, the set-up dialogs): the record lists' player
// (tests/support/record_list_player.h) over the officer list. While it lives the tests' standing
// answer (tests/support/game_doubles.cpp) is off, and every officer list that opens is answered by
// clicks, as a player at the screen would give them.
//
// Scripted answers are row indexes in the order the caller gave its officers (a null officer
// makes no row). A list in a choosing mode takes the next choice (-1 or a row past the end
// cancels it); once the choices are used up it chooses the first row. A list with ticks takes the
// next checklist answer: the rows ticked at the close, or a cancel; once those are used up it is
// cancelled. OK stays off while the ticks are those the list opened with: the player then
// cancels. Every run records what the list showed, with the texts of the dialog columns (148,
// 149, 151-155, 157 and 179) the first lines' cell function gives, line by line.
//
// For tests that link the game.
#pragma once

#include <string>
#include <vector>

#include "data/bushou.h"
#include "lists/bushou_list.h"
#include "tests/support/record_list_player.h"

namespace zorel::test {

inline constexpr int kOfficerListDialogColumns[] = {148, 149, 151, 152, 153, 154, 155, 157, 179};

template <>
struct RecordListDoubleHook<CIchiranBushouList> {
    using Saved = BushouListDouble;
    static Saved Take() {
        const Saved saved = GetBushouListDouble();
        InstallBushouListDouble(nullptr);
        return saved;
    }
    static void Give(Saved saved) { InstallBushouListDouble(saved); }
    static constexpr int kDefaultChoice = 0;
    static void Note(const CIchiranBushouList& list, RecordListRun* run) {
        for (const CIchiranBushouListLine& line : list.lineObjects) {
            if (line.row.record == nullptr) continue;
            for (const int column : kOfficerListDialogColumns) {
                int key = 0;
                run->cells.emplace_back(
                    GetBushouColumnValue(column, line.row.record, &key, line.cellTextFunction, line.cellContext));
            }
        }
    }
};

using OfficerChecklistAnswer = ListChecklistAnswer;
using OfficerListRun = RecordListRun;
using ScopedOfficerListPlayer = ScopedRecordListPlayer<CIchiranBushouList>;

}  // namespace zorel::test
