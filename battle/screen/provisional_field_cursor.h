// Stand-in until the field plate manager and the battle's field cursor are built.
// What the user-unit window asks of them: the field cursor's mode (1 points at units) and its
// override byte, the plate manager's filter that lets own units be pointed at (its own-units flag
// or filter mode 1).
#pragma once

#include <cstdint>

class CWarUnit;

struct SFieldCursorState {
    std::int32_t mode = 1;
    std::uint8_t overrideByte = 0;
};
[[nodiscard]] SFieldCursorState& GetFieldCursorState();

struct SFieldPlateFilter {
    std::uint8_t ownUnits = 1;
    std::int32_t mode = 1;
};
[[nodiscard]] SFieldPlateFilter& GetFieldPlateFilter();

// Every unit of the battle root stops being pointed at; the plate manager points at them afresh
// each frame.
void BeginFieldHoverFrame();
