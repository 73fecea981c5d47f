// The white rectangle the player drags over the field to select several units. It opens at the
// press with the rectangle of the moment; the battle input moves its line while the drag goes on,
// and the window's own rectangle keeps its opening value. While it is active the minimap ignores
// the mouse. Main thread only.
#pragma once

#include <cstdint>

#include "battle/battle_controls.h"
#include "ui/toolkit/window.h"

class CBattleRectLineWin : public CCmnWindow {
public:
    CBattleRectLineWin();
    // Opened on layer 7 with the rectangle (non-negative sizes), its line the same and enabled.
    void OpenRect(int left, int top, int w, int h);
    void Close() override;
    void Draw() override;
    [[nodiscard]] bool IsOpen() const { return active != 0; }

    CBattleRectLine line;
    std::uint8_t active = 0;
};
