// The one-button menu over a town on the map: the player's officer moves to the town. It opens
// only when he has a reason to go there (his town letter names it, or the scenario task's
// place is it). Main thread only.
#pragma once

#include "screens/commands/onmap_menu.h"
#include "screens/town_record_helpers.h"

inline constexpr int kTownMenuWindowId = 371;
inline constexpr int kTownMenuMoveId = 372;

class COnMapTownCommandWin : public COnMapMenuWin {
public:
    static constexpr int kTownMenuHeight = 40;

    COnMapTownCommandWin();
    bool Init() override;
    void Refresh() override;
    // The window's input reacts to nothing: the button takes its own click.
    void Input() override {}
    void SetTown(int townId);
    [[nodiscard]] bool IsMoveButtonShown() const { return Button(0).visible != 0; }
    void OnMove();

    TownInfoRef ref;
};

// The player officer has a reason to go to the town: his town letter (kind 25) names it.
[[nodiscard]] bool HasTownMenuReason(int town);
