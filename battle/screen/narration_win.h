// The one-line hint of the battle about the current order mode (the battle root picks the
// message). Its plate hides itself while the mouse is over it, so that it never covers what the
// player points at. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/window.h"

class CBattleOneNarration : public CCmnWindow {
public:
    CBattleOneNarration();
    // Shown with the message.
    void OpenMessage(int messageId);
    void Close() override;
    void Draw() override;
    // The mouse over the plate hides the text from the next draw; an empty plate hides nothing.
    void Input() override;
    [[nodiscard]] bool IsOpen() const { return active != 0; }

    CPrimFont text;
    SWinBack9 back;
    std::int32_t message = -1;
    std::uint8_t active = 0;
    std::uint8_t hiddenByMouse = 0;
    SViewRect plate{};
};
