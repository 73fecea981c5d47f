// The battle's cursor guide: what the pointer may pick while the player gives an order. The battle
// root chooses a guide kind (0-13) every frame from the order in hand and sets it, with its eight
// pick bytes, as the field plate manager's filter; the guide's refresh takes over the kind and the
// bytes it now stands for. Open from a battle's start to its end. Main thread only.
#pragma once

#include <cstdint>

#include "battle/screen/field_plate_manager.h"

class CBattleCursorGuide {
public:
    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const { return open != 0; }
    // The kind and bytes that the plates' filter holds become the guide's (nothing while closed).
    void Refresh(const CBattleFieldPlateManager& plates);

    std::uint8_t open = 0;
    std::int32_t kind = 0;
    FieldFilterFlags bytes{1, 1, 1, 1, 1, 1, 1, 1};
};
