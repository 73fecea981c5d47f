// Whether a council order of a city, corps or force names a record: kind 1 names cities, kind 4
// forces, and a target names a record when it equals its id (at most 59).
#pragma once

inline constexpr int kOrderCities = 1;
inline constexpr int kOrderForces = 4;
inline constexpr int kOrderNameMax = 59;

template <typename Order>
[[nodiscard]] bool OrderNames(const Order& order, int kind, int id) {
    if (order.policyKind != kind || id < 0 || id > kOrderNameMax) return false;
    for (unsigned n = 0; n < 5; ++n)
        if (order.GetPolicyTarget(n) == id) return true;
    return false;
}
