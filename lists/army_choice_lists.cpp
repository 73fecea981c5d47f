/*
 * Runs the troop-type list and the unit list as modal windows and turns the player's answer into
 * plain ids. Both entry points first look at one shared pair of function pointers and, where the
 * matching one is set, return its answer without opening a window. Otherwise they open a list,
 * fill it, run it and check the outcome against the ids the caller passed in, so a window run
 * returns no id from outside that input.
 */
#include "lists/army_choice_lists.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "data/butai.h"
#include "data/game.h"
#include "data/heika.h"
#include "lists/butai_list.h"
#include "lists/heika_lists.h"

namespace {

SArmyChoiceListDouble& ArmyChoiceDouble() {
    static SArmyChoiceListDouble answer;
    return answer;
}

// Drops ids outside heikas. The pointers lead into game.heikas itself, which lets the caller turn
// a chosen pointer back into an id.
std::vector<CHeika*> ArmyChoiceTypeRows(const std::vector<int>& types) {
    std::vector<CHeika*> rows;
    CGame& game = GetGameData();
    for (const int id : types)
        if (id >= 0 && static_cast<std::size_t>(id) < game.heikas.size()) rows.push_back(&game.heikas[static_cast<std::size_t>(id)]);
    return rows;
}

// A click on a line chooses; OK without one confirms none.
template <class List>
int ArmyChoiceRunTypes(const std::vector<int>& types, const CButai* unit) {
    List list;
    list.Open();
    // Resolved at compile time, so the other two list types need no unitContext member.
    if constexpr (std::is_same_v<List, CIchiranHeikaList>) list.unitContext = unit;
    list.SetRows(ArmyChoiceTypeRows(types));
    list.SetMode(kIchiranModeSingleOk);
    list.SetTabs();
    list.RefreshLines();
    const bool confirmed = list.RunModal(true, true);
    const CHeika* chosen = list.GetChosen();
    list.Close();
    // Tested before the null check, so a cancelled run with no row gives -1 and only a confirmed
    // one gives -2.
    if (!confirmed) return kHeikaListClosed;
    if (chosen == nullptr) return kHeikaListNoneMarked;
    // The distance from the array's start is the id: a pointer to heikas[7] gives 7.
    const int id = static_cast<int>(chosen - GetGameData().heikas.data());
    return std::find(types.begin(), types.end(), id) != types.end() ? id : kHeikaListClosed;
}

int ArmyChoiceClosedTypes(EHeikaListKind /*kind*/, const std::vector<int>& /*types*/) { return kHeikaListClosed; }
std::vector<int> ArmyChoiceClosedUnits(int /*captionId*/, const std::vector<int>& /*units*/, int /*limit*/) { return {}; }

}  // namespace

int RunHeikaChoiceList(EHeikaListKind kind, const std::vector<int>& types, const CButai* unit) {
    if (const auto answer = ArmyChoiceDouble().heika; answer != nullptr) return answer(kind, types);
    switch (kind) {
    case EHeikaListKind::kMain: return ArmyChoiceRunTypes<CIchiranHeikaList>(types, unit);
    case EHeikaListKind::kSecond: return ArmyChoiceRunTypes<CIchiranHeikiList>(types, unit);
    default: return ArmyChoiceRunTypes<CIchiranKansenList>(types, unit);
    }
}

std::vector<int> RunButaiMarkList(int captionId, const std::vector<int>& units, int limit) {
    if (const auto answer = ArmyChoiceDouble().butai; answer != nullptr) return answer(captionId, units, limit);
    CIchiranButaiList list;
    list.Open();
    list.SetRowsFromIds(units);
    list.SetMode(kIchiranModeCheck);
    if (limit > 0) list.maxChecked = static_cast<std::uint32_t>(limit);
    list.SetTabs(-1);
    list.RefreshLines();
    const bool confirmed = list.RunModal(true, true);
    const std::vector<CButai*> ticked = list.checkedRecords;
    list.Close();
    std::vector<int> marked;
    if (!confirmed) return marked;
    // Walking units rather than the ticks fixes the order: units {5, 9, 2} with 2 and 5 ticked
    // give {5, 2}, and {5} under a limit of 1.
    for (const int id : units) {
        const bool on = std::any_of(ticked.begin(), ticked.end(), [id](const CButai* unit) {
            return unit != nullptr && static_cast<int>(unit->id) == id;
        });
        if (on && (limit <= 0 || static_cast<int>(marked.size()) < limit)) marked.push_back(id);
    }
    return marked;
}

// Replaces both pointers at once; to restore the earlier pair, fetch it with
// GetArmyChoiceListDouble before installing.
void InstallArmyChoiceListDouble(const SArmyChoiceListDouble& answer) { ArmyChoiceDouble() = answer; }
SArmyChoiceListDouble GetArmyChoiceListDouble() { return ArmyChoiceDouble(); }
SArmyChoiceListDouble ArmyChoiceListsClosed() { return {&ArmyChoiceClosedTypes, &ArmyChoiceClosedUnits}; }
