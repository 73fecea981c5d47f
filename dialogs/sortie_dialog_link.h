// What the map reaches of the open sortie dialog. The dialog fills the link when it opens and
// empties it on every way out, so a screen that finds a function empty knows no sortie is being
// planned: the map's sortie selections read the guide text and ask the dialog's tests, the city
// plates ask for the army a city gives, take it out of the plan or open its composition. Main
// thread only.
#pragma once

#include <functional>
#include <vector>

#include "march/target_ref.h"

// What a city plate shows of a planned army.
struct SSortieCityInfo {
    int forceId = -1;
    int commanderId = -1;
    int soldiers = 0;
    bool playerInvolved = false;
    bool playerCommands = false;
};

struct SSortieDialogLink {
    int guideIndex = 500;
    int guideLine = -1;
    // Keeps the map balloons away while the pointer is on the dialog.
    std::function<bool()> suppressBalloons;
    // The waypoint step's test of a picked place.
    std::function<bool(const std::vector<STargetRef>& picks)> acceptMusterPoint;
    // The planned army of the city; false without one (editable cleared).
    std::function<bool(int city, SSortieCityInfo* info, bool* editable)> cityInfo;
    std::function<void(int city)> removeArmy;
    // The composition of the city's army, as a pick of the city; true when it ended with OK.
    std::function<bool(int city)> openComposition;
    // The soldiers the plan gives from the city.
    std::function<int(int city)> citySoldiers;

    [[nodiscard]] bool IsOpen() const { return static_cast<bool>(cityInfo); }
};

[[nodiscard]] SSortieDialogLink& GetSortieDialogLink();
// The link as the program starts with it: no dialog behind it.
void ResetSortieDialogLink();
