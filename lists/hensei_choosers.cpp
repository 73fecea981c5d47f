/*
 * Turns a request made of plain ids into a modal list run and turns the player's choice back into
 * ids. RunHenseiChooser records the call, empties the output, and then either hands the request to
 * the installed answer or picks one of three runners by kind. Officers and unit leaders have a
 * runner each, while the three troop-type lists share the RunTypes template. In view mode the
 * runners return false whatever the player does.
 */
#include "lists/hensei_choosers.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "app/call_log.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/heika.h"
#include "lists/bushou_list.h"
#include "lists/heika_lists.h"
#include "lists/hensei_list.h"
#include "rules/record_ids.h"

namespace {

constexpr int kLeaderTabSet = 12;
// The troop types open on tab 2, then tab 0.
constexpr int kTroopFirstTab = 2;

// The function-local static is built on first use, so an answer can be installed at any point of
// start-up. An empty function means that the real lists run.
HenseiChooserAnswer& HenseiChooserAnswerSlot() {
    static HenseiChooserAnswer answer;
    return answer;
}

const char* HenseiChooserName(EHenseiChooser kind) {
    switch (kind) {
        case EHenseiChooser::kUnitOfficers: return "unit officers";
        case EHenseiChooser::kLeaders: return "leaders";
        case EHenseiChooser::kTroopType: return "troop type";
        case EHenseiChooser::kSiegeWeapon: return "siege weapon";
        case EHenseiChooser::kShip: return "ship";
    }
    return "";
}

// Ids without an officer are dropped and the others keep their order, so the result can be shorter
// than the input.
std::vector<CBushou*> OfficersOf(const std::vector<int>& ids) {
    std::vector<CBushou*> out;
    for (const int id : ids)
        if (CBushou* officer = FindBushou(id); officer != nullptr) out.push_back(officer);
    return out;
}

bool RunUnitOfficers(const SHenseiChooserRequest& request, std::vector<int>* chosen) {
    // The strip under the list shows a copy: the unit itself changes only when the dialog takes
    // the choice.
    CButai preview;
    // The preview is declared before the list, which holds a pointer to it, and therefore outlives
    // the list. The list writes the ticked officers into it.
    if (request.unit != nullptr) preview = *request.unit;
    CIchiranHenseiList list;
    list.Open();
    list.Setup(OfficersOf(request.rows), request.view ? kIchiranModeView : kIchiranModeCheck, &preview);
    if (!request.view && request.maxTicks > 0) list.maxChecked = static_cast<std::uint32_t>(request.maxTicks);
    // Ticks and locks go on after Setup, because both are matched against the rows that Setup
    // fills in.
    list.SetCheckedRowsAndShow(OfficersOf(request.ticked));
    list.LockRows(OfficersOf(request.unselectable));
    const bool confirmed = list.RunModal(true, true);
    // The ticked ids are copied out even when the player cancelled, so the return value alone
    // tells whether they count.
    for (const CBushou* officer : list.checkedRecords)
        if (officer != nullptr) chosen->push_back(officer->id);
    list.Close();
    return confirmed && !request.view;
}

bool RunLeaders(const SHenseiChooserRequest& request, std::vector<int>* chosen) {
    SBushouListRequest list;
    list.officers = OfficersOf(request.rows);
    list.mode = request.view ? kIchiranModeView : kIchiranModeCheck;
    list.firstTab = kLeaderTabSet;
    list.ticked = OfficersOf(request.ticked);
    list.locked = OfficersOf(request.unselectable);
    if (request.maxTicks > 0) list.maxChecked = static_cast<std::uint32_t>(request.maxTicks);
    std::vector<CBushou*> ticked;
    if (!RunBushouList(list, &ticked) || request.view) return false;
    for (const CBushou* officer : ticked)
        if (officer != nullptr) chosen->push_back(officer->id);
    return true;
}

template <class List>
bool RunTypes(const SHenseiChooserRequest& request, std::vector<int>* chosen) {
    std::vector<CHeika*> rows;
    CGame& game = GetGameData();
    for (const int id : request.rows)
        if (id >= 0 && static_cast<std::size_t>(id) < game.heikas.size()) rows.push_back(&game.heikas[static_cast<std::size_t>(id)]);
    List list;
    // The unit has to be set before Open, which passes it on to the lines.
    if constexpr (std::is_same_v<List, CIchiranHeikaList>) list.unitContext = request.unit;
    list.Open();
    list.SetRows(rows);
    list.SetMode(request.view ? kIchiranModeView : kIchiranModeSingle);
    if constexpr (std::is_same_v<List, CIchiranHeikaList>) list.SetTabs(kTroopFirstTab, 0);
    else list.SetTabs();
    list.RefreshLines();
    const bool confirmed = list.RunModal(true, true);
    const int type = list.GetSelectedHeika();
    list.Close();
    // Id 39, the entry for no equipment, is a valid choice and passes this test; only a negative
    // id means that nothing was chosen.
    if (!confirmed || request.view || type < 0) return false;
    chosen->push_back(type);
    return true;
}

}  // namespace

bool RunHenseiChooser(const SHenseiChooserRequest& request, std::vector<int>* chosen) {
    std::string line = std::string("HenseiChooser ") + HenseiChooserName(request.kind);
    for (const int row : request.rows) line += " " + std::to_string(row);
    // Recorded before the answer is looked up, so runs met by an installed answer appear in the
    // log too. A ship request with rows 36 and 39 gives "HenseiChooser ship 36 39".
    RecordCall(line);
    std::vector<int> local;
    // A caller that passes null still gets a full run; the ids then land in the local vector and
    // are dropped.
    std::vector<int>* out = chosen != nullptr ? chosen : &local;
    out->clear();
    if (const HenseiChooserAnswer& answer = HenseiChooserAnswerSlot(); answer) return answer(request, out);
    switch (request.kind) {
        case EHenseiChooser::kUnitOfficers: return RunUnitOfficers(request, out);
        case EHenseiChooser::kLeaders: return RunLeaders(request, out);
        case EHenseiChooser::kTroopType: return RunTypes<CIchiranHeikaList>(request, out);
        case EHenseiChooser::kSiegeWeapon: return RunTypes<CIchiranHeikiList>(request, out);
        case EHenseiChooser::kShip: return RunTypes<CIchiranKansenList>(request, out);
    }
    return false;
}

// Installing an empty function brings the real lists back.
void InstallHenseiChooserAnswer(HenseiChooserAnswer answer) { HenseiChooserAnswerSlot() = std::move(answer); }

HenseiChooserAnswer GetHenseiChooserAnswer() { return HenseiChooserAnswerSlot(); }

bool AnswerHenseiChooserClosed(const SHenseiChooserRequest& /*request*/, std::vector<int>* /*chosen*/) { return false; }
