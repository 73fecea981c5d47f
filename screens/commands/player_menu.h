// The menu over the player officer's own figure on the map: the two town actions of his town
// letter while his army stands at the town, the way home, the move, the halt of his march and
// the officer list. Main thread only.
#pragma once

#include "screens/commands/onmap_menu.h"

inline constexpr int kPlayerMenuFirstId = 374;

class COnMapPlayerCommandWin : public COnMapMenuWin {
public:
    static constexpr int kButtons = 6;

    COnMapPlayerCommandWin();
    bool Init() override;
    void Refresh() override;
    // Refresh, then the focus on the nearest shown button above a hidden one; the hovered
    // control is remembered.
    void Open() override;
    void Close() override;
    // A right press: the cancel sound and the window's own click.
    void Input() override;
    // The height of the refreshed window.
    int RefreshHeight();

    void OnTownA();
    void OnTownB();
    void OnHome();
    void OnMove();
    void OnHalt();
    void OnList();

    int focus = 0;
    const CCmnControl* rememberedControl = nullptr;
};

// The player officer's town case: his location kind is 3, his letter is of the town kind, his
// army stands at the letter's town and his force holds less than all of it. notOwn tells whether
// the town's force is another than his.
[[nodiscard]] bool IsPlayerAtLetterTown(bool* notOwn);

// After a town action of the player's officer: the screen's player menu evaluates its buttons
// again (noted in the call log as "RefreshOnMapCommands").
void RefreshOnMapPlayerCommandWin();
