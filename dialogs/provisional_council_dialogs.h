// Stand-in until the council dialogs are built.
// The four council objective dialogs (military, domestic, armament, defeat of a
// force), shown read-only over the dimming filter. Until the council dialogs are built, each run
// is recorded with the fields it would show, and it returns at once.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

// What one objective dialog shows.
struct CouncilObjectiveView {
    int kind = 0;      // 1 military, 2 domestic, 3 armament, 4 defeat of a force
    int cityId = -1;   // the owner's city, corps and force as they apply
    int corpsId = -1;
    int forceId = -1;
    std::array<std::int32_t, 5> targets{};
    int subKind = -1;
    int amount = 0;
};

// Runs the dialog of the view's kind modally in view mode; nothing changes.
void RunCouncilObjectiveDialog(const CouncilObjectiveView& view);

// The dialogs run so far, for the tests.
[[nodiscard]] std::vector<CouncilObjectiveView>& GetCouncilObjectiveDialogLog();
