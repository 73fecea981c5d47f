// The lists the army composition dialog chooses from, run modally: the unit's officers (the
// organisation list: ticks, at most three, the unit previewed under it), the army's unit leaders
// (the officer list on tab set 12: ticks, at most ten), and the base city's troop types, siege
// weapons and ships (their lists: one choice, the troop types previewing the unit), each also as
// a view over the unit's own. A run records "HenseiChooser <kind>" with its rows in the call log.
// Where nobody sits at the screen an installed answer stands in for the player. Main thread only.
#pragma once

#include <functional>
#include <vector>

class CButai;

enum class EHenseiChooser { kUnitOfficers, kLeaders, kTroopType, kSiegeWeapon, kShip };

struct SHenseiChooserRequest {
    EHenseiChooser kind = EHenseiChooser::kUnitOfficers;
    // A view: the rows are only shown.
    bool view = false;
    // The most rows that may be ticked (0: one row is chosen).
    int maxTicks = 0;
    // Officer ids, or troop-type ids (the siege list's none entry is 39).
    std::vector<int> rows;
    std::vector<int> ticked;
    std::vector<int> unselectable;
    // The unit the list previews (a copy of it is shown; none for the army-wide lists).
    const CButai* unit = nullptr;
};

// True when the player confirmed; the chosen rows (the ticked ones in list order, or the one
// chosen) go into chosen.
[[nodiscard]] bool RunHenseiChooser(const SHenseiChooserRequest& request, std::vector<int>* chosen);

// The installed answer (null, the default: the real lists).
using HenseiChooserAnswer = std::function<bool(const SHenseiChooserRequest& request, std::vector<int>* chosen)>;
void InstallHenseiChooserAnswer(HenseiChooserAnswer answer);
[[nodiscard]] HenseiChooserAnswer GetHenseiChooserAnswer();
// The answer of a player who closes every such list without a choice.
bool AnswerHenseiChooserClosed(const SHenseiChooserRequest& request, std::vector<int>* chosen);
