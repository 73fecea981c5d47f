// An adopted council objective shown read-only in the dialog of its kind (military, domestic,
// armament, defeat of a force), as the game's rules show a force's, corps' or city's course: the
// dialog is built, filled, opened, shown until the player closes it, closed and destroyed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

// What the dialog shows.
struct CouncilObjectiveView {
    int kind = 0;      // 1 military, 2 domestic, 3 armament, 4 defeat of a force
    int cityId = -1;   // the owner's city, corps and force as they apply
    int corpsId = -1;
    int forceId = -1;
    std::array<std::int32_t, 5> targets{};
    int subKind = -1;  // the difficulty
    int amount = 0;    // the period shown
};

// Shows the objective; nothing for a kind outside 1-4. A test may stand a double in its place
// (null puts the dialog back).
void ShowHyoujouMokuhyouDialog(const CouncilObjectiveView& view);
void InstallHyoujouMokuhyouShowDouble(std::function<void(const CouncilObjectiveView&)> stand);
