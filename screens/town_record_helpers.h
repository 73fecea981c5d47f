// Small helpers over the town records that the map screen, the stage and the town information
// windows share: the town reference that resolves an id to its record, the two class bytes of a
// town's kind, the town's display name, and the ordered list of the forces holding shares in it.
#pragma once

#include <array>
#include <cstdint>

#include "ui/instances/list_orders.h"

class CTown;

// A town by id, with its record once resolved.
struct TownInfoRef {
    // Points the record at the town of the id (below 300); any other id becomes -1 with no
    // record.
    void Update();

    std::int32_t townId = -1;
    const CTown* record = nullptr;
};

// The two class bytes of the town's kind: the first (-1 from 6 on) and, when second is given,
// the second (-1 from 3 on); both -1 for a kind of 30 or more. False only without first.
bool GetTownKindClasses(const CTown& town, std::int32_t* first, std::int32_t* second);

// The town's own name, else the name of its place (below 2500), else null.
[[nodiscard]] const char* GetTownDisplayName(const CTown& town);

inline constexpr std::size_t kTownShareSlots = 4;
using TownShareList = std::array<STownShare, kTownShareSlots>;

// The town's share holders, each force once with its shares summed: the player's force first,
// then the rest in the order the town's list gives them (see the source). Writes nothing and
// returns false for a null town or a town without a holder; else returns true and the count in
// count (when given).
bool GetTownShareList(const CTown* town, TownShareList* out, std::int32_t* count = nullptr);
