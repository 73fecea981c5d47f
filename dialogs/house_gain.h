// The choice of the facility that a city gains in one of its four facility groups: who chooses
// (the governor, the head of the force or corps, or a key retainer of the city, as the house
// choice option allows), the house-gain dialog for the player, and the fixed rule that chooses
// when nobody is asked or the player leaves it.
#pragma once

#include <array>
#include <vector>

// What the house-gain dialog is opened with and what it gives back.
struct SHouseGainChoice {
    static constexpr int kSlots = 4;
    // Who is asked: 0 the head of the force or corps, 1 the governor (who cannot leave the choice),
    // 2 a key retainer of the city.
    enum Mode : int { kHead = 0, kGovernor = 1, kJuushin = 2 };

    int city = -1;
    int group = -1;
    int mode = 3;
    std::array<int, kSlots> slotKind{-1, -1, -1, -1};
    std::array<bool, kSlots> built{};
    std::array<bool, kSlots> selectable{};
    // The chosen facility kind, -1 none.
    int result = -1;

    // The city's slots of the group; a slot is selectable when its kind is a candidate.
    void SetUp(int cityId, int groupId, int dialogMode, const std::vector<int>& candidates);
};

// The facility kinds that the city (below 60) may gain in the group (0-3), in slot order: the
// unbuilt slots; in group 3 only kinds 22, 23 and 27, and 24, 25 and 26 while the city's first,
// second and third training reach 1000.
[[nodiscard]] std::vector<int> ListHouseGainCandidates(int cityId, int group);
// The fixed choice among them: the first of kind 24, else 25, else 26, else the first; -1 none.
[[nodiscard]] int PickHouseGainAuto(const std::vector<int>& candidates);

// The facility kind (0-39) that the city gains in the group, or -1 when it has none to gain.
// The player chooses in the dialog when he may; a dialog left without a choice, or ended by a
// quit, gives the fixed choice.
[[nodiscard]] int RunHouseGainDialog(int cityId, int group);
