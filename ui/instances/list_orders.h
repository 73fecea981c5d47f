// Two orders of lists that windows of other screens keep: the formation list's rows by post, and
// the forces holding shares of a town. Both use the game's stable list sort, so elements that an
// order does not separate keep their order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/bushou.h"

// ---- the formation list ----

// Each officer's place in the formation list before the sort, counting from 1, by officer id;
// 0 for an officer who is not in the list.
struct SFormationIndexMap {
    std::array<std::int32_t, CBushou::kCount> place{};
    [[nodiscard]] std::int32_t PlaceOf(const CBushou* officer) const;
};

// The places of the rows as they stand (null rows take a place but are not recorded).
[[nodiscard]] SFormationIndexMap MakeFormationIndexMap(const std::vector<const CBushou*>& rows);

// Sorts the rows in place: a goes before b when a's post may give orders to b's and either b's
// may not give orders to a's or a's place comes first. A null row never moves before another;
// officers whose posts do not rank above each other keep their order.
void SortFormationRows(std::vector<const CBushou*>& rows, const SFormationIndexMap& places);

// ---- the town shares ----

// A force holding a share in a town, and its share as a fraction 0-1.
struct STownShare {
    std::int32_t force = -1;
    float share = 0.0f;
};

inline constexpr std::int32_t kTownShareForceCount = 60;

// By force id, ascending.
void SortTownSharesByForce(std::vector<STownShare>& list);
// By share, the greatest first; equal shares keep their order.
void SortTownSharesByShare(std::vector<STownShare>& list);
// The entry of the force moved to the front, the others keeping their order; nothing for a force
// outside 0-59 or one that holds no entry.
void MoveTownShareForceFirst(std::vector<STownShare>& list, std::int32_t force);
