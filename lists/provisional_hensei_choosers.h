// Stand-in until the list views are built.
// The lists the army composition dialog chooses from: the unit's officers (ticks, at most three),
// the army's unit leaders (ticks, at most ten), and the troop types, siege weapons and ships of
// the base city (one choice). A run records "HenseiChooser <kind>" with its rows in the call log
// and is answered by a script that a test sets; without one the list closes without a choice.
// Main thread only.
#pragma once

#include <functional>
#include <vector>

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
};

// True when the player confirmed; the chosen rows (the ticked ones in list order, or the one
// chosen) go into chosen.
[[nodiscard]] bool ProvisionalRunHenseiChooser(const SHenseiChooserRequest& request, std::vector<int>* chosen);

using HenseiChooserScript = std::function<bool(const SHenseiChooserRequest& request, std::vector<int>* chosen)>;
void SetHenseiChooserScript(HenseiChooserScript script);
