// Stand-in until the sortie dialog is built.
// What the city plates read of the open sortie dialog: its plan of cities that give armies (the
// city, the soldiers it gives, the leader, the two preview flags) with the plan's lock, and the
// dialog's answers to a plate's remove and edit. The plan here is a recorded list: tests (and,
// until the dialog is built, nothing else) open it, fill it and read the edits asked of it. Main
// thread only.
#pragma once

#include <cstdint>
#include <vector>

struct SShutsujinPlanEntry {
    std::int32_t city = -1;
    std::int32_t soldiers = 0;   // given to armies from the city
    std::int32_t leader = -1;    // -1: the city's governor leads
    std::uint8_t playerControlled = 0;
    std::uint8_t playerInArmy = 0;
};

// The preview of a city's army as the plates show it.
struct SShutsujinCityPreview {
    std::int32_t armyId = -1;
    std::int32_t forceId = -1;
    std::int32_t leaderId = -1;
    std::int32_t troops = 0;
    std::uint8_t playerControlled = 0;
    std::uint8_t playerInArmy = 0;
};

struct SShutsujinDialogState {
    bool open = false;
    bool locked = false;
    std::vector<SShutsujinPlanEntry> plan;  // at most 60 entries, one a city
    std::vector<int> edits;                 // the cities whose entry a plate asked to edit
    int refreshes = 0;                      // how often a change refreshed the dialog
};

[[nodiscard]] SShutsujinDialogState& GetShutsujinDialogState();
// For tests: the dialog closed with an empty plan.
void ResetShutsujinDialogState();

// True while the dialog is open and its plan holds the city: the preview (army -1, the city's
// force, the entry's leader or else the governor, the soldiers, the two flags) and whether the
// entry may still change. Otherwise false with the preview emptied.
[[nodiscard]] bool GetShutsujinCityPreview(int city, SShutsujinCityPreview* preview, bool* editable);
// Drops the city's entry unless the plan is locked, and refreshes the dialog.
void RemoveShutsujinCity(int city);
// The dialog's editing of the city's entry (a free entry for a city that has none).
void EditShutsujinCity(int city);
// The soldiers the plan gives from the city; 0 when it has no entry or the dialog is closed.
[[nodiscard]] int GetShutsujinCitySoldiers(int city);
