// Three questions about two officers that messages, voices, events, lists and commands ask
// again and again: how officer A speaks to officer B (from above, from below or as an equal),
// whether the two are kin, and on which of eleven levels their relation stands. Pure reads.
#pragma once

#include <cstdint>

class CBushou;

enum BushouAddressForm : int {
    kAddressFromAbove = 0,
    kAddressFromBelow = 1,
    kAddressAsEqual = 2,
};

// The first of twenty rules that applies decides; equals when none does.
[[nodiscard]] int GetBushouAddressForm(const CBushou* a, const CBushou* b);
[[nodiscard]] int GetBushouAddressFormById(std::uint32_t a, std::uint32_t b);

// Blood kin, kin by marriage or one officer himself; false for null records.
[[nodiscard]] bool IsBushouKin(const CBushou* a, const CBushou* b);
[[nodiscard]] bool IsBushouKinById(std::uint32_t a, std::uint32_t b);

// 0 (bitter foe) to 10 (sworn brothers); 4 is indifferent and the level of null records.
[[nodiscard]] int GetBushouRelationLevel(const CBushou* a, const CBushou* b);
[[nodiscard]] int GetBushouRelationLevelById(std::uint32_t a, std::uint32_t b);
